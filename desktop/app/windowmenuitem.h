// The Window menu: a list of windows, each shown as an item that brings its window to the front.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quendrix::desktop {

// Brings `window` to the front: shown, not minimised, raised and active.
void bringToFront(QWidget *window);

// `text` as a menu shows it literally: every "&" doubled, so none becomes a keyboard accelerator.
QString literalMenuText(const QString &text);

// A menu item that stands for one window.
class WindowMenuItem : public QAction {
    Q_OBJECT
public:
    // An item showing `text` literally that brings `window` to the front when chosen.
    WindowMenuItem(QWidget *window, const QString &text, QObject *parent = nullptr);

    // True when `window` is the window this item stands for (the same window, not an equal title).
    bool IsWindow(const QWidget *window) const { return window && myWindow == window; }
    // The window this item stands for; null once that window is gone.
    QWidget *window() const { return myWindow; }

private:
    QPointer<QWidget> myWindow;
};

// One entry of the Window menu: a window with its text and shortcut, or a separator line.
struct WindowEntry {
    QPointer<QWidget> window; // null for the separator
    QString text;
    QKeySequence shortcut;
    bool separator = false;

    // True when this entry stands for `w`.
    bool IsWindow(const QWidget *w) const { return !separator && w && window == w; }
};

// The entries of the Window menu, shared by every menu bar of the program.
class WindowList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Appends `entry` at the end.
    void append(const WindowEntry &entry);
    // The number of entries, the separator included.
    int count() const { return int(entries_.size()); }
    // The entry at `index` (0-based).
    const WindowEntry &at(int index) const { return entries_.at(index); }
    // Removes the entry at `index`.
    void removeAt(int index);
    // The index of the entry that stands for `window`, or -1.
    int indexOf(const QWidget *window) const;

signals:
    // An entry was put at `index`; menus showing the list insert its item there.
    void inserted(int index);
    // The entry at `index` was removed; menus showing the list remove its item.
    void removed(int index);

private:
    QList<WindowEntry> entries_;
};

} // namespace quendrix::desktop
