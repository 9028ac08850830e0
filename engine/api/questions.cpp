/*
 * Default Questions answers: every collision question returns Cancel, no other file name is given,
 * and alerts and the busy cursor do nothing.
 */
#include "api/questions.h"

namespace quendrix {

CollisionChoice Questions::askCollision(const QString &, const QString &)
{
    return CollisionChoice::Cancel;
}
CollisionChoice Questions::askSameRunCollision(const QString &, const QString &)
{
    return CollisionChoice::Cancel;
}
bool Questions::answersCollisionsQuietly() const
{
    return false;
}
QString Questions::askExportFileName(const QString &) { return {}; }
void Questions::alert(const QString &) {}
void Questions::alertFile(const FileFailure &failure)
{
    // A subclass that overrides only alert() still hears of file failures, by their message alone.
    alert(failure.message);
}
void Questions::setBusy(bool) {}

} // namespace quendrix
