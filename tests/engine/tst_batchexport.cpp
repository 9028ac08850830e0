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
    QList<CollisionChoice> sameRun;    // answers about files of the run itself; Refuse once they run out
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
    CollisionChoice askSameRunCollision(const QString &message, const QString &) override
    {
        log << QStringLiteral("same run: ") + message;
        return sameRun.isEmpty() ? CollisionChoice::Refuse : sameRun.takeFirst();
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
    void aRunNeverOverwritesItself_data();
    void aRunNeverOverwritesItself();
    void aNameFreedByAFailureIsNotTheRuns();
    void aFileThatAppearsMeanwhileIsAskedAbout_data();
    void aFileThatAppearsMeanwhileIsAskedAbout();
    void aFolderThatTakesNoFileStopsTheBatch_data();
    void aFolderThatTakesNoFileStopsTheBatch();
    void stopStartsNoOtherFile();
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
    QTest::newRow("no folder") << four << QStringList() << QList<C>() << QStringList() << "(none)";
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

void TestBatchExport::aRunNeverOverwritesItself_data()
{
    // Two tracks whose names differ only in blanks share a file name. The second stream meets the
    // file of the first, written or still on its way: it is asked about as a file of this run,
    // which a front end without dialogs refuses, and Replace is never taken.
    QTest::addColumn<bool>("quiet");                   // existing files answered by a standing choice
    QTest::addColumn<QList<CollisionChoice>>("answers"); // about the file of the run
    QTest::addColumn<int>("status");                   // of the second stream
    QTest::addColumn<QStringList>("folder");
    using C = CollisionChoice;
    const QString first = QStringLiteral("Disc-TrkMainMovie-Str1.stl=efbbbf6669727374");
    const QString other = QStringLiteral("other.stl=efbbbf7365636f6e64");
    QTest::newRow("refused") << false << QList<C>{} << int(SaveStatus::Failed) << QStringList{first};
    QTest::newRow("refused, with --if-exists replace") << true << QList<C>{} << int(SaveStatus::Failed)
                                                     << QStringList{first};
    QTest::newRow("Replace is not a choice") << false << QList<C>{C::Replace} << int(SaveStatus::Failed)
                                             << QStringList{first};
    QTest::newRow("cancelled") << false << QList<C>{C::Cancel} << int(SaveStatus::Skipped) << QStringList{first};
    QTest::newRow("under another name") << false << QList<C>{C::ExportAs} << int(SaveStatus::Written)
                                        << QStringList{first, other};
}

void TestBatchExport::aRunNeverOverwritesItself()
{
    QFETCH(bool, quiet);
    QFETCH(QList<CollisionChoice>, answers);
    QFETCH(int, status);
    QFETCH(QStringList, folder);
    QTemporaryDir dir;
    ScriptedQuestions questions;
    questions.quiet = quiet;
    questions.collisions = {CollisionChoice::Replace};
    questions.sameRun = answers;
    questions.names = {dir.filePath(QStringLiteral("other.stl"))};
    BatchExport exports(dir.path(), questions, {}, slowWrite);
    exports.add(script(QStringLiteral("Main Movie"), QStringLiteral("1"), "first"));
    exports.add(script(QStringLiteral("MainMovie"), QStringLiteral("1"), "second"));
    const QList<SaveResult> results = exports.finish().results;
    const QString question = QStringLiteral(
        "This export has already written a file with the name Disc-TrkMainMovie-Str1.stl for Main Movie / 1 ().");
    QCOMPARE(questions.log.value(0), QStringLiteral("same run: ") + question);
    QCOMPARE(questions.answered, QStringList());
    QCOMPARE(results.size(), qsizetype(2));
    QCOMPARE(results[0].status, SaveStatus::Written);
    QCOMPARE(int(results[1].status), status);
    if (status == int(SaveStatus::Failed)) {
        QCOMPARE(results[1].message, question);
        QCOMPARE(results[1].reason, QStringLiteral("MainMovie / 1 () gives the same file name"));
        QCOMPARE(questions.log.value(1), QStringLiteral("alert: ") + question);
    }
    QCOMPARE(folderState(dir.path()), folder);
}

void TestBatchExport::aNameFreedByAFailureIsNotTheRuns()
{
    // The first file of the name could not be written: the second stream is no clash.
    ScriptedQuestions questions;
    QTemporaryDir dir;
    QList<SaveResult> results;
    {
        const FileSizeLimit limit(64);
        QVERIFY(limit.active());
        BatchExport exports(dir.path(), questions);
        exports.add(script(QStringLiteral("Main Movie"), QStringLiteral("1"), QByteArray(100, 'x')));
        exports.add(script(QStringLiteral("MainMovie"), QStringLiteral("1"), "second"));
        results = exports.finish().results;
    }
    QCOMPARE(results.size(), qsizetype(2));
    QCOMPARE(results[0].status, SaveStatus::Failed);
    QCOMPARE(results[0].reason, QStringLiteral("File too large"));
    QCOMPARE(results[1].status, SaveStatus::Written);
    QCOMPARE(questions.log, QStringList{QStringLiteral("alert: Error while saving the File.")});
    QCOMPARE(folderState(dir.path()), QStringList{QStringLiteral("Disc-TrkMainMovie-Str1.stl=efbbbf7365636f6e64")});
}

void TestBatchExport::aFileThatAppearsMeanwhileIsAskedAbout_data()
{
    QTest::addColumn<QList<CollisionChoice>>("answers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contents");
    using C = CollisionChoice;
    QTest::newRow("kept") << QList<C>{C::Cancel} << int(SaveStatus::Skipped) << QByteArray("theirs");
    QTest::newRow("refused") << QList<C>{C::Refuse} << int(SaveStatus::Failed) << QByteArray("theirs");
    QTest::newRow("replaced") << QList<C>{C::Replace} << int(SaveStatus::Written) << QByteArray("\xEF\xBB\xBF" "ours");
}

void TestBatchExport::aFileThatAppearsMeanwhileIsAskedAbout()
{
    // Another program writes the same name while our file is on its way: ours never replaces
    // theirs unasked, and the question comes in the order of the scripts.
    QFETCH(QList<CollisionChoice>, answers);
    QFETCH(int, status);
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    ScriptedQuestions questions;
    questions.collisions = answers;
    BatchExport exports(dir.path(), questions, {}, [](const FileToWrite &f) {
        QFile theirs(f.path);
        if (theirs.open(QIODevice::NewOnly))
            theirs.write("theirs");
        theirs.close();
        return writeFile(f);
    });
    exports.add(script(QStringLiteral("T"), QStringLiteral("1"), "ours"));
    const QList<SaveResult> results = exports.finish().results;
    QCOMPARE(questions.log.value(0), QStringLiteral("ask: It exists already a file with the name Disc-TrkT-Str1.stl"));
    QCOMPARE(int(results.value(0).status), status);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Disc-TrkT-Str1.stl"))), contents);
    QCOMPARE(folderState(dir.path()).size(), qsizetype(1)); // no temporary file left
}

void TestBatchExport::aFolderThatTakesNoFileStopsTheBatch_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that does not exist") << "not/there" << "No such file or directory";
    QTest::newRow("a relative folder that does not exist") << "(relative)" << "No such file or directory";
    QTest::newRow("a file, not a folder") << "file" << "Not a directory";
}

