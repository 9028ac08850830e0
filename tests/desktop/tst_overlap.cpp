// Commands that overlap: requests made while a load, build or batch runs or waits on a question,
// windows closed while Quit asks about another, quitting with many windows, the Window menu kept
// in step with the windows, and drops taken as copies.

#include "desktoptest.h"

#include "app/menubar.h"
#include "i18n/texts.h"
#include "output/outputwindow.h"
#include "ui/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;

namespace {

template<typename T = QWidget>
T *control(Window1 *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A disc of `tracks` tracks named "T1", "T2", ... with `streams` streams each, one clip a stream.
fixture::Description grid(int tracks, int streams, const QString &disc = QStringLiteral("Grid"))
{
    fixture::Description d;
    d.discName = disc;
    for (int t = 1; t <= tracks; ++t) {
        fixture::Track track;
        track.name = QStringLiteral("T%1").arg(t);
        for (int s = 1; s <= streams; ++s)
            track.streams.append({QString::number(s), s % 2 ? QStringLiteral("English") : QStringLiteral("German"),
                                  {fixture::textClip("Line " + QByteArray::number(t * 100 + s))}});
        d.tracks.append(track);
    }
    return d;
}

QStringList titles(const QList<WindowSTL *> &windows)
{
    QStringList t;
    for (WindowSTL *w : windows)
        t.append(w->title());
    return t;
}

QStringList stlFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.stl")}, QDir::Files, QDir::Name);
}

// The windows that the Window menu of `bar` lists, entry by entry (null for the separator).
QList<QWidget *> listedWindows(MenuBar *bar)
{
    QList<QWidget *> windows;
    for (QAction *a : shownItems(bar->menu(MenuId::Window))) {
        auto *item = qobject_cast<WindowMenuItem *>(a);
        windows.append(item ? item->window() : nullptr);
    }
    return windows;
}

// What every Window menu should list: the main window, the separator, the output windows.
QList<QWidget *> expectedListing(Application &app)
{
    QList<QWidget *> windows{app.mainWindow(), nullptr};
    for (WindowSTL *w : app.outputWindows())
        windows.append(w);
    return windows;
}

OutputWindowData named(const QString &title)
{
    OutputWindowData d;
    d.title = title;
    d.script = QStringLiteral("//Quendrix\r00:00:01:00\t,\t00:00:03:00\t,\t") + title;
    d.disc = QStringLiteral("Grid");
    return d;
}

void sendDrop(QWidget *target, const QString &path, Qt::DropActions possible, Qt::KeyboardModifiers modifiers,
              bool *accepted, Qt::DropAction *action)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), possible, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, possible, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &drop);
    *accepted = drop.isAccepted();
    *action = drop.dropAction();
}

// What a person tries while the export's collision question is open.
enum class Attempt {
    OpenButton,      // the main window's open button
    OpenMenu,        // File > Open in an output window
    OpenShortcut,    // the open command arriving all the same
    FileOpenEvent,   // the desktop hands over a document
    Drop,            // a description dropped on the path field
    SelectFolder,    // the export-folder button
    NewWindow,       // File > New
    ExportAs,        // File > Export in an output window
    Quit,            // File > Quit
    QuitShortcut,    // Quit arriving all the same
    BatchButton,     // another batch's button
    Separator,       // a separator option
    TrackPopup,      // choosing a track
};

// How the program answers an attempt while a command runs.
enum class Outcome {
    Disabled, // the control or menu item is disabled, nothing happens
    Refused,  // the alert sounds, nothing happens
    Queued,   // the document waits and is loaded after the command
};


// Makes `attempt` as a person would, on the main window `w`; menu items come from `menus` (the
// main window's or an output window's menu bar) and the track popup is set to `trackRow`.
// Returns whether the control or menu item was enabled (true for requests that have none).
bool makeAttempt(AppFixture &f, Window1 *w, MenuBar *menus, Attempt attempt, const QString &document,
                 int trackRow)
{
    QWidget *button = nullptr;
    QAction *item = nullptr;
    switch (attempt) {
    case Attempt::OpenButton: button = control(w, "PushButton1"); break;
    case Attempt::OpenMenu: item = menus->item(Command::FileOpen); break;
    case Attempt::OpenShortcut: f.app.OpenDialog(); break;
    case Attempt::FileOpenEvent: {
        QFileOpenEvent event(document);
        QCoreApplication::sendEvent(qApp, &event);
        break;
    }
    case Attempt::Drop: w->dropLoad(document); break;
    case Attempt::SelectFolder: button = control(w, "btnSelectExportFolder"); break;
    case Attempt::NewWindow: item = menus->item(Command::FileNew); break;
    case Attempt::ExportAs: item = menus->item(Command::FileSaveAs); break;
    case Attempt::Quit: item = menus->item(Command::FileQuit); break;
    case Attempt::QuitShortcut: f.app.quit(); break;
    case Attempt::BatchButton: button = control(w, "btnOpenAllStreams"); break;
    case Attempt::Separator: button = control(w, "RadioButton2"); break;
    case Attempt::TrackPopup: {
        auto *track = control<QComboBox>(w, "PopupTrack");
        if (!track->isEnabled())
            return false;
        track->setCurrentIndex(trackRow);
        return true;
    }
    }
    if (button) {
        const bool enabled = button->isEnabled();
        QTest::mouseClick(button, Qt::LeftButton);
        return enabled;
    }
    if (item) {
        const bool enabled = item->isEnabled();
        item->trigger();
        return enabled;
    }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Attempt)
