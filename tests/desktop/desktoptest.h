// Shared pieces of the desktop tests: dialogs answered from a script, and an application with a
// loaded item description.
#pragma once

// The test tables are written with plain string literals; include this header first.
#undef QT_NO_CAST_FROM_ASCII

#include "app/application.h"
#include "app/dialoganswers.h"
#include "app/platform.h"
#include "fixturebuilder.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace quendrix::desktop::test {

// Answers every dialog from queues filled by the test and records what was asked; an empty queue
// answers "cancel", so no test ever waits for a person.
class ScriptedAnswers : public DialogAnswers {
public:
    QStringList openFiles, folders, saveFiles;
    QList<CollisionChoice> collisionAnswers;
    QList<CloseChoice> closeAnswers;

    QList<FileQuestion> fileQuestions; // open, folder and save dialogs, in order
    QStringList collisions;            // the collision messages shown
    QStringList closeQuestions;        // the close questions shown
    QStringList messages;              // the alerts shown

    QString openFileName(QWidget *, const FileQuestion &q) override { return next(q, openFiles); }
    QString folderName(QWidget *, const FileQuestion &q) override { return next(q, folders); }
    QString saveFileName(QWidget *, const FileQuestion &q) override { return next(q, saveFiles); }
    CollisionChoice collision(QWidget *, const QString &message, const QString &) override
    {
        collisions.append(message);
        return collisionAnswers.isEmpty() ? CollisionChoice::Cancel : collisionAnswers.takeFirst();
    }
    CloseChoice closeQuestion(QWidget *, const QString &message, const QString &) override
    {
        closeQuestions.append(message);
        return closeAnswers.isEmpty() ? CloseChoice::Cancel : closeAnswers.takeFirst();
    }
    void message(QWidget *, const QString &text) override { messages.append(text); }

private:
    QString next(const FileQuestion &q, QStringList &queue)
    {
        fileQuestions.append(q);
        return queue.isEmpty() ? QString() : queue.takeFirst();
    }
};

// An opened application whose dialogs are scripted and whose folder and web-page openings are
// recorded instead of reaching the desktop.
struct AppFixture {
    AppFixture()
    {
        auto scripted = std::make_unique<ScriptedAnswers>();
        answers = scripted.get();
        app.setDialogAnswers(std::move(scripted));
        app.engine().setYieldInterval(0);
        app.engine().setAccountName(QStringLiteral("alice"));
        platform::setUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        app.open();
    }
    ~AppFixture() { platform::setUrlOpener({}); }

    // Writes `d` into the temporary folder as `name` and returns its path.
    QString write(const fixture::Description &d, const QString &name = QStringLiteral("Summer Trip.dspDisc"))
    {
        const QString path = dir.filePath(name);
        fixture::writeDescriptionFile(path, d);
        return path;
    }

    QTemporaryDir dir;
    Application app;
    ScriptedAnswers *answers = nullptr;
    QList<QUrl> opened;
};

// Two tracks: "Main Movie" with streams 1 (English) and 2 (German), "Extras" with stream 1 (English).
inline fixture::Description twoTracks()
{
    fixture::Description d;
    fixture::Clip a, b;
    a.text = "Hello";
    b.startTicks = fixture::TicksPerFrame25 * 100;
    b.text = "Goodbye";
    fixture::Track main;
    main.name = QStringLiteral("Main Movie");
    main.streams = {{QStringLiteral("1"), QStringLiteral("English"), {a, b}},
                    {QStringLiteral("2"), QStringLiteral("German"), {a}}};
    fixture::Track extras;
    extras.name = QStringLiteral("Extras");
    extras.streams = {{QStringLiteral("1"), QStringLiteral("English"), {b}}};
    d.tracks = {main, extras};
    return d;
}

} // namespace quendrix::desktop::test
