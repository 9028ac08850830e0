// The engine's functions for front ends: which streams a batch takes, a stream built in each
// format, the export of a built script into a folder, and what a command reports.

#include "api/api.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "modelbuilder.h"
#include "output/scriptfile.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::test;

namespace {

// A model from "track/stream/language" entries, one clip each, in the given order.
ClipModel modelOf(const QStringList &clips)
{
    // Every model gets the same disc, format and frame rate; the disc "Summer Trip" is why export
    // names below begin with SummerTrip, without the space.
    ClipModel m;
    m.myDiscName = QStringLiteral("Summer Trip");
    m.myFormat = QStringLiteral("PAL");
    m.myFrameRate = QStringLiteral("25");
    for (const QString &clip : clips) {
        // QStringList::value gives an empty string for a missing part, so an entry with fewer than
        // three parts leaves the later fields empty.
        const QStringList parts = clip.split(u'/');
        ClipValues c;
        c.track = parts.value(0);
        c.stream = parts.value(1);
        c.language = parts.value(2);
        appendClip(m, c);
    }
    return m;
}

// Streams as "track|stream" texts, for comparing.
QStringList texts(const QList<StreamRef> &streams)
{
    // Joins track and stream with '|', so whole lists of streams compare with QCOMPARE and print
    // readably on failure.
    QStringList t;
    for (const StreamRef &s : streams)
        t << s.track + u'|' + s.stream;
    return t;
}

// A sink that records what a build shows.
class RecordingSink : public ProgressSink {
public:
    // The interval is set to 0 before any build; buildProgress expects a show for every step, four
    // for its three clips.
    RecordingSink() { setInterval(0); }
    // show and close both record the window, so windows gets one entry per call of either, while
    // shown holds only the states passed to show.
    void show(ProgressWindow window, const ProgressState &state) override
    {
        log << QStringLiteral("show");
        windows << window;
        shown << state;
    }
    void close(ProgressWindow window) override
    {
        log << QStringLiteral("close");
        windows << window;
    }
    // Only counts; buildProgress expects four yields, as many as there are show calls.
    void yield() override { ++yields; }

    QStringList log;
    QList<ProgressWindow> windows;
    QList<ProgressState> shown;
    int yields = 0;
};

// Questions answered from a script, with every question and alert recorded.
class ScriptedQuestions : public Questions {
public:
    // Every question is answered with the preset collision choice, Cancel unless a test sets
    // another, and its message and explanation are kept for comparison.
    CollisionChoice askCollision(const QString &message, const QString &explanation) override
    {
        asked << message;
        explanations << explanation;
        return collision;
    }
    // Returns the preset name, an empty QString unless set, which exportCollisions uses for a
    // cancelled Export As.
    QString askExportFileName(const QString &suggestedName) override
    {
        suggested << suggestedName;
        return exportAs;
    }
    void alert(const QString &text) override { alerts << text; }
    void setBusy(bool on) override { busy << on; }

