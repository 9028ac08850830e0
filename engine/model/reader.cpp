// Loading an item description: parse, walk every subtitle clip by fixed child positions,
// decode its archived values and fill the clip model.

#include "engine.h"

#include "i18n/texts.h"
#include "model/blob.h"
#include "model/values.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace quendrix {

namespace {

// Whitespace between elements is not kept; a value that is only whitespace is.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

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
// Null when the element is missing or holds an element instead of text.
const char *valueText(pugi::xml_node value)
{
    if (!value)
        return nullptr;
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

// The clip candidates in document order: every second `data` child of a dict that ends the
// chain of nested dicts and arrays a clip sits in.
std::vector<pugi::xml_node> findClips(const pugi::xml_document &doc)
{
    std::vector<pugi::xml_node> found;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), "data") == 0) {
            int earlier = 0;
            for (pugi::xml_node s = n.previous_sibling("data"); s && earlier < 2; s = s.previous_sibling("data"))
                ++earlier;
            bool match = earlier == 1;
            pugi::xml_node a = n.parent();
            for (std::size_t k = 0; match && k < kClipChain.size(); ++k, a = a.parent())
                match = a && a.type() == pugi::node_element && std::strcmp(a.name(), kClipChain[k]) == 0;
            if (match)
                found.push_back(n);
        }
        if (pugi::xml_node child = n.first_child()) {
            n = child;
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n)
            n = n.next_sibling();
    }
    return found;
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

qint64 wholeTicks(double ticks)
{
    if (!std::isfinite(ticks))
        return 0;
    if (std::fabs(ticks) >= 9.0e18)
        return ticks < 0 ? 0 : qint64(9.0e18);
    return qint64(ticks);
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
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
    host_.setBusy(true);
    loading_ = {SprachModul::LadeBar_FensterTitel(), SprachModul::LadeBar_Text1(),
                SprachModul::LadeBar_Text2(), 0, 0};
    progress(ProgressWindow::Loading, true);

    const auto finish = [this](LoadResult result) {
        host_.closeProgress(ProgressWindow::Loading);
        host_.setBusy(false);
        if (!result.message.isEmpty())
            host_.alert(result.message);
        return result;
    };

    auto doc = std::make_unique<pugi::xml_document>();
    // Only a regular file is read: a folder has no size to read, and a pipe would wait forever.
    const bool readable = buffer || QFileInfo(path).isFile();
    const pugi::xml_parse_result parsed =
        !readable ? pugi::xml_parse_result()
        : buffer  ? doc->load_buffer(buffer->constData(), size_t(buffer->size()), kParseFlags)
                  : doc->load_file(QFile::encodeName(path).constData(), kParseFlags);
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
            host_.setNoteText(m_.myXMLDocAsString);
        } else {
            host_.setNoteText(QStringLiteral(u"###### ACHTUNG #######\r"
                                             u"Die Objektbeschreibung enth\u00E4lt mehr als 4.000.000 Zeichen.\r"
                                             u"Es werden nur die ersten 4.000.000 Zeichen angezeigt\r"
                                             u"######################\r\r")
                              + m_.myXMLDocAsString.left(kShown));
        }
    } else {
        m_.myXMLDocAsString.clear();
        host_.setNoteText(
            QStringLiteral(u"Ladevorgang beendet,\rw\u00E4hlen Sie einen Track und eine Subtitlespur"));
    }
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        m_.myAbsDateiPfad = info.absoluteFilePath();
        setExportFolder(info.absolutePath());
        host_.documentOpened(fileName, m_.myAbsDateiPfad, m_.myAbsExportPfad);
    }

    LoadResult result = MakeNodeList(*doc);
    doc.reset(); // nothing reads the document after the walk
    return finish(result);
}

