// quendrix-cli as scripts use it: its output, files, messages and exit status.

#include "clirun.h"
#include "filesizelimit.h"
#include "fixturebuilder.h"

#include <QtTest>

using namespace quendrix::fixture;

namespace {

using Run = quendrix::test::CliRun;

// Runs the tool with empty standard input and its standard output captured in `out`, since no
// output file is passed on to runCli.
Run cli(const QStringList &args, const QString &workDir = QString())
{
    return quendrix::test::runCli(args, workDir);
}

// Builds the description that most tests share: disc "Summer Trip", track Main Movie with streams
// 1 (English, four clips) and 2 (German, one clip), and track Extras with stream 1 (English, one
// clip). That makes six clips and three streams, the counts the listing and export tests expect.
Description sample()
{
    Description d;
    d.discName = QStringLiteral("Summer Trip");
    Track main;
    main.name = QStringLiteral("Main Movie");
    Clip graphic = textClip("", 200);
    // The quotes are part of the stored graphic path; convertToStandardOutput expects the script
    // line to show the path without them.
    graphic.graphic = QStringLiteral("\"/Volumes/Subs/Main/0001.tif\"");
    // A clip with both text and a graphic.
    Clip both = textClip("Caption", 300);
    both.graphic = QStringLiteral("/Volumes/Subs/Main/0002.tif");
    // The UTF-8 escape is closed before "ber" because a \x escape takes every hex digit that
    // follows it, and 'b' and 'e' are hex digits.
    main.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"),
                           {textClip("Hello", 25), textClip("Two\nlines", 100), graphic, both}},
                    Stream{QStringLiteral("2"), QStringLiteral("German"), {textClip("\xC3\x9C" "ber", 25)}}};
    Track extras;
    extras.name = QStringLiteral("Extras");
    // Only Extras names a resolution. The listing still reports NTSC 720 x 480 at 29,97i for the
    // disc.
    extras.resolution = QStringLiteral("DVDResolution720x480at2997i");
    extras.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("Bonus", 30)}}};
    d.tracks = {main, extras};
    return d;
}

// Gives an empty array when the file cannot be opened, so a file that is missing compares as empty
// instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every slot runs quendrix-cli as a separate process through cli() and checks only its exit
// status, its output streams and the files it leaves. Each _data slot feeds rows to the slot of
// the same name.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void forcedAndPalette_data();
    void forcedAndPalette();
    void emptyClipsReported();
    void listAsText();
    void listAsJson();
    void trackDescriptionsAndFrameRates_data();
    void trackDescriptionsAndFrameRates();
    void convertToStandardOutput_data();
    void convertToStandardOutput();
    void convertToFile();
    void exports_data();
    void exports();
    void existingFiles_data();
    void existingFiles();
    void exportFailures_data();
    void exportFailures();
    void severalDescriptions_data();
    void severalDescriptions();
    void jsonReport_data();
    void jsonReport();
    void formats_data();
    void formats();
    void usageErrors_data();
    void usageErrors();
    void loadFailures_data();
    void loadFailures();
    void help();

private:
    // Holds the shared description written by initTestCase. Other tests add their own files here
    // too, such as Trailer.dspTrack, forced.dspDisc and one bad-*.dspDisc per load-failure row.
    QTemporaryDir dir_;
    QString file_;
};

// The file name contains a space and must reach the tool as one argument. Export names still come
// from the disc name: exportFailures writes the same description as in.dspDisc and still expects
// SummerTrip-… files.
void TestCli::initTestCase()
{
    QVERIFY(dir_.isValid());
    file_ = dir_.filePath(QStringLiteral("Summer Trip.dspDisc"));
    QVERIFY(writeDescriptionFile(file_, sample()));
}

// Compares the exact bytes. The frame rate uses a decimal comma even under the C locale that
// runCli sets. Languages and stream numbers appear once each, although English and 1 belong to two
// streams.
void TestCli::listAsText()
{
    const Run r = cli({QStringLiteral("list"), file_});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.out, QByteArray("Disc: Summer Trip\n"
                               "Format: NTSC 720 x 480\n"
                               "Frame rate: 29,97i\n"
                               "Subtitle clips: 6\n"
                               "Video tracks:\n"
                               "  Main Movie\n"
                               "    1 (English)\n"
                               "    2 (German)\n"
                               "  Extras\n"
                               "    1 (English)\n"
                               "Languages:\n"
                               "  English\n"
                               "  German\n"
                               "Stream numbers:\n"
                               "  1\n"
                               "  2\n"));
}