    CollisionChoice collision = CollisionChoice::Cancel;
    QString exportAs;
    QStringList asked, explanations, suggested, alerts;
    QList<bool> busy;
};

// A fixed date and account keep each built text the same between runs; a null format leaves the
// choice to the build, which buildNames shows to be STL.
BuildOptions fixedOptions(const OutputFormat *format = nullptr)
{
    BuildOptions o;
    o.format = format;
    o.when = QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
    o.account = QStringLiteral("alice");
    return o;
}

// A missing or unreadable file reads as "(missing)", which differs from every expected content, an
// empty one included.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

class TestApi : public QObject {
    Q_OBJECT
private slots:
    void selectStreams_data();
    void selectStreams();
    void streamIndex_data();
    void streamIndex();
    void buildInEachFormat_data();
    void buildInEachFormat();
    void buildNames_data();
    void buildNames();
    void buildLeavesGraphicClipsOut_data();
    void buildLeavesGraphicClipsOut();
    void buildProgress_data();
    void buildProgress();
    void exportCollisions_data();
    void exportCollisions();
    void exportFolders_data();
    void exportFolders();
    void exportInEachFormat_data();
    void exportInEachFormat();
    void reportExitStatus_data();
    void reportExitStatus();
    void reportMerges();
    void buildForcedOnly_data();
    void buildForcedOnly();
    void buildCountsEmptyClips_data();
    void buildCountsEmptyClips();
};

void TestApi::selectStreams_data()
{
    QTest::addColumn<QStringList>("clips"); // track/stream/language, in model order
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected"); // track|stream row, in build order

    // Stream texts come out as "stream (language)"; here the two Main/1 clips make one row, and
    // Extras and EXTRAS are one track, named as first seen, Extras.
    const QStringList twoTracks{QStringLiteral("Main/1/English"),   QStringLiteral("Main/1/English"),
                                QStringLiteral("Main/2/German"),    QStringLiteral("Main/3/French"),
                                QStringLiteral("Extras/1/English"), QStringLiteral("EXTRAS/2/German")};
    QTest::newRow("all: every stream of every track, in clip order")
        << twoTracks << int(BatchMode::All) << ""
        << QStringList{QStringLiteral("Main|1 (English)"), QStringLiteral("Main|2 (German)"),
                       QStringLiteral("Main|3 (French)"), QStringLiteral("Extras|1 (English)"),
                       QStringLiteral("Extras|2 (German)")};
    QTest::newRow("all ignores the value")
        << twoTracks << int(BatchMode::All) << "German"
        << QStringList{QStringLiteral("Main|1 (English)"), QStringLiteral("Main|2 (German)"),
                       QStringLiteral("Main|3 (French)"), QStringLiteral("Extras|1 (English)"),
                       QStringLiteral("Extras|2 (German)")};
    QTest::newRow("language, letter case ignored")
        << twoTracks << int(BatchMode::Language) << "gERMAN"
        << QStringList{QStringLiteral("Main|2 (German)"), QStringLiteral("Extras|2 (German)")};
    QTest::newRow("stream number of each track")
        << twoTracks << int(BatchMode::StreamNumber) << "1"
        << QStringList{QStringLiteral("Main|1 (English)"), QStringLiteral("Extras|1 (English)")};
    QTest::newRow("no such language") << twoTracks << int(BatchMode::Language) << "Klingon" << QStringList{};
    // The value must equal the whole identifier: "11" picks Main/11 and not Main/1.
    QTest::newRow("stream 11 is not stream 1")
        << QStringList{QStringLiteral("Main/1/English"), QStringLiteral("Main/11/English")}
        << int(BatchMode::StreamNumber) << "11" << QStringList{QStringLiteral("Main|11 (English)")};
    QTest::newRow("stream identifiers, letter case ignored")
        << QStringList{QStringLiteral("Main/Sub A/English"), QStringLiteral("Extras/SUB A/German")}
        << int(BatchMode::StreamNumber) << "sub a"
        << QStringList{QStringLiteral("Main|Sub A (English)"), QStringLiteral("Extras|SUB A (German)")};
    // Each new run of a track lists all the track's streams again: Main comes back with only a
    // German clip, yet both Main|1 and Main|2 are built a second time.
    QTest::newRow("a track that comes back is built again")
        << QStringList{QStringLiteral("Main/1/English"), QStringLiteral("Extras/1/English"),
                       QStringLiteral("Main/2/German")}
        << int(BatchMode::All) << ""
        << QStringList{QStringLiteral("Main|1 (English)"), QStringLiteral("Main|2 (German)"),
                       QStringLiteral("Extras|1 (English)"), QStringLiteral("Main|1 (English)"),
                       QStringLiteral("Main|2 (German)")};
    QTest::newRow("a stream that comes back within its track is built again")
        << QStringList{QStringLiteral("Main/1/English"), QStringLiteral("Main/2/German"),
                       QStringLiteral("Main/1/English")}
        << int(BatchMode::All) << ""
        << QStringList{QStringLiteral("Main|1 (English)"), QStringLiteral("Main|2 (German)"),
                       QStringLiteral("Main|1 (English)")};
    // The refused Main/2 clip sits between two Main/1 clips, yet only one Main|1 row comes out: a
    // clip the filter leaves out does not split the run.
    QTest::newRow("a clip the filter refuses does not end the stream")
        << QStringList{QStringLiteral("Main/1/English"), QStringLiteral("Main/2/German"),
                       QStringLiteral("Main/1/English")}
        << int(BatchMode::StreamNumber) << "1" << QStringList{QStringLiteral("Main|1 (English)")};
    // Both clips have identifier 1, so they form one run named with the first clip's language; the
    // German clip gets no stream of its own.
    QTest::newRow("one stream in two languages is built once per run of its identifier")
        << QStringList{QStringLiteral("Main/1/English"), QStringLiteral("Main/1/German")} << int(BatchMode::All) << ""
        << QStringList{QStringLiteral("Main|1 (English)")};
    QTest::newRow("no clips") << QStringList{} << int(BatchMode::All) << "" << QStringList{};
}

void TestApi::selectStreams()
{
    QFETCH(QStringList, clips);
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    const ClipModel m = modelOf(clips);
    const StreamIndex index(m);
    // The index is built from the model once and passed along with it; the mode comes back from
    // the int column as a BatchMode.
    QCOMPARE(texts(quendrix::selectStreams(m, index, BatchMode(mode), value)), expected);
}

// The model below has five clips, numbered 0 to 4: Main/1/English twice, Main/2/German, then
// Extras and EXTRAS, each with 1/English.
void TestApi::streamIndex_data()
{
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QList<int>>("clips");
    QTest::addColumn<QStringList>("rows"); // streamRows() of the track
    QTest::newRow("first stream") << "Main" << "1 (English)" << QList<int>{0, 1}
                                  << QStringList{QStringLiteral("1 (English)"), QStringLiteral("2 (German)")};
    QTest::newRow("letter case ignored") << "MAIN" << "2 (GERMAN)" << QList<int>{2}
                                         << QStringList{QStringLiteral("1 (English)"), QStringLiteral("2 (German)")};
    // The last two clips share one track whatever their case, so clip numbers 3 and 4 both come
    // back and the track has one stream row.
    QTest::newRow("tracks that differ in case are one") << "extras" << "1 (English)" << QList<int>{3, 4}
                                                         << QStringList{QStringLiteral("1 (English)")};
    // An unknown stream of a known track finds no clips but still lists the track's rows; an
    // unknown track gives neither.
    QTest::newRow("unknown stream") << "Main" << "9 (English)" << QList<int>{}
                                    << QStringList{QStringLiteral("1 (English)"), QStringLiteral("2 (German)")};
    QTest::newRow("unknown track") << "Bonus" << "1 (English)" << QList<int>{} << QStringList{};
}

void TestApi::streamIndex()
{
    QFETCH(QString, track);
    QFETCH(QString, stream);
    QFETCH(QList<int>, clips);
    QFETCH(QStringList, rows);
    const ClipModel m =
        modelOf({QStringLiteral("Main/1/English"), QStringLiteral("Main/1/English"), QStringLiteral("Main/2/German"),
                 QStringLiteral("Extras/1/English"), QStringLiteral("EXTRAS/1/English")});
    const StreamIndex index(m);
    // clipCount counts every clip of the model, five, whatever track or stream it belongs to.
    QCOMPARE(index.clipCount(), 5);
    QCOMPARE(index.clips({track, stream}), clips);
    QCOMPARE(streamRows(m, index, track), rows);
}

void TestApi::buildInEachFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("prefix"); // only the lines starting with it are compared; empty: all
    QTest::addColumn<QString>("text");
    // For STL only the clip lines starting with 00: are kept, and for ASS only its Dialogue:
    // lines, so headers are not compared; SRT and VTT are compared whole.
    QTest::newRow("stl") << "stl" << "00:"
                         << "00:00:01:00\t,\t00:00:03:00\t,\tHello\n"
                            "00:00:04:00\t,\t00:00:06:00\t,\tTop line";
    // In the expected texts the TOP clip is marked {\an8} in SRT and ASS and gets line:0 in VTT,
    // while the first clip, Hello, has no mark.
    QTest::newRow("srt") << "srt" << ""
                         << "1\n00:00:00,999 --> 00:00:02,999\nHello\n\n"
                            "2\n00:00:03,999 --> 00:00:05,999\n{\\an8}Top line\n\n";
    QTest::newRow("vtt") << "vtt" << ""
                         << "WEBVTT\n\n00:00:00.999 --> 00:00:02.999\nHello\n"
                            "\n00:00:03.999 --> 00:00:05.999 line:0\nTop line\n";
    QTest::newRow("ass") << "ass" << "Dialogue:"
                         << "Dialogue: 0,0:00:00.99,0:00:02.99,Arial,,0,0,0,,Hello\n"
                            "Dialogue: 0,0:00:03.99,0:00:05.99,Arial,,0,0,0,,{\\an8}Top line";
}

