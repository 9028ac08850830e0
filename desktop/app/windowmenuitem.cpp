#include "windowmenuitem.h"

namespace quendrix::desktop {

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

WindowMenuItem::WindowMenuItem(QWidget *window, const QString &text, QObject *parent)
    : QAction(text, parent), myWindow(window)
{
    connect(this, &QAction::triggered, this, [this] { bringToFront(myWindow); });
}

void WindowList::append(const WindowEntry &entry)
{
    entries_.append(entry);
    emit changed();
}

void WindowList::removeAt(int index)
{
    if (index < 0 || index >= entries_.size())
        return;
    entries_.removeAt(index);
    emit changed();
}

int WindowList::indexOf(const QWidget *window) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_.at(i).IsWindow(window))
            return i;
    return -1;
}

} // namespace quendrix::desktop
