// SubRip, WebVTT and ASS from the clip model: exact times from the clock ticks, rounding, the text
// rules, positions, escaping, styles and fades, graphic clips left out and counted, empty streams,
// and the bytes each format puts on disk.

#include "formats/cues.h"
#include "formats/outputformat.h"
#include "modelbuilder.h"
#include "output/scriptfile.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::test;

namespace {

// One clip of a test stream. Times in 27 MHz ticks.
struct Clip {
    // 27000000 ticks is one second at 27 MHz, so the default clip runs from 1 s to 3 s, which
    // gives the 00:00:00,999 --> 00:00:02,999 seen in most expected cues.
    qint64 start = 27000000;
    qint64 duration = 54000000;
    QString text = QStringLiteral("Hello"); // the clip text as archived
    QString horz = QStringLiteral("CENTER");
    QString vert = QStringLiteral("BOTTOM");
    // A quoted value, as the model holds it. The default is an empty pair of quotes and graphic()
    // puts a quoted picture path here. Rows that set a lone quote expect the clip to give nothing
    // at all.
    QString bitmap = QStringLiteral("\"\"");
    bool hasText = true;                    // the first decoding found text
    QString font = QStringLiteral("Arial");
    QString fadeIn = QStringLiteral("0"), fadeOut = QStringLiteral("0");
    // Frames per second as the model stores them. Rows pass 30 with frames of 900900 ticks and 60
    // with frames of 450450 ticks. The fade lengths and the frame starts that times are taken to
    // depend on this value.
    int fps = 25;
    // The ASS writer takes PlayResX and PlayResY, and the scale of style sizes, from this frame
    // size.
    int width = 720, height = 576;
    // Kept as text because the ASS rows expect any value other than "0" to mark the clip as
    // forced, an empty one included.
    QString forced = QStringLiteral("0");
};

// Starts from a default clip and changes only timing, text and rate. Each helper below does the
// same for its own fields, so a row varies just what it tests.
Clip at(qint64 start, qint64 duration, const QString &text = QStringLiteral("Hello"), int fps = 25)
{
    Clip c;
    c.start = start;
    c.duration = duration;
    c.text = text;
    c.fps = fps;
    return c;
}

Clip placed(const QString &horz, const QString &vert)
{
    Clip c;
    c.horz = horz;
    c.vert = vert;
    return c;
}

// With no text, hasText is also false, so the text writers leave the clip out and count it. Text
// passed in makes the clip a cue like any other.
Clip graphic(const QString &text = QString())
{
    Clip c;
    c.bitmap = QStringLiteral("\"/pictures/one.tif\"");
    c.text = text;
    c.hasText = !text.isEmpty();
    return c;
}

Clip withText(const QString &text)
{
    Clip c;
    c.text = text;
    return c;
}

Clip withFont(const QString &font)
{
    Clip c;
    c.font = font;
    return c;
}

Clip faded(const QString &in, const QString &out, int fps)
{
    Clip c;
    c.fadeIn = in;
    c.fadeOut = out;
    c.fps = fps;
    return c;
}

Clip sized(int width, int height)
{
    Clip c;
    c.width = width;
    c.height = height;
    return c;
}

// A model holding `clips` as stream "1" of track "Main", after one clip of another stream.
ClipModel modelOf(const QList<Clip> &clips)
{
    // The stream-2 clip goes in first, so the clips under test follow it in the model.
    ClipModel m;
    ClipValues other;
    other.stream = QStringLiteral("2");
    other.text = QStringLiteral("Not this stream");
    appendClip(m, other);
    for (const Clip &c : clips) {
        ClipValues v;
        // The model's text only records whether the first decoding found text, while the cue text
        // comes from DVDClipTextPlain below. A clip needs both to give a cue, as the "no text by
        // the first decoding" row shows.
        v.text = c.hasText ? QStringLiteral("(first decoding)") : QString();
        // A marker that the stl rows count to see that every clip reaches that output.
        v.textAlt = QStringLiteral("(clip line)");
        v.horz = c.horz;
        v.vert = c.vert;
        v.bitmap = c.bitmap;
        v.font = c.font;
        v.fadeIn = c.fadeIn;
        v.fadeOut = c.fadeOut;
        v.forced = c.forced;
        appendClip(m, v);
        // appendClip fills its own values for these fields, so timing, rate, plain text and frame
        // size are overwritten afterwards on the clip just appended, reached through last().
        m.DVDStartTicks.last() = c.start;
        m.DVDDurationTicks.last() = c.duration;
        m.DVDFps.last() = c.fps;
        m.DVDClipTextPlain.last() = c.text;
        m.DVDImageX.last() = c.width;
        m.DVDImageY.last() = c.height;
    }
    return m;
}

// The stream of modelOf(clips).
Script written(const char *format, const QList<Clip> &clips)
{
    // The loop passes indexes 1 up to maxID - 1 and never 0.
    const ClipModel m = modelOf(clips);
    QList<int> indexes;
    for (int k = 1; k < m.maxID; ++k)
        indexes.append(k);
    const OutputFormat *f = formatById(QString::fromLatin1(format));
    // An unknown id returns a Script whose text names the id. The comparison then fails with a
    // readable message instead of dereferencing null.
    if (!f)
        return {QStringLiteral("(no format %1)").arg(QLatin1String(format)), -1};
    // The last three members are left empty here. The progress test passes its callback as the
    // last one.
    return f->write(StreamClips{m, indexes, 9, {}, {}, {}});
}

// The lines of `text` that begin with `prefix`.
QStringList linesStartingWith(const QString &text, const QString &prefix)
{
    QStringList found;
    // Splits on LF only. The written text uses LF, and CR LF appears only in the bytes that
    // scriptFileBytes makes.
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(prefix))
            found.append(line);
    return found;
}

// The V4+ style field list, expected verbatim before the style lines.
const QString kStyleFormat = QStringLiteral(
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n");
const QString kEventFormat =
    QStringLiteral("Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");

// A style line; size, outline and margins are those of a 576-line frame unless given.
QString style(const QString &name, const QString &font, int size = 28, int outline = 2, int margin = 10)
{
    // Only name, font, size, outline and margin vary. The one margin value fills MarginL, MarginR
    // and MarginV alike.
    return QStringLiteral("Style: %1,%2,%3,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,%4,0,2,%5,%5,%5,1")
        .arg(name, font)
        .arg(size)
        .arg(outline)
        .arg(margin);
}

// Header for the default 720×576 frame. Rows with other frame sizes check PlayRes in assStyles
// instead.
const QString kScriptInfo = QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: 720\nPlayResY: 576\nWrapStyle: 0\n"
                                           "ScaledBorderAndShadow: yes\nYCbCr Matrix: None\n\n");

} // namespace

// Needed so QFETCH can take Clip and QList<Clip> columns.
Q_DECLARE_METATYPE(Clip)

