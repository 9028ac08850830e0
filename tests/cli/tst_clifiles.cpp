// quendrix-cli as a careful user and an attacker try it: links in the export folder, streams that
// give one name, two exports at once, full and read-only file systems, standard input and output,
// closed pipes, signals, the JSON reports against their schema, names with control characters.

#include "clirun.h"
#include "fixturebuilder.h"

#include <QtTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace quendrix::fixture;

namespace {

using Run = quendrix::test::CliRun;

// Wraps quendrix::test::runCli so that most tests can pass only the arguments. The working folder,
// standard input and output file are optional and default to empty values.
Run cli(const QStringList &args, const QString &workDir = QString(), const QByteArray &input = QByteArray(),
        const QString &outputFile = QString())
{
    return quendrix::test::runCli(args, workDir, input, outputFile);
}

// Runs a bash script with the tool as $CLI; what it prints on standard output is returned.
QByteArray shell(const QString &script, const QString &workDir)
{
    // The process is run to its end with a limit of 120000 ms. Standard error is never read, so
    // only what the script prints on standard output reaches the caller.
    QProcess p;
    QProcessEnvironment env = quendrix::test::cliEnvironment();
    // Scripts call the tool as "$CLI", so the path given by QUENDRIX_CLI is set only here and not
    // pasted into each script.
    env.insert(QStringLiteral("CLI"), QStringLiteral(QUENDRIX_CLI));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    // Closing the write channel gives the script an immediate end of input, so a command in it
    // that reads standard input does not wait.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    // The output is trimmed, so a script that ends with echo yields "141" and not "141\n", which
    // lets the tests compare it exactly.
    return p.readAllStandardOutput().trimmed();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as the marker "(none)". Tests compare against that marker
    // to show that no file was written, or that a link target was never created.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // The check is inside a void helper, so a failure ends this helper and marks the test failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every entry of `folder`, hidden ones included.
QStringList entries(const QString &folder)
{
    // The entries are sorted by name, so a test can compare them with a list sorted by
    // QStringList::sort.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList lines(const QByteArray &text)
{
    // Empty parts are dropped, so output that ends in a newline gives no empty last entry, and
    // empty output gives an empty list.
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
}

// One track "Main Movie" with two streams, one track "MainMovie" with stream 1: its file name is
// the same as Main Movie's stream 1.
Description twoTracksOneName()
{
    // The clash is between track b's stream 1 and track a's stream 1. The tests expect both to
    // land on Disc-TrkMainMovie-Str1.stl, while track a's stream 2 has a name of its own.
    Description d;
    d.discName = QStringLiteral("Disc");
    Track a;
    a.name = QStringLiteral("Main Movie");
    a.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("first")}},
                 Stream{QStringLiteral("2"), QStringLiteral("German"), {textClip("zweite")}}};
    Track b;
    b.name = QStringLiteral("MainMovie");
    b.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("second")}}};
    d.tracks = {a, b};
    return d;
}

// `tracks` tracks of `streams` streams each, every stream `clips` clips long.
Description many(int tracks, int streams, int clips)
{
    // For example, many(10, 10, 3) gives tracks T0 to T9, each with streams 1 to 10, for 100
    // streams and so 100 exported files. Each stream holds three clips.
    Description d;
    d.discName = QStringLiteral("Big");
    for (int t = 0; t < tracks; ++t) {
        Track track;
        track.name = QStringLiteral("T%1").arg(t);
        // Stream numbers start at 1 so that the names match the ones used elsewhere, such as "1
        // (English)" and --stream-number 2.
        for (int s = 1; s <= streams; ++s) {
            Stream stream{QString::number(s), QStringLiteral("English"), {}};
            // The second argument of textClip grows with the clip index: 25, 125, 225 and so on.
            for (int c = 0; c < clips; ++c)
                stream.clips.append(textClip("A line of an ordinary length, as subtitles have", 25 + 100 * c));
            track.streams.append(stream);
        }
        d.tracks.append(track);
    }
    return d;
}

// A file system of `size` mounted at `folder` as long as it lives; root only (CI runs as root).
class Mount {
public:
    // The mount is made in the constructor and undone in the destructor, so an object declared
    // after its QTemporaryDir is unmounted before the folder is removed. The options are handed to
    // mount(2) as a string, such as "size=64k".
    Mount(const QString &folder, const QByteArray &options, unsigned long flags = 0) : folder_(QFile::encodeName(folder))
    {
        // mounted_ is set only if mount(2) returned 0. Tests check it and skip when they lack the
        // rights.
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", flags, options.constData()) == 0;
    }
    ~Mount()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

} // namespace

