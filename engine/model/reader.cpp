// Loading an item description: parse, walk every subtitle clip by fixed child positions,
// decode its archived values and fill the clip model.

#include "engine.h"

#include "i18n/texts.h"
#include "model/blob.h"
#include "model/clipappender.h"
#include "model/values.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <sstream>
#include <vector>

namespace quendrix {

namespace {

// Whitespace between elements is not kept; a value that is only whitespace is.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;
// The same document with each element's leading text kept in the element instead of a node of its
// own: about half the nodes, so less memory and a faster parse and query. Element children and
// values read the same (see valueText); only the serialised form for ShowXML needs the plain tree.
constexpr unsigned kWalkFlags = kParseFlags | pugi::parse_embed_pcdata;

// The names of the 15 ancestors of a clip's text value, parent first.
constexpr std::array<const char *, 15> kClipChain = {
    "dict", "dict", "dict", "dict", "dict", "array", "dict", "dict",
    "dict", "array", "dict", "dict", "dict", "array", "dict"};

// The child at `position` as counted in the one-element-per-line form, where whitespace nodes
// take the even positions: element children only, position 2k + 1 is element k.
pugi::xml_node childAt(pugi::xml_node node, int position)
{
    if (!node || position % 2 == 0)
        return {};
    int index = (position - 1) / 2;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && index-- == 0)
            return c;
    return {};
}

// The text of a value element: its first child's text; an element without children is empty.
// Null when the element is missing or holds an element instead of text. Parsed with kWalkFlags, a
// leading text child is the element's own value; text().data() tells an empty one from none.
const char *valueText(pugi::xml_node value)
{
    if (!value)
        return nullptr;
    const char *own = value.value();
    if (*own || value.text().data() == value)
        return own;
    const pugi::xml_node text = value.first_child();
    if (!text)
        return "";
    if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata)
        return text.value();
    return nullptr;
}

const char *valueAt(pugi::xml_node start, std::initializer_list<int> path)
{
    for (int position : path)
        start = childAt(start, position);
    return valueText(start);
}

