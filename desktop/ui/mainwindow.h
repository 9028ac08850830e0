// The main window: open an item description, choose separator, export folder, track and stream,
// and start every output command.
#pragma once

#include "app/menubar.h"
#include "app/mainview.h"

#include <QMainWindow>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quendrix {
class OutputFormat;
}

namespace quendrix::desktop {

class Application;
class AnchoredArea;
class DropTarget;
class PictureView;

class Window1 : public QMainWindow, public MenuClient, public MainView {
    Q_OBJECT
public:
    // Creates the window with its controls, texts and opening steps; it is not shown yet.
    explicit Window1(Application &app, QWidget *parent = nullptr);
    ~Window1() override;

    // Replaces the rows of `popup` by `prompt`, a separator line and `rows`, and selects the prompt.
    void setPopupRows(Popup popup, const QString &prompt, const QStringList &rows) override;
    // Enables or disables a control that the lists manage.
    void setControlEnabled(Control control, bool enabled) override;
    // Sets the clip-count line above the path fields.
    void setClipCountText(const QString &text) override;
    // Keeps the reader's note (the hidden text holder).
    void setNoteText(const QString &text) override { note_ = text; }
    // The reader's last note.
    const QString &noteText() const { return note_; }
    // Shows a freshly parsed document: title, file path and export folder.
    void documentOpened(const QString &fileName, const QString &filePath, const QString &exportFolder) override;
    // Shows `folder` as the export folder.
    void showExportFolder(const QString &folder);
    // Loads `path` as if it had been dropped on the path field; an empty path is no file.
    void dropLoad(const QString &path);
    // Chooses the separator: 9 tab, 32 space, 0 nothing; shows its sample picture.
    void chooseSeparator(int code);
    // Chooses the format that Open shows and Export writes; the separator applies to STL only, and
    // Open to formats of text only.
    void chooseFormat(const OutputFormat &format);
    // The chosen format.
    const OutputFormat &chosenFormat() const;

    // The popup of `popup`.
    QComboBox *popup(Popup popup) const;
    // The menu bar of this window.
    MenuBar *menus() const { return menuBar_; }
    // The name of the picture `Canvas1` shows.
    const QString &shownPicture() const { return pictureName_; }

    // Disables Export, New, Close Window and the manual while this window is in front.
    void enableMenuItems(MenuBar &bar) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Enables an Open button when its lists allow it and the chosen format is text.
    void setOpenEnabled(QPushButton *open, bool listsAllow);
    void buildControls();
    void keepHeightFixed();
    void placeTabs();
    void widenInsteadOfMaximise();
    void openingSteps();
    void trackChanged(int index);
    void streamChanged(int index);
    void streamNumberChanged(int index);
    void languageChanged(int index);
    void openThis();
    void exportThis();

    Application &app_;
    MenuBar *menuBar_ = nullptr;
    AnchoredArea *area_ = nullptr;
    QLabel *staticText1_ = nullptr;
    QLabel *staticText2_ = nullptr;
    QLineEdit *efAbsDateiPfad_ = nullptr;
    QLineEdit *efAbsExportPfad_ = nullptr;
    DropTarget *dropTarget_ = nullptr;
    QPushButton *btnSelectExportFolder_ = nullptr;
    QButtonGroup *separators_ = nullptr;
    QComboBox *popUpFormat_ = nullptr;
    QCheckBox *checkForcedOnly_ = nullptr;
    PictureView *canvas1_ = nullptr;
    QTabWidget *tabPanel1_ = nullptr;
    QComboBox *popupTrack_ = nullptr;
    QComboBox *popupStream_ = nullptr;
    QComboBox *popUpWichStream_ = nullptr;
    QComboBox *popUpLanguages_ = nullptr;
    QPushButton *btnOpenThis_ = nullptr;
    QPushButton *btnExportThis_ = nullptr;
    QPushButton *btnOpenStreamOfEachTrack_ = nullptr;
    QPushButton *btnExportStreamOfEachTrack_ = nullptr;
    QPushButton *btnOpenAllLanguages_ = nullptr;
    QPushButton *btnExportAllLanguages_ = nullptr;
    QPushButton *btnOpenAllStreams_ = nullptr;
    QPushButton *btnExportAllStreams_ = nullptr;
    QList<QList<QWidget *>> pages_; // the controls of each tab page
    QString note_;
    QString pictureName_;
};

} // namespace quendrix::desktop
