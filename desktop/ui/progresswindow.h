// The two progress windows: loading an item description, and building STL text.
#pragma once

#include "api/progress.h"

#include <QDialog>
#include <QPointer>
#include <QWindow>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quendrix::desktop {

class AnchoredArea;

// A movable window with a bold first line, a hint and a progress bar; it cannot be closed by the
// user and repaints at once whenever its state changes. It blocks no other window and never takes
// the focus from the window the user is typing in: commands are kept one at a time by the
// application, not by the window's modality. For a batch it stays for the whole run, counts the
// streams on its bar and offers a Stop button.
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

    // Keeps the window for a batch of `streams` streams: a line "Stream N of M", the bar counting
    // streams instead of clips, and the Stop button.
    void beginBatch(int streams);
    // The batch is at its stream `number` (1-based).
    void setStream(int number);
    // True while the window serves a batch.
    bool inBatch() const { return streams_ > 0; }
    // The line that counts the streams of a batch.
    QLabel *streamLabel() const { return text3_; }
    // The Stop button of a batch.
    QPushButton *stopButton() const { return stop_; }

    // The window the user was typing in when this one opened: where the window system hands this
    // one the focus all the same, the focus goes back there and keys typed meanwhile are passed on.
    void setReturnFocus(QWindow *window) { returnFocus_ = window; }

    // The bold first line.
    QLabel *statusLabel() const { return text1_; }
    // The explanatory second line.
    QLabel *hintLabel() const { return text2_; }
    // The progress bar.
    QProgressBar *bar() const { return bar_; }

    // The smallest font size the first line is shrunk to.
    static constexpr int kSmallestFirstLine = 9;

signals:
    // The Stop button was pressed.
    void stopRequested();

public slots:
    // Ignores Escape: the window stays until the work is done.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitFirstLine();

    ProgressWindow kind_;
    AnchoredArea *area_;
    QLabel *text1_;
    QLabel *text2_;
    QProgressBar *bar_;
    QLabel *text3_ = nullptr;
    QPushButton *stop_ = nullptr;
    int streams_ = 0; // streams of the batch, 0 outside a batch
    QPointer<QWindow> returnFocus_;
    bool finishing_ = false;
};

} // namespace quendrix::desktop
