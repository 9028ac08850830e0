// quendrix-cli: item descriptions in, Spruce STL scripts out, from the command line.

#include "api/batchexport.h"
#include "clihost.h"
#include "engine.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "i18n/translations.h"
#include "output/scriptfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdio>
#include <optional>

using namespace quendrix;
using namespace quendrix::cli;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The manual page (packaging/manpages.txt) and the bash completion
// (packaging/quendrix-cli.bash-completion) name the same commands, options and values as this
// text; tst_manpages and tst_completion compare them, so a change here goes there too.
// FORMATS stands for the ids of formats.def joined by "|".
const char kHelp[] = R"HELP(Usage: quendrix-cli COMMAND FILE... [OPTIONS]

Reads DVD Studio Pro 4.x item descriptions (.dspDisc, .dspTrack, .xml) and writes
the subtitle streams in them as Spruce STL, SubRip, WebVTT or ASS scripts.

Commands:
  list FILE [--json]
      Shows the disc name, format, frame rate, the number of subtitle clips found,
      every video track with its subtitle streams, the languages and the stream
      numbers.
      Example: quendrix-cli list "Summer Trip.dspDisc" --json

  convert FILE --track TRACK --stream "S (L)" [--format FORMATS] [--separator tab|space|none]
              [--output PATH]
      Builds the script of one subtitle stream. Without --output the script goes to
      standard output as the file would hold it, without a byte-order mark (STL: UTF-8
      with carriage-return line ends); with --output it is written to PATH.
      Example: quendrix-cli convert movie.dspDisc --track "Main Movie" --stream "1 (English)"

  export FILE... (--all | --language LANG | --stream-number ID | --track TRACK --stream "S (L)")
              [--format FORMATS] [--separator tab|space|none] [--export-folder DIR]
              [--if-exists error|replace|skip] [--json]
      Writes files named DISC-TrkTRACK-StrNR.EXT (EXT: the format's extension) into the
      export folder (by default the folder of each FILE): every stream of every track
      (--all), every stream of one language (--language), stream ID of every track
      (--stream-number) or one stream. Prints the path of each file written. An existing
      file is reported and kept (error, the default), overwritten (replace) or left alone
      silently (skip). Several descriptions are exported one after the other; one that
      fails to load, or lacks what is asked for, is reported and the others still run.
      With --json the paths are replaced by one JSON report of every description and of
      every file written, skipped or failed.
      Example: quendrix-cli export movie.dspDisc extras.dspTrack --language German --format srt

Options:
  --format FORMATS    the format written (default: stl): Spruce STL, SubRip,
                              WebVTT or Advanced SubStation Alpha; graphic clips (a
                              picture and no text) go into STL only, the others leave
                              them out and count them on standard error
  --separator tab|space|none  the character around the field delimiters of STL
                              (default: tab)
  -h, --help                  shows this help
  --version                   shows the version

Exit status: 0 when everything asked was done, 1 when a load or a file failed (or,
with several descriptions, one of them lacks what is asked for), 2 for a usage error
(unknown option, or a track, stream, language or stream number that the file, or
every file, does not have).
)HELP";

int usageError(const QString &text)
{
    printError(QStringLiteral("quendrix-cli: ") + text);
    printError(QStringLiteral("Try 'quendrix-cli --help' for more information."));
    return kUsage;
}

std::optional<int> separatorCode(const QString &name)
{
    if (name == u"tab")
        return 9;
    if (name == u"space")
        return 32;
    if (name == u"none")
        return 0;
    return std::nullopt;
}

