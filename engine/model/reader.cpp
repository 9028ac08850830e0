// Loading an item description: parse (or stream), find every subtitle clip, hand its values to the
// clip appender and fill the lists; the messages of a failed load.

#include "engine.h"

#include "i18n/texts.h"
#include "input/spool.h"
#include "model/blob.h"
#include "model/clipappender.h"
#include "model/plistnavigation.h"
#include "model/values.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <vector>

namespace quendrix {

namespace {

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

// Collects what pugixml writes of a document, as UTF-8.
struct TextWriter : pugi::xml_writer {
    QByteArray text;
    void write(const void *data, size_t size) override { text.append(static_cast<const char *>(data), qsizetype(size)); }
};

// Why the file at `path` cannot be read, in the system's words.
QString readFailure(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return qt_error_string(EISDIR);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    char byte = 0;
    if (file.read(&byte, 1) < 0)
        return file.errorString();
    return info.exists() && !info.isFile() ? QStringLiteral("not a regular file") : qt_error_string(EIO);
}

// The tree parser's share of memory for a description of `size` bytes: the streaming reader reads
// the file in a fixed amount; the tree holds the text and a node for each tag.
qint64 treeBudget(qint64 size)
{
    constexpr qint64 kAllowance = qint64(40) << 20;
    return size / 10 * 3 + kAllowance;
}

// What the tree costs: the bytes it parses, a node for each tag and an attribute for each "=".
constexpr qint64 kNodeBytes = 64;
constexpr qint64 kAttributeBytes = 40;

// The "<" in `size` bytes that are not followed by "/" (a "<" at the end counts): the nodes of a tree.
qint64 startTags(const char *data, qint64 size)
{
    qint64 tags = 0;
    const char *end = data + size;
    for (const char *p = data; (p = static_cast<const char *>(std::memchr(p, '<', std::size_t(end - p)))); ++p)
        tags += p + 1 == end || p[1] != '/';
    return tags;
}

// Whether the tree parser takes bytes beginning so as UTF-16 or UTF-32, where a NUL byte is no end.
bool wideEncoding(const char *data, qint64 size)
{
    if (size < 4)
        return false;
    const auto b = [data](int i) { return static_cast<unsigned char>(data[i]); };
    if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0xFF && b(1) == 0xFE))
        return true;
    if ((b(0) == 0 && b(1) == '<') || (b(0) == '<' && b(1) == 0))
        return true;
    return b(0) == 0 && b(1) == 0 && ((b(2) == 0xFE && b(3) == 0xFF) || (b(2) == 0 && b(3) == '<'));
}

// The bytes the tree parser gets of a description. It reads no further than the first NUL byte,
// so what follows one is left out: the parser gets the bytes before it (at least the first four,
// and the XML declaration up to its "?", which tell the encoding), three NUL bytes and the last
// byte of the input, which is all it reads of them; `shift` moves the offsets it reports past the
// NUL back to the input's.
struct TreeInput {
    QByteArray bytes;
    qint64 nul = -1;  // where the first NUL byte is; -1 when the parser gets everything
    qint64 shift = 0; // bytes left out

    qint64 offsetInInput(qint64 offset) const { return nul >= 0 && offset > nul + 1 ? offset + shift : offset; }
};

// How far the tree parser's guess of the encoding reads: the start of an XML declaration, up to
// its "?" (looked for in the first 64 KB).
qint64 declarationEnd(const char *head, qint64 size)
{
    if (size < 6 || std::memcmp(head, "<?xml", 5) != 0)
        return 0;
    const qint64 scanned = std::min<qint64>(size, 1 << 16);
    const void *q = std::memchr(head + 6, '?', std::size_t(std::max<qint64>(scanned - 6, 0)));
    return q ? qint64(static_cast<const char *>(q) - head) + 1 : scanned;
}

// The input kept up to `keep` bytes, then what stands for the rest (see TreeInput).
void leaveOutAfterNul(TreeInput &in, qint64 size, char last)
{
    in.bytes.append(QByteArray(3, '\0'));
    in.bytes.append(last);
    in.shift = size - in.bytes.size();
}

enum class TreeRead { Ok, Unreadable, TooLarge };

// The bytes of a description in memory for the tree parser, as TreeInput says. The caller holds
// the bytes already: no share is kept to.
TreeRead treeInputOfBuffer(const QByteArray &buffer, TreeInput &in)
{
    const qint64 size = buffer.size();
    const char *data = buffer.constData();
    const void *nul = wideEncoding(data, size) ? nullptr : std::memchr(data, 0, std::size_t(size));
    const qint64 n = nul ? qint64(static_cast<const char *>(nul) - data) : -1;
    if (n < 0 || size <= n + 4) {
        in.bytes = buffer;
        return TreeRead::Ok;
    }
    const qint64 keep = std::max({n, qint64(4), declarationEnd(data, size)});
    in.bytes = buffer.left(keep);
    in.nul = n;
    leaveOutAfterNul(in, size, data[size - 1]);
    return TreeRead::Ok;
}

