#include "application.h"

#include "aboutwindow.h"
#include "desktophost.h"
#include "failures.h"
#include "routines.h"
#include "filetypes.h"
#include "i18n/texts.h"
#include "menubar.h"
#include "output/outputwindow.h"
#include "platform.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace quendrix::desktop {

namespace {
// Removes `object` from its owner and deletes it once control is back in the event loop, so that
// a window may end itself from inside its own handlers.
template<typename T>
void deleteSoon(std::unique_ptr<T> &owner)
{
    if (owner)
        owner.release()->deleteLater();
}

// Runs pending events until `window` is on the screen, since the window system shows a new window
// in its own time, and paints it at once. A screen that never shows it is given a second.
void paintOnScreen(QWidget *window)
{
    const QDeadlineTimer limit(1000);
    for (;;) {
        QCoreApplication::processEvents();
        const QWindow *handle = window->windowHandle();
        if (!handle || handle->isExposed() || limit.hasExpired())
            break;
        QThread::msleep(2);
    }
    window->repaint();
}
} // namespace

// Marks a command as running for as long as it lives.
class Application::CommandScope {
public:
    explicit CommandScope(Application &app) : app_(app)
    {
        if (app_.commands_++ == 0)
            emit app_.commandRunningChanged(true);
    }
    ~CommandScope()
    {
        if (--app_.commands_ == 0) {
            emit app_.commandRunningChanged(false);
            if (app_.quitPending_) {
                // Quit, as offered while the command ran; it asks about changed windows as ever.
                QTimer::singleShot(0, &app_, [app = &app_] {
                    if (!app->quitPending_ || app->commandRunning())
                        return;
                    app->quitPending_ = false;
                    app->flashStatus(QString());
                    // A window that kept Quit from going through leaves the documents waiting
                    // to be loaded now.
                    if (!app->quit() && !app->pending_.isEmpty() && !app->loadQueued_) {
                        app->loadQueued_ = true;
                        QTimer::singleShot(0, app, &Application::loadPendingDocuments);
                    }
                });
            } else if (!app_.pending_.isEmpty() && !app_.loadQueued_) {
                // Loaded from the event loop, not from inside the handler that is ending now.
                app_.loadQueued_ = true;
                QTimer::singleShot(0, &app_, &Application::loadPendingDocuments);
            }
        }
    }
    CommandScope(const CommandScope &) = delete;
    CommandScope &operator=(const CommandScope &) = delete;

private:
    Application &app_;
};

Application::Application(QObject *parent)
    : QObject(parent),
      host_(std::make_unique<DesktopHost>(*this)),
      routines_(std::make_unique<Routines>(*this)),
      engine_(std::make_unique<Engine>(*host_, *host_, routines_.get())),
      dialogs_(std::make_unique<DialogAnswers>()),
      windows_(std::make_unique<WindowList>())
{
    engine_->setAccountName(platform::accountName());
    if (platform::hasGlobalMenuBar())
        sharedMenuBar_.reset(createMenuBar(nullptr));
    qApp->installEventFilter(this);
}

Application::~Application()
{
    qApp->removeEventFilter(this);
    outputs_.clear();
    about_.reset();
    loading_.reset();
    building_.reset();
    main_.reset();
}

void Application::setDialogAnswers(std::unique_ptr<DialogAnswers> answers)
{
    dialogs_ = answers ? std::move(answers) : std::make_unique<DialogAnswers>();
}

void Application::open()
{
    Window1 *window = mainWindow();
    window->setWindowTitle(QStringLiteral("Quendrix"));
    window->show();
    if (windows_->indexOf(window) < 0) {
        windows_->append({window, window->windowTitle(), QKeySequence(QStringLiteral("Ctrl+0")), false});
        windows_->append({nullptr, QStringLiteral("-"), {}, true});
    }
}

Window1 *Application::mainWindow()
{
    if (!main_)
        main_ = std::make_unique<Window1>(*this);
    return main_.get();
}

void Application::showMainWindow()
{
    bringToFront(mainWindow());
}

QWidget *Application::dialogParent() const
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (main_ && main_->isVisible())
        return main_.get();
    return nullptr;
}

void Application::setBusy(bool busy)
{
    if (!main_)
        return;
    if (busy)
        main_->setCursor(Qt::WaitCursor);
    else
        main_->unsetCursor();
}

