/*
 * Builds the on-disk bytes of STL scripts and saves them, using the shared script file code with
 * the STL format, and makes export file names from a disc, track and stream number.
 */
#include "stlfile.h"

#include "formats/outputformat.h"

namespace quendrix {

QByteArray stlFileBytes(const QString &script)
{
    return scriptFileBytes(stlFormat(), script);
}

FileResult saveStlFile(const QString &path, const QString &script)
{
    return saveScriptFile(path, stlFormat(), script);
}

namespace {
QString withoutBlanks(QString s)
{
    return s.remove(QLatin1Char(' '));
}

} // namespace

QString safeForFileName(QString s)
{
#if defined(Q_OS_WIN)
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
#else
    static const QString forbidden = QStringLiteral("/");
#endif
    // NUL and "/" always become "_"; on Windows the reserved characters and every control
    // character below 32 do as well.
    for (QChar &c : s)
        if (c.unicode() == 0 || forbidden.contains(c)
#if defined(Q_OS_WIN)
            || c.unicode() < 32
#endif
        )
            c = QLatin1Char('_');
    return s;
}

QString shortName(const QString &disc, const QString &track, const QString &streamNr, QStringView extension)
{
    // Example: "Disc 1", "Track 2", "3", "stl" gives "Disc1-TrkTrack2-Str3.stl". Blanks in
    // streamNr stay, and no character is replaced here, so a "/" in a name survives into
    // shortName.
    QString name = withoutBlanks(disc) + QLatin1String("-Trk") + withoutBlanks(track) + QLatin1String("-Str")
                   + streamNr + QLatin1Char('.');
    name += extension;
    return name;
}

QString exportFileName(const QString &disc, const QString &track, const QString &streamNr, QStringView extension)
{
    return safeForFileName(shortName(disc, track, streamNr, extension));
}

} // namespace quendrix
