// A batch of exports with the files written in a worker thread must do exactly what exporting one
// script at a time does: the same files, questions, messages and results, in the same order,
// whenever the files finish.

#include "api/batchexport.h"
#include "filesizelimit.h"
#include "formats/outputformat.h"

#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace quendrix;
using quendrix::test::FileSizeLimit;

namespace {

// Answers from a script and writes down, in order, every question, name request and alert.
class ScriptedQuestions : public Questions {
public:
    QList<CollisionChoice> collisions; // answers in order; Cancel once they run out
    QStringList names;                 // Export As... answers in order; "" once they run out
    QStringList log;
    bool quiet = false;   // the answers are a standing choice: nothing is asked or told
    QStringList answered; // the questions answered so, which the user never sees

    bool answersCollisionsQuietly() const override { return quiet; }
    CollisionChoice askCollision(const QString &message, const QString &) override
    {
        (quiet ? answered : log) << QStringLiteral("ask: ") + message;
        return collisions.isEmpty() ? CollisionChoice::Cancel : collisions.takeFirst();
    }
    QString askExportFileName(const QString &suggested) override
    {
        log << QStringLiteral("name: ") + suggested;
        return names.isEmpty() ? QString() : names.takeFirst();
    }
    void alert(const QString &text) override { log << QStringLiteral("alert: ") + text; }
};

BuiltScript script(const QString &track, const QString &stream, const QByteArray &text)
{
    BuiltScript s;
    s.format = &stlFormat();
    s.text = QString::fromUtf8(text);
    s.disc = QStringLiteral("Disc");
    s.track = track;
    s.streamNr = stream;
    return s;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// The folder's files and their contents.
QStringList folderState(const QString &folder)
{
    QStringList state;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        state << name + QLatin1Char('=') + QString::fromUtf8(fileBytes(dir.filePath(name)).toHex());
    return state;
}

struct Run {
    QList<SaveResult> results;
    QList<SaveResult> heard;
    QStringList log;
    QStringList answered;
    QStringList folder;
};

// Sets up the folder with `existing` files, then exports `scripts` either one at a time or as a
// batch, with the same answers.
Run exportAll(bool batch, const QList<BuiltScript> &scripts, const QStringList &existing,
              const QList<CollisionChoice> &answers, const QStringList &otherNames, const QString &folderName,
              WriteQueue::WriteFunction write = writeFile, bool quiet = false)
{
    QTemporaryDir dir;
    for (const QString &name : existing) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write("old");
    }
    ScriptedQuestions questions;
    questions.collisions = answers;
    questions.quiet = quiet;
    for (const QString &name : otherNames)
        questions.names << dir.filePath(name);
    const QString folder = folderName.isEmpty()         ? dir.path()
                           : folderName == u"(none)"     ? QString()
                           : folderName == u"(relative)" ? QStringLiteral("relative/folder")
                                                         : dir.filePath(folderName);
    Run run;
    if (batch) {
        BatchExport exports(folder, questions, [&](const SaveResult &r) { run.heard << r; }, std::move(write));
        for (const BuiltScript &s : scripts)
            exports.add(s);
        run.results = exports.finish().results;
    } else {
        for (const BuiltScript &s : scripts) {
            run.results << exportScript(s, folder, questions);
            run.heard << run.results.last();
        }
    }
    // Paths relative to the temporary folder, which differs between the runs.
    for (SaveResult &r : run.results)
        r.path.replace(dir.path(), QStringLiteral("TMP"));
    for (SaveResult &r : run.heard)
        r.path.replace(dir.path(), QStringLiteral("TMP"));
    run.log = questions.log;
    run.answered = questions.answered;
    run.folder = folderState(dir.path());
    return run;
}

void compareRuns(const Run &batch, const Run &single)
{
    QCOMPARE(batch.log, single.log);
    QCOMPARE(batch.answered, single.answered);
    QCOMPARE(batch.results.size(), single.results.size());
    for (qsizetype k = 0; k < single.results.size(); ++k) {
        QCOMPARE(batch.results[k].status, single.results[k].status);
        QCOMPARE(batch.results[k].path, single.results[k].path);
        QCOMPARE(batch.results[k].message, single.results[k].message);
    }
    QCOMPARE(batch.heard, batch.results);
    QCOMPARE(batch.folder, single.folder);
}

// A write function that takes its time, so that the batch runs ahead of the files.
FileResult slowWrite(const FileToWrite &file)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return writeFile(file);
}

