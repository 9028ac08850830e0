// Tooltips that show the whole text of a label, field or popup that is too narrow for it.
#pragma once

#include <QObject>

class QWidget;

namespace quendrix::desktop {

// Watches one control (a single-line QLabel, a QLineEdit or a QComboBox): while its text is
// clipped, the control's tooltip is that whole text; otherwise it has none. A popup's rows that
// are too wide for it get their whole text as their own tooltips.
class FullTextTip : public QObject {
    Q_OBJECT
public:
    // Starts watching `control`; watching it again only looks at it again.
    static void watch(QWidget *control);
    // Looks at `control` again after its text was set (labels tell nobody).
    static void refresh(QWidget *control);
    // True when `text` does not fit the room `control` gives its text.
    static bool clipped(const QWidget *control, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FullTextTip(QWidget *control);
    static void look(QWidget *control);

    bool looking_ = false;
};

} // namespace quendrix::desktop
