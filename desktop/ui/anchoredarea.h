// A content area whose children keep their distances to chosen edges when the area is resized.
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace quendrix::desktop {

// The edges a control keeps its distance to.
enum Anchor { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

class AnchoredArea : public QWidget {
    Q_OBJECT
public:
    // An area designed at `designSize`; controls are placed relative to that size.
    explicit AnchoredArea(const QSize &designSize, QWidget *parent = nullptr);

    // Makes `control` a child placed at `design` (in design coordinates) with `anchors`.
    void place(QWidget *control, const QRect &design, int anchors = AnchorLeft | AnchorTop);
    // The rectangle `design` becomes in an area of `size`, keeping the distances of `anchors`.
    static QRect anchored(const QRect &design, int anchors, const QSize &designSize, const QSize &size);

    // The area's design size.
    QSize sizeHint() const override { return designSize_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed {
        QPointer<QWidget> control;
        QRect design;
        int anchors;
    };
    void arrange();

    QSize designSize_;
    QList<Placed> placed_;
};

} // namespace quendrix::desktop
