// The output formats as a whole: the registry, STL written through its format exactly as the
// builder writes it, and the one place that puts scripts of every format on disk.

#include "engine.h"
#include "fixturebuilder.h"
#include "formats/outputformat.h"
#include "modelbuilder.h"
#include "output/scriptfile.h"
#include "output/stlfile.h"
#include "recordinghost.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::test;

namespace {

// A fixed build time, set on the engine and passed into every StreamClips, so the builder's script
// and the format's script carry the same title block and can be compared as text.
const QDateTime kWhen(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
// The account name, kept fixed for the same reason as kWhen: both paths put it into the title
// block.
const QString kAccount = QStringLiteral("alice");

// The model indexes of the clips of `track` / `streamRow`, in model order.
QList<int> clipsOf(const ClipModel &m, const QString &track, const QString &streamRow)
{
    // Walks every model index from 0 to maxID − 1 and keeps those whose track and stream row match
    // under sameText, so the list is in ascending model order and is empty when nothing matches.
    QList<int> clips;
    for (int k = 0; k < m.maxID; ++k)
        if (sameText(m.DVDTrack[k], track) && sameText(quendrix::streamRow(m, k), streamRow))
            clips.append(k);
    return clips;
}

// Pairs a recording host with an engine built on it; host is declared first, so it is constructed
// before the engine that is handed references to it.
class Built {
public:
    Built() : engine(host, host, &host)
    {
        engine.setBuildTime(kWhen);
        engine.setAccountName(kAccount);
        engine.setYieldInterval(0);
    }
    // What the builder gives for one stream.
    QString builderScript(const QString &track, const QString &streamRow, int separator)
    {
        engine.modelChanged();
        // The options copy the separator under test and take time and account from the engine,
        // which the constructor set to kWhen and kAccount, so they match the StreamClips built in
        // the tests.
        BuildOptions options;
        options.separator = separator;
        options.when = engine.buildTime();
        options.account = engine.accountName();
        // Only the text of the build result is kept; it is the reference each format script is
        // compared against.
        return buildStream(engine.model(), engine.index(), {track, streamRow}, options, &host).text;
    }
    RecordingHost host;
    Engine engine;
};

// Every clip lasts 40 frames, so starts of 25, 100, 200 and on leave gaps between clips rather
// than overlaps.
fixture::Clip clipAt(qint64 startFrames, const QByteArray &text)
{
    return fixture::textClip(text, startFrames, 40);
}

// A disc with every kind of clip: text, graphic, graphic with text, empty, several lines, offsets,
// changes of font and fades, over two tracks of different frame rates.
fixture::Description mixedDisc()
{
    // One track at the fixture's default resolution with two streams, then an NTSC track with one,
    // giving three streams in all.
    fixture::Description d;
    fixture::Track pal;
    pal.name = QStringLiteral("Main Movie");
    fixture::Stream english;
    english.clips << clipAt(25, "First line\nsecond line") << clipAt(100, "Plain");
    fixture::Clip graphic = clipAt(200, "");
    // The picture path is wrapped in quote marks and holds a space, so quoting in the graphic
    // value passes through the script.
    graphic.graphic = QStringLiteral("\"/Volumes/Disc/sub 1.tif\"");
    english.clips << graphic;
    fixture::Clip both = clipAt(300, "Text and picture");
    both.graphic = QStringLiteral("/pictures/two.tif");
    both.textOffsetX = QStringLiteral("0.1");
    english.clips << both;
    fixture::Clip empty = clipAt(400, "Gone");
    // A graphic value of one quote mark on a clip that also has text.
    empty.graphic = QStringLiteral("\"");
    english.clips << empty;
    fixture::Clip other = clipAt(500, "Another font");
    other.font = "Helvetica";
    other.fadeIn = QStringLiteral("5");
    other.vertAlign = QStringLiteral("0");
    english.clips << other;
    pal.streams << english;
    fixture::Stream german;
    // The German stream needs an id of its own so it forms a second stream row under the same
    // track.
    german.id = QStringLiteral("2");
    german.language = QStringLiteral("German");
    german.clips << clipAt(30, "Gr\xC3\xBC\xC3\x9F" "e");
    pal.streams << german;
    d.tracks << pal;

    fixture::Track ntsc;
    ntsc.name = QStringLiteral("Extras");
    // A second frame rate, so the time codes in that stream are counted at NTSC rate while the
    // first track's are not.
    ntsc.resolution = QStringLiteral("DVDResolution720x480at2997i");
    fixture::Stream only;
    // A tab inside the text, which the tab separator row also uses between fields.
    only.clips << clipAt(10, "Bonus") << clipAt(90, "Tab\there");
    ntsc.streams << only;
    d.tracks << ntsc;
    return d;
}

} // namespace

class TestOutputFormat : public QObject {
    Q_OBJECT
private slots:
    void registry_data();
    void registry();
    void unknownIds_data();
    void unknownIds();
    void stlIsTheBuildersScript_data();
    void stlIsTheBuildersScript();
    void stlProgress();
    void fileBytes_data();
    void fileBytes();
    void savedFile_data();
    void savedFile();
    void exportNames_data();
    void exportNames();
};

void TestOutputFormat::registry_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<int>("lineEnds");
    QTest::addColumn<bool>("carriesGraphics");
    QTest::addColumn<int>("position"); // in the list front ends offer
    QTest::addColumn<bool>("writesBytes");