class TestTextFormats : public QObject {
    Q_OBJECT
private slots:
    void textRules_data();
    void textRules();
    void rounding_data();
    void rounding();
    void clockTimes_data();
    void clockTimes();
    void subRip_data();
    void subRip();
    void webVtt_data();
    void webVtt();
    void assWhole_data();
    void assWhole();
    void assDialogues_data();
    void assDialogues();
    void assStyles_data();
    void assStyles();
    void graphicClipsCounted_data();
    void graphicClipsCounted();
    void sortedAndNotEmpty_data();
    void sortedAndNotEmpty();
    void forcedInAss_data();
    void forcedInAss();
    void fadesFitTheCue_data();
    void fadesFitTheCue();
    void palettes_data();
    void palettes();
    void progress_data();
    void progress();
    void fileBytes_data();
    void fileBytes();
};

void TestTextFormats::textRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("one line") << "Hello" << QStringList{QStringLiteral("Hello")};
    QTest::newRow("line feed") << "One\nTwo" << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    QTest::newRow("carriage return") << "One\rTwo" << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    QTest::newRow("CR LF is one break") << "One\r\nTwo" << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // LF then CR is two breaks with an empty line between them. That line is dropped, so the
    // result matches a single break.
    QTest::newRow("LF CR is two breaks, the empty line goes") << "One\n\rTwo" << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    QTest::newRow("empty lines inside go") << "One\n\n\r\n\nTwo" << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    QTest::newRow("breaks before and after go") << "\r\nOne\n" << QStringList{QStringLiteral("One")};
    // No line is trimmed. Only a line made of nothing but blanks is dropped.
    QTest::newRow("blanks at both ends stay") << "  One  \n Two" << QStringList{QStringLiteral("  One  "), QStringLiteral(" Two")};
    QTest::newRow("a line of blanks goes") << "One\n   \nTwo" << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // Each tab becomes one space, the trailing one included, and that space is not trimmed.
    QTest::newRow("a tab becomes a blank") << "One\tTwo\t" << QStringList{QStringLiteral("One Two ")};
    QTest::newRow("a line of tabs goes") << "One\n\t\t\nTwo" << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // C0 controls, DEL and NUL are removed inside a line without leaving a blank behind.
    QTest::newRow("controls dropped") << QStringLiteral("A\u0001B\u001FC\u007FD\u0000E") << QStringList{QStringLiteral("ABCDE")};
    // U+0085 and U+009F, from the C1 range, are removed just like C0 controls.
    QTest::newRow("C1 controls dropped") << QStringLiteral("A\u0085B\u009FC") << QStringList{QStringLiteral("ABC")};
    QTest::newRow("a line of controls goes") << QStringLiteral("One\n\u0007\nTwo") << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // No-break and ideographic spaces count as text, so a line holding only one of them is kept,
    // unlike a line of ASCII blanks.
    QTest::newRow("no-break space is text") << QStringLiteral("\u00A0") << QStringList{QStringLiteral("\u00A0")};
    QTest::newRow("ideographic space is text") << QStringLiteral("\u3000") << QStringList{QStringLiteral("\u3000")};
    // Characters outside the BMP, held as surrogate pairs, must come through whole.
    QTest::newRow("letters of every script") << QStringLiteral("Gr\u00FC\u00DFe \u65E5\u672C \U0001F600")
                                             << QStringList{QStringLiteral("Gr\u00FC\u00DFe \u65E5\u672C \U0001F600")};
    // A null string and a string of only breaks both give no lines. The subRip rows show that a
    // clip with no lines gives no cue.
    QTest::newRow("nothing") << QString() << QStringList{};
    QTest::newRow("only breaks") << "\r\n\r\n" << QStringList{};
}

void TestTextFormats::textRules()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(cueLines(text), lines);
}

void TestTextFormats::rounding_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("cs");

    QTest::newRow("zero") << qint64(0) << qint64(0) << qint64(0);
    // 27000 ticks make one millisecond and 270000 one centisecond, and both functions round half
    // up. 13499 ticks are 0.49996 ms and give 0, while 13500 give 1.
    QTest::newRow("just below half a millisecond") << qint64(13499) << qint64(0) << qint64(0);
    QTest::newRow("half a millisecond rounds up") << qint64(13500) << qint64(1) << qint64(0);
    QTest::newRow("one millisecond") << qint64(27000) << qint64(1) << qint64(0);
    QTest::newRow("1.4999 ms") << qint64(40499) << qint64(1) << qint64(0);
    QTest::newRow("1.5 ms") << qint64(40500) << qint64(2) << qint64(0);
    QTest::newRow("just below half a centisecond") << qint64(134999) << qint64(5) << qint64(0);
    // 135000 ticks are exactly 5 ms and 0.5 cs, so the centisecond rounds up to 1. 134999 ticks
    // stay at 0.
    QTest::newRow("half a centisecond rounds up") << qint64(135000) << qint64(5) << qint64(1);
    // 1080000 ticks are one frame at 25 fps: 40 ms, or 4 cs.
    QTest::newRow("one frame at 25") << qint64(1080000) << qint64(40) << qint64(4);
    // 900900 ticks are 33.3667 ms, or 3.3367 cs, which round to 33 and 3.
    QTest::newRow("one frame at 29.97") << qint64(900900) << qint64(33) << qint64(3);
    QTest::newRow("one frame at 59.94") << qint64(450450) << qint64(17) << qint64(2);
    // 30 frames of 900900 ticks are 1001 ms, not 1000. Over 108000 frames this grows to 3603600
    // ms, 3.6 s past an hour.
    QTest::newRow("one second of 29.97 time code") << qint64(30 * 900900) << qint64(1001) << qint64(100);
    QTest::newRow("an hour of 29.97 time code") << qint64(108000) * 900900 << qint64(3603600) << qint64(360360);
    // Negative counts give 0 rather than a negative time.
    QTest::newRow("negative is the start") << qint64(-27000000) << qint64(0) << qint64(0);
    // The maximum qint64 divided by 27000 is 341606371735362.48…, which rounds down; the
    // centisecond value is worked out the same way. These expected values require rounding without
    // overflow at the very top of the range.
    QTest::newRow("the largest count") << std::numeric_limits<qint64>::max() << qint64(341606371735362)
                                       << qint64(34160637173536);
}

void TestTextFormats::rounding()
{
    QFETCH(qint64, ticks);
    QFETCH(qint64, ms);
    QFETCH(qint64, cs);
    QCOMPARE(ticksToMilliseconds(ticks), ms);
    QCOMPARE(ticksToCentiseconds(ticks), cs);
}

