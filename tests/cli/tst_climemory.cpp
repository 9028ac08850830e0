// What quendrix-cli takes in memory for descriptions made to cost much: one followed by NUL bytes,
// one with a clip value of 200 MB, one outside the streaming reader's subset with many tags. The
// peak of each run stays at most 0.3 times the file's size and 64 MB.

#include "clirun.h"
#include "fixturebuilder.h"

#include <QtTest>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <vector>

using namespace quendrix::fixture;

namespace {

struct Measured {
    int status = -1;
    qint64 peakBytes = 0; // the run's largest resident set
    QByteArray out, err;
};

// Runs the tool with `args` in a process of its own and takes the kernel's account of that one
// process: its peak resident memory. (It may include what the process was forked from, never less.)
Measured measure(const QStringList &args, const QString &dir)
{
    Measured m;
    const QByteArray outPath = QFile::encodeName(dir + QStringLiteral("/out.txt"));
    const QByteArray errPath = QFile::encodeName(dir + QStringLiteral("/err.txt"));
    std::vector<QByteArray> argStore{QByteArray(QUENDRIX_CLI)};
    for (const QString &a : args)
        argStore.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    for (const QString &e : quendrix::test::cliEnvironment().toStringList())
        envStore.push_back(e.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return m;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return m;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    m.peakBytes = qint64(usage.ru_maxrss) * 1024; // kilobytes on Linux
    QFile out(QFile::decodeName(outPath)), err(QFile::decodeName(errPath));
    if (out.open(QIODevice::ReadOnly))
        m.out = out.readAll();
    if (err.open(QIODevice::ReadOnly))
        m.err = err.readAll();
    return m;
}

QByteArray description()
{
    return writeDescription(singleStream({textClip("First line"), textClip("Second line", 90)}));
}

// Writes `head`, then `fill` repeated to `fillBytes`, then `tail`, in pieces.
bool writeLarge(const QString &path, const QByteArray &head, const QByteArray &fill, qint64 fillBytes,
                const QByteArray &tail)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size())
        return false;
    const QByteArray piece = fill.repeated(qsizetype((4 << 20) / fill.size()));
    for (qint64 left = fillBytes; left > 0;) {
        const qint64 n = std::min<qint64>(left - left % fill.size(), piece.size());
        if (n <= 0 || f.write(piece.constData(), n) != n)
            return false;
        left -= n;
    }
    return f.write(tail) == tail.size();
}

} // namespace

class TestCliMemory : public QObject {
    Q_OBJECT
private slots:
    void boundedForAnyInput_data();
    void boundedForAnyInput();
};

void TestCliMemory::boundedForAnyInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error"); // part of what it says on standard error
    QTest::newRow("a description and 256 MB of NUL bytes") << "nul" << 0 << QByteArray();
    QTest::newRow("a text value of 200 MB") << "value" << 1 << QByteArray("clip value longer than 1 MB");
    QTest::newRow("a comment and 2 million tags") << "tree" << 1 << QByteArray("too large for it");
}

void TestCliMemory::boundedForAnyInput()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.dspDisc"));
    const QByteArray xml = description();
    if (kind == u"nul") {
        // Sparse where the file system allows: nothing of it needs reading.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(xml), xml.size());
        QVERIFY(f.resize(xml.size() + (qint64(256) << 20)));
    } else if (kind == u"value") {
        const qsizetype open = xml.indexOf("<data>", xml.indexOf("<key>string</key>")) + 6;
        const qsizetype close = xml.indexOf("</data>", open);
        QVERIFY(writeLarge(path, xml.left(open), "QUJD", qint64(200) << 20, xml.mid(close)));
    } else {
        const qsizetype end = xml.lastIndexOf("</plist>");
        QVERIFY(writeLarge(path, xml.left(end) + "<!-- more -->", "<a/>", qint64(8) << 20, xml.mid(end)));
    }
    const qint64 size = QFileInfo(path).size();

    const Measured run = measure({QStringLiteral("list"), path}, dir.path());
    QCOMPARE(run.status, status);
    if (status == 0) {
        // Read as the description without the NUL bytes.
        const QString plain = dir.filePath(QStringLiteral("plain.dspDisc"));
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(xml), xml.size());
        f.close();
        const Measured reference = measure({QStringLiteral("list"), plain}, dir.path());
        QCOMPARE(reference.status, 0);
        QCOMPARE(run.out, QByteArray(reference.out).replace("plain.dspDisc", "big.dspDisc"));
    } else {
        QVERIFY2(run.err.contains(error), run.err.constData());
    }
    const qint64 bound = size / 10 * 3 + (qint64(64) << 20);
    QVERIFY2(run.peakBytes <= bound, qPrintable(QStringLiteral("peak %1 MB, bound %2 MB")
                                                    .arg(run.peakBytes >> 20)
                                                    .arg(bound >> 20)));
}

QTEST_GUILESS_MAIN(TestCliMemory)
#include "tst_climemory.moc"
