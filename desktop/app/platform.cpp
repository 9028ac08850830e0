/*
 * Gives the desktop app its operating-system services as free functions; opening folders and web
 * pages goes through one opener, which is QDesktopServices unless setUrlOpener installed a
 * replacement.
 */
#include "platform.h"

#include "platform/platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QWidget>

namespace quendrix::desktop::platform {

namespace {
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

bool open(const QUrl &url)
{
    // An empty std::function tests false, so resetting the opener falls back to the desktop.
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}
} // namespace

void setModifiedMark(QWidget *window, bool modified)
{
    if (window)
        window->setWindowModified(modified);
}

bool openFolder(const QString &folder)
{
    // A missing path or a plain file returns false without calling the opener.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return open(QUrl::fromLocalFile(folder));
}

bool openWebPage(const QUrl &url)
{
    return url.isValid() && open(url);
}

QString accountName()
{
    return quendrix::platform::GetUserName(true);
}

void beep()
{
    QApplication::beep();
}

void setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

bool hasGlobalMenuBar()
{
#if defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

} // namespace quendrix::desktop::platform
