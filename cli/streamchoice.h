// Which streams a command line names in a loaded description, and what the commands say about
// the scripts built from them.
#pragma once

#include "api/api.h"
#include "options.h"

namespace quendrix {
class Engine;
}

namespace quendrix::cli {

// The streams `request` names in the loaded description `file`, or the message for a name that
// the description does not have.
struct Chosen {
    QList<StreamRef> streams;
    QString missing;
};
Chosen choose(const Engine &engine, const QString &file, const Request &request);

// Tells on standard error how many graphic clips (`count`) a script of `format` left out of the
// file `name`.
void reportLeftOut(int count, const OutputFormat &format, const QString &name);

} // namespace quendrix::cli
