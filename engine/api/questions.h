#pragma once

#include <QString>

namespace quendrix {

// The answer to "a file of that name exists already".
enum class CollisionChoice {
    Replace,  // write over it
    ExportAs, // ask for another name
    Cancel,   // leave it, write nothing (skipped)
    Refuse,   // a front end without dialogs refuses to decide: the export fails with the question
};

// A file that could not be read or written, as a front end tells of it.
struct FileFailure {
    QString path;         // the file as the user named it (or the export folder and its name)
    QString message;      // the text the user is shown ("Error while saving the File.")
    QString reason;       // the system's reason or what stands in the way; may be empty
    bool reading = false; // a description that could not be read; otherwise a file to write
};

// What an export asks the person at the front end, and how it tells of a failure. Every call has
// a harmless default: collisions are cancelled, no other name is given, alerts go nowhere.
class Questions {
public:
    virtual ~Questions() = default;

    // Asks what to do about an existing export file; `message` names it.
    virtual CollisionChoice askCollision(const QString &message, const QString &explanation);
    // Asks what to do about a file that this same run has written already (two streams give one
    // file name). Replace is never a choice: an answer of Replace counts as Refuse.
    virtual CollisionChoice askSameRunCollision(const QString &message, const QString &explanation);
    // Whether askCollision() answers at once, asking and telling no one, with Replace or Cancel
    // (a standing choice such as a command-line option).
    virtual bool answersCollisionsQuietly() const;
    // Asks for another file name for an export; an empty result means cancelled.
    virtual QString askExportFileName(const QString &suggestedName);
    // Sounds the alert and shows `text` in a modal message box with one OK button.
    virtual void alert(const QString &text);
    // Tells of a file that could not be read or written; by default alert(failure.message).
    virtual void alertFile(const FileFailure &failure);
    // Shows the wait cursor (true) or the standard pointer (false) while a file is written.
    virtual void setBusy(bool busy);
};

} // namespace quendrix
