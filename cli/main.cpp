// quendrix-cli: item descriptions in, Spruce STL scripts out, from the command line.

#include "clihost.h"
#include "commands.h"
#include "engine.h"
#include "i18n/translations.h"
#include "options.h"
#include "output/temporaryfiles.h"
#include "platform/platform.h"
#include "terminal.h"

#include <QCoreApplication>

#include <csignal>

using namespace quendrix;
using namespace quendrix::cli;

namespace {

int run(const QStringList &arguments)
{
    const std::variant<Request, int> parsed = parseArguments(arguments);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const Request &request = std::get<Request>(parsed);

    CliHost host(request.ifExists);
    // Releasing the clip model of a large description string by string takes milliseconds, and
    // the process ends right after the command; the engine is left for the system to reclaim.
    static Engine &engine = *new Engine(host, host);

    if (request.command == u"export")
        return exportDescriptions(engine, host, request);
    const LoadResult loaded = loadDescription(engine, request.files.first());
    if (!loaded.ok())
        return kFailed;
    if (request.command == u"list")
        return list(engine, loaded, request.json);
    return convert(engine, host, request);
}

} // namespace

int main(int argc, char *argv[])
{
    // Scripts reach standard output byte for byte, also on Windows.
    platform::prepareStandardStreams();
    // Files on their way are removed when the run is interrupted; a closed pipe is noticed where
    // standard output is written, which then ends the process by SIGPIPE.
    temporaryFiles::removeOnInterrupt();
#if defined(SIGPIPE)
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendrix-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDRIX_VERSION));
    installTranslation(app);
    return finishStandardOutput(run(QCoreApplication::arguments()));
}
