// TTML and EBU STL as the real readers take them: Debian's ttconv reads both (every cue, its begin
// and end to the frame, its text, alignment, region and, with a palette, colours), imscJS (the
// IMSC reference renderer's parser) reads the TTML without a complaint and shows the forced clips
// as forced, and the TTML keeps the IMSC 1.1 Text Profile's document rules. The EBU STL header fields, the Latin character
// table and the stream languages are checked against Tech 3264 directly.

#include "api/api.h"
#include "engine.h"
#include "fixturebuilder.h"
#include "formats/languages.h"
#include "formats/latintable.h"
#include "formats/outputformat.h"
#include "formats/palette.h"
#include "recordinghost.h"

#include <QtTest>

#include <numeric>

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Ticks in one second; all clip times and frame lengths below are counted in these.
constexpr qint64 kSecond = 27000000;
// The interpreter the Python readers run under; initTestCase checks that ttconv imports there.
const QString kPython = QStringLiteral("/usr/bin/python3");
// The directory of the reader scripts and of imscJS, given at build time through QUENDRIX_READERS.
const QString kReaders = QStringLiteral(QUENDRIX_READERS);

// What a reader printed, or why it failed.
struct Run {
    QByteArray out;
    QString error;
};

// Runs a program to its end with no timeout and returns its stdout, or an error with the exit code
// and stderr when it does not start, crashes or exits nonzero; out stays empty with an error.
Run run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1))
        return {{}, program + QStringLiteral(" did not run: ") + p.errorString()};
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {{}, QStringLiteral("%1 failed (%2): %3").arg(program).arg(p.exitCode()).arg(err)};
    return {p.readAllStandardOutput(), {}};
}

// Output that is not a JSON object gives an empty object, so a broken reader shows up as failing
// comparisons.
QJsonObject json(const Run &r)
{
    return QJsonDocument::fromJson(r.out).object();
}

// A second count as "num/den", reduced, as Python's Fraction prints it.
QString fraction(qint64 ticks)
{
    // Reduced by the gcd: one frame at 29.97 fps, 900900 ticks, becomes 1001/30000, as gcd(900900,
    // 27000000) is 900.
    const qint64 g = std::gcd(ticks, kSecond);
    return QStringLiteral("%1/%2").arg(ticks / (g ? g : 1)).arg(kSecond / (g ? g : 1));
}

// Rounds a positive quotient up and maps zero or negative a to 0: 81013500 over 1080000 is 75
// remainder 13500, so 76.
qint64 ceilDiv(qint64 a, qint64 b)
{
    return a <= 0 ? 0 : a / b + (a % b ? 1 : 0);
}

// Only start, duration and text are set; every other field keeps fixture::Clip's default.
fixture::Clip clip(qint64 start, qint64 duration, const QByteArray &text)
{
    fixture::Clip c;
    c.startTicks = start;
    c.durationTicks = duration;
    c.text = text;
    return c;
}