void TestApi::buildInEachFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, prefix);
    QFETCH(QString, text);
    // The first clip sets only track, stream and language; it appears as Hello in the expected
    // texts.
    ClipModel m = modelOf({QStringLiteral("Main/1/English")});
    ClipValues top;
    top.text = QStringLiteral("Top line");
    top.vert = QStringLiteral("TOP");
    top.tcIn = QStringLiteral("00:00:04:00");
    top.tcOut = QStringLiteral("00:00:06:00");
    top.startTicks = 4 * 27000000LL;
    appendClip(m, top);
    ClipValues other; // another stream: not built
    other.stream = QStringLiteral("2");
    appendClip(m, other);
    const StreamIndex index(m);
    const OutputFormat *f = formatById(format);
    QVERIFY(f);
    const BuiltScript built = buildStream(m, index, {QStringLiteral("Main"), QStringLiteral("1 (English)")}, fixedOptions(f));
    QCOMPARE(built.format, f);
    QString shown = built.text;
    if (!prefix.isEmpty()) {
        QStringList lines;
        // Splitting on CRLF, CR and LF lets the comparison hold whatever line endings the format
        // writes.
        for (const QString &line : built.text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            if (line.startsWith(prefix))
                lines << line;
        shown = lines.join(u'\n');
    }
    QCOMPARE(shown, text);
    // clips counts the two clips of the built stream; the clip of stream 2 is not part of it.
    QCOMPARE(built.clips, 2);
    // The name joins the disc without spaces, Trk with the track, Str with the stream's number, 1
    // here, and the format id as extension.
    QCOMPARE(built.exportFileName(), QStringLiteral("SummerTrip-TrkMain-Str1.") + format);
}

