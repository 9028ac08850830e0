// quendrix-bench: generates item descriptions of several sizes with quendrix-gen, runs every
// scenario of quendrix-bench-probe, the bare pugixml process and quendrix-cli on each of them a few
// times (each run a fresh process, started through quendrix-bench-run) and prints the medians as
// Markdown tables, every figure next to the bare pugixml parse of the same file.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Tables and the machine line go to stdout, while progress and failures go to stderr, so the
// Markdown can be redirected into a file on its own.
QTextStream out(stdout);
QTextStream err(stderr);

// One generated description and everything measured on it. generate fills mb, clips and streams
// from the finished file and the generator's summary. record appends to samples once per run, and
// the report functions only read medians, minimums and ratios out of samples.
struct Input {
    QString name;     // file name in the work folder
    QString label;    // first column of the tables
    QStringList args; // quendrix-gen options
    bool series = false; // part of the growth comparison
    // Size of the file actually written, in units of 1048576 bytes, not the size that was asked of
    // the generator.
    double mb = 0;
    int clips = 0;
    int streams = 0;
    // Keys join the scenario and the runner's key, as in "load.parse_ms". Entry k of a list is the
    // k-th run that succeeded for that scenario, because a failed run appends nothing.
    QMap<QString, QList<double>> samples; // "scenario.key" -> one value per run
};

// Every helper program is looked up in the folder of this executable.
QString tool(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// Runs `program` through quendrix-bench-run; the "key=value" lines of both, or an empty map on failure.
QMap<QString, double> measure(const QString &program, const QStringList &args, bool quiet = false)
{
    QProcess p;
    QStringList runArgs;
    // "--quiet" is placed in front of the program name, so it goes to quendrix-bench-run and not
    // to the measured program.
    if (quiet)
        runArgs << QStringLiteral("--quiet");
    runArgs << program << args;
    // Only stdout is read back; the stderr of the runner and of the measured program goes straight
    // to this process's stderr.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(tool(QStringLiteral("quendrix-bench-run")), runArgs);
    // Waits with no timeout. A failure to start, or a non-zero exit of the runner itself, yields
    // an empty map.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        err << "quendrix-bench: cannot run " << program << '\n';
        return {};
    }
    QMap<QString, double> values;
    // Each line is split at its first '='. Lines without one, or starting with one, are skipped.
    // For example "wall_ms=12.5" becomes wall_ms → 12.5, and a text value reads as 0.
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), line.mid(eq + 1).toDouble());
    }
    // The measured program's own status comes back under "exit". A missing exit line reads as -1,
    // so it fails like a non-zero status.
    if (values.value(QStringLiteral("exit"), -1) != 0) {
        err << "quendrix-bench: " << program << ' ' << args.join(QLatin1Char(' ')) << " failed\n";
        return {};
    }
    // The map still holds "exit", so record also keeps a "scenario.exit" list.
    return values;
}

// Prefixes every key with the scenario: scenario "load" and key "parse_ms" append to
// "load.parse_ms". An empty map from a failed measure records nothing.
void record(Input &in, const QString &scenario, const QMap<QString, double> &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        in.samples[scenario + QLatin1Char('.') + it.key()].append(it.value());
}

