#pragma once

#include "engine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quendrix::test {

// Progress, questions and load news in one object that records everything the engine tells it and
// answers questions from a script.
class RecordingHost : public ProgressSink, public Questions, public LoadListener {
public:
    struct Progress {
        ProgressWindow window;
        ProgressState state;
    };

    QList<Progress> progress;
    QList<ProgressWindow> closed;
    QStringList alerts;
    QStringList collisions;
    QString openedFile, openedPath, openedExportFolder;
    QString noteText;      // the last documentText()
    int matches = -1;      // the last clipsFound(), -1 before any
    DocumentLists lists;   // the last listsReady()
    int listsReadyCalls = 0;
    QStringList log; // "progress", "close", "alert", "clips" and "lists" events in the order they came
    bool busy = false; // the cursor last set
    int yields = 0;

    CollisionChoice collisionAnswer = CollisionChoice::Cancel;
    QString exportAsAnswer;

    void show(ProgressWindow w, const ProgressState &s) override { progress.append({w, s}); }
    void close(ProgressWindow w) override
    {
        closed.append(w);
        log.append(QStringLiteral("close"));
    }
    void yield() override { ++yields; }

    void setBusy(bool b) override { busy = b; }
    void alert(const QString &t) override
    {
        alerts.append(t);
        log.append(QStringLiteral("alert"));
    }
    // Every file failure as told, besides its message in `alerts`.
    QList<FileFailure> fileFailures;
    void alertFile(const FileFailure &f) override
    {
        fileFailures.append(f);
        alert(f.message);
    }
    CollisionChoice askCollision(const QString &message, const QString &) override
    {
        collisions.append(message);
        return collisionAnswer;
    }
    QString askExportFileName(const QString &) override { return exportAsAnswer; }

    void documentOpened(const QString &f, const QString &p, const QString &e) override
    {
        openedFile = f;
        openedPath = p;
        openedExportFolder = e;
    }
    void documentText(const QString &t) override { noteText = t; }
    void clipsFound(int n) override
    {
        matches = n;
        lists = {};
        log.append(QStringLiteral("clips"));
    }
    void listsReady(const DocumentLists &l) override
    {
        lists = l;
        ++listsReadyCalls;
        log.append(QStringLiteral("lists"));
    }

    // The texts the given progress window showed, in order, without repeats.
    QStringList progressTexts(ProgressWindow w) const
    {
        QStringList texts;
        for (const Progress &p : progress)
            if (p.window == w && (texts.isEmpty() || texts.last() != p.state.text))
                texts.append(p.state.text);
        return texts;
    }
};

} // namespace quendrix::test
