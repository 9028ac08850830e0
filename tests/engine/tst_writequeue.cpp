// Files written in a worker thread: each written beside its target, flushed and renamed into place,
// and every result handed back in the order the files were queued, failures as failures.

#include "filesizelimit.h"
#include "output/writequeue.h"
#include "platform/platform.h"

#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using namespace quendrix;
using quendrix::test::FileSizeLimit;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The bytes of file `k`: its number, then `size` bytes in all.
QByteArray contents(int k, int size)
{
    QByteArray bytes = QByteArray::number(k) + ':';
    while (bytes.size() < size)
        bytes += char('a' + bytes.size() % 26);
    return bytes.left(std::max<qsizetype>(size, 0));
}

// Opens and closes by hand: a write function that waits at each file until the test lets it go.
class Gate {
public:
    FileResult write(const FileToWrite &file)
    {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return opened_ >= arrived_; });
        return writeFile(file);
    }
    void waitForArrivals(int n)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_ >= n; });
    }
    void open(int n)
    {
        const std::lock_guard lock(mutex_);
        opened_ = n;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    int opened_ = 0;
};

// Holds each file until the test lets its path go, and tells which files have come and which are
// written, so that several writers can be made to finish in any order.
class Hold {
public:
    FileResult write(const FileToWrite &file)
    {
        {
            std::unique_lock lock(mutex_);
            arrived_.insert(file.path);
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_.count(file.path) > 0; });
        }
        const FileResult result = writeFile(file);
        const std::lock_guard lock(mutex_);
        written_.insert(file.path);
        changed_.notify_all();
        return result;
    }
    void waitForArrivals(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_.size() >= n; });
    }
    void release(const QString &path)
    {
        const std::lock_guard lock(mutex_);
        released_.insert(path);
        changed_.notify_all();
    }
    void waitUntilWritten(const QString &path)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return written_.count(path) > 0; });
    }
    std::size_t arrived()
    {
        const std::lock_guard lock(mutex_);
        return arrived_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<QString> arrived_, released_, written_;
};

QList<qint64> tickets(const QList<WriteQueue::Written> &written)
{
    QList<qint64> out;
    for (const WriteQueue::Written &w : written)
        out << w.ticket;
    return out;
}

} // namespace

class TestWriteQueue : public QObject {
    Q_OBJECT
private slots:
    void everyFileInOrder_data();
    void everyFileInOrder();
    void failuresInOrder_data();
    void failuresInOrder();
    void resultsWaitForTheFilesBefore();
    void aPathStaysBusyUntilWritten();
    void queuedFilesOutliveTheQueue();
    void theSameFileTwice();
    void flushFailureIsReported();
    void laterFilesWaitForTheirResults_data();
    void laterFilesWaitForTheirResults();
    void theLaterOfOnePathStays_data();
    void theLaterOfOnePathStays();
    void pathsStayBusyWithSeveralWriters();
};

void TestWriteQueue::everyFileInOrder_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("writers");
    QTest::newRow("one") << 1 << 10 << 1;
    QTest::newRow("empty files") << 5 << 0 << 1;
    QTest::newRow("a batch of small files") << 64 << 300 << 1;
    QTest::newRow("larger files") << 8 << 3 * 1024 * 1024 << 1;
    QTest::newRow("one, four writers") << 1 << 10 << 4;
    QTest::newRow("empty files, two writers") << 5 << 0 << 2;
    QTest::newRow("a batch of small files, four writers") << 64 << 300 << 4;
    QTest::newRow("a batch of small files, more writers than files") << 64 << 300 << 100;
    QTest::newRow("larger files, three writers") << 8 << 3 * 1024 * 1024 << 3;
}

void TestWriteQueue::everyFileInOrder()
{
    QFETCH(int, files);
    QFETCH(int, size);
    QFETCH(int, writers);
    QTemporaryDir dir;
    QStringList names;
    QList<WriteQueue::Written> results;
    {
        WriteQueue queue(writeFile, writers);
        for (int k = 0; k < files; ++k) {
            names << QStringLiteral("f%1.stl").arg(k, 3, 10, QLatin1Char('0'));
            QCOMPARE(queue.add({dir.filePath(names.last()), contents(k, size)}), qint64(k));
            results += queue.takeFinished();
        }
        results += queue.finishAll();
        QCOMPARE(queue.outstanding(), qsizetype(0));
    }
    QCOMPARE(results.size(), qsizetype(files));
    for (int k = 0; k < files; ++k) {
        QCOMPARE(results[k].ticket, qint64(k));
        QCOMPARE(results[k].path, dir.filePath(names[k]));
        QCOMPARE(results[k].result.error, QString());
        QCOMPARE(results[k].result.ok(), true);
        QCOMPARE(fileBytes(dir.filePath(names[k])), contents(k, size));
    }
    // Nothing beside them: every file was renamed into place.
    QCOMPARE(entries(dir.path()), names);
}

