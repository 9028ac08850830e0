// The rows of the track, stream, language and stream-number popups.

#include "engine.h"

#include "i18n/texts.h"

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
    host_.setPopupRows(Popup::Track, SprachModul::W1_PopUpTrack(), {});
    host_.setPopupRows(Popup::Stream, SprachModul::W1_PopUpStream(), {});
    host_.setEnabled(Control::PopupStream, false);
    host_.setPopupRows(Popup::Languages, SprachModul::W1_PopUpLanguages(), {});
    host_.setPopupRows(Popup::StreamNumber, SprachModul::W1_PopUpWichStream(), {});
}

void Engine::fillBatchLists()
{
    if (!trackRows_.isEmpty()) {
        host_.setPopupRows(Popup::Track, SprachModul::W1_PopUpTrack(), trackRows_);
        host_.setEnabled(Control::PopupTrack, true);
    }
    host_.setPopupRows(Popup::Languages, SprachModul::W1_PopUpLanguages(), languageRows());
    host_.setPopupRows(Popup::StreamNumber, SprachModul::W1_PopUpWichStream(), streamNumberRows());
    for (Control c : {Control::SelectExportFolder, Control::ExportAllStreams, Control::OpenAllStreams,
                      Control::PopupLanguages, Control::PopupStreamNumber})
        host_.setEnabled(c, true);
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
    QStringList rows;
    QString previous;
    for (int k : clipsOfTrack(track))
        if (!sameText(m_.DVDSubStream[k], previous)) {
            previous = m_.DVDSubStream[k];
            rows.append(streamRow(m_, k));
        }
    return rows;
}

void Engine::ChangeTrack()
{
    host_.setNoteText(QString());
    const QStringList rows = streamRows(m_.currentTrackName);
    host_.setPopupRows(Popup::Stream, SprachModul::W1_PopUpStream(), rows);
    if (!rows.isEmpty())
        host_.setEnabled(Control::PopupStream, true);
}

} // namespace quendrix
