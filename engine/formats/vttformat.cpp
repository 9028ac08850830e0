// WebVTT: the "WEBVTT" header, then cues with "HH:MM:SS.mmm" times, the position as cue settings
// and the text with "&", "<" and ">" escaped.

#include "formats/cues.h"
#include "formats/formats.h"

namespace quendrix {

namespace {
QString escaped(const QString &line)
{
    QString s;
    s.reserve(line.size());
    for (QChar c : line) {
        if (c == u'&')
            s += QLatin1String("&amp;");
        else if (c == u'<')
            s += QLatin1String("&lt;");
        else if (c == u'>')
            s += QLatin1String("&gt;");
        else
            s += c;
    }
    return s;
}
} // namespace

QString VttFormat::dump(const StreamClips &stream) const
{
    QString out = QStringLiteral("WEBVTT\n");
    for (const Cue &cue : streamCues(stream)) {
        out += u'\n';
        out += clockTime(cue.start(kMillisecond), u'.');
        out += QLatin1String(" --> ");
        out += clockTime(cue.end(kMillisecond), u'.');
        if (cue.vertical == Vertical::Top)
            out += QLatin1String(" line:0");
        else if (cue.vertical == Vertical::Middle)
            out += QLatin1String(" line:50%");
        if (cue.horizontal == Horizontal::Left)
            out += QLatin1String(" align:left");
        else if (cue.horizontal == Horizontal::Right)
            out += QLatin1String(" align:right");
        out += u'\n';
        for (const QString &line : cue.lines) {
            out += escaped(line);
            out += u'\n';
        }
    }
    return out;
}

} // namespace quendrix
