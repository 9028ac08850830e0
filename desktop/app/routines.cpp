#include "routines.h"

#include "api/batchexport.h"
#include "app/application.h"
#include "app/desktophost.h"
#include "app/failures.h"
#include "app/mainview.h"
#include "app/platform.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/stlfile.h"
#include "ui/mainwindow.h"

#include <QDir>

#include <cerrno>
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

Routines::Routines(Application &app) : app_(app), format_(&stlFormat()), lastFormat_(&stlFormat()) {}

MainView &Routines::view()
{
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
    v.setClipCountText(SprachModul::W1_Text2_1() + QString::number(matches) + SprachModul::W1_Text2_2());
    v.setPopupRows(Popup::Track, SprachModul::W1_PopUpTrack(), {});
    v.setPopupRows(Popup::Stream, SprachModul::W1_PopUpStream(), {});
    v.setControlEnabled(Control::PopupStream, false);
    v.setPopupRows(Popup::Languages, SprachModul::W1_PopUpLanguages(), {});
    v.setPopupRows(Popup::StreamNumber, SprachModul::W1_PopUpWichStream(), {});
}

void Routines::listsReady(const DocumentLists &lists)
{
    MainView &v = view();
    if (!lists.tracks.isEmpty()) {
        v.setPopupRows(Popup::Track, SprachModul::W1_PopUpTrack(), lists.tracks);
        v.setControlEnabled(Control::PopupTrack, true);
    }
    v.setPopupRows(Popup::Languages, SprachModul::W1_PopUpLanguages(), lists.languages);
    v.setPopupRows(Popup::StreamNumber, SprachModul::W1_PopUpWichStream(), lists.streamNumbers);
    for (Control c : {Control::SelectExportFolder, Control::ExportAllStreams, Control::OpenAllStreams,
                      Control::PopupLanguages, Control::PopupStreamNumber})
        v.setControlEnabled(c, true);
}

void Routines::ChangeTrack()
{
    MainView &v = view();
    v.setNoteText(QString());
    const QStringList rows = app_.engine().streamRows(app_.engine().model().currentTrackName);
    v.setPopupRows(Popup::Stream, SprachModul::W1_PopUpStream(), rows);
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
    if (built.clips > 0)
        namesToModel(built, m);
    else
        namesFromModel(m, built);
    m.myHeaderString = built.header;
    m.mySTLSring = built.body;
    m.myFinalSTLString = built.text;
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
    Application::Doing building(app_, Activity::Building);
    const ClipModel &m = app_.engine().model();
    app_.MakeNewWindow(build({m.currentTrackName, m.currrentStreamName}, false).outputWindowData());
}

CommandReport Routines::exportThis()
{
    const ClipModel &m = app_.engine().model();
    Application::Doing exporting(app_, Activity::Exporting);
    CommandReport report;
    const BuiltScript built = build({m.currentTrackName, m.currrentStreamName}, true);
    SaveResult result;
    {
        DesktopHost::HeldAlerts held(app_.host());
        result = bSave(built);
    }
    report.add(built, result);
    tell(result);
    tellCharactersLeftOut(built.charactersLeftOut, built.missingCharacters, *built.format);
    platform::openFolder(m.myAbsExportPfad);
    return report;
}

void Routines::tell(const SaveResult &result)
{
    if (result.status != SaveStatus::Failed && result.status != SaveStatus::NotSaved)
        return;
    Application::Doing asking(app_, Activity::Asking);
    app_.setBusy(false);
    app_.dialogs().message(app_.dialogParent(), result.message, saveFailureDetails(result));
}

// The failures of one export batch: the first is told at once with the offer to stop the batch
// (or, when the folder takes no file at all and the batch stops by itself, with that news); the
// later ones wait for the summary at its end, where the files the stop left out are counted.
class Routines::BatchFailures {
public:
    explicit BatchFailures(Routines &routines) : r_(routines) {}
    void setFiles(BatchExport *files) { files_ = files; }

