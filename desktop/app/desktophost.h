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
    // The Stop button of the running batch was pressed.
    bool cancelled() const override;

    // The application's dialogs, parented to its front window.
    CollisionChoice askCollision(const QString &message, const QString &explanation) override;
    // A file this same run wrote: asked on its own, never covered by "Apply to all", never Replace.
    CollisionChoice askSameRunCollision(const QString &message, const QString &explanation) override;
    QString askExportFileName(const QString &suggestedName) override;
    void alert(const QString &text) override;
    // The failure's message, with its file and the system's reason below it.
    void alertFile(const FileFailure &failure) override;
    // Collisions answered once for the rest of a batch ("Apply to all remaining files").
    bool answersCollisionsQuietly() const override;
    // The main window's cursor.
    void setBusy(bool busy) override;

    // Offers "Apply to all remaining files" with the collision question until endApplyToAll();
    // an answer of Replace or Cancel with the box checked then answers every later collision.
    void beginApplyToAll();
    void endApplyToAll();

    // While one lives, alerts are not shown: the caller tells the failure itself, from the result,
    // with the file and the reason.
    class HeldAlerts {
    public:
        explicit HeldAlerts(DesktopHost &host) : host_(host) { ++host_.held_; }
        ~HeldAlerts() { --host_.held_; }
        HeldAlerts(const HeldAlerts &) = delete;
        HeldAlerts &operator=(const HeldAlerts &) = delete;

    private:
        DesktopHost &host_;
    };

private:
    Application &app_;
    int held_ = 0;               // HeldAlerts alive
    bool offerAll_ = false;      // the collision question offers "Apply to all remaining files"
    bool standing_ = false;      // a standing answer is given
    CollisionChoice answer_ = CollisionChoice::Cancel; // the standing answer
};

} // namespace quendrix::desktop
