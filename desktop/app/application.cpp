#include "application.h"

#include "aboutwindow.h"
#include "desktophost.h"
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
#include <QThread>
#include <QTimer>
#include <QWindow>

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
            if (!app_.pending_.isEmpty() && !app_.loadQueued_) {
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

void Application::refuse()
{
    platform::beep();
    emit refused();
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
    loadDocument(pending_.takeFirst());
}

void Application::loadDocument(const PendingDocument &document)
{
    const QFileInfo file(document.path);
    if (document.path.isEmpty() || !file.isFile()) {
        dialogs_->message(dialogParent(), SprachModul::msgNotXML());
    } else {
        engine_->loadFile(file.absoluteFilePath(), document.origin);
        showMainWindow();
    }
    setBusy(false);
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
    const QString path = dialogs_->openFileName(dialogParent(), q);
    if (!path.isEmpty()) {
        engine_->loadFile(path, LoadOrigin::OpenDialog);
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
    window->show();
    windows_->append({window, window->title(), {}, false});
    return window;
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
    runCommand([window] {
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
        slot->show();
        slot->raise();
        paintOnScreen(slot.get());
    }
    return slot.get();
}

void Application::closeProgressWindow(ProgressWindow kind)
{
    std::unique_ptr<ProgressBarWindow> &slot = kind == ProgressWindow::Loading ? loading_ : building_;
    if (!slot)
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
