#include "api/questions.h"

namespace quendrix {

CollisionChoice Questions::askCollision(const QString &, const QString &)
{
    return CollisionChoice::Cancel;
}
bool Questions::answersCollisionsQuietly() const
{
    return false;
}
QString Questions::askExportFileName(const QString &) { return {}; }
void Questions::alert(const QString &) {}
void Questions::setBusy(bool) {}

} // namespace quendrix
