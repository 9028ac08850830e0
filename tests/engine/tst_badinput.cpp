// Descriptions that are damaged, hostile or huge: every load ends with its message, keeps the
// arrays in step, and never crashes.

#include "engine.h"
#include "fixturebuilder.h"
#include "modeldump.h"
#include "recordinghost.h"

#include <QtTest>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <thread>

using namespace quendrix;
using namespace quendrix::fixture;
using quendrix::test::RecordingHost;

namespace {

// Feeds the Engine descriptions that are cut short, hold damaged archives or strange values, nest
// a million levels deep, cannot be opened, arrive through a pipe or are very large. Each load's
// status, message, alerts and stored arrays are then checked. Each case builds a fresh Loaded,
// whose RecordingHost records what the engine reported. The fixture XML comes from
// writeDescription and is edited at byte offsets found by keyOfThirdClip and dictionaryEndingAt.
// Most slots are data-driven: the matching _data slot adds columns and rows, and the slot reads
// them back with QFETCH in the same order.
const QString kMissingNode = QStringLiteral("Error while saving the File.");

struct Loaded {
    // The host is declared before the engine, so it is built before the engine's constructor
    // receives it three times and is destroyed only after the engine.
    Loaded() : engine(host, host, &host) { engine.setYieldInterval(0); }
    // Every buffer is loaded under the same fixed name t.dspDisc.
    LoadResult load(const QByteArray &xml) { return engine.loadBuffer(xml, QStringLiteral("t.dspDisc")); }
    // Serializes the fixture first, so both overloads go through loadBuffer the same way.
    LoadResult load(const Description &d) { return load(writeDescription(d)); }
    RecordingHost host;
    Engine engine;
};

// Two tracks of one stream with two clips each; the third clip opens the second track.
Description fourClips()
{
    // The two tracks differ in name, stream and language, so the rows read show which track each
    // clip came from.
    Description d;
    Track main;
    main.name = QStringLiteral("Main");
    main.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("A", 25), textClip("B", 100)}}};
    Track extras;
    extras.name = QStringLiteral("Extras");
    extras.streams = {Stream{QStringLiteral("2"), QStringLiteral("German"), {textClip("C", 25), textClip("D", 100)}}};
    d.tracks = {main, extras};
    return d;
}

// Where `key` stands for the third clip: the last one before that clip's timing when `before`,
// else the first one after it. -1 when there is none.
qsizetype keyOfThirdClip(const QByteArray &xml, const QByteArray &key, bool before)
{
    // Starting at -1 makes the first search begin at offset 0. Each later search starts one byte
    // past the previous hit, reaching the first, second and then third timing key, taken as one
    // per clip.
    qsizetype clip = -1;
    for (int i = 0; i < 3; ++i)
        clip = xml.indexOf("<key>timing</key>", clip + 1);
    // With only two timing keys the last round returns -1.
    if (clip < 0)
        return -1;
    const QByteArray tag = "<key>" + key + "</key>";
    // lastIndexOf searches backwards from the clip's offset, so it finds the nearest such key
    // before the clip. indexOf finds the nearest one after it.
    return before ? xml.lastIndexOf(tag, clip) : xml.indexOf(tag, clip);
}

// `xml` with the dictionary that holds the key at `at` ending right before that key.
QByteArray dictionaryEndingAt(QByteArray xml, qsizetype at)
{
    // lastIndexOf gives -1 when the key is on the first line, and the +1 then makes the start 0.
    const qsizetype lineStart = xml.lastIndexOf('\n', at) + 1;
    // The indent is whatever stands before the key on its line.
    const QByteArray indent = xml.mid(lineStart, at - lineStart);
    // The enclosing dictionary's closing tag is taken to sit one indent character shallower than
    // its keys. With keys three characters deep, the search is for a newline, two indent
    // characters and </dict>.
    const QByteArray close = '\n' + indent.left(indent.size() - 1) + "</dict>";
    const qsizetype end = xml.indexOf(close, at);
    // Removes everything from the key's line start through the newline before that closing tag.
    // The key and every key after it in the dictionary are dropped, while the dictionary still
    // closes and the XML stays well formed.
    xml.remove(lineStart, end + 1 - lineStart);
    return xml;
}