void TestTextFormats::clockTimes_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("comma");
    QTest::newRow("zero") << qint64(0) << "00:00:00,000";
    // 3723004 ms is 1 h, 2 min, 3 s and 4 ms. Each field is zero-padded, the hours to two digits.
    QTest::newRow("every field") << qint64(3723004) << "01:02:03,004";
    QTest::newRow("last millisecond of a day") << qint64(86399999) << "23:59:59,999";
    // Hours neither wrap nor cap at 99, and the field widens, so 100 h prints as 100:00:00,001.
    QTest::newRow("hours are not wrapped") << qint64(100) * 3600000 + 1 << "100:00:00,001";
}

void TestTextFormats::clockTimes()
{
    QFETCH(qint64, ms);
    QFETCH(QString, comma);
    QCOMPARE(clockTime(ms, u','), comma);
    // The separator is the only difference between the SubRip and WebVTT forms.
    QCOMPARE(clockTime(ms, u'.'), QString(comma).replace(u',', u'.'));
}

void TestTextFormats::subRip_data()
{
    QTest::addColumn<QList<Clip>>("clips");
    QTest::addColumn<QString>("srt");

    // An empty stream gives empty text, with no number and no blank line.
    QTest::newRow("empty stream") << QList<Clip>{} << "";
    // Each time is written one millisecond before the frame start it falls on, so 1 s becomes
    // 00:00:00,999 and 3 s becomes 00:00:02,999.
    QTest::newRow("one clip") << QList<Clip>{Clip{}} << "1\n00:00:00,999 --> 00:00:02,999\nHello\n\n";
    // Frames of 1080000 ticks at 25 fps start at 0, 40 and 80 ms, and each is written 1 ms
    // earlier. The time 0 stays 000 because times never go below zero.
    QTest::newRow("numbered from 1, a millisecond before each frame")
        << QList<Clip>{at(0, 1080000, QStringLiteral("A")), at(1080000, 1080000, QStringLiteral("B")),
                       at(2160000, 1080000, QStringLiteral("C"))}
        << "1\n00:00:00,000 --> 00:00:00,039\nA\n\n2\n00:00:00,039 --> 00:00:00,079\nB\n\n"
           "3\n00:00:00,079 --> 00:00:00,119\nC\n\n";
    // The clip starts at 13500 ticks and ends at 40499. It lies between frame starts 0 and 1080000
    // and contains neither, so no cue is written.
    QTest::newRow("a clip within one frame gives no cue") << QList<Clip>{at(13500, 27000 - 1)} << "";
    // Frame 1800 at 900900 ticks is 60060 ms, written as 60059. The end at frame 1845 is 61561.5
    // ms, written as 61561.
    QTest::newRow("29.97: frame 1800 is one minute and 60 ms")
        << QList<Clip>{at(1800 * 900900, 45 * 900900, QStringLiteral("Hello"), 30)}
        << "1\n00:01:00,059 --> 00:01:01,561\nHello\n\n";
    // 216000 frames of 450450 ticks are 3603600 ms, an hour and 3.6 s, written as 3599 ms past.
    // One frame later is 3603616.7 ms, written as 616.
    QTest::newRow("59.94: an hour of time code is 3.6 s more")
        << QList<Clip>{at(qint64(216000) * 450450, 450450, QStringLiteral("Hello"), 60)}
        << "1\n01:00:03,599 --> 01:00:03,616\nHello\n\n";
    // A start of exactly 100 h is written 1 ms earlier, as 99:59:59,999. The end at 100 h 1 s
    // takes a three-digit hour field.
    QTest::newRow("past 99 hours") << QList<Clip>{at(qint64(100) * 3600 * 27000000, 27000000)}
                                   << "1\n99:59:59,999 --> 100:00:00,999\nHello\n\n";
    // The clip runs from -2 s to +1 s. Its start is held at zero, and its end at 1000 ms is
    // written as 999.
    QTest::newRow("negative start is the start") << QList<Clip>{at(-54000000, 81000000)}
                                                 << "1\n00:00:00,000 --> 00:00:00,999\nHello\n\n";
    // The text follows the cueLines rules: CR LF breaks, the empty line dropped, the tab turned
    // into a blank, and the outer blanks kept.
    QTest::newRow("lines") << QList<Clip>{withText(QStringLiteral(" One\r\n\r\nTwo\tthree "))}
                           << "1\n00:00:00,999 --> 00:00:02,999\n One\nTwo three \n\n";
    // The clip of only controls is dropped and takes no number, so the next cue is still 1.
    QTest::newRow("text of controls only gives no cue")
        << QList<Clip>{withText(QStringLiteral("\u0001\r\n")), withText(QStringLiteral("Kept"))}
        << "1\n00:00:00,999 --> 00:00:02,999\nKept\n\n";
    // Positions other than bottom centre get an {\an} tag in keypad order: 1 to 3 along the
    // bottom, 4 to 6 across the centre and 7 to 9 along the top, each left to right. Bottom
    // centre, the default, gets no tag.
    QTest::newRow("bottom left") << QList<Clip>{placed(QStringLiteral("LEFT"), QStringLiteral("BOTTOM"))}
                                 << "1\n00:00:00,999 --> 00:00:02,999\n{\\an1}Hello\n\n";
    QTest::newRow("bottom right") << QList<Clip>{placed(QStringLiteral("RIGHT"), QStringLiteral("BOTTOM"))}
                                  << "1\n00:00:00,999 --> 00:00:02,999\n{\\an3}Hello\n\n";
    QTest::newRow("centre left") << QList<Clip>{placed(QStringLiteral("LEFT"), QStringLiteral("CENTER"))}
                                 << "1\n00:00:00,999 --> 00:00:02,999\n{\\an4}Hello\n\n";
    QTest::newRow("centre") << QList<Clip>{placed(QStringLiteral("CENTER"), QStringLiteral("CENTER"))}
                            << "1\n00:00:00,999 --> 00:00:02,999\n{\\an5}Hello\n\n";
    QTest::newRow("centre right") << QList<Clip>{placed(QStringLiteral("RIGHT"), QStringLiteral("CENTER"))}
                                  << "1\n00:00:00,999 --> 00:00:02,999\n{\\an6}Hello\n\n";
    QTest::newRow("top left") << QList<Clip>{placed(QStringLiteral("LEFT"), QStringLiteral("TOP"))}
                              << "1\n00:00:00,999 --> 00:00:02,999\n{\\an7}Hello\n\n";
    // The tag is written once, before the first line only.
    QTest::newRow("top centre, two lines")
        << QList<Clip>{[] {
               Clip c = placed(QStringLiteral("CENTER"), QStringLiteral("TOP"));
               c.text = QStringLiteral("Up\nthere");
               return c;
           }()}
        << "1\n00:00:00,999 --> 00:00:02,999\n{\\an8}Up\nthere\n\n";
    QTest::newRow("top right") << QList<Clip>{placed(QStringLiteral("RIGHT"), QStringLiteral("TOP"))}
                               << "1\n00:00:00,999 --> 00:00:02,999\n{\\an9}Hello\n\n";
    // The graphic clip gives no cue, but numbering runs on, so B is 2 after A is 1.
    QTest::newRow("graphic clip left out, numbers go on")
        << QList<Clip>{withText(QStringLiteral("A")), graphic(), withText(QStringLiteral("B"))}
        << "1\n00:00:00,999 --> 00:00:02,999\nA\n\n2\n00:00:00,999 --> 00:00:02,999\nB\n\n";
    // A graphic clip whose text was decoded is written as text like any other clip.
    QTest::newRow("graphic clip with text keeps its text")
        << QList<Clip>{graphic(QStringLiteral("Both"))} << "1\n00:00:00,999 --> 00:00:02,999\nBoth\n\n";
    // A bitmap field that is a lone quote gives no cue, even though the clip's plain text is
    // Hello.
    QTest::newRow("empty clip gives nothing") << QList<Clip>{[] {
        Clip c;
        c.bitmap = QStringLiteral("\"");
        return c;
    }()} << "";
    // hasText false empties the model's first-decoding text while the plain text stays Hello. No
    // cue results, so both fields must hold text.
    QTest::newRow("no text by the first decoding gives nothing") << QList<Clip>{[] {
        Clip c;
        c.hasText = false;
        return c;
    }()} << "";
}

