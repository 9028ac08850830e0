// Advanced SubStation Alpha: the script's frame from the track's frame size, one style per font
// (size 28, white with a black outline), one Dialogue line per cue with its position, its fades
// and "\N" between its lines.

#include "formats/cues.h"
#include "formats/formats.h"

#include "model/values.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace quendrix {

namespace {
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

    // One style per font, named after it, in the order the fonts first appear.
    QHash<QString, QString> styleOf;
    QString styles;
    QStringList names;
    for (const Cue &cue : cues) {
        const QString font = fieldText(m.DVDFontName[cue.index]);
        if (styleOf.contains(font))
            continue;
        QString name = font.isEmpty() ? QStringLiteral("Default") : font;
        for (int n = 2; names.contains(name); ++n)
            name = (font.isEmpty() ? QStringLiteral("Default") : font) + u' ' + QString::number(n);
        names.append(name);
        styleOf.insert(font, name);
        styles += QStringLiteral("Style: %1,%2,28,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,2,10,10,10,1\n")
                      .arg(name, font);
    }

    QString out = QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: %1\nPlayResY: %2\n\n[V4+ Styles]\n")
                      .arg(width)
                      .arg(height);
    out += QLatin1String(kStyleFormat);
    out += styles;
    out += QLatin1String("\n[Events]\n");
    out += QLatin1String(kEventFormat);
    for (const Cue &cue : cues) {
        const int i = cue.index;
        out += QLatin1String("Dialogue: 0,");
        out += assTime(cue.start(kCentisecond));
        out += u',';
        out += assTime(cue.end(kCentisecond));
        out += u',';
        out += styleOf.value(fieldText(m.DVDFontName[i]));
        out += QLatin1String(",,0,0,0,,");
        if (cue.keypad() != 2)
            out += QStringLiteral("{\\an%1}").arg(cue.keypad());
        const qint64 fadeIn = fadeMilliseconds(m.DVDFadeIn[i], m.DVDFps[i]);
        const qint64 fadeOut = fadeMilliseconds(m.DVDFadeOut[i], m.DVDFps[i]);
        if (fadeIn > 0 || fadeOut > 0)
            out += QStringLiteral("{\\fad(%1,%2)}").arg(fadeIn).arg(fadeOut);
        out += cue.lines.join(QLatin1String("\\N"));
        out += u'\n';
    }
    return out;
}

} // namespace quendrix