// The peak resident memory of this process so far, in bytes; -1 where it is not measured here.
qint64 peakMemory()
{
#if defined(Q_OS_UNIX)
    // Zero-initialised so the fields hold defined values even if getrusage fails.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is taken as kilobytes and scaled to bytes. It is a high-water mark, so it never
    // falls between two calls.
    return qint64(usage.ru_maxrss) * 1024;
#else
    return -1;
#endif
}

} // namespace

// Each pair of slots named X_data and X forms one data-driven test. QtTest runs X once for each
// row X_data adds.
class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void cutAtEachLevel_data();
    void cutAtEachLevel();
    void textValueHoldingAnElement();
    void damagedBlobs_data();
    void damagedBlobs();
    void strangeValues_data();
    void strangeValues();
    void nestedAMillionDeep_data();
    void nestedAMillionDeep();
    void filesThatCannotBeRead_data();
    void filesThatCannotBeRead();
    void pipesAreReadAsTheyCome_data();
    void pipesAreReadAsTheyCome();
    void aHugeFile();
};

void TestBadInput::cutAtEachLevel_data()
{
    QTest::addColumn<QByteArray>("key");   // where the third clip's nodes stop
    QTest::addColumn<bool>("before");      // the key stands before the clip (its track or stream)
    QTest::addColumn<bool>("wellFormed");  // the dictionary is closed there, or the file simply ends
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("tracks"); // the clips kept
    // Both clips of the first track, which lie before every cut.
    const QStringList two{QStringLiteral("Main"), QStringLiteral("Main")};
    // Each level names the key where the cut is made and whether that key is searched for before
    // or after the third clip's timing key.
    const struct {
        const char *level;
        QByteArray key;
        bool before;
    } levels[] = {
        {"track", "resolution", true},  {"stream", "language", true}, {"clip", "start", false},
        {"style", "textContrast", false}, {"display", "y", false},      {"blobs", "string", false},
    };
    for (const auto &l : levels) {
        // Without its text value the third clip is no clip at all, and the fourth is read.
        const bool noClip = l.key == "string";
        // For every other key, closing the dictionary before it loses a node the engine needs. The
        // load then reports MissingNode and keeps only the first track's two clips.
        QTest::addRow("%s, closed early", l.level)
            << l.key << l.before << true << int(noClip ? LoadStatus::Ok : LoadStatus::MissingNode)
            << (noClip ? QStringList{QStringLiteral("Main"), QStringLiteral("Main"), QStringLiteral("Extras")} : two);
        // Cutting the bytes at the key leaves tags open, so every level gives a parse error and
        // keeps no clips.
        QTest::addRow("%s, file ends", l.level) << l.key << l.before << false << int(LoadStatus::ParseError)
                                                << QStringList{};
    }
}

void TestBadInput::cutAtEachLevel()
{
    QFETCH(QByteArray, key);
    QFETCH(bool, before);
    QFETCH(bool, wellFormed);
    QFETCH(int, status);
    QFETCH(QStringList, tracks);
    const QByteArray whole = writeDescription(fourClips());
    const qsizetype at = keyOfThirdClip(whole, key, before);
    // A key that is not found would leave nothing to cut, so the case fails rather than testing
    // the whole file.
    QVERIFY2(at > 0, "the fixture writes the key");
    // left(at) keeps only the bytes before the key, ending the file in the middle of the document.
    const QByteArray xml = wellFormed ? dictionaryEndingAt(whole, at) : whole.left(at);

    Loaded l;
    const LoadResult r = l.load(xml);
    QCOMPARE(int(r.status), status);
    const ClipModel &m = l.engine.model();
    QCOMPARE(m.DVDTrack, tracks);
    // An empty result is the check that the per-clip arrays stay in step even after a failed load.
    QCOMPARE(test::clipFieldsOutOfStep(m), QStringList());
    // The reported clip count matches maxID, so a partial load reports the clips it actually kept.
    QCOMPARE(r.clips, m.maxID);
    QString message;
    if (r.status == LoadStatus::MissingNode)
        message = kMissingNode;
    else if (r.status == LoadStatus::ParseError)
        message = QStringLiteral("Error while loading File: \n\nError in Line %1\nError in Node Start-end tags mismatch")
                      .arg(xml.count('\n') + 1);
    QCOMPARE(r.message, message);
    // The host gets exactly one alert with the same text, or none when the load is Ok.
    QCOMPARE(l.host.alerts, message.isEmpty() ? QStringList{} : QStringList{message});
    // busy is cleared and the Loading window closed once, on failure as on success.
    QCOMPARE(l.host.busy, false);
    QCOMPARE(l.host.closed, QList<ProgressWindow>{ProgressWindow::Loading});
    // The rows show what was read.
    if (r.status != LoadStatus::ParseError) {
        // Two kept clips both belong to Main, giving one row. Three kept clips span Main and
        // Extras.
        const QStringList rows = tracks.size() == 2 ? QStringList{QStringLiteral("Main")}
                                                    : QStringList{QStringLiteral("Main"), QStringLiteral("Extras")};
        QCOMPARE(l.host.lists.tracks, rows);
        QCOMPARE(l.host.listsReadyCalls, 1); // the batch buttons come on
    }
}