// The same facts as listAsText, as JSON. Each stream's label is "number (language)", the text that
// --stream takes.
void TestCli::listAsJson()
{
    const Run r = cli({QStringLiteral("list"), file_, QStringLiteral("--json")});
    QCOMPARE(r.status, 0);
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(o.value(QStringLiteral("disc")).toString(), QStringLiteral("Summer Trip"));
    QCOMPARE(o.value(QStringLiteral("format")).toString(), QStringLiteral("NTSC 720 x 480"));
    // The frame rate as text keeps the comma; framesPerSecond below carries it as a number.
    QCOMPARE(o.value(QStringLiteral("frameRate")).toString(), QStringLiteral("29,97i"));
    QCOMPARE(o.value(QStringLiteral("clips")).toInt(), 6);
    const QJsonArray tracks = o.value(QStringLiteral("tracks")).toArray();
    QCOMPARE(tracks.size(), 2);
    QCOMPARE(tracks[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Main Movie"));
    const auto stream = [](const char *number, const char *language) {
        return QJsonObject{{QStringLiteral("number"), QLatin1String(number)},
                           {QStringLiteral("language"), QLatin1String(language)},
                           {QStringLiteral("label"), QStringLiteral("%1 (%2)").arg(QLatin1String(number), QLatin1String(language))}};
    };
    QCOMPARE(tracks[0].toObject().value(QStringLiteral("streams")).toArray(),
             (QJsonArray{stream("1", "English"), stream("2", "German")}));
    QCOMPARE(tracks[1].toObject().value(QStringLiteral("streams")).toArray(), QJsonArray{stream("1", "English")});
    QCOMPARE(o.value(QStringLiteral("schemaVersion")).toInt(), 1);
    // QCOMPARE compares doubles fuzzily, so 29.97 read back from JSON matches.
    QCOMPARE(o.value(QStringLiteral("framesPerSecond")).toDouble(), 29.97);
    QCOMPARE(o.value(QStringLiteral("languages")).toVariant().toStringList(),
             (QStringList{QStringLiteral("English"), QStringLiteral("German")}));
    QCOMPARE(o.value(QStringLiteral("streamNumbers")).toVariant().toStringList(),
             (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// One row per resolution. The clip's start in ticks is set so that the script line shows the given
// timecodes. The frame field runs up to the rate minus one: 29 at 29.97, 49 at 50p.
void TestCli::trackDescriptionsAndFrameRates_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<qint64>("startTicks");
    QTest::addColumn<QByteArray>("listed");
    QTest::addColumn<QByteArray>("clipLine");
    QTest::newRow("25i") << "DVDResolution720x576at25i" << qint64(98852400000)
                         << QByteArray("Format: PAL 720 x 576\nFrame rate: 25i\n") << QByteArray("01:01:01:05\t,\t01:01:03:05\t,\tHi\r");
    QTest::newRow("29.97i") << "DVDResolution720x480at2997i" << qint64(27027000)
                            << QByteArray("Format: NTSC 720 x 480\nFrame rate: 29,97i\n") << QByteArray("00:00:01:00\t,\t00:00:02:29\t,\tHi\r");
    QTest::newRow("50p") << "DVDResolution720x576at50p" << qint64(53460000)
                         << QByteArray("Format: PAL 720 x 576\nFrame rate: 50p\n") << QByteArray("00:00:01:49\t,\t00:00:03:49\t,\tHi\r");
    QTest::newRow("59.94p") << "DVDResolution1280x720at5994p" << qint64(27477450)
                            << QByteArray("Format: NTSC 1280 x 720\nFrame rate: 59,94p\n") << QByteArray("00:00:01:01\t,\t00:00:03:00\t,\tHi\r");
}

// Writes a track-only description with one clip "Hi" at the row's start. It checks the first lines
// of the listing and the last line of the converted script.
void TestCli::trackDescriptionsAndFrameRates()
{
    QFETCH(QString, resolution);
    QFETCH(qint64, startTicks);
    QFETCH(QByteArray, listed);
    QFETCH(QByteArray, clipLine);
    Clip c = textClip("Hi", 0);
    c.startTicks = startTicks;
    // The listing reports the disc as "Disc", since singleStream sets no disc name of its own
    // here. The stream is addressed as "1 (English)" below.
    Description d = singleStream({c}, resolution, QStringLiteral("Trailer"));
    d.trackOnly = true;
    // Each row overwrites the same file.
    const QString path = dir_.filePath(QStringLiteral("Trailer.dspTrack"));
    QVERIFY(writeDescriptionFile(path, d));
    const Run listing = cli({QStringLiteral("list"), path});
    QCOMPARE(listing.status, 0);
    // The format and frame-rate lines must follow the disc line directly.
    QVERIFY(listing.out.startsWith("Disc: Disc\n" + listed));
    const Run script = cli({QStringLiteral("convert"), path, QStringLiteral("--track"), QStringLiteral("Trailer"),
                            QStringLiteral("--stream"), QStringLiteral("1 (English)")});
    QCOMPARE(script.status, 0);
    // Each script line ends in a bare carriage return. On failure the last 60 bytes are printed.
    QVERIFY2(script.out.endsWith(clipLine), script.out.right(60).constData());
}

// The separator sets what stands between the fields. Tab and space surround the commas. None joins
// the timecodes directly but keeps one space before the clip's text.
void TestCli::convertToStandardOutput_data()
{
    QTest::addColumn<QStringList>("separator");
    QTest::addColumn<QByteArray>("fontLine");
    QTest::addColumn<QByteArray>("firstClip");
    QTest::addColumn<QByteArray>("graphicLine");
    QTest::newRow("default is tab") << QStringList{} << QByteArray("$FontName\t=\tArial\r")
                                    << QByteArray("00:00:01:00\t,\t00:00:03:00\t,\tHello\r")
                                    << QByteArray("00:00:08:00\t,\t00:00:10:00\t,\t<<graphic>>/Volumes/Subs/Main/0001.tif\r");
    QTest::newRow("space") << QStringList{QStringLiteral("--separator"), QStringLiteral("space")}
                           << QByteArray("$FontName = Arial\r") << QByteArray("00:00:01:00 , 00:00:03:00 , Hello\r")
                           << QByteArray("00:00:08:00 , 00:00:10:00 , <<graphic>>/Volumes/Subs/Main/0001.tif\r");
    QTest::newRow("none") << QStringList{QStringLiteral("--separator"), QStringLiteral("none")}
                          << QByteArray("$FontName=Arial\r") << QByteArray("00:00:01:00,00:00:03:00, Hello\r")
                          << QByteArray("00:00:08:00,00:00:10:00, <<graphic>>/Volumes/Subs/Main/0001.tif\r");
}

// The track is given in lower case ("main movie"), so track names match without regard to case.
void TestCli::convertToStandardOutput()
{
    QFETCH(QStringList, separator);
    QFETCH(QByteArray, fontLine);
    QFETCH(QByteArray, firstClip);
    QFETCH(QByteArray, graphicLine);
    const QStringList args = QStringList{QStringLiteral("convert"),  file_,
                                         QStringLiteral("--track"),  QStringLiteral("main movie"),
                                         QStringLiteral("--stream"), QStringLiteral("1 (English)")}
                             + separator;
    const Run r = cli(args);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    // The header's fixed beginning; the escape is a UTF-8 sign. The rest of the header is kept
    // stable by the environment that runCli sets.
    QVERIFY(r.out.startsWith("//Quendrix 0.2.1 \xC2\xA9 2026 "));
    // Lines end in a carriage return only, so no line feed may appear anywhere.
    QVERIFY(!r.out.contains('\n'));
    QVERIFY(r.out.contains(fontLine));
    QVERIFY(r.out.contains(firstClip));
    QVERIFY(r.out.contains(graphicLine));
    // A clip's line break is written as '|'.
    QVERIFY(r.out.contains("Two|lines\r"));
    QVERIFY(r.out.contains("// !!! ACHTUNG !!! \r"));
    QVERIFY(r.out.contains("<<graphic>>\r\r//Font\r"));
    QCOMPARE(cli(args).out, r.out); // SOURCE_DATE_EPOCH makes the output reproducible
}

// Writes the German stream once to standard output and once to a file with --output. The file
// holds the same bytes after a three-byte UTF-8 byte-order mark; standard output has no mark.
void TestCli::convertToFile()
{
    const QString out = dir_.filePath(QStringLiteral("one.stl"));
    const QStringList args{QStringLiteral("convert"),  file_,
                           QStringLiteral("--track"),  QStringLiteral("Main Movie"),
                           QStringLiteral("--stream"), QStringLiteral("2 (German)")};
    const Run r = cli(args + QStringList{QStringLiteral("--output"), out});
    QCOMPARE(r.status, 0);
    const QByteArray script = cli(args).out;
    // The German text's two-byte letter comes through as UTF-8.
    QVERIFY(script.contains("\xC3\x9C" "ber\r"));
    QCOMPARE(readFile(out), QByteArray("\xEF\xBB\xBF") + script);
}

// Each selection with the files it must produce, in the order they are printed. A name is the disc
// name, "Trk" plus the track name and "Str" plus the stream number, all without spaces. --language
// matches "english" in any case.
void TestCli::exports_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("all") << QStringList{QStringLiteral("--all")}
                         << QStringList{QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"),
                                        QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl"),
                                        QStringLiteral("SummerTrip-TrkExtras-Str1.stl")};
    QTest::newRow("language") << QStringList{QStringLiteral("--language"), QStringLiteral("english")}
                              << QStringList{QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"),
                                             QStringLiteral("SummerTrip-TrkExtras-Str1.stl")};
    QTest::newRow("stream number") << QStringList{QStringLiteral("--stream-number"), QStringLiteral("2")}
                                   << QStringList{QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl")};
    QTest::newRow("one stream") << QStringList{QStringLiteral("--track"), QStringLiteral("Extras"),
                                               QStringLiteral("--stream"), QStringLiteral("1 (English)")}
                                << QStringList{QStringLiteral("SummerTrip-TrkExtras-Str1.stl")};
}

// Each written file's full path is printed on its own line of standard output, in stream order.
// Every file starts with the byte-order mark and the script header.
void TestCli::exports()
{
    QFETCH(QStringList, selection);
    QFETCH(QStringList, files);
    QTemporaryDir out;
    const Run r =
        cli(QStringList{QStringLiteral("export"), file_, QStringLiteral("--export-folder"), out.path()} + selection);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QByteArray());
    QStringList printed;
    for (const QString &f : files)
        printed << QDir(out.path()).filePath(f);
    QCOMPARE(QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts), printed);
    for (const QString &p : printed)
        QVERIFY(readFile(p).startsWith("\xEF\xBB\xBF//Quendrix"));
}

// An empty mode passes no --if-exists; the default then reports the clash and ends with status 1.
void TestCli::existingFiles_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("message");
    QTest::newRow("error (default)") << "" << 1 << false << true;
    QTest::newRow("skip") << "skip" << 0 << false << false;
    QTest::newRow("replace") << "replace" << 0 << true << false;
}

// Puts "keep me" where Main Movie's stream 2 would be written, then exports all three streams. The
// mode decides whether that file is replaced, whether a message appears and which status comes
// back.
void TestCli::existingFiles()
{
    QFETCH(QString, mode);
    QFETCH(int, status);
    QFETCH(bool, replaced);
    QFETCH(bool, message);
    QTemporaryDir out;
    const QString existing = QDir(out.path()).filePath(QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl"));
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QStringList args{QStringLiteral("export"), file_, QStringLiteral("--all"), QStringLiteral("--export-folder"),
                     out.path()};
    if (!mode.isEmpty())
        args << QStringLiteral("--if-exists") << mode;
    const Run r = cli(args);
    QCOMPARE(r.status, status);
    QCOMPARE(readFile(existing) != "keep me", replaced);
    QCOMPARE(r.err.contains("It exists already a file with the name SummerTrip-TrkMainMovie-Str2.stl"), message);
    // The other streams are written either way.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 3);
    // Only files actually written are printed: three when the existing one is replaced, two when
    // it is skipped or refused.
    QCOMPARE(r.out.count('\n'), replaced ? 3 : 2);
}

// Missing folder and folder-is-a-file fail every stream and are told as the first failure plus one
// summary line. The 16-byte limit fails each of the three writes on its own line. A 300-letter
// track name makes only Main Movie's two names too long; Extras still fits, so there are 2
// failures.
void TestCli::exportFailures_data()
{
    QTest::addColumn<QString>("folder"); // the export folder under a temporary folder; FILE: the description
    QTest::addColumn<bool>("full");      // a size limit stops every write
    QTest::addColumn<QString>("track");  // the first track's name
    QTest::addColumn<int>("failures");   // of the three streams
    QTest::addColumn<QString>("reason"); // of every failure
    QTest::addColumn<bool>("stops");     // the folder takes no file: one line for those not tried
    QTest::newRow("missing folder") << "no/such/folder" << false << "Main Movie" << 3 << "No such file or directory"
                                    << true;
    QTest::newRow("folder is a file") << "FILE" << false << "Main Movie" << 3 << "Not a directory" << true;
    QTest::newRow("file size limit") << "" << true << "Main Movie" << 3 << "File too large" << false;
    QTest::newRow("name too long") << "" << false << QString(300, u'x') << 2 << "File name too long" << false;
}

// Exports all three streams with --if-exists replace under each failure. It checks the messages,
// the files that are printed, and that neither the description nor the existing file is harmed.
void TestCli::exportFailures()
{
    QFETCH(QString, folder);
    QFETCH(bool, full);
    QFETCH(QString, track);
    QFETCH(int, failures);
    QFETCH(QString, reason);
    QFETCH(bool, stops);
    QTemporaryDir out;
    Description d = sample();
    // Renaming the first track changes only Main Movie's two file names.
    d.tracks[0].name = track;
    const QString description = out.filePath(QStringLiteral("in.dspDisc"));
    QVERIFY(writeDescriptionFile(description, d));
    // Kept to prove the description is untouched, above all in the FILE row, where it also serves
    // as the export folder.
    const QByteArray original = readFile(description);
    const QString exportFolder = folder == u"FILE" ? description : out.filePath(folder);
    // A file that --if-exists replace would overwrite; a failed write keeps it whole.
    const QString existing = out.filePath(QStringLiteral("SummerTrip-TrkExtras-Str1.stl"));
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }

    // The limit is inherited by the tool, and so is the ignored signal.
    Run r;
    {
        // Skips before any limit is set, so a system without limits never starts the tool in the
        // full row.
        if (full && !quendrix::test::FileSizeLimit::available)
            QSKIP("This system has no file size limits to stand in for a full disk.");
        // 16 bytes is less than a written file's byte-order mark and header, so in the full row no
        // file can be completed. kNone installs no size limit but still ignores SIGXFSZ, so the
        // tool runs the same way in every row. The limit ends with this block, before the checks
        // below.
        const quendrix::test::FileSizeLimit limit(full ? 16 : quendrix::test::FileSizeLimit::kNone);
        QVERIFY(limit.active());
        r = cli({QStringLiteral("export"), description, QStringLiteral("--all"), QStringLiteral("--export-folder"),
                 exportFolder, QStringLiteral("--if-exists"), QStringLiteral("replace")});
    }

    // Any failed file makes the status 1.
    QCOMPARE(r.status, 1);
    // Each failure names its file and the system's reason; a folder that takes no file is told
    // once, with one line for the files after it.
    const QStringList lines = QString::fromUtf8(r.err).split(u'\n', Qt::SkipEmptyParts);
    // A stop gives exactly two lines, the first failure and the summary. Otherwise there is one
    // line per failed file.
    QCOMPARE(lines.size(), stops ? 2 : failures);
    // The first failure is always stream 1 of the first track, e.g.
    // "…/SummerTrip-TrkMainMovie-Str1.stl" for "Main Movie". Spaces are removed from a copy of the
    // track name.
    const QString first = QStringLiteral("quendrix-cli: %1/SummerTrip-Trk%2-Str1.stl").arg(exportFolder, QString(track).remove(u' '));
    QVERIFY2(lines[0].startsWith(first), qPrintable(lines[0]));
    for (const QString &line : lines.mid(0, stops ? 1 : failures))
        QVERIFY2(line.startsWith(QStringLiteral("quendrix-cli: ") + exportFolder + QLatin1Char('/'))
                     && line.endsWith(QStringLiteral(": Error while saving the File. (%1)").arg(reason)),
                 qPrintable(line));
    // mid(14) drops the "quendrix-cli: " prefix (12 letters plus ": "), leaving the path. The two
    // files after the first are counted as not written.
    if (stops)
        QCOMPARE(lines[1], QStringLiteral("quendrix-cli: the export stopped after %1 (%2): 2 more files not written")
                               .arg(first.mid(14), reason));
    // Standard output lists only written files: 0 in three of the rows, and 1 when only Extras
    // fits its name.
    QCOMPARE(int(r.out.count('\n')), 3 - failures);
    QCOMPARE(readFile(description), original);
    // Only the one stream whose name fits is written, over the existing file.
    QCOMPARE(readFile(existing).startsWith("\xEF\xBB\xBF//Quendrix"), failures < 3);
    QCOMPARE(readFile(existing) == "keep me", failures == 3);
    // The folder keeps only the pre-made Extras file and the description. Failed writes leave no
    // partial file, and a missing export folder is not created.
    QStringList left = QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("SummerTrip-TrkExtras-Str1.stl"), QStringLiteral("in.dspDisc")}));
}

