// A batch of exports with the files written in a worker thread; everything the user sees stays
// on the caller's thread and in the order of the scripts.

#include "api/batchexport.h"

#include "i18n/texts.h"
#include "platform/platform.h"

#include <QFileInfo>
#include <QSet>

#include <cerrno>

namespace quendrix {

namespace {
// Files written at once. Flushes that run side by side reach the disk in far fewer commits than
// one after another: a batch of 64 small scripts goes from about 64 commits to a few.
constexpr int kWriters = 4;

QString sourceOf(const BuiltScript &script)
{
    return script.track + QLatin1String(" / ") + script.streamNr + QLatin1String(" (") + script.language
           + QLatin1Char(')');
}
} // namespace

BatchExport::BatchExport(QString folder, Questions &questions, std::function<void(const SaveResult &)> written,
                         WriteQueue::WriteFunction write)
    : folder_(std::move(folder)), questions_(questions), heard_(std::move(written)), write_(write),
      queue_(std::move(write), kWriters)
{
}

BatchExport::~BatchExport() = default;

void BatchExport::record(const BuiltScript &script, const SaveResult &result, const QString &key)
{
    report_.add(script, result);
    pending_.append({false, serial_++, key});
}

void BatchExport::queue(const BuiltScript &script, const ExportTarget &target, const QString &source)
{
    const QString key = pathKey(target.path);
    claims_.insert(key, {source, serial_});
    record(script, {SaveStatus::Written, target.path, {}, {}, 0}, key);
    pending_.last().waiting = true;
    questions_.setBusy(true);
    const qint64 ticket = queue_.add(script.file(target.path, target.placement));
    slots_.insert(ticket, report_.results.size() - 1);
}

void BatchExport::add(const BuiltScript &script, const Naming &naming)
{
    deliver(queue_.takeFinished());
    const QString name = naming.fileName.isEmpty() ? script.exportFileName() : naming.fileName;
    const QString path = pathInFolder(folder_, name);
    if (stopped_) {
        record(script, {SaveStatus::Failed, path, SprachModul::msgErrorSichern(), stopReason_, ECANCELED});
        ++untold_;
        deliver({});
        return;
    }
    const QString source = naming.source.isEmpty() ? sourceOf(script) : naming.source;
    const QString key = pathKey(path);

    // A name this run has used: whether its file made it is known once the files before are in.
    if (claims_.contains(key))
        deliver(queue_.finishAll());
    if (claims_.contains(key)) {
        const QString message = SprachModul::bSaveSameRunMsg1() + name + SprachModul::bSaveSameRunMsg2()
                                + claims_.value(key).source + QLatin1Char('.');
        switch (questions_.askSameRunCollision(message, SprachModul::bSaveSameRunExplanation())) {
        case CollisionChoice::ExportAs: {
            const QString chosen = questions_.askExportFileName(name);
            if (!chosen.isEmpty()) {
                queue(script, {true, chosen, Placement::UserPath, {}}, source);
                return;
            }
            const QString notSaved =
                SprachModul::msgErrorSichernAls1() + name + SprachModul::msgErrorSichernAls2();
            questions_.alertFile({path, notSaved, {}, false});
            record(script, {SaveStatus::NotSaved, path, notSaved, {}, 0});
            break;
        }
        case CollisionChoice::Cancel:
            record(script, {SaveStatus::Skipped, path, {}, {}, 0});
            break;
        case CollisionChoice::Replace:
        case CollisionChoice::Refuse: {
            const QString reason = source + SprachModul::bSaveSameRunReason();
            questions_.alertFile({path, message, reason, false});
            record(script, {SaveStatus::Failed, path, message, reason, EEXIST});
            break;
        }
        }
        deliver({});
        return;
    }

    // Whenever this script may ask or tell the user something (an existing file, a folder that is
    // no folder), the files before it are written and reported first; a file still on its way
    // under the same name counts as existing. An existing file whose question is answered without
    // a word needs no wait.
    if (folder_.isEmpty() || queue_.isWriting(path) || QFileInfo(path).isSymLink()
        || (QFileInfo::exists(path) && !questions_.answersCollisionsQuietly()))
        deliver(queue_.finishAll());

    const ExportTarget target = exportTarget(script, folder_, questions_, name);
    if (!target.write) {
        record(script, target.result);
        deliver({});
        return;
    }
    queue(script, target, source);
}

void BatchExport::placeAgain(SaveResult &result, FileToWrite file)
{
    const ExportTarget again = answerCollision(QFileInfo(file.path).fileName(), file.path, questions_);
    if (!again.write) {
        result = again.result;
        return;
    }
    file.path = again.path;
    file.placement = again.placement;
    questions_.setBusy(true);
    const FileResult written = write_(file);
    questions_.setBusy(false);
    if (written.status == FileStatus::Exists) {
        placeAgain(result, std::move(file));
        return;
    }
    result = written.ok() ? SaveResult{SaveStatus::Written, file.path, {}, {}, 0}
                          : writeFailure(file.path, written, questions_);
}

void BatchExport::stop(const QString &reason)
{
    if (stopped_)
        return;
    stopped_ = true;
    stopReason_ = reason.isEmpty() ? SprachModul::bSaveStoppedReason() : reason;
    queue_.cancelQueued(stopReason_);
}

void BatchExport::deliver(const QList<WriteQueue::Written> &written)
{
    for (const WriteQueue::Written &w : written) {
        const qsizetype slot = slots_.take(w.ticket);
        if (w.result.status == FileStatus::Exists)
            raced_.insert(slot, w.file);
        else if (!w.result.ok())
            report_.results[slot] = {SaveStatus::Failed, w.path, SprachModul::msgErrorSichern(), w.result.error,
                                     w.result.errorCode};
        pending_[slot].waiting = false;
    }
    // Every result whose file is written goes out, in order, up to the first still on its way; a
    // file that could not be written is alerted in its place, as it would have been at once.
    for (; reported_ < report_.results.size() && !pending_.at(reported_).waiting; ++reported_) {
        SaveResult &result = report_.results[reported_];
        const Pending &pending = pending_.at(reported_);
        if (raced_.contains(reported_))
            placeAgain(result, raced_.take(reported_));
        else if (result.status == SaveStatus::Failed && !pending.key.isEmpty()) {
            // A failure of the folder itself after the batch stopped for it was told once already.
            const bool told = stopped_ && (result.errorCode == ECANCELED || result.errorCode == stoppedBy_.errorCode);
            questions_.setBusy(false);
            if (told)
                ++untold_;
            else
                questions_.alertFile({result.path, result.message, result.reason, false});
            if (!stopped_ && folderRefusesFiles(result.errorCode)) {
                stoppedBy_ = result;
                stop(SprachModul::bSaveStoppedReason() + QLatin1String(": ") + result.reason);
            }
        }
        // A name whose file did not make it is free again.
        if (result.status != SaveStatus::Written && !pending.key.isEmpty()) {
            const auto claim = claims_.constFind(pending.key);
            if (claim != claims_.cend() && claim->serial == pending.serial)
                claims_.erase(claim);
        }
        if (heard_)
            heard_(result);
    }
}

CommandReport BatchExport::finish()
{
    deliver(queue_.finishAll());
    // One flush of each folder for all the files renamed into it, so that they survive a crash.
    QSet<QString> folders;
    for (const SaveResult &r : std::as_const(report_.results))
        if (r.status == SaveStatus::Written)
            folders.insert(QFileInfo(r.path).path());
    for (const QString &folder : std::as_const(folders))
        platform::flushFolder(folder);
    questions_.setBusy(false);
    pending_.clear();
    slots_.clear();
    raced_.clear();
    reported_ = 0;
    return std::exchange(report_, {});
}

} // namespace quendrix
