// Writing scripts of every format to disk: the one place that knows byte-order marks, line ends
// and how a file replaces another.

#include "output/scriptfile.h"

#include "formats/outputformat.h"
#include "output/temporaryfiles.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <sys/syscall.h>
#endif
#endif

namespace quendrix {

namespace {
// `utf8` with every line break (CR LF, CR or LF) written as `end`. In UTF-8 a CR or LF byte is
// always that character, so the breaks are found a run at a time.
QByteArray withLineEnds(const QByteArray &utf8, QByteArrayView end)
{
    const char *p = utf8.constData();
    const char *const e = p + utf8.size();
    const bool hasCr = std::memchr(p, '\r', std::size_t(e - p)) != nullptr;
    if (!hasCr && end == "\n")
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + std::count(p, e, '\n') * (end.size() - 1) + (hasCr ? utf8.size() / 16 : 0));
    while (p < e) {
        const char *q = p;
        if (hasCr)
            q = std::find_if(p, e, [](char c) { return c == '\r' || c == '\n'; });
        else if (const void *lf = std::memchr(p, '\n', std::size_t(e - p)))
            q = static_cast<const char *>(lf);
        else
            q = e;
        out.append(p, q - p);
        if (q == e)
            break;
        out.append(end);
        p = q + 1;
        if (*q == '\r' && p < e && *p == '\n')
            ++p;
    }
    return out;
}

FileResult failure(FileStatus status, int code, const QString &error = QString())
{
    return {status, error.isEmpty() ? qt_error_string(code) : error, code};
}

// The longest file name most file systems take, in bytes.
constexpr qsizetype kNameMax = 255;

// Why `name` cannot be a file's name in a folder, or nullopt when it can.
std::optional<FileResult> badName(const QString &name)
{
    if (QFile::encodeName(name).size() > kNameMax)
        return failure(FileStatus::BadName, ENAMETOOLONG);
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(QLatin1Char('/')) || name.contains(QChar(0))
#if defined(Q_OS_WIN)
        || name.contains(QLatin1Char('\\'))
#endif
    )
        return failure(FileStatus::BadName, EINVAL, QStringLiteral("not a valid file name"));
    return std::nullopt;
}

// A user's path: QSaveFile follows a link to its target, and keeps the permissions of a file it
// replaces.
FileResult writeUserPath(const FileToWrite &target)
{
    QSaveFile file(target.path);
    // Unbuffered, so that a short write (a full disk, a size limit) is seen here; the buffered
    // path of QFileDevice lets it pass and would commit a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(FileStatus::Failed, errno, file.errorString());
    if (file.write(target.bytes) != target.bytes.size()) {
        const int code = errno;
        const QString error = file.errorString();
        file.cancelWriting();
        return failure(FileStatus::Failed, code, error);
    }
    // QSaveFile flushes as well, but takes no notice of a flush that fails; a file whose bytes
    // may not have reached the disk must not replace anything.
    const QString flushError = platform::flushToDisk(file.handle());
    if (!flushError.isEmpty()) {
        const int code = errno;
        file.cancelWriting();
        return failure(FileStatus::Failed, code, flushError);
    }
    if (!file.commit())
        return failure(FileStatus::Failed, errno, file.errorString());
    return {};
}

#if defined(Q_OS_UNIX)
int retried(const std::function<int()> &call)
{
    int r = 0;
    do
        r = call();
    while (r < 0 && errno == EINTR);
    return r;
}