// A second description: another disc, whose only stream is French.
Description frenchOnly()
{
    // A 25i description of one track "Film" with one clip. After renaming, its one stream exports
    // as WinterTrip-TrkFilm-Str1.stl and matches only --language french.
    Description d = singleStream({textClip("Bonjour", 25)}, QStringLiteral("DVDResolution720x576at25i"),
                                 QStringLiteral("Film"));
    d.discName = QStringLiteral("Winter Trip");
    d.tracks[0].streams[0].language = QStringLiteral("French");
    return d;
}

// Each row exports several descriptions in the given order. Messages follow that order. A
// description that fails or lacks the selection makes the status 1 while the others are still
// written. When none yields a file the status is 2, with the --help hint. The same description
// named twice is reported twice.
void TestCli::severalDescriptions_data()
{
    // The descriptions: SUMMER (sample()), WINTER (frenchOnly()), MISSING (no such file),
    // BROKEN (not XML).
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("two, all") << QStringList{QStringLiteral("SUMMER"), QStringLiteral("WINTER")}
                              << QStringList{QStringLiteral("--all")} << 0
                              << QStringList{QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"),
                                             QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl"),
                                             QStringLiteral("SummerTrip-TrkExtras-Str1.stl"),
                                             QStringLiteral("WinterTrip-TrkFilm-Str1.stl")}
                              << QByteArray();
    QTest::newRow("a missing one between")
        << QStringList{QStringLiteral("WINTER"), QStringLiteral("MISSING"), QStringLiteral("SUMMER")}
        << QStringList{QStringLiteral("--stream-number"), QStringLiteral("2")} << 1
        << QStringList{QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl")}
        << QByteArray("quendrix-cli: WINTER has no subtitle stream '2'\n"
                      "quendrix-cli: MISSING: cannot read the description (No such file or directory)\n");
    QTest::newRow("a broken one first") << QStringList{QStringLiteral("BROKEN"), QStringLiteral("WINTER")}
                                        << QStringList{QStringLiteral("--language"), QStringLiteral("french")} << 1
                                        << QStringList{QStringLiteral("WinterTrip-TrkFilm-Str1.stl")}
                                        << QByteArray("quendrix-cli: BROKEN: Error while loading File: \n\nError in Line 1\n"
                                                      "Error in Node No document element found\n");
    QTest::newRow("one lacks the language")
        << QStringList{QStringLiteral("SUMMER"), QStringLiteral("WINTER")}
        << QStringList{QStringLiteral("--language"), QStringLiteral("German")} << 1
        << QStringList{QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl")}
        << QByteArray("quendrix-cli: WINTER has no subtitle stream in language 'German'\n");
    QTest::newRow("none has the language")
        << QStringList{QStringLiteral("WINTER"), QStringLiteral("WINTER")}
        << QStringList{QStringLiteral("--language"), QStringLiteral("German")} << 2 << QStringList{}
        << QByteArray("quendrix-cli: WINTER has no subtitle stream in language 'German'\n"
                      "quendrix-cli: WINTER has no subtitle stream in language 'German'\n"
                      "Try 'quendrix-cli --help' for more information.\n");
}

// Writes SUMMER, WINTER and an empty BROKEN file, leaves MISSING absent, and runs one export over
// the row's list. It compares the exact error text, the printed paths and the files in the folder.
void TestCli::severalDescriptions()
{
    QFETCH(QStringList, descriptions);
    QFETCH(QStringList, selection);
    QFETCH(int, status);
    QFETCH(QStringList, written);
    QFETCH(QByteArray, err);
    QTemporaryDir in;
    QTemporaryDir out;
    const QMap<QString, QString> paths{{QStringLiteral("SUMMER"), in.filePath(QStringLiteral("Summer Trip.dspDisc"))},
                                       {QStringLiteral("WINTER"), in.filePath(QStringLiteral("Winter Trip.dspDisc"))},
                                       {QStringLiteral("MISSING"), in.filePath(QStringLiteral("gone.dspDisc"))},
                                       {QStringLiteral("BROKEN"), in.filePath(QStringLiteral("broken.dspDisc"))}};
    QVERIFY(writeDescriptionFile(paths[QStringLiteral("SUMMER")], sample()));
    QVERIFY(writeDescriptionFile(paths[QStringLiteral("WINTER")], frenchOnly()));
    {
        QFile f(paths[QStringLiteral("BROKEN")]);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList args{QStringLiteral("export")};
    // std::as_const keeps the range loop from detaching the fetched list.
    for (const QString &d : std::as_const(descriptions))
        args << paths[d];
    // Turns the tokens in the expected error text into the real paths, e.g. "MISSING: cannot
    // read…" becomes "<in>/gone.dspDisc: cannot read…".
    for (auto it = paths.cbegin(); it != paths.cend(); ++it)
        err.replace(it.key().toUtf8(), it.value().toUtf8());
    const Run r = cli(args + selection + QStringList{QStringLiteral("--export-folder"), out.path()});
    QCOMPARE(r.status, status);
    QCOMPARE(r.err, err);
    QStringList printed;
    for (const QString &f : std::as_const(written))
        printed << QDir(out.path()).filePath(f);
    QCOMPARE(QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts), printed);
    // Sorted on both sides, since the folder listing and the expected list need not share an
    // order.
    QStringList files = QDir(out.path()).entryList(QDir::Files);
    QStringList expected = written;
    files.sort();
    expected.sort();
    QCOMPARE(files, expected);
}

// Covers the report of each --if-exists mode for the stream whose file exists already. STL keeps
// graphic clips (0 left out); SubRip and ASS leave out stream 1's one graphic-only clip. A missing
// description after the first makes the status 1, even though every file is written.
void TestCli::jsonReport_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("mode");           // --if-exists
    QTest::addColumn<bool>("missing");           // a description that does not exist follows
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("existingStatus"); // of the file that exists already (stream 2)
    QTest::addColumn<QString>("existingMessage");
    QTest::addColumn<int>("leftOut");            // graphic clips left out of stream 1
    QTest::newRow("error") << "stl" << "error" << false << 1 << "failed"
                           << "It exists already a file with the name SummerTrip-TrkMainMovie-Str2.stl" << 0;
    QTest::newRow("skip") << "stl" << "skip" << false << 0 << "skipped" << "" << 0;
    QTest::newRow("replace") << "stl" << "replace" << false << 0 << "written" << "" << 0;
    QTest::newRow("replace, a description missing") << "stl" << "replace" << true << 1 << "written" << "" << 0;
    QTest::newRow("SubRip, error") << "srt" << "error" << false << 1 << "failed"
                                   << "It exists already a file with the name SummerTrip-TrkMainMovie-Str2.srt" << 1;
    QTest::newRow("ASS, replace") << "ass" << "replace" << false << 0 << "written" << "" << 1;
}

// Runs export --all --json and rebuilds the whole expected report: the top-level counters, one
// entry per description and one per stream file. Both lists are compared as whole JSON arrays.
void TestCli::jsonReport()
{
    QFETCH(QString, format);
    QFETCH(QString, mode);
    QFETCH(bool, missing);
    QFETCH(int, status);
    QFETCH(QString, existingStatus);
    QFETCH(QString, existingMessage);
    QFETCH(int, leftOut);
    QTemporaryDir out;
    const QDir folder(out.path());
    const QString gone = out.filePath(QStringLiteral("gone.dspDisc"));
    {
        // The existing file carries the row's format extension, so it clashes with stream 2's name
        // in that format.
        QFile f(folder.filePath(QStringLiteral("SummerTrip-TrkMainMovie-Str2.") + format));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    QStringList args{QStringLiteral("export"), file_};
    if (missing)
        args << gone;
    const Run r =
        cli(args
            + QStringList{QStringLiteral("--all"), QStringLiteral("--json"), QStringLiteral("--format"), format,
                          QStringLiteral("--if-exists"), mode, QStringLiteral("--export-folder"), out.path()});
    QCOMPARE(r.status, status);
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject::keys() is sorted, so this checks that exactly these keys are present and no
    // others.
    QCOMPARE(o.keys(),
             (QStringList{QStringLiteral("descriptions"), QStringLiteral("emptyClipsLeftOut"), QStringLiteral("exitStatus"),
                          QStringLiteral("files"), QStringLiteral("format"), QStringLiteral("graphicClipsLeftOut"),
                          QStringLiteral("schemaVersion")}));
    QCOMPARE(o.value(QStringLiteral("schemaVersion")).toInt(), 1);
    QCOMPARE(o.value(QStringLiteral("exitStatus")).toInt(), status);
    QCOMPARE(o.value(QStringLiteral("format")).toString(), format);
    QCOMPARE(o.value(QStringLiteral("graphicClipsLeftOut")).toInt(), leftOut);
    QCOMPARE(o.value(QStringLiteral("emptyClipsLeftOut")).toInt(), 0);

    QJsonArray descriptions{
        QJsonObject{{QStringLiteral("description"), file_}, {QStringLiteral("status"), QStringLiteral("loaded")}}};
    // A description that cannot be read is reported with status "failed" and both a message and a
    // reason. It adds no file entries.
    if (missing)
        descriptions.append(QJsonObject{{QStringLiteral("description"), gone},
                                        {QStringLiteral("status"), QStringLiteral("failed")},
                                        {QStringLiteral("message"), QStringLiteral("Error while saving the File.")},
                                        {QStringLiteral("reason"), QStringLiteral("No such file or directory")}});
    QCOMPARE(o.value(QStringLiteral("descriptions")).toArray(), descriptions);

    // Expected entries in export order. "clips" stays 4 for Main Movie stream 1 even when a
    // graphic clip is left out; that clip is counted in graphicClipsLeftOut.
    const struct {
        const char *track, *number, *language, *name;
        int clips, leftOut;
    } streams[] = {{"Main Movie", "1", "English", "SummerTrip-TrkMainMovie-Str1.", 4, leftOut},
                   {"Main Movie", "2", "German", "SummerTrip-TrkMainMovie-Str2.", 1, 0},
                   {"Extras", "1", "English", "SummerTrip-TrkExtras-Str1.", 1, 0}};
    QJsonArray files;
    for (const auto &s : streams) {
        QJsonObject expected{{QStringLiteral("description"), file_},
                             {QStringLiteral("track"), QLatin1String(s.track)},
                             {QStringLiteral("stream"),
                              QJsonObject{{QStringLiteral("number"), QLatin1String(s.number)},
                                          {QStringLiteral("language"), QLatin1String(s.language)},
                                          {QStringLiteral("label"), QStringLiteral("%1 (%2)").arg(QLatin1String(s.number), QLatin1String(s.language))}}},
                             {QStringLiteral("path"), folder.filePath(QLatin1String(s.name) + format)},
                             {QStringLiteral("status"), QStringLiteral("written")},
                             {QStringLiteral("clips"), s.clips},
                             {QStringLiteral("graphicClipsLeftOut"), s.leftOut},
                             {QStringLiteral("emptyClipsLeftOut"), 0}};
        // Selects Main Movie's stream 2, the one whose file exists already. Its status follows the
        // mode, and only the error mode adds a message.
        if (s.clips == 1 && QLatin1String(s.track) == u"Main Movie") {
            expected[QStringLiteral("status")] = existingStatus;
            if (!existingMessage.isEmpty())
                expected[QStringLiteral("message")] = existingMessage;
        }
        files.append(expected);
    }
    QCOMPARE(o.value(QStringLiteral("files")).toArray(), files);
}

// The expected beginning of each format's file. SubRip uses CRLF lines, numbered cues and decimal
// commas; WebVTT uses LF lines and decimal points. Only STL and ASS start with a byte-order mark.
// STL keeps graphic clips, so it alone reports nothing on standard error.
void TestCli::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("start"); // of the file of stream 1 of Main Movie
    QTest::addColumn<QByteArray>("err");   // the count of graphic clips left out
    // Each row fills a copy of this template, so the constant stays intact for the next rows.
    const QByteArray leftOut("quendrix-cli: 1 graphic clip left out of SummerTrip-TrkMainMovie-Str1.%1 (%2 carries no pictures)\n");
    QTest::newRow("stl") << "stl" << QByteArray("\xEF\xBB\xBF//Quendrix 0.2.1 \xC2\xA9 2026 ") << QByteArray();
    QTest::newRow("srt") << "srt" << QByteArray("1\r\n00:00:00,999 --> 00:00:02,999\r\nHello\r\n\r\n2\r\n00:00:03,999 --> ")
                         << QByteArray(leftOut).replace("%1", "srt").replace("%2", "SubRip");
    QTest::newRow("vtt") << "vtt" << QByteArray("WEBVTT\n\n00:00:00.999 --> 00:00:02.999\nHello\n\n00:00:03.999 --> ")
                         << QByteArray(leftOut).replace("%1", "vtt").replace("%2", "WebVTT");
    QTest::newRow("ass") << "ass" << QByteArray("\xEF\xBB\xBF[Script Info]\r\n")
                         << QByteArray(leftOut).replace("%1", "ass").replace("%2", "Advanced SubStation Alpha");
}

// Exports all streams in the format, then converts Main Movie stream 1 to standard output and to a
// named file. All three must match the exported bytes.
void TestCli::formats()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, err);
    QTemporaryDir out;
    const QDir folder(out.path());
    const Run exported = cli({QStringLiteral("export"), file_, QStringLiteral("--all"), QStringLiteral("--format"),
                              format, QStringLiteral("--export-folder"), out.path()});
    QCOMPARE(exported.status, 0);
    QCOMPARE(exported.err, err);
    const QStringList names{QStringLiteral("SummerTrip-TrkMainMovie-Str1.") + format,
                            QStringLiteral("SummerTrip-TrkMainMovie-Str2.") + format,
                            QStringLiteral("SummerTrip-TrkExtras-Str1.") + format};
    QStringList printed;
    for (const QString &n : names)
        printed << folder.filePath(n);
    QCOMPARE(QString::fromUtf8(exported.out).split(u'\n', Qt::SkipEmptyParts), printed);
    const QByteArray file = readFile(printed[0]);
    QVERIFY2(file.startsWith(start), file.left(80).constData());

    // convert writes the same bytes, without a byte-order mark on standard output.
    const QStringList one{QStringLiteral("convert"),  file_,
                          QStringLiteral("--track"),  QStringLiteral("Main Movie"),
                          QStringLiteral("--stream"), QStringLiteral("1 (English)"),
                          QStringLiteral("--format"), format};
    const Run shown = cli(one);
    QCOMPARE(shown.status, 0);
    QCOMPARE(shown.err, err); // named by the script's short name
    // Standard output gets the file's bytes without its three-byte mark, if it has one.
    QCOMPARE(shown.out, file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file);
    const QString named = out.filePath(QStringLiteral("named.") + format);
    const Run written = cli(one + QStringList{QStringLiteral("--output"), named});
    QCOMPARE(written.status, 0);
    // The left-out message names the file actually written, so "named" takes the place of the
    // generated name.
    QCOMPARE(written.err, QByteArray(err).replace("SummerTrip-TrkMainMovie-Str1", "named"));
    QCOMPARE(readFile(named), file);
}

