// The whole load of an item description from bytes: parse, walk, blob decoding, lists, and the
// document's text as shown with "show XML"; both ways of loading must read the same.

#include "fuzzhost.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace quendrix;

namespace {

// A load with the document's text shown or not; a failed one shows one message, a good one none.
struct Load : fuzz::Load {
    Load(const QByteArray &bytes, bool showXml)
        : fuzz::Load(bytes, [showXml](Engine &engine, fuzz::FuzzHost &) { engine.model().ShowXML = showXml; })
    {
        fuzz::require(result.ok() || host.alerts == 1, "a failed load shows one message");
        fuzz::require(!result.ok() || host.alerts == 0, "a good load shows none");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // The document is parsed differently when its text is shown; what is read must not differ.
    const Load plain(bytes, false);
    const Load shown(bytes, true);
    fuzz::require(plain.result.status == shown.result.status && plain.result.message == shown.result.message
                      && plain.result.matches == shown.result.matches,
                  "showing the XML does not change how a load ends");
    fuzz::require(fuzz::dumpModel(plain.engine.model()) == fuzz::dumpModel(shown.engine.model()),
                  "showing the XML does not change what is read");
    fuzz::require(plain.engine.trackRows() == shown.engine.trackRows(), "nor the track rows");
    return 0;
}
