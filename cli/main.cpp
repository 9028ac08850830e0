// quendrix-cli: item descriptions in, Spruce STL scripts out, from the command line.

#include "api/batchexport.h"
#include "clihost.h"
#include "engine.h"
#include "i18n/texts.h"
#include "i18n/translations.h"
#include "output/stlfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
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
const char kHelp[] = R"HELP(Usage: quendrix-cli COMMAND FILE [OPTIONS]

Reads a DVD Studio Pro 4.x item description (.dspDisc, .dspTrack, .xml) and writes
the Spruce STL subtitle scripts of its subtitle streams.

Commands:
  list FILE [--json]
      Shows the disc name, format, frame rate, the number of subtitle clips found,
      every video track with its subtitle streams, the languages and the stream
      numbers.
      Example: quendrix-cli list "Summer Trip.dspDisc" --json

  convert FILE --track TRACK --stream "S (L)" [--separator tab|space|none] [--output PATH]
      Builds the script of one subtitle stream. Without --output the script goes to
      standard output (UTF-8, carriage-return line ends, no byte-order mark); with
      --output it is written to PATH as an STL file (with a UTF-8 byte-order mark).
      Example: quendrix-cli convert movie.dspDisc --track "Main Movie" --stream "1 (English)"

  export FILE (--all | --language LANG | --stream-number ID | --track TRACK --stream "S (L)")
              [--separator tab|space|none] [--export-folder DIR] [--if-exists error|replace|skip]
      Writes STL files named DISC-TrkTRACK-StrNR.stl into the export folder (by default
      the folder of FILE): every stream of every track (--all), every stream of one
      language (--language), stream ID of every track (--stream-number) or one stream.
      Prints the path of each file written. An existing file is reported and kept
      (error, the default), overwritten (replace) or left alone silently (skip).
      Example: quendrix-cli export movie.dspDisc --language German --export-folder out/

Options:
  --separator tab|space|none  the character around the field delimiters (default: tab)
  -h, --help                  shows this help
  --version                   shows the version