    // Columns: id, extension, byte order mark, line ends, whether graphics are carried, the index
    // in outputFormats(), and whether the file is written as bytes.
    QTest::newRow("stl") << "stl" << "stl" << true << int(LineEnds::Kept) << true << 0 << false;
    // The lookup ignores letter case; the id the format reports is still lower case.
    QTest::newRow("upper case finds the same") << "STL" << "stl" << true << int(LineEnds::Kept) << true << 0 << false;
    QTest::newRow("srt") << "srt" << "srt" << false << int(LineEnds::CrLf) << false << 1 << false;
    QTest::newRow("vtt") << "vtt" << "vtt" << false << int(LineEnds::Lf) << false << 2 << false;
    QTest::newRow("ass") << "ass" << "ass" << true << int(LineEnds::CrLf) << false << 3 << false;
    QTest::newRow("ttml") << "ttml" << "ttml" << false << int(LineEnds::Lf) << false << 4 << false;
    // EBU STL shares the extension of Spruce STL and writes its file as bytes.
    QTest::newRow("ebu-stl") << "ebu-stl" << "stl" << false << int(LineEnds::Kept) << false << 5 << true;
}

void TestOutputFormat::registry()
{
    QFETCH(QString, id);
    QFETCH(QString, extension);
    QFETCH(bool, byteOrderMark);
    QFETCH(int, lineEnds);
    QFETCH(bool, carriesGraphics);
    QFETCH(int, position);
    QFETCH(bool, writesBytes);

    // formatById returns null for an unknown id, so the QVERIFY stops the row before anything is
    // dereferenced.
    const OutputFormat *f = formatById(id);
    QVERIFY(f);
    QCOMPARE(f->id(), id.toLower());
    QCOMPARE(f->extension(), extension);
    QCOMPARE(f->fileForm().byteOrderMark, byteOrderMark);
    QCOMPARE(int(f->fileForm().lineEnds), lineEnds);
    QCOMPARE(f->carriesGraphics(), carriesGraphics);
    QVERIFY(!f->displayName().isEmpty());
    // The position is the format's index in outputFormats(), the order front ends list them in.
    QCOMPARE(outputFormats().indexOf(f), position);
    QCOMPARE(f->writesBytes(), writesBytes);
    // Ids are unique: the id leads back to the same format.
    QCOMPARE(formatById(f->id()), f);
}