Q_DECLARE_METATYPE(Outcome)

class TestOverlap : public QObject {
    Q_OBJECT
private slots:
    void openWhileExportAsks();
    void openWhileBatchRuns();
    void closeWhileQuitAsks();
    void quitOrder_data();
    void quitOrder();
    void quitWithManyWindows();
    void requestsWhileAQuestionIsOpen_data();
    void requestsWhileAQuestionIsOpen();
    void closeQuestionWaitsForTheRunningCommand();
    void requestsWhileALoadRuns_data();
    void requestsWhileALoadRuns();
    void queuedDocumentsLoadInOrder();
    void windowMenuFollowsTheWindows_data();
    void windowMenuFollowsTheWindows();
    void openWindowMenuFollows_data();
    void openWindowMenuFollows();
    void windowMenuKeysWhileClosed_data();
    void windowMenuKeysWhileClosed();
    void windowMenuSeparator_data();
    void windowMenuSeparator();
    void windowMenuShowsAmpersands_data();
    void windowMenuShowsAmpersands();
    void dropsAreCopies_data();
    void dropsAreCopies();
};

// A batch export asks about an existing file; meanwhile the user opens another description from
// an output window. The open waits for nothing: it is refused, the export ends on its own document
// and nothing is written next to the other file.
void TestOverlap::openWhileExportAsks()
{
    AppFixture f;
    const QString first = f.write(grid(3, 8), QStringLiteral("First.dspDisc"));
    QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("other")));
    const QString second = f.write(grid(1, 2, QStringLiteral("Other")), QStringLiteral("other/Second.dspDisc"));
    f.app.openDocument(first);
    Window1 *w = f.app.mainWindow();
    QTest::mouseClick(control(w, "btnExportAllStreams"), Qt::LeftButton);
    QCOMPARE(stlFiles(f.dir.path()).size(), 24);
    QCOMPARE(f.answers->collisions.size(), 0);

    control<QComboBox>(w, "PopupTrack")->setCurrentIndex(2);
    control<QComboBox>(w, "PopupStream")->setCurrentIndex(2);
    QTest::mouseClick(control(w, "btnOpenThis"), Qt::LeftButton);
    QPointer<WindowSTL> output = f.app.outputWindows().value(0);
    QVERIFY(output);

    QSignalSpy refusals(&f.app, &Application::refused);
    f.answers->openFiles = {second, second};
    QList<bool> openEnabled;
    f.answers->whileAsking = [&](Question q) {
        if (q != Question::Collision || !output)
            return;
        QAction *open = output->menus()->item(Command::FileOpen);
        output->menus()->refresh();
        openEnabled.append(open->isEnabled());
        open->trigger();
        f.app.OpenDialog(); // Ctrl+O arriving all the same
    };
    QTest::mouseClick(control(w, "btnExportAllStreams"), Qt::LeftButton);

    QCOMPARE(f.answers->collisions.size(), 24);
    QCOMPARE(openEnabled, QList<bool>(24, false));
    QCOMPARE(refusals.count(), 24);
    QCOMPARE(f.answers->fileQuestions.size(), 0);
    QCOMPARE(f.answers->openFiles.size(), 2);
    QCOMPARE(f.app.engine().model().myAbsDateiPfad, QFileInfo(first).absoluteFilePath());
    QCOMPARE(w->windowTitle(), QStringLiteral("First.dspDisc"));
    QCOMPARE(stlFiles(f.dir.filePath(QStringLiteral("other"))), QStringList());
    QCOMPARE(f.app.commandRunning(), false);
    // The export ended and shows its own folder; the menus are back.
    QCOMPARE(f.opened.value(1), f.opened.value(0));
    QCOMPARE(f.opened.size(), 2);
    output->menus()->refresh();
    QCOMPARE(output->menus()->item(Command::FileOpen)->isEnabled(), true);
}

