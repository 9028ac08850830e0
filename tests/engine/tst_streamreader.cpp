// The streaming reader against the document tree: both must fill the model alike on every
// description, in any split of its bytes, and every load the stream reader gives up on must end as
// the tree parser ends it.
//
// The randomly edited descriptions come from fixed seeds; QUENDRIX_EDITED_DOCUMENTS sets how many
// each seed makes (300 of any kind, 150 each of the plain and of those outside the subset, by
// default), QUENDRIX_EDIT_SEEDS how many seeds run (12) and QUENDRIX_FIRST_EDIT_SEED where they
// start (1), for longer runs than CI's.

#include "engine.h"
#include "fixturebuilder.h"
#include "model/clipappender.h"
#include "model/plistnavigation.h"
#include "model/streamreader.h"
#include "modeldump.h"
#include "random.h"
#include "recordinghost.h"
#include "samples.h"

#include <QtTest>

#include <pugixml.hpp>

#include <algorithm>

using namespace quendrix;
using namespace quendrix::fixture;
using quendrix::test::clipRows;
using quendrix::test::RecordingHost;

namespace {

// Everything a load leaves behind that a user or a later command sees.
struct Outcome {
    LoadResult result;
    QStringList clips;
    QString disc, format, frameRate, clipCount, note;
    QStringList tracks, languages, streamNumbers, alerts;
};

struct Loader {
    explicit Loader(bool streaming) : engine(host, host, &host)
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
        o.clipCount = QString::number(host.matches);
        o.note = host.noteText;
        o.tracks = engine.trackRows();
        o.languages = host.lists.languages;
        o.streamNumbers = host.lists.streamNumbers;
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
    wide.name = QStringLiteral("\u00DCber die Reise");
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

int environmentCount(const char *name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

QList<quint64> editSeeds()
{
    const int first = environmentCount("QUENDRIX_FIRST_EDIT_SEED", 1);
    QList<quint64> seeds;
    for (int k = 0; k < environmentCount("QUENDRIX_EDIT_SEEDS", 12); ++k)
        seeds.append(quint64(first + k));
    return seeds;
}

// `usual` in CI, or what QUENDRIX_EDITED_DOCUMENTS says.
int editedDocumentsPerSeed(int usual)
{
    return environmentCount("QUENDRIX_EDITED_DOCUMENTS", usual);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// quendrix-gen's descriptions: realistic texts in six languages, every frame size, graphic clips,
// archives of both byte orders, the forms DVD Studio Pro writes.
QByteArray generated(const QStringList &options)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.dspDisc"));
    QProcess gen;
    gen.start(QStringLiteral(QUENDRIX_GEN), options + QStringList{path});
    if (!gen.waitForFinished(60000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0)
        return {};
    return fileBytes(path);
}

struct Fixture {
    QString name;
    QByteArray xml;
};

// Every description the tests and fuzz targets start from that the stream reader must read itself:
// the shared samples, the example disc and descriptions of the generator in each of its forms.
QList<Fixture> fixtures()
{
    QList<Fixture> out;
    out.append({QStringLiteral("disc of three tracks"), writeDescription(twoTracks())});
    for (const auto &[name, d] : sampleDescriptions())
        out.append({QStringLiteral("sample ") + name, writeDescription(d)});
    const QDir examples(QStringLiteral(QUENDRIX_EXAMPLES));
    for (const QString &name : examples.entryList({QStringLiteral("*.dspDisc"), QStringLiteral("*.dspTrack"),
                                                    QStringLiteral("*.xml")},
                                                   QDir::Files, QDir::Name))
        out.append({QStringLiteral("example ") + name, fileBytes(examples.filePath(name))});
    const QList<std::pair<const char *, QStringList>> generatorForms = {
        {"mixed", {QStringLiteral("--tracks"), QStringLiteral("3"), QStringLiteral("--streams"), QStringLiteral("1-3"),
                   QStringLiteral("--clips"), QStringLiteral("2-5")}},
        {"compact, little-endian",
         {QStringLiteral("--compact"), QStringLiteral("--byte-order"), QStringLiteral("little"),
          QStringLiteral("--clips"), QStringLiteral("4"), QStringLiteral("--seed"), QStringLiteral("2")}},
        {"track, big-endian, many graphics",
         {QStringLiteral("--track-only"), QStringLiteral("--byte-order"), QStringLiteral("big"),
          QStringLiteral("--graphic-ratio"), QStringLiteral("0.6"), QStringLiteral("--clips"), QStringLiteral("6"),
          QStringLiteral("--seed"), QStringLiteral("3")}},
        {"every resolution",
         {QStringLiteral("--tracks"), QStringLiteral("10"), QStringLiteral("--streams"), QStringLiteral("1"),
          QStringLiteral("--clips"), QStringLiteral("2"), QStringLiteral("--disc-name"), QStringLiteral("A & B <C>"),
          QStringLiteral("--seed"), QStringLiteral("4")}},
    };
    for (const auto &[name, options] : generatorForms)
        out.append({QStringLiteral("generated ") + QLatin1String(name), generated(options)});
    return out;
}

// The descriptions both readers must read alike, and whether the stream reader keeps its load.
void addDescriptions()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("kept");

    for (const Fixture &f : fixtures())
        QTest::newRow(qPrintable(f.name)) << f.xml << true;

    const QByteArray plain = writeDescription(twoTracks());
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
    QTest::newRow("NUL bytes after the document") << plain + QByteArray(5000, '\0') + "<x" << true;
    QTest::newRow("a NUL byte right after the end tag") << plain.trimmed() + QByteArray(1, '\0') << true;
    QTest::newRow("NUL bytes within the document") << plain.left(plain.size() / 2) + QByteArray(100, '\0') + plain
                                                   << false;
    const QByteArray longest = QByteArray("QUJD").repeated(qsizetype(kMaxClipValue / 4));
    QTest::newRow("a text value of the longest length") << withFirstTextValue(plain, longest) << true;
    QTest::newRow("a text value longer than that") << withFirstTextValue(plain, longest + "A") << false;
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

// Where the element that starts at `open` ends (after its end tag), or -1; the documents these edits
// start from are plain XML, so tags are counted without regard to anything else.
qsizetype elementEnd(const QByteArray &xml, qsizetype open)
{
    int depth = 0;
    qsizetype at = open;
    while (at >= 0 && at < xml.size()) {
        const qsizetype close = xml.indexOf('>', at);
        if (close < 0)
            return -1;
        if (xml.at(at + 1) == '/')
            --depth;
        else if (xml.at(close - 1) != '/')
            ++depth;
        if (depth == 0)
            return close + 1;
        at = xml.indexOf('<', close);
    }
    return -1;
}

// The start of a random element of the document, inside the document element; -1 if none.
qsizetype someElement(const QByteArray &xml, Random &rnd)
{
    const qsizetype root = xml.indexOf("<plist");
    for (int tries = 0; tries < 20; ++tries) {
        const qsizetype at = xml.indexOf('<', rnd.below(xml.size()));
        if (at > root && at + 1 < xml.size() && xml.at(at + 1) != '/' && xml.at(at + 1) != '?'
            && xml.at(at + 1) != '!')
            return at;
    }
    return -1;
}

// One random edit that keeps the document plain XML of the subset the stream reader reads: an
// element copied, dropped, swapped with the next, renamed or emptied, a value changed (with
// entities), whitespace between elements added or taken out, an attribute added, the line ends,
// the byte-order mark or the declaration changed.
QByteArray plainEdit(QByteArray xml, Random &rnd)
{
    static const QList<QByteArray> values = {"0", "1", "2", "3", "-1", "0.5", "-0.25", "1e3", "abc", "", " ", "\t",
                                             "&amp;", "x&quot;y", "&lt;b&gt;", "&apos;", "\"\"", "Track", "Disc",
                                             "DVDResolution720x480at5994p", "DVDResolution1920x1080at25i",
                                             "\xC3\x9C" "ber", "1080000", "98852400000", "QUJD", "not base64!"};
    static const QList<QByteArray> names = {"dict", "array", "data", "string", "key", "integer", "real", "a",
                                            "x-y.z", "_n:s"};
    const qsizetype open = someElement(xml, rnd);
    const qsizetype end = open < 0 ? -1 : elementEnd(xml, open);
    if (end < 0)
        return xml;
    const QByteArray element = xml.mid(open, end - open);
    const qsizetype nameEnd = std::min(xml.indexOf('>', open), [&] {
        const qsizetype blank = xml.indexOf(' ', open);
        return blank < 0 ? xml.size() : blank;
    }());
    const bool selfClosing = xml.at(xml.indexOf('>', open) - 1) == '/';
    const QByteArray name = xml.mid(open + 1, nameEnd - open - 1).replace("/", "");
    switch (rnd.below(11)) {
    case 0: // copy an element
        return xml.insert(end, element);
    case 1: // drop an element
        return xml.remove(open, end - open);
    case 2: { // swap an element with what follows it
        const qsizetype next = xml.indexOf('<', end);
        const qsizetype nextEnd = next < 0 || xml.at(next + 1) == '/' ? -1 : elementEnd(xml, next);
        if (nextEnd < 0)
            return xml;
        const QByteArray between = xml.mid(end, next - end);
        return xml.replace(open, nextEnd - open, xml.mid(next, nextEnd - next) + between + element);
    }
    case 3: { // rename an element
        const QByteArray to = names[rnd.below(names.size())];
        if (!selfClosing)
            xml.replace(end - 1 - name.size(), name.size(), to);
        return xml.replace(open + 1, name.size(), to);
    }
    case 4: { // a leaf's value
        const qsizetype close = xml.indexOf('>', open) + 1;
        const qsizetype endTag = end - name.size() - 3;
        if (selfClosing || xml.indexOf('<', close) != endTag)
            return xml;
        return xml.replace(close, endTag - close, values[rnd.below(values.size())]);
    }
    case 5: // an empty element
        return xml.replace(open, end - open, rnd.below(2) ? "<" + name + "/>" : "<" + name + "></" + name + ">");
    case 6: { // whitespace between elements
        const qsizetype at = xml.indexOf(">", open);
        const qsizetype next = xml.indexOf('<', at);
        if (next < 0)
            return xml;
        static const QList<QByteArray> blanks = {"", " ", "\n", "\n\t\t", "\r\n", "  \t \n"};
        const QByteArray between = xml.mid(at + 1, next - at - 1);
        if (!between.trimmed().isEmpty())
            return xml;
        return xml.replace(at + 1, next - at - 1, blanks[rnd.below(blanks.size())]);
    }
    case 7: { // an attribute, of a name no other edit gave
        static int attributes = 0;
        const QByteArray attribute = "a" + QByteArray::number(++attributes);
        return xml.insert(open + 1 + name.size(), rnd.below(2) ? " " + attribute + "=\"1\""
                                                               : "  " + attribute + " = 'two words' ");
    }
    case 8: // line ends
        return rnd.below(2) ? xml.replace("\n", "\r\n") : xml.replace("\n", "\r");
    case 9: // a byte-order mark
        return xml.startsWith("\xEF\xBB\xBF") ? xml.mid(3) : "\xEF\xBB\xBF" + xml;
    default: { // no declaration, or one in other words
        const qsizetype bom = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const qsizetype declEnd = xml.indexOf("<?xml", bom) == bom ? xml.indexOf("?>") + 2 : -1;
        if (declEnd < 0)
            return xml.insert(bom, "<?xml version='1.0' encoding='utf-8'?>\n");
        return xml.remove(bom, declEnd - bom);
    }
    }
}

// One edit outside the subset the stream reader reads, well-formed for the tree parser or not: a
// comment, processing instruction or CDATA section, a name outside ASCII, an entity or a repeated
// name in attributes, a NUL byte, another encoding, a DOCTYPE with an internal subset, something
// after the document element, or, in a document as written (`asWritten`), a character reference
// in the first stream's language, which its clips need. (In a value nothing needs, a reference
// changes nothing and the reader goes on.)
QByteArray fallbackEdit(QByteArray xml, Random &rnd, bool asWritten)
{
    static const QList<QByteArray> inserts = {"<!-- note -->", "<?tool hint?>", "<![CDATA[]]>", "<![CDATA[x]]>",
                                              QByteArray(1, '\0'), "<k\xC3\xA9y>v</k\xC3\xA9y>",
                                              "<a b=\"&amp;\"/>", "<a b=\"1\" b=\"2\"/>"};
    qsizetype kind = rnd.below(4);
    if (kind == 1 && !asWritten)
        kind = 0;
    switch (kind) {
    case 0: { // at an element boundary inside the document
        const qsizetype open = someElement(xml, rnd);
        const qsizetype at = open < 0 ? -1 : rnd.below(2) ? open : elementEnd(xml, open);
        if (at < 0)
            return xml + "<!-- after -->";
        return xml.insert(at, inserts[rnd.below(inserts.size())]);
    }
    case 1: { // in the first stream's language
        const qsizetype at = xml.indexOf("</string>", xml.indexOf("<key>language</key>"));
        return xml.insert(at, rnd.below(2) ? "&#233;" : "&eacute;");
    }
    case 2: { // the declaration
        const qsizetype bom = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const qsizetype declEnd = xml.indexOf("<?xml", bom) == bom ? xml.indexOf("?>") + 2 : bom;
        return xml.replace(bom, declEnd - bom,
                           rnd.below(2) ? "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                        : "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist [ <!ENTITY e \"x\"> ]>");
    }
    default: // after the document
        return xml + (rnd.below(2) ? "<!-- end -->" : "\n<?end?>");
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
    void everyFixtureInAnyPieces_data();
    void everyFixtureInAnyPieces();
    void fixtureTextsAreWholeCharacters_data();
    void fixtureTextsAreWholeCharacters();
    void randomlyEditedDescriptions_data();
    void randomlyEditedDescriptions();
    void plainEditsReadByTheStream_data();
    void plainEditsReadByTheStream();
    void editsOutsideTheSubsetFallBack_data();
    void editsOutsideTheSubsetFallBack();
    void nulEndsTheDocumentAsForTheParser_data();
    void nulEndsTheDocumentAsForTheParser();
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

void TestStreamReader::everyFixtureInAnyPieces_data()
{
    QTest::addColumn<QByteArray>("xml");
    for (const Fixture &f : fixtures())
        QTest::newRow(qPrintable(f.name)) << f.xml;
}

void TestStreamReader::fixtureTextsAreWholeCharacters_data()
{
    QTest::addColumn<QByteArray>("xml");
    for (const Fixture &f : fixtures())
        QTest::newRow(qPrintable(f.name)) << f.xml;
}

void TestStreamReader::fixtureTextsAreWholeCharacters()
{
    // A letter's UTF-8 bytes taken one by one as characters ("\xc3\x9c" in a UTF-16 literal) give a
    // letter of Latin-1 and a control character U+0080 to U+009F; no name or text holds one.
    QFETCH(QByteArray, xml);
    QVERIFY(!xml.isEmpty());
    const QString text = QString::fromUtf8(xml);
    const qsizetype at = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'\u0080' && c <= u'\u009F'; })
        - text.cbegin();
    // The text around the first such character, or nothing.
    QCOMPARE(text.mid(std::max<qsizetype>(at - 20, 0), at < text.size() ? 40 : 0), QString());
}

void TestStreamReader::everyFixtureInAnyPieces()
{
    // From one byte at a time up: every element, entity, line end and value cut at every place.
    QFETCH(QByteArray, xml);
    QVERIFY(!xml.isEmpty());
    Loader tree(false);
    const Outcome t = tree.load(xml);
    QCOMPARE(t.result.status, LoadStatus::Ok);
    for (qsizetype chunk : {1, 2, 3, 4, 5, 7, 13, 64, 1000, 4096, 65536, 0}) {
        const Streamed s = streamAlone(xml, chunk);
        QCOMPARE(s.kept, true);
        QCOMPARE(s.clips, t.clips);
        QCOMPARE(s.tracks, t.tracks);
    }
}

void TestStreamReader::randomlyEditedDescriptions_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed : editSeeds())
        QTest::addRow("seed %llu", seed) << seed;
}

void TestStreamReader::randomlyEditedDescriptions()
{
    // Edited descriptions of every kind, each loaded by both readers in one engine each, so that
    // what a load keeps from the one before is compared too.
    QFETCH(quint64, seed);
    Random rnd(seed);
    Description track = singleStream({textClip("Track only"), textClip("Second", 90)});
    track.trackOnly = true;
    Description compact = twoTracks();
    compact.compact = true;
    const QList<QByteArray> bases = {writeDescription(twoTracks()), writeDescription(track), writeDescription(compact)};
    Loader streaming(true), tree(false);
    for (int i = 0, n = editedDocumentsPerSeed(300); i < n; ++i) {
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

namespace {
// The bases of the structured edits: the samples, which between them hold every kind of value.
QList<QByteArray> editBases()
{
    QList<QByteArray> bases = {writeDescription(twoTracks())};
    for (const auto &[name, d] : sampleDescriptions())
        bases.append(writeDescription(d));
    return bases;
}
} // namespace

void TestStreamReader::plainEditsReadByTheStream_data()
{
    randomlyEditedDescriptions_data();
}

void TestStreamReader::plainEditsReadByTheStream()
{
    // Documents that stay within the subset: the stream reader reads each of them itself, exactly
    // when the tree loads them without a message, and both fill the model alike.
    QFETCH(quint64, seed);
    Random rnd(seed ^ 0x706c61696eULL);
    const QList<QByteArray> bases = editBases();
    Loader streaming(true), tree(false);
    for (int i = 0, n = editedDocumentsPerSeed(150); i < n; ++i) {
        QByteArray xml = bases[rnd.below(bases.size())];
        for (qsizetype edits = 1 + rnd.below(4); edits > 0; --edits)
            xml = plainEdit(xml, rnd);
        const qsizetype piece = 1 + rnd.below(200);
        [&] {
            const Outcome t = tree.load(xml);
            compareOutcomes(streaming.load(xml), t);
            const Streamed alone = streamAlone(xml, piece);
            QCOMPARE(alone.kept, t.result.ok());
            if (alone.kept)
                QCOMPARE(alone.clips, t.clips);
        }();
        if (QTest::currentTestFailed()) {
            qWarning("edited description %d of seed %llu:\n%s", i, seed, xml.constData());
            return;
        }
    }
}

void TestStreamReader::editsOutsideTheSubsetFallBack_data()
{
    randomlyEditedDescriptions_data();
}

void TestStreamReader::editsOutsideTheSubsetFallBack()
{
    // Documents with something outside the subset, among plain edits: the stream reader gives up,
    // in whatever pieces they come, and the load ends exactly as the tree's.
    QFETCH(quint64, seed);
    Random rnd(seed ^ 0x66616c6cULL);
    const QList<QByteArray> bases = editBases();
    Loader streaming(true), tree(false);
    for (int i = 0, n = editedDocumentsPerSeed(150); i < n; ++i) {
        QByteArray xml = bases[rnd.below(bases.size())];
        const qsizetype plainEdits = rnd.below(3);
        for (qsizetype edits = plainEdits; edits > 0; --edits)
            xml = plainEdit(xml, rnd);
        xml = fallbackEdit(xml, rnd, plainEdits == 0);
        const qsizetype piece = 1 + rnd.below(200);
        [&] {
            compareOutcomes(streaming.load(xml), tree.load(xml));
            QCOMPARE(streamAlone(xml, 0).kept, false);
            QCOMPARE(streamAlone(xml, piece).kept, false);
        }();
        if (QTest::currentTestFailed()) {
            qWarning("edited description %d of seed %llu:\n%s", i, seed, xml.constData());
            return;
        }
    }
}

void TestStreamReader::nulEndsTheDocumentAsForTheParser_data()
{
    QTest::addColumn<QByteArray>("xml");
    const QByteArray plain = writeDescription(twoTracks());
    const QByteArray nul(1, '\0');
    QTest::newRow("first byte") << nul + plain;
    QTest::newRow("second byte") << plain.left(1) + nul + plain.mid(1);
    QTest::newRow("fourth byte") << plain.left(3) + nul + plain.mid(3);
    QTest::newRow("in the declaration's encoding") << replacedOnce(plain, "UTF-8", "UT" + nul + "F-8");
    QTest::newRow("before a Latin-1 declaration")
        << replacedOnce(replacedOnce(plain, "UTF-8", "latin1"), "version=\"1.0\" ", "version=\"1.0\"" + nul + " ");
    QTest::newRow("in a start tag") << replacedOnce(plain, "<key>uuid</key>", "<ke" + nul + "y>uuid</key>");
    QTest::newRow("in an entity") << replacedOnce(plain, "<string>English</string>", "<string>&am" + nul + "p;</string>");
    QTest::newRow("after the document, then a stray <") << plain + nul + "<";
    QTest::newRow("only the end") << plain.left(plain.size() - 3) + nul + nul + nul + "<";
    // NUL bytes put in anywhere, with more bytes after the last.
    Random rnd(7);
    for (int i = 0; i < 60; ++i) {
        QByteArray xml = plain;
        for (int k = rnd.between(1, 3); k > 0; --k)
            xml.insert(rnd.below(xml.size() + 1), nul);
        xml += QByteArray(rnd.between(0, 5), rnd.chance(0.5) ? '\0' : '<');
        QTest::addRow("random %d", i) << xml;
    }
}

void TestStreamReader::nulEndsTheDocumentAsForTheParser()
{
    // Only the bytes before the first NUL byte are read; the outcome is the parser's on the whole.
    QFETCH(QByteArray, xml);
    Loader streaming(true), tree(false);
    const Outcome t = tree.load(xml);
    pugi::xml_document doc;
    const pugi::xml_parse_result whole = doc.load_buffer(xml.constData(), std::size_t(xml.size()), kWalkFlags);
    QCOMPARE(t.result.status == LoadStatus::ParseError, !whole);
    if (!whole) {
        QCOMPARE(t.result.offset, qint64(whole.offset));
        QCOMPARE(t.result.node, QString::fromUtf8(whole.description()));
    }
    compareOutcomes(streaming.load(xml), t);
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