// One stream in German with every case the readers must get right, on a track of `resolution`
// whose frames are `frame` ticks long.
fixture::Description description(const QString &resolution, qint64 frame)
{
    fixture::Stream s;
    s.language = QStringLiteral("German");
    s.clips << clip(kSecond, 2 * kSecond, "On a frame");
    // Starts 13500 ticks past a whole second and lasts 7 ticks over one, so neither edge falls on
    // a frame at any rate tested and both must round up.
    s.clips << clip(3 * kSecond + 13500, kSecond + 7, "Grüße aus Köln, À bientôt, Łódź");
    fixture::Clip top = clip(5 * kSecond, kSecond, "Two lines\nat the top, left");
    top.vertAlign = QStringLiteral("0");
    top.align = 0;
    // One tick past 7 s, so its start rounds up to the following frame.
    fixture::Clip middle = clip(7 * kSecond + 1, kSecond, "Middle, right");
    middle.vertAlign = QStringLiteral("1");
    middle.align = 1;
    fixture::Clip forced = clip(9 * kSecond, kSecond, "Forced & \"quoted\" <3");
    forced.forced = QStringLiteral("1");
    fixture::Clip raised = clip(11 * kSecond, kSecond, "Raised a tenth");
    raised.textOffsetY = QStringLiteral("0.1");
    fixture::Clip blanks = clip(13 * kSecond, kSecond, "  Runs  of   blanks  ");
    // Starts one frame past 15 s and lasts exactly one frame at the row's rate, the shortest cue a
    // reader must keep.
    fixture::Clip oneFrame = clip(15 * kSecond + frame, frame, "One frame");
    fixture::Clip longText = clip(17 * kSecond, 2 * kSecond,
                                  "Ein langer Text über drei Zeilen, der nicht in einen Block passt,\n"
                                  "mit Umlauten: äöü ÄÖÜ ß, Akzenten: éèê ç ñ, und noch mehr davon,\n"
                                  "damit er ganz sicher über zwei Erweiterungsblöcke reicht.\n"
                                  "Ärger über Öl, Übel über Äpfel, größer!");
    // readersReadEveryCue matches cue k to clip k, so the reader's cue order must follow the
    // model's clip order.
    s.clips << top << middle << forced << raised << blanks << oneFrame << longText;
    // Past an hour, past ten minutes of drop-frame counting, and ten hours in.
    s.clips << clip(3600 * kSecond + 23 * 60 * kSecond + 45 * kSecond + 17, 3 * kSecond, "Later");
    s.clips << clip(36000 * kSecond + 59 * 60 * kSecond + 59 * kSecond, 2 * kSecond, "Ten hours in");

    fixture::Track t;
    t.name = QStringLiteral("Main Movie");
    t.resolution = resolution;
    t.streams << s;
    fixture::Description d;
    d.discName = QStringLiteral("Broadcast Disc");
    d.tracks << t;
    return d;
}

// The ticks of a frame at `fps` frames per second of time code (30 and 60: 29.97 and 59.94).
qint64 ticksPerFrame(int fps)
{
    // Frames at 29.97 and 59.94 fps are 1001/1000 of those at 30 and 60: 900000 times 1.001 is
    // 900900; 25 fps gives 1080000.
    return fps == 30 ? 900900 : fps == 60 ? 450450 : kSecond / fps;
}

// A clip's horizontal alignment as ttconv names it.
QString textAlignOf(const QString &horizontal)
{
    // Any value other than LEFT or RIGHT, an empty one included, maps to center.
    return horizontal == u"LEFT" ? QStringLiteral("start") : horizontal == u"RIGHT" ? QStringLiteral("end")
                                                                                   : QStringLiteral("center");
}

// A loaded description and the file a format writes of its one stream.
struct Written {
    // The loaded model is copied in, so its per-clip columns stay readable after write()'s engine
    // is gone.
    ClipModel model;
    // Indices 0 to maxID - 1, every clip of the model in order.
    QList<int> clips;
    QString path;
    Script script;
};

// Loads the description into a fresh engine, writes every clip with the named format at a fixed
// moment and saves the result to path; false if loading or opening the file fails, with w then
// partly filled.
bool write(const fixture::Description &d, const QString &formatId, const QString &path, Written &w)
{
    RecordingHost host;
    Engine engine(host, host, &host);
    engine.setYieldInterval(0);
    if (!engine.loadBuffer(fixture::writeDescription(d), QStringLiteral("fixture.dspDisc")).ok())
        return false;
    w.model = engine.model();
    w.clips.clear();
    for (int k = 0; k < w.model.maxID; ++k)
        w.clips.append(k);
    const OutputFormat *f = formatById(formatId);
    // The fixed moment is what ebuStlHeader finds in the CD and RD fields.
    w.script = f->write(StreamClips{w.model, w.clips, 9, QDateTime(QDate(2026, 3, 4), QTime(5, 6)), {}, {}});
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Byte formats such as EBU STL are saved from script.bytes, text formats as the UTF-8 of
    // script.text.
    file.write(f->writesBytes() ? w.script.bytes : w.script.text.toUtf8());
    w.path = path;
    return true;
}

} // namespace

