// The commands of quendrix-cli over the engine.
#pragma once

#include "options.h"

namespace quendrix {
class Engine;
struct LoadResult;
}

namespace quendrix::cli {

class CliHost;

// Loads `file` ("-": standard input, shown as "stdin").
LoadResult loadDescription(Engine &engine, const QString &file);

// list: the loaded description as text or JSON on standard output.
int list(const Engine &engine, const LoadResult &loaded, bool json);

// convert: the one stream `request` names, to standard output or to its output file.
int convert(Engine &engine, CliHost &host, const Request &request);

// export: what `request` selects from each of its descriptions in turn, into export folders.
int exportDescriptions(Engine &engine, CliHost &host, const Request &request);

} // namespace quendrix::cli
