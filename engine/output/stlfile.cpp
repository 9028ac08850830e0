#include "stlfile.h"

#include "platform/platform.h"

#include <QSaveFile>

namespace quendrix {

QByteArray stlFileBytes(const QString &script)
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += script.toUtf8();
    return bytes;
}

FileResult saveStlFile(const QString &path, const QString &script)
{
    const QByteArray bytes = stlFileBytes(script);
    // QSaveFile writes beside the target and renames only a complete, flushed file over it.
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
