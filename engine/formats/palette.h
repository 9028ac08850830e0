#pragma once

#include <QtGlobal>
#include <QString>

#include <array>

namespace quendrix {

// A colour with its opacity: one of STL's colour indexes looked up in a palette, and its contrast.
struct CueColour {
    quint32 rgb = 0;   // 0xRRGGBB
    int contrast = 15; // 0 transparent … 15 opaque, as STL's contrasts

    // The opacity from 0 (transparent) to 255 (opaque).
    int alpha() const { return (contrast * 255 + 7) / 15; }
    friend bool operator==(const CueColour &, const CueColour &) = default;
};

// Sixteen colours for STL's colour indexes (0 to 15), as a DVD's subpicture palette holds them.
// Item descriptions hold only the indexes; the disc's palette is not in them.
struct Palette {
    std::array<quint32, 16> colours{};
    bool set = false; // false: the formats write white text on a black outline, as without colours

    // The colour of index `index` (taken modulo 16) with `contrast` (held to 0 … 15).
    CueColour colour(int index, int contrast) const;

    // A palette from 16 RGB values of six hexadecimal digits each ("ffffff", "0x0000ff",
    // "#ff0000"), separated by commas and/or blanks, as VobSub's "palette:" line holds them; a
    // text of several lines (a file) is read from its first line that starts with "palette:", or
    // else whole. On failure `error` says why and the palette is not set.
    static Palette parse(const QString &text, QString *error);
};

} // namespace quendrix
