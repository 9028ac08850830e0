#pragma once

#include "api/api.h"

#include <QString>
#include <QStringList>

namespace quendrix {

// The four popup menus that the engine fills.
enum class Popup { Track, Stream, Languages, StreamNumber };

// Controls of the main window whose enabled state the engine sets.
enum class Control {
    PopupTrack,
    PopupStream,
    PopupLanguages,
    PopupStreamNumber,
    SelectExportFolder,
    OpenAllStreams,
    ExportAllStreams,
};

// What the engine needs from whoever drives it: the desktop app, the command-line tool or a test.
// Every call has a harmless default, so a front end overrides only what it shows.
class Host {
public:
    virtual ~Host() = default;

    // Shows `window` (opening it if needed) with `state`; called again for every visible change.
    virtual void showProgress(ProgressWindow window, const ProgressState &state);
    // Closes `window` if it is open.
    virtual void closeProgress(ProgressWindow window);

    // Replaces the rows of `popup` by `prompt`, a separator and `rows`, and selects the prompt.
    virtual void setPopupRows(Popup popup, const QString &prompt, const QStringList &rows);
    // Enables or disables one control of the main window.
    virtual void setEnabled(Control control, bool enabled);
    // Sets the main window's clip-count line.
    virtual void setClipCountText(const QString &text);
    // Sets the main window's hidden note field.
    virtual void setNoteText(const QString &text);
    // Tells that a document was parsed: its file name, its path and the export folder it implies.
    virtual void documentOpened(const QString &fileName, const QString &filePath,
                                const QString &exportFolder);

    // Shows the wait cursor (true) or the standard pointer (false) on the main window.
    virtual void setBusy(bool busy);
    // Sounds the alert and shows `text` in a modal message box with one OK button.
    virtual void alert(const QString &text);

    // Asks what to do about an existing export file; `message` names it.
    virtual CollisionChoice askCollision(const QString &message, const QString &explanation);
    // Asks for another file name for an export; an empty result means cancelled.
    virtual QString askExportFileName(const QString &suggestedName);

    // Opens a new output window with a built script.
    virtual void openOutputWindow(const OutputWindowData &data);
    // Reports a file the export has written.
    virtual void fileExported(const QString &path);
    // Shows `folder` in the desktop's file browser.
    virtual void openFolder(const QString &folder);

    // Lets pending interface events run; the engine calls it between steps of long work.
    virtual void yieldToEvents();
};

} // namespace quendrix