void writeStdout(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString findRow(const QStringList &rows, const QString &wanted)
{
    for (const QString &row : rows)
        if (sameText(row, wanted))
            return row;
    return QString();
}

int list(Engine &engine, const LoadResult &loaded, bool json)
{
    const ClipModel &m = engine.model();
    const QStringList tracks = engine.trackRows();
    if (json) {
        QJsonArray trackArray;
        for (const QString &t : tracks)
            trackArray.append(QJsonObject{{QStringLiteral("name"), t},
                                          {QStringLiteral("streams"), QJsonArray::fromStringList(engine.streamRows(t))}});
        const QJsonObject root{
            {QStringLiteral("disc"), m.myDiscName},
            {QStringLiteral("format"), m.myFormat},
            {QStringLiteral("frameRate"), m.myFrameRate},
            {QStringLiteral("clips"), loaded.matches},
            {QStringLiteral("tracks"), trackArray},
            {QStringLiteral("languages"), QJsonArray::fromStringList(engine.languageRows())},
            {QStringLiteral("streamNumbers"), QJsonArray::fromStringList(engine.streamNumberRows())},
        };
        writeStdout(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return kOk;
    }
    QString out;
    out += QStringLiteral("Disc: ") + m.myDiscName + QLatin1Char('\n');
    out += QStringLiteral("Format: ") + m.myFormat + QLatin1Char('\n');
    out += QStringLiteral("Frame rate: ") + m.myFrameRate + QLatin1Char('\n');
    out += QStringLiteral("Subtitle clips: ") + QString::number(loaded.matches) + QLatin1Char('\n');
    out += QStringLiteral("Video tracks:\n");
    for (const QString &t : tracks) {
        out += QStringLiteral("  ") + t + QLatin1Char('\n');
        for (const QString &s : engine.streamRows(t))
            out += QStringLiteral("    ") + s + QLatin1Char('\n');
    }
    out += QStringLiteral("Languages:\n");
    for (const QString &l : engine.languageRows())
        out += QStringLiteral("  ") + l + QLatin1Char('\n');
    out += QStringLiteral("Stream numbers:\n");
    for (const QString &s : engine.streamNumberRows())
        out += QStringLiteral("  ") + s + QLatin1Char('\n');
    writeStdout(out.toUtf8());
    return kOk;
}


enum class Selection { None, All, Language, StreamNumber, Stream };

// What the command line asks for, once its options are checked.
struct Request {
    QString command;
    QStringList files;
    Selection selection = Selection::None;
    QString track, stream, language, streamNumber;
    const OutputFormat *format = nullptr;
    int separator = 9;
    QString output;       // convert: the file to write; empty: standard output
    QString exportFolder; // export: absolute; empty: the folder of each description
    bool json = false;
};

// The streams `request` names in the loaded description `file`, or the message for a name that
// the description does not have.
struct Chosen {
    QList<StreamRef> streams;
    QString missing;
};

Chosen choose(const Engine &engine, const StreamIndex &index, const QString &file, const Request &request)
{
    const ClipModel &m = engine.model();
    switch (request.selection) {
    case Selection::Stream: {
        const QString t = findRow(engine.trackRows(), request.track);
        if (t.isNull())
            return {{}, QStringLiteral("%1 has no video track '%2'").arg(file, request.track)};
        const QString s = findRow(engine.streamRows(t), request.stream);
        if (s.isNull())
            return {{}, QStringLiteral("video track '%1' has no subtitle stream '%2'").arg(t, request.stream)};
        return {{StreamRef{t, s}}, {}};
    }
    case Selection::Language: {
        const QString l = findRow(engine.languageRows(), request.language);
        if (l.isNull())
            return {{}, QStringLiteral("%1 has no subtitle stream in language '%2'").arg(file, request.language)};
        return {selectStreams(m, index, BatchMode::Language, l), {}};
    }
    case Selection::StreamNumber: {
        const QString n = findRow(engine.streamNumberRows(), request.streamNumber);
        if (n.isNull())
            return {{}, QStringLiteral("%1 has no subtitle stream '%2'").arg(file, request.streamNumber)};
        return {selectStreams(m, index, BatchMode::StreamNumber, n), {}};
    }
    case Selection::All:
        return {selectStreams(m, index, BatchMode::All), {}};
    case Selection::None:
        break;
    }
    return {};
}

QString statusName(SaveStatus status)
{
    switch (status) {
    case SaveStatus::Written: return QStringLiteral("written");
    case SaveStatus::Skipped: return QStringLiteral("skipped");
    case SaveStatus::NotSaved:
    case SaveStatus::Failed: break;
    }
    return QStringLiteral("failed");
}

// Tells on standard error how many graphic clips (`count`) a script of `format` left out of the
// file `name`.
void reportLeftOut(int count, const OutputFormat &format, const QString &name)
{
    if (count == 0)
        return;
    printError(QStringLiteral("quendrix-cli: %1 graphic %2 left out of %3 (%4 carries no pictures)")
                   .arg(count)
                   .arg(count == 1 ? QStringLiteral("clip") : QStringLiteral("clips"), name, format.displayName()));
}

// Builds the one stream `request` names, to standard output or to its output file.
int convert(Engine &engine, CliHost &host, const Request &request)
{
    const QString &file = request.files.first();
    const StreamIndex &index = engine.index();
    const Chosen chosen = choose(engine, index, file, request);
    if (!chosen.missing.isEmpty())
        return usageError(chosen.missing);
    BuildOptions options;
    options.format = request.format;
    options.separator = request.separator;
    const BuiltScript built = buildStream(engine.model(), index, chosen.streams.first(), options, &host);
    if (request.output.isEmpty()) {
        // The file's bytes without the byte-order mark.
        QByteArray bytes = scriptFileBytes(*built.format, built.text);
        if (built.format->fileForm().byteOrderMark)
            bytes.remove(0, 3);
        writeStdout(bytes);
        reportLeftOut(built.graphicClipsLeftOut, *built.format, built.shortName());
        return kOk;
    }
    if (!saveScriptFile(request.output, *built.format, built.text).ok) {
        printError(SprachModul::msgErrorSichern());
        return kFailed;
    }
    reportLeftOut(built.graphicClipsLeftOut, *built.format, QFileInfo(request.output).fileName());
    return kOk;
}

// Exports what `request` selects from each of its descriptions in turn. A description that does
// not load, or has nothing of what is asked for, is reported and the next one still runs.
int exportDescriptions(Engine &engine, CliHost &host, const Request &request)
{
    const bool several = request.files.size() > 1;
    BuildOptions options;
    options.format = request.format;
    options.separator = request.separator;
    options.forExport = true;
    CommandReport report;
    QJsonArray descriptions;
    QJsonArray files;
    int lacking = 0;
    int loadedCount = 0;
    int leftOut = 0;
    for (const QString &file : request.files) {
        host.setContext(several ? file : QString());
        QJsonObject description{{QStringLiteral("description"), file}};
        const LoadResult loaded = engine.loadFile(file);
        if (!loaded.ok()) {
            report.failedLoads.append({file, loaded.message});
            description.insert(QStringLiteral("status"), QStringLiteral("failed"));
            description.insert(QStringLiteral("message"), loaded.message);
            descriptions.append(description);
            continue;
        }
        ++loadedCount;
        const StreamIndex &index = engine.index();
        const Chosen chosen = choose(engine, index, file, request);
        if (!chosen.missing.isEmpty()) {
            printError(QStringLiteral("quendrix-cli: ") + chosen.missing);
            ++lacking;
            description.insert(QStringLiteral("status"), QStringLiteral("failed"));
            description.insert(QStringLiteral("message"), chosen.missing);
            descriptions.append(description);
            continue;
        }
        description.insert(QStringLiteral("status"), QStringLiteral("loaded"));
        descriptions.append(description);
        const QString folder = request.exportFolder.isEmpty() ? engine.model().myAbsExportPfad : request.exportFolder;
        // Each file is written and flushed in a worker thread while the next stream is built; the
        // results come back in the order of the streams.
        struct Built {
            StreamRef stream;
            int clips;
            int leftOut;
        };
        QList<Built> built;
        qsizetype heard = 0;
        BatchExport batch(folder, host, [&](const SaveResult &saved) {
            const Built &b = built.at(heard++);
            if (saved.status != SaveStatus::Written)
                return;
            leftOut += b.leftOut;
            if (!request.json)
                host.fileExported(saved.path);
            reportLeftOut(b.leftOut, *request.format, QFileInfo(saved.path).fileName());
        });
        for (const StreamRef &stream : chosen.streams) {
            const BuiltScript script = buildStream(engine.model(), index, stream, options, &host);
            built.append({stream, script.clips, script.graphicClipsLeftOut});
            batch.add(script);
        }
        const CommandReport done = batch.finish();
        report.add(done);
        for (qsizetype i = 0; i < done.results.size() && i < built.size(); ++i) {
            const SaveResult &saved = done.results.at(i);
            QJsonObject entry{
                {QStringLiteral("description"), file},
                {QStringLiteral("track"), built.at(i).stream.track},
                {QStringLiteral("stream"), built.at(i).stream.stream},
                {QStringLiteral("path"), saved.path},
                {QStringLiteral("status"), statusName(saved.status)},
                {QStringLiteral("clips"), built.at(i).clips},
                {QStringLiteral("graphicClipsLeftOut"), built.at(i).leftOut},
            };
            if (!saved.message.isEmpty())
                entry.insert(QStringLiteral("message"), saved.message);
            files.append(entry);
        }
    }
    host.setContext(QString());

    // Nothing loaded has what is asked for: the request itself is wrong.
    const bool failed = report.exitStatus() != kOk;
    const bool usage = !failed && lacking > 0 && lacking == loadedCount;
    const int status = usage ? kUsage : (failed || lacking > 0) ? kFailed : kOk;
    if (request.json) {
        const QJsonObject root{
            {QStringLiteral("format"), request.format->id()},
            {QStringLiteral("descriptions"), descriptions},
            {QStringLiteral("files"), files},
            {QStringLiteral("graphicClipsLeftOut"), leftOut},
            {QStringLiteral("exitStatus"), status},
        };
        writeStdout(QJsonDocument(root).toJson(QJsonDocument::Indented));
    }
    if (usage)
        printError(QStringLiteral("Try 'quendrix-cli --help' for more information."));
    return status;
}

// The help text with the formats of formats.def.
QByteArray helpText()
{
    QStringList ids;
    for (const OutputFormat *f : outputFormats())
        ids.append(f->id());
    return QByteArray(kHelp).replace("FORMATS", ids.join(u'|').toUtf8());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendrix-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDRIX_VERSION));
    installTranslation(app);

    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        writeStdout(helpText());
        return kOk;
    }

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption track(QStringLiteral("track"), QString(), QStringLiteral("TRACK"));
    const QCommandLineOption stream(QStringLiteral("stream"), QString(), QStringLiteral("S (L)"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"), stlFormat().id());
    const QCommandLineOption separator(QStringLiteral("separator"), QString(), QStringLiteral("SEP"), QStringLiteral("tab"));
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption all(QStringLiteral("all"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("LANG"));
    const QCommandLineOption streamNumber(QStringLiteral("stream-number"), QString(), QStringLiteral("ID"));
    const QCommandLineOption exportFolder(QStringLiteral("export-folder"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption ifExists(QStringLiteral("if-exists"), QString(), QStringLiteral("MODE"), QStringLiteral("error"));
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({json, track, stream, format, separator, output, all, language, streamNumber, exportFolder,
                       ifExists, version});
    if (!parser.parse(args))
        return usageError(parser.errorText());
    if (parser.isSet(version)) {
        writeStdout("quendrix-cli " QUENDRIX_VERSION "\n");
        return kOk;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("missing command"));
    Request request;
    request.command = positional[0];
    request.files = positional.mid(1);
    const QString &command = request.command;

    // Which options each command takes.
    QList<QCommandLineOption> allowed;
    if (command == u"list")
        allowed = {json};
    else if (command == u"convert")
        allowed = {track, stream, format, separator, output};
    else if (command == u"export")
        allowed = {all, language, streamNumber, track, stream, format, separator, exportFolder, ifExists, json};
    else
        return usageError(QStringLiteral("unknown command '%1'").arg(command));
    if (request.files.isEmpty())
        return usageError(QStringLiteral("'%1' needs a FILE").arg(command));
    if (command != u"export" && request.files.size() > 1)
        return usageError(QStringLiteral("'%1' takes one FILE").arg(command));
    for (const QString &name : parser.optionNames()) {
        const bool ok = std::any_of(allowed.cbegin(), allowed.cend(),
                                    [&](const QCommandLineOption &o) { return o.names().contains(name); });
        if (!ok)
            return usageError(QStringLiteral("option --%1 does not apply to '%2'").arg(name, command));
    }

    request.format = formatById(parser.value(format));
    if (!request.format) {
        QStringList ids;
        for (const OutputFormat *f : outputFormats())
            ids.append(f->id());
        return usageError(QStringLiteral("--format takes %1").arg(ids.join(QStringLiteral(", "))));
    }
    const std::optional<int> sep = separatorCode(parser.value(separator));
    if (!sep)
        return usageError(QStringLiteral("--separator takes tab, space or none"));
    if (parser.isSet(separator) && request.format != &stlFormat())
        return usageError(QStringLiteral("--separator applies to --format %1 only").arg(stlFormat().id()));
    request.separator = *sep;
    IfExists policy = IfExists::Error;
    const QString mode = parser.value(ifExists);
    if (mode == u"replace")
        policy = IfExists::Replace;
    else if (mode == u"skip")
        policy = IfExists::Skip;
    else if (mode != u"error")
        return usageError(QStringLiteral("--if-exists takes error, replace or skip"));

    if (command != u"list") {
        int chosen = 0;
        if (parser.isSet(all)) { request.selection = Selection::All; ++chosen; }
        if (parser.isSet(language)) { request.selection = Selection::Language; ++chosen; }
        if (parser.isSet(streamNumber)) { request.selection = Selection::StreamNumber; ++chosen; }
        if (parser.isSet(track) || parser.isSet(stream)) {
            if (!parser.isSet(track) || !parser.isSet(stream))
                return usageError(QStringLiteral("--track and --stream go together"));
            request.selection = Selection::Stream;
            ++chosen;
        }
        if (chosen != 1)
            return usageError(command == u"convert"
                                  ? QStringLiteral("convert needs --track and --stream")
                                  : QStringLiteral("export needs one of --all, --language, --stream-number or --track with --stream"));
    }
    request.track = parser.value(track);
    request.stream = parser.value(stream);
    request.language = parser.value(language);
    request.streamNumber = parser.value(streamNumber);
    request.output = parser.value(output);
    request.json = parser.isSet(json);
    if (parser.isSet(exportFolder))
        request.exportFolder = QDir::cleanPath(QFileInfo(parser.value(exportFolder)).absoluteFilePath());

    CliHost host(policy);
    // Releasing the clip model of a large description string by string takes milliseconds, and
    // the process ends right after the command; the engine is left for the system to reclaim.
    static Engine &engine = *new Engine(host, host);

    if (command == u"export")
        return exportDescriptions(engine, host, request);

    const LoadResult loaded = engine.loadFile(request.files.first());
    if (!loaded.ok())
        return kFailed;
    if (command == u"list")
        return list(engine, loaded, request.json);
    return convert(engine, host, request);
}
