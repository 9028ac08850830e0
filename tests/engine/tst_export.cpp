// Batch runs and the export of STL files: names, the on-disk form, collisions and failures.

#include "engine.h"
#include "filesizelimit.h"
#include "modelbuilder.h"
#include "output/stlfile.h"
#include "recordinghost.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::test;

namespace {

struct Setup {
    // Members are built in declaration order: dir, then host, then engine. Because of that, host
    // exists before the engine receives it for all three constructor arguments.
    Setup() : engine(host, host, &host)
    {
        engine.setYieldInterval(0);
        engine.setAccountName(QStringLiteral("alice"));
        // With the blank removed, this disc name gives the "SummerTrip" prefix seen in every
        // expected file name.
        engine.model().myDiscName = QStringLiteral("Summer Trip");
        // The export folder is the temporary folder, so files() and read() see exactly what the
        // exports write there.
        engine.setExportFolder(dir.path());
    }
    void clip(const QString &track, const QString &stream, const QString &language, const QString &text = QStringLiteral("Hi"))
    {
        ClipValues c;
        c.track = track;
        c.stream = stream;
        c.language = language;
        c.text = text;
        appendClip(engine.model(), c);
        // modelChanged follows each append so that engine.index(), which selectStreams and
        // buildStream read, includes the new clip.
        engine.modelChanged();
    }
    // Builds every stream that `mode` selects, as a batch run does.
    QList<BuiltScript> build(BatchMode mode, const QString &value = QString(), bool forExport = false)
    {
        BuildOptions options;
        options.separator = engine.model().myTrennZeichen;
        options.account = engine.accountName();
        options.forExport = forExport;
        QList<BuiltScript> built;
        // selectStreams picks the streams for `mode` and `value`, and each one is built separately
        // with the same options. forExport is true only when called from exportAll.
        for (const StreamRef &stream : selectStreams(engine.model(), engine.index(), mode, value))
            built.append(buildStream(engine.model(), engine.index(), stream, options, &host));
        return built;
    }
    // Builds and exports every stream that `mode` selects into the export folder.
    CommandReport exportAll(BatchMode mode = BatchMode::All, const QString &value = QString())
    {
        CommandReport report;
        // Each built script is exported and added to the report with its save result. A failed or
        // skipped stream does not end the loop, so later streams are still written.
        for (const BuiltScript &built : build(mode, value, true))
            report.add(built, exportScript(built, engine.model().myAbsExportPfad, host));
        return report;
    }
    static QStringList titles(const QList<BuiltScript> &built)
    {
        QStringList t;
        // Collects each built stream's output-window title, which batchRuns compares with the
        // expected file names.
        for (const BuiltScript &b : built)
            t << b.outputWindowData().title;
        return t;
    }
    static QStringList written(const CommandReport &report)
    {
        QStringList paths;
        // Only results with Written status are counted. Skipped, not-saved and failed streams are
        // left out.
        for (const SaveResult &r : report.results)
            if (r.status == SaveStatus::Written)
                paths << r.path;
        return paths;
    }
    // Lists files only, sorted by name, so subfolders never appear.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    QByteArray read(const QString &name) const
    {
        QFile f(dir.filePath(name));
        // A file that cannot be opened reads as empty, which lets checks assert absent or
        // unwritten files.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    RecordingHost host;
    Engine engine;
};

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void fileNames_data();
    void fileNames();
    void onDiskForm();
    void batchRuns_data();
    void batchRuns();
    void exportRunsWriteFiles();
    void collisions_data();
    void collisions();
    void failedWritesKeepTheOldFile();
    void unwritableFolders_data();
    void unwritableFolders();
    void hostileNames_data();
    void hostileNames();
    void noExportFolder();
    void exportThis();
};

void TestExport::fileNames_data()
{
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    // Blanks are removed from the disc and track names, but the stream is kept as given; the next
    // row keeps " 3" with its blank.
    QTest::newRow("blanks removed") << "Summer Trip" << "Main Movie" << "3" << "SummerTrip-TrkMainMovie-Str3.stl"
                                    << "SummerTrip-TrkMainMovie-Str3.stl";
    QTest::newRow("stream unchanged") << "D" << "T" << " 3" << "D-TrkT-Str 3.stl" << "D-TrkT-Str 3.stl";
    // shortName keeps the slashes, but exportFileName turns each one into an underscore. The dots
    // are kept, so "../../etc" becomes part of a single file name rather than a path.
    QTest::newRow("slash") << "A/B" << "../../etc" << "1" << "A/B-Trk../../etc-Str1.stl" << "A_B-Trk.._.._etc-Str1.stl";
    // A NUL character is replaced by an underscore in the file name, just as a slash is.
    QTest::newRow("NUL") << QString(QStringLiteral("A") + QChar(0)) << "T" << "1"
                         << QString(QStringLiteral("A") + QChar(0) + QStringLiteral("-TrkT-Str1.stl"))
                         << "A_-TrkT-Str1.stl";
    // Names made only of blanks become empty, which leaves just the separators, as in
    // "-Trk-Str1.stl".
    QTest::newRow("only blanks") << "   " << "  " << "1" << "-Trk-Str1.stl" << "-Trk-Str1.stl";
}

void TestExport::fileNames()
{
    QFETCH(QString, disc);
    QFETCH(QString, track);
    QFETCH(QString, stream);
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    // shortName is the displayed name, and exportFileName is the name used on disk. They differ
    // only where characters must be replaced.
    QCOMPARE(shortName(disc, track, stream), name);
    QCOMPARE(exportFileName(disc, track, stream), fileName);
}

void TestExport::onDiskForm()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.stl"));
    // Even empty text produces the three-byte UTF-8 byte order mark.
    QVERIFY(saveStlFile(path, QString()).ok());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF"));
    f.close();
    // The carriage return is written unchanged, and ü is written as the two UTF-8 bytes C3 BC
    // after the mark.
    QVERIFY(saveStlFile(path, QStringLiteral(u"a\rb \u00FC")).ok());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF" "a\rb \xC3\xBC"));
}

