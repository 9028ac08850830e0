// What the text formats share: the clips of a stream as cues with exact times and clean lines.

#include "formats/cues.h"

#include "stl/stlbuilder.h"

#include <QtNumeric>

#include <limits>

namespace quendrix {

namespace {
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

// The line so far ends; it is kept when it shows anything.
void endLine(QString &line, QStringList &lines)
{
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
    const int row = vertical == Vertical::Bottom ? 1 : vertical == Vertical::Middle ? 4 : 7;
    return row + int(horizontal);
}

QStringList cueLines(const QString &text)
{
    QStringList lines;
    QString line;
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = text.at(k);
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
        ++done;
        if (hasTextLine(m, i)) {
            Cue cue;
            cue.index = i;
            cue.lines = cueLines(m.DVDClipTextPlain[i]);
            if (!cue.lines.isEmpty()) {
                cue.startTicks = qMax<qint64>(m.DVDStartTicks[i], 0);
                qint64 end = 0;
                if (qAddOverflow(m.DVDStartTicks[i], m.DVDDurationTicks[i], &end))
                    end = m.DVDDurationTicks[i] > 0 ? std::numeric_limits<qint64>::max() : 0;
                cue.endTicks = qMax<qint64>(end, 0);
                cue.horizontal = horizontalOf(m.DVDHorzTextAlign[i]);
                cue.vertical = verticalOf(m.DVDVertTextAlign[i]);
                cues.append(std::move(cue));
            }
        }
        if (stream.progress)
            stream.progress(i, done);
    }
    return cues;
}

} // namespace quendrix
