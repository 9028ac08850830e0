#pragma once

#include <QString>
#include <QStringView>

namespace quendrix {

// The longest decimal number at the start of `text` ("12.5abc" → 12.5); 0 when there is none.
double leadingNumber(QStringView text);
double leadingNumber(const char *text);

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
