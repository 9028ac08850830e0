/*
 * Builds the menu bar from two tables, one of menus and one of commands, and keeps it in step with
 * the application. Each action runs its table entry against the front window. refresh() retitles
 * everything and gathers each item's wanted enabled state in wanted_: the table default, then the
 * edit items from the focused field, then the front window's MenuClient, then the
 * one-command-at-a-time rule. It applies the result at the end. The Window menu is rebuilt from
 * the application's window list, with every entry while shown and only the shortcut entries
 * otherwise.
 */
#include "menubar.h"

#include "application.h"
#include "i18n/texts.h"
#include "windowmenuitem.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quendrix::desktop {

namespace {

// Fixed texts rather than text-table functions, so refresh() sets the same words in any language.
QString quitText() { return QStringLiteral("Quit"); }
QString aboutText() { return QStringLiteral("About Quendrix"); }

// The standard edit commands act on the focused text field.
void edit(Command command)
{
    // Only line edits and plain text edits are handled; any other focused widget, or none, makes
    // the command do nothing.
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        switch (command) {
        case Command::EditUndo: line->undo(); break;
        case Command::EditCut: line->cut(); break;
        case Command::EditCopy: line->copy(); break;
        case Command::EditPaste: line->paste(); break;
        case Command::EditClear: line->del(); break;
        case Command::EditSelectAll: line->selectAll(); break;
        default: break;
        }
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        switch (command) {
        case Command::EditUndo: plain->undo(); break;
        case Command::EditCut: plain->cut(); break;
        case Command::EditCopy: plain->copy(); break;
        case Command::EditPaste: plain->paste(); break;
        // Removes only the selected text; with no selection nothing changes.
        case Command::EditClear: plain->textCursor().removeSelectedText(); break;
        case Command::EditSelectAll: plain->selectAll(); break;
        default: break;
        }
    }
}

// Each row holds the command, its menu, the action's object name, its text function, its shortcut,
// the object name of a separator put before it (null for none), what it runs with the front
// window, and the enabled state refresh() starts from. Row order is item order within each menu.
constexpr MenuCommand kCommands[] = {
    {Command::FileOpen, MenuId::File, "FileOpen", &quendrix::App::kOeffnen, "Ctrl+O", nullptr,
     [](Application &app, QWidget *) { app.OpenDialog(); }, true},
    {Command::FileNew, MenuId::File, "FileNew", &quendrix::App::kNeu, "Ctrl+N", "UntitledItem",
     [](Application &app, QWidget *) { app.MakeNewWindow(); }, true},
    {Command::FileClose, MenuId::File, "FileClose", &quendrix::App::kFensterClose, "Ctrl+W", nullptr,
     [](Application &app, QWidget *front) { app.CloseThisWindow(front); }, true},
    {Command::FileSave, MenuId::File, "FileSave", &quendrix::App::kSpeichern, "Ctrl+S", "UntitledItem",
     [](Application &, QWidget *) {}, false},
    {Command::FileSaveAs, MenuId::File, "FileSaveAs", &quendrix::App::kExportieren, "Ctrl+Shift+S", nullptr,
     [](Application &app, QWidget *front) { app.exportAs(front); }, true},
    {Command::FileQuit, MenuId::File, "FileQuit", &quitText, "Ctrl+Q", "UntitledItem",
     [](Application &app, QWidget *) { app.quit(); }, true},
    {Command::EditUndo, MenuId::Edit, "EditUndo", &quendrix::App::KUndo, "Ctrl+Z", nullptr,
     [](Application &, QWidget *) { edit(Command::EditUndo); }, true},
    {Command::EditCut, MenuId::Edit, "EditCut", &quendrix::App::kCut, "Ctrl+X", "UntitledMenu1",
     [](Application &, QWidget *) { edit(Command::EditCut); }, true},
    {Command::EditCopy, MenuId::Edit, "EditCopy", &quendrix::App::kCopy, "Ctrl+C", nullptr,
     [](Application &, QWidget *) { edit(Command::EditCopy); }, true},
    {Command::EditPaste, MenuId::Edit, "EditPaste", &quendrix::App::kPaste, "Ctrl+V", nullptr,
     [](Application &, QWidget *) { edit(Command::EditPaste); }, true},
    {Command::EditClear, MenuId::Edit, "EditClear", &quendrix::App::kEditClear, "", nullptr,
     [](Application &, QWidget *) { edit(Command::EditClear); }, true},
    {Command::EditSelectAll, MenuId::Edit, "EditSelectAll", &quendrix::App::kSelectAll, "Ctrl+A", "UntitledMenu0",
     [](Application &, QWidget *) { edit(Command::EditSelectAll); }, true},
    {Command::HelpAbout, MenuId::Help, "HelpAbout", &aboutText, "", nullptr,
     [](Application &app, QWidget *) { app.showAbout(); }, true},
    {Command::HelpManual, MenuId::Help, "HelpManual", &quendrix::App::kHelpManual, "Ctrl+?", nullptr,
     [](Application &, QWidget *) {}, true},
};