void TestApi::buildNames_data()
{
    QTest::addColumn<QString>("format"); // empty: the default, STL
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("clipCount");
    // Both clips have track "Main Movie" and stream "Stream 12"; track and stream are found
    // whatever their case, and the name keeps only 12 from the identifier and drops the track's
    // space.
    QTest::newRow("stl by default") << "" << "Stream 12 (English)" << "SummerTrip-TrkMainMovie-Str12.stl" << "2";
    QTest::newRow("ass") << "ass" << "stream 12 (ENGLISH)" << "SummerTrip-TrkMainMovie-Str12.ass" << "2";
    // When no clip matches, the track and stream parts of the name are empty, clipCount is an
    // empty text and the built track is null.
    QTest::newRow("no clips: names left null") << "srt" << "3 (English)" << "SummerTrip-Trk-Str.srt" << "";
}

void TestApi::buildNames()
{
    QFETCH(QString, format);
    QFETCH(QString, stream);
    QFETCH(QString, title);
    QFETCH(QString, clipCount);
    ClipModel m;
    m.myDiscName = QStringLiteral("Summer Trip");
    m.myFormat = QStringLiteral("PAL");
    m.myFrameRate = QStringLiteral("25");
    for (int k = 0; k < 2; ++k) {
        ClipValues c;
        c.track = QStringLiteral("Main Movie");
        c.stream = QStringLiteral("Stream 12");
        appendClip(m, c);
    }
    const StreamIndex index(m);
    const OutputFormat *f = format.isEmpty() ? nullptr : formatById(format);
    const BuiltScript built = buildStream(m, index, {QStringLiteral("main movie"), stream}, fixedOptions(f));
    // outputWindowData carries the built script's text, names and format for an output window;
    // each check below ties one of its fields to the build.
    const OutputWindowData w = built.outputWindowData();
    QCOMPARE(w.title, title);
    QCOMPARE(built.shortName(), title);
    QCOMPARE(w.clipCount, clipCount);
    QCOMPARE(w.script, built.text);
    QCOMPARE(w.disc, QStringLiteral("Summer Trip"));
    QCOMPARE(w.format, QStringLiteral("PAL"));
    QCOMPARE(w.frameRate, QStringLiteral("25"));
    QCOMPARE(w.outputFormat, built.format);
    QCOMPARE(built.track.isNull(), clipCount.isEmpty());
    // With no format given the build uses STL, the very object stlFormat returns.
    QCOMPARE(built.format, f ? f : &stlFormat());
}

void TestApi::buildLeavesGraphicClipsOut_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<bool>("tokenBlock"); // STL: the file-path-token block of graphic scripts
    QTest::newRow("stl carries them") << "stl" << 0 << true;
    QTest::newRow("srt") << "srt" << 2 << false;
    QTest::newRow("vtt") << "vtt" << 2 << false;
    QTest::newRow("ass") << "ass" << 2 << false;
}

void TestApi::buildLeavesGraphicClipsOut()
{
    QFETCH(QString, format);
    QFETCH(int, leftOut);
    QFETCH(bool, tokenBlock);
    // One text clip from modelOf, two clips with a picture and no text, and one with both: four
    // clips of one stream.
    ClipModel m = modelOf({QStringLiteral("Main/1/English")});
    ClipValues graphic;
    graphic.text.clear();
    graphic.bitmap = QStringLiteral("\"pictures/a.png\"");
    appendClip(m, graphic);
    appendClip(m, graphic);
    ClipValues both = graphic; // text and picture: the text stays
    both.text = QStringLiteral("Both");
    appendClip(m, both);
    const StreamIndex index(m);
    const BuiltScript built = buildStream(m, index, {QStringLiteral("Main"), QStringLiteral("1 (English)")},
                                          fixedOptions(formatById(format)));
    // Text formats drop the two picture-only clips but keep the one with text; STL keeps all, and
    // clips counts four in every format.
    QCOMPARE(built.graphicClipsLeftOut, leftOut);
    QCOMPARE(built.clips, 4);
    QCOMPARE(built.text.contains(QLatin1String("$SetFilePathToken")), tokenBlock);
    QCOMPARE(built.text.contains(QLatin1String("Both")), true);
}