Exit status: 0 when everything asked was done, 1 when a load or a file failed,
2 for a usage error (unknown option, or a track, stream, language or stream number
that the file does not have).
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


} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendrix-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDRIX_VERSION));
    installTranslation(app);

    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        writeStdout(kHelp);
        return kOk;
    }

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption track(QStringLiteral("track"), QString(), QStringLiteral("TRACK"));
    const QCommandLineOption stream(QStringLiteral("stream"), QString(), QStringLiteral("S (L)"));
    const QCommandLineOption separator(QStringLiteral("separator"), QString(), QStringLiteral("SEP"), QStringLiteral("tab"));
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption all(QStringLiteral("all"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("LANG"));
    const QCommandLineOption streamNumber(QStringLiteral("stream-number"), QString(), QStringLiteral("ID"));
    const QCommandLineOption exportFolder(QStringLiteral("export-folder"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption ifExists(QStringLiteral("if-exists"), QString(), QStringLiteral("MODE"), QStringLiteral("error"));
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({json, track, stream, separator, output, all, language, streamNumber, exportFolder, ifExists, version});
    if (!parser.parse(args))
        return usageError(parser.errorText());
    if (parser.isSet(version)) {
        writeStdout("quendrix-cli " QUENDRIX_VERSION "\n");
        return kOk;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return usageError(positional.isEmpty() ? QStringLiteral("missing command")
                                               : QStringLiteral("expected a command and one FILE"));
    const QString command = positional[0];
    const QString file = positional[1];

    // Which options each command takes.
    QList<QCommandLineOption> allowed;
    if (command == u"list")
        allowed = {json};
    else if (command == u"convert")
        allowed = {track, stream, separator, output};
    else if (command == u"export")
        allowed = {all, language, streamNumber, track, stream, separator, exportFolder, ifExists};
    else
        return usageError(QStringLiteral("unknown command '%1'").arg(command));
    for (const QString &name : parser.optionNames()) {
        const bool ok = std::any_of(allowed.cbegin(), allowed.cend(),
                                    [&](const QCommandLineOption &o) { return o.names().contains(name); });
        if (!ok)
            return usageError(QStringLiteral("option --%1 does not apply to '%2'").arg(name, command));
    }

    const std::optional<int> sep = separatorCode(parser.value(separator));
    if (!sep)
        return usageError(QStringLiteral("--separator takes tab, space or none"));
    IfExists policy = IfExists::Error;
    const QString mode = parser.value(ifExists);
    if (mode == u"replace")
        policy = IfExists::Replace;
    else if (mode == u"skip")
        policy = IfExists::Skip;
    else if (mode != u"error")
        return usageError(QStringLiteral("--if-exists takes error, replace or skip"));

    enum class Selection { None, All, Language, StreamNumber, Stream };
    Selection selection = Selection::None;
    if (command != u"list") {
        int chosen = 0;
        if (parser.isSet(all)) { selection = Selection::All; ++chosen; }
        if (parser.isSet(language)) { selection = Selection::Language; ++chosen; }
        if (parser.isSet(streamNumber)) { selection = Selection::StreamNumber; ++chosen; }
        if (parser.isSet(track) || parser.isSet(stream)) {
            if (!parser.isSet(track) || !parser.isSet(stream))
                return usageError(QStringLiteral("--track and --stream go together"));
            selection = Selection::Stream;
            ++chosen;
        }
        if (chosen != 1)
            return usageError(command == u"convert"
                                  ? QStringLiteral("convert needs --track and --stream")
                                  : QStringLiteral("export needs one of --all, --language, --stream-number or --track with --stream"));
    }

    CliHost host(policy);
    // Releasing the clip model of a large description string by string takes milliseconds, and
    // the process ends right after the command; the engine is left for the system to reclaim.
    static Engine &engine = *new Engine(host, host);
    engine.model().myTrennZeichen = *sep;
    const LoadResult loaded = engine.loadFile(file);
    if (!loaded.ok())
        return kFailed;

    if (command == u"list")
        return list(engine, loaded, parser.isSet(json));

    ClipModel &m = engine.model();
    if (selection == Selection::Stream) {
        const QString t = findRow(engine.trackRows(), parser.value(track));
        if (t.isNull())
            return usageError(QStringLiteral("%1 has no video track '%2'").arg(file, parser.value(track)));
        const QString s = findRow(engine.streamRows(t), parser.value(stream));
        if (s.isNull())
            return usageError(QStringLiteral("video track '%1' has no subtitle stream '%2'").arg(t, parser.value(stream)));
        m.currentTrackName = t;
        m.currrentStreamName = s;
    } else if (selection == Selection::Language) {
        const QString l = findRow(engine.languageRows(), parser.value(language));
        if (l.isNull())
            return usageError(QStringLiteral("%1 has no subtitle stream in language '%2'").arg(file, parser.value(language)));
        m.currentLanguageName = l;
    } else if (selection == Selection::StreamNumber) {
        const QString n = findRow(engine.streamNumberRows(), parser.value(streamNumber));
        if (n.isNull())
            return usageError(QStringLiteral("%1 has no subtitle stream '%2'").arg(file, parser.value(streamNumber)));
        m.currentStreamNumber = n;
    }

    BuildOptions options;
    options.separator = m.myTrennZeichen;
    if (command == u"convert") {
        const BuiltScript built = buildStream(m, engine.index(), {m.currentTrackName, m.currrentStreamName}, options, &host);
        if (!parser.isSet(output)) {
            writeStdout(built.text.toUtf8());
            return host.failed() ? kFailed : kOk;
        }
        const FileResult written = saveStlFile(parser.value(output), built.text);
        if (!written.ok) {
            printError(SprachModul::msgErrorSichern());
            return kFailed;
        }
        return host.failed() ? kFailed : kOk;
    }

    if (parser.isSet(exportFolder)) {
        const QFileInfo folder(parser.value(exportFolder));
        engine.setExportFolder(folder.absoluteFilePath());
    }
    QList<StreamRef> streams;
    switch (selection) {
    case Selection::All: streams = selectStreams(m, engine.index(), BatchMode::All); break;
    case Selection::Language: streams = selectStreams(m, engine.index(), BatchMode::Language, m.currentLanguageName); break;
    case Selection::StreamNumber: streams = selectStreams(m, engine.index(), BatchMode::StreamNumber, m.currentStreamNumber); break;
    case Selection::Stream: streams = {{m.currentTrackName, m.currrentStreamName}}; break;
    case Selection::None: break;
    }
    options.forExport = true;
    // Each file is written and flushed in a worker thread while the next stream is built.
    BatchExport files(m.myAbsExportPfad, host, [&host](const SaveResult &saved) {
        if (saved.status == SaveStatus::Written)
            host.fileExported(saved.path);
    });
    for (const StreamRef &s : std::as_const(streams))
        files.add(buildStream(m, engine.index(), s, options, &host));
    return files.finish().exitStatus();
}
