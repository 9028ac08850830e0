// SubRip: numbered cues, "HH:MM:SS,mmm --> HH:MM:SS,mmm", the alignment as the {\anN} tag that
// players honour (nothing for the usual bottom centre; SubRip cannot carry offsets), and the text
// made safe for the readers that treat SubRip as markup.
//
// SubRip has no escapes. Players read it through FFmpeg's decoder and libass (FFmpeg, mpv) or
// with rules of their own (VLC): "<x>" may be a tag, "{\...}" and "{Y:...}" are dropped, "\N",
// "\n" and "\h" are breaks and blanks, "{...}" is hidden by libass, and a line that reads like a
// time line starts a new cue. A word joiner (U+2060, invisible) is put where it breaks such a
// reading: after "<", after "{", inside "-->", and after a backslash that would start an escape;
// braces are written "\{" and "\}", which libass shows as braces (VLC's own reader shows the
// backslash as well).

#include "formats/cues.h"
#include "formats/formats.h"

namespace quendrix {

namespace {
constexpr QChar kWordJoiner(0x2060);

QString safeLine(const QString &line)
{
    QString s;
    s.reserve(line.size() + 8);
    const qsizetype n = line.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = line.at(k);
        const QChar next = k + 1 < n ? line.at(k + 1) : QChar();
        if (c == u'<') {
            s += c;
            s += kWordJoiner;
        } else if (c == u'{') {
            s += QLatin1String("\\{");
            s += kWordJoiner;
        } else if (c == u'}') {
            s += QLatin1String("\\}");
        } else if (c == u'\\') {
            s += c;
            if (next == u'N' || next == u'n' || next == u'h' || next == u'{' || next == u'}')
                s += kWordJoiner;
        } else if (c == u'-' && next == u'-' && k + 2 < n && line.at(k + 2) == u'>') {
            s += QLatin1String("--");
            s += kWordJoiner;
            ++k;
        } else {
            s += c;
        }
    }
    return s;
}
} // namespace

QString SrtFormat::dump(const StreamClips &stream) const
{
    QString out;
    int number = 0;
    for (const Cue &cue : streamCues(stream)) {
        out += QString::number(++number);
        out += u'\n';
        out += clockTime(cue.start(kMillisecond), u',');
        out += QLatin1String(" --> ");
        out += clockTime(cue.end(kMillisecond), u',');
        out += u'\n';
        if (cue.keypad() != 2)
            out += QStringLiteral("{\\an%1}").arg(cue.keypad());
        for (qsizetype k = 0; k < cue.lines.size(); ++k) {
            if (k > 0)
                out += u'\n';
            out += safeLine(cue.lines[k]);
        }
        out += QLatin1String("\n\n");
    }
    return out;
}

} // namespace quendrix
