// The two progress windows: loading an item description, and building STL text.
#pragma once

#include "api/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace quendrix::desktop {

// A movable application-modal window with a bold first line, a hint and a progress bar; it cannot be
// closed by the user and repaints at once whenever its state changes.
class ProgressBarWindow : public QDialog {
    Q_OBJECT
public:
    // Creates the window for `kind` with its opening texts and a busy bar.
    explicit ProgressBarWindow(ProgressWindow kind, QWidget *parent = nullptr);

    // Which of the two windows this is.
    ProgressWindow kind() const { return kind_; }
    // Shows `state` (title, first line, hint, bar) and redraws at once.
    void setState(const ProgressState &state);
    // Closes the window on behalf of the program.
    void finish();

    // The bold first line.
    QLabel *statusLabel() const { return text1_; }
    // The explanatory second line.
    QLabel *hintLabel() const { return text2_; }
    // The progress bar.
    QProgressBar *bar() const { return bar_; }

    // The smallest font size the first line is shrunk to.
    static constexpr int kSmallestFirstLine = 9;

public slots:
    // Ignores Escape: the window stays until the work is done.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fitFirstLine();

    ProgressWindow kind_;
    QLabel *text1_;
    QLabel *text2_;
    QProgressBar *bar_;
    bool finishing_ = false;
};

} // namespace quendrix::desktop