void TestBadInput::textValueHoldingAnElement()
{
    // The third clip's text value holds a dictionary: it is found, but passed over.
    QByteArray xml = writeDescription(fourClips());
    // The first text key at or after the third clip's timing key.
    const qsizetype key = keyOfThirdClip(xml, "string", false);
    QVERIFY(key > 0);
    // 6 is the length of <data>, so open points at the first Base64 character.
    const qsizetype open = xml.indexOf("<data>", key) + 6;
    // The Base64 text between <data> and </data> becomes an empty dictionary element.
    xml.replace(open, xml.indexOf("</data>", open) - open, "<dict/>");
    Loaded l;
    const LoadResult r = l.load(xml);
    QCOMPARE(r.status, LoadStatus::Ok);
    // matches still counts the third clip, though only three clips reach the model.
    QCOMPARE(r.matches, 4);
    QCOMPARE(l.engine.model().DVDTrack, (QStringList{QStringLiteral("Main"), QStringLiteral("Main"),
                                                     QStringLiteral("Extras")}));
    QCOMPARE(l.engine.model().DVDClipTextAlt, (QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                                           QStringLiteral("D")}));
}

void TestBadInput::damagedBlobs_data()
{
    QTest::addColumn<QString>("base64");   // the text value's data, verbatim; null: archive `archive`
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QByteArray>("attributes"); // the attribute value's archive; empty: Arial, centred
    QTest::addColumn<QString>("clipText");
    QTest::addColumn<QString>("clipTextAlt");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("align");
    // A big-endian archive of the text Hello. Several rows below splice new bytes between its head
    // and its tail.
    const QByteArray hello = textArchive("Hello", ByteOrder::Big);
    const QByteArray head = hello.left(hello.indexOf('+') + 1); // 73 bytes up to the "+"
    // Everything after the five letters of Hello.
    const QByteArray tail = hello.mid(hello.indexOf("Hello") + 5);
    const QString fffd(1, QChar::ReplacementCharacter);

    QTest::newRow("not Base64") << QStringLiteral("%%%% ???? ****") << QByteArray() << QByteArray() << ""
                                << "" << "Arial" << "CENTER";
    QTest::newRow("empty") << QStringLiteral("") << QByteArray() << QByteArray() << "" << "" << "Arial"
                           << "CENTER";
    const QString cutBase64 = QString::fromLatin1(hello.toBase64());
    // With its last three Base64 characters dropped, the blob is still expected to yield Hello.
    QTest::newRow("Base64 cut short") << cutBase64.left(cutBase64.size() - 3) << QByteArray() << QByteArray()
                                      << "Hello" << "Hello" << "Arial" << "CENTER";
    // The first 80 bytes of an archive for Hello world end inside its text, so both text fields
    // stay empty.
    QTest::newRow("archive cut in the text") << QString() << textArchive("Hello world", ByteOrder::Big).left(80)
                                             << QByteArray() << "" << "" << "Arial" << "CENTER";
    // Twenty bytes lie within the header, so no text is read.
    QTest::newRow("archive of the header only") << QString() << head.left(20) << QByteArray() << "" << ""
                                                << "Arial" << "CENTER";
    // Here both text fields hold two replacement characters before Short. The 32-bit row below
    // gives four.
    QTest::newRow("16-bit length past the end") << QString() << head + QByteArray("\x81\xFF\xFF", 3) + "Short" + tail
                                                << QByteArray() << fffd + fffd + QStringLiteral("Short")
                                                << fffd + fffd + QStringLiteral("Short")
                                                << "Arial" << "CENTER";
    QTest::newRow("32-bit length past the end")
        << QString() << head + QByteArray("\x82\xFF\xFF\xFF\xFF", 5) + "Short" + tail << QByteArray()
        << fffd + fffd + fffd + fffd + QStringLiteral("Short") << fffd + fffd + fffd + fffd + QStringLiteral("Short")
        << "Arial" << "CENTER";
    // Only the attribute archive is damaged here. The text still reads Hello while the font and
    // alignment come from the damaged bytes.
    QTest::newRow("font length past the end")
        << QString() << hello << QByteArray("NSFont\x1e", 7) + QByteArray(14, 'x') + char(200) + "abcdefgh"
        << "Hello" << "Hello" << "fgh" << "LEFT";
    // With nothing after the marker, the font stays empty and the alignment is LEFT, not the
    // default CENTER.
    QTest::newRow("alignment marker at the very end") << QString() << hello << QByteArray("xxCC@S") << "Hello"
                                                      << "Hello" << "" << "LEFT";
}