// Without a question: a batch yields while it opens its windows; a document handed over then, and
// one dropped, wait until the batch is done, and no window of the batch shows the other document.
void TestOverlap::openWhileBatchRuns()
{
    AppFixture f;
    const QString first = f.write(grid(3, 4), QStringLiteral("First.dspDisc"));
    const QString second = f.write(grid(1, 1, QStringLiteral("Other")), QStringLiteral("Second.dspDisc"));
    const QString third = f.write(grid(2, 1, QStringLiteral("Third")), QStringLiteral("Third.dspDisc"));
    f.app.openDocument(first);
    Window1 *w = f.app.mainWindow();

    bool ranDuringBatch = false;
    bool openButtonEnabled = true;
    QTimer::singleShot(0, &f.app, [&] {
        ranDuringBatch = f.app.commandRunning();
        QFileOpenEvent event(second);
        QCoreApplication::sendEvent(qApp, &event);
        w->dropLoad(third);
        openButtonEnabled = control(w, "PushButton1")->isEnabled();
        QTest::mouseClick(control(w, "PushButton1"), Qt::LeftButton);
    });
    QTest::mouseClick(control(w, "btnOpenAllStreams"), Qt::LeftButton);

    QCOMPARE(ranDuringBatch, true);
    QCOMPARE(openButtonEnabled, false);
    QCOMPARE(f.answers->fileQuestions.size(), 0);
    QStringList expected;
    for (int t = 1; t <= 3; ++t)
        for (int s = 1; s <= 4; ++s)
            expected.append(QStringLiteral("Grid-TrkT%1-Str%2.stl").arg(t).arg(s));
    QCOMPARE(titles(f.app.outputWindows()), expected);
    QCOMPARE(f.app.pendingDocuments(), (QStringList{second, third}));
    QCOMPARE(w->windowTitle(), QStringLiteral("First.dspDisc"));

    // Then both load, in the order they came.
    QCoreApplication::processEvents();
    QCOMPARE(w->windowTitle(), QStringLiteral("Second.dspDisc"));
    QCoreApplication::processEvents();
    QCOMPARE(w->windowTitle(), QStringLiteral("Third.dspDisc"));
    QCOMPARE(f.app.pendingDocuments(), QStringList());
    QCOMPARE(f.app.engine().trackRows(), (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
    QCOMPARE(f.app.outputWindows().size(), 12);
}

// All > Open, the oldest window edited, Quit; while Quit asks about it, another (unchanged) window
// is closed with its close box, then "Not Save": the quit goes on over the windows that are left.
void TestOverlap::closeWhileQuitAsks()
{
    AppFixture f;
    f.app.openDocument(f.write(grid(2, 3)));
    QTest::mouseClick(control(f.app.mainWindow(), "btnOpenAllStreams"), Qt::LeftButton);
    const QList<WindowSTL *> opened = f.app.outputWindows();
    QCOMPARE(opened.size(), 6);
    QList<QPointer<WindowSTL>> windows(opened.cbegin(), opened.cend());
    QTest::keyClicks(windows[0]->editor(), QStringLiteral("edit"));
    QTest::keyClicks(windows[4]->editor(), QStringLiteral("edit"));
    const QString oldest = windows[0]->title();
    const QString fifth = windows[4]->title();

    bool closedMeanwhile = false;
    f.answers->whileAsking = [&](Question q) {
        if (q == Question::Close && windows[2] && !closedMeanwhile)
            closedMeanwhile = windows[2]->close();
    };
    f.answers->closeAnswers = {CloseChoice::DontSave, CloseChoice::DontSave};
    QCOMPARE(f.app.quit(), true);
    settle();
    QCOMPARE(closedMeanwhile, true);
    QCOMPARE(f.answers->closeQuestions,
             (QStringList{SprachModul::bCanelCloseMsg1() + oldest + SprachModul::bCanelCloseMsg2(),
                          SprachModul::bCanelCloseMsg1() + fifth + SprachModul::bCanelCloseMsg2()}));
    QCOMPARE(f.app.outputWindows().size(), 0);
    for (const QPointer<WindowSTL> &window : windows)
        QVERIFY(window.isNull());
    QCOMPARE(f.app.windowList().count(), 2);
}

// What happens meanwhile, while Quit asks its first question.
enum class Meanwhile { Nothing, CloseUnchanged, CloseChanged, QuitAgain, CloseAsked, EditUnchanged, NewWindow };
Q_DECLARE_METATYPE(Meanwhile)

void TestOverlap::quitOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("changed");
    QTest::addColumn<QList<CloseChoice>>("answers");
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<int>("target"); // the window the meanwhile step acts on
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<bool>("quits");

    using C = CloseChoice;
    QTest::newRow("nothing changed") << 3 << QList<int>{} << QList<C>{} << Meanwhile::Nothing << 0 << QList<int>{}
                                     << QList<int>{} << true;
    QTest::newRow("each changed one asked, oldest first")
        << 4 << QList<int>{3, 1, 2} << QList<C>{C::DontSave, C::DontSave, C::DontSave} << Meanwhile::Nothing << 0
        << QList<int>{1, 2, 3} << QList<int>{} << true;
    QTest::newRow("cancel stops the quit")
        << 3 << QList<int>{0, 1, 2} << QList<C>{C::DontSave, C::Cancel} << Meanwhile::Nothing << 0
        << QList<int>{0, 1} << QList<int>{1, 2} << false;
    QTest::newRow("a cancelled save keeps the window")
        << 2 << QList<int>{0, 1} << QList<C>{C::SaveAs} << Meanwhile::Nothing << 0 << QList<int>{0}
        << QList<int>{0, 1} << false;
    QTest::newRow("unchanged window closed meanwhile is skipped")
        << 4 << QList<int>{0, 3} << QList<C>{C::DontSave, C::DontSave} << Meanwhile::CloseUnchanged << 1
        << QList<int>{0, 3} << QList<int>{} << true;
    QTest::newRow("changed window closed meanwhile waits for its own turn")
        << 3 << QList<int>{0, 2} << QList<C>{C::DontSave, C::DontSave} << Meanwhile::CloseChanged << 2
        << QList<int>{0, 2} << QList<int>{} << true;
    QTest::newRow("changed window closed meanwhile, then kept")
        << 3 << QList<int>{0, 2} << QList<C>{C::DontSave, C::Cancel} << Meanwhile::CloseChanged << 2
        << QList<int>{0, 2} << QList<int>{2} << false;
    QTest::newRow("quit again meanwhile is refused")
        << 2 << QList<int>{0, 1} << QList<C>{C::DontSave, C::DontSave} << Meanwhile::QuitAgain << 0
        << QList<int>{0, 1} << QList<int>{} << true;
    QTest::newRow("the asked window closed again meanwhile")
        << 2 << QList<int>{0} << QList<C>{C::Cancel} << Meanwhile::CloseAsked << 0 << QList<int>{0}
        << QList<int>{0, 1} << false;
    QTest::newRow("edited meanwhile, asked in its turn")
        << 3 << QList<int>{0} << QList<C>{C::DontSave, C::DontSave} << Meanwhile::EditUnchanged << 2
        << QList<int>{0, 2} << QList<int>{} << true;
    QTest::newRow("no new window meanwhile")
        << 2 << QList<int>{0} << QList<C>{C::DontSave} << Meanwhile::NewWindow << 0 << QList<int>{0}
        << QList<int>{} << true;
}

void TestOverlap::quitOrder()
{
    QFETCH(int, count);
    QFETCH(QList<int>, changed);
    QFETCH(QList<CloseChoice>, answers);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(int, target);
    QFETCH(QList<int>, asked);
    QFETCH(QList<int>, left);
    QFETCH(bool, quits);

    AppFixture f;
    QList<QPointer<WindowSTL>> windows;
    for (int i = 0; i < count; ++i)
        windows.append(f.app.MakeNewWindow(named(QStringLiteral("W%1.stl").arg(i))));
    for (int i : changed)
        QTest::keyClicks(windows[i]->editor(), QStringLiteral("x"));

    QSignalSpy refusals(&f.app, &Application::refused);
    bool done = false;
    bool stepResult = true;
    f.answers->whileAsking = [&](Question q) {
        if (q != Question::Close || done)
            return;
        done = true;
        switch (meanwhile) {
        case Meanwhile::Nothing: break;
        case Meanwhile::CloseUnchanged:
        case Meanwhile::CloseChanged:
        case Meanwhile::CloseAsked: stepResult = windows[target]->close(); break;
        case Meanwhile::QuitAgain: stepResult = f.app.quit(); break;
        case Meanwhile::EditUnchanged: QTest::keyClicks(windows[target]->editor(), QStringLiteral("y")); break;
        case Meanwhile::NewWindow: stepResult = f.app.MakeNewWindow() != nullptr; break;
        }
    };
    f.answers->closeAnswers = answers;
    QCOMPARE(f.app.quit(), quits);
    settle();

    QStringList expectedQuestions;
    for (int i : asked)
        expectedQuestions.append(SprachModul::bCanelCloseMsg1() + QStringLiteral("W%1.stl").arg(i)
                                 + SprachModul::bCanelCloseMsg2());
    QCOMPARE(f.answers->closeQuestions, expectedQuestions);
    QList<int> stillOpen;
    for (int i = 0; i < count; ++i)
        if (windows[i])
            stillOpen.append(i);
    QCOMPARE(stillOpen, left);
    QCOMPARE(titles(f.app.outputWindows()).size(), left.size());
    QCOMPARE(listedWindows(f.app.mainWindow()->menus()), expectedListing(f.app));
    // A step that needed a question of its own, or a command, was refused with the alert.
    const bool refusedStep = meanwhile == Meanwhile::CloseChanged || meanwhile == Meanwhile::QuitAgain
                             || meanwhile == Meanwhile::NewWindow;
    QCOMPARE(refusals.count(), refusedStep ? 1 : 0);
    // (Qt answers a close request for a window that is already closing with true; its question
    // decides, as the windows left show.)
    QCOMPARE(stepResult, meanwhile == Meanwhile::Nothing || meanwhile == Meanwhile::CloseUnchanged
                             || meanwhile == Meanwhile::EditUnchanged || meanwhile == Meanwhile::CloseAsked);
    QCOMPARE(f.app.commandRunning(), false);
}

// All > Open with 96 windows, then Quit: every window closes, every menu is left with the main
// window's entry and the separator.
void TestOverlap::quitWithManyWindows()
{
    AppFixture f;
    f.app.openDocument(f.write(grid(3, 32)));
    QTest::mouseClick(control(f.app.mainWindow(), "btnOpenAllStreams"), Qt::LeftButton);
    const QList<WindowSTL *> opened = f.app.outputWindows();
    QCOMPARE(opened.size(), 96);
    QCOMPARE(listedWindows(opened.last()->menus()), expectedListing(f.app));
    QTest::keyClicks(opened.at(95)->editor(), QStringLiteral("x"));
    f.answers->closeAnswers = {CloseChoice::DontSave};
    QCOMPARE(f.app.quit(), true);
    settle();
    QCOMPARE(f.app.outputWindows().size(), 0);
    QCOMPARE(f.answers->closeQuestions.size(), 1);
    QCOMPARE(listedWindows(f.app.mainWindow()->menus()), (QList<QWidget *>{f.app.mainWindow(), nullptr}));
}

void TestOverlap::requestsWhileAQuestionIsOpen_data()
{
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("open button") << Attempt::OpenButton << Outcome::Disabled;
    QTest::newRow("File > Open") << Attempt::OpenMenu << Outcome::Disabled;
    QTest::newRow("open shortcut") << Attempt::OpenShortcut << Outcome::Refused;
    QTest::newRow("document from the desktop") << Attempt::FileOpenEvent << Outcome::Queued;
    QTest::newRow("drop") << Attempt::Drop << Outcome::Queued;
    QTest::newRow("export folder") << Attempt::SelectFolder << Outcome::Disabled;
    QTest::newRow("File > New") << Attempt::NewWindow << Outcome::Disabled;
    QTest::newRow("File > Export") << Attempt::ExportAs << Outcome::Disabled;
    QTest::newRow("File > Quit") << Attempt::Quit << Outcome::Refused;
    QTest::newRow("quit shortcut") << Attempt::QuitShortcut << Outcome::Refused;
    QTest::newRow("another batch") << Attempt::BatchButton << Outcome::Disabled;
    QTest::newRow("separator option") << Attempt::Separator << Outcome::Disabled;
    QTest::newRow("track popup") << Attempt::TrackPopup << Outcome::Disabled;
}

// While a batch export waits on its collision question, each request either waits in the queue,
// is refused with the alert, or cannot be made because its control or menu item is disabled; in
// every case the export goes on over its own document with its own settings.
void TestOverlap::requestsWhileAQuestionIsOpen()
{
    QFETCH(Attempt, attempt);
    QFETCH(Outcome, outcome);

    AppFixture f;
    const QString first = f.write(grid(2, 2), QStringLiteral("First.dspDisc"));
    const QString second = f.write(grid(1, 1, QStringLiteral("Other")), QStringLiteral("Second.dspDisc"));
    f.app.openDocument(first);
    Window1 *w = f.app.mainWindow();
    QTest::mouseClick(control(w, "btnExportAllStreams"), Qt::LeftButton);
    QMap<QString, QByteArray> written;
    for (const QString &name : stlFiles(f.dir.path())) {
        QFile file(f.dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        written.insert(name, file.readAll());
    }
    QCOMPARE(written.size(), 4);
    control<QComboBox>(w, "PopupTrack")->setCurrentIndex(2);
    control<QComboBox>(w, "PopupStream")->setCurrentIndex(2);
    QTest::mouseClick(control(w, "btnOpenThis"), Qt::LeftButton);
    QPointer<WindowSTL> output = f.app.outputWindows().value(0);
    QVERIFY(output);
    control<QComboBox>(w, "PopupTrack")->setCurrentIndex(0);

    QSignalSpy refusals(&f.app, &Application::refused);
    f.answers->openFiles = {second};
    f.answers->folders = {f.dir.filePath(QStringLiteral("elsewhere"))};
    f.answers->saveFiles = {f.dir.filePath(QStringLiteral("saved.stl"))};
    bool tried = false;
    bool available = true;
    f.answers->whileAsking = [&](Question q) {
        if (q != Question::Collision || tried)
            return;
        tried = true;
        output->menus()->refresh();
        w->menus()->refresh();
        available = makeAttempt(f, w, output->menus(), attempt, second, 3);
    };
    QTest::mouseClick(control(w, "btnExportAllStreams"), Qt::LeftButton);

    QCOMPARE(tried, true);
    QCOMPARE(available, outcome != Outcome::Disabled);
    QCOMPARE(refusals.count(), outcome == Outcome::Refused ? 1 : 0);
    // Quit is offered to run when the export ends (declined here).
    QCOMPARE(f.answers->quitOffers, attempt == Attempt::Quit || attempt == Attempt::QuitShortcut ? 1 : 0);
    // The export asked about each of its own four files, and no dialog of another command opened.
    QCOMPARE(f.answers->collisions.size(), 4);
    QCOMPARE(f.answers->fileQuestions.size(), 0);
    QCOMPARE(f.app.outputWindows().size(), 1);
    QCOMPARE(f.app.engine().model().myTrennZeichen, 9);
    QCOMPARE(f.app.engine().model().myAbsDateiPfad, QFileInfo(first).absoluteFilePath());
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        QFile file(f.dir.filePath(it.key()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), it.value());
    }
    QCOMPARE(f.app.pendingDocuments(), outcome == Outcome::Queued ? QStringList{second} : QStringList());
    QCOMPARE(output.isNull(), false);
    QCOMPARE(f.app.commandRunning(), false);
    QCOMPARE(control(w, "btnExportAllStreams")->isEnabled(), true);
    QCOMPARE(control(w, "PushButton1")->isEnabled(), true);

    // A waiting document loads once the export is over.
    QCoreApplication::processEvents();
    QCOMPARE(w->windowTitle(), outcome == Outcome::Queued ? QStringLiteral("Second.dspDisc")
                                                          : QStringLiteral("First.dspDisc"));
}

// A changed window's close box while a batch asks about a file: the window stays, with its text.
void TestOverlap::closeQuestionWaitsForTheRunningCommand()
{
    AppFixture f;
    f.app.openDocument(f.write(grid(1, 2)));
    Window1 *w = f.app.mainWindow();
    QTest::mouseClick(control(w, "btnExportAllStreams"), Qt::LeftButton);
    QPointer<WindowSTL> edited = f.app.MakeNewWindow(named(QStringLiteral("Edited.stl")));
    QPointer<WindowSTL> plain = f.app.MakeNewWindow(named(QStringLiteral("Plain.stl")));
    QTest::keyClicks(edited->editor(), QStringLiteral("keep me"));
    const QString text = edited->script();

    QSignalSpy refusals(&f.app, &Application::refused);
    QList<bool> closed;
    f.answers->whileAsking = [&](Question q) {
        if (q != Question::Collision)
            return;
        if (edited)
            closed.append(edited->close());
        if (plain)
            closed.append(plain->close());
    };
    QTest::mouseClick(control(w, "btnExportAllStreams"), Qt::LeftButton);
    settle();
    QCOMPARE(closed, (QList<bool>{false, true, false}));
    QCOMPARE(refusals.count(), 2);
    QCOMPARE(f.answers->closeQuestions.size(), 0);
    QVERIFY(plain.isNull());
    QVERIFY(edited);
    QCOMPARE(edited->script(), text);
    QCOMPARE(edited->isModified(), true);
}

void TestOverlap::requestsWhileALoadRuns_data()
{
    QTest::addColumn<bool>("streaming");
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("open button") << true << Attempt::OpenButton << Outcome::Disabled;
    QTest::newRow("File > Open") << true << Attempt::OpenMenu << Outcome::Disabled;
    QTest::newRow("open shortcut") << true << Attempt::OpenShortcut << Outcome::Refused;
    QTest::newRow("document from the desktop") << true << Attempt::FileOpenEvent << Outcome::Queued;
    QTest::newRow("drop") << true << Attempt::Drop << Outcome::Queued;
    QTest::newRow("export folder") << true << Attempt::SelectFolder << Outcome::Disabled;
    QTest::newRow("File > New") << true << Attempt::NewWindow << Outcome::Disabled;
    QTest::newRow("File > Quit") << true << Attempt::Quit << Outcome::Refused;
    QTest::newRow("quit shortcut") << true << Attempt::QuitShortcut << Outcome::Refused;
    QTest::newRow("batch button") << true << Attempt::BatchButton << Outcome::Disabled;
    QTest::newRow("track popup") << true << Attempt::TrackPopup << Outcome::Disabled;
    QTest::newRow("tree: open shortcut") << false << Attempt::OpenShortcut << Outcome::Refused;
    QTest::newRow("tree: document from the desktop") << false << Attempt::FileOpenEvent << Outcome::Queued;
    QTest::newRow("tree: quit shortcut") << false << Attempt::QuitShortcut << Outcome::Refused;
}

// The load window repaints while the reader works, so requests can arrive then: each one waits
// in the queue, is refused with the alert, or finds its control disabled; the load goes on to the
// end of its own file.
void TestOverlap::requestsWhileALoadRuns()
{
    QFETCH(bool, streaming);
    QFETCH(Attempt, attempt);
    QFETCH(Outcome, outcome);

    AppFixture f;
    const QString first = f.write(grid(2, 2), QStringLiteral("First.dspDisc"));
    const QString second = f.write(grid(1, 1, QStringLiteral("Other")), QStringLiteral("Second.dspDisc"));
    QList<fixture::Clip> clips;
    for (int i = 0; i < 3000; ++i)
        clips.append(fixture::textClip("A subtitle line of ordinary length.", 25 + 100 * i));
    const QString big = f.write(fixture::singleStream(clips), QStringLiteral("Big.dspDisc"));
    f.app.openDocument(first);
    f.app.engine().setStreamingReader(streaming);
    Window1 *w = f.app.mainWindow();
    f.answers->openFiles = {second};
    f.answers->folders = {f.dir.filePath(QStringLiteral("elsewhere"))};

    QSignalSpy refusals(&f.app, &Application::refused);
    bool tried = false;
    bool available = true;
    int clipsThen = -1;
    const auto attemptNow = [&] {
        tried = true;
        clipsThen = f.app.engine().model().maxID;
        w->menus()->refresh();
        available = makeAttempt(f, w, w->menus(), attempt, second, 2);
    };
    // The request comes when the load window is first painted with a step of the reader (the
    // streaming reader: bytes read) or, for the tree parser, of the walk.
    struct Watch : QObject {
        std::function<void()> onStep;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *bar = qobject_cast<QProgressBar *>(o);
            if (e->type() == QEvent::Paint && bar && onStep && bar->window()->objectName() == u"WindowProgressBarLaden"
                && bar->maximum() > 0) {
                const auto step = std::exchange(onStep, nullptr);
                step();
            }
            return false;
        }
    } watch;
    watch.onStep = attemptNow;
    qApp->installEventFilter(&watch);
    f.app.openDocument(big);
    qApp->removeEventFilter(&watch);

    QCOMPARE(tried, true);
    QVERIFY(clipsThen < 3000);
    QCOMPARE(available, outcome != Outcome::Disabled);
    QCOMPARE(refusals.count(), outcome == Outcome::Refused ? 1 : 0);
    // The load read its own file to the end, and no dialog of another command opened.
    QCOMPARE(w->windowTitle(), QStringLiteral("Big.dspDisc"));
    QCOMPARE(f.app.engine().model().maxID, 3000);
    QCOMPARE(f.app.engine().model().myAbsDateiPfad, QFileInfo(big).absoluteFilePath());
    QCOMPARE(f.answers->fileQuestions.size(), 0);
    QCOMPARE(f.app.outputWindows().size(), 0);
    QCOMPARE(f.app.pendingDocuments(), outcome == Outcome::Queued ? QStringList{second} : QStringList());
    QCOMPARE(f.app.commandRunning(), false);

    // A waiting document loads once the load is over.
    QCoreApplication::processEvents();
    QCOMPARE(w->windowTitle(), outcome == Outcome::Queued ? QStringLiteral("Second.dspDisc")
                                                          : QStringLiteral("Big.dspDisc"));
}

