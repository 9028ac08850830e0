// Advanced SubStation Alpha as a subtitler writes it: the script's frame from the track's frame
// size (720 x 576 when the resolution is unknown), WrapStyle 0, borders scaled with the frame,
// "YCbCr Matrix: None" (colours are RGB values, to be shown as they are); one style per font,
// sized for the frame height (28 at 576 lines), white with a black outline, and one more per font
// for forced clips, named "Forced" (the Name field of their lines reads "Forced" too); one
// Dialogue line per cue with its alignment, its place when the text is offset, its colours when
// a palette is given (text and first outline), its fades (no longer than the cue) and "\N"
// between its lines. Texts show as written: braces are escaped, a backslash that would start an
// escape is followed by a word joiner.

#include "formats/cues.h"
#include "formats/formats.h"

#include "model/values.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace quendrix {

namespace {
constexpr QChar kWordJoiner(0x2060);

// "H:MM:SS.cc" of a centisecond count.
QString assTime(qint64 centiseconds)
{
    return QStringLiteral("%1:%2:%3.%4")
        .arg(centiseconds / 360000)
        .arg(int(centiseconds / 6000 % 60), 2, 10, QLatin1Char('0'))
        .arg(int(centiseconds / 100 % 60), 2, 10, QLatin1Char('0'))
        .arg(int(centiseconds % 100), 2, 10, QLatin1Char('0'));
}

// A fade of `frames` (a stored value) at `fps` in whole milliseconds, rounded half up.
qint64 fadeMilliseconds(const QString &frames, int fps)
{
    const double ms = leadingNumber(frames) * double(ticksPerFrame(fps)) / 27000.0;
    if (!(ms > 0))
        return 0;
    if (ms >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return qint64(std::floor(ms + 0.5));
}

// A font name as a field of a comma-separated line: control characters dropped, commas made
// semicolons.
QString fieldText(const QString &name)
{
    QString s;
    for (QChar c : name)
        if (c.category() != QChar::Other_Control)
            s += c == u',' ? QChar(u';') : c;
    return s;
}

// A line of text as libass shows it: braces escaped, a word joiner after a backslash that would
// make an escape with the next character.
QString assText(const QString &line)
{
    QString s;
    s.reserve(line.size() + 4);
    const qsizetype n = line.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = line.at(k);
        if (c == u'{' || c == u'}') {
            s += u'\\';
            s += c;
        } else if (c == u'\\') {
            s += c;
            const QChar next = k + 1 < n ? line.at(k + 1) : QChar();
            if (next == u'N' || next == u'n' || next == u'h' || next == u'{' || next == u'}')
                s += kWordJoiner;
        } else {
            s += c;
        }
    }
    return s;
}


QString overrideColour(const char *tag, const char *alphaTag, const CueColour &c)
{
    const quint32 bgr = ((c.rgb & 0xFF) << 16) | (c.rgb & 0xFF00) | ((c.rgb >> 16) & 0xFF);
    return QStringLiteral("\\%1&H%2&\\%3&H%4&")
        .arg(QLatin1String(tag))
        .arg(QString::number(bgr, 16).rightJustified(6, u'0').toUpper())
        .arg(QLatin1String(alphaTag))
        .arg(QString::number(255 - c.alpha(), 16).rightJustified(2, u'0').toUpper());
}

const char kStyleFormat[] = "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                            "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                            "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n";
const char kEventFormat[] = "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
} // namespace

