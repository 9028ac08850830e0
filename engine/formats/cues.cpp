// What the text formats share: the clips of a stream as cues with exact times and clean lines.

#include "formats/cues.h"

#include "model/values.h"
#include "stl/stlbuilder.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quendrix {

namespace {
// Case-insensitive match on the stored word; anything else, empty included, is Centre.
Horizontal horizontalOf(const QString &word)
{
    if (word.compare(QLatin1String("LEFT"), Qt::CaseInsensitive) == 0)
        return Horizontal::Left;
    if (word.compare(QLatin1String("RIGHT"), Qt::CaseInsensitive) == 0)
        return Horizontal::Right;
    return Horizontal::Centre;
}

Vertical verticalOf(const QString &word)
{
    if (word.compare(QLatin1String("TOP"), Qt::CaseInsensitive) == 0)
        return Vertical::Top;
    if (word.compare(QLatin1String("CENTER"), Qt::CaseInsensitive) == 0)
        return Vertical::Middle;
    return Vertical::Bottom;
}

// The end tick of clip `i`, held at the ends of qint64 and never negative.
qint64 endTicksOf(const ClipModel &m, int i)
{
    qint64 end = 0;
    // On overflow, a positive duration saturates at the largest qint64; otherwise the sum ran
    // below the range and the end becomes 0.
    if (qAddOverflow(m.DVDStartTicks[i], m.DVDDurationTicks[i], &end))
        end = m.DVDDurationTicks[i] > 0 ? std::numeric_limits<qint64>::max() : 0;
    return qMax<qint64>(end, 0);
}

// Non-finite, zero or negative values give 0; larger ones are capped at 15 and truncated, so "3.7"
// gives 3 and "40" gives 15.
int smallNumber(const QString &stored)
{
    const double v = leadingNumber(stored);
    return std::isfinite(v) && v > 0 ? int(qMin(v, 15.0)) : 0;
}

// A pixel offset as a fraction of a frame `size` pixels long; 0 when the size is unknown.
double fraction(const QString &pixels, int size)
{
    const double v = leadingNumber(pixels);
    // For example, 72 pixels on a 720-pixel frame give 0.1.
    return size > 0 && std::isfinite(v) ? v / size : 0.0;
}

// The line so far ends; it is kept when it shows anything.
void endLine(QString &line, QStringList &lines)
{
    // A line of spaces only, or an empty one, is dropped, so blank lines never become cue lines.
    for (QChar c : std::as_const(line))
        if (c != u' ') {
            lines.append(line);
            break;
        }
    line.clear();
}
} // namespace

int Cue::keypad() const
{
    // Numeric keypad layout: rows 1, 4 and 7 from bottom to top, with the column added from the
    // integer value of the Horizontal enumerator.
    const int row = vertical == Vertical::Bottom ? 1 : vertical == Vertical::Middle ? 4 : 7;
    return row + int(horizontal);
}

qint64 Cue::start(qint64 unitTicks) const
{
    return frameExactTime(startFrame, fps, unitTicks);
}

qint64 Cue::end(qint64 unitTicks) const
{
    return frameExactTime(endFrame, fps, unitTicks);
}

CueColour Cue::colour(CuePart part, const Palette &palette) const
{
    return palette.colour(colourIndex[std::size_t(part)], contrast[std::size_t(part)]);
}

qint64 frameAtOrAfter(qint64 ticks, int fps)
{
    if (ticks <= 0)
        return 0;
    const qint64 tpf = ticksPerFrame(fps);
    // Rounds up to the first frame starting at or after the tick: with 1000 ticks per frame, 1000
    // gives 1 and 1001 gives 2.
    return ticks / tpf + (ticks % tpf != 0 ? 1 : 0);
}

qint64 frameTicks(qint64 frame, int fps)
{
    const qint64 tpf = ticksPerFrame(fps);
    if (frame <= 0)
        return 0;
    // Caps the frame so the product cannot overflow, saturating at the largest whole multiple of
    // the frame length.
    return qMin(frame, std::numeric_limits<qint64>::max() / tpf) * tpf;
}

qint64 frameExactTime(qint64 frame, int fps, qint64 unitTicks)
{
    const qint64 t = frameTicks(frame, fps);
    // Frame 0 gives time 0, not -1; with a unit of 270000 ticks, 540000 ticks give 1 and 540001
    // give 2.
    if (t <= 0)
        return 0;
    // ceil(t / unit) - 1: the last whole unit that ends before the frame begins.
    return t / unitTicks + (t % unitTicks != 0 ? 1 : 0) - 1;
}

bool givesCue(const ClipModel &m, int i)
{
    // Needs both a text line and at least one line that still shows something after cueLines
    // cleans it.
    return hasTextLine(m, i) && !cueLines(m.DVDClipTextPlain[i]).isEmpty();
}