// Documents handed over while a load runs wait and load one after another, each once.
void TestOverlap::queuedDocumentsLoadInOrder()
{
    AppFixture f;
    const QString a = f.write(grid(1, 1, QStringLiteral("A")), QStringLiteral("A.dspDisc"));
    const QString b = f.write(grid(2, 1, QStringLiteral("B")), QStringLiteral("B.dspDisc"));
    const QString c = f.write(grid(3, 1, QStringLiteral("C")), QStringLiteral("C.dspDisc"));
    QStringList seenTitles;
    bool handedOver = false;
    // The reader yields while it walks: the desktop hands over two more documents then.
    f.app.engine().setYieldInterval(0);
    QTimer::singleShot(0, &f.app, [&] {
        handedOver = f.app.commandRunning();
        f.app.openDocument(b);
        f.app.openDocument(c);
    });
    QObject::connect(f.app.mainWindow(), &QWidget::windowTitleChanged, &f.app,
                     [&](const QString &t) { seenTitles.append(t); });
    f.app.openDocument(a);
    QCOMPARE(handedOver, true);
    QCOMPARE(f.app.pendingDocuments(), (QStringList{b, c}));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(seenTitles,
             (QStringList{QStringLiteral("A.dspDisc"), QStringLiteral("B.dspDisc"), QStringLiteral("C.dspDisc")}));
    QCOMPARE(f.app.engine().trackRows(),
             (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
}

void TestOverlap::windowMenuFollowsTheWindows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("closeOrder");
    QTest::newRow("newest first") << 4 << QList<int>{3, 2, 1, 0};
    QTest::newRow("oldest first") << 4 << QList<int>{0, 1, 2, 3};
    QTest::newRow("from the middle") << 6 << QList<int>{2, 4, 0, 5, 1, 3};
    QTest::newRow("some stay") << 5 << QList<int>{1, 3};
}

// After every opening and closing, each window's Window menu lists exactly the open windows, in
// order of creation, after the main window's entry and the separator.
void TestOverlap::windowMenuFollowsTheWindows()
{
    QFETCH(int, count);
    QFETCH(QList<int>, closeOrder);
    AppFixture f;
    QList<QPointer<WindowSTL>> windows;
    const auto check = [&] {
        const QList<QWidget *> expected = expectedListing(f.app);
        QCOMPARE(listedWindows(f.app.mainWindow()->menus()), expected);
        for (WindowSTL *w : f.app.outputWindows())
            QCOMPARE(listedWindows(w->menus()), expected);
    };
    for (int i = 0; i < count; ++i) {
        windows.append(f.app.MakeNewWindow(named(QStringLiteral("W%1.stl").arg(i))));
        check();
    }
    for (int i : closeOrder) {
        QVERIFY(windows[i]->close());
        check();
        settle();
        check();
    }
    QCOMPARE(f.app.outputWindows().size(), count - closeOrder.size());
}

void TestOverlap::openWindowMenuFollows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("closed");
    QTest::newRow("one of three closes") << 3 << QList<int>{1};
    QTest::newRow("the only one closes") << 1 << QList<int>{0};
    QTest::newRow("the first and the last close") << 4 << QList<int>{0, 3};
}

