// What quendrix-cli prints: standard output written with every error noticed, and names shown
// safely on a terminal.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace quendrix::cli {

// Writes `bytes` to standard output. A closed pipe ends the process as SIGPIPE would (after its
// temporary files are removed), so that a shell sees 141 as with any filter; any other failure is
// remembered for standardOutputStatus().
void writeStdout(const QByteArray &bytes);
// Flushes and closes standard output. Returns `status`, or 1 after a message when anything
// written to standard output failed ("quendrix-cli: standard output: No space left on device").
int finishStandardOutput(int status);

// Whether `stream` (stdout or stderr) is a terminal.
bool isTerminal(std::FILE *stream);

// `text` as a terminal shows it safely: unchanged unless it holds control characters, which are
// then written as a $'...' text of the shell, as ls does ("$'new\nline'").
QString escapedForTerminal(const QString &text);
// `text` as printed on `stream`: escaped when it is a terminal, exact otherwise.
QString shown(const QString &text, std::FILE *stream);

} // namespace quendrix::cli
