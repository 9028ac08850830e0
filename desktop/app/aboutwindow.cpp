/*
 * Builds the fixed-size, application-modal About dialog. An icon, the program name with its
 * version, a description and a notice are laid out at fixed coordinates in an AnchoredArea. A link
 * label is placed directly on the dialog. The dialog watches that label through eventFilter to
 * change the cursor and to open the web site when a click is released inside it. A press on the
 * dialog's own background closes the dialog through mousePressEvent.
 */
#include "aboutwindow.h"

#include "pictures.h"
#include "platform.h"
#include "ui/anchoredarea.h"
#include "ui/style.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace quendrix::desktop {

namespace {
// The description is the same in every language.
const char16_t kDescription[] =
    u"Quendrix wandelt Untertitel aus DVD Studio 4.x Disc- oder Track-Objektbeschreibungen "
    u"(*.dspDisc oder *.dspTrack) ins STL Format.\n"
    u"Grafikdateien in den Untertitelspuren werden ebenfalls ber\u00FCcksichtigt.\n"
    u"\n"
    u"Quendrix ist kein Subtitle-Editor!\n"
    u"\n"
    u"Benutzung auf eigene Gefahr\n"
    u"\n\n\n"
    u"Vielen Dannk an:\n"
    u"alle Untertitler, die Quendrix mit ihren Projekten erprobt haben.";
const char16_t kNotice[] = u"\u00A9 Quendrix-Entwickler \u2013 freie Software f\u00FCr DVD-Untertitel";
} // namespace

// The only place the address is kept; the link label shows just its host.
QUrl AboutWindow::webSite()
{
    return QUrl(QStringLiteral("https://quendrix.example.org"));
}

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral(u"\u00DCber Quendrix"));
    setWindowModality(Qt::ApplicationModal);
    // The dialog, the area's design size and the area's geometry all use 480 by 424, so the
    // rectangles given to place() are laid out against that one size.
    setFixedSize(480, 424);

    auto *area = new AnchoredArea(QSize(480, 424), this);
    area->setGeometry(0, 0, 480, 424);

    auto *canvas = new PictureView;
    canvas->setObjectName(QStringLiteral("Canvas1"));
    area->place(canvas, QRect(176, 14, 128, 128));
    canvas->setPicture(QStringLiteral("icn_Quendrix_128"));

    auto *name = new QLabel(QStringLiteral("Quendrix ") + QLatin1String(QUENDRIX_VERSION));
    name->setObjectName(QStringLiteral("StaticText1"));
    name->setFont(style::controlFont(style::kSystemSize, true));
    name->setAlignment(Qt::AlignCenter);
    area->place(name, QRect(20, 154, 440, 20));

    auto *description = new QLabel(QString::fromUtf16(kDescription));
    description->setObjectName(QStringLiteral("StaticText2"));
    description->setFont(style::controlFont(10));
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description->setWordWrap(true);
    area->place(description, QRect(60, 186, 360, 153));

    // A direct child of the dialog rather than of the area, so it is positioned with setGeometry
    // and receives its own events for eventFilter.
    stURL_ = new QLabel(webSite().host(), this);
    stURL_->setObjectName(QStringLiteral("stURL"));
    QFont linkFont = style::controlFont(11);
    linkFont.setUnderline(true);
    stURL_->setFont(linkFont);
    QPalette blue = stURL_->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    stURL_->setPalette(blue);
    stURL_->setAlignment(Qt::AlignCenter);
    stURL_->installEventFilter(this);
    stURL_->setGeometry(168, 351, 145, 20);

    auto *notice = new QLabel(QString::fromUtf16(kNotice));
    notice->setObjectName(QStringLiteral("StaticText3"));
    notice->setFont(style::controlFont(10));
    notice->setAlignment(Qt::AlignCenter);
    area->place(notice, QRect(60, 383, 360, 20));

    // Only clicks on the window's background close it: a click on the icon or a text ends there.
    for (QLabel *l : {static_cast<QLabel *>(canvas), name, description, notice})
        l->setAttribute(Qt::WA_NoMousePropagation);
    // Keeps the link label above the area, which covers the whole dialog, so the mouse reaches it.
    stURL_->raise();
}

// Only the link label is handled here; other objects go to QDialog. Enter and Leave change the
// cursor and return false, so the label still sees them. A press is consumed so it does not reach
// mousePressEvent, which would close the dialog. The page opens on release, and only when the
// release is still inside the label, so dragging off cancels the click.
bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != stURL_)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        setCursor(Qt::PointingHandCursor);
        return false;
    case QEvent::Leave:
        unsetCursor();
        return false;
    case QEvent::MouseButtonPress:
        event->accept();
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (stURL_->rect().contains(release->position().toPoint())) {
            platform::openWebPage(webSite());
            close();
        }
        return true;
    }
    default:
        return false;
    }
}

// Reached only by presses that no child stopped. The labels carry WA_NoMousePropagation and
// eventFilter consumes the link's press, so only a click on the background closes the dialog.
void AboutWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

} // namespace quendrix::desktop