void TestOutputFormat::unknownIds_data()
{
    QTest::addColumn<QString>("id");
    // Each row is something a user might mistake for an id: nothing, an extension with its dot, a
    // display name, or a foreign format's name. None of them may resolve.
    QTest::newRow("empty") << QString();
    QTest::newRow("extension with dot") << ".stl";
    QTest::newRow("display name") << "Spruce STL";
    QTest::newRow("other") << "sub";
}

void TestOutputFormat::unknownIds()
{
    QFETCH(QString, id);
    // The cast gives nullptr the pointer type QCOMPARE needs to match both sides.
    QCOMPARE(formatById(id), static_cast<const OutputFormat *>(nullptr));
}

void TestOutputFormat::stlIsTheBuildersScript_data()
{
    QTest::addColumn<int>("separator");
    // The separator is a character code: 9 is a tab, 32 a space, and 0 asks for no separator.
    QTest::newRow("tab") << 9;
    QTest::newRow("space") << 32;
    QTest::newRow("nothing") << 0;
}

void TestOutputFormat::stlIsTheBuildersScript()
{
    QFETCH(int, separator);
    Built b;
    // The mixed disc goes through writeDescription and loadBuffer, so the model is what a real
    // load builds.
    QVERIFY(b.engine.loadBuffer(fixture::writeDescription(mixedDisc()), QStringLiteral("mixed.dspDisc")).ok());
    const ClipModel &m = b.engine.model();
    int streams = 0;
    // Every track and each of its stream rows is scripted twice, once by the builder and once by
    // the STL format, and the two texts must be identical.
    for (const QString &track : b.engine.trackRows()) {
        for (const QString &row : b.engine.streamRows(track)) {
            const QString expected = b.builderScript(track, row, separator);
            // The model, the clip indexes of this stream, separator, time and account, and no
            // progress callback.
            StreamClips stream{m, clipsOf(m, track, row), separator, kWhen, kAccount, {}};
            const Script written = stlFormat().write(stream);
            QCOMPARE(written.text, expected);
            // STL carries graphics, so no graphic clip is left out, not even the quoted path or
            // the lone quote mark.
            QCOMPARE(written.graphicClipsLeftOut, 0);
            ++streams;
        }
    }
    // Two streams of the main track and one of the extras: 3. A smaller count would mean a stream
    // row went missing.
    QCOMPARE(streams, 3);
    // A stream without clips is the title block alone, as the builder hands it on.
    StreamClips none{m, {}, separator, kWhen, kAccount, {}};
    // The stream row asked of the builder is not on the disc, so it too gets no clips and gives
    // the title block alone.
    QCOMPARE(stlFormat().dump(none), b.builderScript(QStringLiteral("Main Movie"), QStringLiteral("9 (None)"), separator));
}

void TestOutputFormat::stlProgress()
{
    ClipModel m;
    // Four clips, the first three in stream 1 and the fourth in stream 2; only the first three are
    // handed to the format.
    for (int k = 0; k < 4; ++k) {
        ClipValues c;
        c.stream = k < 3 ? QStringLiteral("1") : QStringLiteral("2");
        appendClip(m, c);
    }
    QList<QPair<int, int>> calls;
    // The callback records each (index, done) pair as dump reports it.
    StreamClips stream{m, {0, 1, 2}, 9, kWhen, kAccount, [&](int index, int done) { calls.append({index, done}); }};
    stlFormat().dump(stream);
    // One call per listed clip, in order, with done counting up from 1; the fourth clip is never
    // reported. Here the list position and the model index are both 0, 1, 2, so this test does not
    // tell them apart.
    const QList<QPair<int, int>> expected{{0, 1}, {1, 2}, {2, 3}};
    QCOMPARE(calls, expected);
}