void TestWriteQueue::failuresInOrder_data()
{
    QTest::addColumn<QString>("folder");    // of every file, under the temporary folder
    QTest::addColumn<QList<int>>("sizes");  // of the files, in queue order
    QTest::addColumn<int>("limit");         // the largest file the process may write; 0: none
    QTest::addColumn<QList<bool>>("ok");    // which of them are written
    QTest::addColumn<int>("writers");
    QTest::newRow("folder does not exist") << "not/there" << QList<int>{5, 5, 5} << 0 << QList<bool>{false, false, false} << 1;
    QTest::newRow("folder is a file") << "a-file" << QList<int>{5, 5} << 0 << QList<bool>{false, false} << 1;
    QTest::newRow("size limit, every file too large")
        << "" << QList<int>{100, 2000, 70000} << 16 << QList<bool>{false, false, false} << 1;
    QTest::newRow("size limit, some files fit")
        << "" << QList<int>{10, 100, 16, 17, 0, 5000, 3} << 16 << QList<bool>{true, false, true, false, true, false, true} << 1;
    QTest::newRow("folder does not exist, four writers")
        << "not/there" << QList<int>{5, 5, 5, 5, 5} << 0 << QList<bool>{false, false, false, false, false} << 4;
    QTest::newRow("size limit, some files fit, four writers")
        << "" << QList<int>{10, 100, 16, 17, 0, 5000, 3} << 16 << QList<bool>{true, false, true, false, true, false, true} << 4;
    QTest::newRow("size limit, one failure in the middle, three writers")
        << "" << QList<int>{1, 2, 3, 4, 500, 5, 6, 7, 8} << 16
        << QList<bool>{true, true, true, true, false, true, true, true, true} << 3;
    QTest::newRow("size limit, failures first and last, two writers")
        << "" << QList<int>{90, 1, 2, 3, 90} << 16 << QList<bool>{false, true, true, true, false} << 2;
}

void TestWriteQueue::failuresInOrder()
{
    QFETCH(QString, folder);
    QFETCH(QList<int>, sizes);
    QFETCH(int, limit);
    QFETCH(QList<bool>, ok);
    QFETCH(int, writers);
    QTemporaryDir dir;
    {
        QFile f(dir.filePath(QStringLiteral("a-file")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString target = folder.isEmpty() ? dir.path() : dir.filePath(folder);
    // Every other file replaces one that is there already.
    for (int k = 0; k < sizes.size(); k += 2) {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("f%1").arg(k)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QStringList before = entries(dir.path());
    QList<WriteQueue::Written> results;
    {
        if (limit > 0 && !FileSizeLimit::available)
            QSKIP("This system has no file size limits to stand in for a full disk.");
        const FileSizeLimit sizeLimit(limit > 0 ? limit : FileSizeLimit::kNone);
        QVERIFY(sizeLimit.active());
        WriteQueue queue(writeFile, writers);
        for (int k = 0; k < sizes.size(); ++k) {
            queue.add({QDir(target).filePath(QStringLiteral("f%1").arg(k)), contents(k, sizes[k])});
            results += queue.takeFinished();
        }
        results += queue.finishAll();
    }

    QCOMPARE(results.size(), sizes.size());
    QStringList expectedEntries = before;
    for (int k = 0; k < sizes.size(); ++k) {
        const QString path = QDir(target).filePath(QStringLiteral("f%1").arg(k));
        QCOMPARE(results[k].ticket, qint64(k));
        QCOMPARE(results[k].path, path);
        QCOMPARE(results[k].result.ok(), ok[k]);
        // A failure says why; a success says nothing.
        QCOMPARE(results[k].result.error.isEmpty(), ok[k]);
        if (ok[k]) {
            QCOMPARE(fileBytes(path), contents(k, sizes[k]));
            expectedEntries << QStringLiteral("f%1").arg(k);
        } else if (folder.isEmpty() && k % 2 == 0) {
            QCOMPARE(fileBytes(path), QByteArray("old"));
        }
    }
    // Failed files leave nothing behind, not even a part beside the target.
    expectedEntries.removeDuplicates();
    expectedEntries.sort();
    QCOMPARE(entries(dir.path()), expectedEntries);
}

void TestWriteQueue::resultsWaitForTheFilesBefore()
{
    // While the first file is still being written, the results of the files after it are kept
    // back, so that a caller reports every file in the order it queued them.
    QTemporaryDir dir;
    Gate gate;
    WriteQueue queue([&](const FileToWrite &f) { return gate.write(f); });
    for (int k = 0; k < 3; ++k)
        queue.add({dir.filePath(QStringLiteral("f%1").arg(k)), contents(k, 20)});
    gate.waitForArrivals(1);
    QCOMPARE(queue.takeFinished().size(), qsizetype(0));
    QCOMPARE(queue.outstanding(), qsizetype(3));
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("f0"))), false);

    gate.open(1);
    gate.waitForArrivals(2);
    const QList<WriteQueue::Written> first = queue.takeFinished();
    QCOMPARE(first.size(), qsizetype(1));
    QCOMPARE(first[0].ticket, qint64(0));
    QCOMPARE(queue.outstanding(), qsizetype(2));

    gate.open(3);
    const QList<WriteQueue::Written> rest = queue.finishAll();
    QCOMPARE(rest.size(), qsizetype(2));
    QCOMPARE(rest[0].ticket, qint64(1));
    QCOMPARE(rest[1].ticket, qint64(2));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("f2"))), contents(2, 20));
}