// Median over every recorded run, or 0 for a key never recorded. For example, [3,1,2] sorts to
// [1,2,3] and gives 2; [4,1,3,2] gives (2+3)/2 = 2.5.
double median(const Input &in, const QString &key)
{
    // QMap::value returns a copy, so sorting here leaves the stored run order untouched.
    QList<double> v = in.samples.value(key);
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Writes the description of `in` unless the work folder has it from an earlier run with the same options.
bool generate(Input &in, const QDir &work)
{
    const QString path = work.filePath(in.name);
    const QString sidecar = path + QStringLiteral(".gen");
    QFile info(sidecar);
    QString summary;
    // The file is reused only when it and its sidecar both exist and the sidecar's first line
    // equals the current options. Otherwise summary stays empty and the file is generated again.
    if (QFileInfo::exists(path) && info.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(info.readAll()).split(QLatin1Char('\n'));
        if (lines.value(0) == in.args.join(QLatin1Char(' ')))
            summary = lines.value(1);
        info.close();
    }
    if (summary.isEmpty()) {
        err << "generating " << path << " ...\n";
        // Flushed so this line appears before anything the generator writes to the shared stderr.
        err.flush();
        QProcess gen;
        gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The output path follows the generator options as the last argument.
        gen.start(QStringLiteral(QUENDRIX_GEN), QStringList(in.args) << path);
        if (!gen.waitForFinished(-1) || gen.exitCode() != 0)
            return false;
        summary = QString::fromUtf8(gen.readAllStandardOutput()).trimmed();
        // The sidecar is written only after the generator succeeded. Failing to write it fails the
        // whole generation, so the summary never goes unrecorded.
        if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        info.write((in.args.join(QLatin1Char(' ')) + QLatin1Char('\n') + summary + QLatin1Char('\n')).toUtf8());
    }
    // "<file>: T tracks, S streams, C clips, B bytes"
    const QStringList words = summary.mid(summary.lastIndexOf(QLatin1String(": ")) + 2).split(QLatin1Char(' '));
    // The summary tail splits into words: "8 tracks, 64 streams, 1200 clips, …" gives word 2 = 64
    // streams and word 4 = 1200 clips. Missing words read as 0.
    in.streams = words.value(2).toInt();
    in.clips = words.value(4).toInt();
    in.mb = QFileInfo(path).size() / 1048576.0;
    return true;
}

// Removes the folder with its contents and creates it again, empty. A folder that does not exist
// yet is simply created.
bool clearFolder(const QString &path)
{
    QDir dir(path);
    return dir.removeRecursively() && QDir().mkpath(path);
}

// Precision falls as the value grows: 250.4 gives "250 ms", 12.34 gives "12.3 ms" and 3.456 gives
// "3.46 ms".
QString ms(double v)
{
    if (v >= 100)
        return QString::number(v, 'f', 0) + QStringLiteral(" ms");
    if (v >= 10)
        return QString::number(v, 'f', 1) + QStringLiteral(" ms");
    return QString::number(v, 'f', 2) + QStringLiteral(" ms");
}

// Takes kB, as reported for resident memory. 204800 kB gives "200 MB", with no decimals.
QString mb(double kb)
{
    return QString::number(kb / 1024.0, 'f', 0) + QStringLiteral(" MB");
}

QString ratio(double v, double floor)
{
    if (floor <= 0)
        return QString();
    const double r = v / floor;
    return QStringLiteral(" (") + (r < 0.1 ? QString::number(r, 'g', 2) : QString::number(r, 'f', 2))
           + QStringLiteral("×)");
}

// Reads the Linux /proc files. A file or line that is not found leaves that part of the text
// empty.
QString machine()
{
    QString cpu, memory;
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly))
        for (const QByteArray &line : cpuinfo.readAll().split('\n'))
            if (line.startsWith("model name")) {
                cpu = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly))
        for (const QByteArray &line : meminfo.readAll().split('\n'))
            if (line.startsWith("MemTotal:")) {
                // Skips the nine characters of "MemTotal:" and takes the kB figure: 16318480 kB /
                // 1048576 gives "15.6 GiB".
                memory = QString::number(line.mid(9).trimmed().split(' ').value(0).toDouble() / 1048576.0, 'f', 1)
                         + QStringLiteral(" GiB");
                break;
            }
    return QStringLiteral("%1 × %2, %3 memory, %4, Qt %5")
        .arg(QThread::idealThreadCount())
        .arg(cpu, memory, QSysInfo::prettyProductName(), QString::fromLatin1(qVersion()));
}