void TestApi::buildProgress_data()
{
    QTest::addColumn<bool>("forExport");
    QTest::addColumn<QStringList>("texts");
    // The first show carries the bare text and each later one adds a count; the counts stop at 2,
    // the built stream's clips, though the values reach 3.
    QTest::newRow("for a window") << false
                                  << QStringList{SprachModul::DarstellBarText1(), SprachModul::DarstellBarText1() + u'1',
                                                 SprachModul::DarstellBarText1() + u'2', SprachModul::DarstellBarText1() + u'2'};
    // For an export every text after the first uses DarstellBarText1_1 instead.
    QTest::newRow("for an export") << true
                                   << QStringList{SprachModul::DarstellBarText1(), SprachModul::DarstellBarText1_1() + u'1',
                                                  SprachModul::DarstellBarText1_1() + u'2',
                                                  SprachModul::DarstellBarText1_1() + u'2'};
}

void TestApi::buildProgress()
{
    QFETCH(bool, forExport);
    QFETCH(QStringList, texts);
    // Two clips of the built stream and one of another, last: the bar counts all three.
    const ClipModel m =
        modelOf({QStringLiteral("Main/1/English"), QStringLiteral("Main/1/English"), QStringLiteral("Main/2/German")});
    const StreamIndex index(m);
    RecordingSink sink;
    BuildOptions options = fixedOptions();
    options.forExport = forExport;
    buildStream(m, index, {QStringLiteral("Main"), QStringLiteral("1 (English)")}, options, &sink);
    QStringList shownTexts;
    QList<qint64> values, maxima;
    for (const ProgressState &s : sink.shown) {
        shownTexts << s.text;
        values << s.value;
        maxima << s.maximum;
    }
    QCOMPARE(shownTexts, texts);
    // The maximum stays at the built stream's two clips while the value goes on to 3; the first
    // state has both at 0.
    QCOMPARE(values, (QList<qint64>{0, 1, 2, 3}));
    QCOMPARE(maxima, (QList<qint64>{0, 2, 2, 2}));
    QCOMPARE(sink.shown.first().title, SprachModul::DarstellBar_FensterTitel());
    QCOMPARE(sink.log.last(), QStringLiteral("close"));
    // Four shows and one close, all for the Building window, make the five entries.
    QCOMPARE(sink.windows, QList<ProgressWindow>(5, ProgressWindow::Building));
    QCOMPARE(sink.yields, 4);
}

void TestApi::exportCollisions_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("exportAs"); // a name in the folder, or empty for cancel
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("pathName"); // the result's file, in the folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("existing"); // the existing file afterwards
    QTest::addColumn<bool>("otherWritten");

    const QString name = QStringLiteral("SummerTrip-TrkMain-Str1.stl");
    // Replace overwrites the file with the new text behind a UTF-8 byte order mark; every other
    // row leaves "old" in place.
    QTest::newRow("replace") << int(CollisionChoice::Replace) << "" << int(SaveStatus::Written) << name << ""
                             << QByteArray("\xEF\xBB\xBFnew") << false;
    QTest::newRow("cancel: skipped, nothing said") << int(CollisionChoice::Cancel) << "" << int(SaveStatus::Skipped)
                                                   << name << "" << QByteArray("old") << false;
    // Export As writes to the name the dialog returns; when it returns nothing the result is
    // NotSaved, with an alert built from msgErrorSichernAls1, the name and msgErrorSichernAls2.
    QTest::newRow("export as") << int(CollisionChoice::ExportAs) << "other.stl" << int(SaveStatus::Written)
                               << "other.stl" << "" << QByteArray("old") << true;
    QTest::newRow("export as, cancelled") << int(CollisionChoice::ExportAs) << "" << int(SaveStatus::NotSaved) << name
                                          << SprachModul::msgErrorSichernAls1() + name + SprachModul::msgErrorSichernAls2()
                                          << QByteArray("old") << false;
    // Refuse fails and reports the question text itself as the message.
    QTest::newRow("refused: failed with the question")
        << int(CollisionChoice::Refuse) << "" << int(SaveStatus::Failed) << name << SprachModul::bSaveMsg1() + name
        << QByteArray("old") << false;
}

