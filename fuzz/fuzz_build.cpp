// Builds every stream of whatever a description gave: into windows for every batch run, then as
// files into a temporary export folder, whose files must all stay inside it.

#include "formats/outputformat.h"
#include "fuzzhost.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace quendrix;

// The temporary folder is static, so every run in the process shares one folder. Each run removes
// its files before it ends, which is why the check for left-over folders below can be strict.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    fuzz::require(folder.isValid(), "a temporary export folder");
    // The configuration runs before the load. It points the "Export As..." answer into the same
    // folder, so a collision that the host answers with ExportAs also writes inside the folder
    // being checked.
    fuzz::Load load(fuzz::bytesOf(data, size), [](Engine &engine, fuzz::FuzzHost &host) {
        host.exportAsPath = folder.filePath(QStringLiteral("export-as.stl"));
        engine.setAccountName(QStringLiteral("fuzz"));
    });
    Engine &engine = load.engine;
    fuzz::FuzzHost &host = load.host;

    // Whatever was read before a failure can still be built, in every format.
    const ClipModel &m = engine.model();
    const StreamIndex &index = engine.index();
    BuildOptions options;
    // The input size picks the separator and the format, so the seeds vary both. For example, size
    // 7 gives 7 % 3 = 1, which is a blank separator, and format 7 % formats.size().
    options.separator = size % 3 == 0 ? 9 : size % 3 == 1 ? 32 : 0;
    options.account = engine.accountName();
    const QList<const OutputFormat *> &formats = outputFormats();
    options.format = formats[int(size % formats.size())];
    // Streams come from every batch mode plus the first stream row of each track, so one stream
    // can be built more than once. An empty row list passes an empty string to the mode.
    QList<StreamRef> streams = selectStreams(m, index, BatchMode::All);
    const QStringList languages = engine.languageRows();
    streams += selectStreams(m, index, BatchMode::Language, languages.isEmpty() ? QString() : languages.last());
    const QStringList numbers = engine.streamNumberRows();
    streams += selectStreams(m, index, BatchMode::StreamNumber, numbers.isEmpty() ? QString() : numbers.last());
    for (const QString &track : engine.trackRows()) {
        const QStringList rows = engine.streamRows(track);
        if (!rows.isEmpty())
            streams.append({track, rows.first()});
    }
    for (const StreamRef &stream : std::as_const(streams)) {
        const BuiltScript built = buildStream(m, index, stream, options, &host);
        fuzz::require(!built.text.contains(QChar(0)), "no NUL reaches a script");
        // Every built stream must report exactly as many clips as the index lists for it.
        fuzz::require(built.clips == index.clips(stream).size(), "a build takes the stream's clips");
    }

    // The export folder has to be set before the exports, because they write to the model's export
    // path.
    engine.setExportFolder(folder.path());
    CommandReport report;
    for (const StreamRef &stream : selectStreams(m, index, BatchMode::All)) {
        const BuiltScript built = buildStream(m, index, stream, options, &host);
        // The host answers collisions in turn with Replace, ExportAs, Refuse and Cancel, so
        // streams that share a file name meet each answer.
        report.add(built, exportScript(built, m.myAbsExportPfad, host));
    }
    // Both sides are compared in canonical form, so links in the temporary path do not break the
    // check.
    const QString inside = QFileInfo(folder.path()).canonicalFilePath();
    for (const SaveResult &s : report.results) {
        if (s.status == SaveStatus::Written)
            fuzz::require(QFileInfo(s.path).canonicalPath() == inside, "exports stay in the export folder");
        fuzz::require(s.status != SaveStatus::Failed || !s.message.isEmpty(), "a failed export says so");
    }

    // Hidden and system files are removed as well, so the next run starts with an empty folder.
    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    fuzz::require(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty(),
                  "exports create no folders");
    return 0;
}