bool Application::runCommand(const std::function<void()> &command)
{
    if (commandRunning()) {
        refuse();
        return false;
    }
    CommandScope scope(*this);
    command();
    return true;
}

QString Application::refusal() const
{
    switch (activity_) {
    case Activity::Loading: return SprachModul::Status_BusyLoading();
    case Activity::Building: return SprachModul::Status_BusyBuilding();
    case Activity::Exporting: return SprachModul::Status_BusyExporting();
    case Activity::Asking: return SprachModul::Status_BusyAsking();
    case Activity::Other: break;
    }
    return SprachModul::Status_Busy();
}

void Application::refuse()
{
    platform::beep();
    const QString why = refusal();
    QWidget *active = QApplication::activeWindow();
    if (qobject_cast<WindowSTL *>(active))
        flashStatus(why, active);
    flashStatus(why);
    emit refused();
}

void Application::flashStatus(const QString &text, QWidget *window)
{
    constexpr int kShownMs = 6000;
    if (auto *output = qobject_cast<WindowSTL *>(window)) {
        output->showStatus(text, kShownMs);
        return;
    }
    if (main_)
        main_->showStatus(text, kShownMs);
}

void Application::beginBatch(int streams)
{
    batch_ = true;
    stopRequested_ = false;
    ProgressBarWindow *window = openProgressWindow(ProgressWindow::Building);
    window->beginBatch(streams);
    connect(window, &ProgressBarWindow::stopRequested, this, &Application::requestStop, Qt::UniqueConnection);
}

void Application::batchStream(int number)
{
    if (ProgressBarWindow *window = progressWindow(ProgressWindow::Building))
        window->setStream(number);
}

void Application::endBatch()
{
    batch_ = false;
    stopRequested_ = false;
    closeProgressWindow(ProgressWindow::Building);
}

void Application::requestStop()
{
    if (!batch_)
        return;
    stopRequested_ = true;
    ProgressBarWindow *window = progressWindow(ProgressWindow::Building);
    if (window && window->stopButton() && window->stopButton()->isEnabled())
        window->stopButton()->click();
}

void Application::offerQuitLater()
{
    if (quitOffered_) // the offer is open already
        return;
    if (quitPending_) {
        flashStatus(SprachModul::Status_QuitLater());
        return;
    }
    quitOffered_ = true;
    QPointer<Application> self = this;
    dialogs_->offerQuitLater(dialogParent(), SprachModul::msgQuitLater(), SprachModul::msgQuitLaterExplanation(),
                             [self](bool later) {
                                 if (!self)
                                     return;
                                 self->quitOffered_ = false;
                                 if (!later)
                                     return;
                                 if (!self->commandRunning()) {
                                     // The command ended while the offer was open.
                                     QTimer::singleShot(0, self.data(), [self] {
                                         if (self)
                                             self->quit();
                                     });
                                     return;
                                 }
                                 self->quitPending_ = true;
                                 if (self->main_)
                                     self->main_->showStatus(SprachModul::Status_QuitLater(), 0);
                             });
}

bool Application::mayAskToClose(const QWidget *window) const
{
    return !commandRunning() || (window && closingForQuit_ == window);
}

QStringList Application::pendingDocuments() const
{
    QStringList paths;
    for (const PendingDocument &d : pending_)
        paths.append(d.path);
    return paths;
}

void Application::openDocument(const QString &path, LoadOrigin origin)
{
    if (commandRunning()) {
        pending_.append({path, origin});
        emit pendingChanged();
        return;
    }
    CommandScope scope(*this);
    loadDocument({path, origin});
}

void Application::loadPendingDocuments()
{
    loadQueued_ = false;
    // One document per pass: each load is a command of its own, and the next pass is posted when
    // it ends; a command started in between keeps the rest waiting.
    if (pending_.isEmpty() || commandRunning())
        return;
    CommandScope scope(*this);
    const PendingDocument next = pending_.takeFirst();
    emit pendingChanged();
    loadDocument(next);
}

void Application::loadDocument(const PendingDocument &document)
{
    const QFileInfo file(document.path);
    if (document.path.isEmpty() || !file.isFile()) {
        dialogs_->message(dialogParent(), SprachModul::msgNotXML(), fileDetails(document.path));
    } else {
        load(file.absoluteFilePath(), document.origin);
        showMainWindow();
    }
    setBusy(false);
}

