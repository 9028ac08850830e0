/*
 * Recognises description files by extension. One list of extensions feeds both the open dialog's
 * filter and the case-insensitive test of a path's suffix, so the two always agree.
 */
#include "filetypes.h"

#include <QFileInfo>

namespace quendrix::desktop {

QStringList descriptionExtensions()
{
    return {QStringLiteral("dspTrack"), QStringLiteral("dspDisc"), QStringLiteral("xml")};
}

QString descriptionFilter()
{
    QStringList patterns;
    for (const QString &e : descriptionExtensions())
        patterns.append(QStringLiteral("*.") + e);
    return QStringLiteral("Description (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool isDescriptionFile(const QString &path)
{
    // suffix() is the text after the last dot, so "a.dspTrack.bak" is not a description file.
    const QString suffix = QFileInfo(path).suffix();
    for (const QString &e : descriptionExtensions())
        if (suffix.compare(e, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace quendrix::desktop
