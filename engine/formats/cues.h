#pragma once

#include "formats/outputformat.h"

#include <QString>
#include <QStringList>

namespace quendrix {

// Where a clip stands on the picture.
enum class Horizontal { Left, Centre, Right };
enum class Vertical { Bottom, Middle, Top };

// One text clip as the text formats write it: exact times, lines, position.
struct Cue {
    int index = 0;           // the clip's model index
    qint64 startTicks = 0;   // ticks of the 27 MHz clock; never negative
    qint64 endTicks = 0;
    QStringList lines;       // never empty; no line is empty
    Horizontal horizontal = Horizontal::Centre;
    Vertical vertical = Vertical::Bottom;

    // The position on a numeric keypad: bottom 1 2 3, middle 4 5 6, top 7 8 9, left to right.
    int keypad() const;
};

// The cues of a stream in the order STL writes its clips: one for every clip with a text line
// whose text keeps at least one line; graphic clips without text give none. Reports progress.
QList<Cue> streamCues(const StreamClips &stream);

// The lines of a clip text: CR, LF and CR LF each end a line, a tab becomes a blank, other
// control characters are dropped, lines that are empty or only blanks are left out; the blanks
// at the start and end of the other lines stay.
QStringList cueLines(const QString &text);

// Whole milliseconds and centiseconds of a tick count, rounded half up; negative counts give 0.
qint64 ticksToMilliseconds(qint64 ticks);
qint64 ticksToCentiseconds(qint64 ticks);

// "HH:MM:SS<separator>mmm" of a millisecond count; the hours are not wrapped.
QString clockTime(qint64 milliseconds, QChar separator);

} // namespace quendrix
