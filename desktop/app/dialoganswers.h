// Every question the desktop app asks the user goes through DialogAnswers, so a test can answer it
// without a modal dialog.
#pragma once

#include "api/questions.h"

#include <QString>

#include <functional>

class QWidget;

namespace quendrix {
class OutputFormat;
}

namespace quendrix::desktop {

// The answer to "save the changes before closing?".
enum class CloseChoice { SaveAs, DontSave, Cancel };

// What a file or folder dialog shows: its title, its prompt and the caption of its action button
// (empty: the platform's own).
struct FileQuestion {
    QString title;
    QString prompt;
    QString actionCaption;
    QString suggestedName; // save dialogs: the proposed file name
    QString folder;        // where the dialog starts; empty: where the platform opens by default
    QString filter;        // "Description (*.dspTrack *.dspDisc *.xml)", "SubRip (*.srt)"
    QString defaultSuffix; // save dialogs: the extension a name without one gets
};

// The save question of every export under a name of the user's choice: "Export STL As..." (for
// another format "Export SubRip As..." and so on), suggesting `suggestedName`, starting in `folder` (empty: where the platform opens by default),
// offering files of `format` (null: the format whose extension `suggestedName` has, else STL).
FileQuestion exportAsQuestion(const QString &suggestedName, const QString &folder = QString(),
                              const OutputFormat *format = nullptr);

// The dialogs of the program. The default implementation shows Qt's dialogs.
class DialogAnswers {
public:
    virtual ~DialogAnswers();

    // Asks for an existing file; an empty result means cancelled.
    virtual QString openFileName(QWidget *parent, const FileQuestion &question);
    // Asks for a folder; an empty result means cancelled.
    virtual QString folderName(QWidget *parent, const FileQuestion &question);
    // Asks for a file to write; an empty result means cancelled.
    virtual QString saveFileName(QWidget *parent, const FileQuestion &question);
    // Asks whether to replace an existing export file, export under another name, or skip it.
    // With `applyToAll` set, the question has the check box "Apply to all remaining files", whose
    // state goes there.
    virtual CollisionChoice collision(QWidget *parent, const QString &message, const QString &explanation,
                                      bool *applyToAll = nullptr);
    // Asks what to do about a file that this same run wrote already: export under another name
    // or skip it (Cancel, the default); it never offers to replace.
    virtual CollisionChoice sameRunCollision(QWidget *parent, const QString &message, const QString &explanation);
    // Asks whether to save a changed output window before it closes.
    virtual CloseChoice closeQuestion(QWidget *parent, const QString &message, const QString &explanation);
    // Sounds the alert and shows `text` in a modal box with one OK button; `details` (the file,
    // the reason) go below it.
    virtual void message(QWidget *parent, const QString &text, const QString &details = QString());
    // Tells the first failure of a batch (`text`, `details` as message()) and asks whether to
    // stop the batch; true: stop.
    virtual bool stopAfterFailure(QWidget *parent, const QString &text, const QString &details);
    // Offers, without waiting, to quit once the running command has ended; `answered` hears the
    // answer (true: quit then) when it is given.
    virtual void offerQuitLater(QWidget *parent, const QString &message, const QString &explanation,
                                std::function<void(bool)> answered);
};

} // namespace quendrix::desktop
