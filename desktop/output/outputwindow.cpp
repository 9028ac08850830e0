/*
 * Shows one generated script in an editable text field, above captions and values that describe
 * where the script came from. The constructor lays the controls out on an AnchoredArea, fills the
 * field, and then resets the change count so that only later edits mark the window. Edits pass
 * through textChanged into myModified, and PunktImPunkt shows that flag as the window's modified
 * mark; a successful bExportAsDialog clears it. closeEvent reads myModified to decide whether to
 * ask before closing, and its question can run bExportAsDialog before the window is let go.
 */
#include "outputwindow.h"

#include "app/application.h"
#include "app/platform.h"
#include "app/windowmenuitem.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/scriptfile.h"
#include "ui/anchoredarea.h"
#include "ui/fulltexttip.h"
#include "ui/shown.h"
#include "ui/style.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>

namespace quendrix::desktop {

namespace {
// The control rectangles below are given in this design space and stretch from it as the area is
// resized.
constexpr QSize kDesignSize(640, 480);
// Qt replaces this placeholder in a window title with its modified mark while the window is marked
// modified, and hides it otherwise.
const QLatin1String kModifiedPlaceholder("[*]");
} // namespace

// A null outputFormat in data falls back to the STL format, so format_ is never null afterwards
// and format() can dereference it.
WindowSTL::WindowSTL(Application &app, const OutputWindowData &data, QWidget *parent)
    : QMainWindow(parent), app_(app), format_(data.outputFormat ? data.outputFormat : &stlFormat())
{
    setObjectName(QStringLiteral("WindowSTL"));
    // Title bar, system menu, minimise and close are kept; the maximise button is left out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Where a global menu bar serves every window, menuBar_ stays null, which setTitle and
    // changeEvent check before using it.
    if (!platform::hasGlobalMenuBar()) {
        menuBar_ = app.createMenuBar(this);
        setMenuBar(menuBar_);
    }

    auto *area = new AnchoredArea(kDesignSize, this);
    area->setObjectName(QStringLiteral("content"));
    area->setMinimumSize(480, 170);
    area->setMaximumSize(32000, 32000);
    setCentralWidget(area);

    editField1_ = new QPlainTextEdit;
    editField1_->setObjectName(QStringLiteral("EditField1"));
    editField1_->setFont(style::scriptFont(12));
    editField1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The tab stop is eight space widths of the script font, so a tab in the script advances as
    // far as eight spaces.
    editField1_->setTabStopDistance(8 * QFontMetricsF(editField1_->font()).horizontalAdvance(QLatin1Char(' ')));
    editField1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editField1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus instead of typing; eventFilter below also covers the case where no other
    // control would take it.
    editField1_->setTabChangesFocus(true);
    editField1_->installEventFilter(this);
    QPalette colours = editField1_->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    editField1_->setPalette(colours);
    // With all four anchors the editor keeps its distance to every edge: in an 800 by 500 area it
    // becomes 800 by 394 pixels and still starts at y 106.
    area->place(editField1_, QRect(0, 106, 640, 374), AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);

    const QFont font = style::controlFont(style::kSystemSize);
    const auto caption = [&](const char *name, const QString &text, const QRect &r) {
        auto *l = new QLabel(text);
        l->setObjectName(QLatin1String(name));
        l->setFont(font);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        area->place(l, r);
        // The caption gets its full text as a tooltip whenever the text is too long for its 80 or
        // 100 pixels.
        FullTextTip::watch(l);
    };
    caption("StaticText1", SprachModul::WSTL_Text1(), QRect(20, 14, 80, 20));
    caption("StaticText2", SprachModul::WSTL_Text2(), QRect(20, 33, 80, 20));
    caption("StaticText3", SprachModul::WSTL_Text3(), QRect(20, 54, 80, 20));
    caption("StaticText4", SprachModul::WSTL_Text4(), QRect(20, 74, 80, 20));
    caption("StaticText5", SprachModul::WSTL_Text5(), QRect(270, 14, 100, 20));
    caption("StaticText6", SprachModul::WSTL_Text6(), QRect(270, 34, 100, 20));
    caption("StaticText7", SprachModul::WSTL_Text7(), QRect(270, 54, 100, 20));

    const auto value = [&](const char *name, const QString &text, const QRect &r) {
        // Names from the document show as they are, never as markup.
        auto *l = new QLabel;
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        l->setFont(font);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(102, 100, 152));
        l->setPalette(p);
        area->place(l, r);
        FullTextTip::watch(l);
    };
    value("STDiscName", data.disc, QRect(112, 14, 146, 20));
    value("STTrack", data.track, QRect(112, 34, 146, 20));
    value("STSreamNr", data.stream, QRect(112, 54, 146, 20));
    value("STLanguage", data.language, QRect(112, 74, 146, 20));
    value("STFormat", data.format, QRect(382, 14, 146, 20));
    value("STFrameRate", data.frameRate, QRect(382, 34, 146, 20));
    value("STCountClips", data.clipCount, QRect(382, 54, 146, 20));
    // Clips the format could not carry: graphic clips, and clips that cover no frame.
    if (data.graphicClipsLeftOut > 0 || data.emptyClipsLeftOut > 0) {
        caption("StaticText8", SprachModul::WSTL_Text8(), QRect(270, 74, 100, 20));
        // The first arg fills the text's lowest-numbered marker with the graphic count, and the
        // second fills the next marker with the empty count.
        value("STLeftOut",
              SprachModul::WSTL_LeftOut().arg(data.graphicClipsLeftOut).arg(data.emptyClipsLeftOut),
              QRect(382, 74, 146, 20));
    }

