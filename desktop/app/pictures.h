// The program's named pictures: the three separator samples and the application icon.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace quendrix::desktop {

// The pictures by name; each file "<name>.svg" (or ".png") is read the first time it is asked for
// and kept for the rest of the run.
class Pictures {
public:
    // Returns the picture `name` drawn at `size`; a null pixmap when no resource folder has it.
    static QPixmap picture(const QString &name, const QSize &size);
    // The folders searched in order: the installed resource folder, then the built-in pictures.
    static QStringList folders();
    // Replaces the folders searched and forgets every picture read so far.
    static void setFolders(const QStringList &folders);
};

} // namespace quendrix::desktop
