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

// Tells on standard error how many graphic clips (`graphic`) and clips that cover no frame
// (`empty`: zero or negative length) a script of `format` left out of the file `name`.
void reportLeftOut(int graphic, int empty, const OutputFormat &format, const QString &name);

// Tells on standard error how many characters (`count`; `characters`, each once) of the clip
// texts the character table of `format` lacks in the file `name`.
void reportMissingCharacters(int count, const QString &characters, const OutputFormat &format, const QString &name);

} // namespace quendrix::cli