void TestBatchExport::aFolderThatTakesNoFileStopsTheBatch()
{
    // The first failure is told with its reason; the files after it are not tried and not told
    // one by one.
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("file")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    ScriptedQuestions questions;
    BatchExport exports(folder == u"(relative)" ? QStringLiteral("relative/folder") : dir.filePath(folder), questions);
    for (int k = 1; k <= 4; ++k)
        exports.add(script(QStringLiteral("T"), QString::number(k), "x"));
    const QList<SaveResult> results = exports.finish().results;
    QVERIFY(exports.stopped());
    QCOMPARE(questions.log, QStringList{QStringLiteral("alert: Error while saving the File.")});
    QCOMPARE(results.size(), qsizetype(4));
    QCOMPARE(results[0].reason, reason);
    QCOMPARE(exports.stoppedBy().path, results[0].path);
    // Files already handed to the writers fail as the first did; the others are given up.
    for (int k = 1; k < 4; ++k) {
        QCOMPARE(results[k].status, SaveStatus::Failed);
        QCOMPARE(results[k].reason, results[k].errorCode == ECANCELED
                                        ? QStringLiteral("not written: the export stopped: ") + reason
                                        : reason);
    }
    QCOMPARE(exports.untoldFailures(), 3);
}

void TestBatchExport::stopStartsNoOtherFile()
{
    // Files already being written finish; queued ones and later ones are not written.
    ScriptedQuestions questions;
    QTemporaryDir dir;
    Hold hold;
    BatchExport exports(dir.path(), questions, {}, [&](const FileToWrite &f) { return hold.write(f); });
    for (int k = 1; k <= 8; ++k)
        exports.add(script(QStringLiteral("T"), QString::number(k), "x"));
    exports.stop();
    exports.add(script(QStringLiteral("T"), QStringLiteral("9"), "x"));
    hold.open();
    const QList<SaveResult> results = exports.finish().results;
    QCOMPARE(hold.gaveWay(), 0);
    QCOMPARE(results.size(), qsizetype(9));
    int written = 0;
    for (const SaveResult &r : results) {
        const bool there = QFileInfo::exists(r.path);
        QCOMPARE(there, r.status == SaveStatus::Written);
        if (r.status == SaveStatus::Written)
            ++written;
        else
            QCOMPARE(r.errorCode, ECANCELED);
    }
    // At most the writers' worth of files had started; the last one added never does.
    QVERIFY2(written <= 4, qPrintable(QString::number(written)));
    QCOMPARE(results.last().status, SaveStatus::Failed);
    QCOMPARE(questions.log, QStringList());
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