void TestWriteQueue::aPathStaysBusyUntilWritten()
{
    // Whoever asks whether a file exists must know of the ones still on their way, under any
    // spelling of their path.
    QTemporaryDir dir;
    Gate gate;
    WriteQueue queue([&](const FileToWrite &f) { return gate.write(f); });
    const QString path = dir.filePath(QStringLiteral("Disc-TrkMain-Str1.stl"));
    queue.add({path, "x"});
    queue.add({dir.filePath(QStringLiteral("other.stl")), "y"});
    QCOMPARE(queue.isWriting(path), true);
    QCOMPARE(queue.isWriting(dir.path() + QStringLiteral("/./Disc-TrkMain-Str1.stl")), true);
    QCOMPARE(queue.isWriting(dir.filePath(QStringLiteral("other.stl"))), true);
    QCOMPARE(queue.isWriting(dir.filePath(QStringLiteral("Disc-TrkMain-Str2.stl"))), false);
    gate.waitForArrivals(1);
    QCOMPARE(queue.isWriting(path), true); // being written now
    gate.open(2);
    queue.finishAll();
    QCOMPARE(queue.isWriting(path), false);
    QCOMPARE(queue.isWriting(dir.filePath(QStringLiteral("other.stl"))), false);
}

void TestWriteQueue::queuedFilesOutliveTheQueue()
{
    QTemporaryDir dir;
    {
        WriteQueue queue;
        for (int k = 0; k < 10; ++k)
            queue.add({dir.filePath(QStringLiteral("f%1").arg(k)), contents(k, 1000)});
    }
    for (int k = 0; k < 10; ++k)
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("f%1").arg(k))), contents(k, 1000));
}

void TestWriteQueue::theSameFileTwice()
{
    // The later file of the same name is the one that stays.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("same.stl"));
    WriteQueue queue;
    queue.add({path, "first"});
    queue.add({path, "second"});
    const QList<WriteQueue::Written> results = queue.finishAll();
    QCOMPARE(results.size(), qsizetype(2));
    QCOMPARE(results[0].result.ok(), true);
    QCOMPARE(results[1].result.ok(), true);
    QCOMPARE(fileBytes(path), QByteArray("second"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("same.stl")});
}

void TestWriteQueue::flushFailureIsReported()
{
    // The flush of a file that is open gives no error; one that fails says why.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("data");
    QCOMPARE(platform::flushToDisk(file.handle()), QString());
    QVERIFY(!platform::flushToDisk(-1).isEmpty());
}

void TestWriteQueue::laterFilesWaitForTheirResults_data()
{
    QTest::addColumn<int>("writers");
    QTest::addColumn<QList<int>>("finishFirst"); // files let go before the first one, in order
    QTest::addColumn<QList<qint64>>("takenThen"); // results ready after the first file is written
    QTest::newRow("the last finishes first") << 4 << QList<int>{3} << QList<qint64>{0};
    QTest::newRow("two after the first finish before it") << 4 << QList<int>{2, 1} << QList<qint64>{0, 1, 2};
    QTest::newRow("all but the first, backwards") << 4 << QList<int>{3, 2, 1} << QList<qint64>{0, 1, 2, 3};
    QTest::newRow("two writers, the second finishes first") << 2 << QList<int>{1} << QList<qint64>{0, 1};
}

