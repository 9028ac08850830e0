// The rows of the track, stream, language and stream-number popups.

#include "engine.h"

#include <QSet>

namespace quendrix {

namespace {
// Each value once, in order of first appearance; letter case is ignored.
QStringList distinct(const QList<QString> &values)
{
    QStringList rows;
    QSet<QString> seen;
    const QString *previous = nullptr;
    for (const QString &v : values) {
        // A run of one value (the clips of one stream) needs a single look.
        if (previous && v == *previous)
            continue;
        previous = &v;
        QString folded = v.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(std::move(folded));
            rows.append(v);
        }
    }
    return rows;
}
} // namespace

void Engine::prepareLists()
{
    trackRows_.clear();
}

void Engine::fillBatchLists()
{
    listener_.listsReady({trackRows_, languageRows(), streamNumberRows()});
}

QStringList Engine::languageRows() const
{
    return distinct(m_.DVDStreamLanguage);
}

QStringList Engine::streamNumberRows() const
{
    return distinct(m_.DVDSubStream);
}

QStringList Engine::streamRows(const QString &track) const
{
    return quendrix::streamRows(m_, index(), track);
}

} // namespace quendrix
