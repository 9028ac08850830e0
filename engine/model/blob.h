#pragma once

#include <QByteArray>
#include <QString>

namespace quendrix {

// What one clip's two archived values give the model.
struct DecodedBlobs {
    QString clipText;    // the text at its fixed offset, trimmed, line breaks as "|"
    QString clipTextAlt; // the length-prefixed text, line breaks as "|", control characters marked
    QString clipTextPlain; // the length-prefixed text as archived, line breaks and controls kept
    QString horzAlign;   // "LEFT", "CENTER" or "RIGHT"
    QString fontName;
};

// The first clip text of a decoded text archive (fixed start, end 12 bytes before "NSDictionary").
QString clipTextFixed(const QByteArray &blob);
// The second clip text: the length written after the first "+", in the archive's byte order,
// or up to 12 bytes before "NSDictionary" when that length is missing or runs past the blob.
QString clipTextLengthPrefixed(const QByteArray &blob);
// The same text as archived, before its line breaks become "|" and its control characters are marked.
QString clipTextLengthPrefixedPlain(const QByteArray &blob);
// A plain clip text as the STL clip line carries it: line breaks as "|", control characters marked.
QString clipLineText(QString plain);
// The horizontal alignment from the byte after "CC@S" of a decoded attribute archive.
QString horizontalAlignment(const QByteArray &attributes);
// The font name behind the "NSFont" marker of a decoded attribute archive.
QString fontName(const QByteArray &attributes);

// Decodes the Base64 texts of a clip's text and attribute values.
DecodedBlobs decodeClipBlobs(const char *textBase64, const char *attributesBase64);
// The two halves of decodeClipBlobs: `clipText`, `clipTextAlt` and `clipTextPlain` from the text value, and
// `horzAlign` and `fontName` from the attribute value.
void decodeTextBlob(const char *textBase64, DecodedBlobs &into);
void decodeAttributeBlob(const char *attributesBase64, DecodedBlobs &into);

// Base64 text as bytes, read as QByteArray::fromBase64 reads it: characters outside the alphabet
// (line breaks, indentation, padding) are skipped, and bits short of a whole last byte dropped.
QByteArray fromBase64(const char *text);

// Bytes as Mac Roman text, one character per byte.
QString fromMacRoman(const QByteArray &bytes);

} // namespace quendrix