void TestBadInput::damagedBlobs()
{
    QFETCH(QString, base64);
    QFETCH(QByteArray, archive);
    QFETCH(QByteArray, attributes);
    QFETCH(QString, clipText);
    QFETCH(QString, clipTextAlt);
    QFETCH(QString, font);
    QFETCH(QString, align);
    // The clip's own text never reaches the model, since one of the blob fields set below replaces
    // it.
    Clip c = textClip("unused");
    // The Base64 field carries the column verbatim, including text that is not Base64 at all.
    if (!base64.isNull())
        c.rawTextBlobBase64 = base64;
    else
        c.rawTextBlob = archive;
    if (!attributes.isEmpty())
        c.rawAttributeBlob = attributes;
    Loaded l;
    // A second clip follows, so a damaged blob is shown not to shift or swallow the next clip's
    // entries.
    QVERIFY(l.load(singleStream({c, textClip("next", 100)})).ok());
    const ClipModel &m = l.engine.model();
    QCOMPARE(m.maxID, 2);
    QCOMPARE(m.DVDClipText[0], clipText);
    QCOMPARE(m.DVDClipTextAlt[0], clipTextAlt);
    QCOMPARE(m.DVDFontName[0], font);
    QCOMPARE(m.DVDHorzTextAlign[0], align);
    QCOMPARE(m.DVDClipTextAlt[1], QStringLiteral("next"));
}

