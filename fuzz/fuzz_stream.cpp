// The streaming reader against the document tree: any bytes, loaded both ways, must end alike and
// fill the model alike, and the reader must read the same whatever pieces the bytes come in.

#include "fuzzhost.h"
#include "model/clipappender.h"
#include "model/streamreader.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace quendrix;

namespace {

// A load by the streaming reader or by the document tree.
struct Load : fuzz::Load {
    Load(const QByteArray &bytes, bool streaming)
        : fuzz::Load(bytes, [streaming](Engine &engine, fuzz::FuzzHost &) { engine.setStreamingReader(streaming); })
    {
    }
};

// The clips the reader alone reads from `bytes` in pieces of `piece` bytes, and whether it read
// the document to its end.
struct Alone {
    ClipModel model;
    QStringList tracks;
    bool finished = false;
    int candidates = 0;

    Alone(const QByteArray &bytes, std::size_t piece)
    {
        ClipAppender appender(model, tracks);
        StreamReader reader(appender);
        bool fed = true;
        for (qsizetype at = 0; fed && at < bytes.size(); at += qsizetype(piece))
            fed = reader.feed(bytes.constData() + at, std::min<std::size_t>(piece, std::size_t(bytes.size() - at)));
        finished = fed && reader.finish();
        candidates = reader.candidates();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The size chooses the pieces the reader gets the bytes in, so that the seeds stay documents.
    const std::size_t piece = 1 + size % 61;
    const QByteArray bytes = fuzz::bytesOf(data, size);

    const Load streamed(bytes, true);
    const Load tree(bytes, false);
    fuzz::require(streamed.result.status == tree.result.status, "both readers end a load alike");
    fuzz::require(streamed.result.message == tree.result.message && streamed.result.line == tree.result.line
                      && streamed.result.node == tree.result.node,
                  "with the same message");
    fuzz::require(streamed.result.matches == tree.result.matches && streamed.result.clips == tree.result.clips,
                  "and the same counts");
    fuzz::require(fuzz::dumpModel(streamed.engine.model()) == fuzz::dumpModel(tree.engine.model()),
                  "both readers fill the model alike");
    fuzz::require(streamed.engine.trackRows() == tree.engine.trackRows(), "and the track rows");

    const Alone whole(bytes, std::size_t(bytes.size()) + 1);
    const Alone pieces(bytes, piece);
    fuzz::require(whole.finished == pieces.finished && whole.candidates == pieces.candidates,
                  "the pieces the bytes come in change nothing");
    fuzz::require(test::clipRows(whole.model) == test::clipRows(pieces.model) && whole.tracks == pieces.tracks,
                  "nor the clips read");
    if (whole.finished && whole.candidates > 0)
        fuzz::require(test::clipRows(whole.model) == test::clipRows(tree.engine.model())
                          || !tree.result.ok(),
                      "a document the reader reads to its end gives the tree's clips");
    return 0;
}
