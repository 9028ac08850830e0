#include "engine.h"

#include "i18n/texts.h"
#include "output/stlfile.h"
#include "platform/platform.h"
#include "stl/stlbuilder.h"

#include <QDir>
#include <QFileInfo>

namespace quendrix {

bool ExportReport::allWritten() const
{
    return std::all_of(results.cbegin(), results.cend(),
                       [](const SaveResult &r) { return r.status == SaveStatus::Written; });
}

Engine::Engine(Host &host) : host_(host)
{
    pace_.start();
}

Engine::~Engine() = default;

void Engine::modelChanged()
{
    indexedClips_ = -1;
}

void Engine::ensureIndex() const
{
    if (indexedClips_ == m_.maxID)
        return;
    byTrack_.clear();
    byStream_.clear();
    // The clips of a stream follow each other, so the keys are made once per run of clips.
    QList<int> *trackClips = nullptr;
    QList<int> *streamClips = nullptr;
    QHash<QString, QList<int>> *streams = nullptr;
    for (int k = 0; k < m_.maxID; ++k) {
        if (!trackClips || m_.DVDTrack[k] != m_.DVDTrack[k - 1]) {
            const QString track = m_.DVDTrack[k].toCaseFolded();
            trackClips = &byTrack_[track];
            streams = &byStream_[track];
            streamClips = nullptr;
        }
        if (!streamClips || m_.DVDSubStream[k] != m_.DVDSubStream[k - 1]
            || m_.DVDStreamLanguage[k] != m_.DVDStreamLanguage[k - 1])
            streamClips = &(*streams)[streamRow(m_, k).toCaseFolded()];
        trackClips->append(k);
        streamClips->append(k);
    }
    indexedClips_ = m_.maxID;
}

const QList<int> &Engine::clipsOfTrack(const QString &track) const
{
    static const QList<int> none;
    ensureIndex();
    const auto it = byTrack_.constFind(track.toCaseFolded());
    return it == byTrack_.cend() ? none : *it;
}

const QList<int> &Engine::selectedClips() const
{
    static const QList<int> none;
    ensureIndex();
    const auto track = byStream_.constFind(m_.currentTrackName.toCaseFolded());
    if (track == byStream_.cend())
        return none;
    const auto stream = track->constFind(m_.currrentStreamName.toCaseFolded());
    return stream == track->cend() ? none : *stream;
}

bool Engine::due() const
{
    return pace_.elapsed() >= yieldIntervalMs_;
}

void Engine::progress(ProgressWindow w, bool force)
{
    if (!force && !due())
        return;
    host_.showProgress(w, w == ProgressWindow::Loading ? loading_ : building_);
    host_.yieldToEvents();
    pace_.restart();
}

void Engine::pause()
{
    if (!due())
        return;
    host_.yieldToEvents();
    pace_.restart();
}

void Engine::CreateSTL()
{
    const QDateTime when = buildTime_.isValid() ? buildTime_ : platform::buildMoment();
    m_.myHeaderString.clear();
    m_.mySTLSring.clear();
    building_ = {SprachModul::DarstellBar_FensterTitel(), SprachModul::DarstellBarText1(),
                 SprachModul::DarstellBarText2(), 0, 0};
    progress(ProgressWindow::Building, true);

    // Counting pass: the selected clips, and the stream they make up.
    const QList<int> &selected = selectedClips();
    const int total = int(selected.size());
    if (total > 0) {
        const int last = selected.last();
        m_.myTrackName = m_.DVDTrack[last];
        m_.mySreamNr = lastCharacters(m_.DVDSubStream[last], 2).trimmed();
        m_.myLanguage = m_.DVDStreamLanguage[last];
        m_.myClipNumberInStream = QString::number(total);
    }

    // Writing pass. The bar counts every clip of the model; the text counts selected clips.
    building_.value = 0;
    building_.maximum = m_.maxID - 1;
    const QString counter = m_.ExportAlles ? SprachModul::DarstellBarText1_1() : SprachModul::DarstellBarText1();
    StlWriter writer(m_, m_.myTrennZeichen);
    for (int i : selected) {
        writer.appendClip(i);
        building_.value = i + 1;
        if (due()) {
            building_.text = counter + QString::number(writer.clips());
            progress(ProgressWindow::Building, true);
        }
    }
    if (writer.clips() > 0)
        building_.text = counter + QString::number(writer.clips());
    building_.value = m_.maxID;
    if (building_.value == total) {
        building_.value = 0;
        building_.maximum = 0;
        building_.text = QStringLiteral("************");
    }
    progress(ProgressWindow::Building, true);

    m_.mySTLSring = writer.body();
    m_.myHeaderString = titleBlock(when, accountName_.isNull() ? platform::GetUserName(true) : accountName_);
    m_.myFinalSTLString = finalScript(m_.myHeaderString, m_.mySTLSring, writer.graphicLines(), m_.myTrennZeichen);
    host_.closeProgress(ProgressWindow::Building);

    if (m_.ExportAlles)
        report_.results.append(bSave());
    else
        host_.openOutputWindow(outputWindowData());
}

OutputWindowData Engine::outputWindowData() const
{
    OutputWindowData d;
    d.title = shortName(m_.myDiscName, m_.myTrackName, m_.mySreamNr);
    d.script = m_.myFinalSTLString;
    d.disc = m_.myDiscName;
    d.track = m_.myTrackName;
    d.stream = m_.mySreamNr;
    d.language = m_.myLanguage;
    d.format = m_.myFormat;
    d.frameRate = m_.myFrameRate;
    d.clipCount = m_.myClipNumberInStream;
    return d;
}

SaveResult Engine::bSave()
{
    const QString name = exportFileName(m_.myDiscName, m_.myTrackName, m_.mySreamNr);
    const QString path = m_.myAbsExportPfad + name;
    SaveResult result;
    result.path = path;

    const auto failed = [&](const QString &message) {
        result.status = SaveStatus::Failed;
        result.message = message;
        host_.alert(message);
        host_.setBusy(false);
        return result;
    };
    const auto write = [&](const QString &target) {
        result.path = target;
        host_.setBusy(true);
        const FileResult written = saveStlFile(target, m_.myFinalSTLString);
        host_.setBusy(false);
        if (!written.ok)
            return failed(SprachModul::msgErrorSichern());
        host_.fileExported(target);
        return result;
    };

    // Without an export folder the name does not resolve to a file.
    if (m_.myAbsExportPfad.isEmpty() || !QFileInfo(m_.myAbsExportPfad).isAbsolute())
        return failed(SprachModul::msgErrorSichern());
    if (!QFileInfo::exists(path))
        return write(path);

    switch (host_.askCollision(SprachModul::bSaveMsg1() + name, SprachModul::bSaveExplanation())) {
    case CollisionChoice::Replace:
        return write(path);
    case CollisionChoice::ExportAs: {
        const QString chosen = host_.askExportFileName(name);
        if (chosen.isEmpty()) {
            result.status = SaveStatus::NotSaved;
            result.message = SprachModul::msgErrorSichernAls1() + name + SprachModul::msgErrorSichernAls2();
            host_.alert(result.message);
            return result;
        }
        return write(chosen);
    }
    case CollisionChoice::Cancel:
        break;
    }
    result.status = SaveStatus::Skipped;
    return result;
}

void Engine::setExportFolder(const QString &folder)
{
    m_.myAbsParentFolder = QDir::cleanPath(folder);
    m_.myAbsExportPfad = m_.myAbsParentFolder;
    if (!m_.myAbsExportPfad.endsWith(QLatin1Char('/')))
        m_.myAbsExportPfad += QLatin1Char('/');
}

ExportReport Engine::exportThis()
{
    report_ = {};
    m_.ExportAlles = true;
    CreateSTL();
    m_.ExportAlles = false;
    host_.openFolder(m_.myAbsExportPfad);
    return std::exchange(report_, {});
}

} // namespace quendrix
