// Palettes for STL's colour indexes: the sixteen colours of a DVD's subpicture palette.

#include "formats/palette.h"

#include <QRegularExpression>
#include <QStringList>

namespace quendrix {

// The index wraps into 0 to 15 for any int: -1 gives 15 and 17 gives 1. Only the low 24 bits of
// the stored colour are kept, and the contrast is clamped to 0 to 15.
CueColour Palette::colour(int index, int contrast) const
{
    return {colours[std::size_t(((index % 16) + 16) % 16)] & 0xFFFFFFu, qBound(0, contrast, 15)};
}

Palette Palette::parse(const QString &text, QString *error)
{
    // Every failure returns a default Palette, whose set flag stays false, and stores the reason
    // when `error` is given.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return Palette{};
    };
    QString list = text;
    // If a line starts with "palette:", in any letter case, only the rest of the first such line
    // is read. Otherwise the whole text is the list.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("palette:"), Qt::CaseInsensitive)) {
            list = trimmed.mid(8);
            break;
        }
    }
    // Commas and whitespace in any mix separate the values, and exactly sixteen are needed.
    const QStringList values = list.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    if (values.size() != 16)
        return fail(QStringLiteral("a palette needs 16 colours, found %1").arg(values.size()));
    Palette p;
    // Each value is six hex digits, optionally after 0x or #; "#FF8000" gives 0xFF8000.
    static const QRegularExpression hex(QStringLiteral("^(?:0x|#)?([0-9A-Fa-f]{6})$"));
    for (int k = 0; k < 16; ++k) {
        const QRegularExpressionMatch m = hex.match(values[k]);
        if (!m.hasMatch())
            return fail(QStringLiteral("colour %1 of the palette (\"%2\") is not six hexadecimal digits")
                            .arg(k + 1)
                            .arg(values[k]));
        p.colours[std::size_t(k)] = m.captured(1).toUInt(nullptr, 16);
    }
    p.set = true;
    if (error)
        error->clear();
    return p;
}

} // namespace quendrix
