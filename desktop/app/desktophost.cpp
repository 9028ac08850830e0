#include "desktophost.h"

#include "application.h"
#include "ui/progresswindow.h"

#include <QCoreApplication>

namespace quendrix::desktop {

void DesktopHost::show(ProgressWindow window, const ProgressState &state)
{
    app_.openProgressWindow(window)->setState(state);
}

void DesktopHost::close(ProgressWindow window)
{
    app_.closeProgressWindow(window);
}

void DesktopHost::yield()
{
    QCoreApplication::processEvents();
}

void DesktopHost::setBusy(bool busy)
{
    app_.setBusy(busy);
}

void DesktopHost::alert(const QString &text)
{
    app_.dialogs().message(app_.dialogParent(), text);
}

CollisionChoice DesktopHost::askCollision(const QString &message, const QString &explanation)
{
    return app_.dialogs().collision(app_.dialogParent(), message, explanation);
}

QString DesktopHost::askExportFileName(const QString &suggestedName)
{
    return app_.dialogs().saveFileName(app_.dialogParent(), exportAsQuestion(suggestedName));
}

} // namespace quendrix::desktop