void TestTextFormats::subRip()
{
    QFETCH(QList<Clip>, clips);
    QFETCH(QString, srt);
    // Only the text is compared here; the left-out counts have rows of their own.
    QCOMPARE(written("srt", clips).text, srt);
}

void TestTextFormats::webVtt_data()
{
    QTest::addColumn<QList<Clip>>("clips");
    QTest::addColumn<QString>("vtt");

    // The header is always written, so an empty stream is the header line alone.
    QTest::newRow("empty stream") << QList<Clip>{} << "WEBVTT\n";
    // Each cue follows a blank line and has no number, and its times use a point.
    QTest::newRow("one clip") << QList<Clip>{Clip{}} << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999\nHello\n";
    // The second clip ends at 135013500 ticks, inside the 25 fps frame from 5000 to 5040 ms. The
    // expected 05.039 is 1 ms before the next frame start, so an end is taken to the frame start
    // after it.
    QTest::newRow("two clips, lines")
        << QList<Clip>{withText(QStringLiteral("One\r\nTwo")), at(108000000, 27000000 + 13500)}
        << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999\nOne\nTwo\n\n00:00:03.999 --> 00:00:05.039\nHello\n";
    QTest::newRow("29.97 times") << QList<Clip>{at(1800 * 900900, 45 * 900900, QStringLiteral("Hello"), 30)}
                                 << "WEBVTT\n\n00:01:00.059 --> 00:01:01.561\nHello\n";
    // Top gives line:0 and centre gives line:50%,center. Left and right give align:left and
    // align:right, written after any line setting, and bottom centre adds nothing.
    QTest::newRow("top") << QList<Clip>{placed(QStringLiteral("CENTER"), QStringLiteral("TOP"))}
                         << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999 line:0\nHello\n";
    QTest::newRow("centre") << QList<Clip>{placed(QStringLiteral("CENTER"), QStringLiteral("CENTER"))}
                            << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999 line:50%,center\nHello\n";
    QTest::newRow("bottom left") << QList<Clip>{placed(QStringLiteral("LEFT"), QStringLiteral("BOTTOM"))}
                                 << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999 align:left\nHello\n";
    QTest::newRow("bottom right") << QList<Clip>{placed(QStringLiteral("RIGHT"), QStringLiteral("BOTTOM"))}
                                  << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999 align:right\nHello\n";
    QTest::newRow("top left") << QList<Clip>{placed(QStringLiteral("LEFT"), QStringLiteral("TOP"))}
                              << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999 line:0 align:left\nHello\n";
    QTest::newRow("centre right") << QList<Clip>{placed(QStringLiteral("RIGHT"), QStringLiteral("CENTER"))}
                                  << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999 line:50%,center align:right\nHello\n";
    // &, < and > are escaped everywhere, including an &amp; already in the text and the > of -->.
    QTest::newRow("escaping") << QList<Clip>{withText(QStringLiteral("Tom & <i>Jerry</i> -->\n&amp;"))}
                              << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999\nTom &amp; &lt;i&gt;Jerry&lt;/i&gt; --&gt;\n"
                                 "&amp;amp;\n";
    QTest::newRow("graphic clip left out")
        << QList<Clip>{graphic(), withText(QStringLiteral("B"))} << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999\nB\n";
    // With only graphic clips, the output is the header alone, as for an empty stream.
    QTest::newRow("only graphic clips") << QList<Clip>{graphic(), graphic()} << "WEBVTT\n";
}

void TestTextFormats::webVtt()
{
    QFETCH(QList<Clip>, clips);
    QFETCH(QString, vtt);
    QCOMPARE(written("vtt", clips).text, vtt);
}

void TestTextFormats::assWhole_data()
{
    QTest::addColumn<QList<Clip>>("clips");
    QTest::addColumn<QString>("ass");

    // With no clips, the styles section holds only its format line, then one blank line before
    // [Events], and the event format line comes last.
    QTest::newRow("empty stream") << QList<Clip>{}
                                  << kScriptInfo + QStringLiteral("[V4+ Styles]\n")
                                         + kStyleFormat + QStringLiteral("\n[Events]\n") + kEventFormat;
    // The style takes the font's name, and one blank line ends the style list. Times use
    // H:MM:SS.cc, one centisecond before the frame start, so 1 s becomes 0.99 and 3 s becomes
    // 2.99.
    QTest::newRow("one clip") << QList<Clip>{Clip{}}
                              << kScriptInfo + QStringLiteral("[V4+ Styles]\n")
                                     + kStyleFormat + style(QStringLiteral("Arial"), QStringLiteral("Arial"))
                                     + QStringLiteral("\n\n[Events]\n") + kEventFormat
                                     + QStringLiteral("Dialogue: 0,0:00:00.99,0:00:02.99,Arial,,0,0,0,,Hello\n");
}

void TestTextFormats::assWhole()
{
    QFETCH(QList<Clip>, clips);
    QFETCH(QString, ass);
    QCOMPARE(written("ass", clips).text, ass);
}