void Application::load(const QString &path, LoadOrigin origin)
{
    Doing loading(*this, Activity::Loading);
    LoadResult result;
    {
        // The failure is told here, with the file and what is wrong with it.
        DesktopHost::HeldAlerts held(*host_);
        result = engine_->loadFile(path, origin);
    }
    if (!result.message.isEmpty())
        dialogs_->message(dialogParent(), result.message, loadFailureDetails(path, result));
}

void Application::OpenDialog()
{
    if (commandRunning()) {
        refuse();
        return;
    }
    CommandScope scope(*this);
    FileQuestion q;
    q.title = SprachModul::bOpenDLGTitel();
    q.prompt = SprachModul::bOpenDLGpromtText();
    q.filter = descriptionFilter();
    QString path;
    {
        Doing asking(*this, Activity::Asking);
        path = dialogs_->openFileName(dialogParent(), q);
    }
    if (!path.isEmpty()) {
        load(path, LoadOrigin::OpenDialog);
        showMainWindow();
    }
    closeProgressWindow(ProgressWindow::Loading);
    setBusy(false);
}

void Application::SelectOrdnerDialog()
{
    if (commandRunning()) {
        refuse();
        return;
    }
    CommandScope scope(*this);
    FileQuestion q;
    q.title = SprachModul::bDLGExportFolderTitle();
    q.prompt = SprachModul::bDLGExportFolderPromptText();
    q.actionCaption = SprachModul::bDLGExportFolderActionCaption();
    Doing asking(*this, Activity::Asking);
    const QString folder = dialogs_->folderName(dialogParent(), q);
    if (folder.isEmpty())
        return;
    engine_->setExportFolder(folder);
    mainWindow()->showExportFolder(engine_->model().myAbsExportPfad);
}

WindowSTL *Application::MakeNewWindow()
{
    if (commandRunning()) {
        refuse();
        return nullptr;
    }
    CommandScope scope(*this);
    return MakeNewWindow(routines_->lastBuild());
}

WindowSTL *Application::MakeNewWindow(const OutputWindowData &data)
{
    outputs_.push_back(std::make_unique<WindowSTL>(*this, data));
    WindowSTL *window = outputs_.back().get();
    placeOutputWindow(window);
    // A batch's windows come up without taking the focus from the window the user types in.
    window->setAttribute(Qt::WA_ShowWithoutActivating, batch_);
    const QPointer<QWindow> typing = batch_ ? QGuiApplication::focusWindow() : nullptr;
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (typing && typing != window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle())
        typing->requestActivate();
    windows_->append({window, window->title(), {}, false});
    return window;
}

