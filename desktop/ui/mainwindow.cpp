/*
 * Builds the main window: a path section, format and separator choices, and four tab pages. The
 * page controls sit directly on the anchored area and are shown or hidden with the current tab.
 * Choices are written into the engine's model and the routines, and the Open and Export buttons
 * start routines through Application::runCommand. The application calls back through setPopupRows,
 * setControlEnabled, documentOpened and related methods to fill the popups and enable controls.
 * The window's height is fixed to the area's height plus the menu bar's, so only its width can
 * change, and DropTarget lies over the disabled path field to take dropped description files.
 */
#include "mainwindow.h"

#include "app/application.h"
#include "app/filetypes.h"
#include "app/pictures.h"
#include "app/platform.h"
#include "app/routines.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "ui/anchoredarea.h"
#include "ui/fulltexttip.h"
#include "ui/shown.h"
#include "ui/style.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace quendrix::desktop {

namespace {
constexpr QSize kDesignSize(750, 370);
constexpr int kFontSize = 10;
// kLeftTop keeps a control where it was designed, kStretch widens it with the area, and
// kFollowRight moves it along with the right edge.
constexpr int kLeftTop = AnchorLeft | AnchorTop;
constexpr int kStretch = AnchorLeft | AnchorTop | AnchorRight;
constexpr int kFollowRight = AnchorTop | AnchorRight;
// The property of an Open button that holds whether its lists allow it.
constexpr char kListsAllow[] = "quendrixListsAllow";

// The local description file among the dragged items, or an empty string.
QString draggedDescription(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    // The first local file that is a description is taken; other dragged items are ignored.
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile() && isDescriptionFile(url.toLocalFile()))
            return url.toLocalFile();
    return {};
}

// The form in which paths appear in the path fields.
QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