void TestTextFormats::assDialogues_data()
{
    QTest::addColumn<QList<Clip>>("clips");
    QTest::addColumn<QStringList>("dialogues");

    // The dialogue prefix of the default clip, 1 s to 3 s at 25 fps, used by rows that change only
    // the text.
    const QString d = QStringLiteral("Dialogue: 0,0:00:00.99,0:00:02.99,Arial,,0,0,0,,");
    // Dialogues are sorted by start. The 60 fps clip starts at 450450 ticks (1.67 cs, written
    // 0.01) and ends at 900900 ticks (3.34 cs, written 0.03), each the last whole centisecond
    // before the frame start, not the rounded value less one. The 25 fps clip runs from 4 to 8 cs,
    // written as 0.03 and 0.07.
    QTest::newRow("a centisecond before each frame")
        << QList<Clip>{at(1080000, 1080000), at(450450, 450450, QStringLiteral("Hello"), 60)}
        << QStringList{QStringLiteral("Dialogue: 0,0:00:00.01,0:00:00.03,Arial,,0,0,0,,Hello"),
                       QStringLiteral("Dialogue: 0,0:00:00.03,0:00:00.07,Arial,,0,0,0,,Hello")};
    // Hours are not padded, taking one digit below 10 and two from 10 up. 3600 s less 1 cs is
    // 0:59:59.99.
    QTest::newRow("hours in one digit and more")
        << QList<Clip>{at(qint64(3600) * 27000000, 27000000), at(qint64(12) * 3600 * 27000000, 27000000)}
        << QStringList{QStringLiteral("Dialogue: 0,0:59:59.99,1:00:00.99,Arial,,0,0,0,,Hello"),
                       QStringLiteral("Dialogue: 0,11:59:59.99,12:00:00.99,Arial,,0,0,0,,Hello")};
    // The start, 6006 cs, is written as 6005. The end, 6156.15 cs, is written as 6156.
    QTest::newRow("29.97 times") << QList<Clip>{at(1800 * 900900, 45 * 900900, QStringLiteral("Hello"), 30)}
                                 << QStringList{QStringLiteral("Dialogue: 0,0:01:00.05,0:01:01.56,Arial,,0,0,0,,Hello")};
    // Lines are joined by \N, and the empty line between them is dropped.
    QTest::newRow("lines joined by \\N") << QList<Clip>{withText(QStringLiteral("One\r\n\r\n Two\tthree"))}
                                         << QStringList{d + QStringLiteral("One\\N Two three")};
    QTest::newRow("top centre") << QList<Clip>{placed(QStringLiteral("CENTER"), QStringLiteral("TOP"))}
                                << QStringList{d + QStringLiteral("{\\an8}Hello")};
    QTest::newRow("centre left") << QList<Clip>{placed(QStringLiteral("LEFT"), QStringLiteral("CENTER"))}
                                 << QStringList{d + QStringLiteral("{\\an4}Hello")};
    QTest::newRow("bottom right") << QList<Clip>{placed(QStringLiteral("RIGHT"), QStringLiteral("BOTTOM"))}
                                  << QStringList{d + QStringLiteral("{\\an3}Hello")};
    QTest::newRow("top left") << QList<Clip>{placed(QStringLiteral("LEFT"), QStringLiteral("TOP"))}
                              << QStringList{d + QStringLiteral("{\\an7}Hello")};
    // Fades are given in frames and written in milliseconds: 5 and 10 frames at 25 fps are 200 and
    // 400 ms.
    QTest::newRow("fades at 25") << QList<Clip>{faded(QStringLiteral("5"), QStringLiteral("10"), 25)}
                                 << QStringList{d + QStringLiteral("{\\fad(200,400)}Hello")};
    QTest::newRow("fade in only") << QList<Clip>{faded(QStringLiteral("3"), QStringLiteral("0"), 25)}
                                  << QStringList{d + QStringLiteral("{\\fad(120,0)}Hello")};
    // 3 frames at 50 fps are 60 ms, and the zero fade is still written as 0 beside it.
    QTest::newRow("fade out only, at 50") << QList<Clip>{faded(QStringLiteral("0"), QStringLiteral("3"), 50)}
                                          << QStringList{d + QStringLiteral("{\\fad(0,60)}Hello")};
    // At fps 30 a frame is 1001/30 ms, so 3 frames are 100.1 ms, written 100, and 15 frames are
    // 500.5 ms, rounded half up to 501. The times also shift: 1 s lies inside frame 29, so it is
    // taken to frame 30 at 1001 ms, 100.1 cs, written as 1.00, and 3 s goes to 3003 ms, written as
    // 3.00.
    QTest::newRow("fades at 29.97 round half up")
        << QList<Clip>{faded(QStringLiteral("3"), QStringLiteral("15"), 30)}
        << QStringList{QStringLiteral("Dialogue: 0,0:00:01.00,0:00:03.00,Arial,,0,0,0,,{\\fad(100,501)}Hello")};
    // 1 and 2 frames of 1001/60 ms are 16.68 and 33.37 ms, written as 17 and 33. The times shift
    // to frame starts just as at 30 fps.
    QTest::newRow("fades at 59.94") << QList<Clip>{faded(QStringLiteral("1"), QStringLiteral("2"), 60)}
                                    << QStringList{QStringLiteral("Dialogue: 0,0:00:01.00,0:00:03.00,Arial,,0,0,0,,{\\fad(17,33)}Hello")};
    // When both fades are zero, no \fad tag is written at all.
    QTest::newRow("no fades, no tag") << QList<Clip>{faded(QStringLiteral("0"), QStringLiteral("0"), 25)}
                                      << QStringList{d + QStringLiteral("Hello")};
    // A fade that does not parse or is negative counts as zero, so this clip gets no tag.
    QTest::newRow("a fade that is no number, or negative, is none")
        << QList<Clip>{faded(QStringLiteral("x"), QStringLiteral("-4"), 25)} << QStringList{d + QStringLiteral("Hello")};
    // Position and fade share one override block, with the \an tag first.
    QTest::newRow("position before fade") << QList<Clip>{[] {
        Clip c = faded(QStringLiteral("1"), QStringLiteral("1"), 25);
        c.vert = QStringLiteral("TOP");
        return c;
    }()} << QStringList{d + QStringLiteral("{\\an8\\fad(40,40)}Hello")};
    // Only the graphic clip with text gives a dialogue.
    QTest::newRow("graphic clips left out, text of both kept")
        << QList<Clip>{graphic(), graphic(QStringLiteral("Both"))} << QStringList{d + QStringLiteral("Both")};
}

void TestTextFormats::assDialogues()
{
    QFETCH(QList<Clip>, clips);
    QFETCH(QStringList, dialogues);
    // Only the Dialogue lines are compared, so the header and styles play no part in these rows.
    QCOMPARE(linesStartingWith(written("ass", clips).text, QStringLiteral("Dialogue:")), dialogues);
}

