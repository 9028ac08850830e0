// Which clips make up each stream, and which streams a batch run takes.

#include "api/api.h"

namespace quendrix {

StreamIndex::StreamIndex(const ClipModel &m) : clips_(m.maxID)
{
    // The clips of a stream follow each other, so the keys are made once per run of clips.
    QList<int> *trackClips = nullptr;
    QList<int> *streamClips = nullptr;
    QHash<QString, QList<int>> *streams = nullptr;
    for (int k = 0; k < m.maxID; ++k) {
        if (!trackClips || m.DVDTrack[k] != m.DVDTrack[k - 1]) {
            const QString track = m.DVDTrack[k].toCaseFolded();
            trackClips = &byTrack_[track];
            streams = &byStream_[track];
            streamClips = nullptr;
        }
        if (!streamClips || m.DVDSubStream[k] != m.DVDSubStream[k - 1]
            || m.DVDStreamLanguage[k] != m.DVDStreamLanguage[k - 1])
            streamClips = &(*streams)[streamRow(m, k).toCaseFolded()];
        trackClips->append(k);
        streamClips->append(k);
    }
}

namespace {
const QList<int> &noClips()
{
    static const QList<int> none;
    return none;
}
} // namespace

const QList<int> &StreamIndex::clips(const StreamRef &stream) const
{
    const auto track = byStream_.constFind(stream.track.toCaseFolded());
    if (track == byStream_.cend())
        return noClips();
    const auto it = track->constFind(stream.stream.toCaseFolded());
    return it == track->cend() ? noClips() : *it;
}

const QList<int> &StreamIndex::trackClips(const QString &track) const
{
    const auto it = byTrack_.constFind(track.toCaseFolded());
    return it == byTrack_.cend() ? noClips() : *it;
}

QList<StreamRef> selectStreams(const ClipModel &m, const StreamIndex &index, BatchMode mode,
                               const QString &value)
{
    QList<StreamRef> streams;
    QString track;
    for (int i = 0; i < m.maxID; ++i) {
        // A track begins wherever the clip's track differs from the one taken last.
        if (sameText(m.DVDTrack[i], track))
            continue;
        track = m.DVDTrack[i];
        QString lastStream;
        // The clips of this track, in model order; other tracks' clips change nothing.
        for (int j : index.trackClips(track)) {
            if (sameText(m.DVDSubStream[j], lastStream))
                continue;
            if (mode == BatchMode::Language && !sameText(m.DVDStreamLanguage[j], value))
                continue;
            if (mode == BatchMode::StreamNumber && !sameText(m.DVDSubStream[j], value))
                continue;
            lastStream = m.DVDSubStream[j];
            streams.append({track, streamRow(m, j)});
        }
    }
    return streams;
}

QStringList streamRows(const ClipModel &m, const StreamIndex &index, const QString &track)
{
    QStringList rows;
    QString previous;
    for (int k : index.trackClips(track))
        if (!sameText(m.DVDSubStream[k], previous)) {
            previous = m.DVDSubStream[k];
            rows.append(streamRow(m, k));
        }
    return rows;
}

} // namespace quendrix
