/*
 * Receives the load events and fills the main view's popups, and turns the model's current
 * selection into builds. build() fills BuildOptions from the engine, the chosen format and the
 * forced-only flag, calls buildStream, and writes the result back into the model, where
 * lastBuild() later reads it. Single builds open an output window or export one file; runBatch
 * walks the streams selectStreams returns, either opening windows or passing each built script to
 * a BatchExport whose report it returns.
 */
#include "routines.h"

#include "api/batchexport.h"
#include "app/application.h"
#include "app/mainview.h"
#include "app/platform.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/stlfile.h"
#include "ui/mainwindow.h"

#include <optional>

namespace quendrix::desktop {

namespace {

// The names of a build (track, stream number, language, clip count) go into the model, which keeps
// them for the next build that finds no clips and for the output window of the last build.
void namesToModel(const BuiltScript &built, ClipModel &m)
{
    m.myTrackName = built.track;
    m.mySreamNr = built.streamNr;
    m.myLanguage = built.language;
    m.myClipNumberInStream = built.clipCount;
}

// The names the model keeps, into `built`.
void namesFromModel(const ClipModel &m, BuiltScript &built)
{
    built.track = m.myTrackName;
    built.streamNr = m.mySreamNr;
    built.language = m.myLanguage;
    built.clipCount = m.myClipNumberInStream;
}

} // namespace

// Both pointers start at the STL format, so format() and lastBuild() have a format before any
// setFormat or build.
Routines::Routines(Application &app) : app_(app), format_(&stlFormat()), lastFormat_(&stlFormat()) {}

MainView &Routines::view()
{
    // Dereferenced without a check, so every load callback and routine needs the main window to
    // exist.
    return *app_.mainWindow();
}

void Routines::documentOpened(const QString &fileName, const QString &filePath, const QString &exportFolder)
{
    view().documentOpened(fileName, filePath, exportFolder);
}

void Routines::documentText(const QString &text)
{
    view().setNoteText(text);
}

void Routines::clipsFound(int matches)
{
    MainView &v = view();
    // The number stands between two language texts, e.g. a count of 12 lands between W1_Text2_1
    // and W1_Text2_2.
    v.setClipCountText(SprachModul::W1_Text2_1() + QString::number(matches) + SprachModul::W1_Text2_2());
    // All four popups are emptied; the stream popup stays disabled until ChangeTrack finds
    // streams.
    v.setPopupRows(Popup::Track, SprachModul::W1_PopUpTrack(), {});
    v.setPopupRows(Popup::Stream, SprachModul::W1_PopUpStream(), {});
    v.setControlEnabled(Control::PopupStream, false);
    v.setPopupRows(Popup::Languages, SprachModul::W1_PopUpLanguages(), {});
    v.setPopupRows(Popup::StreamNumber, SprachModul::W1_PopUpWichStream(), {});
}

void Routines::listsReady(const DocumentLists &lists)
{
    MainView &v = view();
    // With no tracks the track popup keeps the empty rows clipsFound gave it and its enabled state
    // is left unchanged.
    if (!lists.tracks.isEmpty()) {
        v.setPopupRows(Popup::Track, SprachModul::W1_PopUpTrack(), lists.tracks);
        v.setControlEnabled(Control::PopupTrack, true);
    }
    v.setPopupRows(Popup::Languages, SprachModul::W1_PopUpLanguages(), lists.languages);
    v.setPopupRows(Popup::StreamNumber, SprachModul::W1_PopUpWichStream(), lists.streamNumbers);
    // These five controls are enabled even when the language and stream-number lists are empty.
    for (Control c : {Control::SelectExportFolder, Control::ExportAllStreams, Control::OpenAllStreams,
                      Control::PopupLanguages, Control::PopupStreamNumber})
        v.setControlEnabled(c, true);
}

void Routines::ChangeTrack()
{
    MainView &v = view();
    v.setNoteText(QString());
    // The streams of whatever track name the model holds now.
    const QStringList rows = app_.engine().streamRows(app_.engine().model().currentTrackName);
    v.setPopupRows(Popup::Stream, SprachModul::W1_PopUpStream(), rows);
    // A track without streams leaves the stream popup as it was.
    if (!rows.isEmpty())
        v.setControlEnabled(Control::PopupStream, true);
}

BuiltScript Routines::build(const StreamRef &stream, bool forExport)
{
    Engine &engine = app_.engine();
    ClipModel &m = engine.model();
    BuildOptions options;
    options.format = format_;
    options.separator = m.myTrennZeichen;
    options.when = engine.buildTime();
    options.account = engine.accountName();
    options.forExport = forExport;
    options.forcedOnly = forcedOnly_;
    BuiltScript built = buildStream(m, engine.index(), stream, options, &engine.progressSink());
    // A stream with clips hands its names to the model; an empty one takes the names of the last
    // build that had clips, e.g. after an empty stream of another track the output still names the
    // earlier track.
    if (built.clips > 0)
        namesToModel(built, m);
    else
        namesFromModel(m, built);
    // Overwritten on every build, including one without clips.
    m.myHeaderString = built.header;
    m.mySTLSring = built.body;
    m.myFinalSTLString = built.text;
    // Recorded so lastBuild() shows the format actually used, even after setFormat changes
    // format_.
    lastFormat_ = built.format;
    return built;
}

SaveResult Routines::bSave(const BuiltScript &built)
{
    Engine &engine = app_.engine();
    return exportScript(built, engine.model().myAbsExportPfad, engine.questions());
}

OutputWindowData Routines::lastBuild() const
{
    const ClipModel &m = app_.engine().model();
    // Rebuilt from the model fields that build() and the load wrote, not from a kept BuiltScript.
    BuiltScript built;
    built.format = lastFormat_;
    built.text = m.myFinalSTLString;
    built.disc = m.myDiscName;
    built.videoFormat = m.myFormat;
    built.frameRate = m.myFrameRate;
    namesFromModel(m, built);
    return built.outputWindowData();
}

void Routines::CreateSTL()
{
    const ClipModel &m = app_.engine().model();
    // forExport is false: the script only goes to a new output window.
    app_.MakeNewWindow(build({m.currentTrackName, m.currrentStreamName}, false).outputWindowData());
}

CommandReport Routines::exportThis()
{
    const ClipModel &m = app_.engine().model();
    CommandReport report;
    const BuiltScript built = build({m.currentTrackName, m.currrentStreamName}, true);
    report.add(built, bSave(built));
    // The alert comes once, and only when the build left characters out, before the folder is
    // shown.
    tellCharactersLeftOut(built.charactersLeftOut, built.missingCharacters, *built.format);
    // The folder is shown whatever the save result was; openFolder itself returns false when the
    // folder does not exist.
    platform::openFolder(m.myAbsExportPfad);
    return report;
}

void Routines::tellCharactersLeftOut(int count, const QString &characters, const OutputFormat &format)
{
    if (count > 0)
        app_.engine().questions().alert(
            SprachModul::bSaveCharactersLeftOut().arg(count).arg(format.displayName(), characters));
}

CommandReport Routines::runBatch(BatchMode mode, const QString &value, bool exporting)
{
    Engine &engine = app_.engine();
    // Export files are written and flushed in a worker thread while the next stream is built;
    // questions, messages and results keep the order of the streams.
    std::optional<BatchExport> files;
    // The exporter exists only for exporting runs; its presence decides below between files and
    // output windows.
    if (exporting)
        files.emplace(engine.model().myAbsExportPfad, engine.questions());
    int charactersLeftOut = 0;
    QString missingCharacters;
    for (const StreamRef &stream : selectStreams(engine.model(), engine.index(), mode, value)) {
        const BuiltScript built = build(stream, exporting);
        charactersLeftOut += built.charactersLeftOut;
        // Missing characters are merged by code point in first-seen order: "éß" then "ßø" gives
        // "éßø".
        for (char32_t c : built.missingCharacters.toUcs4()) {
            const QString character = QString::fromUcs4(&c, 1);
            if (!missingCharacters.contains(character))
                missingCharacters += character;
        }
        if (files)
            files->add(built);
        else
            app_.MakeNewWindow(built.outputWindowData());
        engine.progressSink().pause();
    }
    // Runs into windows return an empty report and neither alert nor show the folder.
    if (!files)
        return {};
    // Called once, after the last stream has been added.
    CommandReport report = files->finish();
    // One alert for all streams, with their summed count and merged characters.
    tellCharactersLeftOut(charactersLeftOut, missingCharacters, *format_);
    platform::openFolder(engine.model().myAbsExportPfad);
    return report;
}

// Each batch wrapper takes its mode's value from the model's current selection; the window
// variants drop the report.
void Routines::OpenAllStreamsInNewWindow()
{
    runBatch(BatchMode::All, QString(), false);
}

CommandReport Routines::ExportAll()
{
    return runBatch(BatchMode::All, QString(), true);
}

void Routines::OpenAllLanguagesInNewWindow()
{
    runBatch(BatchMode::Language, app_.engine().model().currentLanguageName, false);
}

CommandReport Routines::ExportAllLanguages()
{
    return runBatch(BatchMode::Language, app_.engine().model().currentLanguageName, true);
}

void Routines::OpenStreamXOfEachTrackInNewWindow()
{
    runBatch(BatchMode::StreamNumber, app_.engine().model().currentStreamNumber, false);
}

CommandReport Routines::ExportStreamXOfEachTrackInNewWindow()
{
    return runBatch(BatchMode::StreamNumber, app_.engine().model().currentStreamNumber, true);
}

} // namespace quendrix::desktop
