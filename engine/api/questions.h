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

// What an export asks the person at the front end, and how it tells of a failure. Every call has
// a harmless default: collisions are cancelled, no other name is given, alerts go nowhere.
class Questions {
public:
    virtual ~Questions() = default;

    // Asks what to do about an existing export file; `message` names it.
    virtual CollisionChoice askCollision(const QString &message, const QString &explanation);
    // Whether askCollision() answers at once, asking and telling no one, with Replace or Cancel
    // (a standing choice such as a command-line option).
    virtual bool answersCollisionsQuietly() const;
    // Asks for another file name for an export; an empty result means cancelled.
    virtual QString askExportFileName(const QString &suggestedName);
    // Sounds the alert and shows `text` in a modal message box with one OK button.
    virtual void alert(const QString &text);
    // Shows the wait cursor (true) or the standard pointer (false) while a file is written.
    virtual void setBusy(bool busy);
};

} // namespace quendrix