void TestExport::batchRuns_data()
{
    QTest::addColumn<int>("run"); // 0 all, 1 language, 2 stream number
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("titles");
    // Tracks whose names differ only in case ("Extras" and "EXTRAS") are kept as separate tracks,
    // and each gets its own file name.
    QTest::newRow("all") << 0 << ""
                         << QStringList{QStringLiteral("SummerTrip-TrkMain-Str1.stl"),
                                        QStringLiteral("SummerTrip-TrkMain-Str2.stl"),
                                        QStringLiteral("SummerTrip-TrkMain-Str3.stl"),
                                        QStringLiteral("SummerTrip-TrkExtras-Str1.stl"),
                                        QStringLiteral("SummerTrip-TrkEXTRAS-Str2.stl")};
    // The language filter ignores case, so "GERMAN" matches streams labelled German in both
    // tracks.
    QTest::newRow("language, case ignored")
        << 1 << "GERMAN"
        << QStringList{QStringLiteral("SummerTrip-TrkMain-Str2.stl"), QStringLiteral("SummerTrip-TrkEXTRAS-Str2.stl")};
    QTest::newRow("stream 1 of each track")
        << 2 << "1"
        << QStringList{QStringLiteral("SummerTrip-TrkMain-Str1.stl"), QStringLiteral("SummerTrip-TrkExtras-Str1.stl")};
    QTest::newRow("no such language") << 1 << "Klingon" << QStringList{};
    // Stream numbers are matched whole, so "11" selects nothing even though it contains "1".
    QTest::newRow("stream 11 is not stream 1") << 2 << "11" << QStringList{};
}

