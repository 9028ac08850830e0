#include "platform.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <pwd.h>
#include <unistd.h>
#endif

namespace quendrix::platform {

QString GetUserName(bool shortName)
{
#if defined(Q_OS_UNIX)
    // The user database, as the desktop's own account services read it.
    if (const passwd *pw = getpwuid(getuid())) {
        if (shortName)
            return QString::fromLocal8Bit(pw->pw_name);
        QString full = QString::fromLocal8Bit(pw->pw_gecos ? pw->pw_gecos : "");
        return full.section(QLatin1Char(','), 0, 0);
    }
    return QString();
#else
    Q_UNUSED(shortName);
    return qEnvironmentVariable("USERNAME");
#endif
}

bool setTypeAndCreator(const QString &path, const char type[4], const char creator[4])
{
    // Only the Mac file system keeps these codes; elsewhere a file's type is its extension.
    Q_UNUSED(path);
    Q_UNUSED(type);
    Q_UNUSED(creator);
    return true;
}

QDateTime buildMoment()
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime::currentDateTime();
}

} // namespace quendrix::platform
