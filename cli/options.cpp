/*
 * Turns the program's arguments into a checked Request, or into an exit status to end with at
 * once. Help and version are answered first. QCommandLineParser then reads every option, the first
 * positional argument picks the command, and each option that was set is checked against the list
 * that command accepts. The output format comes from --format, or else from the extension of
 * --output, or else is Spruce STL; that format then decides whether --separator may be given. The
 * palette and the name template are parsed by their own types, and the problem text they return
 * goes into the usage error. Every failed check prints through usageError and returns 2.
 */
#include "options.h"

#include "formats/outputformat.h"
#include "terminal.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quendrix::cli {

namespace {

// The manual page (packaging/manpages.txt) and the bash completion
// (packaging/quendrix-cli.bash-completion) name the same commands, options and values as this
// text; tst_manpages and tst_completion compare them, so a change here goes there too.
// FORMATS stands for the ids of formats.def joined by "|".
const char kHelp[] = R"HELP(Usage: quendrix-cli COMMAND FILE... [OPTIONS]

Reads DVD Studio Pro 4.x item descriptions (.dspDisc, .dspTrack, .xml) and writes
the subtitle streams in them as Spruce STL, SubRip, WebVTT, ASS, TTML or EBU STL
files. A FILE of "-" is read from standard input; pipes and FIFOs are read as they
come.

Commands:
  list FILE [--json]
      Shows the disc name, format, frame rate, the number of subtitle clips found,
      every video track with its subtitle streams, the languages and the stream
      numbers.
      Example: quendrix-cli list "Summer Trip.dspDisc" --json

  convert FILE --track TRACK --stream "S (L)" [--format FORMATS] [--separator tab|space|none]
              [--forced-only] [--palette PALETTE] [--output PATH]
      Builds the script of one subtitle stream. Without --output (or with
      --output -) the script goes to standard output as the file would hold it,
      without a byte-order mark (STL: UTF-8 with carriage-return line ends; EBU
      STL, which is binary, only when standard output is not a terminal); with
      --output it is written to PATH, in the format its extension names unless
      --format says otherwise (.stl is Spruce STL; --format ebu-stl --output x.stl
      writes EBU STL).
      Example: quendrix-cli convert movie.dspDisc --track "Main Movie" --stream "1 (English)"