void TestTextFormats::assStyles_data()
{
    QTest::addColumn<QList<Clip>>("clips");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QStringList>("styleOfDialogues");
    QTest::addColumn<QString>("playRes");

    // Clips in the same font share one style.
    QTest::newRow("one font") << QList<Clip>{Clip{}, Clip{}}
                              << QStringList{style(QStringLiteral("Arial"), QStringLiteral("Arial"))}
                              << QStringList{QStringLiteral("Arial"), QStringLiteral("Arial")} << "720x576";
    // Each font gives one style, in the order the fonts first appear, and each dialogue names its
    // own clip's style.
    QTest::newRow("fonts in the order they come")
        << QList<Clip>{withFont(QStringLiteral("Helvetica")), withFont(QStringLiteral("Arial")),
                       withFont(QStringLiteral("Helvetica"))}
        << QStringList{style(QStringLiteral("Helvetica"), QStringLiteral("Helvetica")),
                       style(QStringLiteral("Arial"), QStringLiteral("Arial"))}
        << QStringList{QStringLiteral("Helvetica"), QStringLiteral("Arial"), QStringLiteral("Helvetica")} << "720x576";
    // A graphic clip without text makes no dialogue, so its font makes no style.
    QTest::newRow("font of a graphic clip makes no style")
        << QList<Clip>{[] {
               Clip c = graphic();
               c.font = QStringLiteral("Unused");
               return c;
           }(),
                       Clip{}}
        << QStringList{style(QStringLiteral("Arial"), QStringLiteral("Arial"))} << QStringList{QStringLiteral("Arial")} << "720x576";
    // Commas, which separate style fields, become semicolons. The CR LF is removed from both the
    // name and the font field.
    QTest::newRow("comma and controls in a font name")
        << QList<Clip>{withFont(QStringLiteral("Font, Bold\r\n"))}
        << QStringList{style(QStringLiteral("Font; Bold"), QStringLiteral("Font; Bold"))}
        << QStringList{QStringLiteral("Font; Bold")} << "720x576";
    // An empty font gets the style name Default with an empty font field. The later font actually
    // called Default then gets Default 2, so names stay unique.
    QTest::newRow("no font name") << QList<Clip>{withFont(QString()), withFont(QStringLiteral("Default"))}
                                  << QStringList{style(QStringLiteral("Default"), QString()),
                                                 style(QStringLiteral("Default 2"), QStringLiteral("Default"))}
                                  << QStringList{QStringLiteral("Default"), QStringLiteral("Default 2")} << "720x576";
    // Size, outline and margin scale by height over 576. 28 × 1080/576 is 52.5, giving 53; 2 ×
    // 1.875 is 3.75, giving 4; and 10 × 1.875 is 18.75, giving 19.
    QTest::newRow("HD frame: sizes scaled to 1080 lines") << QList<Clip>{sized(1920, 1080)}
                              << QStringList{style(QStringLiteral("Arial"), QStringLiteral("Arial"), 53, 4, 19)}
                              << QStringList{QStringLiteral("Arial")} << "1920x1080";
    // At 480 lines, 28 × 480/576 is 23.3, giving 23; the outline is 1.67, giving 2; and the margin
    // is 8.33, giving 8.
    QTest::newRow("NTSC frame: sizes scaled to 480 lines") << QList<Clip>{sized(720, 480)}
                                << QStringList{style(QStringLiteral("Arial"), QStringLiteral("Arial"), 23, 2, 8)}
                                << QStringList{QStringLiteral("Arial")} << "720x480";
    // A 0×0 frame falls back to 720×576 and the unscaled sizes.
    QTest::newRow("unknown frame size") << QList<Clip>{sized(0, 0)}
                                        << QStringList{style(QStringLiteral("Arial"), QStringLiteral("Arial"))}
                                        << QStringList{QStringLiteral("Arial")} << "720x576";
    // With only graphic clips, no style is written, yet PlayRes still follows their 1280×720
    // frame.
    QTest::newRow("frame of a stream of graphic clips") << QList<Clip>{[] {
        Clip c = graphic();
        c.width = 1280;
        c.height = 720;
        return c;
    }()} << QStringList{} << QStringList{} << "1280x720";
}

void TestTextFormats::assStyles()
{
    QFETCH(QList<Clip>, clips);
    QFETCH(QStringList, styles);
    QFETCH(QStringList, styleOfDialogues);
    QFETCH(QString, playRes);

    const QString ass = written("ass", clips).text;
    QCOMPARE(linesStartingWith(ass, QStringLiteral("Style:")), styles);
    QStringList used;
    for (const QString &line : linesStartingWith(ass, QStringLiteral("Dialogue:")))
        used.append(line.section(u',', 3, 3));
    QCOMPARE(used, styleOfDialogues);
    // mid(10) drops the ten characters of "PlayResX: ". value(0) gives an empty string when the
    // line is missing, so the comparison still runs.
    const QString x = linesStartingWith(ass, QStringLiteral("PlayResX: ")).value(0).mid(10);
    const QString y = linesStartingWith(ass, QStringLiteral("PlayResY: ")).value(0).mid(10);
    QCOMPARE(x + u'x' + y, playRes);
}

void TestTextFormats::graphicClipsCounted_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<Clip>>("clips");
    QTest::addColumn<int>("leftOut");

    // Of these five clips, only the two graphic clips without text are counted. The text clip and
    // the graphic clip with text give cues, and the lone-quote clip gives nothing and is not
    // counted.
    const QList<Clip> mixed{graphic(), Clip{}, graphic(QStringLiteral("Both")), graphic(), [] {
                                Clip c;
                                c.bitmap = QStringLiteral("\"");
                                return c;
                            }()};
    // The same three cases run for each text format, with the format in the row name.
    for (const char *f : {"srt", "vtt", "ass"}) {
        QTest::addRow("%s, none", f) << f << QList<Clip>{Clip{}} << 0;
        QTest::addRow("%s, graphic clips without text count, with text and empty clips do not", f) << f << mixed << 2;
        QTest::addRow("%s, only a graphic clip", f) << f << QList<Clip>{graphic()} << 1;
    }
    // stl keeps graphic clips, so it counts none as left out.
    QTest::newRow("stl carries them") << "stl" << mixed << 0;
}

void TestTextFormats::graphicClipsCounted()
{
    QFETCH(QString, format);
    QFETCH(QList<Clip>, clips);
    QFETCH(int, leftOut);
    QCOMPARE(written(qPrintable(format), clips).graphicClipsLeftOut, leftOut);
}

Clip forcedClip(const QString &text, const QString &font = QStringLiteral("Arial"))
{
    // A text clip marked forced with "1". The font argument lets rows see how forced styles are
    // named for each font.
    Clip c = withText(text);
    c.forced = QStringLiteral("1");
    c.font = font;
    return c;
}

