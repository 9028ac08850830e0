// What the desktop adds to the message of a failure: the file it concerns and what went wrong, in
// words of the user's language. The message itself keeps its own text.
#pragma once

#include "api/api.h"
#include "engine.h"

#include <QString>

namespace quendrix::desktop {

// "File: /path/name", the path in the platform's form; empty for an empty path.
QString fileDetails(const QString &path);

// The details of a load that failed: the file, and what is wrong with it. The parser's own words
// stay in the message ("Error in Node ..."); here they are explained.
QString loadFailureDetails(const QString &path, const LoadResult &result);

// The details of an export or a save that failed: the file, and the system's reason when known.
QString saveFailureDetails(const SaveResult &result);

// The same for a file and a reason given apart.
QString saveFailureDetails(const QString &path, const QString &reason);

} // namespace quendrix::desktop