// A Window menu that is open while windows close (a window that opens comes to the front and
// closes it) drops their entries at once.
void TestOverlap::openWindowMenuFollows()
{
    QFETCH(int, count);
    QFETCH(QList<int>, closed);
    AppFixture f;
    QList<QPointer<WindowSTL>> windows;
    for (int i = 0; i < count; ++i)
        windows.append(f.app.MakeNewWindow(named(QStringLiteral("W%1.stl").arg(i))));
    QMenu *menu = f.app.mainWindow()->menus()->menu(MenuId::Window);
    menu->popup(f.app.mainWindow()->geometry().center());
    QCOMPARE(menu->actions().size(), 2 + count);
    for (int i : closed)
        QVERIFY(windows[i]->close());
    QCOMPARE(menu->isVisible(), true);
    QList<QWidget *> listed;
    for (QAction *a : menu->actions()) {
        auto *item = qobject_cast<WindowMenuItem *>(a);
        listed.append(item ? item->window() : nullptr);
    }
    QCOMPARE(listed, expectedListing(f.app));
    menu->hide();
}

void TestOverlap::windowMenuKeysWhileClosed_data()
{
    QTest::addColumn<int>("windows");
    QTest::addColumn<bool>("shownBefore");
    QTest::newRow("at start-up") << 0 << false;
    QTest::newRow("with output windows") << 3 << false;
    QTest::newRow("after some closed") << -3 << false;
    QTest::newRow("with output windows, shown before") << 3 << true;
    QTest::newRow("after some closed, shown before") << -3 << true;
}

