/*
 * Lays out children from a fixed design size. Each placed control keeps its design rectangle and
 * anchors, and every resize recomputes all rectangles from the difference between the current size
 * and the design size.
 */
#include "anchoredarea.h"

namespace quendrix::desktop {

AnchoredArea::AnchoredArea(const QSize &designSize, QWidget *parent) : QWidget(parent), designSize_(designSize)
{
    resize(designSize);
}

void AnchoredArea::place(QWidget *control, const QRect &design, int anchors)
{
    control->setParent(this);
    placed_.append({control, design, anchors});
    // A control placed after the area was resized is positioned for the current size at once.
    control->setGeometry(anchored(design, anchors, designSize_, size()));
}

QRect AnchoredArea::anchored(const QRect &design, int anchors, const QSize &designSize, const QSize &size)
{
    const int dw = size.width() - designSize.width();
    const int dh = size.height() - designSize.height();
    QRect r = design;
    // Example: a 640 by 480 design shown at 800 by 500 gives dw 160; a right-only control at x 400
    // moves to 560, and one anchored both left and right grows 160 wider.
    if ((anchors & AnchorRight) && (anchors & AnchorLeft))
        r.setWidth(design.width() + dw);
    else if (anchors & AnchorRight)
        r.moveLeft(design.left() + dw);
    if ((anchors & AnchorBottom) && (anchors & AnchorTop))
        r.setHeight(design.height() + dh);
    else if (anchors & AnchorBottom)
        r.moveTop(design.top() + dh);
    return r;
}

void AnchoredArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void AnchoredArea::arrange()
{
    // Controls deleted since they were placed are skipped through their QPointer.
    for (const Placed &p : std::as_const(placed_))
        if (p.control)
            p.control->setGeometry(anchored(p.design, p.anchors, designSize_, size()));
}

} // namespace quendrix::desktop
