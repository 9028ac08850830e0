// quendrix-man: writes the manual pages of Quendrix from their one source.
//
//   quendrix-man --version VERSION SOURCE OUTPUT-FOLDER
//
// Every page of SOURCE becomes OUTPUT-FOLDER/NAME.SECTION.

#include "manpage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Exactly four arguments are accepted, with "--version" first. Anything else exits with 2.
    if (args.size() != 5 || args[1] != u"--version") {
        std::fputs("usage: quendrix-man --version VERSION SOURCE OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    QFile in(args[3]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "quendrix-man: cannot read %s\n", qPrintable(args[3]));
        return 1;
    }
    const quendrix::man::Source source = quendrix::man::parse(QString::fromUtf8(in.readAll()));
    // The parser's error already reads "line N: what", so the message comes out as SOURCE:line N:
    // what.
    if (!source.error.isEmpty()) {
        std::fprintf(stderr, "%s:%s\n", qPrintable(args[3]), qPrintable(source.error));
        return 1;
    }
    const QDir out(args[4]);
    // mkpath on "." creates the output folder and any missing parents.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quendrix-man: cannot create %s\n", qPrintable(args[4]));
        return 1;
    }
    for (const quendrix::man::Page &page : source.pages) {
        // QSaveFile replaces a page only on commit, so a page that fails keeps its old file. Pages
        // written before the failure stay written, because the loop stops at the first error.
        QSaveFile file(out.filePath(page.name + QLatin1Char('.') + page.section));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(quendrix::man::toRoff(page, source.date, args[2]).toUtf8()) < 0 || !file.commit()) {
            std::fprintf(stderr, "quendrix-man: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