    // Takes in the result of one script, in the order of the scripts.
    void heard(const SaveResult &result)
    {
        ++results_;
        if (result.status == SaveStatus::NotSaved) {
            // Export As... cancelled: the user's own choice, told at once as ever.
            r_.tell(result);
            return;
        }
        if (result.status != SaveStatus::Failed)
            return;
        if (result.errorCode == ECANCELED) {
            ++notWritten_; // given up when the batch stopped
            return;
        }
        failed_.append(result);
        if (asked_)
            return;
        asked_ = true;
        told_ = 1;
        Application::Doing asking(r_.app_, Activity::Asking);
        r_.app_.setBusy(false);
        QWidget *parent = r_.app_.dialogParent();
        const QString details = saveFailureDetails(result);
        if (files_ && files_->stopped()) {
            // The folder takes no file at all (full, read-only, gone): the batch stops by itself.
            r_.app_.dialogs().message(parent, result.message,
                                      details + QLatin1String("\n\n") + SprachModul::msgBatchStoppedItself());
            r_.app_.requestStop();
        } else if (r_.app_.dialogs().stopAfterFailure(parent, result.message, details)) {
            if (files_)
                files_->stop();
            r_.app_.requestStop();
        }
    }

    // One summary of the files not written, unless the one failure was told already.
    void summary(int streams)
    {
        const int left = streams - results_ + notWritten_;
        if (failed_.size() <= told_ && left <= 0)
            return;
        QStringList lines;
        for (const SaveResult &f : std::as_const(failed_)) {
            QString line = QDir::toNativeSeparators(f.path);
            const QString why = f.reason.isEmpty() ? f.message : f.reason;
            if (!why.isEmpty())
                line += QStringLiteral(": ") + why;
            lines.append(line);
        }
        if (left > 0)
            lines.append(SprachModul::msgBatchStopped().arg(left));
        Application::Doing asking(r_.app_, Activity::Asking);
        r_.app_.dialogs().message(r_.app_.dialogParent(),
                                  SprachModul::msgBatchSummary().arg(failed_.size() + left).arg(streams),
                                  lines.join(QLatin1Char('\n')));
    }

private:
    Routines &r_;
    BatchExport *files_ = nullptr;
    QList<SaveResult> failed_;
    int results_ = 0;    // results heard
    int notWritten_ = 0; // scripts given up when the batch stopped
    int told_ = 0;       // failures told on their own
    bool asked_ = false;
};

void Routines::tellCharactersLeftOut(int count, const QString &characters, const OutputFormat &format)
{
    if (count > 0)
        app_.engine().questions().alert(
            SprachModul::bSaveCharactersLeftOut().arg(count).arg(format.displayName(), characters));
}

CommandReport Routines::runBatch(BatchMode mode, const QString &value, bool exporting)
{
    Engine &engine = app_.engine();
    Application::Doing doing(app_, exporting ? Activity::Exporting : Activity::Building);
    const QList<StreamRef> streams = selectStreams(engine.model(), engine.index(), mode, value);
    // One progress window for the whole run, counting the streams, with a Stop button.
    struct Batch {
        Application &app;
        DesktopHost &host;
        Batch(Application &a, int count, bool exporting) : app(a), host(a.host())
        {
            app.beginBatch(count);
            if (exporting)
                host.beginApplyToAll();
        }
        ~Batch()
        {
            host.endApplyToAll();
            app.endBatch();
        }
    } batch(app_, int(streams.size()), exporting);
    // Export files are written and flushed in a worker thread while the next stream is built;
    // questions, messages and results keep the order of the streams. Failures are told here,
    // with their files and reasons: the first with the offer to stop, the rest in one summary.
    BatchFailures failures(*this);
    std::optional<DesktopHost::HeldAlerts> held;
    std::optional<BatchExport> files;
    if (exporting) {
        held.emplace(app_.host());
        files.emplace(engine.model().myAbsExportPfad, engine.questions(),
                      [&failures](const SaveResult &result) { failures.heard(result); });
        failures.setFiles(&*files);
    }
    int charactersLeftOut = 0;
    QString missingCharacters;
    int number = 0;
    for (const StreamRef &stream : streams) {
        // Stop: files already handed to the writers finish, no other starts.
        if (engine.progressSink().cancelled() || (files && files->stopped())) {
            if (files)
                files->stop();
            break;
        }
        app_.batchStream(++number);
        const BuiltScript built = build(stream, exporting);
        charactersLeftOut += built.charactersLeftOut;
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
    if (!files)
        return {};
    CommandReport report = files->finish();
    held.reset();
    failures.summary(int(streams.size()));
    tellCharactersLeftOut(charactersLeftOut, missingCharacters, *format_);
    platform::openFolder(engine.model().myAbsExportPfad);
    return report;
}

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