void TestTextFormats::sortedAndNotEmpty_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<Clip>>("clips");
    QTest::addColumn<QStringList>("texts"); // the cues' texts, in the order written
    QTest::addColumn<int>("leftOut");       // clips that cover no frame

    // The clips are out of start order. The two clips at 2 s must stay with A before B, so the
    // sort must be stable.
    const QList<Clip> unsorted{at(5 * 27000000, 27000000, QStringLiteral("Third")),
                               at(27000000, 27000000, QStringLiteral("First")),
                               at(2 * 27000000, 27000000, QStringLiteral("Second A")),
                               at(2 * 27000000, 54000000, QStringLiteral("Second B"))};
    // At 25 fps, zero and negative lengths cover nothing. 27000001 to 28079999 lies inside one
    // frame, while 26999999 to 27000001 crosses the frame start at 27000000 and is the only one
    // kept. -2 s to -1 s ends before zero, so four clips are left out.
    const QList<Clip> empty{at(27000000, 0, QStringLiteral("Zero")), at(27000000, -27000000, QStringLiteral("Negative")),
                            at(27000000 + 1, 1080000 - 2, QStringLiteral("Within a frame")),
                            at(27000000 - 1, 2, QStringLiteral("Across a frame")),
                            at(-54000000, 27000000, QStringLiteral("Before the start"))};
    for (const char *f : {"srt", "vtt", "ass"}) {
        QTest::addRow("%s: sorted by start, clips that start together keep their order", f)
            << f << unsorted
            << QStringList{QStringLiteral("First"), QStringLiteral("Second A"), QStringLiteral("Second B"),
                           QStringLiteral("Third")}
            << 0;
        QTest::addRow("%s: no cue covers no frame", f) << f << empty << QStringList{QStringLiteral("Across a frame")} << 4;
    }
    // stl writes every clip as it stands and counts none as left out.
    QTest::newRow("stl keeps every clip as it is") << "stl" << empty << QStringList{} << 0;
}

// Cues are sorted by start time; clips of zero or negative length, or within one frame, give no
// cue and are counted.
void TestTextFormats::sortedAndNotEmpty()
{
    QFETCH(QString, format);
    QFETCH(QList<Clip>, clips);
    QFETCH(QStringList, texts);
    QFETCH(int, leftOut);
    const Script script = written(qPrintable(format), clips);
    QCOMPARE(script.emptyClipsLeftOut, leftOut);
    // For stl, the only check is that the clip-line marker appears once per clip.
    if (format == u"stl") {
        QCOMPARE(script.text.count(QStringLiteral("(clip line)")), clips.size());
        return;
    }
    QStringList found;
    for (const QString &line : script.text.split(u'\n')) {
        // For ASS, the text starts at field 9 of a dialogue line; for SubRip and WebVTT, the whole
        // line is compared. Each text is recorded at its first appearance, which gives the written
        // order.
        const QString text = line.section(u',', format == u"ass" ? 9 : 0);
        for (const Clip &c : clips)
            if (text == c.text && !found.contains(c.text))
                found.append(c.text);
    }
    QCOMPARE(found, texts);
    if (format == u"srt") {
        QStringList numbers;
        for (qsizetype k = 0; k < texts.size(); ++k)
            numbers.append(QString::number(k + 1));
        // An empty prefix keeps every line. Lines of only digits are the cue numbers, and they
        // must run from 1 to n with no gap where clips were dropped.
        QCOMPARE(linesStartingWith(script.text, QString()).filter(QRegularExpression(QStringLiteral("^\\d+$"))), numbers);
    }
}

void TestTextFormats::forcedInAss_data()
{
    QTest::addColumn<QList<Clip>>("clips");
    QTest::addColumn<QStringList>("styles");    // the style names
    QTest::addColumn<QStringList>("dialogues"); // style and name of each dialogue

    // A forced clip's style is Forced whatever its font, and its Name field is Forced too. A plain
    // clip has an empty name.
    QTest::newRow("a forced clip gets the Forced style and name")
        << QList<Clip>{withText(QStringLiteral("Plain")), forcedClip(QStringLiteral("Forced"))}
        << QStringList{QStringLiteral("Arial"), QStringLiteral("Forced")}
        << QStringList{QStringLiteral("Arial,"), QStringLiteral("Forced,Forced")};
    // A forced clip in a second font gets Forced 2, while the same font unforced keeps its own
    // name. The Name field stays Forced.
    QTest::newRow("forced clips of two fonts")
        << QList<Clip>{forcedClip(QStringLiteral("A")), forcedClip(QStringLiteral("B"), QStringLiteral("Helvetica")),
                       withFont(QStringLiteral("Helvetica"))}
        << QStringList{QStringLiteral("Forced"), QStringLiteral("Forced 2"), QStringLiteral("Helvetica")}
        << QStringList{QStringLiteral("Forced,Forced"), QStringLiteral("Forced 2,Forced"), QStringLiteral("Helvetica,")};
    // An empty value is not "0", so the clip counts as forced.
    QTest::newRow("any forced value but 0 is forced") << QList<Clip>{[] {
        Clip c = withText(QStringLiteral("x"));
        c.forced = QString();
        return c;
    }()} << QStringList{QStringLiteral("Forced")} << QStringList{QStringLiteral("Forced,Forced")};
}

void TestTextFormats::forcedInAss()
{
    QFETCH(QList<Clip>, clips);
    QFETCH(QStringList, styles);
    QFETCH(QStringList, dialogues);
    const QString ass = written("ass", clips).text;
    QStringList styleNames, used;
    for (const QString &line : linesStartingWith(ass, QStringLiteral("Style: ")))
        styleNames.append(line.mid(7).section(u',', 0, 0));
    for (const QString &line : linesStartingWith(ass, QStringLiteral("Dialogue: ")))
        used.append(line.section(u',', 3, 4));
    QCOMPARE(styleNames, styles);
    QCOMPARE(used, dialogues);
}

void TestTextFormats::fadesFitTheCue_data()
{
    QTest::addColumn<Clip>("clip");
    QTest::addColumn<QString>("tags");

    // Durations count frames of 1080000 ticks at 25 fps, so each frame is 40 ms.
    const auto shortFaded = [](qint64 frames, const char *in, const char *out) {
        Clip c = faded(QLatin1String(in), QLatin1String(out), 25);
        c.duration = frames * 1080000;
        return c;
    };
    // A 50-frame cue lasts 2000 ms, so fades of 400 ms each fit and are kept.
    QTest::newRow("fades within the cue stay") << shortFaded(50, "10", "10") << "{\\fad(400,400)}";
    // A 5-frame cue lasts 200 ms, so the 2000 ms fade in is cut to 200.
    QTest::newRow("a fade in longer than the cue") << shortFaded(5, "50", "0") << "{\\fad(200,0)}";
    // A 10-frame cue lasts 400 ms, but the fades total 800. Each is scaled by 400/800, so 600
    // becomes 300 and 200 becomes 100.
    QTest::newRow("both together longer: shortened in proportion") << shortFaded(10, "15", "5") << "{\\fad(300,100)}";
    // A 40 ms cue has fades of 120 and 40 ms, 160 in all. Both are scaled by a quarter, to 30 and
    // 10.
    QTest::newRow("one-frame cue") << shortFaded(1, "3", "1") << "{\\fad(30,10)}";
}

