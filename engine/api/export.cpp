// A built script into an export folder: the collision rules, the file, and the command's report.

#include "api/api.h"

#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/scriptfile.h"
#include "platform/platform.h"

#include <QFileInfo>

#include <cerrno>

namespace quendrix {

namespace {
// Alerts the user and returns the same path, message, reason and code, so a failure reported
// through here has always been shown once.
SaveResult failure(SaveStatus status, const QString &path, const QString &message, Questions &questions,
                   const QString &reason = QString(), int errorCode = 0)
{
    questions.alertFile({path, message, reason, false});
    return {status, path, message, reason, errorCode};
}
} // namespace

// The errors that mean the folder itself can take no file, not just this one. EDQUOT counts only
// where the platform defines it.
bool folderRefusesFiles(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
    case EROFS:
    case ENOENT:
    case ENOTDIR:
    case EACCES:
        return true;
    default:
        return false;
    }
}

SaveResult writeFailure(const QString &path, const FileResult &file, Questions &questions)
{
    return failure(SaveStatus::Failed, path, SprachModul::msgErrorSichern(), questions, file.error, file.errorCode);
}

// Cancel gives Skipped with no alert. Refuse gives Failed with the question as its message and no
// error code. An ExportAs whose file name comes back empty is NotSaved and alerted.
ExportTarget answerCollision(const QString &name, const QString &path, Questions &questions)
{
    ExportTarget target;
    const QString question = SprachModul::bSaveMsg1() + name;
    switch (questions.askCollision(question, SprachModul::bSaveExplanation())) {
    case CollisionChoice::Replace:
        return {true, path, Placement::ReplaceInFolder, {}};
    case CollisionChoice::ExportAs: {
        const QString chosen = questions.askExportFileName(name);
        if (!chosen.isEmpty())
            return {true, chosen, Placement::UserPath, {}};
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
    // Cancel, and any choice not handled above, ends here.
    target.result = {SaveStatus::Skipped, path, {}, {}, 0};
    return target;
}

ExportTarget exportTarget(const BuiltScript &script, const QString &folder, Questions &questions,
                          const QString &fileName)
{
    const QString name = fileName.isEmpty() ? script.exportFileName() : fileName;
    const QString path = pathInFolder(folder, name);

    ExportTarget target;
    const auto refuse = [&](const QString &reason, int code) {
        target.result = failure(SaveStatus::Failed, path, SprachModul::msgErrorSichern(), questions, reason, code);
        // A refusal also ends the busy state, so the alert is not left under a busy indicator.
        questions.setBusy(false);
        return target;
    };
    if (folder.isEmpty())
        return refuse(QStringLiteral("no export folder has been chosen"), ENOENT);
    const QFileInfo at(path);
    // The link is tested before exists(): exists() follows the link, so a link to nothing would
    // otherwise pass as a free name and be treated as a new file.
    if (at.isSymLink())
        return refuse(QStringLiteral("a symbolic link stands at this name"), ELOOP);
    if (!at.exists())
        return {true, path, Placement::NewInFolder, {}};
    // A folder or other non-file at the name is refused outright; it is never offered for
    // replacing.
    if (!at.isFile())
        return refuse(QStringLiteral("something other than a file stands at this name"), EEXIST);
    return answerCollision(name, path, questions);
}

SaveResult writeExport(const BuiltScript &script, const ExportTarget &target, Questions &questions)
{
    questions.setBusy(true);
    const FileResult written = writeFile(script.file(target.path, target.placement));
    questions.setBusy(false);
    // The write reports Exists when a file took the name after the target was decided. The
    // question is asked again, and writeExport recurses for as long as the chosen name keeps being
    // taken.
    if (written.status == FileStatus::Exists) {
        // A file of that name appeared since the question was decided: it is asked about now.
        const ExportTarget again = answerCollision(QFileInfo(target.path).fileName(), target.path, questions);
        return again.write ? writeExport(script, again, questions) : again.result;
    }
    if (!written.ok()) {
        SaveResult result = writeFailure(target.path, written, questions);
        questions.setBusy(false);
        return result;
    }
    // The folder is flushed once per file here, so the new file survives a crash; a batch instead
    // flushes each folder once in finish().
    platform::flushFolder(QFileInfo(target.path).path());
    return {SaveStatus::Written, target.path, {}, {}, 0};
}

SaveResult exportScript(const BuiltScript &script, const QString &folder, Questions &questions)
{
    const ExportTarget target = exportTarget(script, folder, questions);
    return target.write ? writeExport(script, target, questions) : target.result;
}

// failedLoads is left alone; only another report adds to it.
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

// Skipped also counts as not written. An empty report with no failed loads is all written.
bool CommandReport::allWritten() const
{
    return failedLoads.isEmpty()
           && std::all_of(results.cbegin(), results.cend(),
                          [](const SaveResult &r) { return r.status == SaveStatus::Written; });
}

// Unlike allWritten, a Skipped result does not fail the command: a report of one Written and one
// Skipped result gives 0.
int CommandReport::exitStatus() const
{
    const bool failed = !failedLoads.isEmpty()
                        || std::any_of(results.cbegin(), results.cend(), [](const SaveResult &r) {
                               return r.status == SaveStatus::Failed || r.status == SaveStatus::NotSaved;
                           });
    return failed ? 1 : 0;
}

} // namespace quendrix