// One run of every scenario on one description. Each measure call starts a fresh process, so no
// scenario inherits the caches or heap of another.
void runOnce(Input &in, const QDir &work)
{
    const QString file = work.filePath(in.name);
    const QString folder = work.filePath(QStringLiteral("out"));
    const QString probe = tool(QStringLiteral("quendrix-bench-probe"));

    // The two whole processes back to back, so that they meet the same machine.
    record(in, QStringLiteral("bare"), measure(tool(QStringLiteral("quendrix-bench-bare")), {file}));
    // The export folder is emptied so that quendrix-cli writes into an empty folder, not over the
    // files of the previous run.
    clearFolder(folder);
    record(in, QStringLiteral("cli"),
           measure(QStringLiteral(QUENDRIX_CLI),
                   {QStringLiteral("export"), file, QStringLiteral("--all"), QStringLiteral("--export-folder"), folder},
                   true));
    record(in, QStringLiteral("floor"), measure(probe, {QStringLiteral("floor"), file}));
    record(in, QStringLiteral("load"), measure(probe, {QStringLiteral("load"), file}));
    record(in, QStringLiteral("steps"), measure(probe, {QStringLiteral("steps"), file}));
    // Emptied again, because the quendrix-cli run just above filled it.
    clearFolder(folder);
    record(in, QStringLiteral("export"), measure(probe, {QStringLiteral("export"), file, folder}));
}

// The whole-process comparison on its own: in each round, for each description, the bare pugixml
// process, `quendrix-cli list` and `quendrix-cli export --all` one after another (and the same
// commands of another quendrix-cli, if given), so that every command meets the same machine.
struct Command {
    QString label;   // first column
    QString key;     // samples key
    QString program;
    // True selects "export --all" into a freshly emptied folder; false selects "list".
    bool exporting = false;
};

