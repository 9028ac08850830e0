#include "blob.h"

#include "marking.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace quendrix {

namespace {

const char kDictionaryMarker[] = "NSDictionary";

// The index of the first `needle` in `bytes`, -1 if none.
qsizetype find(QByteArrayView bytes, std::string_view needle)
{
    const std::size_t at = std::string_view(bytes.data(), std::size_t(bytes.size())).find(needle);
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

// The bytes of `bytes` from `pos` on, at most `length` of them (all when negative); clipped to
// `bytes` like QByteArray::mid, without copying.
QByteArrayView part(QByteArrayView bytes, qsizetype pos, qsizetype length = -1)
{
    pos = std::min(pos, bytes.size());
    const qsizetype left = bytes.size() - pos;
    return bytes.sliced(pos, length < 0 || length > left ? left : length);
}

// Bytes 1 to p − 13 of `bytes`, where p is the 1-based position of the first "NSDictionary".
QByteArrayView beforeDictionary(QByteArrayView bytes)
{
    const qsizetype p = find(bytes, kDictionaryMarker);
    return p > 12 ? bytes.first(p - 12) : QByteArrayView();
}

QString withBarsForLineBreaks(QByteArrayView text)
{
    // Line-break bytes only ever decode to line breaks, also next to invalid UTF-8.
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1Char('\r'), QLatin1Char('|'));
    s.replace(QLatin1Char('\n'), QLatin1Char('|'));
    return s;
}

// `bytes` without the leading and trailing ASCII white space that is left once line breaks are
// bars: blanks, tabs, vertical tabs and form feeds; a carriage return or line feed ends the trim,
// as its bar would. Other white space, such as a no-break space or an ideographic space, is text.
QByteArrayView trimmedAscii(QByteArrayView bytes)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    qsizetype from = 0, to = bytes.size();
    while (from < to && blank(bytes[from]))
        ++from;
    while (to > from && blank(bytes[to - 1]))
        --to;
    return bytes.sliced(from, to - from);
}

bool isLittleEndianArchive(QByteArrayView blob)
{
    return blob.size() >= 13 && blob.sliced(2, 11) == "streamtyped";
}

quint32 readUnsigned(QByteArrayView bytes, qsizetype at, int width, bool littleEndian)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i) {
        const quint32 b = quint8(bytes[at + (littleEndian ? width - 1 - i : i)]);
        v = (v << 8) | b;
    }
    return v;
}

// Mac Roman bytes 0x80 to 0xFF as Unicode.
const char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

} // namespace

QString clipTextFixed(const QByteArray &blob)
{
    if (blob.size() <= 74)
        return QString();
    return withBarsForLineBreaks(trimmedAscii(beforeDictionary(part(blob, 74))));
}

QString clipTextLengthPrefixedPlain(const QByteArray &blob)
{
    const qsizetype plus = blob.indexOf('+');
    const QByteArrayView s = plus >= 0 ? part(blob, plus) : QByteArrayView(blob);
    QByteArrayView text;
    bool haveLength = false;
    if (plus >= 0 && s.size() >= 2) {
        const quint8 marker = quint8(s[1]);
        const bool little = isLittleEndianArchive(blob);
        qint64 length = -1;
        qsizetype start = 0;
        if (marker < 0x80) {
            length = marker;
            start = 2;
        } else if (marker == 0x81 && s.size() >= 4) {
            length = readUnsigned(s, 2, 2, little);
            start = 4;
        } else if (marker == 0x82 && s.size() >= 6) {
            length = readUnsigned(s, 2, 4, little);
            start = 6;
        }
        if (length >= 0 && start + length <= s.size()) {
            text = part(s, start, length);
            haveLength = true;
        }
    }
    if (!haveLength)
        text = beforeDictionary(part(s, 2));
    return QString::fromUtf8(text);
}

QString clipLineText(QString plain)
{
    // Line-break bytes only ever decode to line breaks, also next to invalid UTF-8, so they are
    // replaced after decoding. Without any, the result shares the plain text's data.
    plain.replace(QLatin1Char('\r'), QLatin1Char('|'));
    plain.replace(QLatin1Char('\n'), QLatin1Char('|'));
    return CheckNonPrintableChr(plain);
}

QString clipTextLengthPrefixed(const QByteArray &blob)
{
    return clipLineText(clipTextLengthPrefixedPlain(blob));
}