// The first N element children of `node` in one pass; the child at position 2k + 1 (see childAt)
// is element k. Missing ones are null.
template <std::size_t N>
std::array<pugi::xml_node, N> elementChildren(pugi::xml_node node)
{
    std::array<pugi::xml_node, N> children;
    std::size_t k = 0;
    for (pugi::xml_node c = node.first_child(); c && k < N; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            children[k++] = c;
    return children;
}

constexpr std::size_t element(int position)
{
    return std::size_t(position - 1) / 2;
}

// True for a `data` element that is the second of its parent and ends the chain of nested dicts
// and arrays a clip sits in.
bool isClipText(pugi::xml_node n)
{
    int earlier = 0;
    for (pugi::xml_node s = n.previous_sibling("data"); s && earlier < 2; s = s.previous_sibling("data"))
        ++earlier;
    if (earlier != 1)
        return false;
    pugi::xml_node a = n.parent();
    for (std::size_t k = 0; k < kClipChain.size(); ++k, a = a.parent())
        if (!a || a.type() != pugi::node_element || std::strcmp(a.name(), kClipChain[k]) != 0)
            return false;
    return true;
}

// A clip candidate of the query: the `data` node's text, the nodes of its track (A13) and stream
// (A9), and its other values; pointers into the document, null where a node is missing.
struct Candidate {
    const char *textBlob = nullptr; // null: the node holds no text and is skipped
    pugi::xml_node track;
    pugi::xml_node stream;
    std::array<const char *, kClipValues> values{};
};

// Reads the values of the clip whose text value is `E`, stepping up and down by child positions.
Candidate readCandidate(pugi::xml_node E)
{
    Candidate c;
    c.textBlob = valueText(E);
    if (!c.textBlob)
        return c;
    std::array<pugi::xml_node, 14> A; // A[1] .. A[13]
    A[1] = E.parent();
    for (std::size_t k = 2; k <= 13; ++k)
        A[k] = A[k - 1].parent();
    c.track = A[13];
    c.stream = A[9];
    auto &v = c.values;
    v[AttributeBlob] = valueText(elementChildren<element(3) + 1>(A[1])[element(3)]);
    const auto timing = elementChildren<element(27) + 1>(elementChildren<element(11) + 1>(A[5])[element(11)]);
    v[Duration] = valueText(timing[element(19)]);
    v[Start] = valueText(timing[element(27)]);
    const auto display = elementChildren<element(59) + 1>(A[2]);
    v[Bitmap] = valueText(display[element(7)]);
    v[FadeIn] = valueText(display[element(15)]);
    v[FadeOut] = valueText(display[element(19)]);
    v[Forced] = valueText(display[element(23)]);
    const auto imageOffset = elementChildren<element(7) + 1>(display[element(51)]);
    const auto textOffset = elementChildren<element(7) + 1>(display[element(55)]);
    v[ImageX] = valueText(imageOffset[element(3)]);
    v[ImageY] = valueText(imageOffset[element(7)]);
    v[TextX] = valueText(textOffset[element(3)]);
    v[TextY] = valueText(textOffset[element(7)]);
    v[Vertical] = valueText(display[element(59)]);
    const auto colours = elementChildren<element(43) + 1>(elementChildren<element(11) + 1>(
        elementChildren<element(3) + 1>(elementChildren<element(15) + 1>(A[3])[element(15)])[element(3)])[element(11)]);
    v[Colour4] = valueText(colours[element(3)]);
    v[Background] = valueText(colours[element(7)]);
    v[Colour2] = valueText(colours[element(15)]);
    v[Outline1] = valueText(colours[element(19)]);
    v[Colour3] = valueText(colours[element(23)]);
    v[Outline2] = valueText(colours[element(27)]);
    v[Colour1] = valueText(colours[element(39)]);
    v[TextContrast] = valueText(colours[element(43)]);
    return c;
}

// The clip candidates in document order. The library walks the tree; only `data` elements get a
// closer look, and a candidate's values are read as the walk passes it, while its nodes are fresh
// in the cache.
class ClipFinder : public pugi::xml_tree_walker {
public:
    explicit ClipFinder(const std::function<void()> &pace) : pace_(pace) {}

    std::vector<Candidate> found;

    bool for_each(pugi::xml_node &node) override
    {
        if (++visited_ % 4096 == 0)
            pace_();
        const char *name = node.name();
        if (name[0] == 'd' && name[1] == 'a' && name[2] == 't' && name[3] == 'a' && name[4] == 0
            && node.type() == pugi::node_element && isClipText(node))
            found.push_back(readCandidate(node));
        return true;
    }

private:
    const std::function<void()> &pace_;
    unsigned visited_ = 0;
};

// The candidates of `document`; `pace` runs every few thousand nodes, so that a long search can
// hand control to the host.
std::vector<Candidate> findClips(pugi::xml_node document, const std::function<void()> &pace)
{
    ClipFinder finder(pace);
    document.traverse(finder);
    return std::move(finder.found);
}

// Whether an element of `doc` is nested deeper than `levels`; walks the tree without recursion.
bool nestedDeeperThan(const pugi::xml_document &doc, int levels)
{
    int depth = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (pugi::xml_node child = n.first_child()) {
            if (++depth > levels)
                return true;
            n = child;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n)
            n = n.next_sibling();
    }
    return false;
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs `work` on a thread of its own and calls `beat` on this one until it is done, at once and
// then every few milliseconds, so that the windows of this thread keep painting meanwhile.
template<typename Work>
auto besideBeats(Work work, const std::function<void()> &beat) -> decltype(work())
{
    constexpr std::chrono::milliseconds kBeat(25);
    auto done = std::async(std::launch::async, std::move(work));
    do
        beat();
    while (done.wait_for(kBeat) != std::future_status::ready);
    return done.get();
}

qint64 lineOfOffset(const char *data, qint64 size, qint64 offset)
{
    const qint64 end = std::min(offset, size);
    return 1 + std::count(data, data + std::max<qint64>(end, 0), '\n');
}

qint64 lineOfOffset(const QString &path, qint64 offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 line = 1;
    qint64 left = offset;
    while (left > 0) {
        const QByteArray chunk = file.read(std::min<qint64>(left, 1 << 20));
        if (chunk.isEmpty())
            break;
        line += chunk.count('\n');
        left -= chunk.size();
    }
    return line;
}

} // namespace