// QTest runs the private slots in the order they are declared. Each X_data slot supplies rows, and
// the slot X runs once per row.
class TestCliFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void linksAreNeverFollowed_data();
    void linksAreNeverFollowed();
    void aRunNeverOverwritesItself_data();
    void aRunNeverOverwritesItself();
    void nameTemplates_data();
    void nameTemplates();
    void twoExportsAtOnce();
    void aFullDiskStopsTheRun();
    void aReadOnlyFolder();
    void standardOutputFailures_data();
    void standardOutputFailures();
    void aClosedPipe_data();
    void aClosedPipe();
    void signalsLeaveNothing_data();
    void signalsLeaveNothing();
    void standardInput();
    void extensionChoosesTheFormat_data();
    void extensionChoosesTheFormat();
    void reportsMatchTheirSchema();
    void controlCharactersOnATerminal();
    void binaryOnStandardOutput();
    void charactersOutsideTheTable();

private:
    // This folder lives for the whole test case and holds the descriptions that several tests
    // share.
    QTemporaryDir dir_;
    QString summer_; // twoTracksOneName()
};

void TestCliFiles::initTestCase()
{
    // summer_ is written once here and is only ever read by the tests, so its content stays the
    // same whichever tests run.
    QVERIFY(dir_.isValid());
    summer_ = dir_.filePath(QStringLiteral("Disc.dspDisc"));
    QVERIFY(writeDescriptionFile(summer_, twoTracksOneName()));
}

void TestCliFiles::linksAreNeverFollowed_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("dangling");
    // Each of the three --if-exists modes is paired with a link to an existing file and with a
    // dangling link, which makes six rows.
    for (const char *mode : {"error", "replace", "skip"}) {
        QTest::addRow("%s, a link to a file outside", mode) << mode << false;
        QTest::addRow("%s, a link to nothing", mode) << mode << true;
    }
}

void TestCliFiles::linksAreNeverFollowed()
{
    // Someone with write access to a shared export folder puts a link under an export name: the
    // export fails for that file, in every mode, and nothing outside the folder changes.
    QFETCH(QString, mode);
    QFETCH(bool, dangling);
    QTemporaryDir out, outside;
    // With a dangling link the target is never created, so a write that followed the link would
    // create it in the outside folder.
    const QString target = outside.filePath(QStringLiteral("victim"));
    if (!dangling)
        writeFile(target, "precious");
    // This is the name that --stream-number 2 gives to Main Movie's stream 2. The link takes that
    // name before the run starts.
    const QString name = QStringLiteral("Disc-TrkMainMovie-Str2.stl");
    QVERIFY(QFile::link(target, out.filePath(name)));
    const Run r = cli({QStringLiteral("export"), summer_, QStringLiteral("--stream-number"), QStringLiteral("2"),
                       QStringLiteral("--export-folder"), out.path(), QStringLiteral("--if-exists"), mode});
    // The expected status is 1 even for "replace" and "skip": a symbolic link counts as an error
    // rather than as an existing file.
    QCOMPARE(r.status, 1);
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("quendrix-cli: %1: Error while saving the File. (a symbolic link stands at this name)\n")
                 .arg(out.filePath(name)));
    QCOMPARE(r.out, QByteArray());
    // The link must still point to the same target, so it was neither replaced by a file nor made
    // to point elsewhere.
    QCOMPARE(QFileInfo(out.filePath(name)).symLinkTarget(), target);
    QCOMPARE(readFile(target), dangling ? QByteArray("(none)") : QByteArray("precious"));
    // The outside folder holds exactly what it held before: nothing for the dangling case, and
    // only "victim" otherwise.
    QCOMPARE(entries(outside.path()), dangling ? QStringList() : QStringList{QStringLiteral("victim")});
    QCOMPARE(entries(out.path()), QStringList{name});
}

void TestCliFiles::aRunNeverOverwritesItself_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("twice"); // the same description given twice
    // One description gives one clash inside itself. The same description given twice makes the
    // second pass meet every name the first pass wrote.
    for (const char *mode : {"error", "replace", "skip"}) {
        QTest::addRow("%s, two tracks of one name", mode) << mode << false;
        QTest::addRow("%s, one description twice", mode) << mode << true;
    }
}

