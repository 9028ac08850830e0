// A built script into an export folder: the collision rules, the file, and the command's report.

#include "api/api.h"

#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/scriptfile.h"

#include <QFileInfo>

namespace quendrix {

namespace {
SaveResult failure(SaveStatus status, const QString &path, const QString &message, Questions &questions)
{
    questions.alert(message);
    return {status, path, message};
}
} // namespace

ExportTarget exportTarget(const BuiltScript &script, const QString &folder, Questions &questions)
{
    const QString name = script.exportFileName();
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += name;

    ExportTarget target;
    // Without an absolute export folder the name does not resolve to a file.
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute()) {
        target.result = failure(SaveStatus::Failed, path, SprachModul::msgErrorSichern(), questions);
        questions.setBusy(false);
        return target;
    }
    if (!QFileInfo::exists(path))
        return {true, path, {}};

    const QString question = SprachModul::bSaveMsg1() + name;
    switch (questions.askCollision(question, SprachModul::bSaveExplanation())) {
    case CollisionChoice::Replace:
        return {true, path, {}};
    case CollisionChoice::ExportAs: {
        const QString chosen = questions.askExportFileName(name);
        if (!chosen.isEmpty())
            return {true, chosen, {}};
        target.result = failure(SaveStatus::NotSaved, path,
                                SprachModul::msgErrorSichernAls1() + name + SprachModul::msgErrorSichernAls2(),
                                questions);
        return target;
    }
    case CollisionChoice::Refuse:
        target.result = failure(SaveStatus::Failed, path, question, questions);
        return target;
    case CollisionChoice::Cancel:
        break;
    }
    target.result = {SaveStatus::Skipped, path, {}};
    return target;
}

SaveResult writeExport(const BuiltScript &script, const QString &target, Questions &questions)
{
    questions.setBusy(true);
    const FileResult written = writeFile(script.file(target));
    questions.setBusy(false);
    if (!written.ok) {
        SaveResult result = failure(SaveStatus::Failed, target, SprachModul::msgErrorSichern(), questions);
        questions.setBusy(false);
        return result;
    }
    return {SaveStatus::Written, target, {}};
}

SaveResult exportScript(const BuiltScript &script, const QString &folder, Questions &questions)
{
    const ExportTarget target = exportTarget(script, folder, questions);
    return target.write ? writeExport(script, target.path, questions) : target.result;
}

void CommandReport::add(const BuiltScript &script, const SaveResult &result)
{
    results.append(result);
    graphicClipsLeftOut += script.graphicClipsLeftOut;
    charactersLeftOut += script.charactersLeftOut;
    emptyClipsLeftOut += script.emptyClipsLeftOut;
}

void CommandReport::add(const CommandReport &other)
{
    results += other.results;
    failedLoads += other.failedLoads;
    graphicClipsLeftOut += other.graphicClipsLeftOut;
    charactersLeftOut += other.charactersLeftOut;
    emptyClipsLeftOut += other.emptyClipsLeftOut;
}

bool CommandReport::allWritten() const
{
    return failedLoads.isEmpty()
           && std::all_of(results.cbegin(), results.cend(),
                          [](const SaveResult &r) { return r.status == SaveStatus::Written; });
}

int CommandReport::exitStatus() const
{
    const bool failed = !failedLoads.isEmpty()
                        || std::any_of(results.cbegin(), results.cend(), [](const SaveResult &r) {
                               return r.status == SaveStatus::Failed || r.status == SaveStatus::NotSaved;
                           });
    return failed ? 1 : 0;
}

} // namespace quendrix
