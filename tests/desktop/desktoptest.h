// Shared pieces of the desktop tests: dialogs answered from a script, and an application with a
// loaded item description.
#pragma once

#include "app/application.h"
#include "app/dialoganswers.h"
#include "app/platform.h"
#include "app/routines.h"
#include "fixturebuilder.h"

#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <QMenu>
#include <QStringList>

#include <functional>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>

#include <memory>

namespace quendrix::desktop::test {

// The items of `menu` as a person sees them: once it has been about to show, as it is before it
// opens.
inline QList<QAction *> shownItems(QMenu *menu)
{
    emit menu->aboutToShow();
    return menu->actions();
}

// The kinds of question the program asks.
enum class Question { OpenFile, Folder, SaveFile, Collision, Close, Message };

// Answers every dialog from queues filled by the test and records what was asked; an empty queue
// answers "cancel", so no test ever waits for a person. `whileAsking`, when set, runs while each
// question is open, before it is answered: what a person does in other windows meanwhile.
class ScriptedAnswers : public DialogAnswers {
public:
    std::function<void(Question)> whileAsking;
    int hookDepth = 1; // how many questions deep whileAsking runs again inside itself

    QStringList openFiles, folders, saveFiles;
    QList<CollisionChoice> collisionAnswers;
    QList<bool> applyToAllAnswers;     // the check box of the collision question; empty: unchecked
    QList<CollisionChoice> sameRunAnswers;
    QList<CloseChoice> closeAnswers;
    QList<bool> stopAnswers;           // stop after a failure; empty: go on
    QList<bool> quitLaterAnswers;      // quit when the command ends; empty: no

    QList<FileQuestion> fileQuestions; // open, folder and save dialogs, in order
    QStringList collisions;            // the collision messages shown
    QStringList closeQuestions;        // the close questions shown
    QStringList messages;              // the alerts shown
    QStringList details;               // their details, one per alert
    QList<bool> applyToAllOffered;     // per collision question: whether it had the check box
    QStringList sameRunCollisions;     // the questions about files this run wrote
    QStringList failures;              // the failures that offered to stop their batch
    QStringList failureDetails;
    int quitOffers = 0;

    QString openFileName(QWidget *, const FileQuestion &q) override { return next(Question::OpenFile, q, openFiles); }
    QString folderName(QWidget *, const FileQuestion &q) override { return next(Question::Folder, q, folders); }
    QString saveFileName(QWidget *, const FileQuestion &q) override { return next(Question::SaveFile, q, saveFiles); }
    CollisionChoice collision(QWidget *, const QString &message, const QString &, bool *applyToAll) override
    {
        collisions.append(message);
        applyToAllOffered.append(applyToAll != nullptr);
        asking(Question::Collision);
        const bool all = !applyToAllAnswers.isEmpty() && applyToAllAnswers.takeFirst();
        if (applyToAll)
            *applyToAll = all;
        return collisionAnswers.isEmpty() ? CollisionChoice::Cancel : collisionAnswers.takeFirst();
    }
    CollisionChoice sameRunCollision(QWidget *, const QString &message, const QString &) override
    {
        sameRunCollisions.append(message);
        asking(Question::Collision);
        return sameRunAnswers.isEmpty() ? CollisionChoice::Cancel : sameRunAnswers.takeFirst();
    }
    bool stopAfterFailure(QWidget *, const QString &text, const QString &detail) override
    {
        failures.append(text);
        failureDetails.append(detail);
        asking(Question::Message);
        return !stopAnswers.isEmpty() && stopAnswers.takeFirst();
    }
    void offerQuitLater(QWidget *, const QString &, const QString &, std::function<void(bool)> answered) override
    {
        ++quitOffers;
        answered(!quitLaterAnswers.isEmpty() && quitLaterAnswers.takeFirst());
    }
    CloseChoice closeQuestion(QWidget *, const QString &message, const QString &) override
    {
        closeQuestions.append(message);
        asking(Question::Close);
        return closeAnswers.isEmpty() ? CloseChoice::Cancel : closeAnswers.takeFirst();
    }
    void message(QWidget *, const QString &text, const QString &detail) override
    {
        messages.append(text);
        details.append(detail);
        asking(Question::Message);
    }

private:
    void asking(Question q)
    {
        if (!whileAsking || depth_ >= hookDepth)
            return;
        ++depth_;
        whileAsking(q);
        --depth_;
    }
    int depth_ = 0;
    QString next(Question kind, const FileQuestion &q, QStringList &queue)
    {
        fileQuestions.append(q);
        asking(kind);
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

// The texts of `language` while it lives ("en" keeps the English defaults).
struct TextsIn {
    explicit TextsIn(const QString &language)
    {
        if (language != u"en")
            loaded = translator.load(QLocale(language), QStringLiteral("quendrix"), QStringLiteral("_"),
                                     QStringLiteral(":/quendrix/translations"))
                     && QCoreApplication::installTranslator(&translator);
        else
            loaded = true;
    }
    ~TextsIn() { QCoreApplication::removeTranslator(&translator); }
    QTranslator translator;
    bool loaded = false;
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