// The written files are checked by outside readers run as child processes, so their presence is
// checked once, up front.
class TestBroadcast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readersReadEveryCue_data();
    void readersReadEveryCue();
    void ttmlKeepsTheProfile_data();
    void ttmlKeepsTheProfile();
    void ttmlColours();
    void ebuStlHeader_data();
    void ebuStlHeader();
    void ebuStlDateFromSourceDateEpoch();
    void latinTable_data();
    void latinTable();
    void languages_data();
    void languages();
};

// A failed check in initTestCase skips every later slot, so a missing reader gives one clear
// message instead of many failed runs.
void TestBroadcast::initTestCase()
{
    // Importing ttconv through python3 -c is enough to tell whether the package is present.
    const Run ttconv = run(kPython, {QStringLiteral("-c"), QStringLiteral("import ttconv")});
    QVERIFY2(ttconv.error.isEmpty(), "ttconv is not installed for /usr/bin/python3 (scripts/install-deps.sh "
                                     "installs Debian's python3-ttconv)");
    QVERIFY2(QFile::exists(kReaders + QStringLiteral("/node_modules/imsc/package.json")),
             "imscJS is not installed (scripts/install-deps.sh installs tests/readers)");
}

// Eight rows, each format at four rates; fps 30 and 60 stand for 29.97 and 59.94, as ticksPerFrame
// reads them.
void TestBroadcast::readersReadEveryCue_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<int>("fps");
    const struct {
        const char *name;
        const char *resolution;
        int fps;
    } rates[] = {{"25", "DVDResolution720x576at25i", 25},
                 {"29.97", "DVDResolution720x480at2997i", 30},
                 {"50", "DVDResolution1280x720at50p", 50},
                 {"59.94", "DVDResolution1280x720at5994p", 60}};
    for (const char *format : {"ttml", "ebu-stl"})
        for (const auto &r : rates)
            QTest::addRow("%s at %s fps", format, r.name)
                << QString::fromLatin1(format) << QString::fromLatin1(r.resolution) << r.fps;
}

