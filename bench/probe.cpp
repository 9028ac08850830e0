// quendrix-bench-probe MODE FILE [FOLDER]: one benchmark scenario in a fresh process. Prints
// "key=value" lines: the times of the steps in milliseconds and the peak resident memory of this
// process (VmHWM) in kB.
//
//   floor FILE          pugixml load_file with the default flags into a DOM, nothing else
//   load FILE           Engine::loadFile as a stream: read, clips decoded on the way, batch lists
//   load-tree FILE      Engine::loadFile through the document tree: parse, walk, DOM released
//   steps FILE          a load, then the list steps and the build of the largest stream, repeated
//   export FILE FOLDER  a load, then every stream exported into FOLDER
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
class ProbeHost : public ProgressSink, public Questions, public LoadListener {
public:
    Clock::time_point parsed, queried, loaded;
    int yields = 0;
    double hostMs = 0; // time spent in progress updates and yields

    void documentOpened(const QString &, const QString &, const QString &) override { parsed = Clock::now(); }
    void clipsFound(int) override { queried = Clock::now(); }
    void close(ProgressWindow window) override
    {
        if (window == ProgressWindow::Loading)
            loaded = Clock::now();
    }
    void show(ProgressWindow, const ProgressState &state) override
    {
        const auto start = Clock::now();
        shown_ = state.title + state.text; // what a window would copy into its labels
        hostMs += msSince(start);
    }
    void yield() override
    {
        const auto start = Clock::now();
        ++yields;
        QCoreApplication::processEvents();
        hostMs += msSince(start);
    }
    CollisionChoice askCollision(const QString &, const QString &) override { return CollisionChoice::Replace; }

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
    Engine engine(host, host, &host);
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

    // The largest stream, then its build for an output window, repeated.
    StreamRef best;
    int bestClips = -1;
    const BuildOptions options;
    for (const QString &track : engine.trackRows())
        for (const QString &stream : engine.streamRows(track)) {
            const BuiltScript built = buildStream(m, engine.index(), {track, stream}, options, &host);
            if (built.clips > bestClips) {
                bestClips = built.clips;
                best = {track, stream};
            }
        }
    std::vector<double> builds;
    for (int r = 0; r < kRepeats; ++r) {
        const auto start = Clock::now();
        const BuiltScript built = buildStream(m, engine.index(), best, options, &host);
        builds.push_back(msSince(start));
        if (built.clips != bestClips)
            return 1;
    }
    print("stream_clips", bestClips);
    print("stream_ms", median(builds));
    return 0;
}

int exportAll(const QString &file, const QString &folder, bool streaming)
{
    ProbeHost host;
    auto engine = std::make_unique<Engine>(host, host, &host);
    engine->setStreamingReader(streaming);
    if (!load(*engine, host, file))
        return 1;
    print("load_peak_kb", double(peakKb()));
    engine->setExportFolder(folder);
    auto start = Clock::now();
    // The export run of every stream, as the desktop's Export All makes it.
    const ClipModel &m = engine->model();
    BuildOptions options;
    options.forExport = true;
    CommandReport report;
    for (const StreamRef &stream : selectStreams(m, engine->index(), BatchMode::All)) {
        const BuiltScript built = buildStream(m, engine->index(), stream, options, &host);
        report.add(built, exportScript(built, m.myAbsExportPfad, host));
        host.pause();
    }
    print("export_ms", msSince(start));
    print("files", int(std::count_if(report.results.cbegin(), report.results.cend(),
                                     [](const SaveResult &r) { return r.status == SaveStatus::Written; })));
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
        Engine engine(host, host, &host);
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