  export FILE... (--all | --language LANG | --stream-number ID | --track TRACK --stream "S (L)")
              [--format FORMATS] [--separator tab|space|none] [--forced-only]
              [--palette PALETTE] [--export-folder DIR] [--name TEMPLATE]
              [--if-exists error|replace|skip] [--json]
      Writes files named DISC-TrkTRACK-StrNR.EXT (EXT: the format's extension) into the
      export folder (by default the folder of each FILE; the current folder for "-"):
      every stream of every track (--all), every stream of one language (--language),
      stream ID of every track (--stream-number) or one stream. Prints the path of each
      file written. An existing file is reported and kept (error, the default),
      overwritten (replace) or left alone silently (skip); a symbolic link at a file's
      name is never followed: the file fails. A file written earlier in the same run is
      never replaced or skipped: the later stream fails and both are named. Several
      descriptions are exported one after the other; one that fails to load, or lacks
      what is asked for, is reported and the others still run. A folder that takes no
      more files (a full disk, a read-only file system) stops the run after its first
      failure, with one line for the files not written. With --json the paths are
      replaced by one JSON report of every description and of every file written,
      skipped or failed.
      Example: quendrix-cli export movie.dspDisc extras.dspTrack --language German --format srt

Options:
  --format FORMATS    the format written (default: stl, or the one
                              the extension of --output names): Spruce STL, SubRip,
                              WebVTT, Advanced SubStation Alpha, TTML (IMSC 1.1 Text
                              Profile) or EBU STL (Tech 3264, binary); graphic clips
                              (a picture and no text) go into Spruce STL only, the
                              others leave them out and count them on standard
                              error, as every format but STL does with clips that
                              cover no frame and EBU STL with characters its Latin
                              character table lacks
  --separator tab|space|none  the character around the field delimiters of STL
                              (default: tab)
  --forced-only               only the forced clips of each stream (every format)
  --palette PALETTE           16 RGB colours for the clips' colour indexes, six hex
                              digits each, separated by commas or blanks (as VobSub's
                              "palette:" line), or a file holding them (an .idx file);
                              without it the text formats write white on black
  --name TEMPLATE             the name of each exported file, from the fields {disc},
                              {track}, {stream}, {language}, {description} (the name
                              of FILE without its extension; "stdin" for "-") and {ext};
                              "/" in a field becomes "_", a "/" in TEMPLATE is refused
  -h, --help                  shows this help
  --version                   shows the version

Exit status: 0 when everything asked was done, 1 when a load or a file failed (or,
with several descriptions, one of them lacks what is asked for, or standard output
could not be written), 2 for a usage error (unknown option, or a track, stream,
language or stream number that the file, or every file, does not have). A closed
pipe on standard output ends the program by SIGPIPE (141 in a shell); SIGINT and
SIGTERM remove the files being written and end it by that signal (130, 143).
)HELP";

// Maps a --separator value to the character code kept in Request::separator: tab gives 9, space 32
// and none 0. Any other spelling gives nullopt, including another letter case, since the
// comparison is exact; parseArguments reports that as a usage error.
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

// Joins the ids of outputFormats() in their listed order. With "|" it builds the FORMATS of the
// help text; with ", " it builds the list in the --format error.
QString formatIds(QStringView separator)
{
    QStringList ids;
    for (const OutputFormat *f : outputFormats())
        ids.append(f->id());
    return ids.join(separator);
}

// The first format whose extension `path` has (letter case ignored), or nullptr.
const OutputFormat *formatOfExtension(const QString &path)
{
    // suffix() is the text after the last dot of the file name, so "a.tar.srt" gives "srt". A name
    // without a dot gives an empty suffix.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return nullptr;
    // When several formats share an extension, the first one in outputFormats() is returned, so
    // the order of that list decides which format a bare extension means.
    for (const OutputFormat *f : outputFormats())
        if (f->extension().compare(suffix, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

} // namespace

// Every occurrence of FORMATS is replaced, in the usage lines and the option list alike, so the
// help follows the list of formats without being edited.
QByteArray helpText()
{
    return QByteArray(kHelp).replace("FORMATS", formatIds(u"|").toUtf8());
}

// Callers return its value straight out of parseArguments, which hands it to main as the process
// status.
int usageError(const QString &text)
{
    printError(QStringLiteral("quendrix-cli: ") + text);
    printError(QStringLiteral("Try 'quendrix-cli --help' for more information."));
    return kUsage;
}

std::variant<Request, int> parseArguments(const QStringList &args)
{
    // --help and -h are looked for before parsing, so they win over anything else on the line,
    // even options the parser would refuse or a missing command.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        writeStdout(helpText());
        return kOk;
    }

    QCommandLineParser parser;
    // A single-dash word such as -json is read as the long option --json, not as the letters j, s,
    // o and n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption track(QStringLiteral("track"), QString(), QStringLiteral("TRACK"));
    const QCommandLineOption stream(QStringLiteral("stream"), QString(), QStringLiteral("S (L)"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"));
    // The default "tab" lets value() always return something for separatorCode. isSet() still
    // stays false when the option is absent, and the STL-only check below relies on that.
    const QCommandLineOption separator(QStringLiteral("separator"), QString(), QStringLiteral("SEP"), QStringLiteral("tab"));
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption all(QStringLiteral("all"));
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("LANG"));
    const QCommandLineOption streamNumber(QStringLiteral("stream-number"), QString(), QStringLiteral("ID"));
    const QCommandLineOption exportFolder(QStringLiteral("export-folder"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("TEMPLATE"));
    // The default "error" lets the mode check below accept an absent option without a special
    // case.
    const QCommandLineOption ifExists(QStringLiteral("if-exists"), QString(), QStringLiteral("MODE"), QStringLiteral("error"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption forcedOnly(QStringLiteral("forced-only"));
    const QCommandLineOption palette(QStringLiteral("palette"), QString(), QStringLiteral("COLOURS"));
    // Every option is registered whatever the command, and the options a command accepts are
    // checked after parsing. This way the error names the command instead of calling the option
    // unknown.
    parser.addOptions({json, track, stream, format, separator, output, all, language, streamNumber, exportFolder,
                       name, ifExists, version, forcedOnly, palette});
    // Fails on an unknown option or on an option that lacks its value; errorText() is the parser's
    // own message.
    if (!parser.parse(args))
        return usageError(parser.errorText());
    // Answered before the command is looked at, so "quendrix-cli --version" needs no command.
    if (parser.isSet(version)) {
        writeStdout("quendrix-cli " QUENDRIX_VERSION "\n");
        return kOk;
    }

    // The first positional argument is the command and the rest are files. For example, "export
    // a.dspDisc b.dspTrack --all" gives the command export and the files a.dspDisc and b.dspTrack.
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
        allowed = {track, stream, format, separator, output, forcedOnly, palette};
    else if (command == u"export")
        allowed = {all,          language, streamNumber, track, stream,     format, separator,
                   exportFolder, name,     ifExists,     json,  forcedOnly, palette};
    else
        return usageError(QStringLiteral("unknown command '%1'").arg(command));
    // Checked after the command is known, so a mistyped command is reported as unknown rather than
    // as lacking a file.
    if (request.files.isEmpty())
        return usageError(QStringLiteral("'%1' needs a FILE").arg(command));
    // Only export runs over several descriptions; list and convert take exactly one.
    if (command != u"export" && request.files.size() > 1)
        return usageError(QStringLiteral("'%1' takes one FILE").arg(command));
    // Standard input can be consumed only once, so "-" given twice is refused.
    if (request.files.count(QStringLiteral("-")) > 1)
        return usageError(QStringLiteral("standard input ('-') can be read once"));
    // optionNames() lists the options as typed, without dashes. An option passes when any name of
    // an allowed option matches it. For example, "list x --track T" fails here with "option
    // --track does not apply to 'list'".
    for (const QString &option : parser.optionNames()) {
        const bool ok = std::any_of(allowed.cbegin(), allowed.cend(),
                                    [&](const QCommandLineOption &o) { return o.names().contains(option); });
        if (!ok)
            return usageError(QStringLiteral("option --%1 does not apply to '%2'").arg(option, command));
    }

    // Empty when --output is absent; the rest of the code treats that the same as "-", which is
    // standard output.
    request.output = parser.value(output);
    // The extension of an output file names its format, as it does for FFmpeg.
    const OutputFormat *byExtension =
        request.output.isEmpty() || request.output == u"-" ? nullptr : formatOfExtension(request.output);
    // An explicit --format must agree with the extension of --output when that extension names a
    // format. So --format srt --output x.vtt is refused. The help's --format ebu-stl --output
    // x.stl is accepted because the comparison is by extension, not by format. An extension that
    // no format has is accepted with any --format.
    if (parser.isSet(format)) {
        request.format = formatById(parser.value(format));
        if (!request.format)
            return usageError(QStringLiteral("--format takes %1").arg(formatIds(u", ")));
        if (byExtension && byExtension->extension().compare(request.format->extension(), Qt::CaseInsensitive) != 0)
            return usageError(QStringLiteral("--format %1 writes .%2 files, not %3")
                                  .arg(request.format->id(), request.format->extension(), request.output));
    } else {
        // For export, --output is not allowed, so byExtension is always null and the format is
        // Spruce STL unless --format is given.
        request.format = byExtension ? byExtension : &stlFormat();
    }
    // Read even when the option is absent, so the "tab" default makes request.separator 9 for
    // every format.
    const std::optional<int> sep = separatorCode(parser.value(separator));
    if (!sep)
        return usageError(QStringLiteral("--separator takes tab, space or none"));
    // Only an explicit --separator is refused with another format; the default passes silently.
    // The check compares addresses, so it relies on formatById and stlFormat handing out the same
    // object for STL.
    if (parser.isSet(separator) && request.format != &stlFormat())
        return usageError(QStringLiteral("--separator applies to --format %1 only").arg(stlFormat().id()));
    request.separator = *sep;
    // The default makes an absent option read as "error", which keeps IfExists::Error from the
    // Request's initializer.
    const QString mode = parser.value(ifExists);
    if (mode == u"replace")
        request.ifExists = IfExists::Replace;
    else if (mode == u"skip")
        request.ifExists = IfExists::Skip;
    else if (mode != u"error")
        return usageError(QStringLiteral("--if-exists takes error, replace or skip"));
    request.forcedOnly = parser.isSet(forcedOnly);
    if (parser.isSet(palette)) {
        // A file holding the colours, or the colours themselves.
        QString colours = parser.value(palette);
        // The value is treated as a path first. Only when it names an existing regular file are
        // the colours read from that file; otherwise the value itself is parsed as the colour
        // list.
        QFile file(colours);
        if (QFileInfo(colours).isFile()) {
            if (!file.open(QIODevice::ReadOnly))
                return usageError(QStringLiteral("--palette %1: %2").arg(shown(colours, stderr), file.errorString()));
            // At most 1 MiB (1 << 20 bytes) is read. The whole text, not just a palette line, goes
            // to Palette::parse.
            colours = QString::fromUtf8(file.read(1 << 20));
        }
        QString problem;
        // A failure shows as `set` staying false, with the reason in `problem`. The error message
        // repeats the option as typed, not the file's contents.
        request.palette = Palette::parse(colours, &problem);
        if (!request.palette.set)
            return usageError(QStringLiteral("--palette %1: %2").arg(shown(parser.value(palette), stderr), problem));
    }
    if (parser.isSet(name)) {
        QString problem;
        request.name = NameTemplate::parse(parser.value(name), &problem);
        // An empty optional means the template was refused. Without --name, request.name stays
        // empty and export uses its default naming.
        if (!request.name)
            return usageError(QStringLiteral("--name %1: %2").arg(shown(parser.value(name), stderr), problem));
    }

    // list takes no selection. For convert and export, exactly one of the four ways of naming
    // streams must be given. For example, --all --language German counts 2 and is refused. --track
    // without --stream is refused first, with its own message.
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
    // Copied whatever the selection; choose() reads only the fields its selection needs.
    request.track = parser.value(track);
    request.stream = parser.value(stream);
    request.language = parser.value(language);
    request.streamNumber = parser.value(streamNumber);
    request.json = parser.isSet(json);
    // cleanPath() removes doubled separators, "." parts, resolvable ".." parts and a trailing "/",
    // so "out//subs/../" becomes "out". Without the option the folder stays empty, which means
    // each description's own folder.
    if (parser.isSet(exportFolder))
        request.exportFolder = QDir::cleanPath(parser.value(exportFolder));
    return request;
}

} // namespace quendrix::cli
