/*
 * Shows the application's Qt dialogs: file and folder choosers, warning boxes with up to three
 * buttons, and a non-modal offer to quit later. Each modal dialog lives in a DialogHolder, whose
 * guarded pointer turns a dialog deleted along with its parent into a cancel. firstFile() and
 * askThreeWay() reduce the outcome to a path or to a button index (0 action, 1 cancel, 2
 * alternate), which the public methods map to CollisionChoice or CloseChoice. exportAsQuestion()
 * builds the FileQuestion that saveFileName() then shows.
 */
#include "dialoganswers.h"

#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "platform.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <utility>

namespace quendrix::desktop {

namespace {

// Qt's own file dialog, with the prompt shown above the file list. The platforms whose native
// dialogs users expect (macOS, Windows) keep them; their dialogs carry no prompt line.
void prepare(QFileDialog &dialog, const FileQuestion &q)
{
    dialog.setWindowTitle(q.title);
    // An empty folder leaves the dialog in its own starting directory.
    if (!q.folder.isEmpty())
        dialog.setDirectory(q.folder);
    if (!q.actionCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, q.actionCaption);
#if !defined(Q_OS_MACOS) && !defined(Q_OS_WIN)
    // The prompt goes into the dialog's widget layout, and only Qt's own dialog has one, so the
    // native dialog is turned off first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!q.prompt.isEmpty()) {
        // When the layout is not a grid, the prompt is left out without notice.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            auto *prompt = new QLabel(q.prompt, &dialog);
            prompt->setObjectName(QStringLiteral("prompt"));
            QFont bold = prompt->font();
            bold.setBold(true);
            prompt->setFont(bold);
            // The prompt goes into a new row after the existing ones and spans every column.
            grid->addWidget(prompt, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
#endif
}

// A dialog lives on the heap under its parent: a parent window that closes while the dialog is
// open takes it along, and the caller sees a cancelled dialog instead of a deleted one.
template<typename Dialog>
class DialogHolder {
public:
    // All arguments go to the dialog's constructor; a parent among them puts the dialog into that
    // parent's children, which is what lets the parent take it along.
    template<typename... Args>
    explicit DialogHolder(Args &&...args) : dialog_(new Dialog(std::forward<Args>(args)...))
    {
    }
    // data() is null once the parent has deleted the dialog, and deleting null does nothing, so
    // the dialog is never deleted twice.
    ~DialogHolder() { delete dialog_.data(); }
    DialogHolder(const DialogHolder &) = delete;
    DialogHolder &operator=(const DialogHolder &) = delete;
    Dialog *operator->() const { return dialog_.data(); }
    Dialog &operator*() const { return *dialog_; }
    // Runs the dialog; false when it was cancelled or went away with its parent.
    bool exec() { return dialog_->exec() == QDialog::Accepted && dialog_; }
    explicit operator bool() const { return !dialog_.isNull(); }

private:
    QPointer<Dialog> dialog_;
};

QString firstFile(DialogHolder<QFileDialog> &dialog)
{
    // A cancel, a dialog gone with its parent and an empty selection all give the empty string
    // that callers read as cancelled.
    if (!dialog.exec() || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

// Sets the informative text of `box`, shown as it is, never as markup: it names files.
void setInformative(QMessageBox &box, const QString &text)
{
    box.setInformativeText(text);
    // The label is found by its object name; if nothing matches, the informative text keeps the
    // box's default format.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

// A caution box with an action (default), a cancel and an alternate action button (none when
// `alternate` is empty), and the check box `check` when it is given.
int askThreeWay(QWidget *parent, const QString &message, const QString &explanation, const QString &action,
                const QString &cancel, const QString &alternate, const QString &checkText = QString(),
                bool *checked = nullptr)
{
    // NoButton: the buttons are added below with their roles, so their captions and meaning come
    // from the caller.
    DialogHolder<QMessageBox> box(QMessageBox::Warning, QStringLiteral("Quendrix"), message, QMessageBox::NoButton,
                                  parent);
    // Names and parser messages in the text show as they are, never as markup.
    box->setTextFormat(Qt::PlainText);
    setInformative(*box, explanation);
    // WindowModal blocks input only to the parent window and leaves the rest of the application's
    // windows usable.
    box->setWindowModality(Qt::WindowModal);
    QPushButton *actionButton = box->addButton(action, QMessageBox::AcceptRole);
    QPushButton *cancelButton = box->addButton(cancel, QMessageBox::RejectRole);
    QPushButton *alternateButton =
        alternate.isEmpty() ? nullptr : box->addButton(alternate, QMessageBox::DestructiveRole);
    box->setDefaultButton(actionButton);
    // Escape picks the cancel button.
    box->setEscapeButton(cancelButton);
    if (checked) {
        // Created without a parent; setCheckBox() makes the box its owner.
        auto *check = new QCheckBox(checkText);
        check->setObjectName(QStringLiteral("applyToAll"));
        box->setCheckBox(check);
    }
    box->exec();
    // Cleared first, so a box that vanished during exec() reports unchecked instead of leaving the
    // caller's old value.
    if (checked)
        *checked = false;
    if (box && checked)
        *checked = box->checkBox() && box->checkBox()->isChecked();
    if (!box) // went away with its window: nothing was chosen
        return 1;
    // Any other outcome, whether the cancel button, Escape or closing the box, falls through to 1.
    if (box->clickedButton() == actionButton)
        return 0;
    if (alternateButton && box->clickedButton() == alternateButton)
        return 2;
    return 1;
}

} // namespace

DialogAnswers::~DialogAnswers() = default;

FileQuestion exportAsQuestion(const QString &suggestedName, const QString &folder, const OutputFormat *format)
{
    // With no format given, the suggested name's extension chooses among outputFormats() with
    // letter case ignored; for example, "clip.SRT" matches a format whose extension is "srt".
    if (!format) {
        const QString suffix = QFileInfo(suggestedName).suffix();
        // The !format test keeps the first match, should two formats share an extension.
        for (const OutputFormat *f : outputFormats())
            if (!format && suffix.compare(f->extension(), Qt::CaseInsensitive) == 0)
                format = f;
    }
    // No extension, or one no output format has, falls back to STL.
    if (!format)
        format = &stlFormat();
    FileQuestion q;
    q.title = SprachModul::bSaveSADTitel();
    // STL has its own prompt; any other format's prompt gets its display name filled in.
    q.prompt = format == &stlFormat() ? SprachModul::bSaveSADPromtText()
                                      : SprachModul::bSaveSADPromtFormat().arg(format->displayName());
    q.actionCaption = SprachModul::bSaveSADActionBtnCaption();
    q.suggestedName = suggestedName;
    q.folder = folder;
    // For example, display name "SubRip" and extension "srt" give "SubRip (*.srt)".
    q.filter = format->displayName() + QStringLiteral(" (*.") + format->extension() + QLatin1Char(')');
    // Qt appends this to a typed name that has no suffix.
    q.defaultSuffix = format->extension();
    return q;
}

QString DialogAnswers::openFileName(QWidget *parent, const FileQuestion &question)
{
    DialogHolder<QFileDialog> dialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the user pick only one file that already exists.
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!question.filter.isEmpty())
        dialog->setNameFilter(question.filter);
    prepare(*dialog, question);
    return firstFile(dialog);
}

QString DialogAnswers::folderName(QWidget *parent, const FileQuestion &question)
{
    DialogHolder<QFileDialog> dialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    // ShowDirsOnly hides files, so only a folder can be picked.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    prepare(*dialog, question);
    return firstFile(dialog);
}

QString DialogAnswers::saveFileName(QWidget *parent, const FileQuestion &question)
{
    DialogHolder<QFileDialog> dialog(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!question.filter.isEmpty())
        dialog->setNameFilter(question.filter);
    dialog->setDefaultSuffix(question.defaultSuffix);
    prepare(*dialog, question);
    if (!question.suggestedName.isEmpty())
        dialog->selectFile(question.suggestedName);
    return firstFile(dialog);
}

CollisionChoice DialogAnswers::collision(QWidget *parent, const QString &message, const QString &explanation,
                                         bool *applyToAll)
{
    // Index 0 (the action) exports under another name, 2 (the alternate) replaces, and anything
    // else, including a vanished box, cancels.
    switch (askThreeWay(parent, message, explanation, SprachModul::bSaveActionBtnCaption(),
                        SprachModul::bSaveCancelBtnCaption(), SprachModul::bSaveAltActionBtnCaption(),
                        SprachModul::bSaveApplyToAll(), applyToAll)) {
    case 0:
        return CollisionChoice::ExportAs;
    case 2:
        return CollisionChoice::Replace;
    default:
        return CollisionChoice::Cancel;
    }
}

CollisionChoice DialogAnswers::sameRunCollision(QWidget *parent, const QString &message, const QString &explanation)
{
    // No alternate caption means only two buttons, so this question can never answer Replace.
    const int answer = askThreeWay(parent, message, explanation, SprachModul::bSaveActionBtnCaption(),
                                   SprachModul::bSaveCancelBtnCaption(), QString());
    return answer == 0 ? CollisionChoice::ExportAs : CollisionChoice::Cancel;
}

CloseChoice DialogAnswers::closeQuestion(QWidget *parent, const QString &message, const QString &explanation)
{
    // Index 0 saves under a name, 2 closes without saving, and anything else, including a vanished
    // box, cancels the close.
    switch (askThreeWay(parent, message, explanation, SprachModul::bCanelCloseActionBtnCaption(),
                        SprachModul::bCanelCloseCancelBtnCaption(),
                        SprachModul::bCanelCloseAltActionBtnCaption())) {
    case 0:
        return CloseChoice::SaveAs;
    case 2:
        return CloseChoice::DontSave;
    default:
        return CloseChoice::Cancel;
    }
}

void DialogAnswers::message(QWidget *parent, const QString &text, const QString &details)
{
    platform::beep();
    // A single OK button means nothing is chosen, so exec()'s result is not read.
    DialogHolder<QMessageBox> box(QMessageBox::Warning, QStringLiteral("Quendrix"), text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    setInformative(*box, details);
    box->exec();
}

bool DialogAnswers::stopAfterFailure(QWidget *parent, const QString &text, const QString &details)
{
    platform::beep();
    // The stop question follows the file and reason after a blank line. Only button 0, Stop,
    // returns true; the other button, Escape or a vanished box go on with the batch.
    const QString explanation = details + QLatin1String("\n\n") + SprachModul::msgStopBatch();
    // Stop is the default: a full or read-only folder fails the same way for every file.
    return askThreeWay(parent, text, explanation, SprachModul::msgStopBatchActionBtnCaption(),
                       SprachModul::msgStopBatchCancelBtnCaption(), QString())
           == 0;
}

void DialogAnswers::offerQuitLater(QWidget *parent, const QString &message, const QString &explanation,
                                   std::function<void(bool)> answered)
{
    // Not modal: the running command goes on while the offer waits.
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Quendrix"), message, QMessageBox::NoButton,
                                parent);
    box->setTextFormat(Qt::PlainText);
    setInformative(*box, explanation);
    // Deleted when it closes, so nothing else owns the box; its destroyed signal below is how a
    // close without an answer is heard.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QPushButton *later = box->addButton(SprachModul::msgQuitLaterActionBtnCaption(), QMessageBox::AcceptRole);
    QPushButton *keep = box->addButton(SprachModul::msgQuitLaterCancelBtnCaption(), QMessageBox::RejectRole);
    box->setDefaultButton(later);
    box->setEscapeButton(keep);
    // Shared by both handlers: a click sets it, so the destroyed handler, which still runs when
    // the clicked box closes and is deleted, does not answer a second time.
    auto done = std::make_shared<bool>(false);
    // The box is the context, so this connection ends together with the box.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [box, later, answered, done](QAbstractButton *b) {
        *done = true;
        answered(b == later);
    });
    // Closing the box without a click, or the parent taking it along, still answers false exactly
    // once.
    QObject::connect(box, &QObject::destroyed, [answered, done] {
        if (!*done)
            answered(false);
    });
    // Returns at once; the answer arrives later through answered.
    box->show();
}

} // namespace quendrix::desktop
