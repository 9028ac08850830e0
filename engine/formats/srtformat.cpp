// SubRip: numbered cues, "HH:MM:SS,mmm --> HH:MM:SS,mmm", the position as the {\anN} tag that
// players honour; nothing for the usual bottom centre.

#include "formats/cues.h"
#include "formats/formats.h"

namespace quendrix {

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
        out += cue.lines.join(u'\n');
        out += QLatin1String("\n\n");
    }
    return out;
}

} // namespace quendrix