void TestBadInput::strangeValues_data()
{
    QTest::addColumn<QString>("start");    // raw start ticks; null: 25 frames
    QTest::addColumn<QString>("duration"); // raw duration ticks; null: 50 frames
    QTest::addColumn<QString>("offset");   // the text's horizontal offset
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QStringList>("stored"); // in, out, text offset X, vertical, frame width, format
    // The PAL resolution key and the format name stored for it.
    const QString pal = QStringLiteral("DVDResolution720x576at25i");
    const QString palName = QStringLiteral("PAL 720 x 576");
    // A start that is not a number is read as zero. The out point is then the default 50 frames
    // later, 00:00:02:00 at 25 frames a second.
    QTest::newRow("start not a number") << "soon" << QString() << "0" << "2" << pal
                                        << QStringList{QStringLiteral("00:00:00:00"), QStringLiteral("00:00:02:00"),
                                                       QStringLiteral("0"), QStringLiteral("BOTTOM"),
                                                       QStringLiteral("720"), palName};
    // The end is still counted from the negative start.
    QTest::newRow("negative start") << "-1080000" << QString() << "0" << "2" << pal
                                    << QStringList{QStringLiteral("00:00:00:00"), QStringLiteral("00:00:01:24"),
                                                   QStringLiteral("0"), QStringLiteral("BOTTOM"), QStringLiteral("720"),
                                                   palName};
    // The default start of 25 frames shows as 00:00:01:00, and the out point before it is shown as
    // zero.
    QTest::newRow("negative duration") << QString() << "-540000000" << "0" << "2" << pal
                                       << QStringList{QStringLiteral("00:00:01:00"), QStringLiteral("00:00:00:00"),
                                                      QStringLiteral("0"), QStringLiteral("BOTTOM"),
                                                      QStringLiteral("720"), palName};
    // Too large for a double, the start is read as zero, like the word in the first row.
    QTest::newRow("start beyond a double's range") << "1e400" << QString() << "0" << "2" << pal
                                                   << QStringList{QStringLiteral("00:00:00:00"),
                                                                  QStringLiteral("00:00:02:00"), QStringLiteral("0"),
                                                                  QStringLiteral("BOTTOM"), QStringLiteral("720"),
                                                                  palName};
    // With a duration of 0, in and out show the same time.
    QTest::newRow("start beyond 64 bits") << "1e30" << "0" << "0" << "2" << pal
                                          << QStringList{QStringLiteral("92592592:35:33:08"),
                                                         QStringLiteral("92592592:35:33:08"), QStringLiteral("0"),
                                                         QStringLiteral("BOTTOM"), QStringLiteral("720"), palName};
    QTest::newRow("offset not a number") << QString() << QString() << "left" << "2" << pal
                                         << QStringList{QStringLiteral("00:00:01:00"), QStringLiteral("00:00:03:00"),
                                                        QStringLiteral("0"), QStringLiteral("BOTTOM"),
                                                        QStringLiteral("720"), palName};
    // -1e400 overflows a double and is stored as 0.
    QTest::newRow("offset beyond a double's range") << QString() << QString() << "-1e400" << "2" << pal
                                                    << QStringList{QStringLiteral("00:00:01:00"),
                                                                   QStringLiteral("00:00:03:00"), QStringLiteral("0"),
                                                                   QStringLiteral("BOTTOM"), QStringLiteral("720"),
                                                                   palName};
    // The offset is stored times the 720-pixel frame width: -1e9 × 720 = -720000000000.
    QTest::newRow("offset far outside the frame") << QString() << QString() << "-1e9" << "2" << pal
                                                  << QStringList{QStringLiteral("00:00:01:00"),
                                                                 QStringLiteral("00:00:03:00"),
                                                                 QStringLiteral("-720000000000"),
                                                                 QStringLiteral("BOTTOM"), QStringLiteral("720"),
                                                                 palName};
    // 7 stores BOTTOM, the same as the 2 the other rows use.
    QTest::newRow("vertical alignment 7") << QString() << QString() << "0" << "7" << pal
                                          << QStringList{QStringLiteral("00:00:01:00"), QStringLiteral("00:00:03:00"),
                                                         QStringLiteral("0"), QStringLiteral("BOTTOM"),
                                                         QStringLiteral("720"), palName};
    QTest::newRow("vertical alignment as a word") << QString() << QString() << "0" << "top" << pal
                                                  << QStringList{QStringLiteral("00:00:01:00"),
                                                                 QStringLiteral("00:00:03:00"), QStringLiteral("0"),
                                                                 QStringLiteral("BOTTOM"), QStringLiteral("720"),
                                                                 palName};
    QTest::newRow("resolution outside the table") << QString() << QString() << "0.5" << "1" << "DVDResolution4K"
                                                  << QStringList{QStringLiteral("00:00:01:00"),
                                                                 QStringLiteral("00:00:03:00"), QStringLiteral("0"),
                                                                 QStringLiteral("CENTER"), QStringLiteral("0"),
                                                                 QStringLiteral("????")};
}

void TestBadInput::strangeValues()
{
    QFETCH(QString, start);
    QFETCH(QString, duration);
    QFETCH(QString, offset);
    QFETCH(QString, vertical);
    QFETCH(QString, resolution);
    QFETCH(QStringList, stored);
    Clip c = textClip("x");
    if (!start.isNull())
        c.rawStartTicks = start;
    if (!duration.isNull())
        c.rawDurationTicks = duration;
    c.textOffsetX = offset;
    c.vertAlign = vertical;
    Loaded l;
    QVERIFY(l.load(singleStream({c}, resolution)).ok());
    const ClipModel &m = l.engine.model();
    // DVDImageX is numeric, so it is turned into text to be compared in one list with the other
    // fields.
    QCOMPARE((QStringList{m.DVDTcIn[0], m.DVDTcOut[0], m.DVDSubtitleTextOffsetX[0], m.DVDVertTextAlign[0],
                          QString::number(m.DVDImageX[0]), m.myFormat}),
             stored);
}

