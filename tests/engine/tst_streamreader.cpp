// The streaming reader against the document tree: both must fill the model alike on every
// description, in any split of its bytes, and every load the stream reader gives up on must end as
// the tree parser ends it.

#include "engine.h"
#include "fixturebuilder.h"
#include "model/clipappender.h"
#include "model/streamreader.h"
#include "modeldump.h"
#include "recordinghost.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::fixture;
using quendrix::test::clipRows;
using quendrix::test::RecordingHost;

namespace {

// splitmix64: the same edits from the same seed on every platform.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next()
    {
        quint64 z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // From 0 to n - 1.
    qsizetype below(qsizetype n) { return n > 0 ? qsizetype(next() % quint64(n)) : 0; }

private:
    quint64 state_;
};

// Everything a load leaves behind that a user or a later command sees.
struct Outcome {
    LoadResult result;
    QStringList clips;
    QString disc, format, frameRate, clipCount, note;
    QStringList tracks, languages, streamNumbers, alerts;
};

struct Loader {
    explicit Loader(bool streaming) : engine(host)
    {
        engine.setYieldInterval(0);
        engine.setStreamingReader(streaming);
    }
    Outcome load(const QByteArray &xml)
    {
        host.alerts.clear();
        Outcome o;
        o.result = engine.loadBuffer(xml, QStringLiteral("t.dspDisc"));
        collect(o);
        return o;
    }
    Outcome loadFile(const QString &path)
    {
        host.alerts.clear();
        Outcome o;
        o.result = engine.loadFile(path);
        collect(o);
        return o;
    }
    void collect(Outcome &o) const
    {
        const ClipModel &m = engine.model();
        o.clips = clipRows(m);
        o.disc = m.myDiscName;
        o.format = m.myFormat;
        o.frameRate = m.myFrameRate;
        o.clipCount = host.clipCountText;
        o.note = host.noteText;
        o.tracks = engine.trackRows();
        o.languages = host.rows.value(Popup::Languages);
        o.streamNumbers = host.rows.value(Popup::StreamNumber);
        o.alerts = host.alerts;
    }
    RecordingHost host;
    Engine engine;
};

void compareOutcomes(const Outcome &streamed, const Outcome &tree)
{
    QCOMPARE(streamed.result.status, tree.result.status);
    QCOMPARE(streamed.result.message, tree.result.message);
    QCOMPARE(streamed.result.line, tree.result.line);
    QCOMPARE(streamed.result.offset, tree.result.offset);
    QCOMPARE(streamed.result.node, tree.result.node);
    QCOMPARE(streamed.result.clips, tree.result.clips);
    QCOMPARE(streamed.result.matches, tree.result.matches);
    QCOMPARE(streamed.clips, tree.clips);
    QCOMPARE(streamed.disc, tree.disc);
    QCOMPARE(streamed.format, tree.format);
    QCOMPARE(streamed.frameRate, tree.frameRate);
    QCOMPARE(streamed.clipCount, tree.clipCount);
    QCOMPARE(streamed.note, tree.note);
    QCOMPARE(streamed.tracks, tree.tracks);
    QCOMPARE(streamed.languages, tree.languages);
    QCOMPARE(streamed.streamNumbers, tree.streamNumbers);
    QCOMPARE(streamed.alerts, tree.alerts);
}

// What the stream reader alone makes of `xml` fed in pieces of `chunk` bytes (0: all at once):
// whether the engine keeps its load, and the clips it appended.
struct Streamed {
    bool kept = false;
    QStringList clips;
    QStringList tracks;
};

Streamed streamAlone(const QByteArray &xml, qsizetype chunk)
{
    ClipModel model;
    Streamed s;
    ClipAppender appender(model, s.tracks);
    StreamReader reader(appender);
    bool fed = true;
    const qsizetype step = chunk > 0 ? chunk : std::max<qsizetype>(xml.size(), 1);
    for (qsizetype at = 0; fed && at < xml.size(); at += step)
        fed = reader.feed(xml.constData() + at, std::size_t(std::min(step, xml.size() - at)));
    const char *kind = reader.firstItemKind();
    const bool disc = kind && (qstricmp(kind, "Track") == 0 || reader.firstItemName());
    s.kept = fed && reader.finish() && reader.candidates() > 0 && disc;
    s.clips = clipRows(model);
    return s;
}

Description twoTracks()
{
    Description d;
    Track main;
    main.name = QStringLiteral("Harbour & Lighthouse <Main>");
    Clip little = textClip("Two\nlines", 100);
    little.order = ByteOrder::Little;
    Clip graphic = textClip("", 200);
    graphic.graphic = QStringLiteral("\"/Volumes/Subs/0001.tif\"");
    Clip odd = textClip("\x07" "Bell \xC3\x9C" "ber 'quoted' \"too\"", 300);
    odd.vertAlign = QStringLiteral("1");
    odd.imageOffsetX = QStringLiteral("-0.25");
    odd.textOffsetY = QStringLiteral("0.05");
    odd.rawStartTicks = QStringLiteral("1080000.75");
    odd.align = 1;
    main.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("One"), little, graphic, odd}},
                    Stream{QStringLiteral("2"), QStringLiteral("\"German\""), {textClip("Eins")}}};
    Track extras;
    extras.name = QStringLiteral("Extras");
    extras.resolution = QStringLiteral("DVDResolution720x480at2997i");
    extras.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("Bonus")}},
                      Stream{QStringLiteral("3"), QStringLiteral("French"), {}}};
    Track wide;
    wide.name = QStringLiteral("\xc3\x9c" "ber die Reise");
    wide.resolution = QStringLiteral("DVDResolution1920x1080at25i");
    wide.streams = {Stream{QStringLiteral("1"), QStringLiteral("Japanese"),
                           {textClip("\xe7\x81\xaf\xe5\x8f\xb0", 10), textClip("  spaced  ", 80)}}};
    d.tracks = {main, extras, wide};
    return d;
}

