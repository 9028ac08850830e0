/*
 * Exports the selected streams of each description in turn through one BatchExport, so the whole
 * run shares its collision rules and its stop. For each description it loads the file, chooses
 * streams, points the batch at a folder, then builds and queues every stream. finish returns the
 * save results, which are paired by position with the Built entries kept along the way. Outcomes
 * are gathered into description and file arrays for JSON; the stop summary and exit status are
 * worked out at the end.
 */
#include "commands.h"

#include "api/batchexport.h"
#include "engine.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "jsonreport.h"
#include "streamchoice.h"
#include "terminal.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace quendrix::cli {

namespace {

// NotSaved, Failed and any value not listed all give "failed".
QString statusName(SaveStatus status)
{
    switch (status) {
    case SaveStatus::Written: return QStringLiteral("written");
    case SaveStatus::Skipped: return QStringLiteral("skipped");
    case SaveStatus::NotSaved:
    case SaveStatus::Failed: break;
    }
    return QStringLiteral("failed");
}

void insertIfSet(QJsonObject &o, const QString &key, const QString &value)
{
    // An empty value leaves the key out rather than writing an empty string.
    if (!value.isEmpty())
        o.insert(key, value);
}

// What the report keeps of one built stream until its file is known.
struct Built {
    // Kept apart from the save result because the file's path and status are known only once the
    // batch reports back.
    QJsonObject stream;
    QString track;
    int clips = 0;
    int leftOut = 0;      // graphic clips
    int emptyLeftOut = 0; // clips that cover no frame
    int charactersLeftOut = 0;  // characters outside the format's character table (EBU STL)
    QString missingCharacters;
};

} // namespace