void TestCliFiles::aRunNeverOverwritesItself()
{
    QFETCH(QString, mode);
    QFETCH(bool, twice);
    QTemporaryDir out;
    QStringList args{QStringLiteral("export"), summer_};
    if (twice)
        args << summer_;
    const Run r = cli(args + QStringList{QStringLiteral("--all"), QStringLiteral("--export-folder"), out.path(),
                                         QStringLiteral("--if-exists"), mode});
    QCOMPARE(r.status, 1);
    const QString clash = out.filePath(QStringLiteral("Disc-TrkMainMovie-Str1.stl"));
    // The first stream's file stays; the later one fails and both are named.
    QVERIFY(readFile(clash).contains("first"));
    // The clashing path is printed exactly once on standard output, for the first stream that
    // wrote it.
    QCOMPARE(lines(r.out).count(clash), 1);
    const QString from = twice ? summer_ + QStringLiteral(": ") : QString();
    const QStringList said = lines(r.err);
    QCOMPARE(said.value(0),
             QStringLiteral("quendrix-cli: %1: This export has already written a file with the name "
                            "Disc-TrkMainMovie-Str1.stl for %2Main Movie / 1 (English). (%2MainMovie / 1 (English) "
                            "gives the same file name)")
                 .arg(clash, from));
    // Read a second time, the description meets the names of all three of its streams.
    QCOMPARE(said.size(), twice ? 4 : 1);
    for (const QString &line : said)
        QVERIFY2(line.contains(QStringLiteral(": This export has already written a file with the name ")), qPrintable(line));
    // Two files are written in every case: the shared Str1 name and Str2. No mode adds a third.
    QCOMPARE(lines(r.out).size(), 2);
}

void TestCliFiles::nameTemplates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("files");
    // Raw track names keep the space, so "Main Movie" and "MainMovie" no longer clash and all
    // three streams are written with status 0.
    QTest::newRow("raw names keep the tracks apart")
        << "{track}-{stream}-{language}.{ext}" << 0
        << QStringList{QStringLiteral("Main Movie-1-English.stl"), QStringLiteral("Main Movie-2-German.stl"),
                       QStringLiteral("MainMovie-1-English.stl")};
    // "{{" and "}}" stand for literal braces. "{{{disc}}}" therefore reads as a brace, the {disc}
    // field, and a brace, which gives "{Disc}".
    QTest::newRow("the description and literal braces")
        << "{description}{{{disc}}}{track}{stream}.txt" << 0
        << QStringList{QStringLiteral("Disc{Disc}Main Movie1.txt"), QStringLiteral("Disc{Disc}Main Movie2.txt"),
                       QStringLiteral("Disc{Disc}MainMovie1.txt")};
    // A template that goes up with "../", a field that is not known, and a brace left open are
    // expected to be refused with status 2 before anything is written.
    QTest::newRow("a slash of its own") << "../{track}.{ext}" << 2 << QStringList();
    QTest::newRow("an unknown field") << "{title}.{ext}" << 2 << QStringList();
    QTest::newRow("a brace left open") << "{track.{ext}" << 2 << QStringList();
}

void TestCliFiles::nameTemplates()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QStringList, files);
    QTemporaryDir out;
    const Run r = cli({QStringLiteral("export"), summer_, QStringLiteral("--all"), QStringLiteral("--export-folder"),
                       out.path(), QStringLiteral("--name"), name});
    QCOMPARE(r.status, status);
    // The expected names are sorted so that they compare with the name-sorted result of entries().
    files.sort();
    QCOMPARE(entries(out.path()), files);
    if (status == 2)
        QVERIFY2(r.err.startsWith("quendrix-cli: --name "), r.err.constData());
}

void TestCliFiles::twoExportsAtOnce()
{
    // Two runs into one folder: every file is written by exactly one of them; the other is told
    // that it exists, even when both found the name free a moment before.
    const QString description = dir_.filePath(QStringLiteral("big.dspDisc"));
    // The 100 streams make the window of the race wide enough for the two runs to compete for the
    // same names.
    QVERIFY(writeDescriptionFile(description, many(10, 10, 3)));
    // The race is run twice, each time in a new folder, because a single round might not overlap.
    for (int round = 0; round < 2; ++round) {
        QTemporaryDir out;
        QProcess a, b;
        const QStringList args{QStringLiteral("export"), description, QStringLiteral("--all"),
                               QStringLiteral("--export-folder"), out.path()};
        for (QProcess *p : {&a, &b}) {
            p->setProcessEnvironment(quendrix::test::cliEnvironment());
            // Both processes are started before either is waited for, so they run at the same
            // time.
            p->start(QStringLiteral(QUENDRIX_CLI), args);
        }
        QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
        const QStringList byA = lines(a.readAllStandardOutput()), byB = lines(b.readAllStandardOutput());
        QCOMPARE(byA.size() + byB.size(), 100);
        // No path may be printed by both runs, which would mean that both claim to have written
        // it.
        for (const QString &path : byA)
            QVERIFY2(!byB.contains(path), qPrintable(path));
        const int refused = int(lines(a.readAllStandardError()).size() + lines(b.readAllStandardError()).size());
        // Each run tries all 100 names. Together they write 100, so the names they are refused
        // must also come to 100.
        QCOMPARE(refused, 100);
        // Exactly 100 entries means no temporary file from either run is left behind.
        QCOMPARE(entries(out.path()).size(), 100); // no temporary file left
        // At least one run was refused names, so the sum of the exit codes must be 1 or more.
        QCOMPARE(a.exitCode() + b.exitCode() >= 1, true);
    }
}

