// The clip blob decoders on raw archives, and on Base64 texts as the reader hands them over.

#include "model/blob.h"
#include "model/marking.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quendrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // As decoded archives.
    (void)clipTextFixed(bytes);
    const QString alt = clipTextLengthPrefixed(bytes);
    for (const QChar c : alt)
        if (c.unicode() < 32 || c.unicode() == 127)
            std::abort(); // control characters are marked, never passed on
    const QString align = horizontalAlignment(bytes);
    if (align != u"LEFT" && align != u"CENTER" && align != u"RIGHT")
        std::abort();
    (void)fontName(bytes);
    if (fromMacRoman(bytes).size() != bytes.size())
        std::abort();
    (void)CheckNonPrintableChr(QString::fromUtf8(bytes));

    // As the two Base64 texts of a clip, split at the first NUL.
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray text = split < 0 ? bytes : bytes.left(split);
    const QByteArray attributes = split < 0 ? QByteArray() : bytes.mid(split + 1);
    // The reader's Base64 decoder reads what Qt's reads.
    if (fromBase64(text.constData()) != QByteArray::fromBase64(text))
        std::abort();
    const DecodedBlobs decoded = decodeClipBlobs(text.constData(), attributes.constData());
    if (decoded.horzAlign.isEmpty())
        std::abort();
    return 0;
}