// Each row is a misuse the tool must refuse with status 2. FILE is replaced by the shared
// description's path when the row runs.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate"), QStringLiteral("x")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("list"), QStringLiteral("FILE"),
                                                   QStringLiteral("--colour")};
    QTest::newRow("option of another command")
        << QStringList{QStringLiteral("list"), QStringLiteral("FILE"), QStringLiteral("--all")};
    QTest::newRow("no selection") << QStringList{QStringLiteral("export"), QStringLiteral("FILE")};
    QTest::newRow("two selections") << QStringList{QStringLiteral("export"), QStringLiteral("FILE"),
                                                   QStringLiteral("--all"), QStringLiteral("--language"),
                                                   QStringLiteral("English")};
    QTest::newRow("stream without track") << QStringList{QStringLiteral("convert"), QStringLiteral("FILE"),
                                                         QStringLiteral("--stream"), QStringLiteral("1 (English)")};
    QTest::newRow("bad separator") << QStringList{QStringLiteral("convert"),     QStringLiteral("FILE"),
                                                  QStringLiteral("--track"),     QStringLiteral("Extras"),
                                                  QStringLiteral("--stream"),    QStringLiteral("1 (English)"),
                                                  QStringLiteral("--separator"), QStringLiteral("comma")};
    QTest::newRow("bad if-exists") << QStringList{QStringLiteral("export"), QStringLiteral("FILE"),
                                                  QStringLiteral("--all"), QStringLiteral("--if-exists"),
                                                  QStringLiteral("maybe")};
    QTest::newRow("unknown track") << QStringList{QStringLiteral("convert"),  QStringLiteral("FILE"),
                                                  QStringLiteral("--track"),  QStringLiteral("Nope"),
                                                  QStringLiteral("--stream"), QStringLiteral("1 (English)")};
    QTest::newRow("unknown stream") << QStringList{QStringLiteral("convert"),  QStringLiteral("FILE"),
                                                   QStringLiteral("--track"),  QStringLiteral("Extras"),
                                                   QStringLiteral("--stream"), QStringLiteral("2 (German)")};
    QTest::newRow("unknown language") << QStringList{QStringLiteral("export"), QStringLiteral("FILE"),
                                                     QStringLiteral("--language"), QStringLiteral("Klingon")};
    QTest::newRow("unknown stream number") << QStringList{QStringLiteral("export"), QStringLiteral("FILE"),
                                                          QStringLiteral("--stream-number"), QStringLiteral("11")};
    QTest::newRow("unknown format") << QStringList{QStringLiteral("export"), QStringLiteral("FILE"),
                                                   QStringLiteral("--all"), QStringLiteral("--format"),
                                                   QStringLiteral("txt")};
    QTest::newRow("separator of another format") << QStringList{
        QStringLiteral("export"), QStringLiteral("FILE"),        QStringLiteral("--all"), QStringLiteral("--format"),
        QStringLiteral("srt"),    QStringLiteral("--separator"), QStringLiteral("space")};
    QTest::newRow("convert of two files") << QStringList{
        QStringLiteral("convert"), QStringLiteral("FILE"),     QStringLiteral("FILE"),       QStringLiteral("--track"),
        QStringLiteral("Extras"),  QStringLiteral("--stream"), QStringLiteral("1 (English)")};
    QTest::newRow("export without a file") << QStringList{QStringLiteral("export"), QStringLiteral("--all")};
}

