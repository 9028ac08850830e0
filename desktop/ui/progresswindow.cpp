#include "progresswindow.h"

#include "i18n/texts.h"
#include "ui/anchoredarea.h"
#include "ui/style.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quendrix::desktop {

ProgressBarWindow::ProgressBarWindow(ProgressWindow kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus),
      kind_(kind)
{
    const bool loading = kind == ProgressWindow::Loading;
    setObjectName(loading ? QStringLiteral("WindowProgressBarLaden") : QStringLiteral("WindowProgressBarDarstellen"));
    // Keys typed meanwhile reach the window they were typed in.
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(360, 130);

    area_ = new AnchoredArea(QSize(360, 130), this);
    area_->setGeometry(0, 0, 360, 130);
    AnchoredArea *area = area_;

    text1_ = new QLabel(loading ? SprachModul::LadeBar_Text1() : SprachModul::DarstellBarText1());
    text1_->setObjectName(QStringLiteral("StaticText1"));
    area->place(text1_, QRect(20, 14, 320, 20));
    fitFirstLine();

    text2_ = new QLabel(loading ? SprachModul::LadeBar_Text2() : SprachModul::DarstellBarText2());
    text2_->setObjectName(QStringLiteral("StaticText2"));
    text2_->setFont(style::controlFont(10));
    text2_->setWordWrap(true);
    text2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->place(text2_, QRect(30, 46, 310, 32));

    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setTextVisible(false);
    bar_->setRange(0, 0);
    area->place(bar_, QRect(20, 90, 320, 20));

    // The building window's title comes from the builder right after it opens.
    setWindowTitle(loading ? SprachModul::LadeBar_FensterTitel() : QStringLiteral("Quendrix"));
}

void ProgressBarWindow::setState(const ProgressState &state)
{
    if (!state.title.isEmpty())
        setWindowTitle(state.title);
    if (!state.text.isEmpty() && state.text != text1_->text()) {
        text1_->setText(state.text);
        fitFirstLine();
    }
    if (!state.hint.isEmpty())
        text2_->setText(state.hint);
    // In a batch the bar counts the streams (setStream); the builder's count of clips is its text.
    if (inBatch()) {
        if (isVisible())
            repaint();
        return;
    }
    // A maximum below 1 shows activity without a fraction; the bar counts in int.
    const qint64 maximum = std::clamp<qint64>(state.maximum, 0, std::numeric_limits<int>::max());
    bar_->setRange(0, int(maximum));
    if (maximum > 0)
        bar_->setValue(int(std::clamp<qint64>(state.value, 0, maximum)));
    if (isVisible())
        repaint();
}

void ProgressBarWindow::beginBatch(int streams)
{
    streams_ = std::max(streams, 1);
    if (!text3_) {
        setFixedSize(360, 164);
        area_->setGeometry(0, 0, 360, 164);
        text3_ = new QLabel;
        text3_->setObjectName(QStringLiteral("StaticText3"));
        area_->place(text3_, QRect(20, 124, 220, 24));
        stop_ = new QPushButton(SprachModul::BatchBar_Stop());
        stop_->setObjectName(QStringLiteral("btnStop"));
        stop_->setAutoDefault(false);
        // Pressed with the mouse; the window takes no keys, so no typing presses it by chance.
        stop_->setFocusPolicy(Qt::NoFocus);
        area_->place(stop_, QRect(250, 122, 90, 28));
        connect(stop_, &QPushButton::clicked, this, [this] {
            stop_->setEnabled(false);
            text2_->setText(SprachModul::BatchBar_Stopping());
            emit stopRequested();
        });
        text3_->show();
        stop_->show();
    }
    stop_->setEnabled(true);
    setStream(1);
}

void ProgressBarWindow::setStream(int number)
{
    if (!inBatch())
        return;
    number = std::clamp(number, 1, streams_);
    text3_->setText(SprachModul::BatchBar_Stream().arg(number).arg(streams_));
    // The bar shows the streams finished before this one.
    bar_->setRange(0, streams_);
    bar_->setValue(number - 1);
    if (isVisible())
        repaint();
}

void ProgressBarWindow::fitFirstLine()
{
    // The first line and its running count show whole: a longer text gets a smaller font.
    style::fitOneLine(text1_, style::controlFont(style::kSystemSize, true), kSmallestFirstLine);
}

void ProgressBarWindow::finish()
{
    finishing_ = true;
    close();
}

void ProgressBarWindow::reject()
{
    // Escape does not stop the work the window reports on.
}

bool ProgressBarWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        // A key meant for the window the user types in goes there.
        if (returnFocus_ && returnFocus_->isVisible()) {
            if (QObject *target = returnFocus_->focusObject())
                return QCoreApplication::sendEvent(target, event);
        }
        break;
    case QEvent::WindowActivate:
        if (returnFocus_ && returnFocus_->isVisible())
            returnFocus_->requestActivate();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void ProgressBarWindow::closeEvent(QCloseEvent *event)
{
    if (finishing_)
        event->accept();
    else
        event->ignore();
}

} // namespace quendrix::desktop