void TestApi::exportCollisions()
{
    QFETCH(int, answer);
    QFETCH(QString, exportAs);
    QFETCH(int, status);
    QFETCH(QString, pathName);
    QFETCH(QString, message);
    QFETCH(QByteArray, existing);
    QFETCH(bool, otherWritten);
    QTemporaryDir dir;
    const QString name = QStringLiteral("SummerTrip-TrkMain-Str1.stl");
    {
        QFile old(dir.filePath(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A script built by hand: these fields alone give the name SummerTrip-TrkMain-Str1.stl.
    BuiltScript built;
    built.format = &stlFormat();
    built.text = QStringLiteral("new");
    built.disc = QStringLiteral("Summer Trip");
    built.track = QStringLiteral("Main");
    built.streamNr = QStringLiteral("1");

    ScriptedQuestions questions;
    questions.collision = CollisionChoice(answer);
    // An empty column stays an empty QString; otherwise the dialog's answer is a full path inside
    // the folder.
    questions.exportAs = exportAs.isEmpty() ? QString() : dir.filePath(exportAs);
    const SaveResult result = exportScript(built, dir.path(), questions);

    QCOMPARE(int(result.status), status);
    QCOMPARE(result.path, dir.filePath(pathName));
    QCOMPARE(result.message, message);
    // Whatever the answer, the collision is asked exactly once with the question and its
    // explanation, and a file name is only suggested for Export As.
    QCOMPARE(questions.asked, QStringList{SprachModul::bSaveMsg1() + name});
    QCOMPARE(questions.explanations, QStringList{SprachModul::bSaveExplanation()});
    QCOMPARE(questions.alerts, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(questions.suggested, answer == int(CollisionChoice::ExportAs) ? QStringList{name} : QStringList());
    QCOMPARE(readFile(dir.filePath(name)), existing);
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("other.stl"))), otherWritten);
    if (otherWritten)
        QCOMPARE(readFile(dir.filePath(QStringLiteral("other.stl"))), QByteArray("\xEF\xBB\xBFnew"));
}

void TestApi::exportFolders_data()
{
    QTest::addColumn<QString>("folder"); // "<tmp>" stands for a fresh temporary folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<QList<bool>>("busy");
    const QStringList error{SprachModul::msgErrorSichern()};
    // busy goes true while writing and false after; with no folder only false is reported, and a
    // folder that cannot be written reports false twice.
    QTest::newRow("free name") << "<tmp>" << int(SaveStatus::Written) << QStringList() << QList<bool>{true, false};
    QTest::newRow("folder with its separator") << "<tmp>/" << int(SaveStatus::Written) << QStringList()
                                               << QList<bool>{true, false};
    QTest::newRow("no folder") << "" << int(SaveStatus::Failed) << error << QList<bool>{false};
    // A relative folder is taken from the current folder, which has no "out" here.
    QTest::newRow("relative folder") << "out" << int(SaveStatus::Failed) << error << QList<bool>{true, false, false};
    QTest::newRow("folder that does not exist") << "<tmp>/no/such" << int(SaveStatus::Failed) << error
                                                << QList<bool>{true, false, false};
}

void TestApi::exportFolders()
{
    QFETCH(QString, folder);
    QFETCH(int, status);
    QFETCH(QStringList, alerts);
    QFETCH(QList<bool>, busy);
    QTemporaryDir dir;
    // The placeholder is replaced in place, so "<tmp>/no/such" becomes a path under the fresh
    // folder.
    folder.replace(QLatin1String("<tmp>"), dir.path());
    BuiltScript built;
    built.format = &stlFormat();
    built.text = QStringLiteral("x");
    built.disc = QStringLiteral("D");
    built.track = QStringLiteral("T");
    built.streamNr = QStringLiteral("1");
    ScriptedQuestions questions;
    const SaveResult result = exportScript(built, folder, questions);
    QCOMPARE(int(result.status), status);
    QCOMPARE(questions.alerts, alerts);
    QCOMPARE(result.message, alerts.value(0));
    QCOMPARE(questions.busy, busy);
    // Even a failed export reports the path it would have written, named from D, T and 1.
    QCOMPARE(QFileInfo(result.path).fileName(), QStringLiteral("D-TrkT-Str1.stl"));
    QCOMPARE(QFileInfo::exists(result.path), status == int(SaveStatus::Written));
    // None of these folders holds a file of that name, so no collision is asked.
    QCOMPARE(questions.asked, QStringList());
}

void TestApi::exportInEachFormat_data()
{
    QTest::addColumn<QString>("format");
    // One row per registered format, named by its id, so a new format is exported without changing
    // this test.
    for (const OutputFormat *f : outputFormats())
        QTest::newRow(qPrintable(f->id())) << f->id();
}

void TestApi::exportInEachFormat()
{
    QFETCH(QString, format);
    const OutputFormat *f = formatById(format);
    const ClipModel m = modelOf({QStringLiteral("Main/1/English"), QStringLiteral("Main/1/English")});
    const StreamIndex index(m);
    const BuiltScript built = buildStream(m, index, {QStringLiteral("Main"), QStringLiteral("1 (English)")}, fixedOptions(f));
    QTemporaryDir dir;
    ScriptedQuestions questions;
    const SaveResult result = exportScript(built, dir.path(), questions);
    QCOMPARE(int(result.status), int(SaveStatus::Written));
    QCOMPARE(result.path, dir.filePath(QStringLiteral("SummerTrip-TrkMain-Str1.") + f->extension()));
    // A text format's file is its text in the file form; a byte format's is its bytes.
    const QByteArray expected = f->writesBytes() ? built.bytes : scriptFileBytes(*f, built.text);
    // Keeps the test from passing on two empty results for a format whose text or bytes came out
    // empty.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readFile(result.path), expected);
}

void TestApi::reportExitStatus_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("failedLoads");
    QTest::addColumn<bool>("allWritten");
    QTest::addColumn<int>("exitStatus");
    const auto s = [](SaveStatus st) { return int(st); };
    // allWritten holds only when every result is Written and no load failed, an empty report
    // included; the exit status is 1 for a NotSaved or Failed result or a failed load, so a
    // Skipped file still gives 0.
    QTest::newRow("nothing asked") << QList<int>{} << 0 << true << 0;
    QTest::newRow("all written") << QList<int>{s(SaveStatus::Written), s(SaveStatus::Written)} << 0 << true << 0;
    QTest::newRow("skipped on request") << QList<int>{s(SaveStatus::Written), s(SaveStatus::Skipped)} << 0 << false << 0;
    QTest::newRow("export as cancelled") << QList<int>{s(SaveStatus::NotSaved), s(SaveStatus::Written)} << 0 << false << 1;
    QTest::newRow("a file failed") << QList<int>{s(SaveStatus::Written), s(SaveStatus::Failed)} << 0 << false << 1;
    QTest::newRow("a description did not load") << QList<int>{s(SaveStatus::Written)} << 1 << false << 1;
}