// True for the items whose command the application runs one at a time.
bool startsCommand(Command command)
{
    // Quit is listed, but refresh() leaves it enabled while a command runs.
    switch (command) {
    case Command::FileOpen:
    case Command::FileNew:
    case Command::FileClose:
    case Command::FileSaveAs:
    case Command::FileQuit:
        return true;
    default:
        return false;
    }
}

struct MenuTitle {
    MenuId id;
    const char *name;
    QString (*text)();
};

// Menus are added in this order, which is their order in the bar.
constexpr MenuTitle kMenus[] = {
    {MenuId::File, "FileMenu", &quendrix::App::kDatei},
    {MenuId::Edit, "EditMenu", &quendrix::App::kEdit},
    {MenuId::Window, "WindowMenu", &quendrix::App::kFenster},
    {MenuId::Help, "HelpMenu", &quendrix::App::kHilfe},
};

} // namespace

std::span<const MenuCommand> menuCommands()
{
    return kCommands;
}

MenuClient::~MenuClient() = default;

MenuBar::MenuBar(Application &app, QWidget *owner) : QMenuBar(owner), app_(app), owner_(owner)
{
    setObjectName(QStringLiteral("MenuBar1"));
    for (const MenuTitle &m : kMenus) {
        QMenu *menu = addMenu(m.text());
        menu->setObjectName(QLatin1String(m.name));
        menus_.insert(m.id, menu);
        // Every menu refreshes the whole bar as it opens, so texts and enabled states are current
        // when seen.
        connect(menu, &QMenu::aboutToShow, this, &MenuBar::refresh);
    }
    for (const MenuCommand &c : kCommands) {
        QMenu *menu = menus_.value(c.menu);
        if (c.separatorBefore)
            menu->addSeparator()->setObjectName(QLatin1String(c.separatorBefore));
        QAction *action = menu->addAction(c.text());
        action->setObjectName(QLatin1String(c.name));
        // An empty shortcut string gives the item no shortcut.
        if (*c.shortcut)
            action->setShortcut(QKeySequence(QLatin1String(c.shortcut)));
        // About and Quit get their roles so Qt may place them where the platform expects them; all
        // other items keep NoRole and stay in their menus.
        if (c.id == Command::HelpAbout)
            action->setMenuRole(QAction::AboutRole);
        else if (c.id == Command::FileQuit)
            action->setMenuRole(QAction::QuitRole);
        else
            action->setMenuRole(QAction::NoRole);
        const auto run = c.run;
        // The front window is looked up each time the item is triggered, not when it is built.
        connect(action, &QAction::triggered, this, [this, run] { run(app_, frontWindow()); });
        items_.insert(c.id, action);
    }
    // The Window menu is filled from the window list when it is about to show. While it is closed
    // it holds only the entries with a shortcut, so that their keys work, and opening or closing
    // another window costs it nothing. Its separator stands even while it is the last entry.
    QMenu *windowMenu = menus_.value(MenuId::Window);
    windowMenu->setSeparatorsCollapsible(false);
    connect(windowMenu, &QMenu::aboutToShow, this, [this] { fillWindowMenu(true); });
    // Filled now with the shortcut entries, so their keys work before the menu is first opened.
    fillWindowMenu(false);
    const WindowList &list = app.windowList();
    connect(&list, &WindowList::inserted, this, &MenuBar::windowEntryInserted);
    connect(&list, &WindowList::removed, this, &MenuBar::windowEntryRemoved);
    // A command starting or ending changes which items are enabled; refreshIfInView() skips the
    // work for a bar that is not in view.
    connect(&app, &Application::commandRunningChanged, this, &MenuBar::refreshIfInView);
    refresh();
}

// Searches by object name across all menus, including window entries, and returns null when
// nothing matches.
QAction *MenuBar::item(const QString &name) const
{
    for (QMenu *menu : menus_)
        for (QAction *a : menu->actions())
            if (a->objectName() == name)
                return a;
    return nullptr;
}

QWidget *MenuBar::frontWindow() const
{
    // An owned bar acts for its owner; a bar without an owner follows whichever window is active.
    return owner_ ? owner_.data() : QApplication::activeWindow();
}

void MenuBar::refresh()
{
    for (const MenuTitle &m : kMenus)
        menus_.value(m.id)->setTitle(m.text());
    // While this is set, setItemEnabled() writes to wanted_ instead of to the actions, so later
    // steps can override earlier ones and each action is set once, at the end.
    refreshing_ = true;
    wanted_.clear();
    for (const MenuCommand &c : kCommands) {
        items_.value(c.id)->setText(c.text());
        wanted_.insert(c.id, c.hasCommand);
    }
    enableEditItems();
    // The front window may override any item, the edit items just set among them.
    if (auto *client = dynamic_cast<MenuClient *>(frontWindow()))
        client->enableMenuItems(*this);
    // One command at a time: while one runs, nothing here starts another. Quit stays: it offers
    // to quit once the running command has ended.
    if (app_.commandRunning())
        for (const MenuCommand &c : kCommands)
            if (startsCommand(c.id) && c.id != Command::FileQuit)
                wanted_.insert(c.id, false);
    refreshing_ = false;
    for (auto it = wanted_.cbegin(); it != wanted_.cend(); ++it)
        items_.value(it.key())->setEnabled(it.value());
}

