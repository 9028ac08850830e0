/*
 * Resolves the stream selection of a Request against a loaded description, and prints the notes
 * about what a written script left out. Names typed by the user are matched against the engine's
 * own row lists with sameText. The matching row, not the typed text, is carried on, so later steps
 * use the description's own spelling. Every name printed on standard error passes through shown(),
 * which escapes control characters only on a terminal.
 */
#include "streamchoice.h"

#include "engine.h"
#include "formats/outputformat.h"
#include "terminal.h"

namespace quendrix::cli {

namespace {
// Returns the row as the description spells it. A null QString, not just an empty one, marks no
// match, and callers test for that with isNull().
QString findRow(const QStringList &rows, const QString &wanted)
{
    for (const QString &row : rows)
        if (sameText(row, wanted))
            return row;
    return QString();
}
} // namespace

// For Stream, the track is found first and the stream is then looked up among that track's rows
// only. Language and stream number pass the matched row to selectStreams. Selection::None, which
// parseArguments leaves in place only for list, gives an empty Chosen with no message.
Chosen choose(const Engine &engine, const QString &file, const Request &request)
{
    const ClipModel &m = engine.model();
    const StreamIndex &index = engine.index();
    const QString shownFile = shown(file, stderr);
    switch (request.selection) {
    case Selection::Stream: {
        const QString t = findRow(engine.trackRows(), request.track);
        if (t.isNull())
            return {{}, QStringLiteral("%1 has no video track '%2'").arg(shownFile, shown(request.track, stderr))};
        const QString s = findRow(engine.streamRows(t), request.stream);
        if (s.isNull())
            return {{}, QStringLiteral("video track '%1' has no subtitle stream '%2'")
                            .arg(shown(t, stderr), shown(request.stream, stderr))};
        return {{StreamRef{t, s}}, {}};
    }
    case Selection::Language: {
        const QString l = findRow(engine.languageRows(), request.language);
        if (l.isNull())
            return {{}, QStringLiteral("%1 has no subtitle stream in language '%2'")
                            .arg(shownFile, shown(request.language, stderr))};
        return {selectStreams(m, index, BatchMode::Language, l), {}};
    }
    case Selection::StreamNumber: {
        const QString n = findRow(engine.streamNumberRows(), request.streamNumber);
        if (n.isNull())
            return {{}, QStringLiteral("%1 has no subtitle stream '%2'").arg(shownFile, shown(request.streamNumber, stderr))};
        return {selectStreams(m, index, BatchMode::StreamNumber, n), {}};
    }
    case Selection::All:
        return {selectStreams(m, index, BatchMode::All), {}};
    case Selection::None:
        break;
    }
    return {};
}

// Each count prints its own line, and only when it is positive. The wording follows the count:
// graphic 1 gives "1 graphic clip", and empty 3 gives "3 clips ... they cover no frame".
void reportLeftOut(int graphic, int empty, const OutputFormat &format, const QString &name)
{
    if (graphic > 0)
        printError(QStringLiteral("quendrix-cli: %1 graphic %2 left out of %3 (%4 carries no pictures)")
                       .arg(graphic)
                       .arg(graphic == 1 ? QStringLiteral("clip") : QStringLiteral("clips"), shown(name, stderr),
                            format.displayName()));
    if (empty > 0)
        printError(QStringLiteral("quendrix-cli: %1 of zero or negative length left out of %2 (%3 no frame)")
                       .arg(empty == 1 ? QStringLiteral("1 clip") : QStringLiteral("%1 clips").arg(empty),
                            shown(name, stderr), empty == 1 ? QStringLiteral("it covers") : QStringLiteral("they cover")));
}

void reportMissingCharacters(int count, const QString &characters, const OutputFormat &format, const QString &name)
{
    // Nothing is printed when every character fit the table.
    if (count == 0)
        return;
    printError(QStringLiteral("quendrix-cli: %1 %2 of %3 not in the character table of %4, written as near as it "
                              "allows or left out: %5")
                   .arg(count)
                   .arg(count == 1 ? QStringLiteral("character") : QStringLiteral("characters"), shown(name, stderr),
                        format.displayName(), shown(characters, stderr)));
}

} // namespace quendrix::cli
