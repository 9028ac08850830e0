#include "desktophost.h"

#include "application.h"
#include "platform.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"

#include <QCoreApplication>

namespace quendrix::desktop {

void DesktopHost::showProgress(ProgressWindow window, const ProgressState &state)
{
    app_.openProgressWindow(window)->setState(state);
}

void DesktopHost::closeProgress(ProgressWindow window)
{
    app_.closeProgressWindow(window);
}

void DesktopHost::setPopupRows(Popup popup, const QString &prompt, const QStringList &rows)
{
    app_.mainWindow()->setPopupRows(popup, prompt, rows);
}

void DesktopHost::setEnabled(Control control, bool enabled)
{
    app_.mainWindow()->setControlEnabled(control, enabled);
}

void DesktopHost::setClipCountText(const QString &text)
{
    app_.mainWindow()->setClipCountText(text);
}

void DesktopHost::setNoteText(const QString &text)
{
    app_.mainWindow()->setNoteText(text);
}

void DesktopHost::documentOpened(const QString &fileName, const QString &filePath, const QString &exportFolder)
{
    app_.mainWindow()->documentOpened(fileName, filePath, exportFolder);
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

void DesktopHost::openOutputWindow(const OutputWindowData &data)
{
    app_.MakeNewWindow(data);
}

void DesktopHost::openFolder(const QString &folder)
{
    platform::openFolder(folder);
}

void DesktopHost::yieldToEvents()
{
    QCoreApplication::processEvents();
}

} // namespace quendrix::desktop