void Application::placeOutputWindow(QWidget *window)
{
    // The screen the window opens on: that of the window in front, else the main window's.
    QScreen *screen = nullptr;
    if (QWidget *active = QApplication::activeWindow())
        screen = active->screen();
    else if (main_ && main_->isVisible())
        screen = main_->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The frame the window manager adds, as the main window has it; an estimate before it shows.
    QMargins frame(6, 30, 6, 6);
    if (main_ && main_->isVisible() && main_->frameGeometry() != main_->geometry()) {
        const QRect outer = main_->frameGeometry(), inner = main_->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    // Its design size where that fits with room for a few steps of the cascade, never more than
    // the screen holds.
    constexpr int kStep = 24;
    constexpr int kStepsKept = 4;
    const QSize most(room.width() - frame.left() - frame.right(), room.height() - frame.top() - frame.bottom());
    const QSize size = window->sizeHint()
                           .boundedTo(most - QSize(kStepsKept * kStep, kStepsKept * kStep))
                           .expandedTo(window->minimumSizeHint())
                           .boundedTo(most)
                           .expandedTo(QSize(1, 1));
    window->setMinimumSize(window->minimumSize().boundedTo(size));
    window->resize(size);
    // Cascading down and to the right, and back to the top left where the next would not fit.
    const int across = (most.width() - size.width()) / kStep + 1;
    const int down = (most.height() - size.height()) / kStep + 1;
    const int places = std::max(1, std::min(across, down));
    const int place = cascade_++ % places;
    window->move(room.topLeft() + QPoint(place * kStep, place * kStep));
}

void Application::CloseThisWindow(QWidget *window)
{
    if (window && windows_->indexOf(window) >= 2)
        window->close();
}

void Application::forgetWindow(QWidget *window)
{
    const int index = windows_->indexOf(window);
    if (index >= 2)
        windows_->removeAt(index);
    for (auto it = outputs_.begin(); it != outputs_.end(); ++it) {
        if (it->get() == window) {
            it->release()->deleteLater();
            outputs_.erase(it);
            break;
        }
    }
}

QList<WindowSTL *> Application::outputWindows() const
{
    QList<WindowSTL *> list;
    for (const auto &w : outputs_)
        list.append(w.get());
    return list;
}

void Application::exportAs(QWidget *front)
{
    auto *output = qobject_cast<WindowSTL *>(front);
    if (!output)
        return;
    QPointer<WindowSTL> window = output;
    runCommand([this, window] {
        Doing asking(*this, Activity::Asking);
        if (window)
            window->bExportAsDialog();
    });
}

MenuBar *Application::createMenuBar(QWidget *owner)
{
    return new MenuBar(*this, owner);
}

void Application::showAbout()
{
    if (!about_) {
        about_ = std::make_unique<AboutWindow>();
        connect(about_.get(), &QDialog::finished, this, [this] { deleteSoon(about_); });
    }
    bringToFront(about_.get());
}

bool Application::closeOutputWindowsForQuit()
{
    // Oldest first, as the windows were opened; any window may refuse. A window that closes
    // while another one asks its question is gone from the list and is skipped; the list itself
    // is a copy, since closing changes the application's own.
    QList<QPointer<WindowSTL>> windows;
    for (const auto &w : outputs_)
        windows.append(w.get());
    for (const QPointer<WindowSTL> &window : std::as_const(windows)) {
        if (!window || windows_->indexOf(window) < 2)
            continue;
        closingForQuit_ = window.data();
        const bool closed = window->close();
        closingForQuit_ = nullptr;
        if (!closed && window && windows_->indexOf(window) >= 2)
            return false;
    }
    return true;
}

bool Application::quit()
{
    // During another command Quit is offered to run when it ends; while Quit itself runs (a close
    // question is open) a second one is refused.
    if (commandRunning() && !closingForQuit_) {
        refuse();
        offerQuitLater();
        return false;
    }
    bool closed = false;
    if (!runCommand([this, &closed] { closed = closeOutputWindowsForQuit(); }) || !closed)
        return false;
    if (about_)
        about_->close();
    if (main_)
        main_->close();
    QCoreApplication::quit();
    return true;
}

ProgressBarWindow *Application::progressWindow(ProgressWindow kind) const
{
    return kind == ProgressWindow::Loading ? loading_.get() : building_.get();
}

ProgressBarWindow *Application::openProgressWindow(ProgressWindow kind)
{
    std::unique_ptr<ProgressBarWindow> &slot = kind == ProgressWindow::Loading ? loading_ : building_;
    if (!slot) {
        slot = std::make_unique<ProgressBarWindow>(kind);
        // The window opens over the main window, and both are painted before the work goes on:
        // a main window shown a moment ago (with a document named on the command line) gets its
        // place and its paint first.
        if (main_ && main_->isVisible()) {
            if (!main_->isMinimized())
                paintOnScreen(main_.get());
            slot->move(main_->frameGeometry().center() - slot->rect().center());
        }
        // It comes up without taking the focus; where the window system hands it the focus all
        // the same, the window that had it gets it back, so that no key typed meanwhile is lost.
        const QPointer<QWindow> typing = QGuiApplication::focusWindow();
        slot->setReturnFocus(typing);
        slot->show();
        slot->raise();
        paintOnScreen(slot.get());
        if (typing && QGuiApplication::focusWindow() == slot->windowHandle())
            typing->requestActivate();
    }
    return slot.get();
}

void Application::closeProgressWindow(ProgressWindow kind)
{
    std::unique_ptr<ProgressBarWindow> &slot = kind == ProgressWindow::Loading ? loading_ : building_;
    // A batch's window stays from its first stream to its last.
    if (!slot || (kind == ProgressWindow::Building && batch_))
        return;
    slot->finish();
    deleteSoon(slot);
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FileOpen && watched == qApp) {
        openDocument(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quendrix::desktop
