// The application object: start-up, the main window, the output windows with the Window menu,
// the menu commands that no window handles, and documents handed over by the desktop.
//
// One command at a time.
// A command is anything that reads or changes the loaded document or asks the user something:
// a load (Open, a drop, a document handed over by the desktop), a build or an export (the Open and
// Export buttons, the six batch runs, File > New), choosing the export folder, Export As of an
// output window, closing a changed output window (it asks first) and Quit. While one command runs,
// and also while it waits on a question, no other command starts:
//  - documents handed over by the desktop or dropped wait in a queue and are loaded one after
//    another once the running command has ended;
//  - every other command is refused visibly: the main window's controls and the menu items that
//    start a command are disabled while a command runs, and a request that arrives all the same
//    (a shortcut, the close box of a changed window) sounds the alert, changes nothing and says
//    why in the status line of the window it came from ("Busy exporting — try again when it
//    finishes"); Quit is offered to run when the command ends.
// The progress windows block nothing: keys typed into an output window during a command reach it.
// A batch keeps one progress window for its whole run, with a Stop button.
// So a batch always ends on the document it started on, and nothing changes the clip model or
// the selection under it. What starts no work stays available: editing a script, the Edit menu,
// the About window, bringing a window to the front from the Window menu, and closing an unchanged
// output window. A window may therefore close while a question is open: code that waits on a
// question holds windows in QPointer, skips the ones that are gone, and never walks a list that
// a handler can change.
#pragma once

#include "dialoganswers.h"
#include "engine.h"
#include "windowmenuitem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace quendrix::desktop {

class AboutWindow;
class DesktopHost;
class Routines;
class MenuBar;
class ProgressBarWindow;
class Window1;
class WindowSTL;

// What the running command is doing: the reason a refused request is given.
enum class Activity {
    Other,     // anything not named below
    Loading,   // loading a description
    Building,  // building scripts into output windows
    Exporting, // exporting scripts as files
    Asking,    // a question waits for the user's answer
};

class Application : public QObject {
    Q_OBJECT
public:
    // Creates the engine and the window list; nothing is shown until open().
    explicit Application(QObject *parent = nullptr);
    ~Application() override;

    // The application's opening steps: the main window titled "Quendrix" and the Window menu's
    // first two entries (the main window with shortcut Ctrl+0, a separator).
    void open();

    // The engine with the clip model all windows work on.
    Engine &engine() { return *engine_; }
    // The routines the main window's buttons and the menu commands run.
    Routines &routines() { return *routines_; }
    // The dialogs the program asks through.
    DialogAnswers &dialogs() { return *dialogs_; }
    // The engine's progress sink and questions in this app.
    DesktopHost &host() { return *host_; }
    // Replaces the dialogs (tests answer them).
    void setDialogAnswers(std::unique_ptr<DialogAnswers> answers);

    // The main window, created (with its opening steps) when there is none.
    Window1 *mainWindow();
    // The main window if it exists, shown or not.
    Window1 *existingMainWindow() const { return main_.get(); }
    // Shows the main window and brings it to the front.
    void showMainWindow();
    // The window to parent dialogs to: the active window, else the main window if it is shown.
    QWidget *dialogParent() const;

    // Loads a document handed over by the desktop (command line, open-document event) or
    // dropped; while another command runs it waits in the queue and is loaded after it.
    void openDocument(const QString &path, LoadOrigin origin = LoadOrigin::Desktop);
    // The documents waiting to be loaded, oldest first.
    QStringList pendingDocuments() const;
    // Asks for an item description and loads it.
    void OpenDialog();
    // Asks for the export folder.
    void SelectOrdnerDialog();

    // Opens an output window for the last built script (File > New).
    WindowSTL *MakeNewWindow();
    // Opens an output window showing `data` and lists it in the Window menu.
    WindowSTL *MakeNewWindow(const OutputWindowData &data);
    // Closes `window` if it is an output window listed in the Window menu (asking first if changed).
    void CloseThisWindow(QWidget *window);
    // Removes the Window-menu entry of `window`; output windows call it as they close.
    void forgetWindow(QWidget *window);
    // The open output windows, in order of creation.
    QList<WindowSTL *> outputWindows() const;
    // Runs the export-as command of the output window `front`; other windows ignore it.
    void exportAs(QWidget *front);

    // The entries of the Window menu.
    WindowList &windowList() { return *windows_; }
    // Creates the menu bar of `owner` (null: the shared menu bar where the platform has one).
    MenuBar *createMenuBar(QWidget *owner);