void TestExport::batchRuns()
{
    QFETCH(int, run);
    QFETCH(QString, filter);
    QFETCH(QStringList, titles);
    Setup s;
    s.clip(QStringLiteral("Main"), QStringLiteral("1"), QStringLiteral("English"));
    s.clip(QStringLiteral("Main"), QStringLiteral("1"), QStringLiteral("English"));
    s.clip(QStringLiteral("Main"), QStringLiteral("2"), QStringLiteral("German"));
    s.clip(QStringLiteral("Main"), QStringLiteral("3"), QStringLiteral("French"));
    s.clip(QStringLiteral("Extras"), QStringLiteral("1"), QStringLiteral("English"));
    s.clip(QStringLiteral("EXTRAS"), QStringLiteral("2"), QStringLiteral("German"));
    const QList<BuiltScript> built = s.build(BatchMode(run), filter);
    QCOMPARE(Setup::titles(built), titles);
    // In the "all" run the first stream built is Main stream 1, and it holds the two English clips
    // added first.
    if (run == 0)
        QCOMPARE(built[0].clipCount, QStringLiteral("2"));
}

void TestExport::exportRunsWriteFiles()
{
    Setup s;
    s.clip(QStringLiteral("Main"), QStringLiteral("1"), QStringLiteral("English"), QStringLiteral("One"));
    s.clip(QStringLiteral("Main"), QStringLiteral("2"), QStringLiteral("German"), QStringLiteral("Zwei"));
    s.clip(QStringLiteral("Main Movie"), QStringLiteral("1"), QStringLiteral("English"), QStringLiteral("Three"));
    const CommandReport report = s.exportAll();
    // "Main Movie" and "MainMovie" would share a name; here they do not.
    QCOMPARE(s.files(),
             (QStringList{QStringLiteral("SummerTrip-TrkMain-Str1.stl"), QStringLiteral("SummerTrip-TrkMain-Str2.stl"),
                          QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl")}));
    QVERIFY(report.allWritten());
    QCOMPARE(report.results.size(), 3);
    QCOMPARE(Setup::written(report).size(), 3);
    // Each clip line is in time code, tab, comma, tab, time code, tab, comma, tab, text form,
    // ending in a carriage return. The times are the builder's default time codes.
    QVERIFY(s.read(QStringLiteral("SummerTrip-TrkMain-Str2.stl")).endsWith("00:00:01:00\t,\t00:00:03:00\t,\tZwei\r"));
    // The file starts with the byte order mark, followed by a header line beginning with "//" that
    // includes a © sign encoded in UTF-8.
    QVERIFY(s.read(QStringLiteral("SummerTrip-TrkMain-Str2.stl")).startsWith("\xEF\xBB\xBF//Quendrix 0.2.1 \xC2\xA9 "));
    // With every stream written, the report's exit status is 0.
    QCOMPARE(report.exitStatus(), 0);
}

void TestExport::collisions_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("exportAs"); // the name chosen in the export dialog, in the folder
    QTest::addColumn<QByteArray>("existing"); // contents afterwards
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<int>("status");
    // Replace overwrites the old file. Cancel skips that stream without an alert. Export As writes
    // to the other name and leaves the old file alone.
    QTest::newRow("replace") << int(CollisionChoice::Replace) << "" << QByteArray("new") << QStringList{}
                             << int(SaveStatus::Written);
    QTest::newRow("cancel") << int(CollisionChoice::Cancel) << "" << QByteArray("old") << QStringList{}
                            << int(SaveStatus::Skipped);
    QTest::newRow("export as") << int(CollisionChoice::ExportAs) << "other.stl" << QByteArray("old") << QStringList{}
                               << int(SaveStatus::Written);
    // With no name chosen in the dialog, the stream is reported as not saved and an alert names
    // the file.
    QTest::newRow("export as, cancelled")
        << int(CollisionChoice::ExportAs) << "" << QByteArray("old")
        << QStringList{QStringLiteral("The File SummerTrip-TrkMain-Str1.stl has not been saved!")}
        << int(SaveStatus::NotSaved);
    // A chosen name in a folder that does not exist makes the write fail with the general error
    // alert, and the old file is kept.
    QTest::newRow("export as, cannot be written")
        << int(CollisionChoice::ExportAs) << "no/such/folder/other.stl" << QByteArray("old")
        << QStringList{QStringLiteral("Error while saving the File.")} << int(SaveStatus::Failed);
}

void TestExport::collisions()
{
    QFETCH(int, choice);
    QFETCH(QString, exportAs);
    QFETCH(QByteArray, existing);
    QFETCH(QStringList, alerts);
    QFETCH(int, status);
    Setup s;
    s.clip(QStringLiteral("Main"), QStringLiteral("1"), QStringLiteral("English"), QStringLiteral("new"));
    s.clip(QStringLiteral("Main"), QStringLiteral("2"), QStringLiteral("English"), QStringLiteral("two"));
    const QString name = QStringLiteral("SummerTrip-TrkMain-Str1.stl");
    {
        QFile f(s.dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The recording host answers the collision prompt with the row's choice. The Export As answer
    // is set only for rows that give a name.
    s.host.collisionAnswer = CollisionChoice(choice);
    if (!exportAs.isEmpty())
        s.host.exportAsAnswer = s.dir.filePath(exportAs);
    const CommandReport report = s.exportAll();
    // Only the first stream's file exists beforehand, so there is exactly one collision prompt,
    // and its text names that file.
    QCOMPARE(s.host.collisions, QStringList{QStringLiteral("It exists already a file with the name ") + name});
    QCOMPARE(s.host.alerts, alerts);
    QCOMPARE(int(report.results[0].status), status);
    const QByteArray now = s.read(name);
    // New contents end in "new\r", so they are reduced to "new" before comparing. Any other
    // contents must match the expected value exactly.
    QCOMPARE(now.endsWith("new\r") ? QByteArray("new") : now, existing);
    // The Export As target holds the new clip only when a name was chosen and the write succeeded.
    QCOMPARE(s.read(exportAs).endsWith("new\r"), status == int(SaveStatus::Written) && !exportAs.isEmpty());
    // The run goes on with the next stream.
    QCOMPARE(report.results.size(), 2);
    // Whatever happened to the first stream, the second is still built and written.
    QVERIFY(s.read(QStringLiteral("SummerTrip-TrkMain-Str2.stl")).endsWith("two\r"));
}

void TestExport::failedWritesKeepTheOldFile()
{
    // A file-size limit makes every write fail, for root too.
    Setup s;
    s.clip(QStringLiteral("Main"), QStringLiteral("1"), QStringLiteral("English"));
    s.clip(QStringLiteral("Main"), QStringLiteral("2"), QStringLiteral("English"));
    const QString name = QStringLiteral("SummerTrip-TrkMain-Str1.stl");
    {
        QFile f(s.dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    s.host.collisionAnswer = CollisionChoice::Replace;
    CommandReport report;
    {
        // The skip happens before the limit is created. The block scope ends the limit before the
        // checks below read any files.
        if (!FileSizeLimit::available)
            QSKIP("This system has no file size limits to stand in for a full disk.");
        // With a 16-byte limit every export write fails, and the 3-byte old file is never touched.
        const FileSizeLimit limit(16);
        QVERIFY(limit.active());
        report = s.exportAll();
    }

    // Replace was chosen, yet the old contents survive the failed write, and no other file is left
    // in the folder.
    QCOMPARE(s.read(name), QByteArray("old"));
    QCOMPARE(s.files(), QStringList{name});
    // Each of the two streams raises its own alert.
    QCOMPARE(s.host.alerts, (QStringList{QStringLiteral("Error while saving the File."),
                                         QStringLiteral("Error while saving the File.")}));
    QCOMPARE(report.results.size(), 2);
    QVERIFY(!report.allWritten());
    // The host's busy flag is false again after the failures.
    QCOMPARE(s.host.busy, false);
}

void TestExport::unwritableFolders_data()
{
    QTest::addColumn<QString>("folder"); // under the temporary folder
    QTest::addColumn<bool>("full");      // a size limit stops every write
    // "does not exist" and "is a file" point the export folder at a missing path and at a plain
    // file. "full" keeps the writable folder and relies on the size limit instead.
    QTest::newRow("does not exist") << "not/there" << false;
    QTest::newRow("is a file") << "a-file" << false;
    QTest::newRow("full") << "" << true;
}

void TestExport::unwritableFolders()
{
    QFETCH(QString, folder);
    QFETCH(bool, full);
    Setup s;
    s.clip(QStringLiteral("Main"), QStringLiteral("1"), QStringLiteral("English"));
    s.clip(QStringLiteral("Main"), QStringLiteral("2"), QStringLiteral("German"));
    {
        QFile f(s.dir.filePath(QStringLiteral("a-file")));
        // The empty file serves as the "is a file" target, and later shows that a failed export
        // does not write into it.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The folder's entries are listed beforehand so the test can show that the failed run creates
    // nothing.
    const QStringList before = QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (!folder.isEmpty())
        s.engine.setExportFolder(s.dir.filePath(folder));
    CommandReport report;
    {
        if (full && !FileSizeLimit::available)
            QSKIP("This system has no file size limits to stand in for a full disk.");
        // The folder rows pass kNone, so only the bad folder makes their writes fail. The full row
        // uses a 16-byte limit.
        const FileSizeLimit limit(full ? 16 : FileSizeLimit::kNone);
        QVERIFY(limit.active());
        report = s.exportAll();
    }

    // Each stream reports its failure and the run goes on with the next.
    QCOMPARE(report.results.size(), 2);
    QCOMPARE(report.results[0].status, SaveStatus::Failed);
    QCOMPARE(report.results[1].status, SaveStatus::Failed);
    QCOMPARE(s.host.alerts, (QStringList{QStringLiteral("Error while saving the File."),
                                         QStringLiteral("Error while saving the File.")}));
    QCOMPARE(Setup::written(report), QStringList());
    // The temporary folder holds exactly what it held before, with no new or partial files.
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(s.read(QStringLiteral("a-file")), QByteArray());
    QCOMPARE(s.host.busy, false);
}

void TestExport::hostileNames_data()
{
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QStringList>("files"); // what the export folder holds afterwards
    QTest::addColumn<QStringList>("alerts");
    const QString fine = QStringLiteral("D-TrkFine-Str1.stl");
    const QStringList none;
    // Each hostile name ends up as a single file inside `out`, with slashes turned into
    // underscores. The "Fine" track is always written next to it.
    QTest::newRow("slashes and dots") << "D" << "../../etc/passwd"
                                      << QStringList{QStringLiteral("D-Trk.._.._etc_passwd-Str1.stl"), fine} << none;
    QTest::newRow("a path as disc name")
        << "/tmp/x/" << "T"
        << QStringList{QStringLiteral("_tmp_x_-TrkFine-Str1.stl"), QStringLiteral("_tmp_x_-TrkT-Str1.stl")} << none;
    // The NUL and the slash each become an underscore, turning "a", NUL, "/b" into "a__b".
    QTest::newRow("NUL") << "D" << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("/b"))
                         << QStringList{QStringLiteral("D-Trka__b-Str1.stl"), fine} << none;
    QTest::newRow("only blanks") << "D" << "   " << QStringList{QStringLiteral("D-Trk-Str1.stl"), fine} << none;
    QTest::newRow("a dot") << "D" << "." << QStringList{QStringLiteral("D-Trk.-Str1.stl"), fine} << none;
    // Longer than a file name may be: that stream fails, the next is written.
    QTest::newRow("300 bytes") << "D" << QString(300, u'x') << QStringList{fine}
                               << QStringList{QStringLiteral("Error while saving the File.")};
    // 150 copies of ü take 300 bytes in UTF-8, so this name is as long on disk as the row with 300
    // x's, and it fails the same way.
    QTest::newRow("300 bytes of UTF-8") << "D" << QString(150, QChar(0x00FC)) << QStringList{fine}
                                        << QStringList{QStringLiteral("Error while saving the File.")};
}

void TestExport::hostileNames()
{
    QFETCH(QString, disc);
    QFETCH(QString, track);
    QFETCH(QStringList, files);
    QFETCH(QStringList, alerts);
    Setup s;
    const QString out = s.dir.filePath(QStringLiteral("out"));
    // Exports go into a subfolder, so any file that escaped it would show up in the listing of the
    // parent folder below.
    QVERIFY(QDir(s.dir.path()).mkdir(QStringLiteral("out")));
    s.engine.setExportFolder(out);
    s.engine.model().myDiscName = disc;
    s.clip(track, QStringLiteral("1"), QStringLiteral("English"));
    s.clip(QStringLiteral("Fine"), QStringLiteral("1"), QStringLiteral("English"));
    const CommandReport report = s.exportAll();
    QCOMPARE(report.results.size(), 2);
    QCOMPARE(s.host.alerts, alerts);
    // Hidden entries are listed too, so a name that starts with a dot cannot go unnoticed.
    QStringList written = QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Both lists are sorted so the comparison does not depend on the order of the listing or the
    // data.
    written.sort();
    files.sort();
    QCOMPARE(written, files);
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("out")});
    // Every written file sits directly in `out`, not in a folder above or below it.
    for (const QString &path : Setup::written(report))
        QCOMPARE(QFileInfo(path).absolutePath(), out);
}

void TestExport::noExportFolder()
{
    RecordingHost host;
    // This engine never gets an export folder, unlike Setup's, so exporting has no place to write.
    Engine engine(host, host, &host);
    appendClip(engine.model(), {});
    engine.modelChanged();
    // The stream is given by its track and its "1 (English)" label, and is built with default
    // options.
    const BuiltScript built = buildStream(engine.model(), engine.index(), {QStringLiteral("Main"), QStringLiteral("1 (English)")}, {});
    const SaveResult result = exportScript(built, engine.model().myAbsExportPfad, host);
    QCOMPARE(result.status, SaveStatus::Failed);
    QCOMPARE(host.alerts, QStringList{QStringLiteral("Error while saving the File.")});
}

void TestExport::exportThis()
{
    Setup s;
    s.clip(QStringLiteral("Main"), QStringLiteral("1"), QStringLiteral("English"));
    // A stream-number run for "1" exports the only stream there is.
    const CommandReport one = s.exportAll(BatchMode::StreamNumber, QStringLiteral("1"));
    QVERIFY(one.allWritten());
    QCOMPARE(s.files(), QStringList{QStringLiteral("SummerTrip-TrkMain-Str1.stl")});
    // A stream without clips still exports its title block; it names no track or stream.
    BuildOptions options;
    options.account = s.engine.accountName();
    // The label "Choose a ST-Stream" selects no stream, so the file name carries an empty track
    // and an empty stream: "SummerTrip-Trk-Str.stl".
    const BuiltScript empty = buildStream(s.engine.model(), s.engine.index(),
                                          {QStringLiteral("Main"), QStringLiteral("Choose a ST-Stream")}, options);
    const SaveResult result = exportScript(empty, s.engine.model().myAbsExportPfad, s.host);
    QCOMPARE(result.status, SaveStatus::Written);
    QCOMPARE(QFileInfo(result.path).fileName(), QStringLiteral("SummerTrip-Trk-Str.stl"));
    // The file holds only the byte order mark and the header in UTF-8, with no clip lines.
    QCOMPARE(s.read(QStringLiteral("SummerTrip-Trk-Str.stl")), "\xEF\xBB\xBF" + empty.header.toUtf8());
}

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
