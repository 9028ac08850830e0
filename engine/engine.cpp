/*
 * Wires the Engine to its progress sink, questions and load listener. It keeps a clip index cached
 * against the model's clip count and passes pacing on to the sink, so loads and builds share one
 * interval.
 */
#include "engine.h"

#include <QDir>

namespace quendrix {

void LoadListener::documentOpened(const QString &, const QString &, const QString &) {}
void LoadListener::documentText(const QString &) {}
void LoadListener::clipsFound(int) {}
void LoadListener::listsReady(const DocumentLists &) {}

namespace {
LoadListener &nobody()
{
    // One shared listener with every default stands in when none is given, so the engine never
    // tests for a missing listener.
    static LoadListener quiet;
    return quiet;
}
} // namespace

Engine::Engine(ProgressSink &progress, Questions &questions, LoadListener *listener)
    : progress_(progress), questions_(questions), listener_(listener ? *listener : nobody())
{
}

Engine::~Engine() = default;

void Engine::modelChanged()
{
    indexedClips_ = -1;
}

void Engine::setYieldInterval(int ms)
{
    progress_.setInterval(ms);
}

const StreamIndex &Engine::index() const
{
    // The cache is checked only by clip count, so edits that keep maxID need modelChanged() to
    // force a rebuild.
    if (indexedClips_ != m_.maxID) {
        index_ = StreamIndex(m_);
        indexedClips_ = m_.maxID;
    }
    return index_;
}

const QList<int> &Engine::clipsOfTrack(const QString &track) const
{
    return index().trackClips(track);
}

bool Engine::due() const
{
    return progress_.due();
}

void Engine::progress(ProgressWindow w, bool force)
{
    progress_.update(w, loading_, force);
}

void Engine::pause()
{
    progress_.pause();
}

void Engine::setExportFolder(const QString &folder)
{
    m_.myAbsParentFolder = QDir::cleanPath(folder);
    m_.myAbsExportPfad = m_.myAbsParentFolder;
    // cleanPath drops a trailing slash, so the export path gets one back; "/out/" gives parent
    // "/out" and export "/out/".
    if (!m_.myAbsExportPfad.endsWith(QLatin1Char('/')))
        m_.myAbsExportPfad += QLatin1Char('/');
}

} // namespace quendrix
