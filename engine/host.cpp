/*
 * Default bodies for every Host call. Each one does nothing, so a front end overrides only the
 * calls it shows, and a host that overrides none of them runs the engine without any interface.
 */
#include "host.h"

namespace quendrix {

void Host::showProgress(ProgressWindow, const ProgressState &) {}
void Host::closeProgress(ProgressWindow) {}
void Host::setPopupRows(Popup, const QString &, const QStringList &) {}
void Host::setEnabled(Control, bool) {}
void Host::setClipCountText(const QString &) {}
void Host::setNoteText(const QString &) {}
void Host::documentOpened(const QString &, const QString &, const QString &) {}
void Host::setBusy(bool) {}
void Host::alert(const QString &) {}
// Without an override, the answer about an existing export file is always Cancel.
CollisionChoice Host::askCollision(const QString &, const QString &)
{
    return CollisionChoice::Cancel;
}
// The empty result means cancelled, so the default also cancels any rename.
QString Host::askExportFileName(const QString &) { return {}; }
void Host::openOutputWindow(const OutputWindowData &) {}
void Host::fileExported(const QString &) {}
void Host::openFolder(const QString &) {}
void Host::yieldToEvents() {}

} // namespace quendrix
