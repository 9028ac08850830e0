/*
 * Writes to standard output while keeping the first failure, ends the process by SIGPIPE on a
 * closed pipe, and escapes text shown on a terminal. writeStdout records any error through check()
 * into outputError and writes nothing after one. finishStandardOutput, called at the end of main,
 * flushes and closes stdout and turns a recorded error into status 1 with a message.
 */
#include "terminal.h"

#include "output/temporaryfiles.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace quendrix::cli {

namespace {
// Only the first failure is kept.
int outputError = 0; // the first errno of a failed write to standard output

// Callers clear errno before the call, so a failure that sets no errno is recorded as EIO rather
// than as a stale value.
void check(bool ok)
{
    if (ok)
        return;
#if defined(EPIPE) && defined(SIGPIPE)
    if (errno == EPIPE)
        temporaryFiles::endBySignal(SIGPIPE);
#endif
    if (outputError == 0)
        outputError = errno != 0 ? errno : EIO;
}

// True for C0 controls, DEL and C1 controls.
bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}
} // namespace

void writeStdout(const QByteArray &bytes)
{
    if (outputError != 0)
        return;
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    // Flushing after each write makes a failure, such as a closed pipe, show up at this write
    // rather than at exit.
    check(written && std::fflush(stdout) == 0);
}

int finishStandardOutput(int status)
{
    errno = 0;
    if (outputError == 0)
        check(std::fflush(stdout) == 0 && !std::ferror(stdout));
    errno = 0;
    // Called even after an earlier error, so a write failure deferred until close is still
    // noticed.
    if (std::fclose(stdout) != 0)
        check(false);
    if (outputError == 0)
        return status;
    const QByteArray line = "quendrix-cli: standard output: " + QByteArray(std::strerror(outputError)) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    return 1;
}

bool isTerminal(std::FILE *stream)
{
    return isatty(fileno(stream)) != 0;
}

QString escapedForTerminal(const QString &text)
{
    // Text without control characters comes back unchanged, with no quotes added.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isControl(c.unicode()); }))
        return text;
    QString out = QStringLiteral("$'");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case 0x1B: out += QLatin1String("\\e"); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        // Backslash and single quote are not control characters but must still be escaped inside
        // $'...'.
        case u'\'': out += QLatin1String("\\'"); break;
        default:
            if (!isControl(c.unicode()))
                out += c;
            else if (c.unicode() < 0x80)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return out + QLatin1Char('\'');
}

QString shown(const QString &text, std::FILE *stream)
{
    return isTerminal(stream) ? escapedForTerminal(text) : text;
}

} // namespace quendrix::cli