int exportDescriptions(Engine &engine, CliHost &host, const Request &request)
{
    // With more than one description, messages and source names also carry the description's name.
    const bool several = request.files.size() > 1;
    BuildOptions options;
    options.format = request.format;
    options.separator = request.separator;
    options.forExport = true;
    options.forcedOnly = request.forcedOnly;
    options.palette = request.palette;
    CommandReport report;
    QJsonArray descriptions;
    QJsonArray files;
    int lacking = 0;
    int loadedCount = 0;
    int leftOut = 0;
    int emptyLeftOut = 0;
    qsizetype notTried = 0;       // streams never built once the run had stopped
    qsizetype notExported = 0;    // descriptions never loaded once the run had stopped

    // One run: a file written for one stream is never replaced by another stream of the run,
    // whichever description it comes from. Each file is written and flushed in a worker thread
    // while the next stream is built; the results come back in the order of the streams.
    QList<Built> built;
    qsizetype heard = 0;
    BatchExport batch(QString(), host, [&](const SaveResult &saved) {
        // heard counts callbacks since the current description began; results arrive in stream
        // order, so the nth callback belongs to built[n]. Both are reset for each description.
        const Built &b = built.at(heard++);
        // Totals and printed paths count only files actually written; skipped and failed files
        // still get JSON entries below.
        if (saved.status != SaveStatus::Written)
            return;
        leftOut += b.leftOut;
        emptyLeftOut += b.emptyLeftOut;
        // In JSON mode standard output carries only the report, so paths are not printed.
        if (!request.json)
            host.fileExported(saved.path);
        reportLeftOut(b.leftOut, b.emptyLeftOut, *request.format, QFileInfo(saved.path).fileName());
        reportMissingCharacters(b.charactersLeftOut, b.missingCharacters, *request.format,
                                QFileInfo(saved.path).fileName());
    });

    for (const QString &file : request.files) {
        QJsonObject description{{QStringLiteral("description"), file}};
        // Once the batch has stopped, the remaining descriptions are not loaded; each gets a
        // failed entry with the stop reason and is counted for the summary.
        if (batch.stopped()) {
            ++notExported;
            description.insert(QStringLiteral("status"), QStringLiteral("failed"));
            description.insert(QStringLiteral("message"), SprachModul::bSaveStoppedReason());
            descriptions.append(description);
            continue;
        }
        // An empty context keeps the messages of a single description free of a file-name prefix.
        host.setContext(several ? file : QString());
        const LoadResult loaded = loadDescription(engine, file);
        if (!loaded.ok()) {
            // The failure stays in the run's report, whose exitStatus decides the final status
            // below.
            report.failedLoads.append({file, loaded.message, loaded.reason});
            description.insert(QStringLiteral("status"), QStringLiteral("failed"));
            description.insert(QStringLiteral("message"), loaded.message);
            insertIfSet(description, QStringLiteral("reason"), loaded.reason);
            descriptions.append(description);
            continue;
        }
        ++loadedCount;
        const Chosen chosen = choose(engine, file, request);
        if (!chosen.missing.isEmpty()) {
            printError(QStringLiteral("quendrix-cli: ") + chosen.missing);
            // lacking counts loaded descriptions without the requested streams; below, it decides
            // between a usage error and a plain failure.
            ++lacking;
            description.insert(QStringLiteral("status"), QStringLiteral("failed"));
            description.insert(QStringLiteral("message"), chosen.missing);
            descriptions.append(description);
            continue;
        }
        description.insert(QStringLiteral("status"), QStringLiteral("loaded"));
        descriptions.append(description);

        const ClipModel &m = engine.model();
        const StreamIndex &index = engine.index();
        // An explicit export folder wins. Otherwise standard input exports into the current
        // directory, and a file exports into the export path its description names.
        batch.setFolder(!request.exportFolder.isEmpty() ? request.exportFolder
                        : file == u"-"                  ? QDir::currentPath()
                                                        : m.myAbsExportPfad);
        // Example: "/tmp/Show.dspDisc" gives the stem "Show", which a name template can use.
        const QString stem = file == u"-" ? QStringLiteral("stdin") : QFileInfo(file).completeBaseName();
        built.clear();
        heard = 0;
        for (qsizetype k = 0; k < chosen.streams.size(); ++k) {
            // A stop in the middle of a description leaves the rest unbuilt: with 10 streams and a
            // stop seen at k = 4, six are added to notTried.
            if (batch.stopped()) {
                notTried += chosen.streams.size() - k;
                break;
            }
            const StreamRef &stream = chosen.streams.at(k);
            const BuiltScript script = buildStream(m, index, stream, options, &host);
            built.append({streamObject(m, index, stream), stream.track, script.clips, script.graphicClipsLeftOut,
                          script.emptyClipsLeftOut, script.charactersLeftOut, script.missingCharacters});
            BatchExport::Naming naming;
            if (request.name)
                naming.fileName = request.name->expand(
                    {script.disc, stream.track, script.streamNr, script.language, stem, script.format->extension()});
            // Example: "A.dspDisc: T1 / 1" when there are several descriptions, or "T1 / 1" for
            // one.
            naming.source = (several ? file + QLatin1String(": ") : QString()) + stream.track + QLatin1String(" / ")
                            + stream.stream;
            batch.add(script, naming);
        }
        // finish returns this description's results in the order the streams were added.
        const CommandReport done = batch.finish();
        report.add(done);
        // The pairing is bounded by both sizes, so it stays within the shorter list.
        for (qsizetype i = 0; i < done.results.size() && i < built.size(); ++i) {
            const SaveResult &saved = done.results.at(i);
            QJsonObject entry{
                {QStringLiteral("description"), file},
                {QStringLiteral("track"), built.at(i).track},
                {QStringLiteral("stream"), built.at(i).stream},
                {QStringLiteral("path"), saved.path},
                {QStringLiteral("status"), statusName(saved.status)},
                {QStringLiteral("clips"), built.at(i).clips},
                {QStringLiteral("graphicClipsLeftOut"), built.at(i).leftOut},
                {QStringLiteral("emptyClipsLeftOut"), built.at(i).emptyLeftOut},
            };
            insertIfSet(entry, QStringLiteral("message"), saved.message);
            insertIfSet(entry, QStringLiteral("reason"), saved.reason);
            // The character keys appear only when at least one character was left out.
            if (built.at(i).charactersLeftOut > 0) {
                entry.insert(QStringLiteral("charactersLeftOut"), built.at(i).charactersLeftOut);
                entry.insert(QStringLiteral("missingCharacters"), built.at(i).missingCharacters);
            }
            files.append(entry);
        }
    }
    host.setContext(QString());

    // A folder that took no more files: one line for all that were not written.
    QJsonObject stopped;
    if (batch.stopped()) {
        const qsizetype cancelled = batch.untoldFailures();
        const SaveResult &by = batch.stoppedBy();
        // Example: 2 cancelled files plus 1 untried stream print "3 more files not written"; a
        // total of exactly 1 prints "file".
        QString line = QStringLiteral("quendrix-cli: the export stopped after %1 (%2): %3 more %4 not written")
                           .arg(shown(by.path, stderr), by.reason)
                           .arg(cancelled + notTried)
                           .arg(cancelled + notTried == 1 ? QStringLiteral("file") : QStringLiteral("files"));
        if (notExported > 0)
            line += QStringLiteral(", %1 %2 not exported")
                        .arg(notExported)
                        .arg(notExported == 1 ? QStringLiteral("description") : QStringLiteral("descriptions"));
        printError(line);
        stopped = {{QStringLiteral("after"), by.path},
                   {QStringLiteral("reason"), by.reason},
                   {QStringLiteral("filesNotWritten"), qint64(cancelled + notTried)},
                   {QStringLiteral("descriptionsNotExported"), qint64(notExported)}};
    }

    // Nothing loaded has what is asked for: the request itself is wrong.
    const bool failed = report.exitStatus() != kOk || batch.stopped();
    // Example: three loaded, all three lacking the selection and nothing else failed, gives
    // kUsage; one of three lacking gives kFailed. With nothing loaded, lacking is 0, so this is
    // never a usage error.
    const bool usage = !failed && lacking > 0 && lacking == loadedCount;
    const int status = usage ? kUsage : (failed || lacking > 0) ? kFailed : kOk;
    if (request.json) {
        QJsonObject root{
            {QStringLiteral("schemaVersion"), kSchemaVersion},
            {QStringLiteral("format"), request.format->id()},
            {QStringLiteral("descriptions"), descriptions},
            {QStringLiteral("files"), files},
            {QStringLiteral("graphicClipsLeftOut"), leftOut},
            {QStringLiteral("emptyClipsLeftOut"), emptyLeftOut},
            {QStringLiteral("exitStatus"), status},
        };
        if (!stopped.isEmpty())
            root.insert(QStringLiteral("stopped"), stopped);
        writeStdout(QJsonDocument(root).toJson(QJsonDocument::Indented));
    }
    // The hint goes to standard error after the JSON, so standard output holds only the report.
    if (usage)
        printError(QStringLiteral("Try 'quendrix-cli --help' for more information."));
    return status;
}

} // namespace quendrix::cli