void TestTextFormats::fadesFitTheCue()
{
    QFETCH(Clip, clip);
    QFETCH(QString, tags);
    const QString dialogue = linesStartingWith(written("ass", {clip}).text, QStringLiteral("Dialogue:")).value(0);
    // Field 9 onward is the text, with its override block included.
    QCOMPARE(dialogue.section(u',', 9), tags + QStringLiteral("Hello"));
}

void TestTextFormats::palettes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("first");  // the first colour, as six digits
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("error");

    QString sixteen;
    // Builds 000000, 111111 … ffffff, separated by commas, so the first colour is 000000 and the
    // last is ffffff.
    for (int k = 0; k < 16; ++k)
        sixteen += QStringLiteral("%1%2").arg(k ? QStringLiteral(", ") : QString()).arg(k * 0x111111, 6, 16, QLatin1Char('0'));
    QTest::newRow("VobSub's list") << sixteen << true << "000000" << "ffffff" << "";
    // The list is found after the palette: key of an index file, and the lines around it are
    // ignored.
    QTest::newRow("a VobSub index file") << QStringLiteral("# VobSub index file, v7\nsize: 720x576\npalette: ") + sixteen
                                                + QStringLiteral("\ncustom colors: OFF\n")
                                         << true << "000000" << "ffffff" << "";
    // Three colours, with 0x, # and no prefix, are separated by blanks. They are followed by the
    // fourth to sixteenth colours of the list with the commas removed: 16 in all, the first being
    // ff0000.
    QTest::newRow("blanks, 0x and # prefixes")
        << QStringLiteral("0xff0000 #00ff00 0000FF ") + QString(sixteen).section(u',', 3).remove(u',') << true << "ff0000"
        << "ffffff" << "";
    // Dropping the first entry leaves 15 colours. Parsing fails, set stays false and the colours
    // stay zero.
    QTest::newRow("fifteen colours") << QString(sixteen).section(u',', 1) << false << "000000" << "000000"
                                     << "a palette needs 16 colours, found 15";
    // 222222 is the third entry. The error counts from 1 and quotes the token that failed.
    QTest::newRow("no hexadecimal") << QString(sixteen).replace(QStringLiteral("222222"), QStringLiteral("red")) << false
                                    << "000000" << "000000"
                                    << "colour 3 of the palette (\"red\") is not six hexadecimal digits";
    QTest::newRow("nothing") << QString() << false << "000000" << "000000" << "a palette needs 16 colours, found 0";
}

void TestTextFormats::palettes()
{
    QFETCH(QString, text);
    QFETCH(bool, set);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, error);
    // why starts out non-empty, so the empty expected error shows that a successful parse clears
    // it.
    QString why = QStringLiteral("(not set)");
    const Palette p = Palette::parse(text, &why);
    QCOMPARE(p.set, set);
    QCOMPARE(why, error);
    QCOMPARE(QStringLiteral("%1").arg(p.colours[0], 6, 16, QLatin1Char('0')), first);
    QCOMPARE(QStringLiteral("%1").arg(p.colours[15], 6, 16, QLatin1Char('0')), last);
    // Indexes wrap at 16 and contrasts are held to 0 … 15.
    QCOMPARE(p.colour(17, 20).rgb, p.colours[1]);
    QCOMPARE(p.colour(17, 20).contrast, 15);
    // -1 wraps to index 15. A contrast of -3 is held at 0, which gives alpha 0.
    QCOMPARE(p.colour(-1, -3).rgb, p.colours[15]);
    QCOMPARE(p.colour(0, -3).alpha(), 0);
}

void TestTextFormats::progress_data()
{
    QTest::addColumn<QString>("format");
    for (const char *f : {"srt", "vtt", "ass"})
        QTest::newRow(f) << f;
}

void TestTextFormats::progress()
{
    QFETCH(QString, format);
    // Three clips at indexes 1 to 3, with the graphic one in the middle.
    const ClipModel m = modelOf({Clip{}, graphic(), Clip{}});
    QList<QPair<int, int>> calls;
    // The last member is the progress callback. It receives the clip index and the number of clips
    // done so far.
    const StreamClips stream{m, {1, 2, 3}, 9, {}, {}, [&](int index, int done) { calls.append({index, done}); }};
    formatById(format)->dump(stream);
    // There is one call per clip, in order. The graphic clip is included even though it gives no
    // cue.
    const QList<QPair<int, int>> expected{{1, 1}, {2, 2}, {3, 3}};
    QCOMPARE(calls, expected);
}

void TestTextFormats::fileBytes_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("bytes");

    // SubRip on disk uses CR LF and no byte-order mark.
    QTest::newRow("srt: CR LF, no byte-order mark") << "srt" << "1\nA\n\n" << QByteArray("1\r\nA\r\n\r\n");
    // CR, CR LF and LF each become one CR LF, and no break is added at the end.
    QTest::newRow("srt: every kind of break") << "srt" << "a\rb\r\nc\nd" << QByteArray("a\r\nb\r\nc\r\nd");
    // Empty text gives no bytes at all, not even a mark.
    QTest::newRow("srt: empty") << "srt" << "" << QByteArray();
    // Text is encoded as UTF-8.
    QTest::newRow("srt: UTF-8") << "srt" << QStringLiteral("\u00FC\n") << QByteArray("\xC3\xBC\r\n");
    QTest::newRow("vtt: LF, no byte-order mark") << "vtt" << "WEBVTT\n\nx\n" << QByteArray("WEBVTT\n\nx\n");
    // WebVTT uses LF, so each CR and each CR LF becomes one LF.
    QTest::newRow("vtt: every kind of break") << "vtt" << "a\rb\r\nc\nd" << QByteArray("a\nb\nc\nd");
    // ASS files start with the UTF-8 byte-order mark and use CR LF.
    QTest::newRow("ass: byte-order mark, CR LF") << "ass" << QStringLiteral("[Script Info]\n\u00E9\n")
                                                 << QByteArray("\xEF\xBB\xBF[Script Info]\r\n\xC3\xA9\r\n");
}

void TestTextFormats::fileBytes()
{
    QFETCH(QString, format);
    QFETCH(QString, script);
    QFETCH(QByteArray, bytes);
    const OutputFormat *f = formatById(format);
    QVERIFY(f);
    // The format decides the line ends and the mark. The text is passed in directly rather than
    // written from clips.
    QCOMPARE(scriptFileBytes(*f, script), bytes);
}

QTEST_GUILESS_MAIN(TestTextFormats)
#include "tst_textformats.moc"