QByteArray replaced(QByteArray xml, const QByteArray &from, const QByteArray &to)
{
    return xml.replace(from, to);
}

QByteArray replacedOnce(QByteArray xml, const QByteArray &from, const QByteArray &to)
{
    const qsizetype at = xml.indexOf(from);
    return at < 0 ? xml : xml.replace(at, from.size(), to);
}

// The text of the first clip's text value replaced by `text`.
QByteArray withFirstTextValue(const QByteArray &xml, const QByteArray &text)
{
    const qsizetype start = xml.indexOf("<key>string</key>");
    const qsizetype open = xml.indexOf("<data>", start) + 6;
    const qsizetype close = xml.indexOf("</data>", open);
    QByteArray out = xml;
    return out.replace(open, close - open, text);
}

// The descriptions both readers must read alike, and whether the stream reader keeps its load.
void addDescriptions()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("kept");

    const QByteArray plain = writeDescription(twoTracks());
    QTest::newRow("disc of three tracks") << plain << true;
    Description compact = twoTracks();
    compact.compact = true;
    QTest::newRow("compact") << writeDescription(compact) << true;
    Description track = singleStream({textClip("Track only"), textClip("Second", 90)});
    track.trackOnly = true;
    QTest::newRow("track only") << writeDescription(track) << true;
    QTest::newRow("unknown resolution")
        << writeDescription(singleStream({textClip("Unknown")}, QStringLiteral("DVDResolutionNew"))) << true;
    QTest::newRow("long text") << writeDescription(singleStream({textClip(QByteArray("A long line. ").repeated(30))}))
                               << true;
    QFile example(QStringLiteral(QUENDRIX_EXAMPLES "/summer-trip.dspDisc"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    QTest::newRow("example") << example.readAll() << true;

    // Forms of the same document the subset covers.
    QTest::newRow("CRLF line ends") << replaced(plain, "\n", "\r\n") << true;
    QTest::newRow("CR line ends") << replaced(plain, "\n", "\r") << true;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + plain << true;
    QTest::newRow("no declaration, no DOCTYPE")
        << plain.mid(plain.indexOf("<plist")) << true;
    QTest::newRow("lower-case encoding") << replacedOnce(plain, "UTF-8", "utf-8") << true;
    QTest::newRow("single quotes and blanks in tags")
        << replaced(replacedOnce(plain, "<plist version=\"1.0\">", "<plist  version = '1.0' >"), "</dict>",
                    "</dict >")
        << true;
    QTest::newRow("empty elements") << replaced(plain, "<string>0</string>", "<string/>") << true;
    QTest::newRow("whitespace values") << replaced(plain, "<integer>0</integer>", "<integer> \t </integer>") << true;
    QTest::newRow("entities in values")
        << replaced(plain, "<string>English</string>", "<string>&quot;Eng&amp;lish&apos; &lt;&gt;</string>") << true;
    QTest::newRow("a text value holding an element")
        << withFirstTextValue(plain, "<string>x</string>") << true;
    QTest::newRow("a text value with text before an element")
        << withFirstTextValue(plain, "QUJD<string>x</string>") << true;
    QTest::newRow("a text value of whitespace before an element")
        << withFirstTextValue(plain, "\n\t<string>x</string>") << true;
    QTest::newRow("an empty text value") << withFirstTextValue(plain, "") << true;
    QTest::newRow("text after a value's element")
        << replacedOnce(plain, "<string>SubtitleClip</string>", "<string><x/>late text</string>") << true;
    QTest::newRow("unusual names elsewhere")
        << replaced(plain, "<key>uuid</key>", "<my-key.v2:x_y>uuid</my-key.v2:x_y>") << true;

    // Outside the subset: the tree parser loads these.
    QTest::newRow("DOCTYPE with an internal subset")
        << replacedOnce(plain, "PropertyList-1.0.dtd\">", "PropertyList-1.0.dtd\" [ <!ENTITY e \"x\"> ]>") << false;
    QTest::newRow("numeric character reference")
        << replacedOnce(plain, "<string>English</string>", "<string>&#69;nglish</string>") << false;
    QTest::newRow("unknown entity") << replacedOnce(plain, "<string>English</string>", "<string>&eacute;</string>")
                                    << false;
    QTest::newRow("NUL byte") << replacedOnce(plain, "<key>uuid</key>", QByteArray("<key>u\0id</key>", 15)) << false;
    QTest::newRow("NUL byte in the DOCTYPE")
        << replacedOnce(plain, "PropertyList-1.0.dtd", QByteArray("PropertyL\0st-1.0.dtd", 20)) << false;
    QTest::newRow("NUL byte in the declaration") << replacedOnce(plain, "UTF-8", QByteArray("UTF-\0", 5)) << false;
    QTest::newRow("NUL byte in an attribute")
        << replacedOnce(plain, "<plist version=\"1.0\">", QByteArray("<plist version=\"1\0\">", 19)) << false;
    QTest::newRow("Latin-1 declared") << replacedOnce(plain, "UTF-8", "ISO-8859-1") << false;
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0?\0", 6) << false;
    QTest::newRow("comment") << replacedOnce(plain, "<key>uuid</key>", "<!-- id --><key>uuid</key>") << false;
    QTest::newRow("CDATA") << replacedOnce(plain, "<string>English</string>", "<string><![CDATA[English]]></string>")
                           << false;
    QTest::newRow("processing instruction") << replacedOnce(plain, "<key>uuid</key>", "<?x y?><key>uuid</key>")
                                            << false;
    QTest::newRow("name outside ASCII") << replaced(plain, "<key>uuid</key>", "<k\xC3\xA9y>uuid</k\xC3\xA9y>") << false;
    QTest::newRow("attribute with an entity")
        << replacedOnce(plain, "<plist version=\"1.0\">", "<plist version=\"1&amp;0\">") << false;
    QTest::newRow("attribute without a value") << replacedOnce(plain, "<plist version=\"1.0\">", "<plist version>")
                                               << false;
    QTest::newRow("mismatched end tag") << replacedOnce(plain, "</array>", "</arrays>") << false;
    QTest::newRow("truncated") << plain.left(plain.size() / 2) << false;
    QTest::newRow("text after the document") << plain + "trailing" << false;
    QTest::newRow("second root element") << plain + "<plist/>" << false;
    QTest::newRow("nested very deep")
        << replacedOnce(plain, "<key>uuid</key>", "<a>" + QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5001)
                                                      + "<key>uuid</key>")
        << false;
    QTest::newRow("a missing node") << replacedOnce(plain, "<key>language</key>", "") << false;
    QTest::newRow("no clips") << writeDescription(Description{}) << false;
    QTest::newRow("not XML") << QByteArray("just text") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// One random edit of `xml`: a cut, a copied or dropped line, a token put in, a value or a name
// changed, the line ends or the end changed.
QByteArray edit(QByteArray xml, Random &rnd)
{
    static const QList<QByteArray> tokens = {
        "<", ">", "&", "&amp;", "&#65;", "\r", "\r\n", QByteArray(1, '\0'), "<!-- c -->", "<![CDATA[x]]>",
        "<?pi x?>", "<x/>", "<data>QUJD</data>", "</dict>", "<dict>", "</array>", "<array>", " ", "\xEF\xBB\xBF",
        "\xC3\xA9", "<string>v</string>", "<key>k</key>", "<integer>7</integer>", "&lt;", "\"", "'", "=", "/"};
    static const QList<QByteArray> values = {"0", "1", "2", "-1", "0.5", "abc", "", " ", "1e400", "\"\"",
                                             "DVDResolution720x480at5994p", "Track", "Disc", "&amp;", "x&quot;y"};
    static const QList<QByteArray> names = {"dict", "array", "data", "string", "key", "integer", "real", "a"};
    const qsizetype size = xml.size();
    const auto lineAt = [&](qsizetype at) {
        const qsizetype from = xml.lastIndexOf('\n', at) + 1;
        qsizetype to = xml.indexOf('\n', at);
        to = to < 0 ? size : to + 1;
        return std::pair{from, to};
    };
    switch (rnd.below(9)) {
    case 0: { // cut a few bytes
        const qsizetype at = rnd.below(size);
        return xml.remove(at, 1 + rnd.below(40));
    }
    case 1: { // copy a line
        const auto [from, to] = lineAt(rnd.below(size));
        return xml.insert(from, xml.mid(from, to - from));
    }
    case 2: { // drop a line
        const auto [from, to] = lineAt(rnd.below(size));
        return xml.remove(from, to - from);
    }
    case 3: // put a token in
        return xml.insert(rnd.below(size + 1), tokens[rnd.below(tokens.size())]);
    case 4: { // change a value
        for (int tries = 0; tries < 20; ++tries) {
            const qsizetype open = xml.indexOf('>', rnd.below(size));
            const qsizetype close = open < 0 ? -1 : xml.indexOf('<', open);
            if (close > open + 1 && xml.at(open + 1) != '\n' && xml.at(open + 1) != '<')
                return xml.replace(open + 1, close - open - 1, values[rnd.below(values.size())]);
        }
        return xml;
    }
    case 5: { // rename an element, start and end alike
        const QByteArray from = names[rnd.below(names.size())];
        const QByteArray to = names[rnd.below(names.size())];
        const qsizetype at = xml.indexOf("<" + from + ">", rnd.below(size));
        if (at < 0)
            return xml;
        const qsizetype end = xml.indexOf("</" + from + ">", at);
        if (end >= 0)
            xml.replace(end + 2, from.size(), to);
        return xml.replace(at + 1, from.size(), to);
    }
    case 6: // line ends
        return rnd.below(2) ? xml.replace("\n", "\r\n") : xml.replace("\n", "\r");
    case 7: // cut off the end
        return xml.left(rnd.below(size + 1));
    default: { // swap two lines
        const auto [from, to] = lineAt(rnd.below(size));
        if (to >= size)
            return xml;
        const auto [from2, to2] = lineAt(to);
        const QByteArray first = xml.mid(from, to - from);
        const QByteArray second = xml.mid(from2, to2 - from2);
        return xml.replace(from, to2 - from, second + first);
    }
    }
}

} // namespace