LoadResult Engine::MakeNodeList(const pugi::xml_document &doc)
{
    LoadResult result;
    loading_.maximum = 0;
    progress(ProgressWindow::Loading, true);

    const std::vector<pugi::xml_node> nodeListData = findClips(doc);
    const int N = int(nodeListData.size());
    result.matches = N;
    host_.setClipCountText(SprachModul::W1_Text2_1() + QString::number(N) + SprachModul::W1_Text2_2());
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
    QString previousTrack;
    int fps = 0;
    for (int i = 0; i < N; ++i) {
        const pugi::xml_node E = nodeListData[std::size_t(i)];
        const char *textBlob = valueText(E);
        if (textBlob) {
            std::array<pugi::xml_node, 14> A; // A[1] .. A[13]
            A[1] = E.parent();
            for (int k = 2; k <= 13; ++k)
                A[std::size_t(k)] = A[std::size_t(k - 1)].parent();

            const char *resolutionValue = valueAt(A[13], {15, 195});
            const char *attributeBlob = valueAt(A[1], {3});
            const char *track = valueAt(A[13], {11});
            const char *stream = valueAt(A[9], {7});
            const char *duration = valueAt(A[5], {11, 19});
            const char *start = valueAt(A[5], {11, 27});
            const char *bitmap = valueAt(A[2], {7});
            const char *fadeIn = valueAt(A[2], {15});
            const char *fadeOut = valueAt(A[2], {19});
            const char *forced = valueAt(A[2], {23});
            const char *language = valueAt(A[9], {11, 27});
            const char *imageX = valueAt(A[2], {51, 3});
            const char *imageY = valueAt(A[2], {51, 7});
            const char *textX = valueAt(A[2], {55, 3});
            const char *textY = valueAt(A[2], {55, 7});
            const pugi::xml_node colours = childAt(childAt(childAt(A[3], 15), 3), 11);
            const char *colour4 = valueAt(colours, {3});
            const char *background = valueAt(colours, {7});
            const char *colour2 = valueAt(colours, {15});
            const char *outline1 = valueAt(colours, {19});
            const char *colour3 = valueAt(colours, {23});
            const char *outline2 = valueAt(colours, {27});
            const char *colour1 = valueAt(colours, {39});
            const char *textContrast = valueAt(colours, {43});
            const char *vertical = valueAt(A[2], {59});
            for (const char *v : {resolutionValue, attributeBlob, track, stream, duration, start, bitmap,
                                  fadeIn, fadeOut, forced, language, imageX, imageY, textX, textY,
                                  colour4, background, colour2, outline1, colour3, outline2, colour1,
                                  textContrast, vertical})
                if (!v)
                    return missingNode();

            // A clip is appended whole, so the arrays never disagree in length.
            const QString resolution = text(resolutionValue);
            const Resolution *r = findResolution(resolution);
            fps = r ? r->fps : 25;
            const int width = r ? r->width : 0;
            const int height = r ? r->height : 0;
            m_.myFormat = r ? QLatin1String(r->format) : QStringLiteral("????");
            m_.myFrameRate = r ? QLatin1String(r->frameRate) : QStringLiteral("????");
            m_.DVDImageX.append(width);
            m_.DVDImageY.append(height);

            DecodedBlobs blobs = decodeClipBlobs(textBlob, attributeBlob);
            m_.DVDClipText.append(std::move(blobs.clipText));
            m_.DVDClipTextAlt.append(std::move(blobs.clipTextAlt));
            m_.DVDHorzTextAlign.append(std::move(blobs.horzAlign));
            m_.DVDFontName.append(std::move(blobs.fontName));

            m_.DVDTrack.append(text(track));
            if (!sameText(m_.DVDTrack.last(), previousTrack)) {
                previousTrack = m_.DVDTrack.last();
                trackRows_.append(previousTrack);
            }
            m_.DVDSubStream.append(text(stream));
            const double durationTicks = leadingNumber(duration);
            const qint64 startTicks = wholeTicks(leadingNumber(start));
            m_.DVDTcIn.append(ticksToTimeCode(startTicks, fps));
            m_.DVDTcOut.append(ticksToTimeCode(wholeTicks(durationTicks + double(startTicks)), fps));
            m_.DVDSubBitmap.append(text(bitmap));
            m_.DVDFadeIn.append(text(fadeIn));
            m_.DVDFadeOut.append(text(fadeOut));
            m_.DVDForceDisplay.append(text(forced));
            m_.DVDStreamLanguage.append(text(language).remove(QLatin1Char('"')));
            m_.DVDSubtitleImageOffsetX.append(offsetInPixels(text(imageX), width));
            m_.DVDSubtitleImageOffsetY.append(offsetInPixels(text(imageY), height));
            m_.DVDSubtitleTextOffsetX.append(offsetInPixels(text(textX), width));
            m_.DVDSubtitleTextOffsetY.append(offsetInPixels(text(textY), height));
            m_.DVDColorIndex4.append(text(colour4));
            m_.DVDBackgroundContrast.append(text(background));
            m_.DVDColorIndex2.append(text(colour2));
            m_.DVDOutline1Contrast.append(text(outline1));
            m_.DVDColorIndex3.append(text(colour3));
            m_.DVDOutline2Contrast.append(text(outline2));
            m_.DVDColorIndex1.append(text(colour1));
            m_.DVDTextContrast.append(text(textContrast));
            m_.DVDVertTextAlign.append(verticalAlignment(text(vertical)));
            ++m_.maxID;

            loading_.text = SprachModul::LadeBar_Text1_1() + QString::number(i);
            ++loading_.value;
        }
        progress(ProgressWindow::Loading, false);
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