LoadResult Engine::loadFile(const QString &path, LoadOrigin origin)
{
    return load(nullptr, path, QFileInfo(path).fileName(), origin);
}

LoadResult Engine::loadBuffer(const QByteArray &data, const QString &fileName, LoadOrigin origin)
{
    return load(&data, QString(), fileName, origin);
}

LoadResult Engine::load(const QByteArray *buffer, const QString &path, const QString &fileName,
                        LoadOrigin origin)
{
    m_.ResetVariables();
    modelChanged();
    questions_.setBusy(true);
    loading_ = {SprachModul::LadeBar_FensterTitel(), SprachModul::LadeBar_Text1(),
                SprachModul::LadeBar_Text2(), 0, 0};
    progress(ProgressWindow::Loading, true);

    const auto finish = [this](LoadResult result) {
        progress_.close(ProgressWindow::Loading);
        questions_.setBusy(false);
        if (!result.message.isEmpty())
            questions_.alert(result.message);
        return result;
    };

    auto doc = std::make_unique<pugi::xml_document>();
    const unsigned flags = m_.ShowXML ? kParseFlags : kWalkFlags;
    // Only a regular file is read: a folder has no size to read, and a pipe would wait forever.
    const bool readable = buffer || QFileInfo(path).isFile();
    // Without the XML view no tree is needed: the streaming reader loads what it understands.
    LoadResult streamed;
    if (readable && !m_.ShowXML && streaming_ && loadStreaming(buffer, path, fileName, streamed))
        return finish(streamed);
    // The tree parser takes its time in one call, with nothing to report; it runs on a thread of
    // its own while the load window keeps repainting here.
    const auto parse = [&doc, buffer, flags, file = QFile::encodeName(path)] {
        return buffer ? doc->load_buffer(buffer->constData(), size_t(buffer->size()), flags)
                      : doc->load_file(file.constData(), flags);
    };
    const pugi::xml_parse_result parsed =
        readable ? besideBeats(parse, [this] { progress(ProgressWindow::Loading, true); })
                 : pugi::xml_parse_result();
    if (!readable || parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error) {
        LoadResult r;
        r.status = LoadStatus::Unreadable;
        r.message = SprachModul::msgErrorSichern();
        return finish(r);
    }
    if (!parsed) {
        LoadResult r;
        r.status = LoadStatus::ParseError;
        r.offset = parsed.offset;
        r.line = buffer ? lineOfOffset(buffer->constData(), buffer->size(), parsed.offset)
                        : lineOfOffset(path, parsed.offset);
        r.node = QString::fromUtf8(parsed.description());
        const QString lineLabel = origin == LoadOrigin::OpenDialog ? QStringLiteral("Error in Line: ")
                                                                   : QStringLiteral("Error in Line ");
        r.message = SprachModul::msgErrorLaden() + QLatin1String("\n\n") + lineLabel
                    + QString::number(r.line) + QLatin1Char('\n') + QLatin1String("Error in Node ")
                    + r.node;
        return finish(r);
    }
    progress(ProgressWindow::Loading, true);

    showOpened(path, fileName, doc.get());

    LoadResult result = MakeNodeList(*doc);
    doc.reset(); // nothing reads the document after the walk
    return finish(result);
}