void TestApi::reportExitStatus()
{
    QFETCH(QList<int>, statuses);
    QFETCH(int, failedLoads);
    QFETCH(bool, allWritten);
    QFETCH(int, exitStatus);
    CommandReport report;
    BuiltScript built;
    built.format = &stlFormat();
    built.graphicClipsLeftOut = 1;
    for (int st : statuses)
        report.add(built, SaveResult{SaveStatus(st), QStringLiteral("f"), QString(), QString(), 0});
    for (int k = 0; k < failedLoads; ++k)
        report.failedLoads.append({QStringLiteral("d.dspDisc"), QStringLiteral("Error"), QString()});
    QCOMPARE(report.allWritten(), allWritten);
    QCOMPARE(report.exitStatus(), exitStatus);
    // Each add adds the built script's graphicClipsLeftOut, 1 here, so the total equals the number
    // of results.
    QCOMPARE(report.graphicClipsLeftOut, int(statuses.size()));
}

void TestApi::reportMerges()
{
    BuiltScript built;
    built.format = &stlFormat();
    built.graphicClipsLeftOut = 2;
    CommandReport first;
    first.add(built, {SaveStatus::Written, QStringLiteral("a.srt"), QString(), QString(), 0});
    CommandReport second;
    second.failedLoads.append({QStringLiteral("b.dspDisc"), QStringLiteral("Error while loading File: "), QString()});
    second.add(built, {SaveStatus::Skipped, QStringLiteral("c.srt"), QString(), QString(), 0});
    // Merging appends second's results after first's and takes its failed loads; the graphic
    // counts add up, 2 + 2 = 4.
    first.add(second);
    QCOMPARE(first.results, (QList<SaveResult>{{SaveStatus::Written, QStringLiteral("a.srt"), QString(), QString(), 0},
                                               {SaveStatus::Skipped, QStringLiteral("c.srt"), QString(), QString(), 0}}));
    QCOMPARE(first.failedLoads, second.failedLoads);
    QCOMPARE(first.graphicClipsLeftOut, 4);
    QCOMPARE(first.emptyClipsLeftOut, 0);
    // A later add carries the built script's emptyClipsLeftOut, 3, into the report.
    built.emptyClipsLeftOut = 3;
    first.add(built, {SaveStatus::Written, QStringLiteral("d.srt"), QString(), QString()});
    QCOMPARE(first.emptyClipsLeftOut, 3);
    // The exit status is 1 because of the failed load merged from second, though no result failed.
    QCOMPARE(first.exitStatus(), 1);
}

