// The conversions of stored values: numbers, tick counts to time codes, offsets, resolutions and
// alignments.

#include "model/values.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace quendrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size)); // NUL-terminated copy
    const QString text = QString::fromUtf8(bytes);

    const double asBytes = leadingNumber(bytes.constData());
    const double asText = leadingNumber(QStringView(text));
    // The two readings are compared only when the bytes hold no NUL and survive a UTF-8 round trip
    // unchanged. Two NaN results count as agreement, since NaN never equals itself.
    if (std::memchr(data, 0, size) == nullptr && bytes == text.toUtf8() && !(asBytes == asText)
        && !(asBytes != asBytes && asText != asText))
        std::abort(); // both readings of one text agree

    qint64 ticks = 0;
    // Up to the first eight bytes become the tick count in native byte order, and the rest stays
    // zero. This way negative and huge counts reach the time code too.
    std::memcpy(&ticks, bytes.constData(), std::min<std::size_t>(size, sizeof ticks));
    for (int fps : {25, 30, 50, 60}) {
        const QString tc = ticksToTimeCode(ticks, fps);
        // Whatever the count, a time code has at least 11 characters and never a leading minus.
        if (tc.size() < 11 || tc.startsWith(QLatin1Char('-')))
            std::abort();
    }
    for (int frame : {0, 480, 576, 720, 1080, 1920})
        (void)offsetInPixels(text, frame);
    (void)findResolution(text);
    (void)verticalAlignment(text);
    return 0;
}