    // setTitle also refreshes this window's own menu bar, whose Export item is named after the
    // title.
    setTitle(data.title);
    // Filling the field is its first change, which never marks the window.
    myModified = false;
    myModifiedAtOpen = 0;
    connect(editField1_, &QPlainTextEdit::textChanged, this, &WindowSTL::textChanged);
    editField1_->setPlainText(data.script);
    // If filling the field emitted no textChanged, this call stands in for it, so the count is 1
    // either way and the first real edit, raising it to 2, marks the window.
    if (myModifiedAtOpen == 0)
        textChanged();
    // The size hint comes from the area's design size plus the menu bar.
    resize(sizeHint());
}

WindowSTL::~WindowSTL() = default;

void WindowSTL::setTitle(const QString &title)
{
    // title_ keeps the bare title; only the displayed title passes through shown::asWindowTitle
    // and carries the placeholder.
    title_ = title;
    setWindowTitle(shown::asWindowTitle(title) + kModifiedPlaceholder);
    if (menuBar_)
        menuBar_->refresh();
}

QString WindowSTL::script() const
{
    // The document keeps paragraphs; the script's lines end in carriage returns.
    QString text = editField1_->document()->toRawText();
    // Example: blocks "a" and "b" come back as "a", U+2029, "b" and leave as "a\rb"; plain line
    // feeds are turned into carriage returns too.
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n'))
            c = QLatin1Char('\r');
    return text;
}

void WindowSTL::textChanged()
{
    // The first call comes from filling the field in the constructor and leaves myModified false;
    // each later call sets it true until an export clears it.
    ++myModifiedAtOpen;
    myModified = myModifiedAtOpen > 1;
    PunktImPunkt();
}

void WindowSTL::PunktImPunkt()
{
    // Only mirrors myModified; code that sets myModified directly must call this for the mark to
    // follow.
    platform::setModifiedMark(this, myModified);
}

void WindowSTL::bExportAsDialog()
{
    // The suggested name and folder come from the title, the model's myAbsParentFolder and the
    // format; an empty path means the dialog was cancelled.
    const QString path = app_.dialogs().saveFileName(
        this, exportAsQuestion(title(), app_.engine().model().myAbsParentFolder, format_));
    if (path.isEmpty()) {
        // closeEvent reads this flag after a Save As choice, so a cancelled dialog keeps the
        // window open.
        myModified = true;
    } else {
        // Busy is switched off again before the result is looked at, so any failure message comes
        // after it.
        app_.setBusy(true);
        const FileResult written = saveScriptFile(path, *format_, script());
        app_.setBusy(false);
        if (written.ok()) {
            myModified = false;
            PunktImPunkt();
            // After a save, the window takes the file's name as its title, so the Export item and
            // later close questions use it.
            setTitle(QFileInfo(path).fileName());
        } else {
            // On failure myModified and the title keep their values.
            app_.dialogs().message(this, SprachModul::msgErrorUnknown());
        }
    }
    repaint();
}

void WindowSTL::enableMenuItems(MenuBar &bar)
{
    QAction *saveAs = bar.item(Command::FileSaveAs);
    // The shared Save As item is relabelled after this window's title each time the bar is
    // refreshed for it.
    saveAs->setText(QStringLiteral("Export ") + literalMenuText(title()));
    bar.setItemEnabled(Command::FileSaveAs, true);
    // These commands are disabled while this window is the one the bar serves.
    for (Command c : {Command::FileNew, Command::FileClose, Command::HelpManual})
        bar.setItemEnabled(c, false);
}

void WindowSTL::closeEvent(QCloseEvent *event)
{
    // Asked again while its own question is open: that question decides.
    if (asking_) {
        event->ignore();
        return;
    }
    if (myModified) {
        // A changed window asks first, and a question waits for no other command.
        if (!app_.mayAskToClose(this)) {
            // Another question is already open, so this close is turned down and the window stays.
            app_.refuse();
            event->ignore();
            return;
        }
        bool keep = false;
        const auto ask = [this, &keep] {
            asking_ = true;
            const CloseChoice choice = app_.dialogs().closeQuestion(
                this, SprachModul::bCanelCloseMsg1() + title() + SprachModul::bCanelCloseMsg2(),
                SprachModul::bCanelCloseExplanation());
            // The export runs inside the question's flow; its outcome is read afterwards from
            // myModified.
            if (choice == CloseChoice::SaveAs)
                bExportAsDialog();
            asking_ = false;
            // The window stays on Cancel, or on Save As when the export was cancelled or failed
            // and so left myModified true.
            keep = choice == CloseChoice::Cancel || (choice == CloseChoice::SaveAs && myModified);
        };
        // Outside a running command, the question itself runs as one, so no other command starts
        // while it is open.
        if (app_.commandRunning())
            ask(); // Quit is closing this window
        else
            app_.runCommand(ask);
        if (keep) {
            event->ignore();
            return;
        }
    }
    // The application forgets the window only once the close is certain.
    event->accept();
    app_.forgetWindow(this);
}

bool WindowSTL::eventFilter(QObject *watched, QEvent *event)
{
    // The Tab key never types into the script, even with no other control to move to.
    if (watched == editField1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // Tab moves the focus forward and Backtab moves it back; returning true swallows the
            // key.
            focusNextPrevChild(key == Qt::Key_Tab);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void WindowSTL::changeEvent(QEvent *event)
{
    // On activation the window's own bar is refreshed, so its items follow this window's state.
    if (event->type() == QEvent::ActivationChange && menuBar_)
        menuBar_->refreshIfInView();
    QMainWindow::changeEvent(event);
}

} // namespace quendrix::desktop