// Holds every file until the test opens it. A batch that wrongly waited for a held file would never
// go on; the hold gives way after a long while instead, and says so, so that such a fault fails
// the test rather than hanging it.
class Hold {
public:
    FileResult write(const FileToWrite &file)
    {
        {
            std::unique_lock lock(mutex_);
            if (!changed_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; }))
                ++gaveWay_;
        }
        return writeFile(file);
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int gaveWay()
    {
        const std::lock_guard lock(mutex_);
        return gaveWay_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int gaveWay_ = 0;
};

} // namespace

class TestBatchExport : public QObject {
    Q_OBJECT
private slots:
    void sameAsOneAtATime_data();
    void sameAsOneAtATime();
    void failedFilesInTheirPlace_data();
    void failedFilesInTheirPlace();
    void aNameStillBeingWrittenExists();
    void oneBatchAfterAnother();
    void quietAnswersSameAsOneAtATime_data();
    void quietAnswersSameAsOneAtATime();
    void quietAnswersDoNotWaitForEarlierFiles();
};

void TestBatchExport::sameAsOneAtATime_data()
{
    QTest::addColumn<QList<BuiltScript>>("scripts");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QList<CollisionChoice>>("answers");
    QTest::addColumn<QStringList>("otherNames");
    QTest::addColumn<QString>("folder");

    const QList<BuiltScript> four = {script(QStringLiteral("Main"), QStringLiteral("1"), "one\rline"),
                                     script(QStringLiteral("Main"), QStringLiteral("2"), "two"),
                                     script(QStringLiteral("Extras"), QStringLiteral("1"), "three"),
                                     script(QStringLiteral("Extras"), QStringLiteral("2"), "")};
    const QString main1 = QStringLiteral("Disc-TrkMain-Str1.stl");
    const QString main2 = QStringLiteral("Disc-TrkMain-Str2.stl");
    const QString extras1 = QStringLiteral("Disc-TrkExtras-Str1.stl");
    using C = CollisionChoice;
    QTest::newRow("free names") << four << QStringList() << QList<C>() << QStringList() << "";
    QTest::newRow("every answer")
        << four << QStringList{main1, main2, extras1} << QList<C>{C::Replace, C::ExportAs, C::Cancel}
        << QStringList{QStringLiteral("other.stl")} << "";
    QTest::newRow("Export As... cancelled, then refused")
        << four << QStringList{main2, extras1} << QList<C>{C::ExportAs, C::Refuse} << QStringList() << "";
    QTest::newRow("the same name twice")
        << QList<BuiltScript>{four[0], script(QStringLiteral("Ma in"), QStringLiteral("1"), "again"), four[1],
                              script(QStringLiteral("M ain"), QStringLiteral("1"), "third")}
        << QStringList() << QList<C>{C::Replace, C::Cancel} << QStringList() << "";
    QTest::newRow("Export As... onto a later name")
        << four << QStringList{main1} << QList<C>{C::ExportAs, C::Replace} << QStringList{main2} << "";
    QTest::newRow("folder does not exist") << four << QStringList() << QList<C>() << QStringList() << "not/there";
    QTest::newRow("no folder") << four << QStringList() << QList<C>() << QStringList() << "(none)";
    QTest::newRow("relative folder") << four << QStringList() << QList<C>() << QStringList() << "(relative)";
}

