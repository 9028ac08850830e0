#include "style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>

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

void fitOneLine(QLabel *label, const QFont &font, int smallest)
{
    QFont fitted = font;
    const int room = label->contentsRect().width() - 2 * label->margin();
    for (int size = font.pixelSize(); size > smallest; --size) {
        if (QFontMetrics(fitted).horizontalAdvance(label->text()) <= room)
            break;
        fitted.setPixelSize(size - 1);
    }
    label->setFont(fitted);
}

} // namespace quendrix::desktop::style
