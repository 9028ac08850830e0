// quendrix-bench-probe MODE FILE [FOLDER]: one benchmark scenario in a fresh process. Prints
// "key=value" lines: the times of the steps in milliseconds and the peak resident memory of this
// process (VmHWM) in kB.
//
//   floor FILE          pugixml load_file with the default flags into a DOM, nothing else
//   load FILE           Engine::loadFile as a stream: read, clips decoded on the way, batch lists
//   load-tree FILE      Engine::loadFile through the document tree: parse, walk, DOM released
//   steps FILE          a load, then the list steps and the build of the largest stream, repeated
//   export FILE FOLDER  a load, then Engine::ExportAll into FOLDER
//   export-tree FILE FOLDER  the same with the load through the document tree

#include "engine.h"
#include "i18n/translations.h"

#include <QCoreApplication>
#include <QFile>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <vector>

using namespace quendrix;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point end = Clock::now())
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

qint64 peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void print(const char *key, double value)
{
    std::printf("%s=%.3f\n", key, value);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Notes when the load passes its landmarks, answers "replace" to every collision and spends what
// a front end spends on a yield: pending events are processed.
class ProbeHost : public Host {
public:
    Clock::time_point parsed, queried, loaded;
    int yields = 0;
    int files = 0;
    double hostMs = 0; // time spent in progress updates and yields

    void documentOpened(const QString &, const QString &, const QString &) override { parsed = Clock::now(); }
    void setClipCountText(const QString &) override { queried = Clock::now(); }
    void closeProgress(ProgressWindow window) override
    {
        if (window == ProgressWindow::Loading)
            loaded = Clock::now();
    }
    void showProgress(ProgressWindow, const ProgressState &state) override
    {
        const auto start = Clock::now();
        shown_ = state.title + state.text; // what a window would copy into its labels
        hostMs += msSince(start);
    }
    void yieldToEvents() override
    {
        const auto start = Clock::now();
        ++yields;
        QCoreApplication::processEvents();
        hostMs += msSince(start);
    }
    CollisionChoice askCollision(const QString &, const QString &) override { return CollisionChoice::Replace; }
    void fileExported(const QString &) override { ++files; }

private:
    QString shown_;
};

bool load(Engine &engine, ProbeHost &host, const QString &file)
{
    const auto start = Clock::now();
    const LoadResult result = engine.loadFile(file);
    const auto end = Clock::now();
    if (!result.ok()) {
        std::fprintf(stderr, "quendrix-bench-probe: %s: %s\n", qPrintable(file), qPrintable(result.message));
        return false;
    }
    print("parse_ms", msSince(start, host.parsed));
    print("query_ms", msSince(host.parsed, host.queried));
    print("walk_ms", msSince(host.parsed, host.loaded));
    print("load_ms", msSince(start, end));
    print("clips", result.clips);
    print("yields", host.yields);
    print("yield_ms", host.hostMs);
    return true;
}

int floor(const QString &file)
{
    const auto start = Clock::now();
    {
        pugi::xml_document doc;
        if (!doc.load_file(QFile::encodeName(file).constData()))
            return 1;
        print("floor_ms", msSince(start));
        print("floor_peak_kb", double(peakKb()));
    }
    print("floor_free_ms", msSince(start));
    return 0;
}

int steps(const QString &file)
{
    ProbeHost host;
    Engine engine(host);
    if (!load(engine, host, file))
        return 1;
    constexpr int kRepeats = 15;
    ClipModel &m = engine.model();

    // The list steps as a front end runs them after a load: languages, stream numbers and the
    // streams of every track (the first of these builds the clip index).
    std::vector<double> lists;
    for (int r = 0; r < kRepeats; ++r) {
        engine.modelChanged();
        const auto start = Clock::now();
        qsizetype rows = engine.languageRows().size() + engine.streamNumberRows().size();
        for (const QString &track : engine.trackRows())
            rows += engine.streamRows(track).size();
        lists.push_back(msSince(start));
        if (rows == 0)
            return 1;
    }
    print("lists_ms", median(lists));

    // The largest stream, then its build into an output window, repeated.
    QString bestTrack, bestStream;
    int bestClips = -1;
    for (const QString &track : engine.trackRows())
        for (const QString &stream : engine.streamRows(track)) {
            m.currentTrackName = track;
            m.currrentStreamName = stream;
            engine.CreateSTL();
            if (m.myClipNumberInStream.toInt() > bestClips) {
                bestClips = m.myClipNumberInStream.toInt();
                bestTrack = track;
                bestStream = stream;
            }
        }
    m.currentTrackName = bestTrack;
    m.currrentStreamName = bestStream;
    std::vector<double> builds;
    for (int r = 0; r < kRepeats; ++r) {
        const auto start = Clock::now();
        engine.CreateSTL();
        builds.push_back(msSince(start));
    }
    print("stream_clips", bestClips);
    print("stream_ms", median(builds));
    return 0;
}

int exportAll(const QString &file, const QString &folder, bool streaming)
{
    ProbeHost host;
    auto engine = std::make_unique<Engine>(host);
    engine->setStreamingReader(streaming);
    if (!load(*engine, host, file))
        return 1;
    print("load_peak_kb", double(peakKb()));
    engine->setExportFolder(folder);
    auto start = Clock::now();
    const ExportReport report = engine->ExportAll();
    print("export_ms", msSince(start));
    print("files", host.files);
    print("export_peak_kb", double(peakKb()));
    // What a process spends on releasing the clip model when it ends.
    start = Clock::now();
    engine.reset();
    print("teardown_ms", msSince(start));
    return report.allWritten() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    installTranslation(app);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const QString file = args.value(2);
    if (mode == u"floor" && args.size() == 3)
        return floor(file);
    if ((mode == u"load" || mode == u"load-tree") && args.size() == 3) {
        ProbeHost host;
        Engine engine(host);
        engine.setStreamingReader(mode == u"load");
        if (!load(engine, host, file))
            return 1;
        print("load_peak_kb", double(peakKb()));
        return 0;
    }
    if (mode == u"steps" && args.size() == 3)
        return steps(file);
    if ((mode == u"export" || mode == u"export-tree") && args.size() == 4)
        return exportAll(file, args[3], mode == u"export");
    std::fprintf(stderr, "usage: quendrix-bench-probe floor|load|load-tree|steps FILE, or export|export-tree FILE FOLDER\n");
    return 2;
}
