#pragma once

#include "api/progress.h"
#include "api/questions.h"

#include <QString>

namespace quendrix::cli {

// What to do when an export file exists already.
enum class IfExists { Error, Replace, Skip };

// Progress and questions on the command line: messages on standard error, progress on standard
// error when it is a terminal, collisions answered by the --if-exists choice.
class CliHost final : public ProgressSink, public Questions {
public:
    explicit CliHost(IfExists ifExists = IfExists::Error);

    // True once something failed: a message was shown.
    bool failed() const { return failed_; }
    // Writes the path of a file written to standard output.
    void fileExported(const QString &path);
    // Names the description that messages without a file of their own are about ("FILE:
    // message"); empty: no name.
    void setContext(const QString &description) { context_ = description; }

    void show(ProgressWindow window, const ProgressState &state) override;
    void close(ProgressWindow window) override;
    void alert(const QString &text) override;
    // "quendrix-cli: PATH: MESSAGE (REASON)"; a description that cannot be read says so in the
    // tool's own words: "quendrix-cli: PATH: cannot read the description (REASON)".
    void alertFile(const FileFailure &failure) override;
    // Replace or Cancel as --if-exists says; for "error" the export is refused and fails.
    CollisionChoice askCollision(const QString &message, const QString &explanation) override;
    // A file this run wrote already is never replaced or skipped, whatever --if-exists says.
    CollisionChoice askSameRunCollision(const QString &message, const QString &explanation) override;
    // Replace and skip answer without a word; "error" tells of the failure.
    bool answersCollisionsQuietly() const override;

private:
    IfExists ifExists_;
    bool failed_ = false;
    bool progressShown_ = false;
    bool terminal_ = false;
    QString context_;
};

// Writes `text` and a line end to standard error.
void printError(const QString &text);

} // namespace quendrix::cli