void TestBatchExport::sameAsOneAtATime()
{
    QFETCH(QList<BuiltScript>, scripts);
    QFETCH(QStringList, existing);
    QFETCH(QList<CollisionChoice>, answers);
    QFETCH(QStringList, otherNames);
    QFETCH(QString, folder);
    const Run single = exportAll(false, scripts, existing, answers, otherNames, folder);
    const Run batch = exportAll(true, scripts, existing, answers, otherNames, folder);
    compareRuns(batch, single);
    if (QTest::currentTestFailed())
        return;
    // Also when every question meets files still on their way.
    compareRuns(exportAll(true, scripts, existing, answers, otherNames, folder, slowWrite), single);
}

void TestBatchExport::failedFilesInTheirPlace_data()
{
    QTest::addColumn<QList<int>>("sizes");       // of the scripts' texts, in order
    QTest::addColumn<QStringList>("existing");   // files there before
    QTest::addColumn<QStringList>("log");        // what the user is asked and told, in order
    QTest::addColumn<QList<int>>("statuses");    // SaveStatus of each script
    const QString error = QStringLiteral("alert: Error while saving the File.");
    const QString ask2 = QStringLiteral("ask: It exists already a file with the name Disc-TrkT-Str2.stl");
    const int w = int(SaveStatus::Written), f = int(SaveStatus::Failed), s = int(SaveStatus::Skipped);
    QTest::newRow("every file too large") << QList<int>{100, 200, 300} << QStringList() << QStringList{error, error, error}
                                          << QList<int>{f, f, f};
    QTest::newRow("some files too large") << QList<int>{5, 100, 5, 200} << QStringList() << QStringList{error, error}
                                          << QList<int>{w, f, w, f};
    // The failure of the first file is told before the question about the second.
    QTest::newRow("a failure, then a question")
        << QList<int>{100, 5, 5} << QStringList{QStringLiteral("Disc-TrkT-Str2.stl")} << QStringList{error, ask2}
        << QList<int>{f, s, w};
    QTest::newRow("a question, then failures")
        << QList<int>{5, 100, 5, 100} << QStringList{QStringLiteral("Disc-TrkT-Str2.stl")} << QStringList{ask2, error}
        << QList<int>{w, s, w, f};
}

void TestBatchExport::failedFilesInTheirPlace()
{
    // A file limit of 64 bytes: the byte-order mark and a text of 5 bytes fit, 100 bytes do not.
    QFETCH(QList<int>, sizes);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, log);
    QFETCH(QList<int>, statuses);
    QList<BuiltScript> scripts;
    for (int k = 0; k < sizes.size(); ++k)
        scripts << script(QStringLiteral("T"), QString::number(k + 1), QByteArray(sizes[k], 'x'));
    Run batch;
    {
        if (!FileSizeLimit::available)
            QSKIP("This system has no file size limits to stand in for a full disk.");
        const FileSizeLimit limit(64);
        QVERIFY(limit.active());
        batch = exportAll(true, scripts, existing, {}, {}, QString());
    }
    // Existing files are answered "Cancel", the default.
    QCOMPARE(batch.log, log);
    QCOMPARE(batch.results.size(), sizes.size());
    for (int k = 0; k < sizes.size(); ++k) {
        QCOMPARE(int(batch.results[k].status), statuses[k]);
        QCOMPARE(batch.results[k].path, QStringLiteral("TMP/Disc-TrkT-Str%1.stl").arg(k + 1));
        QCOMPARE(batch.results[k].message,
                 statuses[k] == int(SaveStatus::Failed) ? QStringLiteral("Error while saving the File.") : QString());
        const QString name = QStringLiteral("Disc-TrkT-Str%1.stl").arg(k + 1);
        const bool there = batch.folder.contains(name + QLatin1Char('=') + QString::fromUtf8(("\xEF\xBB\xBF" + QByteArray(sizes[k], 'x')).toHex()));
        QCOMPARE(there, statuses[k] == int(SaveStatus::Written));
    }
    QCOMPARE(batch.heard, batch.results);
}

