// The engine's progress and questions in the desktop app: progress windows, pending events,
// dialogs and the wait cursor.
#pragma once

#include "api/progress.h"
#include "api/questions.h"

namespace quendrix::desktop {

class Application;

class DesktopHost final : public ProgressSink, public Questions {
public:
    // Shows everything through `app`'s windows and dialogs.
    explicit DesktopHost(Application &app) : app_(app) {}

    // The progress windows of the application.
    void show(ProgressWindow window, const ProgressState &state) override;
    void close(ProgressWindow window) override;
    // Runs pending events.
    void yield() override;

    // The application's dialogs, parented to its front window.
    CollisionChoice askCollision(const QString &message, const QString &explanation) override;
    QString askExportFileName(const QString &suggestedName) override;
    void alert(const QString &text) override;
    // The main window's cursor.
    void setBusy(bool busy) override;

private:
    Application &app_;
};

} // namespace quendrix::desktop