// Takes file drops for the path field, which is shown disabled and so receives no drops itself.
// The field is writable while a drag hovers over it, as the drop handling expects.
class DropTarget : public QWidget {
public:
    // It is parented to the field's parent rather than the field, so the area can place it at the
    // field's own rectangle and cover the field.
    DropTarget(QLineEdit *field, Window1 *window) : QWidget(field->parentWidget()), field_(field), window_(window)
    {
        setObjectName(QStringLiteral("efAbsDateiPfadDrop"));
        setAcceptDrops(true);
        // It paints no background, so the field beneath stays visible through it.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    bool event(QEvent *event) override
    {
        // Lying over the field, it hands the field's tooltip on.
        if (event->type() == QEvent::ToolTip)
            return QCoreApplication::sendEvent(field_, event);
        return QWidget::event(event);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (!acceptCopy(event))
            return;
        field_->setReadOnly(false);
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        acceptCopy(event);
    }
    void dragLeaveEvent(QDragLeaveEvent *event) override
    {
        // Once the drag leaves without a drop, the field is read-only again.
        field_->setReadOnly(true);
        event->accept();
    }
    void dropEvent(QDropEvent *event) override
    {
        if (!acceptCopy(event))
            return;
        const QString path = draggedDescription(event->mimeData());
        // A path that is not an existing file is passed on as an empty string.
        window_->dropLoad(QFileInfo(path).isFile() ? path : QString());
    }

private:
    // A description is taken as a copy, never moved: the source keeps its file whatever it
    // proposed. A source that offers no copy is turned away.
    static bool acceptCopy(QDropEvent *event)
    {
        // Ignoring the enter event also means Qt sends no move or drop events for that drag.
        if (draggedDescription(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction)) {
            event->ignore();
            return false;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return true;
    }

    QLineEdit *field_;
    Window1 *window_;
};

Window1::Window1(Application &app, QWidget *parent) : QMainWindow(parent), app_(app)
{
    setObjectName(QStringLiteral("Window1"));
    // A document window without a zoom button: only its width changes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // This title stays until documentOpened sets the document's name.
    setWindowTitle(QStringLiteral("Untitled"));
    if (!platform::hasGlobalMenuBar()) {
        menuBar_ = app.createMenuBar(this);
        setMenuBar(menuBar_);
    }
    // Controls must exist before openingSteps sets them, keepHeightFixed needs the menu bar and
    // the area's limits, and resize comes last so it uses the resulting hint.
    buildControls();
    openingSteps();
    keepHeightFixed();
    resize(sizeHint());
}

void Window1::placeTabs()
{
    // The tabs sit centred over the panel unless that brings them against the caption on their
    // left (longer in some languages); then they start a little after its text.
    constexpr int kGap = 8;
    // Example: caption left 30, no margin, text 150 wide, gap 8, panel left 20 give clear 168;
    // with a 710-wide panel and tabs 400 wide, (710 − 400) / 2 = 155 < 168, so the tabs start at
    // 168 pixels.
    const int clear = staticText1_->geometry().left() + staticText1_->contentsMargins().left()
                      + staticText1_->fontMetrics().horizontalAdvance(staticText1_->text()) + kGap
                      - tabPanel1_->geometry().left();
    const int tabs = tabPanel1_->tabBar()->sizeHint().width();
    const QString sheet = (tabPanel1_->width() - tabs) / 2 >= clear
                              ? QStringLiteral("QTabWidget::tab-bar { alignment: center; }")
                              : QStringLiteral("QTabWidget::tab-bar { alignment: left; left: %1px; }").arg(clear);
    // Comparing first avoids setting an equal style sheet again, which would repolish the panel on
    // every resize.
    if (tabPanel1_->styleSheet() != sheet)
        tabPanel1_->setStyleSheet(sheet);
}

bool Window1::eventFilter(QObject *watched, QEvent *event)
{
    // The widths of the panel and its tab bar are only known once laid out, so the placement is
    // redone on each resize and show.
    if (watched == tabPanel1_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeTabs();
    return QMainWindow::eventFilter(watched, event);
}

void Window1::keepHeightFixed()
{
    // The content's limits plus whatever the menu bar takes above it: only the width changes.
    if (QLayout *frame = layout())
        frame->activate();
    // With a global menu bar, or a hidden one, nothing is added to the height.
    const int bar = menuWidget() && !menuWidget()->isHidden() ? menuWidget()->height() : 0;
    const int height = area_->maximumHeight() + bar;
    // Example: an area height of 370 plus a 24-pixel bar makes both the minimum and the maximum
    // height 394.
    setMinimumSize(area_->minimumWidth(), height);
    setMaximumSize(area_->maximumWidth(), height);
}

// The widening below is queued so the geometry changes after this resize event has finished, not
// from inside it.
void Window1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Most window managers keep a maximised window within its size limits; where one makes it
    // taller anyway, it becomes as wide as the screen at its own height instead of keeping an
    // empty band below the controls.
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && height() > maximumHeight())
        QMetaObject::invokeMethod(this, &Window1::widenInsteadOfMaximise, Qt::QueuedConnection);
}

void Window1::widenInsteadOfMaximise()
{
    // The conditions are checked again, since the state may have changed before the queued call
    // runs.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || height() <= maximumHeight())
        return;
    // Without a screen, the window's own geometry serves as the space to fill.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : geometry();
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    // Frame width minus client width gives both side borders; half of it is used as the left
    // offset.
    const int frameWidth = frameGeometry().width() - width();
    // Example: 1920 available pixels and 8 pixels of borders give x = left + 4 and width 1912,
    // clamped to the width limits, at the fixed height, with the top unchanged.
    setGeometry(QRect(screen.left() + frameWidth / 2, geometry().top(),
                      std::clamp(screen.width() - frameWidth, minimumWidth(), maximumWidth()), maximumHeight()));
}

bool Window1::event(QEvent *event)
{
    // The base class handles the event first, so a layout request is done before the limits are
    // recomputed from it.
    const bool done = QMainWindow::event(event);
    // The menu bar's height follows its font and style; the window's fixed height follows it.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange
        || event->type() == QEvent::StyleChange)
        keepHeightFixed();
    return done;
}

Window1::~Window1() = default;