bool coversNoFrame(const ClipModel &m, int i)
{
    const int fps = m.DVDFps[i];
    // True for a clip with text whose end, rounded up to a frame, is not after its start: exactly
    // the clips with text that streamCues drops.
    return givesCue(m, i)
           && frameAtOrAfter(endTicksOf(m, i), fps) <= frameAtOrAfter(qMax<qint64>(m.DVDStartTicks[i], 0), fps);
}

QStringList cueLines(const QString &text)
{
    QStringList lines;
    QString line;
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = text.at(k);
        // A CR LF pair counts as one break; a lone CR or LF each ends a line.
        if (c == u'\r') {
            if (k + 1 < n && text.at(k + 1) == u'\n')
                ++k;
            endLine(line, lines);
        } else if (c == u'\n') {
            endLine(line, lines);
        } else if (c == u'\t') {
            line += u' ';
        } else if (c.category() != QChar::Other_Control) {
            line += c;
        }
    }
    endLine(line, lines);
    return lines;
}

qint64 ticksToMilliseconds(qint64 ticks)
{
    // Rounds half up to whole milliseconds at 27000 ticks each: 40500 ticks give 2.
    if (ticks <= 0)
        return 0;
    return ticks / 27000 + (ticks % 27000 >= 13500 ? 1 : 0);
}

qint64 ticksToCentiseconds(qint64 ticks)
{
    if (ticks <= 0)
        return 0;
    return ticks / 270000 + (ticks % 270000 >= 135000 ? 1 : 0);
}

QString clockTime(qint64 milliseconds, QChar separator)
{
    // Hours are padded to two digits but not capped; for example 3723004 with ',' gives
    // 01:02:03,004.
    const qint64 hours = milliseconds / 3600000;
    const int minutes = int(milliseconds / 60000 % 60);
    const int seconds = int(milliseconds / 1000 % 60);
    const int ms = int(milliseconds % 1000);
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(ms, 3, 10, QLatin1Char('0'));
}

QList<Cue> streamCues(const StreamClips &stream)
{
    const ClipModel &m = stream.model;
    QList<Cue> cues;
    int done = 0;
    for (int i : stream.clips) {
        // Counts every clip walked, also those that give no cue, so progress follows the stream's
        // clip list.
        ++done;
        if (hasTextLine(m, i)) {
            Cue cue;
            cue.index = i;
            cue.lines = cueLines(m.DVDClipTextPlain[i]);
            cue.fps = m.DVDFps[i];
            cue.startTicks = qMax<qint64>(m.DVDStartTicks[i], 0);
            cue.endTicks = endTicksOf(m, i);
            cue.startFrame = frameAtOrAfter(cue.startTicks, cue.fps);
            cue.endFrame = frameAtOrAfter(cue.endTicks, cue.fps);
            // Clips whose lines are all blank or that cover no whole frame give no cue.
            if (!cue.lines.isEmpty() && cue.endFrame > cue.startFrame) {
                cue.horizontal = horizontalOf(m.DVDHorzTextAlign[i]);
                cue.vertical = verticalOf(m.DVDVertTextAlign[i]);
                cue.frameWidth = qMax(m.DVDImageX[i], 0);
                cue.frameHeight = qMax(m.DVDImageY[i], 0);
                cue.offsetX = fraction(m.DVDSubtitleTextOffsetX[i], cue.frameWidth);
                cue.offsetY = fraction(m.DVDSubtitleTextOffsetY[i], cue.frameHeight);
                cue.forced = isForced(m, i);
                cue.colourIndex = {smallNumber(m.DVDColorIndex1[i]), smallNumber(m.DVDColorIndex2[i]),
                                   smallNumber(m.DVDColorIndex3[i]), smallNumber(m.DVDColorIndex4[i])};
                cue.contrast = {smallNumber(m.DVDTextContrast[i]), smallNumber(m.DVDOutline1Contrast[i]),
                                smallNumber(m.DVDOutline2Contrast[i]), smallNumber(m.DVDBackgroundContrast[i])};
                cues.append(std::move(cue));
            }
        }
        // The optional callback gets the clip index and how many clips are done so far.
        if (stream.progress)
            stream.progress(i, done);
    }
    // Players and WebVTT want cues in time order; clips that start together keep their order.
    std::stable_sort(cues.begin(), cues.end(),
                     [](const Cue &a, const Cue &b) { return a.startTicks < b.startTicks; });
    return cues;
}

QString shortNumber(double value, int decimals)
{
    QString s = QString::number(value, 'f', decimals);
    // Trims only after a decimal point, so "100" keeps its zeros; -0.001 at 2 decimals ends as
    // "-0" and becomes "0".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == u"-0" ? QStringLiteral("0") : s;
}

} // namespace quendrix
