// The main window as the routines see it: the four popups the lists fill, the controls whose
// enabling follows them, and the lines that tell about the loaded document.
#pragma once

#include <QString>
#include <QStringList>

namespace quendrix::desktop {

// The four popup menus that the lists fill.
enum class Popup { Track, Stream, Languages, StreamNumber };

// Controls of the main window whose enabled state the lists set.
enum class Control {
    PopupTrack,
    PopupStream,
    PopupLanguages,
    PopupStreamNumber,
    SelectExportFolder,
    OpenAllStreams,
    ExportAllStreams,
};

class MainView {
public:
    virtual ~MainView() = default;

    // Replaces the rows of `popup` by `prompt`, a separator and `rows`, and selects the prompt.
    virtual void setPopupRows(Popup popup, const QString &prompt, const QStringList &rows) = 0;
    // Enables or disables one control.
    virtual void setControlEnabled(Control control, bool enabled) = 0;
    // Sets the clip-count line.
    virtual void setClipCountText(const QString &text) = 0;
    // Sets the hidden note field.
    virtual void setNoteText(const QString &text) = 0;
    // Shows a freshly parsed document: its file name, its path and the export folder it implies.
    virtual void documentOpened(const QString &fileName, const QString &filePath, const QString &exportFolder) = 0;
};

} // namespace quendrix::desktop