class TestStreamReader : public QObject {
    Q_OBJECT
private slots:
    void sameModelAsTheTree_data();
    void sameModelAsTheTree();
    void anySplitOfTheBytes_data();
    void anySplitOfTheBytes();
    void clipsBeforeAGiveUp_data();
    void clipsBeforeAGiveUp();
    void fromAFile_data();
    void fromAFile();
    void randomlyEditedDescriptions_data();
    void randomlyEditedDescriptions();
    void giveUpKeepsThePreviousLoadsValues_data();
    void giveUpKeepsThePreviousLoadsValues();
    void progressFromTheFirstBytes();
};

void TestStreamReader::sameModelAsTheTree_data()
{
    addDescriptions();
}

void TestStreamReader::sameModelAsTheTree()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, kept);
    Loader streaming(true), tree(false);
    const Outcome s = streaming.load(xml);
    const Outcome t = tree.load(xml);
    compareOutcomes(s, t);
    if (QTest::currentTestFailed())
        return;
    // The reader on its own: whether its load is kept, and then the clips it read.
    const Streamed alone = streamAlone(xml, 0);
    QCOMPARE(alone.kept, kept);
    if (kept) {
        QCOMPARE(alone.clips, t.clips);
        QCOMPARE(alone.tracks, t.tracks);
    }
}

