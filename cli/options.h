// The command line of quendrix-cli: its help, its options, and what they ask for once checked.
#pragma once

#include "clihost.h"
#include "formats/palette.h"
#include "output/nametemplate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace quendrix {
class OutputFormat;
}

namespace quendrix::cli {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// What names the streams to build.
enum class Selection { None, All, Language, StreamNumber, Stream };

// What the command line asks for, once its options are checked.
struct Request {
    QString command;
    QStringList files; // "-" stands for standard input
    Selection selection = Selection::None;
    QString track, stream, language, streamNumber;
    const OutputFormat *format = nullptr;
    int separator = 9;
    QString output;       // convert: the file to write; empty or "-": standard output
    QString exportFolder; // export: as given; empty: the folder of each description
    std::optional<NameTemplate> name; // export: the file names; none: DISC-TrkTRACK-StrNR.EXT
    IfExists ifExists = IfExists::Error;
    bool json = false;
    bool forcedOnly = false; // convert, export: only the forced clips of each stream
    Palette palette;         // convert, export: the colours of the clips' colour indexes
};

// The help text, with the formats of formats.def.
QByteArray helpText();

// Tells of a usage error on standard error and returns the exit status 2.
int usageError(const QString &text);

// The request of `arguments` (the program's name first), or the exit status to end with at once:
// --help and --version have been answered, or a usage error told.
std::variant<Request, int> parseArguments(const QStringList &arguments);

} // namespace quendrix::cli
