#include "style.h"

#include <QApplication>
#include <QFontDatabase>

namespace quendrix::desktop::style {

// The windows are laid out on a grid of 72-dpi points, so a size is taken as pixels: text then fits
// the control heights on every screen resolution.
QFont controlFont(int size, bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

QFont scriptFont(int size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Monaco"), font.family()});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(size);
    return font;
}

} // namespace quendrix::desktop::style
