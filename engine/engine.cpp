#include "engine.h"

#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/stlfile.h"
#include "platform/platform.h"
#include "stl/stlbuilder.h"

#include <QDir>
#include <QFileInfo>

namespace quendrix {

// Progress of the engine's own work goes to the host's progress windows.
class Engine::HostSink final : public ProgressSink {
public:
    explicit HostSink(Host &host) : host_(host) {}
    void show(ProgressWindow window, const ProgressState &state) override { host_.showProgress(window, state); }
    void close(ProgressWindow window) override { host_.closeProgress(window); }
    void yield() override { host_.yieldToEvents(); }

private:
    Host &host_;
};

// The questions of the engine's exports go to the host, which tells of every file written.
class Engine::HostQuestions final : public Questions {
public:
    explicit HostQuestions(Host &host) : host_(host) {}
    CollisionChoice askCollision(const QString &message, const QString &explanation) override
    {
        return host_.askCollision(message, explanation);
    }
    QString askExportFileName(const QString &suggestedName) override { return host_.askExportFileName(suggestedName); }
    void alert(const QString &text) override { host_.alert(text); }
    void setBusy(bool busy) override { host_.setBusy(busy); }

private:
    Host &host_;
};

Engine::Engine(Host &host)
    : host_(host), sink_(std::make_unique<HostSink>(host)), questions_(std::make_unique<HostQuestions>(host))
{
}

void Engine::setYieldInterval(int ms)
{
    sink_->setInterval(ms);
}

Engine::~Engine() = default;

void Engine::modelChanged()
{
    indexedClips_ = -1;
}

const StreamIndex &Engine::ensureIndex() const
{
    if (indexedClips_ != m_.maxID) {
        index_ = StreamIndex(m_);
        indexedClips_ = m_.maxID;
    }
    return index_;
}

const QList<int> &Engine::clipsOfTrack(const QString &track) const
{
    return ensureIndex().trackClips(track);
}

const QList<int> &Engine::selectedClips() const
{
    return ensureIndex().clips({m_.currentTrackName, m_.currrentStreamName});
}

bool Engine::due() const
{
    return sink_->due();
}

void Engine::progress(ProgressWindow w, bool force)
{
    sink_->update(w, w == ProgressWindow::Loading ? loading_ : building_, force);
}

void Engine::pause()
{
    sink_->pause();
}

BuildOptions Engine::buildOptions() const
{
    BuildOptions options;
    options.separator = m_.myTrennZeichen;
    options.when = buildTime_;
    options.account = accountName_;
    options.forExport = m_.ExportAlles;
    return options;
}

void Engine::keepBuild(BuiltScript &built)
{
    // A stream without clips keeps the names of the build before.
    if (built.clips > 0) {
        m_.myTrackName = built.track;
        m_.mySreamNr = built.streamNr;
        m_.myLanguage = built.language;
        m_.myClipNumberInStream = built.clipCount;
    } else {
        built.track = m_.myTrackName;
        built.streamNr = m_.mySreamNr;
        built.language = m_.myLanguage;
        built.clipCount = m_.myClipNumberInStream;
    }
    m_.myHeaderString = built.header;
    m_.mySTLSring = built.body;
    m_.myFinalSTLString = built.text;
}

void Engine::CreateSTL()
{
    m_.myHeaderString.clear();
    m_.mySTLSring.clear();
    BuiltScript built = buildStream(m_, ensureIndex(), {m_.currentTrackName, m_.currrentStreamName},
                                    buildOptions(), sink_.get());
    keepBuild(built);
    if (m_.ExportAlles)
        report_.results.append(bSave());
    else
        host_.openOutputWindow(built.outputWindowData());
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
    d.outputFormat = &stlFormat();
    return d;
}

SaveResult Engine::bSave()
{
    BuiltScript built;
    built.format = &stlFormat();
    built.text = m_.myFinalSTLString;
    built.disc = m_.myDiscName;
    built.track = m_.myTrackName;
    built.streamNr = m_.mySreamNr;
    const SaveResult result = exportScript(built, m_.myAbsExportPfad, *questions_);
    if (result.status == SaveStatus::Written)
        host_.fileExported(result.path);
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
