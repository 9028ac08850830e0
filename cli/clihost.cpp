/*
 * Reports progress, failures and written files for the command line, and answers export collisions
 * without asking the user. Progress is one line on standard error that each update rewrites in
 * place, and it is shown only when standard error is a terminal. Every message first clears that
 * line through close, then marks the run failed. Exported paths go to standard output, one per
 * line.
 */
#include "clihost.h"

#include "terminal.h"

#include <cstdio>

namespace quendrix::cli {

void printError(const QString &text)
{
    // The bytes are flushed at once, so a message is not held back behind later output.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

CliHost::CliHost(IfExists ifExists) : ifExists_(ifExists), terminal_(isTerminal(stderr)) {}

void CliHost::show(ProgressWindow, const ProgressState &state)
{
    if (!terminal_)
        return;
    QString line = state.title + QLatin1String(": ") + state.text;
    // Example: value 3 with maximum 9 gives " (3/10)"; with maximum 0 or less no count is shown.
    if (state.maximum > 0)
        line += QStringLiteral(" (%1/%2)").arg(state.value).arg(state.maximum + 1);
    // "\r\033[K" returns to the start of the line and erases it, so each call replaces the last
    // progress line; the text is cut to 200 characters and escaped first.
    const QByteArray bytes = "\r\033[K" + escapedForTerminal(line.left(200)).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    progressShown_ = true;
}

void CliHost::close(ProgressWindow)
{
    if (progressShown_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        progressShown_ = false;
    }
}

void CliHost::alert(const QString &text)
{
    close(ProgressWindow::Building);
    printError(context_.isEmpty() ? text : shown(context_, stderr) + QLatin1String(": ") + text);
    failed_ = true;
}

void CliHost::alertFile(const FileFailure &failure)
{
    close(ProgressWindow::Building);
    // With a reason while reading, the tool's fixed wording replaces the failure's message; the
    // reason is still added in parentheses.
    const bool unreadable = failure.reading && !failure.reason.isEmpty();
    QString line = QStringLiteral("quendrix-cli: ") + shown(failure.path, stderr) + QLatin1String(": ")
                   + (unreadable ? QStringLiteral("cannot read the description") : failure.message);
    if (!failure.reason.isEmpty())
        line += QLatin1String(" (") + shown(failure.reason, stderr) + QLatin1Char(')');
    printError(line);
    failed_ = true;
}

CollisionChoice CliHost::askCollision(const QString &, const QString &)
{
    switch (ifExists_) {
    case IfExists::Replace:
        return CollisionChoice::Replace;
    case IfExists::Skip:
        return CollisionChoice::Cancel;
    case IfExists::Error:
        break;
    }
    // Error, and any value the switch does not list, refuses.
    return CollisionChoice::Refuse;
}

CollisionChoice CliHost::askSameRunCollision(const QString &, const QString &)
{
    return CollisionChoice::Refuse;
}

bool CliHost::answersCollisionsQuietly() const
{
    return ifExists_ != IfExists::Error;
}

void CliHost::fileExported(const QString &path)
{
    close(ProgressWindow::Building);
    writeStdout(shown(path, stdout).toUtf8() + '\n');
}

} // namespace quendrix::cli