// Closes a handle when it goes out of scope.
struct Handle {
    int fd = -1;
    ~Handle()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Renames `from` to `to` in the folder `dir` unless something stands at `to`: atomically where the
// system can (renameat2 with RENAME_NOREPLACE, or a hard link and the removal of the old name).
// File systems with neither get a check just before the rename.
int renameNoReplace(int dir, const char *from, const char *to)
{
#if defined(Q_OS_LINUX) && defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, dir, from, dir, to, kNoReplace) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;
#endif
    if (::linkat(dir, from, dir, to, 0) == 0) {
        ::unlinkat(dir, from, 0);
        return 0;
    }
    if (errno == EEXIST || (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS))
        return -1;
    struct stat st {};
    if (::fstatat(dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(dir, from, dir, to);
}

// A name inside an export folder, written through a handle of the folder: the new file is made
// there under a hidden name (never through a link), and renamed within the folder.
FileResult writeInFolder(const FileToWrite &target)
{
    const QFileInfo info(target.path);
    const QString name = info.fileName();
    if (const std::optional<FileResult> bad = badName(name))
        return *bad;
    const QString folder = info.path();
    Handle dir;
    dir.fd = retried([&] { return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (dir.fd < 0)
        return failure(FileStatus::Failed, errno);

    const QByteArray finalName = QFile::encodeName(name);
    struct stat existing {};
    const bool there = ::fstatat(dir.fd, finalName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (there && S_ISLNK(existing.st_mode))
        return failure(FileStatus::NotAFile, ELOOP, QStringLiteral("a symbolic link stands at this name"));
    if (there && !S_ISREG(existing.st_mode))
        return failure(FileStatus::NotAFile, EEXIST, QStringLiteral("something other than a file stands at this name"));
    if (there && target.placement == Placement::NewInFolder)
        return failure(FileStatus::Exists, EEXIST);

    // ".NAME.quendrix-XXXXXX", with NAME shortened where the whole would be too long.
    QByteArray prefix = QFile::encodeName(temporaryPrefix(name));
    if (prefix.size() + 6 > kNameMax)
        prefix = "." + finalName.left(kNameMax - 6 - 11) + ".quendrix-";
    const QByteArray folderPath = QFile::encodeName(folder) + '/';
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temporary;
    Handle file;
    const mode_t mode = there ? (existing.st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
        temporary = prefix;
        for (int k = 0; k < 6; ++k)
            temporary += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        file.fd = temporaryFiles::create(folderPath + temporary, [&] {
            return retried([&] {
                return ::openat(dir.fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                mode);
            });
        });
        if (file.fd < 0 && errno != EEXIST)
            break;
    }
    if (file.fd < 0)
        return failure(FileStatus::Failed, errno == 0 ? EINTR : errno);
    const QByteArray recorded = folderPath + temporary;
    const auto abandon = [&](int code) {
        ::close(std::exchange(file.fd, -1));
        ::unlinkat(dir.fd, temporary.constData(), 0);
        temporaryFiles::forget(recorded);
        return failure(FileStatus::Failed, code);
    };
    // The permissions of the file replaced, whatever the process's mask.
    if (there)
        ::fchmod(file.fd, mode);

    const char *data = target.bytes.constData();
    qint64 left = target.bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(file.fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    if (!platform::flushToDisk(file.fd).isEmpty())
        return abandon(errno);
    if (::close(std::exchange(file.fd, -1)) != 0 && errno != EINTR) {
        const int code = errno;
        ::unlinkat(dir.fd, temporary.constData(), 0);
        temporaryFiles::forget(recorded);
        return failure(FileStatus::Failed, code);
    }

    const int renamed = target.placement == Placement::NewInFolder
                            ? renameNoReplace(dir.fd, temporary.constData(), finalName.constData())
                            : ::renameat(dir.fd, temporary.constData(), dir.fd, finalName.constData());
    const int code = errno;
    if (renamed != 0)
        ::unlinkat(dir.fd, temporary.constData(), 0);
    temporaryFiles::forget(recorded);
    if (renamed != 0)
        return code == EEXIST && target.placement == Placement::NewInFolder ? failure(FileStatus::Exists, code)
                                                                           : failure(FileStatus::Failed, code);
    return {};
}
#else
// Without directory handles: the name is checked, then written as a user's path would be.
FileResult writeInFolder(const FileToWrite &target)
{
    const QFileInfo info(target.path);
    if (const std::optional<FileResult> bad = badName(info.fileName()))
        return *bad;
    if (info.isSymLink())
        return failure(FileStatus::NotAFile, EEXIST, QStringLiteral("a symbolic link stands at this name"));
    if (info.exists() && !info.isFile())
        return failure(FileStatus::NotAFile, EEXIST, QStringLiteral("something other than a file stands at this name"));
    if (info.exists() && target.placement == Placement::NewInFolder)
        return failure(FileStatus::Exists, EEXIST);
    return writeUserPath(target);
}
#endif
} // namespace

QByteArray scriptFileBytes(const OutputFormat &format, const QString &script)
{
    const FileForm &form = format.fileForm();
    QByteArray bytes;
    if (form.byteOrderMark)
        bytes = "\xEF\xBB\xBF";
    switch (form.lineEnds) {
    case LineEnds::Kept: bytes += script.toUtf8(); break;
    case LineEnds::CrLf: bytes += withLineEnds(script.toUtf8(), "\r\n"); break;
    case LineEnds::Lf: bytes += withLineEnds(script.toUtf8(), "\n"); break;
    }
    return bytes;
}

FileToWrite scriptFile(const QString &path, const OutputFormat &format, const QString &script, Placement placement)
{
    const FileForm &form = format.fileForm();
    return {path, scriptFileBytes(format, script), form.typeCode, form.creatorCode, placement};
}

QString pathInFolder(const QString &folder, const QString &name)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + name;
}

QString pathKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toCaseFolded();
}

QString temporaryPrefix(const QString &name)
{
    return QLatin1Char('.') + name + QLatin1String(".quendrix-");
}

FileResult writeFile(const FileToWrite &target)
{
    FileResult result =
        target.placement == Placement::UserPath ? writeUserPath(target) : writeInFolder(target);
    if (result.ok() && target.typeCode && target.creatorCode)
        platform::setTypeAndCreator(target.path, target.typeCode, target.creatorCode);
    return result;
}

FileResult saveScriptFile(const QString &path, const OutputFormat &format, const QString &script)
{
    return writeFile(scriptFile(path, format, script));
}

} // namespace quendrix
