// The About window: icon, name and version, a description, the maker's web address and notice.
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

namespace quendrix::desktop {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // The maker's web site, shown as a link.
    static QUrl webSite();

    // Creates the window (modal, fixed size); it is not shown yet.
    explicit AboutWindow(QWidget *parent = nullptr);

    // The label that acts as the link.
    QLabel *link() const { return stURL_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *stURL_ = nullptr;
};

} // namespace quendrix::desktop
