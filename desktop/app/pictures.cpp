#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace quendrix::desktop {

namespace {
struct Store {
    QStringList folders;
    bool foldersSet = false;
    QHash<QString, QPixmap> kept; // name + size
};

Store &store()
{
    static Store s;
    return s;
}

QStringList defaultFolders()
{
    QStringList found;
    // Installed layout: <prefix>/bin/quendrix and <prefix>/share/quendrix/pictures.
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../share/quendrix/pictures"));
    if (QFileInfo(installed).isDir())
        found.append(QDir::cleanPath(installed));
    found.append(QStringLiteral(":/quendrix/pictures"));
    return found;
}

QPixmap render(const QString &file, const QSize &size)
{
    if (file.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(file);
        if (!svg.isValid())
            return {};
        // Drawn for the screen's pixel density, shown at `size`.
        const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        return pixmap;
    }
    QPixmap pixmap(file);
    return pixmap.isNull() ? pixmap : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

QStringList Pictures::folders()
{
    if (!store().foldersSet) {
        store().folders = defaultFolders();
        store().foldersSet = true;
    }
    return store().folders;
}

void Pictures::setFolders(const QStringList &folders)
{
    store().folders = folders;
    store().foldersSet = true;
    store().kept.clear();
}

QPixmap Pictures::picture(const QString &name, const QSize &size)
{
    const QString key = name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x')
                        + QString::number(size.height());
    const auto it = store().kept.constFind(key);
    if (it != store().kept.cend())
        return *it;
    QPixmap found;
    for (const QString &folder : folders()) {
        for (const char *ext : {".svg", ".png"}) {
            const QString file = folder + QLatin1Char('/') + name + QLatin1String(ext);
            if (QFileInfo::exists(file)) {
                found = render(file, size);
                break;
            }
        }
        if (!found.isNull())
            break;
    }
    store().kept.insert(key, found);
    return found;
}

} // namespace quendrix::desktop
