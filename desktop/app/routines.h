// The program's routines by their inherited names, each a thin adapter over the engine's functions
// (api/api.h): the lists a load fills, the streams of a track (ChangeTrack), the builder
// (CreateSTL), the file export (bSave) and the batch runs. Here the main window's selection meets
// the functions; the engine itself knows nothing of the main window.
#pragma once

#include "api/api.h"
#include "engine.h"

namespace quendrix {
class OutputFormat;
}

namespace quendrix::desktop {

class Application;
class MainView;

class Routines final : public LoadListener {
public:
    explicit Routines(Application &app);

    // What a load tells, shown in the main window: the file, the note, the clip count with the
    // popups cleared, and then the popups filled with their controls enabled.
    void documentOpened(const QString &fileName, const QString &filePath, const QString &exportFolder) override;
    void documentText(const QString &text) override;
    void clipsFound(int matches) override;
    void listsReady(const DocumentLists &lists) override;

    // Lists the streams of `currentTrackName` in the stream popup.
    void ChangeTrack();

    // Builds `currentTrackName` / `currrentStreamName` and opens it in a new output window.
    void CreateSTL();
    // Builds the same stream, exports it into the export folder and shows the folder.
    CommandReport exportThis();

    // The batch runs: every stream, the streams of `currentLanguageName`, or stream
    // `currentStreamNumber` of every track; into output windows, or exported as files, after
    // which the export folder is shown. The user's track and stream stay chosen.
    void OpenAllStreamsInNewWindow();
    CommandReport ExportAll();
    void OpenAllLanguagesInNewWindow();
    CommandReport ExportAllLanguages();
    void OpenStreamXOfEachTrackInNewWindow();
    CommandReport ExportStreamXOfEachTrackInNewWindow();

    // What an output window shows for the last build (File > New).
    OutputWindowData lastBuild() const;

    // The format that builds write; Spruce STL unless chosen otherwise.
    void setFormat(const OutputFormat &format) { format_ = &format; }
    const OutputFormat &format() const { return *format_; }
    // Whether builds take only the forced clips of a stream (every format).
    void setForcedOnly(bool only) { forcedOnly_ = only; }
    bool forcedOnly() const { return forcedOnly_; }

private:
    // Builds `stream`; a stream without clips keeps the names of the build before.
    BuiltScript build(const StreamRef &stream, bool forExport);
    // Exports `built` into the export folder.
    SaveResult bSave(const BuiltScript &built);
    CommandReport runBatch(BatchMode mode, const QString &value, bool exporting);
    // Tells, once for a command, of characters that the character table of `format` lacks.
    void tellCharactersLeftOut(int count, const QString &characters, const OutputFormat &format);
    MainView &view();

    Application &app_;
    const OutputFormat *format_;
    const OutputFormat *lastFormat_; // the format of the last build
    bool forcedOnly_ = false;
};

} // namespace quendrix::desktop