QString horizontalAlignment(const QByteArray &attributes)
{
    const qsizetype p = find(attributes, "CC@S");
    const qsizetype at = (p >= 0 ? p + 1 : 0) + 4 - 1; // 1-based p + 4, as an index
    const int c = at < attributes.size() ? quint8(attributes[at]) : -1;
    if (c == 1)
        return QStringLiteral("RIGHT");
    if (c == 2)
        return QStringLiteral("CENTER");
    return QStringLiteral("LEFT");
}

QString fontName(const QByteArray &attributes)
{
    static constexpr std::string_view marker("NSFont\x1e", 7);
    const qsizetype p = find(attributes, marker);
    const QByteArrayView x = p >= 0 ? part(attributes, p) : QByteArrayView(attributes);
    const int n = x.size() >= 22 ? quint8(x[21]) : 0;
    if (n - 2 <= 0)
        return QString();
    QByteArray name = part(x, 27, n - 2).toByteArray();
    name.replace(char(0), QByteArray());
    return fromMacRoman(name);
}

DecodedBlobs decodeClipBlobs(const char *textBase64, const char *attributesBase64)
{
    DecodedBlobs blobs;
    decodeTextBlob(textBase64, blobs);
    decodeAttributeBlob(attributesBase64, blobs);
    return blobs;
}

void decodeTextBlob(const char *textBase64, DecodedBlobs &into)
{
    const QByteArray text = fromBase64(textBase64);
    into.clipText = clipTextFixed(text);
    into.clipTextPlain = clipTextLengthPrefixedPlain(text);
    into.clipTextAlt = clipLineText(into.clipTextPlain);
}

void decodeAttributeBlob(const char *attributesBase64, DecodedBlobs &into)
{
    const QByteArray attributes = fromBase64(attributesBase64);
    into.horzAlign = horizontalAlignment(attributes);
    into.fontName = fontName(attributes);
}

QByteArray fromBase64(const char *text)
{
    // The value of each character in the alphabet, kNotADigit for every other byte.
    static constexpr quint8 kNotADigit = 0xFF;
    static constexpr auto kDigits = [] {
        std::array<quint8, 256> digits{};
        digits.fill(kNotADigit);
        for (std::size_t i = 0; i < 26; ++i) {
            digits['A' + i] = quint8(i);
            digits['a' + i] = quint8(26 + i);
        }
        for (std::size_t i = 0; i < 10; ++i)
            digits['0' + i] = quint8(52 + i);
        digits[std::size_t('+')] = 62;
        digits[std::size_t('/')] = 63;
        return digits;
    }();
    const std::size_t size = std::strlen(text);
    QByteArray bytes(qsizetype(size / 4 * 3 + 3), Qt::Uninitialized);
    char *out = bytes.data();
    quint32 bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int digit = kDigits[quint8(text[i])];
        if (digit == kNotADigit) {
#if defined(__SSE2__) || defined(_M_X64)
            // Line ends and indentation come in runs: pass over bytes up to the blank, 16 at a time.
            std::size_t j = i + 1;
            const __m128i blank = _mm_set1_epi8(' ');
            while (size - j >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + j));
                const int low = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, blank), blank));
                if (low != 0xFFFF) {
                    j += std::size_t(std::countr_zero(unsigned(~low & 0xFFFF)));
                    break;
                }
                j += 16;
            }
            i = j - 1;
#endif
            continue;
        }
        // Four digits on a byte boundary, the common case, make three bytes at once.
        if (count == 0 && i + 4 <= size) {
            const int b = kDigits[quint8(text[i + 1])], c = kDigits[quint8(text[i + 2])],
                      d = kDigits[quint8(text[i + 3])];
            if ((b | c | d) < 64) { // digits are below 64, kNotADigit is not
                const quint32 group = quint32(digit) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
                *out++ = char(group >> 16);
                *out++ = char(group >> 8);
                *out++ = char(group);
                i += 3;
                continue;
            }
        }
        bits = (bits << 6) | quint32(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            *out++ = char(bits >> count);
            bits &= (1u << count) - 1;
        }
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QString fromMacRoman(const QByteArray &bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    for (const char ch : bytes) {
        const quint8 b = quint8(ch);
        *out++ = QChar(b < 0x80 ? char16_t(b) : kMacRomanHigh[b - 0x80]);
    }
    return s;
}

} // namespace quendrix
