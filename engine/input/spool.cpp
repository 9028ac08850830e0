/*
 * Copies a device into a hidden temporary file in 256 KiB pieces, and registers its path with
 * temporaryFiles while the file exists. The destructor removes the file and then forgets the path.
 */
#include "input/spool.h"

#include "output/temporaryfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace quendrix {

SpooledFile::SpooledFile(QIODevice &in)
{
    QTemporaryFile file(QDir::tempPath() + QLatin1String("/.quendrix-input-XXXXXX"));
    // Auto-removal is off because the QTemporaryFile object goes away when the constructor ends,
    // while the file must stay until the destructor.
    file.setAutoRemove(false);
    if (!file.open()) {
        error_ = file.errorString();
        return;
    }
    path_ = file.fileName();
    // path_ is already set at this point, so even when registering fails, the destructor still
    // removes the file.
    if (!temporaryFiles::add(QFile::encodeName(path_))) {
        error_ = QStringLiteral("interrupted");
        return;
    }
    constexpr qint64 kPiece = 256 * 1024;
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(piece.data(), kPiece);
        if (n < 0) {
            error_ = in.errorString();
            return;
        }
        // A file read blocks until bytes come; nothing at all means the end.
        if (n == 0)
            break;
        if (file.write(piece.constData(), n) != n) {
            error_ = file.errorString();
            return;
        }
    }
    // Flushing pushes the last written bytes out of the buffer before readers open the path.
    if (!file.flush())
        error_ = file.errorString();
}

SpooledFile::~SpooledFile()
{
    // path_ is empty only when the temporary file could not be created.
    if (path_.isEmpty())
        return;
    QFile::remove(path_);
    temporaryFiles::forget(QFile::encodeName(path_));
}

} // namespace quendrix