void TestOutputFormat::fileBytes_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("bytes");

    // STL keeps its script byte for byte, whatever line breaks it holds.
    QTest::newRow("stl, empty") << "stl" << QString() << QByteArray("\xEF\xBB\xBF");
    // Bare carriage returns stay as they are after the byte order mark; no line break is
    // rewritten.
    QTest::newRow("stl, carriage returns") << "stl" << QStringLiteral("a\rb\r") << QByteArray("\xEF\xBB\xBF" "a\rb\r");
    QTest::newRow("stl, line feeds kept") << "stl" << QStringLiteral("a\nb\r\nc") << QByteArray("\xEF\xBB\xBF" "a\nb\r\nc");
    // Non-ASCII characters are written as UTF-8 after the byte order mark.
    QTest::newRow("stl, UTF-8") << "stl" << QStringLiteral("\u00A9\u00FC") << QByteArray("\xEF\xBB\xBF\xC2\xA9\xC3\xBC");
}

void TestOutputFormat::fileBytes()
{
    QFETCH(QString, format);
    QFETCH(QString, script);
    QFETCH(QByteArray, bytes);
    const OutputFormat *f = formatById(format);
    QVERIFY(f);
    // scriptFileBytes builds the exact bytes of a file from a format and a script without touching
    // the disk.
    QCOMPARE(scriptFileBytes(*f, script), bytes);
}

void TestOutputFormat::savedFile_data()
{
    QTest::addColumn<QString>("format");
    // One row per registered format, named by its id, so a new format is tested here without a new
    // row.
    for (const OutputFormat *f : outputFormats())
        QTest::newRow(qPrintable(f->id())) << f->id();
}

void TestOutputFormat::savedFile()
{
    QFETCH(QString, format);
    const OutputFormat *f = formatById(format);
    QVERIFY(f);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each row has its own temporary folder, so stl and ebu-stl, which share an extension, never
    // write the same file.
    const QString path = dir.filePath(QStringLiteral("out.") + f->extension());
    // Bare CR, bare LF and CR LF in one script, so whatever each format does to line ends shows in
    // the bytes.
    const QString script = QStringLiteral("Line one\rLine two\nLine three\r\n");
    QVERIFY(saveScriptFile(path, *f, script).ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file must equal scriptFileBytes for the same script: saving adds nothing and drops
    // nothing.
    QCOMPARE(file.readAll(), scriptFileBytes(*f, script));
    // Replacing: the new script, nothing of the old.
    QVERIFY(saveScriptFile(path, *f, QStringLiteral("x")).ok());
    // Closing and reopening reads the file from its start again, after the second save.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), scriptFileBytes(*f, QStringLiteral("x")));
    // A folder in the way is a failure, reported.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    // A folder of the same name stands where the file would go, so the save cannot open it for
    // writing.
    QVERIFY(QDir().mkdir(folder));
    const FileResult failed = saveScriptFile(folder, *f, script);
    QCOMPARE(failed.ok(), false);
    // A failed save must say why, not only report that it failed.
    QVERIFY(!failed.error.isEmpty());
}

void TestOutputFormat::exportNames_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("name");
    // A null extension selects the overloads without one, which give .stl. Spaces are dropped:
    // Summer Trip becomes SummerTrip, the track gets Trk and the stream number Str.
    QTest::newRow("stl by default") << QString() << "SummerTrip-TrkMainMovie-Str3.stl";
    QTest::newRow("srt") << "srt" << "SummerTrip-TrkMainMovie-Str3.srt";
    QTest::newRow("ass") << "ass" << "SummerTrip-TrkMainMovie-Str3.ass";
}

void TestOutputFormat::exportNames()
{
    QFETCH(QString, extension);
    QFETCH(QString, name);
    const QString disc = QStringLiteral("Summer Trip"), track = QStringLiteral("Main Movie"), nr = QStringLiteral("3");
    // isNull tells the default row apart; the other rows always carry an extension.
    if (extension.isNull()) {
        QCOMPARE(exportFileName(disc, track, nr), name);
        // For these names shortName gives the same file name as exportFileName.
        QCOMPARE(shortName(disc, track, nr), name);
    } else {
        QCOMPARE(exportFileName(disc, track, nr, extension), name);
        QCOMPARE(shortName(disc, track, nr, extension), name);
    }
}

// The test needs no GUI, so it runs on a core application.
QTEST_GUILESS_MAIN(TestOutputFormat)
#include "tst_outputformat.moc"
