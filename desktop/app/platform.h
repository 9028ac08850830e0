// The few services the desktop app takes from the operating system, kept in one place.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace quendrix::desktop::platform {

// Shows or clears the unsaved-changes mark of `window` (the title needs a "[*]" placeholder).
void setModifiedMark(QWidget *window, bool modified);

// Shows `folder` in the desktop's file browser; false when there is no such folder.
bool openFolder(const QString &folder);

// Opens `url` in the user's default web browser; false when nothing could open it.
bool openWebPage(const QUrl &url);

// The current user's short account name, as written into script title lines.
QString accountName();

// Sounds the alert.
void beep();

// Replaces how folders and web pages are opened (tests record instead); an empty function restores
// the desktop's own handling.
void setUrlOpener(std::function<bool(const QUrl &)> opener);

// True where the menu bar is shared by all windows and the program lives on without windows.
bool hasGlobalMenuBar();

} // namespace quendrix::desktop::platform