void TestCliFiles::aFullDiskStopsTheRun()
{
    QTemporaryDir out;
    // Mount is declared after out, so the tmpfs is unmounted before the temporary folder is
    // removed.
    const Mount disk(out.path(), "size=64k");
    if (!disk.mounted())
        QSKIP("mounting a small file system needs root");
    const QString description = dir_.filePath(QStringLiteral("full.dspDisc"));
    // 4 tracks of 10 streams make 40 files of 40 clips each, which is far more than 64k can hold.
    QVERIFY(writeDescriptionFile(description, many(4, 10, 40)));
    const Run r = cli({QStringLiteral("export"), description, QStringLiteral("--all"), QStringLiteral("--export-folder"),
                       out.path(), QStringLiteral("--json")});
    QCOMPARE(r.status, 1);
    // One line for the file that found the disk full, one for the rest; at most the few files
    // being written alongside it add a line each.
    const QStringList said = lines(r.err);
    // The first line is the file that hit ENOSPC and the last is the summary. Up to three files
    // being written in parallel may add a line each, which gives the range of 2 to 5.
    QVERIFY2(said.size() >= 2 && said.size() <= 5, r.err.constData());
    QVERIFY2(said.first().endsWith(QStringLiteral(": Error while saving the File. (No space left on device)")),
             qPrintable(said.first()));
    QVERIFY2(said.last().startsWith(QStringLiteral("quendrix-cli: the export stopped after ")), qPrintable(said.last()));
    QVERIFY2(said.last().contains(QStringLiteral("(No space left on device): ")), qPrintable(said.last()));
    // Every file there is whole and reported written; nothing else is left.
    const QJsonObject report = QJsonDocument::fromJson(r.out).object();
    QStringList written;
    for (const QJsonValue &f : report.value(QStringLiteral("files")).toArray())
        if (f.toObject().value(QStringLiteral("status")).toString() == u"written")
            written << QFileInfo(f.toObject().value(QStringLiteral("path")).toString()).fileName();
    written.sort();
    // The entries must equal the files reported as written, so neither a partial file nor a
    // temporary one is left.
    QCOMPARE(entries(out.path()), written);
    for (const QString &name : written)
        QVERIFY(readFile(QDir(out.path()).filePath(name)).endsWith("subtitles have\r"));
    const QJsonObject stopped = report.value(QStringLiteral("stopped")).toObject();
    QCOMPARE(stopped.value(QStringLiteral("reason")).toString(), QStringLiteral("No space left on device"));
    // No stream is lost without a word: each is written, told on a line of its own, or counted.
    QCOMPARE(written.size() + (said.size() - 1) + stopped.value(QStringLiteral("filesNotWritten")).toInt(), 40);
    QCOMPARE(report.value(QStringLiteral("exitStatus")).toInt(), 1);
}

void TestCliFiles::aReadOnlyFolder()
{
    // Root may write anywhere, except on a file system mounted read-only.
    QTemporaryDir out;
    // MS_RDONLY makes the mount read-only, so writes fail even though the tests run as root.
    const Mount disk(out.path(), "size=64k", MS_RDONLY);
    if (!disk.mounted())
        QSKIP("mounting a file system needs root");
    const Run r = cli({QStringLiteral("export"), summer_, QStringLiteral("--all"), QStringLiteral("--export-folder"),
                       out.path(), QStringLiteral("--name"), QStringLiteral("{track}{stream}.{ext}")});
    QCOMPARE(r.status, 1);
    QCOMPARE(lines(r.err),
             (QStringList{QStringLiteral("quendrix-cli: %1/Main Movie1.stl: Error while saving the File. (Read-only file system)")
                              .arg(out.path()),
                          QStringLiteral("quendrix-cli: the export stopped after %1/Main Movie1.stl (Read-only file system): "
                                         "2 more files not written")
                              .arg(out.path())}));
    // No path is printed, because no file was written.
    QCOMPARE(r.out, QByteArray());
}

