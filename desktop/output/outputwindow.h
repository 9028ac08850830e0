// The output window: one built script, editable, saved as a file of its format under any name.
#pragma once

#include "app/menubar.h"
#include "api/api.h"

#include <QMainWindow>

class QLabel;
class QPlainTextEdit;

namespace quendrix {
class OutputFormat;
}

namespace quendrix::desktop {

class Application;

class WindowSTL : public QMainWindow, public MenuClient {
    Q_OBJECT
public:
    // Creates the window for `data` (title, script and value labels); it is not shown yet.
    WindowSTL(Application &app, const OutputWindowData &data, QWidget *parent = nullptr);
    ~WindowSTL() override;

    // The window title without the modified mark's placeholder.
    const QString &title() const { return title_; }
    // The script as the window holds it, with carriage-return line ends.
    QString script() const;
    // True when the text has changes that are not saved.
    bool isModified() const { return myModified; }
    // The format of the script.
    const OutputFormat &format() const { return *format_; }
    // Asks for a file name and saves the script there as a file of its format.
    void bExportAsDialog();
    // Shows the modified state as the window's modified mark.
    void PunktImPunkt();

    // The text area.
    QPlainTextEdit *editor() const { return editField1_; }
    // The menu bar of this window.
    MenuBar *menus() const { return menuBar_; }

    // Names and enables Export for this window; disables New, Close Window and the manual.
    void enableMenuItems(MenuBar &bar) override;

    // Shows `text` in a status line at the window's foot for `ms` milliseconds; the line is
    // there only while it shows something.
    void showStatus(const QString &text, int ms);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged();
    void setTitle(const QString &title);

    Application &app_;
    MenuBar *menuBar_ = nullptr;
    QPlainTextEdit *editField1_ = nullptr;
    QString title_;
    const OutputFormat *format_;
    bool myModified = false;
    int myModifiedAtOpen = 0;
    bool asking_ = false; // the close question is open
};

} // namespace quendrix::desktop