void TestStreamReader::anySplitOfTheBytes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<qsizetype>("chunk");
    Description d = twoTracks();
    const QByteArray plain = writeDescription(d);
    // Entities, line ends and a byte-order mark cut at every place somewhere along the file.
    const QByteArray mixed = "\xEF\xBB\xBF"
                             + replaced(replaced(plain, "<string>English</string>", "<string>E&amp;n&quot;g</string>"),
                                        "\n", "\r\n");
    d.compact = true;
    const QByteArray compact = writeDescription(d);
    for (qsizetype chunk : {1, 2, 3, 4, 5, 6, 7, 8, 11, 13, 16, 31, 64, 100, 257, 1000, 4096, 65536}) {
        QTest::addRow("plain, %lld bytes", qlonglong(chunk)) << plain << chunk;
        QTest::addRow("entities and CRLF, %lld bytes", qlonglong(chunk)) << mixed << chunk;
        QTest::addRow("compact, %lld bytes", qlonglong(chunk)) << compact << chunk;
    }
}

void TestStreamReader::anySplitOfTheBytes()
{
    QFETCH(QByteArray, xml);
    QFETCH(qsizetype, chunk);
    Loader tree(false);
    const Outcome t = tree.load(xml);
    const Streamed s = streamAlone(xml, chunk);
    QCOMPARE(s.kept, true);
    QCOMPARE(s.clips, t.clips);
    QCOMPARE(s.tracks, t.tracks);
}