void TestCliFiles::standardOutputFailures_data()
{
    QTest::addColumn<QStringList>("args");
    // "FILE" and "OUT" are placeholders, replaced in standardOutputFailures with summer_ and the
    // temporary folder.
    QTest::newRow("convert") << QStringList{QStringLiteral("convert"), QStringLiteral("FILE"), QStringLiteral("--track"),
                                            QStringLiteral("MainMovie"), QStringLiteral("--stream"),
                                            QStringLiteral("1 (English)")};
    QTest::newRow("list") << QStringList{QStringLiteral("list"), QStringLiteral("FILE")};
    QTest::newRow("list --json") << QStringList{QStringLiteral("list"), QStringLiteral("FILE"), QStringLiteral("--json")};
    QTest::newRow("export --json") << QStringList{QStringLiteral("export"), QStringLiteral("FILE"),
                                                  QStringLiteral("--stream-number"), QStringLiteral("2"),
                                                  QStringLiteral("--json"), QStringLiteral("--if-exists"),
                                                  QStringLiteral("replace"), QStringLiteral("--export-folder"),
                                                  QStringLiteral("OUT")};
    // --help is included too, so that even help text checks its writes to standard output.
    QTest::newRow("help") << QStringList{QStringLiteral("--help")};
}

void TestCliFiles::standardOutputFailures()
{
    QFETCH(QStringList, args);
    QTemporaryDir out;
    args.replaceInStrings(QStringLiteral("FILE"), summer_).replaceInStrings(QStringLiteral("OUT"), out.path());
    // On Linux, every write to /dev/full fails with "no space left". The tool must report that and
    // exit with 1 rather than 0.
    const Run r = cli(args, QString(), QByteArray(), QStringLiteral("/dev/full"));
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QByteArray("quendrix-cli: standard output: No space left on device\n"));
}

void TestCliFiles::aClosedPipe_data()
{
    QTest::addColumn<QString>("command");
    // Both commands write enough to standard output to meet the closed pipe. convert writes one
    // long script, and export prints a line for each of 300 files.
    QTest::newRow("convert") << "convert long.dspDisc --track T0 --stream '1 (English)'";
    QTest::newRow("export") << "export many.dspDisc --all --export-folder out";
}

void TestCliFiles::aClosedPipe()
{
    // A reader that stops early ends the tool as it ends any filter: by SIGPIPE, 141 in a shell,
    // without a message and without leaving temporary files.
    QFETCH(QString, command);
    QTemporaryDir work;
    // The out folder must exist before the run, because the export command names it relatively.
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("out")));
    // A script far longer than a pipe holds; many files, each path printed when it is written.
    QVERIFY(writeDescriptionFile(work.filePath(QStringLiteral("long.dspDisc")), many(1, 1, 3000)));
    QVERIFY(writeDescriptionFile(work.filePath(QStringLiteral("many.dspDisc")), many(30, 10, 2)));
    // The pipe's reading end is closed before the tool starts, so that its first write finds it
    // closed whatever the machine's load; the status is as a shell reports it.
    const QByteArray said = shell(QStringLiteral("/usr/bin/python3 -c '\n"
                                                 "import os, subprocess, sys\n"
                                                 "r, w = os.pipe()\n"
                                                 "os.close(r)\n"
                                                 "p = subprocess.run(sys.argv[1:], stdout=w, stderr=open(\"err\", \"w\"))\n"
                                                 "print(128 - p.returncode if p.returncode < 0 else p.returncode)\n"
                                                 "' \"$CLI\" %1; cat err")
                                      .arg(command),
                                  work.path());
    QCOMPARE(said, QByteArray("141"));
    // Names that start with a dot are treated here as temporary files. None may be left in out.
    for (const QString &name : entries(work.filePath(QStringLiteral("out"))))
        QVERIFY2(!name.startsWith(u'.'), qPrintable(name));
}

void TestCliFiles::signalsLeaveNothing_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QByteArray>("status");
    // The expected status is 128 plus the signal number, as a shell reports it: 15 for TERM gives
    // 143, and 2 for INT gives 130.
    QTest::newRow("SIGTERM") << "TERM" << QByteArray("143");
    QTest::newRow("SIGINT") << "INT" << QByteArray("130");
}