QString AssFormat::dump(const StreamClips &stream) const
{
    const ClipModel &m = stream.model;
    const QList<Cue> cues = streamCues(stream);

    // All clips of a stream belong to one track.
    int width = 0, height = 0;
    if (!stream.clips.isEmpty()) {
        width = m.DVDImageX[stream.clips.first()];
        height = m.DVDImageY[stream.clips.first()];
    }
    if (width <= 0 || height <= 0) {
        width = 720;
        height = 576;
    }
    // Sizes are those of a 576-line frame, scaled to the frame height.
    const auto scaled = [height](int at576) { return qMax(1, int(std::lround(double(at576) * height / 576.0))); };
    const int fontSize = scaled(28), outline = scaled(2), margin = scaled(10);

    // One style per font and kind (forced or not), named after the font or "Forced", in the order
    // they first appear.
    QHash<QString, QString> styleOf;
    QString styles;
    QStringList names;
    const auto key = [&](const Cue &cue) {
        return (cue.forced ? QStringLiteral("F") : QStringLiteral("N")) + fieldText(m.DVDFontName[cue.index]);
    };
    for (const Cue &cue : cues) {
        const QString k = key(cue);
        if (styleOf.contains(k))
            continue;
        const QString font = fieldText(m.DVDFontName[cue.index]);
        const QString base = cue.forced ? QStringLiteral("Forced") : font.isEmpty() ? QStringLiteral("Default") : font;
        QString name = base;
        for (int n = 2; names.contains(name); ++n)
            name = base + u' ' + QString::number(n);
        names.append(name);
        styleOf.insert(k, name);
        styles += QStringLiteral("Style: %1,%2,%3,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,%4,0,2,%5,%5,%5,1\n")
                      .arg(name, font)
                      .arg(fontSize)
                      .arg(outline)
                      .arg(margin);
    }

    QString out = QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: %1\nPlayResY: %2\nWrapStyle: 0\n"
                                 "ScaledBorderAndShadow: yes\nYCbCr Matrix: None\n\n[V4+ Styles]\n")
                      .arg(width)
                      .arg(height);
    out += QLatin1String(kStyleFormat);
    out += styles;
    out += QLatin1String("\n[Events]\n");
    out += QLatin1String(kEventFormat);
    for (const Cue &cue : cues) {
        const int i = cue.index;
        const qint64 start = cue.start(kCentisecond), end = cue.end(kCentisecond);
        out += QLatin1String("Dialogue: 0,");
        out += assTime(start);
        out += u',';
        out += assTime(end);
        out += u',';
        out += styleOf.value(key(cue));
        out += cue.forced ? QLatin1String(",Forced,0,0,0,,") : QLatin1String(",,0,0,0,,");
        QString tags;
        if (cue.keypad() != 2)
            tags += QStringLiteral("\\an%1").arg(cue.keypad());
        if (cue.offset()) {
            // Where the alignment puts the text, moved by the offset (ASS counts y downward).
            const double x = cue.horizontal == Horizontal::Left ? margin
                             : cue.horizontal == Horizontal::Right ? width - margin
                                                                   : width / 2.0;
            const double y = cue.vertical == Vertical::Top ? margin
                             : cue.vertical == Vertical::Middle ? height / 2.0
                                                                : height - margin;
            tags += QStringLiteral("\\pos(%1,%2)")
                        .arg(shortNumber(x + cue.offsetX * width, 2), shortNumber(y - cue.offsetY * height, 2));
        }
        if (stream.palette.set) {
            tags += overrideColour("1c", "1a", cue.colour(CuePart::Text, stream.palette));
            tags += overrideColour("3c", "3a", cue.colour(CuePart::Outline1, stream.palette));
        }
        // Fades no longer than the cue together, shortened in proportion.
        qint64 fadeIn = fadeMilliseconds(m.DVDFadeIn[i], m.DVDFps[i]);
        qint64 fadeOut = fadeMilliseconds(m.DVDFadeOut[i], m.DVDFps[i]);
        const qint64 length = (end - start) * 10;
        if (fadeIn + fadeOut > length) {
            const qint64 in = qint64(std::floor(double(length) * double(fadeIn) / double(fadeIn + fadeOut)));
            fadeOut = length - in;
            fadeIn = in;
        }
        if (fadeIn > 0 || fadeOut > 0)
            tags += QStringLiteral("\\fad(%1,%2)").arg(fadeIn).arg(fadeOut);
        if (!tags.isEmpty())
            out += u'{' + tags + u'}';
        QStringList lines;
        for (const QString &line : cue.lines)
            lines.append(assText(line));
        out += lines.join(QLatin1String("\\N"));
        out += u'\n';
    }
    return out;
}

} // namespace quendrix
