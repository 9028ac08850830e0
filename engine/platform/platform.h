#pragma once

#include <QDateTime>
#include <QString>

namespace quendrix::platform {

// The current user's short account name (true) or full name (false); empty when unknown.
QString GetUserName(bool shortName);

// Records the classic type and creator codes of `path` where the file system keeps them;
// returns false when they could not be stored (nothing to do here counts as success).
bool setTypeAndCreator(const QString &path, const char type[4], const char creator[4]);

// Waits until what was written to the open file `handle` is on the disk itself, not only in the
// system's caches. Returns the system's description of a failure, or an empty text.
QString flushToDisk(int handle);

// Readies the standard streams of a command-line program before it reads or writes them: on
// Windows, standard input and output in binary mode (a script's line ends reach a file or pipe as
// the format writes them, not CR as CR CR LF) and the console's code pages UTF-8 (names and
// messages show as written); elsewhere there is nothing to do.
void prepareStandardStreams();

// Waits until the names in the folder `path` (files made, renamed or removed there) are on the disk
// itself, so that files renamed into place survive a crash. Nothing to do where the system keeps
// no such order; returns the system's description of a failure, or an empty text.
QString flushFolder(const QString &path);

// The moment to stamp into a new script: SOURCE_DATE_EPOCH when set, otherwise now.
QDateTime buildMoment();

} // namespace quendrix::platform