void TestCliFiles::signalsLeaveNothing()
{
    // The tool is interrupted while it copies a description from a FIFO into its temporary file:
    // the file goes, and the shell sees the signal.
    QFETCH(QString, signal);
    QFETCH(QByteArray, status);
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("tmp")));
    QVERIFY(writeDescriptionFile(work.filePath(QStringLiteral("d.dspDisc")), many(2, 2, 20)));
    // set -m turns on job control, so bash does not start the background tool with SIGINT ignored.
    // Holding fd 3 open on the FIFO after head keeps the tool waiting for more input. The loop
    // polls for up to 200 × 0.05 s = 10 s until the temporary file appears in the private TMPDIR.
    const QByteArray said = shell(
        QStringLiteral("set -m; mkfifo fifo; export TMPDIR=$PWD/tmp; "
                       "\"$CLI\" list fifo >/dev/null 2>&1 & pid=$!; "
                       "exec 3>fifo; head -c 1000 d.dspDisc >&3; "
                       "for i in $(seq 200); do [ -n \"$(ls -A tmp)\" ] && break; sleep 0.05; done; "
                       "ls -A tmp | wc -l; kill -%1 $pid; wait $pid; echo $?; exec 3>&-; ls -A tmp | wc -l")
            .arg(signal),
        work.path());
    // The expected output is three lines: one temporary file while the tool is reading, the signal
    // status, and no file after the tool has ended.
    QCOMPARE(said.split('\n'), (QList<QByteArray>{"1", status, "0"}));
}

void TestCliFiles::standardInput()
{
    // "-" reads standard input; the export folder is then the current folder and the
    // description's name "stdin".
    QTemporaryDir work;
    const QByteArray bytes = readFile(summer_);
    // Listing the same bytes from a file and from standard input must give identical JSON.
    const Run fromFile = cli({QStringLiteral("list"), summer_, QStringLiteral("--json")});
    const Run fromInput = cli({QStringLiteral("list"), QStringLiteral("-"), QStringLiteral("--json")}, work.path(), bytes);
    QCOMPARE(fromInput.status, 0);
    QCOMPARE(fromInput.out, fromFile.out);
    const Run exported = cli({QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("--stream-number"),
                              QStringLiteral("2"), QStringLiteral("--name"), QStringLiteral("{description}-{stream}.{ext}")},
                             work.path(), bytes);
    QCOMPARE(exported.status, 0);
    // No --export-folder is given, so the file goes into the working folder. {description} is
    // "stdin" when the description comes from "-".
    QCOMPARE(lines(exported.out), QStringList{QDir(work.path()).filePath(QStringLiteral("stdin-2.stl"))});
    QVERIFY(readFile(work.filePath(QStringLiteral("stdin-2.stl"))).contains("zweite"));
    // /dev/stdin is a pipe here, read as it comes.
    const Run devStdin = cli({QStringLiteral("list"), QStringLiteral("/dev/stdin"), QStringLiteral("--json")},
                             work.path(), bytes);
    QCOMPARE(devStdin.status, 0);
    QCOMPARE(devStdin.out, fromFile.out);
    const Run twice = cli({QStringLiteral("export"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("--all")},
                          work.path(), bytes);
    // Standard input can be read only once, so giving "-" twice is a usage error with status 2.
    QCOMPARE(twice.status, 2);
}

void TestCliFiles::extensionChoosesTheFormat_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("format"); // --format; empty: none
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("start");
    // Each row gives an output name, an optional --format, the expected status, and the bytes the
    // written file must start with. "(none)" means no file may be written.
    QTest::newRow("srt") << "x.srt" << "" << 0 << QByteArray("1\r\n00:00:00,999 --> ");
    // The extension is matched without regard to case.
    QTest::newRow("SRT in capitals") << "X.SRT" << "" << 0 << QByteArray("1\r\n00:00:00,999 --> ");
    QTest::newRow("vtt") << "x.vtt" << "" << 0 << QByteArray("WEBVTT\n");
    QTest::newRow("ass") << "x.ass" << "" << 0 << QByteArray("\xEF\xBB\xBF[Script Info]");
    QTest::newRow("stl is Spruce STL") << "x.stl" << "" << 0 << QByteArray("\xEF\xBB\xBF//Quendrix");
    QTest::newRow("an unknown extension keeps STL") << "x.txt" << "" << 0 << QByteArray("\xEF\xBB\xBF//Quendrix");
    QTest::newRow("--format that agrees") << "x.srt" << "srt" << 0 << QByteArray("1\r\n");
    // A --format that disagrees with a known extension is refused with status 2, and nothing is
    // written.
    QTest::newRow("--format that contradicts") << "x.vtt" << "srt" << 2 << QByteArray("(none)");
    // With an extension the tool does not know, --format decides the format.
    QTest::newRow("--format with an unknown extension") << "x.txt" << "vtt" << 0 << QByteArray("WEBVTT\n");
    QTest::newRow("ttml") << "x.ttml" << "" << 0 << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt ");
    // EBU STL shares .stl with Spruce STL: only --format says it.
    QTest::newRow("ebu-stl with .stl") << "x.stl" << "ebu-stl" << 0 << QByteArray("850STL25.010");
    QTest::newRow("ebu-stl with .srt") << "x.srt" << "ebu-stl" << 2 << QByteArray("(none)");
}