void TestBroadcast::readersReadEveryCue()
{
    QFETCH(QString, format);
    QFETCH(QString, resolution);
    QFETCH(int, fps);
    // ebu switches the frame rate the times are checked against, the trimming of lines and the row
    // rounding of the raised clip.
    const bool ebu = format == u"ebu-stl";
    QTemporaryDir dir;
    Written w;
    QVERIFY(write(description(resolution, ticksPerFrame(fps)), format,
                  dir.filePath(ebu ? QStringLiteral("stream.stl") : QStringLiteral("stream.ttml")), w));
    const ClipModel &m = w.model;

    const Run read = run(kPython, {kReaders + QStringLiteral("/ttconv-read.py"), w.path});
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    const QJsonObject doc = json(read);
    QCOMPARE(doc.value(QStringLiteral("lang")).toString(), QStringLiteral("de"));
    const QJsonArray cues = doc.value(QStringLiteral("cues")).toArray();
    // One cue per clip: no clip may be merged or dropped.
    QCOMPARE(cues.size(), w.clips.size());

    // EBU STL counts frames at 25 or 29.97 a second; TTML at the track's own rate.
    const int rate = ebu ? (fps == 30 || fps == 60 ? 30 : 25) : fps;
    const qint64 frame = ticksPerFrame(rate);
    for (int k : w.clips) {
        const QJsonObject cue = cues.at(k).toObject();
        const QString where = QStringLiteral("clip %1 (%2)").arg(k).arg(m.DVDClipTextPlain[k]);
        const qint64 start = m.DVDStartTicks[k];
        // Begin and end are the clip edges rounded up to whole frames: at STL 25 the one-frame
        // clip of a 50 fps row starts at 15 s plus 540000 ticks, frame 375.5, so 376, and ends at
        // frame 376 too.
        const qint64 first = ceilDiv(start, frame);
        qint64 after = ceilDiv(start + m.DVDDurationTicks[k], frame);
        // That is why the end has a floor: the clip above is pushed to end at frame 377, keeping
        // one STL frame.
        if (ebu)
            after = qMax(after, first + 1); // at least one frame of the STL rate
        // The clip's description is appended to both sides so a failing QCOMPARE names the clip.
        QCOMPARE(cue.value(QStringLiteral("begin")).toString() + u' ' + where, fraction(first * frame) + u' ' + where);
        QCOMPARE(cue.value(QStringLiteral("end")).toString() + u' ' + where, fraction(after * frame) + u' ' + where);

        // The text as written: EBU STL leaves out the blanks around lines and writes runs of
        // blanks with no-break spaces, which show as blanks.
        QStringList lines = m.DVDClipTextPlain[k].split(u'\n');
        if (ebu)
            for (QString &line : lines)
                line = line.trimmed();
        QString text = cue.value(QStringLiteral("text")).toString();
        // No-break spaces from the runs of blanks in EBU STL are turned back into blanks before
        // comparing.
        text.replace(QChar(0x00A0), u' ');
        QCOMPARE(text, lines.join(u'\n'));
        QCOMPARE(cue.value(QStringLiteral("textAlign")).toString(), textAlignOf(m.DVDHorzTextAlign[k]));

        // Bottom cues end at the bottom of the title-safe area, top ones start at its top; the
        // raised clip stands a tenth of the picture higher (EBU STL: in whole rows of 80/23 %).
        const QJsonObject region = cue.value(QStringLiteral("region")).toObject();
        // y and height are taken as percentages of the picture, as the bounds 10, 50 and 90 below
        // show.
        const double y = region.value(QStringLiteral("y")).toDouble();
        const double bottom = y + region.value(QStringLiteral("height")).toDouble();
        const QString vert = m.DVDVertTextAlign[k];
        // The raise as a percentage of the picture height.
        const double raised = m.DVDSubtitleTextOffsetY[k].toDouble() / m.DVDImageY[k] * 100;
        if (vert == u"BOTTOM") {
            // STL moves in whole rows of 80/23 %: a 10 % raise is 2.875 rows, rounded to 3, about
            // 10.43 %, so the bottom is expected near 79.57 rather than 80.
            const double expected = ebu ? 90 - qRound(raised * 23 / 80) * 80.0 / 23 : 90 - raised;
            QVERIFY2(qAbs(bottom - expected) < 0.01, qPrintable(where + QStringLiteral(": bottom at %1").arg(bottom)));
            QCOMPARE(region.value(QStringLiteral("displayAlign")).toString(), QStringLiteral("after"));
        } else if (vert == u"TOP") {
            QVERIFY2(qAbs(y - 10) < 0.01, qPrintable(where + QStringLiteral(": top at %1").arg(y)));
            QCOMPARE(region.value(QStringLiteral("displayAlign")).toString(), QStringLiteral("before"));
        } else {
            // Middle: the lines stand around the middle of the picture.
            QVERIFY2(y < 50 && bottom > 50, qPrintable(where + QStringLiteral(": %1 to %2").arg(y).arg(bottom)));
        }
    }
}

void TestBroadcast::ttmlKeepsTheProfile_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<int>("fps");
    QTest::addRow("25 fps") << QStringLiteral("DVDResolution720x576at25i") << 25;
    QTest::addRow("29.97 fps") << QStringLiteral("DVDResolution720x480at2997i") << 30;
    QTest::addRow("59.94 fps") << QStringLiteral("DVDResolution1280x720at5994p") << 60;
}

