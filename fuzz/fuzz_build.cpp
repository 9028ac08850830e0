// Builds every stream of whatever a description gave: into windows for every batch run, then as
// files into a temporary export folder, whose files must all stay inside it.

#include "fuzzhost.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace quendrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    fuzz::require(folder.isValid(), "a temporary export folder");
    fuzz::FuzzHost host;
    host.exportAsPath = folder.filePath(QStringLiteral("export-as.stl"));
    Engine engine(host);
    engine.setYieldInterval(0);
    engine.setAccountName(QStringLiteral("fuzz"));
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const LoadResult r = engine.loadBuffer(bytes, QStringLiteral("fuzz.dspDisc"));
    fuzz::checkLoad(engine, r);

    // Whatever was read before a failure can still be built.
    ClipModel &m = engine.model();
    m.myTrennZeichen = size % 3 == 0 ? 9 : size % 3 == 1 ? 32 : 0;
    engine.OpenAllStreamsInNewWindow();
    const QStringList languages = engine.languageRows();
    m.currentLanguageName = languages.isEmpty() ? QString() : languages.last();
    engine.OpenAllLanguagesInNewWindow();
    const QStringList numbers = engine.streamNumberRows();
    m.currentStreamNumber = numbers.isEmpty() ? QString() : numbers.last();
    engine.OpenStreamXOfEachTrackInNewWindow();
    for (const QString &track : engine.trackRows()) {
        m.currentTrackName = track;
        engine.ChangeTrack();
        const QStringList streams = engine.streamRows(track);
        if (!streams.isEmpty()) {
            m.currrentStreamName = streams.first();
            engine.CreateSTL();
        }
    }

    engine.setExportFolder(folder.path());
    const ExportReport report = engine.ExportAll();
    fuzz::require(!m.ExportAlles, "an export run ends in window mode");
    const QString inside = QFileInfo(folder.path()).canonicalFilePath();
    for (const QString &path : host.exported)
        fuzz::require(QFileInfo(path).canonicalPath() == inside, "exports stay in the export folder");
    for (const SaveResult &s : report.results)
        fuzz::require(s.status != SaveStatus::Failed || !s.message.isEmpty(), "a failed export says so");

    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
    fuzz::require(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty(),
                  "exports create no folders");
    return 0;
}