void TestBadInput::nestedAMillionDeep_data()
{
    QTest::addColumn<bool>("showXml");
    QTest::newRow("plain") << false;
    QTest::newRow("show XML") << true;
}

void TestBadInput::nestedAMillionDeep()
{
    QFETCH(bool, showXml);
    // Each level adds six bytes of <dict> and seven of </dict>, so the document is 13 000 032
    // bytes.
    constexpr int depth = 1000000;
    const QByteArray xml = "<plist>" + QByteArray("<dict>").repeated(depth) + "<data>AAAA</data>"
                           + QByteArray("</dict>").repeated(depth) + "</plist>";
    Loaded l;
    // Set before loading, so the path that shows the XML also runs over the deep document.
    l.engine.model().ShowXML = showXml;
    const LoadResult r = l.load(xml);
    // The one <data> element sits inside dictionaries that hold no keys, so nothing is read.
    QCOMPARE(r.status, LoadStatus::NoData);
    QCOMPARE(l.host.alerts, QStringList{QStringLiteral("Sorry, there is no data in this Item-Description")});
    if (showXml) {
        // Shown one element a line without indentation, so the text grows with the file, not the depth.
        QVERIFY(l.engine.model().myXMLDocAsString.size() < 3 * xml.size());
        QVERIFY(l.host.noteText.startsWith(QStringLiteral("###### ACHTUNG #######\r")));
    }

    // The same cut short is a parse error.
    Loaded cut;
    cut.engine.model().ShowXML = showXml;
    // Half of 13 000 032 is 6 500 016, about 500 000 bytes into the closing tags. That leaves
    // roughly 928 000 dictionaries unclosed.
    QCOMPARE(cut.load(xml.left(xml.size() / 2)).status, LoadStatus::ParseError);
}

void TestBadInput::filesThatCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // as the system says it
    QTest::newRow("missing") << "missing" << "No such file or directory";
    QTest::newRow("a folder") << "folder" << "Is a directory";
}

void TestBadInput::filesThatCannotBeRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // The directory and anything made in it are removed when dir leaves scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.dspDisc"));
    // For the missing case nothing is made, so the path names no file.
    if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.dspDisc")));
    Loaded l;
    // loadFile is used instead of a buffer, so the failure comes from opening the path.
    const LoadResult r = l.engine.loadFile(path);
    QCOMPARE(r.status, LoadStatus::Unreadable);
    // The same message as for a description with a missing node.
    QCOMPARE(r.message, kMissingNode);
    QCOMPARE(r.reason, reason);
    QCOMPARE(l.host.alerts, QStringList{kMissingNode});
    // Exactly one file failure is reported, marked as a read, with the path and the system's
    // reason.
    QCOMPARE(l.host.fileFailures.size(), qsizetype(1));
    QCOMPARE(l.host.fileFailures[0].path, path);
    QCOMPARE(l.host.fileFailures[0].reason, reason);
    QCOMPARE(l.host.fileFailures[0].reading, true);
    QCOMPARE(l.host.busy, false);
    // Nothing is loaded, so maxID stays 0.
    QCOMPARE(l.engine.model().maxID, 0);
}

void TestBadInput::pipesAreReadAsTheyCome_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::newRow("a description") << writeDescription(fourClips()) << int(LoadStatus::Ok);
    QTest::newRow("not XML") << QByteArray("no description") << int(LoadStatus::ParseError);
    // Empty bytes: the writer opens the pipe and closes it at once.
    QTest::newRow("nothing") << QByteArray() << int(LoadStatus::ParseError);
}