void Window1::buildControls()
{
    area_ = new AnchoredArea(kDesignSize, this);
    area_->setObjectName(QStringLiteral("content"));
    // The minimum and maximum heights are equal, so the area never changes height.
    area_->setMinimumSize(725, 370);
    area_->setMaximumSize(32000, 370);
    area_->setFont(style::controlFont(kFontSize));
    setCentralWidget(area_);

    const auto label = [this](const char *name, const QString &text, const QRect &r, bool right = false) {
        auto *l = new QLabel(text);
        l->setObjectName(QLatin1String(name));
        l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        area_->place(l, r, kLeftTop);
        return l;
    };
    const auto button = [this](const char *name, const QString &text, const QRect &r, int anchors = kLeftTop) {
        auto *b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        // Buttons start disabled and are enabled later through setControlEnabled or the popup
        // handlers.
        b->setEnabled(false);
        b->setAutoDefault(false);
        area_->place(b, r, anchors);
        return b;
    };
    const auto popup = [this](const char *name, const QString &prompt, const QRect &r) {
        auto *p = new QComboBox;
        p->setObjectName(QLatin1String(name));
        // Row 0 is the prompt, which the change handlers read as nothing chosen.
        p->addItem(prompt);
        p->setEnabled(false);
        area_->place(p, r, kLeftTop);
        return p;
    };

    staticText2_ = label("StaticText2", SprachModul::W1_Text2(), QRect(20, 14, 418, 20));
    auto *open = new QPushButton(SprachModul::OpenButton());
    open->setObjectName(QStringLiteral("PushButton1"));
    open->setAutoDefault(false);
    area_->place(open, QRect(482, 16, 248, 16), kFollowRight);
    connect(open, &QPushButton::clicked, &app_, &Application::OpenDialog);
    // One command at a time: the controls wait while a command runs (their own enabled states
    // are kept and come back with the window's).
    connect(&app_, &Application::commandRunningChanged, area_, [this](bool running) { area_->setEnabled(!running); });

    // The path group.
    auto *group3 = new QGroupBox;
    group3->setObjectName(QStringLiteral("GroupBox3"));
    area_->place(group3, QRect(20, 46, 710, 80), kStretch);
    label("StaticText5", SprachModul::W1_Text5(), QRect(30, 64, 118, 16), true);
    efAbsDateiPfad_ = new QLineEdit;
    efAbsDateiPfad_->setObjectName(QStringLiteral("efAbsDateiPfad"));
    efAbsDateiPfad_->setEnabled(false);
    efAbsDateiPfad_->setReadOnly(true);
    area_->place(efAbsDateiPfad_, QRect(154, 63, 425, 18), kStretch);
    dropTarget_ = new DropTarget(efAbsDateiPfad_, this);
    // Placed after the field with the same rectangle and anchors, the drop target stacks above the
    // field and resizes with it.
    area_->place(dropTarget_, QRect(154, 63, 425, 18), kStretch);
    label("StaticText6", SprachModul::W1_Text6(), QRect(30, 92, 118, 16), true);
    efAbsExportPfad_ = new QLineEdit;
    efAbsExportPfad_->setObjectName(QStringLiteral("efAbsExportPfad"));
    efAbsExportPfad_->setEnabled(false);
    efAbsExportPfad_->setReadOnly(true);
    area_->place(efAbsExportPfad_, QRect(154, 91, 425, 18), kStretch);
    btnSelectExportFolder_ = button("btnSelectExportFolder", SprachModul::W1_btnSelectExportFolder(),
                                    QRect(589, 92, 122, 16), kFollowRight);
    connect(btnSelectExportFolder_, &QPushButton::clicked, &app_, &Application::SelectOrdnerDialog);

    // The separator options.
    auto *group1 = new QGroupBox(SprachModul::W1_GroupBox1());
    group1->setObjectName(QStringLiteral("GroupBox1"));
    area_->place(group1, QRect(20, 138, 710, 52), kStretch);
    // The button ids are the separator codes, which idClicked passes straight to chooseSeparator.
    separators_ = new QButtonGroup(this);
    const struct {
        const char *name;
        QString text;
        QRect rect;
        int code;
    } radios[] = {
        {"RadioButton1", SprachModul::Tabulator(), QRect(30, 160, 80, 20), 9},
        {"RadioButton2", SprachModul::Leerzeichen(), QRect(112, 160, 90, 20), 32},
        {"RadioButton3", SprachModul::Nichts(), QRect(206, 160, 79, 20), 0},
    };
    for (const auto &r : radios) {
        auto *radio = new QRadioButton(r.text);
        radio->setObjectName(QLatin1String(r.name));
        area_->place(radio, r.rect, kLeftTop);
        separators_->addButton(radio, r.code);
    }
    connect(separators_, &QButtonGroup::idClicked, this, &Window1::chooseSeparator);
    canvas1_ = new PictureView;
    canvas1_->setObjectName(QStringLiteral("Canvas1"));
    area_->place(canvas1_, QRect(297, 160, 346, 24), kLeftTop);
    // The format, on the caption's line at the right: the separator below it is STL's alone.
    auto *formatLabel = new QLabel(SprachModul::W1_Text15());
    formatLabel->setObjectName(QStringLiteral("StaticText15"));
    formatLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    area_->place(formatLabel, QRect(402, 138, 140, 16), kFollowRight);
    popUpFormat_ = new QComboBox;
    popUpFormat_->setObjectName(QStringLiteral("popUpFormat"));
    // Each row carries its format id as item data, which the handler below looks up again.
    for (const OutputFormat *f : outputFormats())
        popUpFormat_->addItem(f->displayName() + QStringLiteral(" (.") + f->extension() + QLatin1Char(')'), f->id());
    formatLabel->setBuddy(popUpFormat_);
    area_->place(popUpFormat_, QRect(548, 137, 182, 18), kFollowRight);
    connect(popUpFormat_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Unknown ids change nothing; chooseFormat sets the same index back, which emits no
        // further signal.
        if (const OutputFormat *f = formatById(popUpFormat_->itemData(index).toString()))
            chooseFormat(*f);
    });

    // Forced clips only, for every format: right of the tabs, as StaticText1 is left of them.
    checkForcedOnly_ = new QCheckBox(SprachModul::W1_CheckForcedOnly());
    checkForcedOnly_->setObjectName(QStringLiteral("CheckForcedOnly"));
    // Right-to-left puts the box to the right of its text, against the area's right edge.
    checkForcedOnly_->setLayoutDirection(Qt::RightToLeft);
    area_->place(checkForcedOnly_, QRect(550, 222, 180, 18), kFollowRight);
    connect(checkForcedOnly_, &QCheckBox::toggled, this, [this](bool on) { app_.routines().setForcedOnly(on); });

    auto *separator1 = new QFrame;
    separator1->setObjectName(QStringLiteral("Separator1"));
    separator1->setFrameShape(QFrame::HLine);
    separator1->setFrameShadow(QFrame::Sunken);
    area_->place(separator1, QRect(20, 202, 710, 12), kStretch);

    // The four ways to output, one per tab page.
    tabPanel1_ = new QTabWidget;
    tabPanel1_->setObjectName(QStringLiteral("TabPanel1"));
    // This is only the starting alignment; placeTabs replaces it once sizes are known.
    tabPanel1_->setStyleSheet(QStringLiteral("QTabWidget::tab-bar { alignment: center; }"));
    tabPanel1_->setDocumentMode(false);
    tabPanel1_->setUsesScrollButtons(false);
    tabPanel1_->tabBar()->setFont(style::controlFont(kFontSize));
    // The tab pages stay empty: each page's controls are placed on the area and shown by showPage.
    for (const QString &caption : {SprachModul::W1_TabPanel0(), SprachModul::W1_TabPanel1(),
                                   SprachModul::W1_TabPanel2(), SprachModul::W1_TabPanel3()})
        tabPanel1_->addTab(new QWidget, caption);
    area_->place(tabPanel1_, QRect(20, 226, 710, 124), kStretch);
    // Created after the tab panel, the caption stacks above the panel's top edge.
    staticText1_ = label("StaticText1", SprachModul::W1_Text1(), QRect(30, 223, 196, 20));
    tabPanel1_->installEventFilter(this);

    // Each entry holds the controls of one tab, at the tab's index.
    pages_.resize(4);
    // Page 1: one stream of one track.
    pages_[0] = {label("StaticText9", SprachModul::W1_Text9(), QRect(30, 258, 600, 16)),
                 label("StaticText10", SprachModul::W1_Text10(), QRect(30, 286, 118, 16), true),
                 popupTrack_ = popup("PopupTrack", SprachModul::W1_PopUpTrack(), QRect(154, 286, 180, 16)),
                 label("StaticText11", SprachModul::W1_Text11(), QRect(30, 316, 118, 16), true),
                 popupStream_ = popup("PopupStream", SprachModul::W1_PopUpStream(), QRect(154, 316, 180, 16)),
                 btnOpenThis_ = button("btnOpenThis", SprachModul::W1_btnOpenThis(), QRect(346, 314, 100, 16)),
                 btnExportThis_ = button("btnExportThis", SprachModul::W1_btnExportThis(), QRect(456, 314, 100, 16))};
    // Page 2: stream number X of every track.
    pages_[1] = {label("StaticText12", SprachModul::W1_Text12(), QRect(30, 258, 600, 16)),
                 label("StaticText7", SprachModul::W1_Text7(), QRect(30, 286, 118, 16), true),
                 popUpWichStream_ = popup("popUpWichStream", SprachModul::W1_PopUpWichStream(), QRect(154, 286, 180, 16)),
                 btnOpenStreamOfEachTrack_ = button("btnOpenStreamOfEachTrack", SprachModul::W1_btnOpenStreamOfEachTrack(),
                                                    QRect(346, 286, 100, 16)),
                 btnExportStreamOfEachTrack_ = button("btnExportStreamOfEachTrack",
                                                      SprachModul::W1_btnExportStreamOfEachTrack(), QRect(456, 286, 100, 16))};
    // Page 3: every stream of one language.
    pages_[2] = {label("StaticText13", SprachModul::W1_Text13(), QRect(30, 258, 600, 16)),
                 label("StaticText8", SprachModul::W1_Text8(), QRect(30, 286, 118, 16), true),
                 popUpLanguages_ = popup("popUpLanguages", SprachModul::W1_PopUpLanguages(), QRect(154, 286, 180, 16)),
                 btnOpenAllLanguages_ = button("btnOpenAllLanguages", SprachModul::W1_btnOpenAllLanguages(),
                                               QRect(346, 286, 100, 16)),
                 btnExportAllLanguages_ = button("btnExportAllLanguages", SprachModul::W1_btnExportAllLanguages(),
                                                 QRect(456, 286, 100, 16))};
    // Page 4: every stream of every track.
    pages_[3] = {label("StaticText14", SprachModul::W1_Text14(), QRect(30, 258, 600, 16)),
                 btnOpenAllStreams_ = button("btnOpenAllStreams", SprachModul::W1_btnOpenAllStreams(), QRect(346, 286, 100, 16)),
                 btnExportAllStreams_ = button("btnExportAllStreams", SprachModul::W1_btnExportAllStreams(),
                                               QRect(456, 286, 100, 16))};
    const auto showPage = [this](int index) {
        // Every widget of every page is set, so exactly the current page's controls show.
        for (int p = 0; p < pages_.size(); ++p)
            for (QWidget *w : std::as_const(pages_[p]))
                w->setVisible(p == index);
    };
    connect(tabPanel1_, &QTabWidget::currentChanged, this, showPage);
    showPage(0);

    connect(popupTrack_, &QComboBox::currentIndexChanged, this, &Window1::trackChanged);
    connect(popupStream_, &QComboBox::currentIndexChanged, this, &Window1::streamChanged);
    connect(popUpWichStream_, &QComboBox::currentIndexChanged, this, &Window1::streamNumberChanged);
    connect(popUpLanguages_, &QComboBox::currentIndexChanged, this, &Window1::languageChanged);

    connect(btnOpenThis_, &QPushButton::clicked, this, &Window1::openThis);
    connect(btnExportThis_, &QPushButton::clicked, this, &Window1::exportThis);
    Application &app = app_;
    Routines &routines = app_.routines();
    // Each button runs its routine through runCommand, so no routine starts while another command
    // runs.
    const auto command = [this, &app](QPushButton *button, std::function<void()> run) {
        connect(button, &QPushButton::clicked, this, [&app, run = std::move(run)] { app.runCommand(run); });
    };
    command(btnOpenStreamOfEachTrack_, [&routines] { routines.OpenStreamXOfEachTrackInNewWindow(); });
    command(btnExportStreamOfEachTrack_, [&routines] { routines.ExportStreamXOfEachTrackInNewWindow(); });
    command(btnOpenAllLanguages_, [&routines] { routines.OpenAllLanguagesInNewWindow(); });
    command(btnExportAllLanguages_, [&routines] { routines.ExportAllLanguages(); });
    command(btnOpenAllStreams_, [&routines] { routines.OpenAllStreamsInNewWindow(); });
    command(btnExportAllStreams_, [&routines] { routines.ExportAll(); });

    // Texts too long for their control show whole as its tooltip.
    for (QWidget *w : area_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if ((qobject_cast<QLabel *>(w) && w != canvas1_) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            FullTextTip::watch(w);
}

void Window1::openingSteps()
{
    // chooseFormat runs before any list has allowed Open, so the property is unset, reads false,
    // and every Open button starts disabled.
    chooseFormat(stlFormat());
    chooseSeparator(9);
    app_.engine().model().ShowXML = false;
    popupTrack_->setEnabled(false);
    popupStream_->setEnabled(false);
}

void Window1::chooseSeparator(int code)
{
    static const struct {
        int code;
        const char *picture;
    } kSamples[] = {{9, "FormatTAB"}, {32, "FormatSPACE"}, {0, "FormatNIX_02"}};
    for (const auto &s : kSamples) {
        // A code that is not in the table changes nothing.
        if (s.code != code)
            continue;
        // The model, the checked radio button and the sample picture change together.
        app_.engine().model().myTrennZeichen = code;
        if (QAbstractButton *radio = separators_->button(code))
            radio->setChecked(true);
        pictureName_ = QLatin1String(s.picture);
        canvas1_->setPicture(pictureName_);
    }
}

void Window1::chooseFormat(const OutputFormat &format)
{
    app_.routines().setFormat(format);
    // findData gives -1 for an unknown id, which clears the popup's selection.
    popUpFormat_->setCurrentIndex(popUpFormat_->findData(format.id()));
    // The separator and its sample belong to STL.
    const bool stl = &format == &stlFormat();
    // With another format, the separator buttons stay disabled but keep their choice in the model.
    for (QAbstractButton *radio : separators_->buttons())
        radio->setEnabled(stl);
    canvas1_->setEnabled(stl);
    // Output windows show text: a format that writes bytes (EBU STL) can only be exported.
    for (QPushButton *open : {btnOpenThis_, btnOpenStreamOfEachTrack_, btnOpenAllLanguages_, btnOpenAllStreams_})
        setOpenEnabled(open, open->property(kListsAllow).toBool());
}

// The lists' allowance is stored on the button, so chooseFormat can apply it again after a format
// change.
void Window1::setOpenEnabled(QPushButton *open, bool listsAllow)
{
    open->setProperty(kListsAllow, listsAllow);
    // Example: a list allows Open but the format writes bytes, so the button is disabled; a later
    // switch to a text format enables it from the stored property.
    open->setEnabled(listsAllow && !chosenFormat().writesBytes());
}

const OutputFormat &Window1::chosenFormat() const
{
    return app_.routines().format();
}

QComboBox *Window1::popup(Popup popup) const
{
    switch (popup) {
    case Popup::Track: return popupTrack_;
    case Popup::Stream: return popupStream_;
    case Popup::Languages: return popUpLanguages_;
    case Popup::StreamNumber: return popUpWichStream_;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

void Window1::setPopupRows(Popup which, const QString &prompt, const QStringList &rows)
{
    QComboBox *box = popup(which);
    // Clearing and adding the prompt selects it, which runs the popup's change handler.
    box->clear();
    box->addItem(prompt);
    // The rows are then the prompt at 0, a separator at 1, and the given rows from 2 on.
    box->insertSeparator(1);
    box->addItems(rows);
    // Selecting the prompt runs the handler with index 0, which disables the buttons that depend
    // on this popup.
    box->setCurrentIndex(0);
}

void Window1::setControlEnabled(Control control, bool enabled)
{
    QWidget *w = nullptr;
    switch (control) {
    case Control::PopupTrack: w = popupTrack_; break;
    case Control::PopupStream: w = popupStream_; break;
    case Control::PopupLanguages: w = popUpLanguages_; break;
    case Control::PopupStreamNumber: w = popUpWichStream_; break;
    case Control::SelectExportFolder: w = btnSelectExportFolder_; break;
    // Goes through setOpenEnabled, so a byte-writing format still keeps the button disabled.
    case Control::OpenAllStreams: setOpenEnabled(btnOpenAllStreams_, enabled); return;
    case Control::ExportAllStreams: w = btnExportAllStreams_; break;
    }
    if (w)
        w->setEnabled(enabled);
}

void Window1::setClipCountText(const QString &text)
{
    staticText2_->setText(text);
    // QLabel announces no text change, so the tip is checked again by hand.
    FullTextTip::refresh(staticText2_);
}

void Window1::documentOpened(const QString &fileName, const QString &filePath, const QString &exportFolder)
{
    setWindowTitle(shown::asWindowTitle(fileName));
    // Paths are shown with the platform's native separators.
    efAbsDateiPfad_->setText(displayPath(filePath));
    showExportFolder(exportFolder);
}

void Window1::showExportFolder(const QString &folder)
{
    efAbsExportPfad_->setText(displayPath(folder));
}

void Window1::dropLoad(const QString &path)
{
    // Loaded now, or after the running command when one runs.
    app_.openDocument(path, LoadOrigin::Drop);
    // While a command runs, the cursor is left for that command to restore.
    if (!app_.commandRunning())
        unsetCursor();
    efAbsDateiPfad_->setReadOnly(false);
}

void Window1::trackChanged(int index)
{
    // -1 arrives while the popup is being cleared.
    if (index < 0)
        return;
    if (index == 0) {
        // With the prompt chosen, no stream can be picked.
        popupStream_->setEnabled(false);
        return;
    }
    app_.engine().model().currentTrackName = popupTrack_->itemText(index);
    // Choosing a track resets the stream-number and language popups to their prompts, so one kind
    // of selection is active at a time; their handlers then disable their buttons.
    popUpWichStream_->setCurrentIndex(0);
    popUpLanguages_->setCurrentIndex(0);
    app_.routines().ChangeTrack();
}

void Window1::streamChanged(int index)
{
    if (index < 0)
        return;
    // The name is stored for any row, the prompt included; the buttons follow whether a real
    // stream is chosen.
    app_.engine().model().currrentStreamName = popupStream_->itemText(index);
    setOpenEnabled(btnOpenThis_, index > 0);
    btnExportThis_->setEnabled(index > 0);
}

void Window1::streamNumberChanged(int index)
{
    if (index < 0)
        return;
    setOpenEnabled(btnOpenStreamOfEachTrack_, index > 0);
    btnExportStreamOfEachTrack_->setEnabled(index > 0);
    // The buttons are updated for the prompt too, before the handler returns.
    if (index == 0)
        return;
    app_.engine().model().currentStreamNumber = popUpWichStream_->itemText(index);
    // A stream number rules out the track, stream and language choices, which go back to their
    // prompts.
    popupTrack_->setCurrentIndex(0);
    popupStream_->setCurrentIndex(0);
    popUpLanguages_->setCurrentIndex(0);
}

void Window1::languageChanged(int index)
{
    if (index < 0)
        return;
    setOpenEnabled(btnOpenAllLanguages_, index > 0);
    btnExportAllLanguages_->setEnabled(index > 0);
    if (index == 0)
        return;
    app_.engine().model().currentLanguageName = popUpLanguages_->itemText(index);
    popupTrack_->setCurrentIndex(0);
    popupStream_->setCurrentIndex(0);
    popUpWichStream_->setCurrentIndex(0);
}

void Window1::openThis()
{
    Routines &routines = app_.routines();
    // Run as a command, the routine waits for any running command and disables the controls while
    // it runs.
    app_.runCommand([&routines] { routines.CreateSTL(); });
}

void Window1::exportThis()
{
    Routines &routines = app_.routines();
    app_.runCommand([&routines] { routines.exportThis(); });
}

void Window1::enableMenuItems(MenuBar &bar)
{
    // These commands are disabled while the main window is the one the bar serves.
    for (Command c : {Command::FileSaveAs, Command::FileNew, Command::FileClose, Command::HelpManual})
        bar.setItemEnabled(c, false);
}

void Window1::changeEvent(QEvent *event)
{
    // On activation the window's own bar is refreshed to this window's state.
    if (event->type() == QEvent::ActivationChange && menuBar_)
        menuBar_->refreshIfInView();
    QMainWindow::changeEvent(event);
}

} // namespace quendrix::desktop
