// The engine's host in the desktop app: progress windows, the main window's controls, dialogs and
// output windows.
#pragma once

#include "host.h"

namespace quendrix::desktop {

class Application;

class DesktopHost : public Host {
public:
    // A host that shows everything through `app`'s windows and dialogs.
    explicit DesktopHost(Application &app) : app_(app) {}

    // The Host calls, each as host.h describes it, shown through the application's windows.
    void showProgress(ProgressWindow window, const ProgressState &state) override;
    void closeProgress(ProgressWindow window) override;
    void setPopupRows(Popup popup, const QString &prompt, const QStringList &rows) override;
    void setEnabled(Control control, bool enabled) override;
    void setClipCountText(const QString &text) override;
    void setNoteText(const QString &text) override;
    void documentOpened(const QString &fileName, const QString &filePath, const QString &exportFolder) override;
    void setBusy(bool busy) override;
    void alert(const QString &text) override;
    CollisionChoice askCollision(const QString &message, const QString &explanation) override;
    QString askExportFileName(const QString &suggestedName) override;
    void openOutputWindow(const OutputWindowData &data) override;
    void openFolder(const QString &folder) override;
    void yieldToEvents() override;

private:
    Application &app_;
};

} // namespace quendrix::desktop
