// The application object: start-up, the main window, the output windows with the Window menu,
// the menu commands that no window handles, and documents handed over by the desktop.
#pragma once

#include "dialoganswers.h"
#include "engine.h"
#include "windowmenuitem.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace quendrix::desktop {

class AboutWindow;
class DesktopHost;
class MenuBar;
class ProgressBarWindow;
class Window1;
class WindowSTL;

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
    // The dialogs the program asks through.
    DialogAnswers &dialogs() { return *dialogs_; }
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

    // Loads a document handed over by the desktop (command line, open-document event).
    void openDocument(const QString &path);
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

    // Quits after every output window agreed to close; false when one of them refused.
    bool quit();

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
    void afterLoad();

    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<DialogAnswers> dialogs_;
    std::unique_ptr<WindowList> windows_;
    std::unique_ptr<MenuBar> sharedMenuBar_;
    std::unique_ptr<Window1> main_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<ProgressBarWindow> loading_;
    std::unique_ptr<ProgressBarWindow> building_;
    std::vector<std::unique_ptr<WindowSTL>> outputs_; // in order of creation
};

} // namespace quendrix::desktop
