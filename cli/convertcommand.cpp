/*
 * Converts exactly one chosen stream of one description. The stream is chosen, then built with the
 * request's options, then written either to standard output or to the named file. Clips or
 * characters the format could not carry are reported afterwards. Returns kOk, a usage error, or
 * kFailed when the file cannot be written.
 */
#include "commands.h"

#include "engine.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/scriptfile.h"
#include "streamchoice.h"
#include "terminal.h"

#include <QFileInfo>

namespace quendrix::cli {

int convert(Engine &engine, CliHost &host, const Request &request)
{
    const Chosen chosen = choose(engine, request.files.first(), request);
    if (!chosen.missing.isEmpty())
        return usageError(chosen.missing);
    // An empty --output and "-" both mean standard output.
    const bool toStdout = request.output.isEmpty() || request.output == u"-";
    // A binary file is no text for a terminal.
    if (toStdout && request.format->writesBytes() && isTerminal(stdout))
        return usageError(QStringLiteral("%1 is binary: give --output PATH, or send standard output to a file or a pipe")
                              .arg(request.format->displayName()));
    BuildOptions options;
    options.format = request.format;
    options.separator = request.separator;
    options.forcedOnly = request.forcedOnly;
    options.palette = request.palette;
    // Only the first chosen stream is built, even when the choice holds more.
    const BuiltScript built = buildStream(engine.model(), engine.index(), chosen.streams.first(), options, &host);
    if (toStdout) {
        // The file's bytes without the byte-order mark.
        QByteArray bytes = built.file(QString()).bytes;
        // Three bytes are cut whenever the format's file form declares a mark.
        if (built.format->fileForm().byteOrderMark)
            bytes.remove(0, 3);
        writeStdout(bytes);
        // On standard output the script's short name labels the reports; a saved file is labelled
        // by its own file name.
        reportLeftOut(built.graphicClipsLeftOut, built.emptyClipsLeftOut, *built.format, built.shortName());
        reportMissingCharacters(built.charactersLeftOut, built.missingCharacters, *built.format, built.shortName());
        return kOk;
    }
    // A path the user named: a link there is followed, as a shell's ">" would.
    const FileResult written = writeFile(built.file(request.output));
    if (!written.ok()) {
        // With reading false, alertFile prints the save-failure message with the write error as
        // the reason, not the unreadable-description wording.
        host.alertFile({request.output, SprachModul::msgErrorSichern(), written.error, false});
        return kFailed;
    }
    const QString name = QFileInfo(request.output).fileName();
    reportLeftOut(built.graphicClipsLeftOut, built.emptyClipsLeftOut, *built.format, name);
    reportMissingCharacters(built.charactersLeftOut, built.missingCharacters, *built.format, name);
    return kOk;
}

} // namespace quendrix::cli
