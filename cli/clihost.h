#pragma once

#include "host.h"

#include <QString>

namespace quendrix::cli {

// What to do when an export file exists already.
enum class IfExists { Error, Replace, Skip };

// The engine's host for the command line: messages on standard error, written files on
// standard output, progress on standard error when it is a terminal, no windows.
class CliHost : public Host {
public:
    explicit CliHost(IfExists ifExists = IfExists::Error);

    // True once something failed: a message was shown or an export file was refused.
    bool failed() const { return failed_; }
    // The script of the last build handed to an output window.
    const QString &lastScript() const { return lastScript_; }

    void showProgress(ProgressWindow window, const ProgressState &state) override;
    void closeProgress(ProgressWindow window) override;
    void alert(const QString &text) override;
    CollisionChoice askCollision(const QString &message, const QString &explanation) override;
    void openOutputWindow(const OutputWindowData &data) override;
    void fileExported(const QString &path) override;

private:
    IfExists ifExists_;
    bool failed_ = false;
    bool progressShown_ = false;
    bool terminal_ = false;
    QString lastScript_;
};

// Writes `text` and a line end to standard error.
void printError(const QString &text);

} // namespace quendrix::cli
