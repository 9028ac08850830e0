// The menu bar of every window: its menus and items come from one table of menu commands.
#pragma once

#include <QHash>
#include <QMenuBar>
#include <QPointer>

#include <span>

class QMenu;
class QAction;

namespace quendrix::desktop {

class Application;
class MenuBar;

// The menus, in menu-bar order.
enum class MenuId { File, Edit, Window, Help };

// Every menu command of the program.
enum class Command {
    FileOpen,
    FileNew,
    FileClose,
    FileSave,
    FileSaveAs,
    FileQuit,
    EditUndo,
    EditCut,
    EditCopy,
    EditPaste,
    EditClear,
    EditSelectAll,
    HelpAbout,
    HelpManual,
};

// One menu command: where it stands, its name and text, its shortcut and what it does.
struct MenuCommand {
    Command id;
    MenuId menu;
    const char *name;                       // the item's name, e.g. "FileOpen"
    QString (*text)();                      // the item's text, looked up at every menu enabling
    const char *shortcut;                   // portable key sequence ("Ctrl" is the command key)
    const char *separatorBefore;            // name of a separator line before the item, or null
    void (*run)(Application &app, QWidget *front);  // the command; `front` is the window in front
    bool hasCommand;                        // false: the item stays disabled
};

// The table of all menu commands, in menu order.
std::span<const MenuCommand> menuCommands();

// A window that decides which menu items it disables while it is in front.
class MenuClient {
public:
    virtual ~MenuClient();
    // Adjusts `bar` after the application's own enabling step.
    virtual void enableMenuItems(MenuBar &bar) = 0;
};

// The menu bar of one window (or, where the platform shares one menu bar, of the application).
class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    // Builds the menus for `owner`, the window whose menu bar this is (null: the shared bar).
    MenuBar(Application &app, QWidget *owner);

    // The item of `command`.
    QAction *item(Command command) const { return items_.value(command); }
    // The item or separator named `name` ("FileOpen", "UntitledItem", ...), or null.
    QAction *item(const QString &name) const;
    // The menu `id`.
    QMenu *menu(MenuId id) const { return menus_.value(id); }
    // The window in front for this bar's commands.
    QWidget *frontWindow() const;
    // Applies the texts, the automatic enabling and the front window's own enabling.
    void refresh();
    // The same, for a bar whose items can be seen or reached by their keys now: the shared bar,
    // the bar of the active window, or one with an open menu. Any other bar is refreshed when its
    // window becomes active or one of its menus is about to show.
    void refreshIfInView();
    // Enables or disables the item of `command`. Inside refresh() the states are gathered first
    // and each item changes once at most: every change of an item with a shortcut searches all
    // shortcuts of the program, and with many windows open there are thousands.
    void setItemEnabled(Command command, bool enabled);

protected:
    bool event(QEvent *event) override;

private:
    void enableEditItems();
    QAction *createWindowMenuItem(int entry);
    void fillWindowMenu(bool everyEntry);
    void windowEntryInserted(int entry);
    void windowEntryRemoved();

    Application &app_;
    QPointer<QWidget> owner_;
    QHash<MenuId, QMenu *> menus_;
    QHash<Command, QAction *> items_;
    QHash<Command, bool> wanted_; // the states refresh() gathers
    bool refreshing_ = false;
    bool windowMenuFilled_ = false; // the Window menu has an item for every entry of the list
};

} // namespace quendrix::desktop