// A closed Window menu keeps the entries with a shortcut, so that their keys work without it: in
// every bar, before the menu was ever shown and after windows opened and closed.
void TestOverlap::windowMenuKeysWhileClosed()
{
    QFETCH(int, windows);
    QFETCH(bool, shownBefore);
    AppFixture f;
    QList<WindowSTL *> opened;
    for (int i = 0; i < qAbs(windows); ++i)
        opened.append(f.app.MakeNewWindow(named(QStringLiteral("W%1.stl").arg(i))));
    const auto bars = [&] {
        QList<MenuBar *> list{f.app.mainWindow()->menus()};
        for (WindowSTL *w : f.app.outputWindows())
            list.append(w->menus());
        return list;
    };
    if (shownBefore)
        for (MenuBar *bar : bars())
            shownItems(bar->menu(MenuId::Window));
    if (windows < 0) {
        QVERIFY(opened.first()->close());
        QVERIFY(opened.last()->close());
        settle();
    }
    for (MenuBar *bar : bars()) {
        QStringList keys;
        for (QAction *a : bar->menu(MenuId::Window)->actions()) {
            auto *item = qobject_cast<WindowMenuItem *>(a);
            if (!a->shortcut().isEmpty())
                keys.append(a->shortcut().toString()
                            + (item && item->IsWindow(f.app.mainWindow()) ? QStringLiteral(" main")
                                                                          : QStringLiteral(" other")));
        }
        QCOMPARE(keys, QStringList{QStringLiteral("Ctrl+0 main")});
    }
}