    // Shows the About window and brings it to the front.
    void showAbout();
    // The About window if it is open.
    AboutWindow *aboutWindow() const { return about_.get(); }

    // Quits after every output window agreed to close; false when one of them refused or another
    // command runs.
    bool quit();

    // True while a command runs or waits on a question.
    bool commandRunning() const { return commands_ > 0; }
    // Runs `command` as the one command of the moment. While another command runs it is refused:
    // the alert sounds, refused() is emitted and false is returned.
    bool runCommand(const std::function<void()> &command);
    // True when `window` may ask its close question now: no command runs, or the running
    // command is the one closing it (Quit).
    bool mayAskToClose(const QWidget *window) const;
    // Refuses a request visibly: the alert sounds, the reason shows in the status line of the
    // active window and of the main window, and refused() is emitted.
    void refuse();
    // The reason a request is refused now, after what the running command is doing.
    QString refusal() const;
    // What the running command is doing.
    Activity activity() const { return activity_; }

    // Marks what the running command does for as long as it lives.
    class Doing {
    public:
        Doing(Application &app, Activity activity) : app_(app), before_(app.activity_) { app.activity_ = activity; }
        ~Doing() { app_.activity_ = before_; }
        Doing(const Doing &) = delete;
        Doing &operator=(const Doing &) = delete;

    private:
        Application &app_;
        Activity before_;
    };

    // A batch of `streams` streams begins: its one progress window opens with the stream count
    // and a Stop button and stays until endBatch(); the builder's own close is ignored meanwhile.
    void beginBatch(int streams);
    // The batch is at its stream `number` (1-based).
    void batchStream(int number);
    // The batch has ended: its progress window closes.
    void endBatch();
    // True once the Stop button of the running batch was pressed.
    bool stopRequested() const { return stopRequested_; }
    // Asks the running batch to stop, as its Stop button does.
    void requestStop();
    // True while a batch runs.
    bool inBatch() const { return batch_; }

    // True when Quit runs once the running command has ended.
    bool quitPending() const { return quitPending_; }

    // Shows `text` for a few seconds in the status line of `window` (an output window or the main
    // window; null: the main window).
    void flashStatus(const QString &text, QWidget *window = nullptr);

signals:
    // A command was asked for while another one ran, and did not start.
    void refused();
    // A command started (true) or the last running one ended (false).
    void commandRunningChanged(bool running);
    // The documents waiting to be loaded changed.
    void pendingChanged();

public:

    // The progress window of `kind` if it is open.
    ProgressBarWindow *progressWindow(ProgressWindow kind) const;
    // The progress window of `kind`, opened if needed.
    ProgressBarWindow *openProgressWindow(ProgressWindow kind);
    // Closes the progress window of `kind` if it is open.
    void closeProgressWindow(ProgressWindow kind);

    // Shows the wait cursor (true) or the standard pointer (false) on the main window.
    void setBusy(bool busy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class CommandScope;
    void afterLoad();
    struct PendingDocument {
        QString path;
        LoadOrigin origin;
    };
    void loadDocument(const PendingDocument &document);
    void load(const QString &path, LoadOrigin origin);
    void loadPendingDocuments();
    bool closeOutputWindowsForQuit();
    void offerQuitLater();
    void placeOutputWindow(QWidget *window);

    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<Routines> routines_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<DialogAnswers> dialogs_;
    std::unique_ptr<WindowList> windows_;
    std::unique_ptr<MenuBar> sharedMenuBar_;
    std::unique_ptr<Window1> main_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<ProgressBarWindow> loading_;
    std::unique_ptr<ProgressBarWindow> building_;
    std::vector<std::unique_ptr<WindowSTL>> outputs_; // in order of creation
    int commands_ = 0;                 // running commands: 0, or 1 plus the questions inside it
    QList<PendingDocument> pending_;   // documents waiting for the running command to end
    bool loadQueued_ = false;          // a pass over pending_ is posted
    QPointer<QWidget> closingForQuit_; // the window that Quit is closing
    Activity activity_ = Activity::Other;
    bool batch_ = false;           // a batch runs; its progress window stays until it ends
    bool stopRequested_ = false;   // the running batch was asked to stop
    bool quitPending_ = false;     // Quit runs when the running command ends
    bool quitOffered_ = false;     // the offer to quit later is open
    int cascade_ = 0;              // output windows placed so far, for the cascade
};

} // namespace quendrix::desktop
