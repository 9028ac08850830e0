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
    BuildOptions options;
    options.format = request.format;
    options.separator = request.separator;
    const BuiltScript built = buildStream(engine.model(), engine.index(), chosen.streams.first(), options, &host);
    if (request.output.isEmpty() || request.output == u"-") {
        // The file's bytes without the byte-order mark.
        QByteArray bytes = scriptFileBytes(*built.format, built.text);
        if (built.format->fileForm().byteOrderMark)
            bytes.remove(0, 3);
        writeStdout(bytes);
        reportLeftOut(built.graphicClipsLeftOut, *built.format, built.shortName());
        return kOk;
    }
    // A path the user named: a link there is followed, as a shell's ">" would.
    const FileResult written = saveScriptFile(request.output, *built.format, built.text);
    if (!written.ok()) {
        host.alertFile({request.output, SprachModul::msgErrorSichern(), written.error, false});
        return kFailed;
    }
    reportLeftOut(built.graphicClipsLeftOut, *built.format, QFileInfo(request.output).fileName());
    return kOk;
}

} // namespace quendrix::cli