void TestOverlap::windowMenuSeparator_data()
{
    QTest::addColumn<int>("windows");
    QTest::newRow("at start-up") << 0;
    QTest::newRow("with output windows") << 2;
    QTest::newRow("after they closed") << -2;
}

// The separator after the main window's entry is drawn also while it is the last entry, and it
// is a line, not a "-" item.
void TestOverlap::windowMenuSeparator()
{
    QFETCH(int, windows);
    AppFixture f;
    QList<WindowSTL *> opened;
    for (int i = 0; i < qAbs(windows); ++i)
        opened.append(f.app.MakeNewWindow(named(QStringLiteral("W%1.stl").arg(i))));
    if (windows < 0) {
        for (WindowSTL *w : opened)
            QVERIFY(w->close());
        settle();
    }
    QList<MenuBar *> bars{f.app.mainWindow()->menus()};
    for (WindowSTL *w : f.app.outputWindows())
        bars.append(w->menus());
    for (MenuBar *bar : bars) {
        QMenu *menu = bar->menu(MenuId::Window);
        QAction *separator = shownItems(menu).value(1);
        QVERIFY(separator);
        QCOMPARE(separator->isSeparator(), true);
        QCOMPARE(separator->text(), QString());
        menu->adjustSize();
        QCOMPARE(menu->actionGeometry(separator).height() > 0, true);
        QCOMPARE(menu->actions().size(), 2 + (windows > 0 ? windows : 0));
    }
}

