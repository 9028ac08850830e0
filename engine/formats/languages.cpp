// Stream languages as language tags and EBU STL language codes (formats/languages.def).

#include "formats/languages.h"

#include <QStringList>

namespace quendrix {

namespace {
struct Language {
    int ebuCode;
    const char *tag;
    const char *name;
};
constexpr Language kLanguages[] = {
#define QUENDRIX_LANGUAGE(code, tag, name) {code, tag, name},
#include "formats/languages.def"
#undef QUENDRIX_LANGUAGE
};

// A tag as BCP 47 writes it: subtags of letters and digits, the first of two or three letters.
bool isTag(const QString &value)
{
    const QStringList subtags = value.split(u'-');
    for (qsizetype k = 0; k < subtags.size(); ++k) {
        const QString &s = subtags.at(k);
        if (s.isEmpty() || s.size() > 8)
            return false;
        for (QChar c : s)
            if (!(c.isLetter() && c.unicode() < 128) && !(k > 0 && c.isDigit()))
                return false;
    }
    return subtags.first().size() == 2 || subtags.first().size() == 3;
}
} // namespace

StreamLanguage streamLanguage(const QString &value)
{
    const QString v = value.trimmed();
    for (const Language &l : kLanguages)
        if (v.compare(QLatin1String(l.name), Qt::CaseInsensitive) == 0)
            return {QLatin1String(l.tag), l.ebuCode};
    if (!isTag(v))
        return {QStringLiteral("und"), 0};
    const QString primary = v.section(u'-', 0, 0).toLower();
    for (const Language &l : kLanguages)
        if (primary == QLatin1String(l.tag))
            return {v, l.ebuCode};
    return {v, 0};
}

} // namespace quendrix
