// The file type "description": DVD Studio Pro item descriptions.
#pragma once

#include <QString>
#include <QStringList>

namespace quendrix::desktop {

// The extensions of item descriptions, without the dot.
QStringList descriptionExtensions();

// The open dialog's filter for item descriptions, e.g. "Description (*.dspTrack *.dspDisc *.xml)".
QString descriptionFilter();

// True when `path` names a file with one of the description extensions (letter case ignored).
bool isDescriptionFile(const QString &path);

} // namespace quendrix::desktop
