/*
 * Loads named pictures from an ordered list of folders and keeps each result in one process-wide
 * cache keyed by name, size and pixel ratio. The folder list is filled with defaults on first use;
 * setFolders replaces it and empties the cache, so later lookups read from the new folders.
 * picture() tries each folder in turn, SVG before PNG, and icon() asks picture() for one pixmap
 * per distinct screen ratio. PictureView keeps only the name and asks picture() again whenever its
 * size or screen changes.
 */
#include "pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace quendrix::desktop {

namespace {
// Shared by every static method; foldersSet tells a list never set apart from one set to empty.
struct Store {
    QStringList folders;
    bool foldersSet = false;
    // The key has the form "name@WxH*ratio", e.g. "logo@32x32*2".
    QHash<QString, QPixmap> kept; // name, size and ratio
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
    // The installed folder is added only when it exists, so a run from elsewhere searches the
    // resource path alone.
    if (QFileInfo(installed).isDir())
        found.append(QDir::cleanPath(installed));
    // A Qt resource path, always searched last.
    found.append(QStringLiteral(":/quendrix/pictures"));
    return found;
}

QPixmap render(const QString &file, const QSize &size, qreal ratio)
{
    // Device pixels: a 32x24 size at ratio 1.5 gives a 48x36 pixmap.
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (file.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(file);
        // An unreadable SVG gives a null pixmap, which picture() caches like any other result.
        if (!svg.isValid())
            return {};
        QPixmap pixmap(pixels);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The target is given in device-independent pixels: the painter's own viewport counts
        // device pixels and would draw the picture `ratio` times too large.
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        return pixmap;
    }
    QPixmap pixmap(file);
    if (pixmap.isNull())
        return pixmap;
    // The aspect ratio is kept, so a 100x50 PNG asked for at 40x40 and ratio 1 becomes 40x20
    // rather than filling the height.
    pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Set after scaling, so the 48x36 pixmap of the example above reports 32x24 logical pixels.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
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
    // The key holds no folder, so pictures from the old folders would otherwise still be returned.
    store().kept.clear();
}

QPixmap Pictures::picture(const QString &name, const QSize &size, qreal ratio)
{
    // The negated test also turns NaN into 1.0, not only zero and negative ratios.
    if (!(ratio > 0))
        ratio = 1.0;
    const QString key = name + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x')
                        + QString::number(size.height()) + QLatin1Char('*') + QString::number(ratio);
    const auto it = store().kept.constFind(key);
    if (it != store().kept.cend())
        return *it;
    QPixmap found;
    for (const QString &folder : folders()) {
        for (const char *ext : {".svg", ".png"}) {
            const QString file = folder + QLatin1Char('/') + name + QLatin1String(ext);
            // Only existence is checked; a file that fails to render leaves `found` null, so the
            // search goes on in the next folder without trying this folder's PNG.
            if (QFileInfo::exists(file)) {
                found = render(file, size, ratio);
                break;
            }
        }
        if (!found.isNull())
            break;
    }
    // Null results are cached as well, so a missing picture is not searched for again until
    // setFolders.
    store().kept.insert(key, found);
    return found;
}

QIcon Pictures::icon(const QString &name, const QSize &size)
{
    // Ratio 1.0 always comes first; screens at 1.0 and 2.0 give {1.0, 2.0}, and a duplicate ratio
    // is skipped.
    QList<qreal> ratios{1.0};
    for (const QScreen *screen : QGuiApplication::screens())
        if (!ratios.contains(screen->devicePixelRatio()))
            ratios.append(screen->devicePixelRatio());
    QIcon icon;
    for (qreal ratio : std::as_const(ratios)) {
        const QPixmap pixmap = picture(name, size, ratio);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

PictureView::PictureView(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureView::setPicture(const QString &name)
{
    name_ = name;
    draw();
}

void PictureView::draw()
{
    // The picture is asked for at the label's whole current size, so each distinct size becomes
    // its own cache entry.
    const QPixmap pixmap = name_.isEmpty() ? QPixmap() : Pictures::picture(name_, size(), devicePixelRatioF());
    if (pixmap.isNull())
        clear();
    else
        setPixmap(pixmap);
}

bool PictureView::event(QEvent *event)
{
    // Sent when the window moves to another screen, whose pixel ratio may differ.
    if (event->type() == QEvent::ScreenChangeInternal && !name_.isEmpty())
        draw();
    // The event always goes on to QLabel, whether or not a redraw happened.
    return QLabel::event(event);
}

void PictureView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // With no name set, a resize keeps the label empty and reads nothing.
    if (!name_.isEmpty())
        draw();
}

} // namespace quendrix::desktop