// Runs in an empty temporary working folder, so any file written relative to it would be counted.
// A usage error writes nothing and prints only to standard error.
void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    args.replaceInStrings(QStringLiteral("FILE"), file_);
    QTemporaryDir out;
    const Run r = cli(args, out.path());
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.startsWith("quendrix-cli: "));
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 0);
}

// Null content creates no file; empty but not null content creates an empty file. noData covers
// XML that parses but holds no description.
void TestCli::loadFailures_data()
{
    QTest::addColumn<QByteArray>("content"); // null: the file does not exist; FOLDER: a folder of that name
    QTest::addColumn<QByteArray>("message");
    const QByteArray unreadable("Error while saving the File.\n");
    const QByteArray missing("cannot read the description (No such file or directory)\n");
    const QByteArray noData("Sorry, there is no data in this Item-Description\n");
    const QByteArray noElement("Error while loading File: \n\nError in Line 1\nError in Node No document element found\n");
    QTest::newRow("no data") << QByteArray("<plist version=\"1.0\"><dict/></plist>") << noData;
    QTest::newRow("malformed") << QByteArray("<plist>\n<dict>\n</plist>")
                               << QByteArray("Error while loading File: \n\nError in Line 3\nError in Node Start-end tags mismatch\n");
    QTest::newRow("missing file") << QByteArray() << missing;
    QTest::newRow("a folder") << QByteArray("FOLDER") << QByteArray("cannot read the description (Is a directory)\n");
    QTest::newRow("empty file") << QByteArray("") << noElement;
    QTest::newRow("not XML") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                             << QByteArray("Error while loading File: \n\nError in Line 3\nError in Node No document element found\n");
    QTest::newRow("XML of another kind") << QByteArray("<html><body><p>Hi</p></body></html>") << noData;
    // Only the tree parser reads that deep, and its million nodes would take more memory than the
    // file's size allows.
    QTest::newRow("nested a million deep")
        << "<plist>" + QByteArray("<dict>").repeated(1000000) + QByteArray("</dict>").repeated(1000000) + "</plist>"
        << QByteArray("This Item-Description uses XML that only the full parser reads (comments, CDATA sections, "
                      "character references, processing instructions, an encoding other than UTF-8, nesting deeper "
                      "than 4096 levels) and is too large for it: that parser may take at most 0.3 times the file's "
                      "size and 40 MB.\n");
    // 5000 levels is more than the 4096 named in the message above, but small enough for the full
    // parser, which then finds no data.
    QTest::newRow("nested five thousand deep")
        << "<plist>" + QByteArray("<dict>").repeated(5000) + QByteArray("</dict>").repeated(5000) + "</plist>" << noData;

    // The reported line is the number of '\n' in the cut plus one: the line where the input stops.
    const QByteArray whole = writeDescription(sample());
    const qsizetype start = whole.indexOf("<key>start</key>");
    const QByteArray cut = whole.left(start);
    QTest::newRow("cut in the first clip")
        << cut << QByteArray("Error while loading File: \n\nError in Line " + QByteArray::number(cut.count('\n') + 1)
                             + "\nError in Node Start-end tags mismatch\n");
    // Without the first clip's vertical alignment, the node after it stands in its place.
    QByteArray early = whole;
    // key is the start of the line that holds the first verticalAlignment key. The removal runs to
    // the end of the next line, dropping two lines: the key and its value line.
    const qsizetype key = early.lastIndexOf('\n', early.indexOf("<key>verticalAlignment</key>")) + 1;
    early.remove(key, early.indexOf('\n', early.indexOf('\n', key) + 1) + 1 - key);
    QTest::newRow("nodes stop early") << early << unreadable;
}