void TestStreamReader::clipsBeforeAGiveUp_data()
{
    QTest::addColumn<qsizetype>("chunk");
    for (qsizetype chunk : {1, 7, 64, 1000, 0})
        QTest::addRow("%lld bytes", qlonglong(chunk)) << chunk;
}

void TestStreamReader::clipsBeforeAGiveUp()
{
    // The first clip has all its values once the element after its palette opens; the reader
    // gives up right after that element, and has handed on that clip, whatever the pieces.
    const QByteArray plain = writeDescription(twoTracks());
    QByteArray xml = plain;
    const qsizetype paletteEnd = xml.indexOf("</dict>", xml.indexOf("<key>paletteName</key>")) + 7;
    xml.insert(paletteEnd, "<key>after</key><?x y?>");
    Loader tree(false);
    const Outcome t = tree.load(plain);
    QFETCH(qsizetype, chunk);
    const Streamed s = streamAlone(xml, chunk);
    QCOMPARE(s.kept, false);
    QCOMPARE(s.clips, t.clips.mid(0, 1));
}

void TestStreamReader::fromAFile_data()
{
    addDescriptions();
}

void TestStreamReader::fromAFile()
{
    QFETCH(QByteArray, xml);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dspDisc"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(xml), xml.size());
    f.close();
    Loader streaming(true), tree(false);
    const Outcome s = streaming.loadFile(path);
    const Outcome t = tree.loadFile(path);
    compareOutcomes(s, t);
    QCOMPARE(streaming.host.openedPath, tree.host.openedPath);
    QCOMPARE(streaming.engine.model().myAbsExportPfad, tree.engine.model().myAbsExportPfad);
}

