// Loading a description with the streaming reader: the file is read in chunks and each clip goes
// into the model as soon as its values are known, with progress shown from the first byte.

#include "engine.h"

#include "i18n/texts.h"
#include "model/clipappender.h"
#include "model/streamreader.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace quendrix {

bool Engine::loadStreaming(const QByteArray *buffer, const QString &path, const QString &fileName,
                           LoadResult &result)
{
    // A give-up leaves the model as the tree parser expects to find it.
    const QString format = m_.myFormat;
    const QString frameRate = m_.myFrameRate;
    const ProgressState before = loading_;
    QStringList rows;
    ClipAppender appender(m_, rows);
    StreamReader reader(appender);

    const QString loadingText = SprachModul::LadeBar_Text1_1();
    const auto pace = [&](qint64 done, qint64 total) {
        if (!due())
            return;
        loading_.maximum = total;
        loading_.value = done;
        if (reader.clips() > 0)
            loading_.text = loadingText + QString::number(reader.lastClipCandidate());
        progress(ProgressWindow::Loading, true);
    };

    // Small enough to stay in the processor's caches while it is read.
    constexpr qint64 kChunk = 256 * 1024;
    bool read = true;
    if (buffer) {
        const qint64 total = buffer->size();
        for (qint64 at = 0; read && at < total; at += kChunk) {
            const qint64 size = std::min(kChunk, total - at);
            read = reader.feed(buffer->constData() + at, std::size_t(size));
            pace(at + size, total);
        }
    } else {
        QFile file(path);
        read = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        const qint64 total = read ? file.size() : 0;
        const std::unique_ptr<char[]> chunk(new char[std::size_t(kChunk)]);
        qint64 done = 0;
        while (read) {
            const qint64 got = file.read(chunk.get(), kChunk);
            if (got <= 0) {
                read = got == 0;
                break;
            }
            read = reader.feed(chunk.get(), std::size_t(got));
            done += got;
            pace(done, total);
        }
    }

    // Loads that end with a message (no clips, a missing node or disc name) are left to the tree
    // parser, so that they end exactly as they always did.
    const int N = reader.candidates();
    const char *kind = reader.firstItemKind();
    const char *disc = kind ? reader.firstItemName() : nullptr;
    const bool singleTrack = kind && qstricmp(kind, "Track") == 0;
    if (!read || !reader.finish() || N <= 0 || !(singleTrack || disc)) {
        loading_ = before;
        clearModel();
        m_.myFormat = format;
        m_.myFrameRate = frameRate;
        return false;
    }

    progress(ProgressWindow::Loading, true);
    showOpened(path, fileName, nullptr);

    // What the walk over a document tree shows and fills, in the same order.
    loading_.maximum = 0;
    loading_.value = 0;
    progress(ProgressWindow::Loading, true);
    result = LoadResult();
    result.matches = N;
    listener_.clipsFound(N);
    loading_.maximum = N - 2;
    prepareLists();
    trackRows_ = std::move(rows);
    m_.myDiscName = singleTrack ? SprachModul::kUnknownDisc() : QString::fromUtf8(disc);
    loading_.value = m_.maxID;
    if (reader.clips() > 0)
        loading_.text = loadingText + QString::number(reader.lastClipCandidate());
    progress(ProgressWindow::Loading, false);
    fillBatchLists();
    result.clips = m_.maxID;
    return true;
}

} // namespace quendrix
