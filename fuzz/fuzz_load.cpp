// The whole load of an item description from bytes: parse, walk, blob decoding, lists, and the
// document's text as shown with "show XML".

#include "fuzzhost.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace quendrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzHost host;
    Engine engine(host);
    engine.setYieldInterval(0);
    engine.setAccountName(QStringLiteral("fuzz"));
    // Odd sizes also serialise the document, so both paths see every kind of input.
    engine.model().ShowXML = size % 2 == 1;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const LoadResult r = engine.loadBuffer(bytes, QStringLiteral("fuzz.dspDisc"));
    fuzz::checkLoad(engine, r);
    fuzz::require(r.ok() || host.alerts == 1, "a failed load shows one message");
    fuzz::require(!r.ok() || host.alerts == 0, "a good load shows none");
    return 0;
}