// 0 for an empty list, like medianOf.
double minimum(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Same rule as median, on a list given directly. The list is taken by value, so the caller's order
// is kept.
double medianOf(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Writes and flushes 1 MiB at a time into a file of the work folder until stopped: other work
// writing to the same disk, as on a shared machine.
class DiskWriter {
public:
    // The thread is started in the constructor body, after path_ and stop_ are initialised, so run
    // sees both ready. The path is encoded for the POSIX calls.
    explicit DiskWriter(const QString &path) : path_(QFile::encodeName(path))
    {
        thread_ = std::thread([this] { run(); });
    }
    // The loop checks stop_ only between blocks, so join waits out the current write and fdatasync
    // before the file is removed.
    ~DiskWriter()
    {
        stop_ = true;
        thread_.join();
        ::unlink(path_.constData());
    }
    DiskWriter(const DiskWriter &) = delete;
    DiskWriter &operator=(const DiskWriter &) = delete;

private:
    // If the file cannot be opened, the thread ends at once; the destructor still joins it and
    // unlinks the path.
    void run()
    {
        const QByteArray block(1 << 20, 'x');
        const int fd = ::open(path_.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return;
        int written = 0;
        while (!stop_) {
            // A short or failed write ends the loop, for example when the disk is full.
            if (::write(fd, block.constData(), size_t(block.size())) != block.size())
                break;
            ::fdatasync(fd);
            // 64 MiB, then from the start again.
            if (++written % 64 == 0)
                ::lseek(fd, 0, SEEK_SET);
        }
        ::close(fd);
    }
    QByteArray path_;
    // Atomic because the destructor's thread writes it while run reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// For example, 1500 gives "1.50 s" and 850 gives "850 ms".
QString seconds(double ms)
{
    return ms >= 1000 ? QString::number(ms / 1000, 'f', 2) + QStringLiteral(" s") : QString::number(ms, 'f', 0) + QStringLiteral(" ms");
}

// The same digits as ratio, but without the parentheses and leading space, for table cells of
// their own.
QString times(double r)
{
    return (r < 0.1 ? QString::number(r, 'g', 2) : QString::number(r, 'f', 2)) + QStringLiteral("×");
}

// The rounds come first and the report after, always returning 0. The samples reuse Input::samples
// under the keys "bare", "list", "export" and "other0", "other1", … for the extra programs.
int wholeProcesses(QList<Input> &inputs, const QDir &work, int rounds, const QStringList &others, bool disturb)
{
    QList<Command> commands = {{QStringLiteral("`list`"), QStringLiteral("list"), QStringLiteral(QUENDRIX_CLI), false},
                               {QStringLiteral("`export --all`"), QStringLiteral("export"), QStringLiteral(QUENDRIX_CLI), true}};
    for (qsizetype k = 0; k < others.size(); ++k) {
        // Made absolute so the program is started from that exact path, whatever the current
        // folder is.
        const QString name = QFileInfo(others[k]).absoluteFilePath();
        commands.append({QStringLiteral("`export --all`, ") + name, QStringLiteral("other%1").arg(k), name, true});
    }
    const QString folder = work.filePath(QStringLiteral("out"));
    // The writer, when asked for, runs across every round and is stopped before the report is
    // printed.
    std::unique_ptr<DiskWriter> writer;
    if (disturb)
        writer = std::make_unique<DiskWriter>(work.filePath(QStringLiteral("writer.tmp")));
    // Round-major order: in each round every description meets the bare parse and every command
    // one after another, so slow phases of the machine affect them alike.
    for (int r = 0; r < rounds; ++r) {
        err << "round " << (r + 1) << " of " << rounds << '\n';
        err.flush();
        for (Input &in : inputs) {
            const QString file = work.filePath(in.name);
            record(in, QStringLiteral("bare"), measure(tool(QStringLiteral("quendrix-bench-bare")), {file}));
            for (const Command &c : commands) {
                QStringList args;
                if (c.exporting) {
                    // Every export starts from an empty folder.
                    clearFolder(folder);
                    args = {QStringLiteral("export"), file, QStringLiteral("--all"), QStringLiteral("--export-folder"),
                            folder};
                } else {
                    args = {QStringLiteral("list"), file};
                }
                record(in, c.key, measure(c.program, args, true));
            }
        }
    }
    // Joins the writer thread and removes its file, so the disk load ends before the load average
    // is read.
    writer.reset();
    clearFolder(folder);

    out << "Machine: " << machine() << ", load average at the end: ";
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    // The first three fields of /proc/loadavg are the 1, 5 and 15 minute load averages.
    if (loadavg.open(QIODevice::ReadOnly))
        out << QString::fromUtf8(loadavg.readAll().split(' ').mid(0, 3).join(' '));
    // The two trailing spaces make a Markdown line break.
    out << (disturb ? ", another program writing and flushing 1 MiB at a time meanwhile" : "") << ".  \n";
    out << rounds << " interleaved rounds, each run a fresh process. Ratios are to the bare pugixml process "
           "on the same file in the same round; min and median over the rounds.\n\n";
    out << "| description | command | bare: wall min / median | wall min / median | ratio min / median | bare: peak "
           "| peak | memory ratio |\n|---|---|---:|---:|---:|---:|---:|---:|\n";
    for (const Input &in : inputs) {
        const QList<double> bareWall = in.samples.value(QStringLiteral("bare.wall_ms"));
        const QList<double> barePeak = in.samples.value(QStringLiteral("bare.maxrss_kb"));
        for (const Command &c : commands) {
            const QList<double> wall = in.samples.value(c.key + QStringLiteral(".wall_ms"));
            const QList<double> peak = in.samples.value(c.key + QStringLiteral(".maxrss_kb"));
            QList<double> ratios;
            // Pairs the k-th run of the command with the k-th bare run of the same description,
            // over the shorter list. For example, wall [300,320] and bare [100,110] give ratios
            // [3.00, 2.91], so min 2.91 and median 2.95.
            for (qsizetype k = 0; k < std::min(wall.size(), bareWall.size()); ++k)
                ratios.append(bareWall[k] > 0 ? wall[k] / bareWall[k] : 0);
            // The memory ratio below is the ratio of the two medians, not a median of per-round
            // ratios.
            out << "| " << QString::number(in.mb, 'f', 0) << " MB | " << c.label << " | " << seconds(minimum(bareWall))
                << " / " << seconds(medianOf(bareWall)) << " | " << seconds(minimum(wall)) << " / "
                << seconds(medianOf(wall)) << " | " << times(minimum(ratios)) << " / " << times(medianOf(ratios))
                << " | " << QString::number(medianOf(barePeak) / 1024, 'f', 1) << " MiB | "
                << QString::number(medianOf(peak) / 1024, 'f', 1) << " MiB | "
                << times(medianOf(barePeak) > 0 ? medianOf(peak) / medianOf(barePeak) : 0) << " |\n";
        }
    }
    // Linear growth keeps the time and the memory above start-up per MB level from size to size.
    if (inputs.size() >= 2) {
        out << "\nPer MB of description (medians):\n\n| command |";
        for (const Input &in : inputs)
            out << ' ' << QString::number(in.mb, 'f', 0) << " MB |";
        out << " largest ÷ smallest |\n|---|";
        // One alignment cell per description plus one for the last column; the command column
        // already has its "|---|".
        for (qsizetype k = 0; k <= inputs.size(); ++k)
            out << "---:|";
        out << '\n';
        // Two rows for the bare parse, then a wall row and a peak row for each command.
        QList<std::pair<QString, QString>> rows = {{QStringLiteral("bare parse, wall"), QStringLiteral("bare.wall_ms")},
                                                   {QStringLiteral("bare parse, peak"), QStringLiteral("bare.maxrss_kb")}};
        for (const Command &c : commands) {
            rows.append({c.label + QStringLiteral(", wall"), c.key + QStringLiteral(".wall_ms")});
            rows.append({c.label + QStringLiteral(", peak"), c.key + QStringLiteral(".maxrss_kb")});
        }
        for (const auto &[label, key] : rows) {
            const bool memory = key.endsWith(QLatin1String("_kb"));
            QList<double> rates;
            out << "| " << label << " |";
            for (const Input &in : inputs) {
                // The median divided by the file size: 400 ms over 100 MB gives 4.00 ms. For
                // peaks, kB per MB is shown in MiB.
                const double rate = medianOf(in.samples.value(key)) / in.mb;
                rates.append(rate);
                out << ' ' << (memory ? QString::number(rate / 1024, 'f', 3) + QStringLiteral(" MiB")
                                      : QString::number(rate, 'f', 2) + QStringLiteral(" ms"))
                    << " |";
            }
            // The last column divides the last description's rate by the first one's, in the order
            // of --sizes. The result is 0 when the first rate is 0.
            out << ' ' << QString::number(rates.first() > 0 ? rates.last() / rates.first() : 0, 'f', 2) << " |\n";
        }
    }
    out.flush();
    return 0;
}

// Prints the step table, peak memory, whole processes, growth and yields from medians. Every step
// is shown next to its ratio to the bare parse of the same file.
void report(const QList<Input> &inputs, int repeats)
{
    out << "Machine: " << machine() << "  \n";
    out << "Medians of " << repeats << " runs, each in a fresh process. Ratios (×) are to the bare pugixml "
           "parse of the same file: `load_file` with the default flags into a DOM.\n\n";

    out << "| description | MB | clips | streams | pugixml parse (floor) | parse | walk | of which the search "
           "| list steps | largest stream | every stream | whole load |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const Input &in : inputs) {
        // The floor is the probe's pugixml parse. Each step in the row is divided by it.
        const double floor = median(in, QStringLiteral("floor.floor_ms"));
        out << "| " << in.label << " | " << QString::number(in.mb, 'f', 1) << " | " << in.clips << " | "
            << in.streams << " | " << ms(floor) << " | "
            << ms(median(in, QStringLiteral("load.parse_ms"))) << ratio(median(in, QStringLiteral("load.parse_ms")), floor) << " | "
            << ms(median(in, QStringLiteral("load.walk_ms"))) << ratio(median(in, QStringLiteral("load.walk_ms")), floor) << " | "
            << ms(median(in, QStringLiteral("load.query_ms"))) << ratio(median(in, QStringLiteral("load.query_ms")), floor) << " | "
            << ms(median(in, QStringLiteral("steps.lists_ms"))) << ratio(median(in, QStringLiteral("steps.lists_ms")), floor) << " | "
            << ms(median(in, QStringLiteral("steps.stream_ms"))) << ratio(median(in, QStringLiteral("steps.stream_ms")), floor)
            << ", " << int(median(in, QStringLiteral("steps.stream_clips"))) << " clips | "
            << ms(median(in, QStringLiteral("export.export_ms"))) << ratio(median(in, QStringLiteral("export.export_ms")), floor) << " | "
            << ms(median(in, QStringLiteral("load.load_ms"))) << ratio(median(in, QStringLiteral("load.load_ms")), floor) << " |\n";
    }

    out << "\nPeak resident memory (VmHWM of a fresh process per scenario):\n\n";
    out << "| description | pugixml parse (floor) | load | load and export every stream |\n";
    out << "|---|---:|---:|---:|\n";
    for (const Input &in : inputs) {
        const double floor = median(in, QStringLiteral("floor.floor_peak_kb"));
        out << "| " << in.label << " | " << mb(floor) << " | "
            << mb(median(in, QStringLiteral("load.load_peak_kb"))) << ratio(median(in, QStringLiteral("load.load_peak_kb")), floor) << " | "
            << mb(median(in, QStringLiteral("export.export_peak_kb"))) << ratio(median(in, QStringLiteral("export.export_peak_kb")), floor)
            << " |\n";
    }

    out << "\nWhole processes, start to exit: `quendrix-bench-bare FILE` (pugixml parse only) against "
           "`quendrix-cli export FILE --all --export-folder DIR`:\n\n";
    out << "| description | bare parse: time | peak | quendrix-cli export --all: time | peak |\n";
    out << "|---|---:|---:|---:|---:|\n";
    // Here the ratios are to the bare process, start to exit, not to the in-process floor.
    for (const Input &in : inputs) {
        const double t = median(in, QStringLiteral("bare.wall_ms"));
        const double m = median(in, QStringLiteral("bare.maxrss_kb"));
        out << "| " << in.label << " | " << ms(t) << " | " << mb(m) << " | "
            << ms(median(in, QStringLiteral("cli.wall_ms"))) << ratio(median(in, QStringLiteral("cli.wall_ms")), t) << " | "
            << mb(median(in, QStringLiteral("cli.maxrss_kb"))) << ratio(median(in, QStringLiteral("cli.maxrss_kb")), m) << " |\n";
    }

    // Only the main series, whose descriptions differ in size alone. The wide and long
    // descriptions would break the per-MB comparison.
    QList<const Input *> series;
    for (const Input &in : inputs)
        if (in.series)
            series.append(&in);
    if (series.size() >= 2) {
        // Linear growth keeps the cost per MB (per clip for a stream's build) the same at every size.
        out << "\nGrowth: each figure per MB of description (per clip for the build of the largest stream). "
               "Linear work keeps it level from size to size; the last column is the largest size against the "
               "smallest.\n\n";
        out << "| figure |";
        for (const Input *in : series)
            out << ' ' << QString::number(in->mb, 'f', 0) << " MB |";
        out << " largest ÷ smallest |\n|---|";
        // One alignment cell per size; the last one is written after the loop.
        for (qsizetype k = 0; k < series.size(); ++k)
            out << "---:|";
        out << "---:|\n";
        const QList<std::pair<QString, QString>> figures = {
            {QStringLiteral("pugixml parse (floor)"), QStringLiteral("floor.floor_ms")},
            {QStringLiteral("parse"), QStringLiteral("load.parse_ms")},
            {QStringLiteral("walk"), QStringLiteral("load.walk_ms")},
            {QStringLiteral("list steps"), QStringLiteral("steps.lists_ms")},
            {QStringLiteral("every stream"), QStringLiteral("export.export_ms")},
            {QStringLiteral("largest stream, per clip"), QStringLiteral("steps.stream_ms")},
            {QStringLiteral("quendrix-cli export --all, whole process"), QStringLiteral("cli.wall_ms")},
            {QStringLiteral("bare parse, whole process"), QStringLiteral("bare.wall_ms")},
            {QStringLiteral("peak memory of the floor"), QStringLiteral("floor.floor_peak_kb")},
            {QStringLiteral("peak memory, load and export"), QStringLiteral("export.export_peak_kb")},
        };
        for (const auto &[label, key] : figures) {
            const bool memory = key.endsWith(QLatin1String("_kb"));
            // The stream build is shown per clip, in µs: 1000 × ms / clips. For example, 6 ms over
            // 1200 clips gives 5.00 µs. max(1.0, …) keeps a missing or zero clip count from
            // dividing by zero.
            const bool perClip = key == u"steps.stream_ms";
            QList<double> rates;
            out << "| " << label << " |";
            for (const Input *in : series) {
                const double v = median(*in, key);
                const double rate = perClip ? 1000 * v / std::max(1.0, median(*in, QStringLiteral("steps.stream_clips")))
                                            : v / in->mb;
                rates.append(rate);
                out << ' '
                    << (memory  ? QString::number(rate / 1024, 'f', 2) + QStringLiteral(" MB")
                        : perClip ? QString::number(rate, 'f', 2) + QStringLiteral(" µs")
                                  : QString::number(rate, 'f', 3) + QStringLiteral(" ms"))
                    << " |";
            }
            // Last size over first size, in --sizes order, as in the other growth table.
            out << ' ' << QString::number(rates.first() > 0 ? rates.last() / rates.first() : 0, 'f', 2) << " |\n";
        }
    }

    out << "\nYields to the host during a load (the probe's host copies the progress text and processes "
           "pending events at each):\n\n";
    out << "| description | yields | time in the host | share of the load |\n|---|---:|---:|---:|\n";
    for (const Input &in : inputs) {
        const double load = median(in, QStringLiteral("load.load_ms"));
        const double host = median(in, QStringLiteral("load.yield_ms"));
        // The share is 100 × host / load: 2 ms of a 400 ms load gives 0.50 %. A zero load time
        // gives 0.
        out << "| " << in.label << " | " << int(median(in, QStringLiteral("load.yields"))) << " | " << ms(host)
            << " | " << QString::number(load > 0 ? 100 * host / load : 0, 'f', 2) << " % |\n";
    }
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the engine's steps on generated item descriptions against a bare pugixml parse."));
    parser.addHelpOption();
    const QCommandLineOption repeatsOpt(QStringLiteral("repeats"), QStringLiteral("Runs of every scenario (default 5)."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption sizesOpt(QStringLiteral("sizes"),
                                      QStringLiteral("Sizes in MB of the main series (default 4,25,100)."),
                                      QStringLiteral("list"), QStringLiteral("4,25,100"));
    const QCommandLineOption workOpt(QStringLiteral("work"),
                                     QStringLiteral("Folder for the generated files and exports, kept for the next "
                                                    "run (default: quendrix-bench in the temporary folder)."),
                                     QStringLiteral("dir"), QDir::temp().filePath(QStringLiteral("quendrix-bench")));
    const QCommandLineOption seriesOnlyOpt(QStringLiteral("series-only"),
                                           QStringLiteral("Only the main series, not the long and wide streams."));
    const QCommandLineOption wholeOpt(
        QStringLiteral("whole"),
        QStringLiteral("Only whole processes: the bare parse, quendrix-cli list and export --all of the main series, in "
                       "interleaved rounds (--repeats of them), min and median of each."));
    const QCommandLineOption otherOpt(QStringLiteral("other-cli"),
                                      QStringLiteral("With --whole: the export --all of this quendrix-cli as well, in the "
                                                     "same rounds (another build, to compare); repeatable."),
                                      QStringLiteral("program"));
    const QCommandLineOption writerOpt(QStringLiteral("disk-writer"),
                                       QStringLiteral("With --whole: another thread writes and flushes 1 MiB at a time "
                                                      "into the work folder while the rounds run."));
    parser.addOptions({repeatsOpt, sizesOpt, workOpt, seriesOnlyOpt, wholeOpt, otherOpt, writerOpt});
    parser.process(app);

    // A bad --repeats exits with 2; failures to create or generate files exit with 1.
    bool ok = false;
    const int repeats = parser.value(repeatsOpt).toInt(&ok);
    if (!ok || repeats < 1) {
        err << "quendrix-bench: --repeats needs a positive number\n";
        return 2;
    }
    QList<Input> inputs;
    // Empty items are skipped, so "4,,25" gives 4 and 25. Each item goes as written into the file
    // name, the label and --size-mb. For example, "25" gives series-25mb.dspDisc.
    for (const QString &size : parser.value(sizesOpt).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        Input in;
        in.name = QStringLiteral("series-%1mb.dspDisc").arg(size);
        in.label = QStringLiteral("%1 MB, 8 tracks × 8 streams").arg(size);
        in.args = QStringList{QStringLiteral("--size-mb"), size, QStringLiteral("--tracks"), QStringLiteral("8"),
                              QStringLiteral("--streams"), QStringLiteral("8")};
        in.series = true;
        inputs.append(in);
    }
    // The wide and long descriptions are added only for the full benchmark; --series-only and
    // --whole both measure just the main series.
    if (!parser.isSet(seriesOnlyOpt) && !parser.isSet(wholeOpt)) {
        Input wide;
        wide.name = QStringLiteral("wide-25mb.dspDisc");
        wide.label = QStringLiteral("25 MB, 2 tracks × 32 streams");
        wide.args = QStringList{QStringLiteral("--size-mb"), QStringLiteral("25"), QStringLiteral("--tracks"),
                                QStringLiteral("2"), QStringLiteral("--streams"), QStringLiteral("32")};
        inputs.append(wide);
        Input longStream;
        longStream.name = QStringLiteral("long-5000.dspDisc");
        // No --size-mb here; the clip count decides the file size.
        longStream.label = QStringLiteral("1 track, 1 stream of 5,000 clips");
        longStream.args = QStringList{QStringLiteral("--tracks"), QStringLiteral("1"), QStringLiteral("--streams"),
                                      QStringLiteral("1"), QStringLiteral("--clips"), QStringLiteral("5000")};
        inputs.append(longStream);
    }

    // The folder is kept between invocations, so generate can reuse earlier files whose options
    // match.
    const QDir work(parser.value(workOpt));
    if (!QDir().mkpath(work.path())) {
        err << "quendrix-bench: cannot create " << work.path() << '\n';
        return 1;
    }
    // Every description is generated before any timing starts. Any failure stops the program
    // before it measures anything.
    for (Input &in : inputs)
        if (!generate(in, work)) {
            err << "quendrix-bench: cannot generate " << in.name << '\n';
            return 1;
        }
    // --other-cli and --disk-writer are read only on this path.
    if (parser.isSet(wholeOpt))
        return wholeProcesses(inputs, work, repeats, parser.values(otherOpt), parser.isSet(writerOpt));
    // Repeat-major order: each run goes through every description once before the next run starts.
    for (int r = 0; r < repeats; ++r) {
        err << "run " << (r + 1) << " of " << repeats << '\n';
        err.flush();
        for (Input &in : inputs)
            runOnce(in, work);
    }
    // The exports of the last run are removed before the report is printed.
    clearFolder(work.filePath(QStringLiteral("out")));
    report(inputs, repeats);
    return 0;
}
