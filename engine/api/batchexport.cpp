// A batch of exports with the files written in a worker thread; everything the user sees stays
// on the caller's thread and in the order of the scripts.

#include "api/batchexport.h"

#include "i18n/texts.h"

#include <QFileInfo>

namespace quendrix {

namespace {
// Files written at once. Flushes that run side by side reach the disk in far fewer commits than
// one after another: a batch of 64 small scripts goes from about 64 commits to a few.
constexpr int kWriters = 4;
} // namespace

BatchExport::BatchExport(QString folder, Questions &questions, std::function<void(const SaveResult &)> written,
                         WriteQueue::WriteFunction write)
    : folder_(std::move(folder)), questions_(questions), heard_(std::move(written)), queue_(std::move(write), kWriters)
{
}

BatchExport::~BatchExport() = default;

void BatchExport::add(const BuiltScript &script)
{
    deliver(queue_.takeFinished());
    QString path = folder_;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += script.exportFileName();
    // Whenever this script may ask or tell the user something (an existing file, a folder that is
    // no folder), the files before it are written and reported first; a file still on its way
    // under the same name counts as existing, as it did when each file was written at once. An
    // existing file whose question is answered without a word needs no wait.
    if (folder_.isEmpty() || !QFileInfo(folder_).isAbsolute() || queue_.isWriting(path)
        || (QFileInfo::exists(path) && !questions_.answersCollisionsQuietly()))
        deliver(queue_.finishAll());

    const ExportTarget target = exportTarget(script, folder_, questions_);
    if (!target.write) {
        report_.add(script, target.result);
        waiting_.append(false);
        deliver({});
        return;
    }
    report_.add(script, {SaveStatus::Written, target.path, {}});
    waiting_.append(true);
    questions_.setBusy(true);
    const qint64 ticket = queue_.add(script.file(target.path));
    if (slots_.isEmpty())
        firstTicket_ = ticket;
    slots_.append(report_.results.size() - 1);
}

void BatchExport::deliver(const QList<WriteQueue::Written> &written)
{
    for (const WriteQueue::Written &w : written) {
        const qsizetype slot = slots_.at(w.ticket - firstTicket_);
        if (!w.result.ok)
            report_.results[slot] = {SaveStatus::Failed, w.path, SprachModul::msgErrorSichern()};
        waiting_[slot] = false;
    }
    // Every result whose file is written goes out, in order, up to the first still on its way; a
    // file that could not be written is alerted in its place, as it would have been at once.
    for (; reported_ < report_.results.size() && !waiting_.at(reported_); ++reported_) {
        const SaveResult &result = report_.results.at(reported_);
        if (result.status == SaveStatus::Failed && slots_.contains(reported_)) {
            questions_.setBusy(false);
            questions_.alert(result.message);
        }
        if (heard_)
            heard_(result);
    }
}

CommandReport BatchExport::finish()
{
    deliver(queue_.finishAll());
    questions_.setBusy(false);
    waiting_.clear();
    slots_.clear();
    reported_ = 0;
    return std::exchange(report_, {});
}

} // namespace quendrix
