// The program's named pictures: the three separator samples and the application icon.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QIcon;

namespace quendrix::desktop {

// The pictures by name; each file "<name>.svg" (or ".png") is read the first time it is asked for
// at a size and pixel ratio, and kept for the rest of the run.
class Pictures {
public:
    // Returns the picture `name` filling `size` (device-independent pixels), drawn with `ratio`
    // device pixels per pixel; a null pixmap when no resource folder has it.
    static QPixmap picture(const QString &name, const QSize &size, qreal ratio = 1.0);
    // The picture `name` at `size` for every pixel ratio of the screens, for window icons.
    static QIcon icon(const QString &name, const QSize &size);
    // The folders searched in order: the installed resource folder, then the built-in pictures.
    static QStringList folders();
    // Replaces the folders searched and forgets every picture read so far.
    static void setFolders(const QStringList &folders);
};

// A picture area: shows one named picture over its whole size, drawn again for the pixel ratio of
// the screen it is on whenever that or its size changes.
class PictureView : public QLabel {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    // Shows the picture `name`; an empty name, or a picture no folder has, shows nothing.
    void setPicture(const QString &name);
    // The name of the picture shown.
    const QString &pictureName() const { return name_; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void draw();

    QString name_;
};

} // namespace quendrix::desktop
