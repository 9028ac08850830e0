#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace quendrix {

// The longest decimal number at the start of `text` ("12.5abc" → 12.5); 0 when there is none.
double leadingNumber(QStringView text);
double leadingNumber(const char *text);

// The value of a whole decimal number, [-]digits[.digits][e[+|-]digits] (at least one digit before
// the exponent), in any locale: correctly rounded, ±HUGE_VAL beyond the range of a double, and 0
// for any other text. Uses std::from_chars where the C++ library converts floating point with it.
double decimalValue(std::string_view text);
// The same without std::from_chars for floating point (the macOS C++ library has none): integers
// and short decimals exactly by arithmetic, other numbers by the stream library's classic locale.
double decimalValuePortable(std::string_view text);

// Ticks of the 27 MHz clock in one frame at `fps` (25, 30, 50 or 60).
qint64 ticksPerFrame(int fps);

// The time code HH:MM:SS:FF of a 27 MHz tick count at `fps`; hours are not wrapped.
QString ticksToTimeCode(qint64 ticks, int fps);

// One row of the resolution table.
struct Resolution {
    const char *value;     // as stored in the description
    const char *format;    // "PAL 720 x 576"
    const char *frameRate; // "25i"
    int fps;               // frames counted per second of time code
    int width;
    int height;
};

// The table row of a resolution value (case ignored), or nullptr for any other value.
const Resolution *findResolution(QStringView value);

// A relative offset (a fraction of the frame) in whole pixels of a frame `size` pixels long.
QString offsetInPixels(QStringView fraction, int size);

// The vertical alignment word of a stored value: "0" TOP, "1" CENTER, "2" and anything else BOTTOM.
QString verticalAlignment(QStringView value);

} // namespace quendrix
