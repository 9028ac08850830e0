#pragma once

#include "formats/outputformat.h"

#include <QString>
#include <QStringList>

#include <array>

namespace quendrix {

// Where a clip stands on the picture.
enum class Horizontal { Left, Centre, Right };
enum class Vertical { Bottom, Middle, Top };

// The four colours of a DVD subtitle, in the order of STL's $ColorIndex1 to 4.
enum class CuePart { Text, Outline1, Outline2, Background };

// One text clip as the text formats write it: exact times, lines, place, forced flag, colours.
struct Cue {
    int index = 0;           // the clip's model index
    qint64 startTicks = 0;   // ticks of the 27 MHz clock; never negative
    qint64 endTicks = 0;     // after startTicks: a clip that covers no frame gives no cue
    int fps = 25;            // frames counted per second of the track's time codes: 25, 30, 50, 60
    qint64 startFrame = 0;   // the first frame the cue shows on (frames of the track, from 0)
    qint64 endFrame = 0;     // the first frame after it; always above startFrame
    QStringList lines;       // never empty; no line is empty
    Horizontal horizontal = Horizontal::Centre;
    Vertical vertical = Vertical::Bottom;
    // How far the text stands from where its alignment puts it, as fractions of the frame's width
    // and height: x to the right, y upward (the sense of STL's $XOffset and $YOffset).
    double offsetX = 0;
    double offsetY = 0;
    int frameWidth = 0;      // the track's frame size in pixels; 0 when its resolution is unknown
    int frameHeight = 0;
    bool forced = false;     // shown even when subtitles are off ($ForceDisplay TRUE)
    // STL's colour indexes (0 to 15) and contrasts (0 to 15) of the four parts, as CuePart orders.
    std::array<int, 4> colourIndex{};
    std::array<int, 4> contrast{};

    // The position on a numeric keypad: bottom 1 2 3, middle 4 5 6, top 7 8 9, left to right.
    int keypad() const;
    // Whether the text stands away from the place its alignment gives.
    bool offset() const { return offsetX != 0 || offsetY != 0; }
    // Start and end in whole units of `unitTicks` (27 000 for milliseconds, 270 000 for
    // centiseconds) by frameExactTime().
    qint64 start(qint64 unitTicks) const;
    qint64 end(qint64 unitTicks) const;
    // The colour of `part` in `palette`.
    CueColour colour(CuePart part, const Palette &palette) const;
};

// Ticks of the 27 MHz clock in the units of the text formats' times.
constexpr qint64 kMillisecond = 27000;
constexpr qint64 kCentisecond = 270000;

// The frame a tick count falls on or before: the first frame of `fps` that starts at or after it.
qint64 frameAtOrAfter(qint64 ticks, int fps);
// The tick count of frame `frame` at `fps`; frames past the last representable one give the last.
qint64 frameTicks(qint64 frame, int fps);
// The time of a frame boundary written so that every player shows exactly the frames from it:
// the largest whole number of `unitTicks` strictly before the frame's time, ceil(t / unit) - 1,
// and 0 for the first frame. A player shows a cue on frame k when start <= t(k) < end; one unit
// is shorter than a frame, and a frame time truncated to whole units still lands at or after it.
qint64 frameExactTime(qint64 frame, int fps, qint64 unitTicks);

// Whether clip `i` gives a text cue (a text line with at least one line shown), whatever its
// length.
bool givesCue(const ClipModel &m, int i);
// Whether clip `i` gives a text cue that covers no frame: zero or negative length, or a start and
// end within one frame. Such clips are left out of every text format and counted.
bool coversNoFrame(const ClipModel &m, int i);

// The cues of a stream sorted by start time (clips that start together in the order STL writes
// them): one for every clip with a text line whose text keeps at least one line and that covers
// at least one frame; graphic clips without text give none. Reports progress.
QList<Cue> streamCues(const StreamClips &stream);

// The lines of a clip text: CR, LF and CR LF each end a line, a tab becomes a blank, other
// control characters are dropped, lines that are empty or only blanks are left out; the blanks
// at the start and end of the other lines stay.
QStringList cueLines(const QString &text);

// Whole milliseconds and centiseconds of a tick count, rounded half up; negative counts give 0.
// The text formats write frame-exact times instead (Cue::start, Cue::end).
qint64 ticksToMilliseconds(qint64 ticks);
qint64 ticksToCentiseconds(qint64 ticks);

// "HH:MM:SS<separator>mmm" of a millisecond count; the hours are not wrapped.
QString clockTime(qint64 milliseconds, QChar separator);

// A number for a percentage or a pixel position: at most `decimals` decimals, no trailing zeros.
QString shortNumber(double value, int decimals = 3);

} // namespace quendrix