void TestStreamReader::randomlyEditedDescriptions_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %llu", seed) << seed;
}

void TestStreamReader::randomlyEditedDescriptions()
{
    // 300 edited descriptions a seed, each loaded by both readers in one engine each, so that what
    // a load keeps from the one before is compared too.
    QFETCH(quint64, seed);
    Random rnd(seed);
    Description track = singleStream({textClip("Track only"), textClip("Second", 90)});
    track.trackOnly = true;
    Description compact = twoTracks();
    compact.compact = true;
    const QList<QByteArray> bases = {writeDescription(twoTracks()), writeDescription(track), writeDescription(compact)};
    Loader streaming(true), tree(false);
    for (int i = 0; i < 300; ++i) {
        QByteArray xml = bases[rnd.below(bases.size())];
        for (qsizetype edits = 1 + rnd.below(3); edits > 0; --edits)
            xml = edit(xml, rnd);
        const Outcome s = streaming.load(xml);
        const Outcome t = tree.load(xml);
        compareOutcomes(s, t);
        if (QTest::currentTestFailed()) {
            qWarning("edited description %d of seed %llu:\n%s", i, seed, xml.constData());
            return;
        }
        // In pieces of any size the reader reads the same.
        const Streamed whole = streamAlone(xml, 0);
        const Streamed pieces = streamAlone(xml, 1 + rnd.below(300));
        QCOMPARE(pieces.kept, whole.kept);
        QCOMPARE(pieces.clips, whole.clips);
        if (whole.kept)
            QCOMPARE(whole.clips, t.clips);
    }
}

void TestStreamReader::giveUpKeepsThePreviousLoadsValues_data()
{
    addDescriptions();
}

void TestStreamReader::giveUpKeepsThePreviousLoadsValues()
{
    // Format and frame rate outlive a load that fails or finds nothing; a load the stream reader
    // gives up on halfway must leave them as the tree parser finds them.
    QFETCH(QByteArray, xml);
    const QByteArray first = writeDescription(
        singleStream({textClip("First")}, QStringLiteral("DVDResolution1280x720at5994p")));
    Loader streaming(true), tree(false);
    compareOutcomes(streaming.load(first), tree.load(first));
    compareOutcomes(streaming.load(xml), tree.load(xml));
}

void TestStreamReader::progressFromTheFirstBytes()
{
    // A description of a few megabytes: the load window shows how far the file has been read
    // while it is read, not only once every clip is known.
    QList<Clip> clips;
    for (int i = 0; i < 4000; ++i)
        clips.append(textClip("A subtitle line of ordinary length, as most of them are.", 25 + 100 * i));
    const QByteArray xml = writeDescription(singleStream(clips));
    Loader streaming(true);
    QCOMPARE(streaming.load(xml).result.clips, 4000);
    QList<qint64> read;
    for (const RecordingHost::Progress &p : streaming.host.progress)
        if (p.window == ProgressWindow::Loading && p.state.maximum == xml.size())
            read.append(p.state.value);
    QVERIFY(read.size() >= 2);
    QVERIFY(read.first() > 0);
    QVERIFY(read.first() <= xml.size() / 2);
    QCOMPARE(read.last(), qint64(xml.size()));
    for (qsizetype i = 1; i < read.size(); ++i)
        QVERIFY(read[i] >= read[i - 1]);
    // Then the clip count as before.
    QCOMPARE(streaming.host.progress.last().state.maximum, qint64(4000 - 2));
}

QTEST_GUILESS_MAIN(TestStreamReader)
#include "tst_streamreader.moc"
