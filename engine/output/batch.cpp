// The batch runs: one build per stream of every track, filtered by language or stream name,
// into output windows or export files.

#include "engine.h"

namespace quendrix {

void Engine::runBatch(Filter filter, bool exporting)
{
    m_.currentTrackName.clear();
    m_.currrentStreamName.clear();
    if (exporting)
        m_.ExportAlles = true;
    for (int i = 0; i < m_.maxID; ++i) {
        if (!sameText(m_.DVDTrack[i], m_.currentTrackName)) {
            m_.currentTrackName = m_.DVDTrack[i];
            m_.currrentStreamName.clear();
            QString lastStream;
            // The clips of this track, in model order; other tracks' clips change nothing.
            const QList<int> clips = clipsOfTrack(m_.currentTrackName);
            for (int j : clips) {
                if (sameText(m_.DVDSubStream[j], lastStream))
                    continue;
                if (filter == Filter::Language && !sameText(m_.DVDStreamLanguage[j], m_.currentLanguageName))
                    continue;
                if (filter == Filter::StreamNumber && !sameText(m_.DVDSubStream[j], m_.currentStreamNumber))
                    continue;
                lastStream = m_.DVDSubStream[j];
                m_.currrentStreamName = streamRow(m_, j);
                CreateSTL();
                pause();
            }
        }
        pause();
    }
    if (exporting) {
        m_.ExportAlles = false;
        host_.openFolder(m_.myAbsExportPfad);
    }
}

void Engine::OpenAllStreamsInNewWindow()
{
    runBatch(Filter::All, false);
}

ExportReport Engine::ExportAll()
{
    report_ = {};
    runBatch(Filter::All, true);
    return std::exchange(report_, {});
}

void Engine::OpenAllLanguagesInNewWindow()
{
    runBatch(Filter::Language, false);
}

ExportReport Engine::ExportAllLanguages()
{
    report_ = {};
    runBatch(Filter::Language, true);
    return std::exchange(report_, {});
}

void Engine::OpenStreamXOfEachTrackInNewWindow()
{
    runBatch(Filter::StreamNumber, false);
}

ExportReport Engine::ExportStreamXOfEachTrackInNewWindow()
{
    report_ = {};
    runBatch(Filter::StreamNumber, true);
    return std::exchange(report_, {});
}

} // namespace quendrix