void TestBroadcast::ttmlKeepsTheProfile()
{
    QFETCH(QString, resolution);
    QFETCH(int, fps);
    QTemporaryDir dir;
    Written w;
    QVERIFY(write(description(resolution, ticksPerFrame(fps)), QStringLiteral("ttml"),
                  dir.filePath(QStringLiteral("stream.ttml")), w));

    // Any nonzero exit of the profile script becomes run()'s error and fails this check.
    const Run profile = run(kPython, {kReaders + QStringLiteral("/imsc-profile.py"), w.path});
    QVERIFY2(profile.error.isEmpty(), qPrintable(profile.error + QString::fromUtf8(profile.out)));

    // The profile check does fail: the same document without its language breaks a rule.
    QFile file(w.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray broken = file.readAll();
    file.close();
    // Blanking the language gives a document that differs only there, so the failure below comes
    // from that rule alone.
    broken.replace("xml:lang=\"de\"", "xml:lang=\"\"");
    const QString brokenPath = dir.filePath(QStringLiteral("broken.ttml"));
    QFile out(brokenPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(broken);
    out.close();
    // The check must now report an error, showing the script rejects a breach rather than passing
    // every document.
    QVERIFY(!run(kPython, {kReaders + QStringLiteral("/imsc-profile.py"), brokenPath}).error.isEmpty());

    // imscJS reads it without a warning, and shows each clip, marked forced exactly when it is.
    const Run imsc = run(QStringLiteral("node"), {kReaders + QStringLiteral("/imsc-read.js"), w.path});
    QVERIFY2(imsc.error.isEmpty(), qPrintable(imsc.error));
    const QJsonObject doc = json(imsc);
    QCOMPARE(doc.value(QStringLiteral("lang")).toString(), QStringLiteral("de"));
    // Each text maps to whether it was shown forced; a text shown at several moments keeps the
    // flag inserted last.
    QHash<QString, bool> shown;
    for (const QJsonValue &moment : doc.value(QStringLiteral("moments")).toArray())
        for (const QJsonValue &p : moment.toObject().value(QStringLiteral("shown")).toArray())
            shown.insert(p.toObject().value(QStringLiteral("text")).toString(),
                         p.toObject().value(QStringLiteral("forced")).toBool());
    // The size check also needs every clip text to be distinct, since equal texts would share one
    // hash entry.
    QCOMPARE(shown.size(), w.clips.size());
    for (int k : w.clips) {
        const QString text = w.model.DVDClipTextPlain[k];
        QVERIFY2(shown.contains(text), qPrintable(text));
        // Forced is expected exactly where DVDForceDisplay is not "0".
        QCOMPARE(shown.value(text), w.model.DVDForceDisplay[k] != u"0");
    }
}

void TestBroadcast::ttmlColours()
{
    // With a palette, ttconv reads each clip's text and background colours, contrasts as opacity.
    fixture::Description d = description(QStringLiteral("DVDResolution720x576at25i"), 1080000);
    QList<fixture::Clip> &clips = d.tracks[0].streams[0].clips;
    // Only the first two clips are kept: the first with default colours, the second with its own.
    clips = {clips.at(0), clips.at(1)};
    // Text colour 4 at contrast 0 and background 5 at contrast 15: contrast 0 to 15 becomes alpha
    // 00 to ff, as the second cue's expected colours show.
    clips[1].color1 = QStringLiteral("4");
    clips[1].textContrast = QStringLiteral("0");
    clips[1].color4 = QStringLiteral("5");
    clips[1].backgroundContrast = QStringLiteral("15");
    RecordingHost host;
    Engine engine(host, host, &host);
    engine.setYieldInterval(0);
    QVERIFY(engine.loadBuffer(fixture::writeDescription(d), QStringLiteral("fixture.dspDisc")).ok());
    QString error;
    BuildOptions options;
    options.format = formatById(u"ttml");
    // Sixteen RGB entries, indices 0 to 15; index 15 is 12ab34, the first cue's expected text
    // colour.
    options.palette = Palette::parse(QStringLiteral("000000 ffffff 808080 000000 ff0000 00ff00 0000ff ffff00 "
                                                    "ff00ff 00ffff c0c0c0 404040 800000 008000 000080 12ab34"),
                                     &error);
    // A failed parse leaves set false, and the reason in error is printed here.
    QVERIFY2(options.palette.set, qPrintable(error));
    const StreamIndex index(engine.model());
    // The stream is picked by track name and stream label, then built with the TTML format and the
    // palette.
    const BuiltScript built = buildStream(engine.model(), index, {QStringLiteral("Main Movie"), QStringLiteral("1 (German)")},
                                          options);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colours.ttml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(built.text.toUtf8());
    file.close();

    const Run read = run(kPython, {kReaders + QStringLiteral("/ttconv-read.py"), path});
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    const QJsonArray cues = json(read).value(QStringLiteral("cues")).toArray();
    QCOMPARE(cues.size(), 2);
    // Index 15 opaque on index 8 (ff00ff) fully transparent; index 4 transparent on index 5 opaque.
    QCOMPARE(cues.at(0).toObject().value(QStringLiteral("color")).toString(), QStringLiteral("#12ab34ff"));
    QCOMPARE(cues.at(0).toObject().value(QStringLiteral("backgroundColor")).toString(), QStringLiteral("#ff00ff00"));
    QCOMPARE(cues.at(1).toObject().value(QStringLiteral("color")).toString(), QStringLiteral("#ff000000"));
    QCOMPARE(cues.at(1).toObject().value(QStringLiteral("backgroundColor")).toString(), QStringLiteral("#00ff00ff"));
    // The coloured document must still keep the profile and load in imscJS.
    const Run profile = run(kPython, {kReaders + QStringLiteral("/imsc-profile.py"), path});
    QVERIFY2(profile.error.isEmpty(), qPrintable(profile.error + QString::fromUtf8(profile.out)));
    QVERIFY2(run(QStringLiteral("node"), {kReaders + QStringLiteral("/imsc-read.js"), path}).error.isEmpty(), "imscJS");
}

void TestBroadcast::ebuStlHeader_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("frameRate"); // DFC
    QTest::addColumn<QByteArray>("languageCode");
    // The language codes are the two hex digits written in the LC field; an unknown language gives
    // 00.
    QTest::addRow("PAL, German") << QStringLiteral("DVDResolution720x576at25i") << QStringLiteral("German")
                                 << QByteArray("STL25.01") << QByteArray("08");
    QTest::addRow("50p, French") << QStringLiteral("DVDResolution1280x720at50p") << QStringLiteral("French")
                                 << QByteArray("STL25.01") << QByteArray("0F");
    QTest::addRow("NTSC, English") << QStringLiteral("DVDResolution720x480at2997i") << QStringLiteral("English")
                                   << QByteArray("STL30.01") << QByteArray("09");
    QTest::addRow("59.94p, Russian") << QStringLiteral("DVDResolution1280x720at5994p") << QStringLiteral("Russian")
                                     << QByteArray("STL30.01") << QByteArray("56");
    QTest::addRow("unknown language") << QStringLiteral("DVDResolution720x576at25i") << QStringLiteral("None")
                                      << QByteArray("STL25.01") << QByteArray("00");
}

void TestBroadcast::ebuStlHeader()
{
    QFETCH(QString, resolution);
    QFETCH(QString, language);
    QFETCH(QByteArray, frameRate);
    QFETCH(QByteArray, languageCode);
    // The frame length is that of 25 fps in every row, as only header fields are checked and the
    // first cue's TCF of one second falls on a frame at any of these rates.
    fixture::Description d = description(resolution, ticksPerFrame(25));
    d.tracks[0].streams[0].language = language;
    QTemporaryDir dir;
    Written w;
    QVERIFY(write(d, QStringLiteral("ebu-stl"), dir.filePath(QStringLiteral("stream.stl")), w));
    const QByteArray &b = w.script.bytes;

    // The file is made of whole 128-byte blocks, the header and the text blocks.
    QCOMPARE(b.size() % 128, 0);
    QCOMPARE(b.mid(0, 3), QByteArray("850"));             // CPN
    QCOMPARE(b.mid(3, 8), frameRate);                      // DFC
    QCOMPARE(b.at(11), '0');                               // DSC: open subtitling
    QCOMPARE(b.mid(12, 2), QByteArray("00"));              // CCT: Latin
    QCOMPARE(b.mid(14, 2), languageCode);                  // LC
    QCOMPARE(b.mid(16, 32).trimmed(), QByteArray("Broadcast Disc")); // OPT
    QCOMPARE(b.mid(48, 32).trimmed(), QByteArray("Main Movie"));     // OET
    QCOMPARE(b.mid(224, 12), QByteArray("260304260304"));  // CD, RD
    // The header fills the first 1024 bytes, 8 blocks, so the rest are the text blocks TNB counts.
    const int blocks = int(b.size() / 128) - 8;
    QCOMPARE(b.mid(238, 5), QByteArray::number(blocks).rightJustified(5, '0')); // TNB
    QCOMPARE(b.mid(243, 5), QByteArray::number(w.clips.size()).rightJustified(5, '0')); // TNS
    // TNS counts subtitles and TNB blocks; with the long text spread over three blocks, blocks
    // outnumber subtitles.
    QVERIFY(blocks > w.clips.size()); // the long text needs extension blocks
    QCOMPARE(b.mid(251, 2), QByteArray("65"));             // MNC: the longest line
    QCOMPARE(b.mid(253, 2), QByteArray("23"));             // MNR
    QCOMPARE(b.mid(264, 8), QByteArray("00000100"));       // TCF: the first cue at one second

    // The extension blocks: one subtitle number, block numbers 0, 1, ... and FFh for the last.
    QList<int> extension;
    // Walks the text blocks from byte 1024, keeping those whose byte 1 is 8, the long text, the
    // ninth clip of description(), and collecting byte 3 of each.
    for (qsizetype at = 1024; at < b.size(); at += 128)
        if (uchar(b.at(at + 1)) == 8)
            extension.append(uchar(b.at(at + 3)));
    // 0xFF marks a subtitle's last block, so the long text takes three blocks: 0, 1 and the final
    // one.
    QCOMPARE(extension, (QList<int>{0, 1, 0xFF}));
}

void TestBroadcast::ebuStlDateFromSourceDateEpoch()
{
    // The creation date of a build without a moment of its own is SOURCE_DATE_EPOCH's.
    qputenv("SOURCE_DATE_EPOCH", "1700000000"); // 2023-11-14 22:13:20 UTC
    RecordingHost host;
    Engine engine(host, host, &host);
    engine.setYieldInterval(0);
    QVERIFY(engine.loadBuffer(fixture::writeDescription(description(QStringLiteral("DVDResolution720x576at25i"), 1080000)),
                              QStringLiteral("fixture.dspDisc"))
                .ok());
    BuildOptions options;
    options.format = formatById(u"ebu-stl");
    const StreamIndex index(engine.model());
    const BuiltScript built = buildStream(engine.model(), index, {QStringLiteral("Main Movie"), QStringLiteral("1 (German)")},
                                          options);
    // Unset before any check, so a failing check, which returns at once, cannot leave the variable
    // set for later slots.
    qunsetenv("SOURCE_DATE_EPOCH");
    // An EBU STL build holds bytes only; its text stays empty.
    QVERIFY(built.text.isEmpty());
    // No moment is given in options here, so CD and RD come from the variable.
    QCOMPARE(built.bytes.mid(224, 12), QByteArray("231114231114"));
    // Saving under any path gives the same bytes.
    QCOMPARE(built.file(QStringLiteral("/x.stl")).bytes, built.bytes);
}

// Each row gives the Latin bytes, how many characters had no byte of their own and which ones,
// each listed once.
void TestBroadcast::latinTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("missingCharacters");
    QTest::addRow("ASCII, dollar and number sign") << QStringLiteral("A $5 #1 ~") << QByteArray("A $5 #1 ~") << 0 << QString();
    QTest::addRow("German") << QStringLiteral("Grüße") << QByteArray("Gr\xC8u\xFB" "e") << 0 << QString();
    // The accent byte comes before the letter it sits on, the reverse of the Unicode order.
    QTest::addRow("letter and combining accent") << QStringLiteral("e\u0301") << QByteArray("\xC2" "e") << 0 << QString();
    // Ł and ø each have a byte; € has none and is dropped, counted once.
    QTest::addRow("single bytes") << QStringLiteral("Łø€") << QByteArray("\xE8\xF9") << 1 << QStringLiteral("€");
    QTest::addRow("quotation marks and dashes") << QStringLiteral("„Ja“ – ‚nein‘ — …")
                                                << QByteArray("\"Ja\xAA - 'nein\xA9 \xD0 ...") << 4
                                                << QStringLiteral("„–‚…");
    // The snowman occurs twice: missing counts 2, but the list names it once.
    QTest::addRow("no such character, twice") << QStringLiteral("☃ und ☃") << QByteArray(" und ") << 2
                                              << QStringLiteral("☃");
    // A character beyond the first plane is two UTF-16 units yet counts as one.
    QTest::addRow("beyond the first plane, counted once") << QStringLiteral("a😀b") << QByteArray("ab") << 1
                                                         << QStringLiteral("😀");
}

