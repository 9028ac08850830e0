/*
 * Carries the engine's progress reports and questions to the application. Progress windows and the
 * busy cursor go straight to Application, and each dialog runs while an Application::Doing marked
 * Asking is held. Alerts are dropped while any HeldAlerts lives. Between beginApplyToAll() and
 * endApplyToAll(), one collision answer can stand for every later collision.
 */
#include "desktophost.h"

#include "application.h"
#include "failures.h"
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
    // Runs the queued input and repaints while the engine works on this thread, so a Stop click
    // can reach the flag that cancelled() reads.
    QCoreApplication::processEvents();
}

void DesktopHost::setBusy(bool busy)
{
    app_.setBusy(busy);
}

bool DesktopHost::cancelled() const
{
    return app_.stopRequested();
}

void DesktopHost::alert(const QString &text)
{
    // A live HeldAlerts means the caller reports this failure itself from the result, so showing
    // it here as well would show it twice.
    if (held_ > 0)
        return;
    // Held for the whole dialog, so the application counts as Asking until the box has closed.
    Application::Doing asking(app_, Activity::Asking);
    app_.dialogs().message(app_.dialogParent(), text);
}

void DesktopHost::beginApplyToAll()
{
    offerAll_ = true;
    // Any standing answer from an earlier batch is cleared, so the first collision of a batch is
    // always asked.
    standing_ = false;
}

void DesktopHost::endApplyToAll()
{
    offerAll_ = false;
    standing_ = false;
}

bool DesktopHost::answersCollisionsQuietly() const
{
    return standing_;
}

CollisionChoice DesktopHost::askCollision(const QString &message, const QString &explanation)
{
    // With a standing answer no dialog appears; answersCollisionsQuietly() lets callers know this
    // ahead of time.
    if (standing_)
        return answer_;
    Application::Doing asking(app_, Activity::Asking);
    bool all = false;
    // Passing null leaves the check box out, so it appears only between beginApplyToAll() and
    // endApplyToAll().
    const CollisionChoice choice =
        app_.dialogs().collision(app_.dialogParent(), message, explanation, offerAll_ ? &all : nullptr);
    // Export As... asks for a name each time: only Replace and Cancel stand for the rest.
    if (offerAll_ && all && (choice == CollisionChoice::Replace || choice == CollisionChoice::Cancel)) {
        // For example, the box is checked and Replace is picked: each later collision returns
        // Replace without a dialog until endApplyToAll(). ExportAs with the box checked is still
        // asked again each time.
        standing_ = true;
        answer_ = choice;
    }
    return choice;
}

CollisionChoice DesktopHost::askSameRunCollision(const QString &message, const QString &explanation)
{
    Application::Doing asking(app_, Activity::Asking);
    const CollisionChoice choice = app_.dialogs().sameRunCollision(app_.dialogParent(), message, explanation);
    // Any Replace is turned into Refuse, so this question can never overwrite a file that the same
    // run wrote.
    return choice == CollisionChoice::Replace ? CollisionChoice::Refuse : choice;
}

void DesktopHost::alertFile(const FileFailure &failure)
{
    if (held_ > 0)
        return;
    Application::Doing asking(app_, Activity::Asking);
    app_.dialogs().message(app_.dialogParent(), failure.message, saveFailureDetails(failure.path, failure.reason));
}

QString DesktopHost::askExportFileName(const QString &suggestedName)
{
    Application::Doing asking(app_, Activity::Asking);
    return app_.dialogs().saveFileName(app_.dialogParent(), exportAsQuestion(suggestedName));
}

} // namespace quendrix::desktop
