#include "stlfile.h"

#include "platform/platform.h"

#include <QFileInfo>
#include <QSaveFile>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quendrix {

QByteArray stlFileBytes(const QString &script)
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += script.toUtf8();
    return bytes;
}

namespace {

#if defined(Q_OS_LINUX)
enum class Outcome { Written, Failed, Unsupported };

// The file a path names, following symbolic links as QSaveFile does: the link stays, its target
// gets the new contents.
QFileInfo finalTarget(const QString &path)
{
    QFileInfo target(path);
    for (int depth = 128; depth > 0 && target.isSymLink(); --depth)
        target.setFile(target.symLinkTarget());
    return target.isSymLink() ? QFileInfo(path) : target;
}

// Writes `bytes` the way QSaveFile does on Linux, an unnamed file in the target's folder that is
// linked into place once complete, but without waiting for the disk after every file: a batch
// export of many streams would otherwise wait once per stream. Unsupported where the folder's
// file system has no unnamed files or /proc is missing; nothing is written then.
Outcome writeUnnamedThenLink(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo target = finalTarget(path);
    const bool exists = target.exists();
    if (target.isDir() || (exists && !target.isWritable()))
        return Outcome::Unsupported; // QSaveFile reports these
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray name = QFile::encodeName(target.absoluteFilePath());
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0)
        return Outcome::Unsupported;
    const auto fail = [&](int code) {
        ::close(fd);
        *error = qt_error_string(code);
        return Outcome::Failed;
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    struct stat old {};
    if (exists && ::stat(name.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (!exists) {
        if (::linkat(AT_FDCWD, self, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(fd);
            return Outcome::Written;
        }
        if (errno != EEXIST) {
            ::close(fd);
            return Outcome::Unsupported;
        }
    }
    // Replacing: link under a free temporary name, then rename that over the target in one step.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = name + ".~" + QByteArray::number(quint64(::getpid()) * 1000 + attempt, 36);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            ::close(fd);
            return Outcome::Unsupported;
        }
        if (::rename(temporary.constData(), name.constData()) != 0) {
            const int code = errno;
            ::unlink(temporary.constData());
            return fail(code);
        }
        ::close(fd);
        return Outcome::Written;
    }
    return fail(EEXIST);
}
#endif

} // namespace

FileResult saveStlFile(const QString &path, const QString &script)
{
    const QByteArray bytes = stlFileBytes(script);
#if defined(Q_OS_LINUX)
    QString error;
    switch (writeUnnamedThenLink(path, bytes, &error)) {
    case Outcome::Written:
        platform::setTypeAndCreator(path, "TEXT", "ttxt");
        return {};
    case Outcome::Failed:
        return {false, error};
    case Outcome::Unsupported:
        break;
    }
#endif
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk, a size limit) is seen here; the buffered
    // path of QFileDevice lets it pass and would commit a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    platform::setTypeAndCreator(path, "TEXT", "ttxt");
    return {};
}

namespace {
QString withoutBlanks(QString s)
{
    return s.remove(QLatin1Char(' '));
}

QString safeForFileName(QString s)
{
#if defined(Q_OS_WIN)
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
#else
    static const QString forbidden = QStringLiteral("/");
#endif
    for (QChar &c : s)
        if (c.unicode() == 0 || forbidden.contains(c)
#if defined(Q_OS_WIN)
            || c.unicode() < 32
#endif
        )
            c = QLatin1Char('_');
    return s;
}
} // namespace

QString shortName(const QString &disc, const QString &track, const QString &streamNr)
{
    return withoutBlanks(disc) + QLatin1String("-Trk") + withoutBlanks(track) + QLatin1String("-Str")
           + streamNr + QLatin1String(".stl");
}

QString exportFileName(const QString &disc, const QString &track, const QString &streamNr)
{
    return safeForFileName(shortName(disc, track, streamNr));
}

} // namespace quendrix
