// EBU STL (EBU Tech 3264) for open subtitling: a General Subtitle Information block of 1024 bytes,
// then one Text and Timing Information block of 128 bytes per cue (more where a text needs
// extension blocks).
//
// - Frame rate: STL25.01 for tracks of 25 and 50 frames per second, STL30.01 for 29.97 and 59.94.
//   Time codes count frames of that rate: a cue starts and ends on the first STL frame at or after
//   the clip's exact start and end, and lasts at least one frame (at 50 and 59.94 a clip may start
//   and end within one STL frame). Clips that cover no frame of their track are left out. STL30.01 time codes count
//   29.97 frames per second as drop-frame time code does (frames 0 and 1 of every minute not
//   divisible by ten are skipped), so that a time code names the frame at its real time; that is
//   how broadcast NTSC counts and how ttconv reads STL30.01.
// - Display Standard Code 0 (open subtitling), character code table 00 (Latin, ISO 6937), code
//   page 850 for the title fields: the disc as the original programme title, the track as the
//   original episode title. Language code from the stream's language where it has one (else 00).
// - Creation and revision date: the moment of the build (SOURCE_DATE_EPOCH when set).
// - Rows: 23 displayable rows (MNR) of the picture's safe area; the vertical position (VP) is the
//   row of the first line: the last line on row 23 for bottom alignment, the first on row 1 for
//   top alignment, the lines around row 12 for the middle, moved by the clip's vertical text offset
//   in whole rows and kept on the picture. Justification: left, centred or right; a horizontal
//   offset has no place in EBU STL.
// - Text: lines joined by CR/LF (8Ah), blanks around each line left out, a run of blanks written
//   as a blank and no-break spaces (readers drop blanks that do not stand between two letters);
//   a text longer than one block's 112 bytes continues in extension blocks, never splitting an
//   accent from its letter; unused bytes are 8Fh.

#include "formats/cues.h"
#include "formats/formats.h"
#include "formats/languages.h"
#include "formats/latintable.h"

#include "platform/platform.h"

