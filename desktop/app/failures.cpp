/*
 * Builds the detail lines shown under a failure message. The first is a file line with the path in
 * native form; loads then get an explanation chosen from the load status, and both loads and saves
 * get a reason line when a reason is known. Parse errors are explained by matching the parser's
 * description word for word against a fixed table. Parts are joined with newlines, and a missing
 * part adds no line.
 */
#include "failures.h"

#include "i18n/texts.h"

#include <QDir>
#include <QLatin1StringView>

namespace quendrix::desktop {

namespace {

// What the parser's description of a failure means, in words. The descriptions are the XML
// parser's fixed texts; a new one falls back to the general explanation.
QString parseExplanation(const QString &node)
{
    // Static, so the table is built once; an explanation function is called only on a match, each
    // time one is needed.
    static const struct {
        const char *description;
        QString (*explanation)();
    } kExplained[] = {
        {"No document element found", &SprachModul::msgLoadNoElement},
        {"Start-end tags mismatch", &SprachModul::msgLoadMismatch},
        {"Could not allocate memory", &SprachModul::msgLoadMemory},
        {"File was not found", &SprachModul::msgLoadUnreadable},
        {"Error reading from file", &SprachModul::msgLoadUnreadable},
    };
    // The comparison is exact and case-sensitive, so any other wording gets the general malformed
    // explanation; two descriptions share the unreadable one.
    for (const auto &e : kExplained)
        if (node == QLatin1StringView(e.description))
            return e.explanation();
    return SprachModul::msgLoadMalformed();
}

} // namespace

QString fileDetails(const QString &path)
{
    // For example, on Windows "C:/clips/a.xml" gives the msgFile text followed by
    // "C:\clips\a.xml".
    return path.isEmpty() ? QString() : SprachModul::msgFile() + QDir::toNativeSeparators(path);
}

QString loadFailureDetails(const QString &path, const LoadResult &result)
{
    QString explanation;
    switch (result.status) {
    case LoadStatus::Ok:
    case LoadStatus::NoData:   // its message says it all
    case LoadStatus::TooLarge: // its message says why
        break;
    case LoadStatus::Unreadable:
        explanation = SprachModul::msgLoadUnreadable();
        break;
    case LoadStatus::ParseError:
        explanation = parseExplanation(result.node);
        break;
    case LoadStatus::MissingNode:
        explanation = SprachModul::msgLoadNotDescription();
        break;
    }
    QString details = fileDetails(path);
    if (!explanation.isEmpty())
        details += QLatin1Char('\n') + explanation;
    if (!result.reason.isEmpty())
        details += QLatin1Char('\n') + SprachModul::msgReason() + result.reason;
    return details;
}

QString saveFailureDetails(const QString &path, const QString &reason)
{
    QString details = fileDetails(path);
    if (!reason.isEmpty())
        details += QLatin1Char('\n') + SprachModul::msgReason() + reason;
    return details;
}

QString saveFailureDetails(const SaveResult &result)
{
    return saveFailureDetails(result.path, result.reason);
}

} // namespace quendrix::desktop