void TestBadInput::pipesAreReadAsTheyCome()
{
    // A FIFO, as a shell's process substitution gives one: it is read to its end, in small
    // pieces from another thread, and loads as the same bytes from a file do.
#if !defined(Q_OS_UNIX)
    QSKIP("Named pipes are made with POSIX calls.");
#else
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.dspDisc"));
    // The FIFO must exist before the writer opens it. 0600 gives only this user read and write
    // access.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // bytes and fifo are captured by reference, so the thread must be joined before they leave
    // scope.
    std::thread writer([&] {
        QFile out(fifo);
        // Opening a FIFO for writing waits until the engine opens it for reading.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        // Unbuffered, each piece of up to 1000 bytes goes to the pipe as it is written. Closing
        // out when the lambda ends gives the reader end of file.
        for (qsizetype at = 0; at < bytes.size(); at += 1000)
            out.write(bytes.mid(at, 1000));
    });
    Loaded fromPipe;
    const LoadResult r = fromPipe.engine.loadFile(fifo);
    // Joined right after the load and before any QCOMPARE. A failing comparison returns from the
    // slot, and destroying a joinable std::thread calls std::terminate.
    writer.join();
    QCOMPARE(int(r.status), status);
    // openedPath is set only when the load succeeds.
    QCOMPARE(fromPipe.host.openedPath.isEmpty(), status != int(LoadStatus::Ok));
    Loaded fromMemory;
    // The same bytes loaded from memory give the expected status and rows.
    QCOMPARE(int(fromMemory.load(bytes).status), status);
    QCOMPARE(test::clipRows(fromPipe.engine.model()), test::clipRows(fromMemory.engine.model()));
    // Nothing of the copy is left behind.
    QCOMPARE(QDir::temp().entryList({QStringLiteral(".quendrix-input-*")}, QDir::Files | QDir::Hidden), QStringList());
#endif
}

void TestBadInput::aHugeFile()
{
    // Opt-in: writes a description of the given size and checks what loading it costs in memory.
    const qint64 megabytes = qEnvironmentVariableIntValue("QUENDRIX_HUGE_FILE_MB");
    if (megabytes <= 0)
        QSKIP("set QUENDRIX_HUGE_FILE_MB (for example 1024) to load a file of that size");
    QList<Clip> clips;
    // Clip i starts at 25 + 100 × i, so clip 499 starts at 49925.
    for (int i = 0; i < 500; ++i)
        clips.append(textClip("A subtitle line of ordinary length, as most of them are.", 25 + 100 * i));
    // One track repeated until the file has the size asked for, written piece by piece.
    const QByteArray one = writeDescription(singleStream(clips));
    // The start of the line after the <array> that follows the tracks key: the first line of the
    // track entries.
    const qsizetype from = one.indexOf('\n', one.indexOf("<array>", one.indexOf("<key>tracks</key>"))) + 1;
    // The start of the line holding the last </array> before the menus key. one.mid(from, to -
    // from) is then exactly the list's contents.
    const qsizetype to = one.lastIndexOf('\n', one.lastIndexOf("</array>", one.indexOf("<key>menus</key>"))) + 1;
    const QByteArray track = one.mid(from, to - from);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.dspDisc"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The head is written once, then whole tracks, then the tail, so the file stays a well-formed
    // description.
    QVERIFY(f.write(one.left(from)) == from);
    int tracks = 0;
    // megabytes is 64-bit, so the shift cannot overflow: 1024 gives 1 073 741 824 bytes. The loop
    // stops at the first track that reaches the size, so the file passes it by less than one
    // track.
    for (; f.size() < (megabytes << 20); ++tracks)
        QVERIFY(f.write(track) == track.size());
    QVERIFY(f.write(one.mid(to)) == one.size() - to);
    f.close();
    const qint64 size = QFileInfo(path).size();

    // Because the peak is a high-water mark, used is how far loading raised it above its earlier
    // level.
    const qint64 before = peakMemory();
    Loaded l;
    const LoadResult r = l.engine.loadFile(path);
    const qint64 used = peakMemory() - before;
    QVERIFY(r.ok());
    // Each copy of the track adds its 500 clips.
    QCOMPARE(r.clips, 500 * tracks);
    // The clip count is checked before this skip, so systems that do not measure memory still test
    // the load.
    if (before < 0)
        QSKIP("The peak memory of a process is not measured on this system.");
    qInfo("%lld MB file, %d clips: peak memory grew by %lld MB, %.2f times the file", size >> 20, r.clips,
          used >> 20, double(used) / double(size));
    // Loading must raise the peak by less than four times the file's size.
    QVERIFY(used < 4 * size);
}

// Builds a main that runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