void TestOverlap::windowMenuShowsAmpersands_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("one") << "Tom&Jerry-Trk1-Str1.stl";
    QTest::newRow("leading") << "&Co-Trk1-Str1.stl";
    QTest::newRow("doubled") << "A&&B-Trk1-Str1.stl";
    QTest::newRow("none") << "Plain-Trk1-Str1.stl";
}

// A "&" in a disc or track name is shown as itself and makes no keyboard accelerator.
void TestOverlap::windowMenuShowsAmpersands()
{
    QFETCH(QString, title);
    AppFixture f;
    WindowSTL *w = f.app.MakeNewWindow(named(title));
    for (MenuBar *bar : {f.app.mainWindow()->menus(), w->menus()}) {
        auto *item = qobject_cast<WindowMenuItem *>(shownItems(bar->menu(MenuId::Window)).value(2));
        QVERIFY(item);
        QCOMPARE(item->iconText(), title);
        QCOMPARE(QKeySequence::mnemonic(item->text()), QKeySequence());
        QCOMPARE(item->IsWindow(w), true);
    }
    QCOMPARE(f.app.windowList().at(2).text, title);
}

void TestOverlap::dropsAreCopies_data()
{
    QTest::addColumn<int>("possible");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("copy or move, move proposed") << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::ShiftModifier)
                                                 << true;
    QTest::newRow("copy or move") << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::NoModifier) << true;
    QTest::newRow("every action") << int(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) << int(Qt::NoModifier)
                                  << true;
    QTest::newRow("copy only") << int(Qt::CopyAction) << int(Qt::NoModifier) << true;
    QTest::newRow("move only") << int(Qt::MoveAction) << int(Qt::NoModifier) << false;
    QTest::newRow("link only") << int(Qt::LinkAction) << int(Qt::NoModifier) << false;
}

// A dropped description is taken as a copy whatever the source proposes; a source that cannot
// copy is turned away and nothing loads.
void TestOverlap::dropsAreCopies()
{
    QFETCH(int, possible);
    QFETCH(int, modifiers);
    QFETCH(bool, accepted);
    AppFixture f;
    const QString path = f.write(grid(1, 1), QStringLiteral("Dropped.dspDisc"));
    Window1 *w = f.app.mainWindow();
    bool wasAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
    sendDrop(control(w, "efAbsDateiPfadDrop"), path, Qt::DropActions(possible), Qt::KeyboardModifiers(modifiers),
             &wasAccepted, &action);
    QCOMPARE(wasAccepted, accepted);
    if (accepted)
        QCOMPARE(action, Qt::CopyAction);
    QCOMPARE(w->windowTitle(), accepted ? QStringLiteral("Dropped.dspDisc") : QStringLiteral("Quendrix"));
    QCOMPARE(QFileInfo::exists(path), true);
}

QTEST_MAIN(TestOverlap)
#include "tst_overlap.moc"
