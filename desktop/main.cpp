// quendrix: the desktop application.

#include "app/application.h"
#include "app/pictures.h"
#include "app/platform.h"
#include "i18n/translations.h"
#include "output/temporaryfiles.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The manual page (packaging/manpages.txt) names the same options; tst_manpages compares them.
const char kHelp[] = R"HELP(Usage: quendrix [FILE...]

Opens the Quendrix main window. Each FILE, a DVD Studio Pro 4.x item description
(.dspDisc, .dspTrack, .xml), is loaded as if it had been opened from the file manager.

Options:
  -h, --help     shows this help
  --version      shows the version
)HELP";

// --help and --version answer on standard output without opening a window, so they work
// without a display too. Everything else is left to Qt and to the document list.
bool answeredInformationOption(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("quendrix " QUENDRIX_VERSION "\n", stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredInformationOption(argc, argv))
        return 0;
    // An export interrupted by SIGTERM (a session that ends) or SIGINT leaves no hidden files.
    quendrix::temporaryFiles::removeOnInterrupt();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quendrix"));
    QApplication::setApplicationVersion(QStringLiteral(QUENDRIX_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("quendrix.example.org"));
    QApplication::setDesktopFileName(QStringLiteral("quendrix"));
    // Where the menu bar lives on without windows the program does too; elsewhere the last
    // window closed ends it, since nothing would be left to reach it.
    QApplication::setQuitOnLastWindowClosed(!quendrix::desktop::platform::hasGlobalMenuBar());

    quendrix::installTranslation(qapp);
    auto qtTranslator = std::make_unique<QTranslator>(&qapp);
    if (qtTranslator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslator.release());

    const QIcon icon = quendrix::desktop::Pictures::icon(QStringLiteral("icn_Quendrix_128"), QSize(128, 128));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quendrix"), icon));

    quendrix::desktop::Application app;
    app.open();
    // Documents the desktop hands over when it starts the program.
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        app.openDocument(arguments.at(i));
    return QApplication::exec();
}