void TestWriteQueue::laterFilesWaitForTheirResults()
{
    // Files written side by side finish in any order; their results still come in queue order,
    // each only once every file before it is written.
    QFETCH(int, writers);
    QFETCH(QList<int>, finishFirst);
    QFETCH(QList<qint64>, takenThen);
    QTemporaryDir dir;
    Hold hold;
    WriteQueue queue([&](const FileToWrite &f) { return hold.write(f); }, writers);
    QStringList paths;
    for (int k = 0; k < 4; ++k) {
        paths << dir.filePath(QStringLiteral("f%1").arg(k));
        queue.add({paths.last(), contents(k, 40)});
    }
    // As many files as there are writers are on their way at once.
    hold.waitForArrivals(std::size_t(writers));
    for (int k : finishFirst) {
        hold.release(paths[k]);
        hold.waitUntilWritten(paths[k]);
        QCOMPARE(fileBytes(paths[k]), contents(k, 40));
    }
    QCOMPARE(tickets(queue.takeFinished()), QList<qint64>());
    QCOMPARE(queue.outstanding(), qsizetype(4));
    QCOMPARE(QFile::exists(paths[0]), false);

    hold.release(paths[0]);
    hold.waitUntilWritten(paths[0]);
    // Each file that is let go ends with its result; wait for the last of those expected.
    QList<WriteQueue::Written> taken;
    while (taken.size() < takenThen.size()) {
        taken += queue.takeFinished();
        std::this_thread::yield();
    }
    QCOMPARE(tickets(taken), takenThen);
    for (int k = 0; k < 4; ++k)
        hold.release(paths[k]);
    const QList<WriteQueue::Written> rest = queue.finishAll();
    QCOMPARE(tickets(taken + rest), (QList<qint64>{0, 1, 2, 3}));
    for (int k = 0; k < 4; ++k) {
        QCOMPARE((taken + rest)[k].path, paths[k]);
        QCOMPARE((taken + rest)[k].result.ok(), true);
        QCOMPARE(fileBytes(paths[k]), contents(k, 40));
    }
    QCOMPARE(hold.arrived(), std::size_t(4));
}

void TestWriteQueue::theLaterOfOnePathStays_data()
{
    QTest::addColumn<QStringList>("names"); // of the files, in queue order
    QTest::addColumn<int>("writers");
    const QStringList mixed = {QStringLiteral("same"), QStringLiteral("a"), QStringLiteral("same"), QStringLiteral("b"),
                               QStringLiteral("SAME"), QStringLiteral("a"), QStringLiteral("same")};
    QTest::newRow("one writer") << mixed << 1;
    QTest::newRow("four writers") << mixed << 4;
    QTest::newRow("eight writers, one path") << QStringList(12, QStringLiteral("same")) << 8;
}

void TestWriteQueue::theLaterOfOnePathStays()
{
    // With several writers a file still waits for every earlier one to the same path (in any
    // letter case), so the one queued last is the one that stays.
    QFETCH(QStringList, names);
    QFETCH(int, writers);
    QTemporaryDir dir;
    QHash<QString, int> last;
    QList<WriteQueue::Written> results;
    {
        WriteQueue queue(writeFile, writers);
        for (int k = 0; k < names.size(); ++k) {
            queue.add({dir.filePath(names[k]), contents(k, 5000)});
            last[names[k]] = k;
        }
        results = queue.finishAll();
    }
    QCOMPARE(results.size(), names.size());
    for (int k = 0; k < names.size(); ++k) {
        QCOMPARE(results[k].ticket, qint64(k));
        QCOMPARE(results[k].result.ok(), true);
    }
    QStringList expected = last.keys();
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        QCOMPARE(fileBytes(dir.filePath(it.key())), contents(it.value(), 5000));
}

void TestWriteQueue::pathsStayBusyWithSeveralWriters()
{
    // Every file queued or being written counts, under any spelling, until it is written; a file
    // written while an earlier one is still held no longer does.
    QTemporaryDir dir;
    Hold hold;
    WriteQueue queue([&](const FileToWrite &f) { return hold.write(f); }, 2);
    const QString first = dir.filePath(QStringLiteral("Disc-TrkMain-Str1.stl"));
    const QString second = dir.filePath(QStringLiteral("Disc-TrkMain-Str2.stl"));
    const QString third = dir.filePath(QStringLiteral("Disc-TrkMain-Str3.stl"));
    queue.add({first, "1"});
    queue.add({second, "2"});
    queue.add({third, "3"});
    hold.waitForArrivals(2);
    QCOMPARE(queue.isWriting(first), true);
    QCOMPARE(queue.isWriting(dir.path() + QStringLiteral("/./disc-trkmain-str2.STL")), true);
    QCOMPARE(queue.isWriting(third), true); // still queued
    QCOMPARE(queue.isWriting(dir.filePath(QStringLiteral("Disc-TrkMain-Str4.stl"))), false);
    hold.release(second);
    hold.waitForArrivals(3);
    QCOMPARE(queue.isWriting(second), false);
    QCOMPARE(queue.isWriting(first), true);
    QCOMPARE(queue.isWriting(third), true);
    hold.release(first);
    hold.release(third);
    QCOMPARE(tickets(queue.finishAll()), (QList<qint64>{0, 1, 2}));
    QCOMPARE(queue.isWriting(first), false);
    QCOMPARE(queue.isWriting(third), false);
}

QTEST_GUILESS_MAIN(TestWriteQueue)
#include "tst_writequeue.moc"
