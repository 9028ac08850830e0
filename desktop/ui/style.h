// Fonts of the program's windows, in the sizes the windows were designed with.
#pragma once

#include <QFont>

class QLabel;

namespace quendrix::desktop::style {

// The system font's design size, used where no size is given.
inline constexpr int kSystemSize = 13;

// The system font at the design size `size` (points of the 72-dpi design grid), optionally bold.
QFont controlFont(int size, bool bold = false);

// The fixed-width font of script text at the design size `size`.
QFont scriptFont(int size);

// Gives the one-line `label` the font `font`, made smaller, down to the size `smallest`, as far as
// needed for the label's whole text to fit its width.
void fitOneLine(QLabel *label, const QFont &font, int smallest);

} // namespace quendrix::desktop::style