void TestBatchExport::aNameStillBeingWrittenExists()
{
    // Two tracks whose names differ only in blanks share a file name: the second meets the
    // question about an existing file even while the first is still on its way to the disk.
    ScriptedQuestions questions;
    questions.collisions = {CollisionChoice::Replace};
    QTemporaryDir dir;
    BatchExport exports(dir.path(), questions, {}, [](const FileToWrite &f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return writeFile(f);
    });
    exports.add(script(QStringLiteral("Main Movie"), QStringLiteral("1"), "first"));
    exports.add(script(QStringLiteral("MainMovie"), QStringLiteral("1"), "second"));
    const QList<SaveResult> results = exports.finish().results;
    QCOMPARE(questions.log,
             QStringList{QStringLiteral("ask: It exists already a file with the name Disc-TrkMainMovie-Str1.stl")});
    QCOMPARE(results.size(), qsizetype(2));
    QCOMPARE(results[0].status, SaveStatus::Written);
    QCOMPARE(results[1].status, SaveStatus::Written);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Disc-TrkMainMovie-Str1.stl"))), QByteArray("\xEF\xBB\xBF" "second"));
}

void TestBatchExport::oneBatchAfterAnother()
{
    // Each finish() reports the scripts added since the one before.
    ScriptedQuestions questions;
    QTemporaryDir dir;
    BatchExport exports(dir.path(), questions);
    exports.add(script(QStringLiteral("A"), QStringLiteral("1"), "a"));
    exports.add(script(QStringLiteral("B"), QStringLiteral("1"), "b"));
    const QList<SaveResult> first = exports.finish().results;
    exports.add(script(QStringLiteral("C"), QStringLiteral("1"), "c"));
    const QList<SaveResult> second = exports.finish().results;
    QCOMPARE(first.size(), qsizetype(2));
    QCOMPARE(first[1].path, dir.filePath(QStringLiteral("Disc-TrkB-Str1.stl")));
    QCOMPARE(second.size(), qsizetype(1));
    QCOMPARE(second[0].status, SaveStatus::Written);
    QCOMPARE(second[0].path, dir.filePath(QStringLiteral("Disc-TrkC-Str1.stl")));
    QCOMPARE(fileBytes(second[0].path), QByteArray("\xEF\xBB\xBF" "c"));
    QCOMPARE(questions.log, QStringList());
}

void TestBatchExport::quietAnswersSameAsOneAtATime_data()
{
    QTest::addColumn<QList<BuiltScript>>("scripts");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QList<CollisionChoice>>("answers");
    QTest::addColumn<int>("limit"); // the largest file the process may write; 0: none

    const QList<BuiltScript> four = {script(QStringLiteral("Main"), QStringLiteral("1"), "one\rline"),
                                     script(QStringLiteral("Main"), QStringLiteral("2"), "two"),
                                     script(QStringLiteral("Extras"), QStringLiteral("1"), "three"),
                                     script(QStringLiteral("Extras"), QStringLiteral("2"), "")};
    const QStringList all = {QStringLiteral("Disc-TrkMain-Str1.stl"), QStringLiteral("Disc-TrkMain-Str2.stl"),
                             QStringLiteral("Disc-TrkExtras-Str1.stl"), QStringLiteral("Disc-TrkExtras-Str2.stl")};
    using C = CollisionChoice;
    QTest::newRow("every file replaced") << four << all << QList<C>(4, C::Replace) << 0;
    QTest::newRow("every file skipped") << four << all << QList<C>(4, C::Cancel) << 0;
    QTest::newRow("some files there, replaced and skipped")
        << four << QStringList{all[1], all[3]} << QList<C>{C::Cancel, C::Replace} << 0;
    QTest::newRow("the same name twice, replaced")
        << QList<BuiltScript>{four[0], script(QStringLiteral("Ma in"), QStringLiteral("1"), "again"), four[1],
                              script(QStringLiteral("M ain"), QStringLiteral("1"), "third")}
        << QStringList{all[0]} << QList<C>(3, C::Replace) << 0;
    QTest::newRow("the same name twice, skipped")
        << QList<BuiltScript>{four[0], script(QStringLiteral("Ma in"), QStringLiteral("1"), "again")} << QStringList()
        << QList<C>{C::Cancel} << 0;
    // A file limit of 64 bytes: the byte-order mark and a text of 5 bytes fit, 100 bytes do not.
    QTest::newRow("replaced files that fail in the middle")
        << QList<BuiltScript>{script(QStringLiteral("T"), QStringLiteral("1"), "a"),
                              script(QStringLiteral("T"), QStringLiteral("2"), QByteArray(100, 'x')),
                              script(QStringLiteral("T"), QStringLiteral("3"), "c"),
                              script(QStringLiteral("T"), QStringLiteral("4"), QByteArray(100, 'y')),
                              script(QStringLiteral("T"), QStringLiteral("5"), "e")}
        << QStringList{QStringLiteral("Disc-TrkT-Str2.stl"), QStringLiteral("Disc-TrkT-Str3.stl"),
                       QStringLiteral("Disc-TrkT-Str4.stl")}
        << QList<C>(3, C::Replace) << 64;
}