void TestCliFiles::extensionChoosesTheFormat()
{
    QFETCH(QString, output);
    QFETCH(QString, format);
    QFETCH(int, status);
    QFETCH(QByteArray, start);
    QTemporaryDir out;
    QStringList args{QStringLiteral("convert"), summer_, QStringLiteral("--track"), QStringLiteral("MainMovie"),
                     QStringLiteral("--stream"), QStringLiteral("1 (English)"), QStringLiteral("--output"),
                     out.filePath(output)};
    // An empty format column means no --format option is passed at all.
    if (!format.isEmpty())
        args << QStringLiteral("--format") << format;
    const Run r = cli(args);
    QCOMPARE(r.status, status);
    // On failure, the first 40 bytes of the file, or the marker, are shown.
    QVERIFY2(readFile(out.filePath(output)).startsWith(start), readFile(out.filePath(output)).left(40).constData());
    // "--output -" is standard output.
    if (status == 0 && format.isEmpty()) {
        const Run toStdout = cli(args.mid(0, 6) + QStringList{QStringLiteral("--output"), QStringLiteral("-")});
        QCOMPARE(toStdout.status, 0);
        QVERIFY(toStdout.out.startsWith("//Quendrix"));
    }
}

void TestCliFiles::reportsMatchTheirSchema()
{
    // Real reports of both commands, with every kind of entry, read by a JSON Schema validator.
    QTemporaryDir out;
    // An existing file is placed under one export name, so that reports include entries for a file
    // that already exists.
    writeFile(out.filePath(QStringLiteral("Disc-TrkMainMovie-Str2.stl")), "there");
    // This description is never created, so the second report includes an entry for input that
    // cannot be read.
    const QString gone = out.filePath(QStringLiteral("gone.dspDisc"));
    // The braced list is evaluated from left to right, so the four runs happen in order and the
    // last, using skip, meets the files the earlier exports left in out.
    QList<QByteArray> reports{
        cli({QStringLiteral("list"), summer_, QStringLiteral("--json")}).out,
        cli({QStringLiteral("export"), summer_, gone, QStringLiteral("--all"), QStringLiteral("--json"),
             QStringLiteral("--export-folder"), out.path()})
            .out,
        cli({QStringLiteral("export"), summer_, QStringLiteral("--all"), QStringLiteral("--json"),
             QStringLiteral("--export-folder"), out.filePath(QStringLiteral("no/such"))})
            .out,
        cli({QStringLiteral("export"), summer_, QStringLiteral("--all"), QStringLiteral("--json"),
             QStringLiteral("--if-exists"), QStringLiteral("skip"), QStringLiteral("--export-folder"), out.path()})
            .out};
    QVERIFY(reports[2].contains("\"stopped\""));
    const QString schema = QStringLiteral(QUENDRIX_SOURCE_DIR "/docs/quendrix-cli-report.schema.json");
    for (qsizetype k = 0; k < reports.size(); ++k) {
        const QString path = out.filePath(QStringLiteral("report%1.json").arg(k));
        // The reports are written into out only after every run has finished, so they do not
        // change what the exports saw.
        writeFile(path, reports[k]);
        QProcess p;
        // The schema is first checked as valid Draft 2020-12 and only then used to validate the
        // report. A failure in either step gives a nonzero exit code, and its message is shown.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import json, sys, jsonschema\n"
                                "schema = json.load(open(sys.argv[1]))\n"
                                "jsonschema.Draft202012Validator.check_schema(schema)\n"
                                "jsonschema.validate(json.load(open(sys.argv[2])), schema,"
                                " cls=jsonschema.Draft202012Validator)\n"),
                 schema, path});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    }
}

