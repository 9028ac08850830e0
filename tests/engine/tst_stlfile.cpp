// Writing one STL file: the file named, or (for a path the user chose) the file a symbolic link
// leads to, gets the whole script or keeps what it had; its permissions stay; nothing else appears
// in the folder. A name in an export folder never leads outside it.

#include "formats/outputformat.h"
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
    QTest::addColumn<int>("placement");
    QTest::addColumn<QString>("before");      // what stands at the file's name: nothing, file, link, dangling link, folder
    QTest::addColumn<int>("oldMode");         // permissions of the file there before
    QTest::addColumn<int>("status");          // FileStatus
    QTest::addColumn<int>("mode");            // permissions of the file written (or kept)
    QTest::addColumn<QStringList>("entries"); // the folder afterwards, hidden entries included

    const int user = int(Placement::UserPath), replace = int(Placement::ReplaceInFolder),
              fresh = int(Placement::NewInFolder);
    const int written = int(FileStatus::Written), notAFile = int(FileStatus::NotAFile),
              exists = int(FileStatus::Exists), failed = int(FileStatus::Failed);
    const QStringList linkAndTarget{kName, QStringLiteral("target.stl")};
    QTest::newRow("a new file") << user << "nothing" << 0 << written << 0644 << QStringList{kName};
    QTest::newRow("replacing keeps the permissions") << user << "file" << 0640 << written << 0640 << QStringList{kName};
    QTest::newRow("replacing an executable file") << user << "file" << 0755 << written << 0755 << QStringList{kName};
    QTest::newRow("through a link") << user << "link" << 0600 << written << 0600 << linkAndTarget;
    QTest::newRow("through a link to nothing") << user << "dangling" << 0 << written << 0644 << linkAndTarget;
    QTest::newRow("a folder in the way") << user << "folder" << 0 << failed << -1 << QStringList{kName};

    QTest::newRow("export: a new file") << fresh << "nothing" << 0 << written << 0644 << QStringList{kName};
    QTest::newRow("export: a file there is kept") << fresh << "file" << 0640 << exists << 0640 << QStringList{kName};
    QTest::newRow("export: replacing keeps the permissions")
        << replace << "file" << 0640 << written << 0640 << QStringList{kName};
    for (const int p : {fresh, replace}) {
        const char *how = p == fresh ? "new" : "replacing";
        QTest::addRow("export, %s: a link is refused", how) << p << "link" << 0600 << notAFile << 0600 << linkAndTarget;
        QTest::addRow("export, %s: a link to nothing is refused", how)
            << p << "dangling" << 0 << notAFile << -1 << QStringList{kName};
        QTest::addRow("export, %s: a folder in the way", how) << p << "folder" << 0 << notAFile << -1 << QStringList{kName};
    }
}

void TestStlFile::write()
{
    QFETCH(int, placement);
    QFETCH(QString, before);
    QFETCH(int, oldMode);
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(QStringList, entries);

    QTemporaryDir dir;
    const QString path = dir.filePath(kName);
    const QString target = dir.filePath(QStringLiteral("target.stl"));
    const bool follows = placement == int(Placement::UserPath);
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
    FileToWrite file = scriptFile(path, stlFormat(), script, Placement(placement));
    const FileResult result = writeFile(file);
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.error.isEmpty(), result.ok());
    if (result.ok())
        QCOMPARE(contentsOf(written), stlFileBytes(script));
    else if (before == u"file" || before == u"link")
        QCOMPARE(contentsOf(written), QByteArray("old"));
    if (before != u"folder")
        QCOMPARE(modeOf(written), mode);
    if (written != path)
        QCOMPARE(QFileInfo(path).symLinkTarget(), target); // the link itself stays
    if (!follows && before == u"dangling")
        QCOMPARE(QFileInfo::exists(target), false); // nothing was made where the link points
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                        QDir::Name),
             entries);
}

QTEST_GUILESS_MAIN(TestStlFile)
#include "tst_stlfile.moc"