void TestApi::buildForcedOnly_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("only");
    QTest::addColumn<QString>("prefix"); // the lines compared start with it
    QTest::addColumn<QString>("lines");
    // Clips: A (Arial, forced), B (Helvetica), C (Helvetica, forced), D (Arial, forced).
    QTest::newRow("stl, every clip") << "stl" << false << "$FontName"
                                     << "$FontName\t=\tArial\n$FontName\t=\tHelvetica\n$FontName\t=\tArial";
    // The changes are those from the clip written before: C's font is written, as A was Arial.
    QTest::newRow("stl, forced only: changes from the clip written before") << "stl" << true << "$FontName"
        << "$FontName\t=\tArial\n$FontName\t=\tHelvetica\n$FontName\t=\tArial";
    // Forced only writes A, C and D with their own time codes, leaving a gap where B was.
    QTest::newRow("stl, forced only: clip lines") << "stl" << true << "00:" << "00:00:01:00\t,\t00:00:03:00\t,\tA\n"
                                                                             "00:00:05:00\t,\t00:00:07:00\t,\tC\n"
                                                                             "00:00:07:00\t,\t00:00:09:00\t,\tD";
    QTest::newRow("stl, forced only: no FALSE from the clip left out") << "stl" << true << "$ForceDisplay"
                                                                             << "$ForceDisplay\t=\tTRUE\n$ForceDisplay\t=\tTRUE";
    // SRT numbers the written clips 1 to 3 in order, so C is number 2, not 3 as in the model.
    QTest::newRow("srt, forced only") << "srt" << true << "" << "1\n00:00:00,999 --> 00:00:02,999\nA\n\n"
                                                                "2\n00:00:04,999 --> 00:00:06,999\nC\n\n"
                                                                "3\n00:00:06,999 --> 00:00:08,999\nD\n\n";
}

// Forced only: the build takes the stream's forced clips alone, named as the stream.
void TestApi::buildForcedOnly()
{
    QFETCH(QString, format);
    QFETCH(bool, only);
    QFETCH(QString, prefix);
    QFETCH(QString, lines);
    ClipModel m;
    m.myDiscName = QStringLiteral("Summer Trip");
    // forced is text: D's "2" counts as forced too, as the clip count of 3 below shows.
    const struct {
        const char *text, *font, *forced;
    } clips[] = {{"A", "Arial", "1"}, {"B", "Helvetica", "0"}, {"C", "Helvetica", "1"}, {"D", "Arial", "2"}};
    for (int k = 0; k < 4; ++k) {
        ClipValues c;
        c.track = QStringLiteral("Main");
        c.text = QLatin1String(clips[k].text);
        c.font = QLatin1String(clips[k].font);
        c.forced = QLatin1String(clips[k].forced);
        // Clip k runs from second 1 + 2k to 3 + 2k, so D's time code in equals C's time code out;
        // one digit is enough up to k = 3.
        c.startTicks = (1 + 2 * k) * 27000000LL;
        c.tcIn = QStringLiteral("00:00:0%1:00").arg(1 + 2 * k);
        c.tcOut = QStringLiteral("00:00:0%1:00").arg(3 + 2 * k);
        appendClip(m, c);
    }
    const StreamIndex index(m);
    BuildOptions options = fixedOptions(formatById(format));
    options.forcedOnly = only;
    const BuiltScript built = buildStream(m, index, {QStringLiteral("Main"), QStringLiteral("1 (English)")}, options);
    QStringList found;
    for (const QString &line : built.text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (line.startsWith(prefix))
            found << line;
    // An empty prefix compares the whole text, so blank lines and line ends count too.
    if (prefix.isEmpty())
        QCOMPARE(built.text, lines);
    else
        QCOMPARE(found.join(u'\n'), lines);
    // Forced only keeps three of the four clips; the name stays that of the stream either way.
    QCOMPARE(built.clips, only ? 3 : 4);
    QCOMPARE(built.exportFileName(), QStringLiteral("SummerTrip-TrkMain-Str1.") + format);
}

void TestApi::buildCountsEmptyClips_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("leftOut");
    // STL writes clips of any length, so it leaves none out.
    QTest::newRow("stl writes every clip") << "stl" << 0;
    for (const char *f : {"srt", "vtt", "ass"})
        QTest::newRow(f) << f << 2;
}

// Clips of zero or negative length are left out of the text formats and counted.
void TestApi::buildCountsEmptyClips()
{
    QFETCH(QString, format);
    QFETCH(int, leftOut);
    ClipModel m = modelOf({QStringLiteral("Main/1/English")});
    ClipValues zero;
    // A clip of zero length and one of negative length follow the clip from modelOf: the two that
    // the text formats leave out.
    zero.durationTicks = 0;
    appendClip(m, zero);
    ClipValues negative;
    negative.durationTicks = -27000000;
    appendClip(m, negative);
    const StreamIndex index(m);
    const BuiltScript built = buildStream(m, index, {QStringLiteral("Main"), QStringLiteral("1 (English)")},
                                          fixedOptions(formatById(format)));
    QCOMPARE(built.emptyClipsLeftOut, leftOut);
    // No clip has a picture, so the empty count is not mixed up with the graphic count.
    QCOMPARE(built.graphicClipsLeftOut, 0);
    CommandReport report;
    report.add(built, {SaveStatus::Written, QStringLiteral("x"), QString(), QString()});
    // report.add carries the count into the command report unchanged.
    QCOMPARE(report.emptyClipsLeftOut, leftOut);
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, so unlike the desktop test they need
// no screens.
QTEST_GUILESS_MAIN(TestApi)
#include "tst_api.moc"
