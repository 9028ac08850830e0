#include "progresswindow.h"

#include "i18n/texts.h"
#include "ui/anchoredarea.h"
#include "ui/style.h"

#include <QCloseEvent>

#include <algorithm>
#include <limits>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quendrix::desktop {

ProgressBarWindow::ProgressBarWindow(ProgressWindow kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), kind_(kind)
{
    const bool loading = kind == ProgressWindow::Loading;
    setObjectName(loading ? QStringLiteral("WindowProgressBarLaden") : QStringLiteral("WindowProgressBarDarstellen"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(360, 130);

    auto *area = new AnchoredArea(QSize(360, 130), this);
    area->setGeometry(0, 0, 360, 130);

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
    // A maximum below 1 shows activity without a fraction; the bar counts in int.
    const qint64 maximum = std::clamp<qint64>(state.maximum, 0, std::numeric_limits<int>::max());
    bar_->setRange(0, int(maximum));
    if (maximum > 0)
        bar_->setValue(int(std::clamp<qint64>(state.value, 0, maximum)));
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

void ProgressBarWindow::closeEvent(QCloseEvent *event)
{
    if (finishing_)
        event->accept();
    else
        event->ignore();
}

} // namespace quendrix::desktop
