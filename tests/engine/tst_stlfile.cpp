// Writing one STL file: the file named, or the file a symbolic link leads to, gets the whole script
// or keeps what it had; its permissions stay; nothing else appears in the folder.

#include "output/stlfile.h"

#include <QtTest>

#include <sys/stat.h>

using namespace quendrix;

namespace {

const QString kName = QStringLiteral("Disc-TrkMain-Str1.stl");

// Permission bits of `path` itself; -1 when it does not exist.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString &path, const QByteArray &bytes, int mode)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

} // namespace

class TestStlFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void write_data();
    void write();

private:
    mode_t savedMask_ = 0;
};

void TestStlFile::initTestCase()
{
    savedMask_ = ::umask(022);
}

void TestStlFile::cleanupTestCase()
{
    ::umask(savedMask_);
}

void TestStlFile::write_data()
{
    QTest::addColumn<QString>("before");      // what stands at the file's name: nothing, file, link, dangling link, folder
    QTest::addColumn<int>("oldMode");         // permissions of the file there before
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("mode");            // permissions of the file written (or kept)
    QTest::addColumn<QStringList>("entries"); // the folder afterwards, hidden entries included

    QTest::newRow("a new file") << "nothing" << 0 << true << 0644 << QStringList{kName};
    QTest::newRow("replacing keeps the permissions") << "file" << 0640 << true << 0640 << QStringList{kName};
    QTest::newRow("replacing an executable file") << "file" << 0755 << true << 0755 << QStringList{kName};
    QTest::newRow("through a link") << "link" << 0600 << true << 0600 << QStringList{kName, QStringLiteral("target.stl")};
    QTest::newRow("through a link to nothing") << "dangling" << 0 << true << 0644
                                               << QStringList{kName, QStringLiteral("target.stl")};
    QTest::newRow("a folder in the way") << "folder" << 0 << false << -1 << QStringList{kName};
}

void TestStlFile::write()
{
    QFETCH(QString, before);
    QFETCH(int, oldMode);
    QFETCH(bool, ok);
    QFETCH(int, mode);
    QFETCH(QStringList, entries);

    QTemporaryDir dir;
    const QString path = dir.filePath(kName);
    const QString target = dir.filePath(QStringLiteral("target.stl"));
    QString written = path; // where the script should end up
    if (before == u"file") {
        writeFile(path, "old", oldMode);
    } else if (before == u"link" || before == u"dangling") {
        if (before == u"link")
            writeFile(target, "old", oldMode);
        QVERIFY(QFile::link(QStringLiteral("target.stl"), path));
        written = target;
    } else if (before == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(kName));
    }

    const QString script = QStringLiteral(u"//Quendrix\r\r00:00:01:00\t,\t00:00:02:00\t,\tGr\u00FC\u00DFe|zwei\r");
    const FileResult result = saveStlFile(path, script);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.error.isEmpty(), ok);
    if (ok) {
        QCOMPARE(contentsOf(written), stlFileBytes(script));
        QCOMPARE(modeOf(written), mode);
    }
    if (written != path)
        QCOMPARE(QFileInfo(path).symLinkTarget(), target); // the link itself stays
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                        QDir::Name),
             entries);
}

QTEST_GUILESS_MAIN(TestStlFile)
#include "tst_stlfile.moc"
