/*
 * Brings windows to the front and keeps the list of Window-menu entries that every menu bar
 * shares. append and removeAt emit the index they changed, so each menu showing the list can
 * insert or drop the matching item.
 */
#include "windowmenuitem.h"

namespace quendrix::desktop {

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    // Only the minimised bit is cleared, so a maximised or full-screen window keeps that state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QString literalMenuText(const QString &text)
{
    QString literal = text;
    return literal.replace(QLatin1Char('&'), QLatin1String("&&"));
}

WindowMenuItem::WindowMenuItem(QWidget *window, const QString &text, QObject *parent)
    : QAction(literalMenuText(text), parent), myWindow(window)
{
    // The window is held by QPointer; once it is destroyed the pointer is null and bringToFront
    // returns at once.
    connect(this, &QAction::triggered, this, [this] { bringToFront(myWindow); });
}

void WindowList::append(const WindowEntry &entry)
{
    entries_.append(entry);
    // The new entry's index is the last one, e.g. 3 when the list already held three entries.
    emit inserted(int(entries_.size()) - 1);
}

void WindowList::removeAt(int index)
{
    // An index out of range changes nothing and emits no signal.
    if (index < 0 || index >= entries_.size())
        return;
    entries_.removeAt(index);
    emit removed(index);
}

int WindowList::indexOf(const QWidget *window) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_.at(i).IsWindow(window))
            return i;
    return -1;
}

} // namespace quendrix::desktop
