// The batch runs: one build per stream of every track, filtered by language or stream name,
// into output windows or export files.

#include "engine.h"

namespace quendrix {

void Engine::runBatch(BatchMode mode, const QString &value, bool exporting)
{
    m_.currentTrackName.clear();
    m_.currrentStreamName.clear();
    if (exporting)
        m_.ExportAlles = true;
    for (const StreamRef &stream : selectStreams(m_, ensureIndex(), mode, value)) {
        m_.currentTrackName = stream.track;
        m_.currrentStreamName = stream.stream;
        CreateSTL();
        pause();
    }
    // The selection ends on the last track the run reached, with the stream it built last there.
    if (m_.maxID > 0) {
        int k = m_.maxID - 1;
        while (k > 0 && sameText(m_.DVDTrack[k - 1], m_.DVDTrack[k]))
            --k;
        if (!sameText(m_.currentTrackName, m_.DVDTrack[k])) {
            m_.currentTrackName = m_.DVDTrack[k];
            m_.currrentStreamName.clear();
        }
    }
    if (exporting) {
        m_.ExportAlles = false;
        host_.openFolder(m_.myAbsExportPfad);
    }
}

void Engine::OpenAllStreamsInNewWindow()
{
    runBatch(BatchMode::All, QString(), false);
}

ExportReport Engine::ExportAll()
{
    report_ = {};
    runBatch(BatchMode::All, QString(), true);
    return std::exchange(report_, {});
}

void Engine::OpenAllLanguagesInNewWindow()
{
    runBatch(BatchMode::Language, m_.currentLanguageName, false);
}

ExportReport Engine::ExportAllLanguages()
{
    report_ = {};
    runBatch(BatchMode::Language, m_.currentLanguageName, true);
    return std::exchange(report_, {});
}

void Engine::OpenStreamXOfEachTrackInNewWindow()
{
    runBatch(BatchMode::StreamNumber, m_.currentStreamNumber, false);
}

ExportReport Engine::ExportStreamXOfEachTrackInNewWindow()
{
    report_ = {};
    runBatch(BatchMode::StreamNumber, m_.currentStreamNumber, true);
    return std::exchange(report_, {});
}

} // namespace quendrix
