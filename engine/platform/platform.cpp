#include "platform.h"

#include <QFile>
#include <QtGlobal>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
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

QString flushToDisk(int handle)
{
#if defined(Q_OS_DARWIN)
    // fsync leaves the data in the drive's cache on macOS; F_FULLFSYNC does not, where supported.
    if (::fcntl(handle, F_FULLFSYNC) == 0)
        return QString();
    if (::fsync(handle) == 0)
        return QString();
#elif defined(Q_OS_UNIX)
    int r = 0;
    do
#if defined(Q_OS_LINUX)
        r = ::fdatasync(handle);
#else
        r = ::fsync(handle);
#endif
    while (r != 0 && errno == EINTR);
    if (r == 0)
        return QString();
#elif defined(Q_OS_WIN)
    if (::_commit(handle) == 0)
        return QString();
#else
    Q_UNUSED(handle);
    return QString();
#endif
    return qt_error_string(errno);
}

void prepareStandardStreams()
{
#if defined(Q_OS_WIN)
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
#endif
}

QString flushFolder(const QString &path)
{
#if defined(Q_OS_UNIX)
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return qt_error_string(errno);
    int r = 0;
    do
        r = ::fsync(folder);
    while (r != 0 && errno == EINTR);
    const int code = errno;
    ::close(folder);
    // Some file systems cannot flush a folder; their renames need no flush to last.
    return r == 0 || code == EINVAL ? QString() : qt_error_string(code);
#else
    Q_UNUSED(path);
    return QString();
#endif
}

QDateTime buildMoment()
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC) : QDateTime::currentDateTime();
}

} // namespace quendrix::platform