// Makes the row's file under a name from its data tag, so rows do not collide. Both list and
// export must fail with status 1, the same one-line message and nothing on standard output.
void TestCli::loadFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, message);
    const QString path =
        dir_.filePath(QStringLiteral("bad-%1.dspDisc").arg(QString::fromUtf8(QTest::currentDataTag())));
    if (content == "FOLDER") {
        QVERIFY(QDir().mkpath(path));
    } else if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    }
    for (const QStringList &args : {QStringList{QStringLiteral("list"), path},
                                    QStringList{QStringLiteral("export"), path, QStringLiteral("--all")}}) {
        const Run r = cli(args);
        QCOMPARE(r.status, 1);
        // QFile::encodeName gives the path's bytes in the local encoding, which is UTF-8 here.
        QCOMPARE(r.err, "quendrix-cli: " + QFile::encodeName(path) + ": " + message);
        QCOMPARE(r.out, QByteArray());
    }
}

// Checks that the usage text names each command, the --if-exists option, the format choices and an
// example for each command.
void TestCli::help()
{
    const Run r = cli({QStringLiteral("--help")});
    QCOMPARE(r.status, 0);
    for (const char *word : {"list FILE", "convert FILE", "export FILE...", "--if-exists", "--format stl|srt|vtt|ass", "Example: quendrix-cli list",
                             "Example: quendrix-cli convert", "Example: quendrix-cli export"})
        QVERIFY2(r.out.contains(word), word);
}

