// Loading a description with the streaming reader: the file is read in chunks and each clip goes
// into the model as soon as its values are known, with progress shown from the first byte.

#include "engine.h"

#include "i18n/texts.h"
#include "input/readahead.h"
#include "model/clipappender.h"
#include "model/streamreader.h"

#include <algorithm>

namespace quendrix {

bool Engine::loadStreaming(const QByteArray *buffer, const QString &source, const QString &path,
                           const QString &fileName, LoadResult &result)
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
    constexpr qint64 kChunk = qint64(256) * 1024;
    bool read = true;
    if (buffer) {
        const qint64 total = buffer->size();
        for (qint64 at = 0; read && !reader.ended() && at < total; at += kChunk) {
            const qint64 size = std::min(kChunk, total - at);
            read = reader.feed(buffer->constData() + at, std::size_t(size));
            pace(at + size, total);
        }
    } else {
        // The next piece is read while the reader works on this one.
        ReadAhead file(source, std::size_t(kChunk));
        const qint64 total = file.size();
        qint64 done = 0;
        ReadAhead::Piece piece;
        ReadAhead::Status status = ReadAhead::Status::Piece;
        while (read && !reader.ended() && (status = file.next(piece)) == ReadAhead::Status::Piece) {
            read = reader.feed(piece.data, piece.size);
            done += qint64(piece.size);
            pace(done, total);
        }
        if (status == ReadAhead::Status::Failed && !reader.ended())
            read = false;
    }

    // Loads that end with a message (no clips, a missing node or disc name) are left to the tree
    // parser, so that they end exactly as they always did.
    const int N = reader.candidates();
    const char *kind = reader.firstItemKind();
    const char *disc = kind ? reader.firstItemName() : nullptr;
    const bool singleTrack = kind && qstricmp(kind, "Track") == 0;
    if (!read || !reader.finish() || N <= 0 || !(singleTrack || disc)) {
        // The tree parser tells why; a value too long for either reader is told when the tree
        // would be too large to find it.
        if (reader.valueTooLong())
            result.status = LoadStatus::TooLarge;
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