void TestBroadcast::latinTable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, missing);
    QFETCH(QString, missingCharacters);
    const LatinText latin = latinText(text);
    QCOMPARE(latin.bytes, bytes);
    QCOMPARE(latin.missing, missing);
    QCOMPARE(latin.missingCharacters, missingCharacters);
}

void TestBroadcast::languages_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("ebuCode");
    QTest::addRow("English name") << QStringLiteral("German") << QStringLiteral("de") << 0x08;
    // Letter case and surrounding blanks are ignored.
    QTest::addRow("letter case and blanks") << QStringLiteral(" english ") << QStringLiteral("en") << 0x09;
    QTest::addRow("a tag") << QStringLiteral("fr") << QStringLiteral("fr") << 0x0F;
    // The region stays in the tag, and the EBU code comes from the language part alone.
    QTest::addRow("a tag with a region") << QStringLiteral("de-AT") << QStringLiteral("de-AT") << 0x08;
    QTest::addRow("a language outside Europe") << QStringLiteral("Japanese") << QStringLiteral("ja") << 0x69;
    // A tag with no EBU code gives 0, the same value as no language at all.
    QTest::addRow("a tag without an EBU code") << QStringLiteral("yue") << QStringLiteral("yue") << 0;
    // "None" and an empty value both become und.
    QTest::addRow("no language") << QStringLiteral("None") << QStringLiteral("und") << 0;
    QTest::addRow("empty") << QString() << QStringLiteral("und") << 0;
}

void TestBroadcast::languages()
{
    QFETCH(QString, value);
    QFETCH(QString, tag);
    QFETCH(int, ebuCode);
    // One lookup gives both the tag and the EBU language code.
    const StreamLanguage l = streamLanguage(value);
    QCOMPARE(l.tag, tag);
    QCOMPARE(l.ebuCode, ebuCode);
}

QTEST_GUILESS_MAIN(TestBroadcast)
#include "tst_broadcast.moc"