void MenuBar::refreshIfInView()
{
    // In view when there is no owner, when the owner is the active window, or when any of its
    // menus is showing.
    bool inView = !owner_ || owner_->isActiveWindow();
    for (QMenu *menu : menus_)
        inView = inView || menu->isVisible();
    if (inView)
        refresh();
}

void MenuBar::setItemEnabled(Command command, bool enabled)
{
    if (refreshing_)
        wanted_.insert(command, enabled);
    else if (QAction *item = items_.value(command))
        item->setEnabled(enabled);
}

void MenuBar::enableEditItems()
{
    QWidget *focus = QApplication::focusWidget();
    // Focus in another window, such as a dialog, does not count, so all edit items go disabled.
    if (focus && focus->window() != frontWindow())
        focus = nullptr;
    bool undo = false, selection = false, writable = false, text = false;
    if (auto *line = qobject_cast<QLineEdit *>(focus); line && line->isEnabled()) {
        undo = line->isUndoAvailable();
        selection = line->hasSelectedText();
        writable = !line->isReadOnly();
        text = !line->text().isEmpty();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus); plain && plain->isEnabled()) {
        undo = plain->document()->isUndoAvailable();
        selection = plain->textCursor().hasSelection();
        writable = !plain->isReadOnly();
        text = !plain->document()->isEmpty();
    }
    // Paste needs a writable field and non-empty clipboard text; the first clipboard test covers
    // there being no clipboard at all.
    const bool canPaste = writable && QApplication::clipboard() && !QApplication::clipboard()->text().isEmpty();
    // Undo, Cut and Clear need a writable field, while Copy needs only a selection, so a read-only
    // field can still copy.
    setItemEnabled(Command::EditUndo, undo && writable);
    setItemEnabled(Command::EditCut, selection && writable);
    setItemEnabled(Command::EditCopy, selection);
    setItemEnabled(Command::EditPaste, canPaste);
    setItemEnabled(Command::EditClear, selection && writable);
    setItemEnabled(Command::EditSelectAll, text);
}

QAction *MenuBar::createWindowMenuItem(int entry)
{
    QMenu *menu = menus_.value(MenuId::Window);
    const WindowEntry &e = app_.windowList().at(entry);
    // A separator entry becomes a bare separator action with no window and no shortcut.
    if (e.separator) {
        auto *line = new QAction(menu);
        line->setSeparator(true);
        return line;
    }
    auto *item = new WindowMenuItem(e.window, e.text, menu);
    item->setShortcut(e.shortcut);
    item->setMenuRole(QAction::NoRole);
    return item;
}

void MenuBar::fillWindowMenu(bool everyEntry)
{
    QMenu *menu = menus_.value(MenuId::Window);
    // actions() returns a copy, so removing items does not disturb the loop.
    for (QAction *item : menu->actions()) {
        menu->removeAction(item);
        // Deleted at once: an item waiting in the event queue costs every later deletion a search
        // of that queue.
        delete item;
    }
    const WindowList &list = app_.windowList();
    // For example, with entries A (with a shortcut), a separator and B: a closed menu holds just
    // A, and an open one holds all three.
    for (int i = 0; i < list.count(); ++i)
        if (everyEntry || !list.at(i).shortcut.isEmpty())
            menu->addAction(createWindowMenuItem(i));
    // Records whether the menu holds every entry, so the insert and remove handlers know when a
    // closed menu must be thinned back out.
    windowMenuFilled_ = everyEntry;
}

void MenuBar::windowEntryInserted(int entry)
{
    // An open menu follows the list at once; a closed one only for an entry with a shortcut.
    if (menus_.value(MenuId::Window)->isVisible())
        fillWindowMenu(true);
    else if (windowMenuFilled_ || !app_.windowList().at(entry).shortcut.isEmpty())
        fillWindowMenu(false);
}

void MenuBar::windowEntryRemoved()
{
    QMenu *menu = menus_.value(MenuId::Window);
    if (menu->isVisible()) {
        fillWindowMenu(true);
        return;
    }
    // A closed menu holds the entries with a shortcut, which stand at the start of the list.
    bool gone = windowMenuFilled_;
    // Only a window whose item is still in the menu forces a rebuild; a removed entry without a
    // shortcut was never there.
    for (QAction *item : menu->actions())
        if (auto *entry = qobject_cast<WindowMenuItem *>(item))
            gone = gone || app_.windowList().indexOf(entry->window()) < 0;
    if (gone)
        fillWindowMenu(false);
}

bool MenuBar::event(QEvent *event)
{
    // A language change retitles every menu and item through the text functions.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    return QMenuBar::event(event);
}

} // namespace quendrix::desktop