void Engine::showOpened(const QString &path, const QString &fileName, const pugi::xml_document *doc)
{
    m_.myDateiName = fileName;
    if (m_.ShowXML) {
        // A tab per level on every line makes the text grow with the square of the depth; a
        // document nested deeper than any description is shown one element a line, unindented.
        constexpr int kIndentedLevels = 64;
        std::ostringstream out;
        doc->save(out, nestedDeeperThan(*doc, kIndentedLevels) ? "" : "\t", pugi::format_default);
        m_.myXMLDocAsString = QString::fromStdString(out.str());
        constexpr qsizetype kShown = 4000000;
        if (m_.myXMLDocAsString.size() <= kShown) {
            listener_.documentText(m_.myXMLDocAsString);
        } else {
            listener_.documentText(QStringLiteral(u"###### ACHTUNG #######\r"
                                             u"Die Objektbeschreibung enth\u00E4lt mehr als 4.000.000 Zeichen.\r"
                                             u"Es werden nur die ersten 4.000.000 Zeichen angezeigt\r"
                                             u"######################\r\r")
                              + m_.myXMLDocAsString.left(kShown));
        }
    } else {
        m_.myXMLDocAsString.clear();
        listener_.documentText(
            QStringLiteral(u"Ladevorgang beendet,\rw\u00E4hlen Sie einen Track und eine Subtitlespur"));
    }
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        m_.myAbsDateiPfad = info.absoluteFilePath();
        setExportFolder(info.absolutePath());
        listener_.documentOpened(fileName, m_.myAbsDateiPfad, m_.myAbsExportPfad);
    }
}

LoadResult Engine::MakeNodeList(const pugi::xml_document &doc)
{
    LoadResult result;
    loading_.maximum = 0;
    progress(ProgressWindow::Loading, true);

    const std::vector<Candidate> nodeListData =
        findClips(doc, [this] { progress(ProgressWindow::Loading, false); });
    const int N = int(nodeListData.size());
    result.matches = N;
    listener_.clipsFound(N);
    loading_.maximum = N - 2;
    prepareLists();

    const auto missingNode = [&]() {
        result.status = LoadStatus::MissingNode;
        result.message = SprachModul::msgErrorSichern();
        result.clips = m_.maxID;
        fillBatchLists();
        return result;
    };

    // The disc name: the first item of the top-level dictionary's item list.
    const pugi::xml_node firstItem = childAt(childAt(childAt(doc.document_element(), 1), 11), 1);
    const char *kind = valueAt(firstItem, {3});
    const char *disc = kind ? valueAt(firstItem, {11}) : nullptr;
    if (kind && qstricmp(kind, "Track") == 0)
        m_.myDiscName = SprachModul::kUnknownDisc();
    else if (disc)
        m_.myDiscName = text(disc);
    else if (N > 0)
        return missingNode();

    m_.maxID = 0;
    m_.reserve(N);
    ClipAppender appender(m_, trackRows_);

    // The values of a track and of a stream, read again only when a clip's track or stream node
    // differs from the previous clip's.
    pugi::xml_node trackNode, streamNode;
    RawClip raw;
    const QString loadingText = SprachModul::LadeBar_Text1_1();
    int shown = -1; // the node whose number the progress text shows

    for (int i = 0; i < N; ++i) {
        const Candidate &c = nodeListData[std::size_t(i)];
        if (c.textBlob) {
            if (c.track != trackNode || !trackNode) {
                trackNode = c.track;
                const auto trackDict = elementChildren<element(15) + 1>(trackNode);
                raw.resolution = valueText(elementChildren<element(195) + 1>(trackDict[element(15)])[element(195)]);
                raw.track = valueText(trackDict[element(11)]);
            }
            if (c.stream != streamNode || !streamNode) {
                streamNode = c.stream;
                const auto streamDict = elementChildren<element(11) + 1>(streamNode);
                raw.stream = valueText(streamDict[element(7)]);
                raw.language = valueText(elementChildren<element(27) + 1>(streamDict[element(11)])[element(27)]);
            }
            raw.textBlob = c.textBlob;
            raw.values = c.values;
            if (!appender.append(raw))
                return missingNode();
            shown = i;
            ++loading_.value;
        }
        if (due()) {
            if (shown >= 0)
                loading_.text = loadingText + QString::number(shown);
            progress(ProgressWindow::Loading, true);
        }
    }

    fillBatchLists();
    result.clips = m_.maxID;
    if (N <= 0) {
        result.status = LoadStatus::NoData;
        result.message = SprachModul::msgErrorNoData();
    }
    return result;
}

} // namespace quendrix