// The bytes of the file at `path` for the tree parser, as TreeInput says; when `bounded`, TooLarge
// where the tree would take more than its share (treeBudget), found before anything is kept.
TreeRead treeInputOfFile(const QString &path, bool bounded, TreeInput &in)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return TreeRead::Unreadable;
    const qint64 size = file.size();
    const qint64 budget = treeBudget(size);
    // First the cost, from a look at the bytes in pieces: how far the parser reads, its tags.
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray piece(kPiece, Qt::Uninitialized);
    QByteArray head;
    qint64 at = 0, n = -1, tags = 0, attributes = 0;
    bool wide = false;
    for (;;) {
        const qint64 got = file.read(piece.data(), kPiece);
        if (got < 0)
            return TreeRead::Unreadable;
        if (got == 0)
            break;
        if (at == 0)
            wide = wideEncoding(piece.constData(), got);
        if (at < (qint64(1) << 16))
            head.append(piece.constData(), qsizetype(std::min(got, (qint64(1) << 16) - at)));
        const char *b = piece.constData();
        const void *nul = wide ? nullptr : std::memchr(b, 0, std::size_t(got));
        const qint64 counted = nul ? qint64(static_cast<const char *>(nul) - b) : got;
        tags += startTags(b, counted);
        attributes += std::count(b, b + counted, '=');
        if (nul)
            n = at + counted;
        at += got;
        const qint64 parsed = n >= 0 ? n : at;
        // A wide encoding is parsed from a copy in UTF-8.
        const qint64 cost = parsed * (wide ? 3 : 1) + tags * kNodeBytes + attributes * kAttributeBytes;
        if (bounded && cost > budget)
            return TreeRead::TooLarge;
        if (nul)
            break;
    }
    piece = QByteArray();
    // Then the bytes it parses.
    const bool cut = n >= 0 && size > n + 4;
    const qint64 keep = cut ? std::max({n, qint64(4), declarationEnd(head.constData(), head.size())}) : size;
    char last = 0;
    if (cut && (!file.seek(size - 1) || !file.getChar(&last)))
        return TreeRead::Unreadable;
    if (!file.seek(0))
        return TreeRead::Unreadable;
    in.bytes.reserve(qsizetype(keep) + 5);
    in.bytes.resize(qsizetype(keep));
    if (file.read(in.bytes.data(), keep) != keep)
        return TreeRead::Unreadable;
    if (cut) {
        in.nul = n;
        leaveOutAfterNul(in, size, last);
    }
    return TreeRead::Ok;
}

} // namespace

void Engine::clearModel()
{
    // Releasing a few thousand clips takes no time worth showing.
    constexpr int kManyClips = 20000;
    if (m_.maxID < kManyClips) {
        m_.ResetVariables();
        modelChanged();
        return;
    }
    // The model in use is cleared here, on the thread of the interface, before it can paint
    // again; the thread releases arrays that nothing but it holds any more.
    ClipModel old = m_.takeClips();
    modelChanged();
    besideBeats([old = std::move(old)]() mutable { ClipModel released = std::move(old); },
                [this] { progress(ProgressWindow::Loading, true); });
}

LoadResult Engine::loadFile(const QString &path, LoadOrigin origin)
{
    const QFileInfo info(path);
    // A FIFO, a pipe or a device has no size to read ahead by: it is copied as it comes.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile in(path);
        if (in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            const SpooledFile copy(in);
            if (copy.ok())
                return load(nullptr, path, info.fileName(), origin, copy.path());
            return unreadable(path, copy.error());
        }
    }
    return load(nullptr, path, info.fileName(), origin);
}

LoadResult Engine::loadStream(QIODevice &in, const QString &fileName)
{
    const SpooledFile copy(in);
    if (!copy.ok())
        return unreadable(fileName, copy.error());
    return load(nullptr, QString(), fileName, LoadOrigin::Drop, copy.path());
}

LoadResult Engine::unreadable(const QString &shown, const QString &reason)
{
    LoadResult r;
    r.status = LoadStatus::Unreadable;
    r.message = SprachModul::msgErrorSichern();
    r.reason = reason;
    questions_.alertFile({shown, r.message, r.reason, true});
    return r;
}

LoadResult Engine::loadBuffer(const QByteArray &data, const QString &fileName, LoadOrigin origin)
{
    return load(&data, QString(), fileName, origin);
}