namespace {
// A track of four clips: two forced, one of no length, one that ends before it starts.
Description forcedAndEmpty()
{
    Description d;
    d.discName = QStringLiteral("Forced");
    Track track;
    track.name = QStringLiteral("Main");
    Stream stream;
    // forced is stored as the text "0" or "1". Start and length are frames at 25, turned into
    // ticks by TicksPerFrame25; e.g. start 25 is one second. "No length" (0) and "Backwards" (-20)
    // cover no frame. Every clip takes colour 2.
    const struct {
        const char *text, *forced;
        qint64 start, length; // frames at 25
    } clips[] = {{"Plain", "0", 25, 50}, {"Forced one", "1", 100, 50}, {"No length", "1", 200, 0},
                 {"Backwards", "0", 300, -20}, {"Forced two", "1", 400, 25}};
    for (const auto &c : clips) {
        Clip clip;
        clip.text = c.text;
        clip.forced = QLatin1String(c.forced);
        clip.startTicks = c.start * TicksPerFrame25;
        clip.durationTicks = c.length * TicksPerFrame25;
        clip.color1 = QStringLiteral("2");
        stream.clips.append(clip);
    }
    track.streams = {stream};
    d.tracks = {track};
    return d;
}
} // namespace

// palette has 16 colours, and index 2 is 00ff00, the colour every clip uses. shown follows the
// fixed order of the check list in forcedAndPalette. SubRip drops "No length" and "Backwards". STL
// with --forced-only keeps "No length", because STL does not leave out empty clips.
void TestCli::forcedAndPalette_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("shown");  // the clip texts the script holds
    QTest::addColumn<QStringList>("absent"); // what it must not hold
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");

    const QString palette = QStringLiteral("000000 ffffff 00ff00 0000ff 000000 000000 000000 000000 000000 000000 "
                                           "000000 000000 000000 000000 000000 000000");
    const QStringList all{QStringLiteral("Plain"), QStringLiteral("Forced one"), QStringLiteral("Forced two")};
    const QStringList forced{QStringLiteral("Forced one"), QStringLiteral("Forced two")};
    QTest::newRow("srt") << QStringList{QStringLiteral("--format"), QStringLiteral("srt")} << all << QStringList{}
                         << 0 << QByteArray();
    QTest::newRow("srt, forced only") << QStringList{QStringLiteral("--format"), QStringLiteral("srt"), QStringLiteral("--forced-only")}
                                      << forced << QStringList{QStringLiteral("Plain")} << 0 << QByteArray();
    QTest::newRow("stl, forced only") << QStringList{QStringLiteral("--forced-only")}
                                      << QStringList{QStringLiteral("Forced one"), QStringLiteral("No length"), QStringLiteral("Forced two")}
                                      << QStringList{QStringLiteral("Plain"), QStringLiteral("Backwards")} << 0 << QByteArray();
    QTest::newRow("ass, palette: index 2 is green") << QStringList{QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("--palette"), palette}
                                                    << all << QStringList{} << 0 << QByteArray();
    QTest::newRow("ass without a palette: no colour tags") << QStringList{QStringLiteral("--format"), QStringLiteral("ass")} << all
                                                           << QStringList{QStringLiteral("\\1c")} << 0 << QByteArray();
    QTest::newRow("vtt, palette") << QStringList{QStringLiteral("--format"), QStringLiteral("vtt"), QStringLiteral("--palette"), palette}
                                  << all << QStringList{} << 0 << QByteArray();
    QTest::newRow("a palette of 3 colours") << QStringList{QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("--palette"), QStringLiteral("ffffff,000000,ff0000")}
                                            << QStringList{} << QStringList{} << 2
                                            << QByteArray("quendrix-cli: --palette ffffff,000000,ff0000: a palette needs 16 colours, found 3\n");
}