namespace quendrix {

namespace {

constexpr int kGsiSize = 1024;
constexpr int kTtiSize = 128;
constexpr int kTextFieldSize = 112;
constexpr int kRows = 23;            // MNR: displayable rows
constexpr int kMaxExtensionBlocks = 0xF0; // extension block numbers 00h to EFh, then FFh
constexpr char kNewLine = char(0x8A);
constexpr char kUnused = char(0x8F);

// The STL rate of a track of `fps` frames per second (25, 30, 50 or 60): 25 or 30.
int stlRate(int fps)
{
    return fps == 30 || fps == 60 ? 30 : 25;
}

// Ticks of the 27 MHz clock per frame at the STL rate: 25 fps, or 29.97 (30 000 / 1 001) fps.
qint64 ticksPerStlFrame(int rate)
{
    return rate == 30 ? 900900 : 1080000;
}

// The first STL frame at or after `ticks`.
qint64 stlFrameAtOrAfter(qint64 ticks, int rate)
{
    const qint64 perFrame = ticksPerStlFrame(rate);
    if (ticks <= 0)
        return 0;
    return ticks / perFrame + (ticks % perFrame ? 1 : 0);
}

// A time code: hours, minutes, seconds, frames.
struct TimeCode {
    int hours, minutes, seconds, frames;
};

// The time code of STL frame `frame` (drop-frame at 29.97); past 255 hours the last one there is.
TimeCode timeCode(qint64 frame, int rate)
{
    if (rate == 30) {
        // Drop-frame: 17 982 frames in ten minutes, 1 798 in each minute but the tenth's first.
        const qint64 tens = frame / 17982;
        const qint64 rest = frame % 17982;
        frame += 18 * tens + (rest > 1 ? 2 * ((rest - 2) / 1798) : 0);
    }
    const qint64 last = qint64(256) * 3600 * rate - 1;
    frame = qMin(frame, last);
    return {int(frame / (3600 * rate)), int(frame / (60 * rate) % 60), int(frame / rate % 60), int(frame % rate)};
}

// `text` in `size` bytes of code page 850, blank-padded.
QByteArray field(const QString &text, int size)
{
    QByteArray bytes = codePage850(text).left(size);
    return bytes.leftJustified(size, ' ');
}

QByteArray digits(qint64 value, int size)
{
    return QByteArray::number(value).rightJustified(size, '0').right(size);
}

QByteArray timeCodeField(const TimeCode &t)
{
    return digits(qMin(t.hours, 99), 2) + digits(t.minutes, 2) + digits(t.seconds, 2) + digits(t.frames, 2);
}

// One cue ready to write: its time codes, rows, justification and text field bytes.
struct Subtitle {
    TimeCode in, out;
    int verticalPosition;
    int justification;
    QByteArray text;
};

// The bytes of one line: blanks around it left out, inner runs of blanks as a blank followed by
// no-break spaces.
QByteArray lineBytes(const QString &line, Script &script)
{
    QString shown;
    const QString trimmed = line.trimmed();
    bool blank = false;
    for (QChar c : trimmed) {
        if (c == u' ') {
            shown += blank ? QChar(0x00A0) : QChar(u' ');
            blank = true;
        } else {
            shown += c;
            blank = false;
        }
    }
    const LatinText latin = latinText(shown);
    script.charactersLeftOut += latin.missing;
    for (QChar c : latin.missingCharacters)
        if (!script.missingCharacters.contains(c))
            script.missingCharacters += c;
    return latin.bytes;
}

// The row of the first line: alignment, then the vertical offset (a fraction of the frame's
// height, upward) in whole rows of the safe area (80 % of the height), kept on the picture.
int verticalPosition(Vertical vertical, int lines, double offsetUp)
{
    const int lowest = qMax(1, kRows - lines + 1);
    int row = vertical == Vertical::Top ? 1 : vertical == Vertical::Middle ? (kRows + 1 - lines) / 2 + 1 : lowest;
    // Offsets beyond the picture all end at its edge; held first so that the rows stay an int.
    row -= qRound(qBound(-2.0, offsetUp, 2.0) * kRows / 0.8);
    return qBound(1, row, lowest);
}

int justification(Horizontal horizontal)
{
    switch (horizontal) {
    case Horizontal::Left: return 1;
    case Horizontal::Centre: return 2;
    case Horizontal::Right: return 3;
    }
    return 2;
}

// The text field bytes of `text` cut into blocks of 112 bytes, an accent kept with its letter.
QList<QByteArray> textBlocks(const QByteArray &text)
{
    QList<QByteArray> blocks;
    qsizetype at = 0;
    do {
        qsizetype size = qMin<qsizetype>(kTextFieldSize, text.size() - at);
        // A block must not end with an accent whose letter is in the next one.
        if (at + size < text.size()) {
            qsizetype k = 0;
            while (k < size) {
                const unsigned char c = uchar(text.at(at + k));
                k += (c >= 0xC1 && c <= 0xCF) ? 2 : 1;
            }
            if (k > size)
                --size;
        }
        blocks.append(text.mid(at, size).leftJustified(kTextFieldSize, kUnused));
        at += size;
    } while (at < text.size() && blocks.size() < kMaxExtensionBlocks + 1);
    return blocks;
}

QByteArray gsiBlock(const StreamClips &stream, int rate, int blocks, int subtitles, int longestLine,
                    const TimeCode &firstIn)
{
    const ClipModel &m = stream.model;
    const int first = stream.clips.isEmpty() ? -1 : stream.clips.first();
    const QString track = first >= 0 ? m.DVDTrack[first] : QString();
    const int language = first >= 0 ? streamLanguage(m.DVDStreamLanguage[first]).ebuCode : 0;
    const QDateTime when = stream.when.isValid() ? stream.when : platform::buildMoment();
    const QByteArray date = when.date().toString(QStringLiteral("yyMMdd")).toLatin1();

    QByteArray gsi;
    gsi.reserve(kGsiSize);
    gsi += "850";                                   // CPN: code page of this block
    gsi += rate == 30 ? "STL30.01" : "STL25.01";    // DFC
    gsi += '0';                                     // DSC: open subtitling
    gsi += "00";                                    // CCT: Latin (ISO 6937)
    gsi += QByteArray::number(language, 16).toUpper().rightJustified(2, '0'); // LC
    gsi += field(m.myDiscName, 32);                 // OPT: original programme title
    gsi += field(track, 32);                        // OET: original episode title
    gsi += field(QString(), 32 * 4);                // TPT, TET, TN, TCD
    gsi += field(QString(), 16);                    // SLR
    gsi += date;                                    // CD: creation date
    gsi += date;                                    // RD: revision date
    gsi += "00";                                    // RN
    gsi += digits(qMin(blocks, 99999), 5);          // TNB
    gsi += digits(qMin(subtitles, 99999), 5);       // TNS
    gsi += "001";                                   // TNG
    gsi += digits(qBound(40, longestLine, 99), 2);  // MNC
    gsi += digits(kRows, 2);                        // MNR
    gsi += '1';                                     // TCS: time codes intended for use
    gsi += "00000000";                              // TCP: start of programme
    gsi += timeCodeField(firstIn);                  // TCF: first cue
    gsi += '1';                                     // TND
    gsi += '1';                                     // DSN
    gsi += field(QString(), 3);                     // CO
    gsi += field(QString(), 32 * 3);                // PUB, EN, ECD
    gsi += field(QString(), 75 + 576);              // spare, user-defined area
    Q_ASSERT(gsi.size() == kGsiSize);
    return gsi;
}

void appendTimeCode(QByteArray &block, const TimeCode &t)
{
    block += char(t.hours);
    block += char(t.minutes);
    block += char(t.seconds);
    block += char(t.frames);
}

} // namespace

void EbuStlFormat::dumpBytes(const StreamClips &stream, Script &script) const
{
    const ClipModel &m = stream.model;
    const int rate = stlRate(stream.clips.isEmpty() ? 25 : m.DVDFps[stream.clips.first()]);

    QList<Subtitle> subtitles;
    int longestLine = 0;
    for (const Cue &cue : streamCues(stream)) {
        Subtitle s;
        const qint64 in = stlFrameAtOrAfter(cue.startTicks, rate);
        const qint64 out = qMax(stlFrameAtOrAfter(cue.endTicks, rate), in + 1);
        s.in = timeCode(in, rate);
        s.out = timeCode(out, rate);
        s.verticalPosition = verticalPosition(cue.vertical, int(cue.lines.size()), cue.offsetY);
        s.justification = justification(cue.horizontal);
        for (const QString &line : cue.lines) {
            if (!s.text.isEmpty())
                s.text += kNewLine;
            s.text += lineBytes(line, script);
            longestLine = qMax(longestLine, int(line.trimmed().size()));
        }
        subtitles.append(s);
    }

    QByteArray body;
    int blocks = 0;
    int number = 0;
    for (const Subtitle &s : std::as_const(subtitles)) {
        const QList<QByteArray> text = textBlocks(s.text);
        for (qsizetype k = 0; k < text.size(); ++k) {
            QByteArray block;
            block.reserve(kTtiSize);
            block += char(0);                                        // SGN
            block += char(number & 0xFF);                            // SN, little-endian
            block += char((number >> 8) & 0xFF);
            block += char(k + 1 == text.size() ? 0xFF : k);          // EBN
            block += char(0);                                        // CS: not cumulative
            appendTimeCode(block, s.in);                             // TCI
            appendTimeCode(block, s.out);                            // TCO
            block += char(s.verticalPosition);                       // VP
            block += char(s.justification);                          // JC
            block += char(0);                                        // CF: subtitle data
            block += text.at(k);                                     // TF
            Q_ASSERT(block.size() == kTtiSize);
            body += block;
            ++blocks;
        }
        number = (number + 1) & 0xFFFF;
    }
    const TimeCode firstIn = subtitles.isEmpty() ? TimeCode{0, 0, 0, 0} : subtitles.first().in;
    script.bytes = gsiBlock(stream, rate, blocks, int(subtitles.size()), longestLine, firstIn) + body;
}

} // namespace quendrix
