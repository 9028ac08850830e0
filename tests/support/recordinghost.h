/*
 * Provides a Host for tests that keeps each call in a public field instead of showing anything. It
 * records progress updates, closed windows, popup rows and prompts, control states, texts, alerts,
 * output windows, exports and opened folders. The engine's two questions are answered from
 * collisionAnswer and exportAsAnswer, which a test sets beforehand. Only closeProgress and alert
 * append to log, so log gives their relative order.
 */
#pragma once

#include "host.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace quendrix::test {

// A host that records everything the engine tells it and answers questions from a script.
class RecordingHost : public Host {
public:
    struct Progress {
        ProgressWindow window;
        ProgressState state;
    };

    QList<Progress> progress;
    QList<ProgressWindow> closed;
    QMap<Popup, QStringList> rows;
    QMap<Popup, QString> prompts;
    QMap<Control, bool> enabled;
    QString clipCountText;
    QString noteText;
    QStringList alerts;
    QStringList collisions;
    QList<OutputWindowData> windows;
    QStringList exported;
    QStringList openedFolders;
    QString openedFile, openedPath, openedExportFolder;
    QStringList log; // "progress", "close", "alert" and "window" events in the order they came
    bool busy = false; // the cursor last set
    int yields = 0;

    // Defaults to Cancel, so the engine receives Cancel for every collision unless the test sets
    // another answer.
    CollisionChoice collisionAnswer = CollisionChoice::Cancel;
    // Empty unless the test sets it. It is returned for every file-name question, whatever name is
    // suggested.
    QString exportAsAnswer;

    void showProgress(ProgressWindow w, const ProgressState &s) override { progress.append({w, s}); }
    void closeProgress(ProgressWindow w) override
    {
        closed.append(w);
        log.append(QStringLiteral("close"));
    }
    void setPopupRows(Popup p, const QString &prompt, const QStringList &r) override
    {
        // A later call for the same popup replaces both its prompt and its rows.
        prompts[p] = prompt;
        rows[p] = r;
    }
    void setEnabled(Control c, bool e) override { enabled[c] = e; }
    void setClipCountText(const QString &t) override { clipCountText = t; }
    void setNoteText(const QString &t) override { noteText = t; }
    void documentOpened(const QString &f, const QString &p, const QString &e) override
    {
        openedFile = f;
        openedPath = p;
        openedExportFolder = e;
    }
    void setBusy(bool b) override { busy = b; }
    void alert(const QString &t) override
    {
        alerts.append(t);
        log.append(QStringLiteral("alert"));
    }
    CollisionChoice askCollision(const QString &message, const QString &) override
    {
        collisions.append(message);
        return collisionAnswer;
    }
    QString askExportFileName(const QString &) override { return exportAsAnswer; }
    void openOutputWindow(const OutputWindowData &d) override { windows.append(d); }
    void fileExported(const QString &path) override { exported.append(path); }
    void openFolder(const QString &f) override { openedFolders.append(f); }
    // Only counts calls; no events are processed.
    void yieldToEvents() override { ++yields; }

    // The texts the given progress window showed, in order, without repeats.
    QStringList progressTexts(ProgressWindow w) const
    {
        QStringList texts;
        // Only consecutive repeats are dropped: states A, A, B, A give A, B, A.
        for (const Progress &p : progress)
            if (p.window == w && (texts.isEmpty() || texts.last() != p.state.text))
                texts.append(p.state.text);
        return texts;
    }
};

} // namespace quendrix::test