// convert --forced-only writes only the forced clips, --palette colours them (from a list or a
// file).
void TestCli::forcedAndPalette()
{
    // Converts the one stream with the row's options. For a failing row it checks only the start
    // of standard error; otherwise it checks which clip texts appear and which do not.
    QFETCH(QStringList, options);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    const QString path = dir_.filePath(QStringLiteral("forced.dspDisc"));
    QVERIFY(writeDescriptionFile(path, forcedAndEmpty()));
    // A palette also comes from a file.
    const qsizetype at = options.indexOf(QStringLiteral("--palette"));
    // For WebVTT rows the palette is written into an .idx file, and the file's path replaces the
    // list, so the file route is tested too. The failing 3-colour row keeps its inline list.
    if (at >= 0 && status == 0 && options.contains(QStringLiteral("vtt"))) {
        const QString idx = dir_.filePath(QStringLiteral("movie.idx"));
        QFile file(idx);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# VobSub index file, v7\nsize: 720x576\npalette: " + options[at + 1].toUtf8() + "\n");
        file.close();
        options[at + 1] = idx;
    }
    const Run r = cli(QStringList{QStringLiteral("convert"), path, QStringLiteral("--track"), QStringLiteral("Main"),
                                  QStringLiteral("--stream"), QStringLiteral("1 (English)")}
                      + options);
    QCOMPARE(r.status, status);
    if (status != 0) {
        QVERIFY2(r.err.startsWith(err), r.err.constData());
        return;
    }
    const QString out = QString::fromUtf8(r.out);
    QStringList found;
    // found keeps this order, so it equals shown only if the same texts appear.
    for (const QString &text : {QStringLiteral("Plain"), QStringLiteral("Forced one"), QStringLiteral("No length"),
                                QStringLiteral("Backwards"), QStringLiteral("Forced two")})
        if (out.contains(text))
            found.append(text);
    QCOMPARE(found, shown);
    for (const QString &text : absent)
        QVERIFY2(!out.contains(text), qPrintable(text));
    // Index 2's green reads 00FF00 in any byte order.
    if (options.contains(QStringLiteral("--palette")) && options.contains(QStringLiteral("ass")))
        QVERIFY2(out.contains(QStringLiteral("{\\1c&H00FF00&\\1a&H00&")), qPrintable(out));
    if (options.contains(QStringLiteral("--palette")) && options.contains(QStringLiteral("vtt")))
        QVERIFY2(out.contains(QStringLiteral("::cue(.c1) { color: rgba(0,255,0,1);")), qPrintable(out));
}

// Clips of zero or negative length are left out of the text formats and counted, on standard
// error and in the JSON report.
void TestCli::emptyClipsReported()
{
    // Of the five clips, "No length" and "Backwards" have zero or negative length, so 2 are left
    // out. The count appears on standard error for convert and in both report counters for export.
    // STL prints nothing, since it keeps them.
    const QString path = dir_.filePath(QStringLiteral("empty.dspDisc"));
    QVERIFY(writeDescriptionFile(path, forcedAndEmpty()));
    const Run converted = cli({QStringLiteral("convert"), path, QStringLiteral("--track"), QStringLiteral("Main"),
                               QStringLiteral("--stream"), QStringLiteral("1 (English)"), QStringLiteral("--format"),
                               QStringLiteral("vtt")});
    QCOMPARE(converted.status, 0);
    QCOMPARE(converted.err, QByteArray("quendrix-cli: 2 clips of zero or negative length left out of "
                                       "Forced-TrkMain-Str1.vtt (they cover no frame)\n"));
    QTemporaryDir out;
    const Run exported = cli({QStringLiteral("export"), path, QStringLiteral("--all"), QStringLiteral("--format"),
                              QStringLiteral("ass"), QStringLiteral("--json"), QStringLiteral("--export-folder"), out.path()});
    QCOMPARE(exported.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(exported.out).object();
    QCOMPARE(o.value(QStringLiteral("emptyClipsLeftOut")).toInt(), 2);
    QCOMPARE(o.value(QStringLiteral("files")).toArray().at(0).toObject().value(QStringLiteral("emptyClipsLeftOut")).toInt(), 2);
    const Run stl = cli({QStringLiteral("convert"), path, QStringLiteral("--track"), QStringLiteral("Main"),
                         QStringLiteral("--stream"), QStringLiteral("1 (English)")});
    QCOMPARE(stl.err, QByteArray());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