void TestBatchExport::quietAnswersSameAsOneAtATime()
{
    // When existing files are answered by a standing choice, the batch goes on without waiting
    // for the files before them, and still does exactly what one script at a time does.
    QFETCH(QList<BuiltScript>, scripts);
    QFETCH(QStringList, existing);
    QFETCH(QList<CollisionChoice>, answers);
    QFETCH(int, limit);
    if (limit > 0 && !FileSizeLimit::available)
        QSKIP("This system has no file size limits to stand in for a full disk.");
    const FileSizeLimit sizeLimit(limit > 0 ? limit : FileSizeLimit::kNone);
    QVERIFY(sizeLimit.active());
    const Run single = exportAll(false, scripts, existing, answers, {}, QString(), writeFile, true);
    compareRuns(exportAll(true, scripts, existing, answers, {}, QString(), writeFile, true), single);
    if (QTest::currentTestFailed())
        return;
    compareRuns(exportAll(true, scripts, existing, answers, {}, QString(), slowWrite, true), single);
}

void TestBatchExport::quietAnswersDoNotWaitForEarlierFiles()
{
    // Every file exists and is replaced without a word: all of them are queued while the first
    // is still held.
    ScriptedQuestions questions;
    questions.quiet = true;
    questions.collisions = QList<CollisionChoice>(3, CollisionChoice::Replace);
    QTemporaryDir dir;
    QStringList paths;
    for (int k = 1; k <= 3; ++k) {
        paths << dir.filePath(QStringLiteral("Disc-TrkT-Str%1.stl").arg(k));
        QFile f(paths.last());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    Hold hold;
    BatchExport exports(dir.path(), questions, {}, [&](const FileToWrite &f) { return hold.write(f); });
    for (int k = 1; k <= 3; ++k)
        exports.add(script(QStringLiteral("T"), QString::number(k), QByteArray::number(k)));
    QCOMPARE(questions.answered.size(), qsizetype(3));
    QCOMPARE(fileBytes(paths[0]), QByteArray("old"));
    hold.open();
    const QList<SaveResult> results = exports.finish().results;
    QCOMPARE(hold.gaveWay(), 0);
    QCOMPARE(results.size(), qsizetype(3));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(results[k].status, SaveStatus::Written);
        QCOMPARE(results[k].path, paths[k]);
        QCOMPARE(fileBytes(paths[k]), "\xEF\xBB\xBF" + QByteArray::number(k + 1));
    }
}

QTEST_GUILESS_MAIN(TestBatchExport)
#include "tst_batchexport.moc"