void TestCliFiles::controlCharactersOnATerminal()
{
    // A track name with a line break and an escape sequence: a terminal shows it escaped, as ls
    // does; a pipe and the JSON report get it exactly.
    QTemporaryDir work;
    Description d = twoTracksOneName();
    // The name holds a newline and an ANSI escape that would turn a terminal's text red.
    d.tracks[0].name = QStringLiteral("Evil\n\x1B[31mred");
    QVERIFY(writeDescriptionFile(work.filePath(QStringLiteral("e.dspDisc")), d));
    const QByteArray onTerminal =
        shell(QStringLiteral("script -qec '\"$CLI\" list e.dspDisc 2>/dev/null' /dev/null | tr -d '\\r'"), work.path());
    // On a terminal, the name is shown in the $'...' form that ls uses, with \n and \e, so no raw
    // escape byte reaches the screen.
    QVERIFY2(onTerminal.contains("  $'Evil\\n\\e[31mred'\n"), onTerminal.constData());
    QVERIFY(!onTerminal.contains('\x1B'));
    const Run piped = cli({QStringLiteral("list"), QStringLiteral("e.dspDisc")}, work.path());
    // Through a pipe the name is printed byte for byte, so scripts that read the output see the
    // real name.
    QVERIFY(piped.out.contains("  Evil\n\x1B[31mred\n"));
    const Run json = cli({QStringLiteral("list"), QStringLiteral("e.dspDisc"), QStringLiteral("--json")}, work.path());
    QCOMPARE(QJsonDocument::fromJson(json.out).object().value(QStringLiteral("tracks")).toArray().first().toObject()
                 .value(QStringLiteral("name")).toString(),
             d.tracks[0].name);
}

void TestCliFiles::binaryOnStandardOutput()
{
    // EBU STL goes to a pipe or a file as it is, but never to a terminal.
    const QStringList args{QStringLiteral("convert"), summer_, QStringLiteral("--track"), QStringLiteral("MainMovie"),
                           QStringLiteral("--stream"), QStringLiteral("1 (English)"), QStringLiteral("--format"),
                           QStringLiteral("ebu-stl")};
    const Run piped = cli(args);
    QCOMPARE(piped.status, 0);
    QVERIFY(piped.out.startsWith("850STL25.010"));
    // The expected size is one 1024-byte header block plus one 128-byte block for the single clip
    // of this stream.
    QCOMPARE(piped.out.size(), 1024 + 128);
    // The tool runs under script so that its standard output is a terminal. The echo inside the
    // session captures the tool's own status.
    const QByteArray onTerminal = shell(QStringLiteral("script -qec '\"$CLI\" convert \"%1\" --track MainMovie --stream "
                                                       "\"1 (English)\" --format ebu-stl; echo \"status $?\"' /dev/null "
                                                       "| tr -d '\\r'")
                                            .arg(summer_),
                                        dir_.path());
    // Binary output to a terminal is refused with status 2, and an explanation is given.
    QVERIFY2(onTerminal.endsWith("status 2"), onTerminal.constData());
    QVERIFY2(onTerminal.contains("EBU STL is binary"), onTerminal.constData());
    // The check ensures that no part of the binary header was written before the refusal.
    QVERIFY(!onTerminal.contains("STL25.01"));
}

void TestCliFiles::charactersOutsideTheTable()
{
    // Characters EBU STL's Latin table lacks are counted on standard error and in the report.
    QTemporaryDir work;
    Description d = twoTracksOneName();
    d.tracks[0].streams[0].clips = {textClip("\xE2\x80\x9EHallo\xE2\x80\x9C \xE2\x98\x83 \xE2\x98\x83")}; // „Hallo“ ☃ ☃
    QVERIFY(writeDescriptionFile(work.filePath(QStringLiteral("c.dspDisc")), d));
    // No --export-folder is given, so the file is written into the working folder. The name is the
    // usual Disc-TrkMainMovie-Str1.stl.
    const Run r = cli({QStringLiteral("export"), QStringLiteral("c.dspDisc"), QStringLiteral("--track"),
                       QStringLiteral("Main Movie"), QStringLiteral("--stream"), QStringLiteral("1 (English)"),
                       QStringLiteral("--format"), QStringLiteral("ebu-stl"), QStringLiteral("--json")},
                      work.path());
    QCOMPARE(r.status, 0);
    // The count is of occurrences: „ once and ☃ twice make 3. “ is not counted.
    QVERIFY2(r.err.contains("3 characters of Disc-TrkMainMovie-Str1.stl not in the character table of EBU STL"),
             r.err.constData());
    const QJsonObject file = QJsonDocument::fromJson(r.out).object().value(QStringLiteral("files")).toArray().first().toObject();
    QCOMPARE(file.value(QStringLiteral("charactersLeftOut")).toInt(), 3);
    // missingCharacters lists each missing character once, in order of first appearance, so the
    // three occurrences give two characters.
    QCOMPARE(file.value(QStringLiteral("missingCharacters")).toString(), QStringLiteral("\u201E\u2603"));
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_clifiles.moc"