LoadResult Engine::load(const QByteArray *buffer, const QString &path, const QString &fileName,
                        LoadOrigin origin, const QString &readFrom)
{
    const QString source = readFrom.isEmpty() ? path : readFrom;
    const QString shown = path.isEmpty() ? fileName : path;
    // The window shows first: releasing the clips of a large document before takes a moment.
    questions_.setBusy(true);
    loading_ = {SprachModul::LadeBar_FensterTitel(), SprachModul::LadeBar_Text1(),
                SprachModul::LadeBar_Text2(), 0, 0};
    progress(ProgressWindow::Loading, true);
    clearModel();

    const auto finish = [this, &shown](LoadResult result) {
        progress_.close(ProgressWindow::Loading);
        questions_.setBusy(false);
        if (!result.message.isEmpty())
            questions_.alertFile({shown, result.message, result.reason, true});
        return result;
    };

    auto doc = std::make_unique<pugi::xml_document>();
    const unsigned flags = m_.ShowXML ? kParseFlags : kWalkFlags;
    // Only a regular file is read: a folder has no size to read, and a pipe would wait forever.
    const bool readable = buffer || QFileInfo(source).isFile();
    // Without the XML view no tree is needed: the streaming reader loads what it understands.
    LoadResult streamed;
    if (readable && !m_.ShowXML && streaming_ && loadStreaming(buffer, source, path, fileName, streamed))
        return finish(streamed);
    // The tree parser takes its time in one call, with nothing to report; it runs on a thread of
    // its own while the load window keeps repainting here. Where the streaming reader gave up, it
    // may take its share of memory only; the XML view and a load without the streaming reader
    // parse whatever the file holds.
    const bool bounded = !m_.ShowXML && streaming_;
    TreeInput input;
    const TreeRead got = !readable ? TreeRead::Unreadable
                         : buffer  ? treeInputOfBuffer(*buffer, input)
                                   : treeInputOfFile(source, bounded, input);
    if (got == TreeRead::TooLarge) {
        LoadResult r;
        r.status = LoadStatus::TooLarge;
        r.message = streamed.status == LoadStatus::TooLarge ? SprachModul::msgErrorLongValue()
                                                            : SprachModul::msgErrorTooLarge();
        return finish(r);
    }
    // Parsed as pugixml parses a file it reads itself: with a NUL byte after the last.
    input.bytes.append('\0');
    const auto parse = [&doc, &input, flags] {
        return doc->load_buffer_inplace(input.bytes.data(), size_t(input.bytes.size()), flags);
    };
    const pugi::xml_parse_result parsed = got == TreeRead::Ok
                                              ? besideBeats(parse, [this] { progress(ProgressWindow::Loading, true); })
                                              : pugi::xml_parse_result();
    if (got == TreeRead::Unreadable) {
        LoadResult r;
        r.status = LoadStatus::Unreadable;
        r.message = SprachModul::msgErrorSichern();
        r.reason = readFailure(source);
        return finish(r);
    }
    if (!parsed) {
        input.bytes = QByteArray();
        doc.reset();
        LoadResult r;
        r.status = LoadStatus::ParseError;
        r.offset = input.offsetInInput(parsed.offset);
        r.line = buffer ? lineOfOffset(buffer->constData(), buffer->size(), r.offset)
                        : lineOfOffset(source, r.offset);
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
    input.bytes = QByteArray();
    return finish(result);
}

void Engine::showOpened(const QString &path, const QString &fileName, const pugi::xml_document *doc)
{
    m_.myDateiName = fileName;
    if (m_.ShowXML) {
        // A tab per level on every line makes the text grow with the square of the depth; a
        // document nested deeper than any description is shown one element a line, unindented.
        constexpr int kIndentedLevels = 64;
        TextWriter out;
        doc->save(out, nestedDeeperThan(*doc, kIndentedLevels) ? "" : "\t", pugi::format_default);
        m_.myXMLDocAsString = QString::fromUtf8(out.text);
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
    std::array<const char *, kValueSlots> document{};
    readValues(doc.document_element(), kDocumentAncestor, document.data());
    const char *kind = document[slotOf(SharedValue::Kind)];
    const char *disc = kind ? document[slotOf(SharedValue::Disc)] : nullptr;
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
                std::array<const char *, kValueSlots> track{};
                readValues(trackNode, kTrackAncestor, track.data());
                raw.resolution = track[slotOf(SharedValue::Resolution)];
                raw.track = track[slotOf(SharedValue::Track)];
            }
            if (c.stream != streamNode || !streamNode) {
                streamNode = c.stream;
                std::array<const char *, kValueSlots> stream{};
                readValues(streamNode, kStreamAncestor, stream.data());
                raw.stream = stream[slotOf(SharedValue::Stream)];
                raw.language = stream[slotOf(SharedValue::Language)];
            }
            raw.textBlob = c.textBlob;
            raw.values = c.values;
            if (!withinValueLimit(raw)) {
                result.status = LoadStatus::TooLarge;
                result.message = SprachModul::msgErrorLongValue();
                result.clips = m_.maxID;
                fillBatchLists();
                return result;
            }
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
