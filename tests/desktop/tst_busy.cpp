// What a person sees and keeps while a command runs: keys typed into an output window during a
// batch all arrive; a batch has one progress window that counts its streams and can be stopped;
// a failing folder costs one question and one summary; one answer covers every collision of a
// batch; drops anywhere on the main window wait for the command; refusals say why; Quit waits
// for the command on request.

#include "desktoptest.h"

#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "output/outputwindow.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <functional>

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;

namespace {

// `streams` streams of one clip each: up to 80 in the track "Main", numbered from 1, the rest in
// "Extra" (export names keep two digits of the number).
fixture::Description manyStreams(int streams)
{
    fixture::Description d;
    d.discName = QStringLiteral("Big");
    for (int first = 1; first <= streams; first += 80) {
        fixture::Track track;
        track.name = first == 1 ? QStringLiteral("Main") : QStringLiteral("Extra");
        for (int i = first; i <= streams && i < first + 80; ++i) {
            fixture::Clip clip;
            clip.text = "Line " + QByteArray::number(i);
            track.streams.append({QString::number(i - first + 1), i % 2 ? QStringLiteral("English") : QStringLiteral("German"),
                                  {clip}});
        }
        d.tracks.append(track);
    }
    return d;
}

// The files of `folder` whose names end in `suffix`.
int filesIn(const QString &folder, const QString &suffix = QStringLiteral(".stl"))
{
    int n = 0;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();)
        if (it.next().endsWith(suffix))
            ++n;
    return n;
}

// Runs `step` at every turn of the event loop while it lives: what a person does while a command
// yields.
class Meanwhile {
public:
    explicit Meanwhile(std::function<void()> step)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(step));
        timer_.start();
    }

private:
    QTimer timer_;
};

// Drops `path` on `window` where `at` lies, as the window system delivers a drop: to the window,
// which finds the control under the pointer that takes drops.
void dropOn(QWidget *window, const QPoint &at, const QString &path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QWindow *handle = window->windowHandle();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
}

// An output window to type into, in front with the focus in its text.
WindowSTL *typingWindow(AppFixture &f)
{
    OutputWindowData data;
    data.title = QStringLiteral("Notes.stl");
    data.script = QString();
    WindowSTL *w = f.app.MakeNewWindow(data);
    QApplication::setActiveWindow(w);
    w->editor()->setFocus();
    if (!QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 2000))
        qWarning("the output window did not get the focus");
    return w;
}

} // namespace

Q_DECLARE_METATYPE(quendrix::CollisionChoice)

class TestBusy : public QObject {
    Q_OBJECT
private slots:
    void typingDuringBatch();
    void oneProgressWindowPerBatch_data();
    void oneProgressWindowPerBatch();
    void stopEndsBatch();
    void failingFolder_data();
    void failingFolder();
    void failedExportNamesFile();
    void applyToAll_data();
    void applyToAll();
    void applyToAllSparesSameRun();
    void dropAnywhere_data();
    void dropAnywhere();
    void refusalSaysWhy_data();
    void refusalSaysWhy();
    void quitWhenFinished_data();
    void quitWhenFinished();
    void loadErrorsExplained_data();
    void loadErrorsExplained();
    void formatChoiceExplained();
    void savePromptNamesFormat_data();
    void savePromptNamesFormat();
    void tabOrderTopDown();
};

void TestBusy::typingDuringBatch()
{
    AppFixture f;
    f.app.openDocument(f.write(manyStreams(160)));
    QCOMPARE(f.app.engine().model().maxID, 160);
    WindowSTL *w = typingWindow(f);
    // A person types 100 characters while All > Export writes 160 files; the keys go where the
    // window system sends them: to the window that has the focus.
    QString typed;
    int typedWhileRunning = 0;
    Meanwhile person([&] {
        if (typed.size() == 100 || !f.app.commandRunning())
            return;
        const char key = char('a' + typed.size() % 26);
        QTest::keyClick(QGuiApplication::focusWindow(), key);
        typed += QLatin1Char(key);
        ++typedWhileRunning;
    });
    f.app.runCommand([&f] { f.app.routines().ExportAll(); });
    QCOMPARE(typedWhileRunning, 100);
    QCOMPARE(w->editor()->toPlainText(), typed);
    QCOMPARE(filesIn(f.dir.path()), 160);
    QCOMPARE(QGuiApplication::focusWindow(), w->windowHandle());
}

void TestBusy::oneProgressWindowPerBatch_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::newRow("export") << true;
    QTest::newRow("open in windows") << false;
}

void TestBusy::oneProgressWindowPerBatch()
{
    QFETCH(bool, exporting);
    // Records each building window as it appears, and what it says at each turn.
    struct Watcher : QObject {
        int shown = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && qobject_cast<ProgressBarWindow *>(o))
                ++shown;
            return false;
        }
    } watcher;
    AppFixture f;
    f.app.openDocument(f.write(manyStreams(12)));
    qApp->installEventFilter(&watcher);
    QStringList counts, firstLines;
    QList<QPoint> places;
    Meanwhile look([&] {
        ProgressBarWindow *w = f.app.progressWindow(ProgressWindow::Building);
        if (!w || !w->isVisible() || !w->inBatch())
            return;
        if (counts.isEmpty() || counts.last() != w->streamLabel()->text())
            counts.append(w->streamLabel()->text());
        firstLines.append(w->statusLabel()->text());
        if (!places.contains(w->pos()))
            places.append(w->pos());
        QCOMPARE(w->bar()->maximum(), 12);
    });
    f.app.runCommand([&f, exporting] {
        if (exporting)
            f.app.routines().ExportAll();
        else
            f.app.routines().OpenAllStreamsInNewWindow();
    });
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.shown, 1);
    QCOMPARE(places.size(), 1);
    QCOMPARE(counts.first(), SprachModul::BatchBar_Stream().arg(1).arg(12));
    QCOMPARE(counts.last(), SprachModul::BatchBar_Stream().arg(12).arg(12));
    QCOMPARE(counts.size(), 12);
    // An export never speaks of a view it does not open.
    QCOMPARE(firstLines.contains(SprachModul::DarstellBarText1()), !exporting);
    QVERIFY(!f.app.progressWindow(ProgressWindow::Building));
    QCOMPARE(f.app.outputWindows().size(), exporting ? 0 : 12);
}

void TestBusy::stopEndsBatch()
{
    AppFixture f;
    f.app.openDocument(f.write(manyStreams(40)));
    int stoppedAt = 0;
    Meanwhile person([&] {
        ProgressBarWindow *w = f.app.progressWindow(ProgressWindow::Building);
        if (stoppedAt || !w || !w->inBatch() || w->streamLabel()->text() != SprachModul::BatchBar_Stream().arg(5).arg(40))
            return;
        stoppedAt = 5;
        QTest::mouseClick(w->stopButton(), Qt::LeftButton);
        QVERIFY(!w->stopButton()->isEnabled());
    });
    CommandReport report;
    f.app.runCommand([&] { report = f.app.routines().ExportAll(); });
    QCOMPARE(stoppedAt, 5);
    // The files being written finish; no other starts, and nothing after the fifth stream.
    const int written = filesIn(f.dir.path());
    QVERIFY(written >= 1 && written <= 5);
    for (int i = 6; i <= 40; ++i)
        QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("Big-TrkMain-Str%1.stl").arg(i))));
    // One summary says what was left.
    QCOMPARE(f.answers->messages, QStringList{SprachModul::msgBatchSummary().arg(40 - written).arg(40)});
    QCOMPARE(f.answers->details.constFirst(), SprachModul::msgBatchStopped().arg(40 - written));
    // The next batch runs whole.
    f.app.runCommand([&] { report = f.app.routines().ExportAll(); });
    QCOMPARE(report.results.size(), 40);
}

void TestBusy::failingFolder_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("stop");
    // A folder that is gone takes no file at all: the batch stops by itself and says so.
    QTest::newRow("folder gone") << "gone" << false;
    // Three names taken by folders: each file fails on its own; the first offers to stop.
    QTest::newRow("names taken, stop after the first") << "names" << true;
    QTest::newRow("names taken, go on") << "names" << false;
}

void TestBusy::failingFolder()
{
    QFETCH(QString, fault);
    QFETCH(bool, stop);
    AppFixture f;
    f.app.openDocument(f.write(manyStreams(60)));
    QString folder = f.dir.path();
    if (fault == u"gone") {
        folder = f.dir.filePath(QStringLiteral("gone"));
        f.app.engine().setExportFolder(folder);
    } else {
        for (int i : {1, 2, 3})
            QVERIFY(QDir(folder).mkdir(QStringLiteral("Big-TrkMain-Str%1.stl").arg(i)));
    }
    const QString first = QDir::toNativeSeparators(folder + QStringLiteral("/Big-TrkMain-Str1.stl"));
    f.answers->stopAnswers = {stop};
    CommandReport report;
    f.app.runCommand([&] { report = f.app.routines().ExportAll(); });
    const int written = int(std::count_if(report.results.cbegin(), report.results.cend(),
                                          [](const SaveResult &r) { return r.status == SaveStatus::Written; }));
    // One word about the first failure, naming the file and the reason...
    if (fault == u"gone") {
        QCOMPARE(f.answers->failures, QStringList());
        QCOMPARE(f.answers->messages.size(), 2);
        QCOMPARE(f.answers->messages.constFirst(), SprachModul::msgErrorSichern());
        QVERIFY(f.answers->details.constFirst().startsWith(SprachModul::msgFile() + first + u'\n' + SprachModul::msgReason()));
        QVERIFY(f.answers->details.constFirst().endsWith(SprachModul::msgBatchStoppedItself()));
    } else {
        QCOMPARE(f.answers->failures, QStringList{SprachModul::msgErrorSichern()});
        QVERIFY(f.answers->failureDetails.constFirst().startsWith(SprachModul::msgFile() + first + u'\n' + SprachModul::msgReason()));
        QCOMPARE(f.answers->messages.size(), 1);
    }
    // ... and one summary of every file not written.
    QCOMPARE(f.answers->messages.last(), SprachModul::msgBatchSummary().arg(60 - written).arg(60));
    if (fault == u"names" && !stop) {
        QCOMPARE(written, 57);
        QVERIFY(f.answers->details.last().contains(QDir::toNativeSeparators(folder + QStringLiteral("/Big-TrkMain-Str3.stl: "))));
    } else {
        // Stopped: the scripts given up are counted, not listed.
        const int givenUp = int(std::count_if(report.results.cbegin(), report.results.cend(),
                                              [](const SaveResult &r) { return r.errorCode == ECANCELED; }))
                            + 60 - int(report.results.size());
        QVERIFY(givenUp > 0);
        QVERIFY(f.answers->details.last().endsWith(SprachModul::msgBatchStopped().arg(givenUp)));
    }
}

void TestBusy::failedExportNamesFile()
{
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    const QString gone = f.dir.filePath(QStringLiteral("gone"));
    f.app.engine().setExportFolder(gone);
    ClipModel &m = f.app.engine().model();
    m.currentTrackName = QStringLiteral("Main Movie");
    m.currrentStreamName = QStringLiteral("1 (English)");
    f.app.runCommand([&f] { f.app.routines().exportThis(); });
    QCOMPARE(f.answers->messages, QStringList{SprachModul::msgErrorSichern()});
    QCOMPARE(f.answers->details.constFirst().section(u'\n', 0, 0),
             SprachModul::msgFile() + QDir::toNativeSeparators(gone + QStringLiteral("/SummerTrip-TrkMainMovie-Str1.stl")));

    // Save As of an output window names the file as well.
    WindowSTL *w = f.app.MakeNewWindow(f.app.routines().lastBuild());
    f.answers->saveFiles = {gone + QStringLiteral("/Saved.stl")};
    f.app.exportAs(w);
    QCOMPARE(f.answers->messages.last(), SprachModul::msgErrorUnknown());
    QCOMPARE(f.answers->details.last().section(u'\n', 0, 0),
             SprachModul::msgFile() + QDir::toNativeSeparators(gone + QStringLiteral("/Saved.stl")));
}

void TestBusy::applyToAll_data()
{
    QTest::addColumn<CollisionChoice>("answer");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("replaced");
    QTest::newRow("replace all") << CollisionChoice::Replace << true << 1 << 30;
    QTest::newRow("skip all") << CollisionChoice::Cancel << true << 1 << 0;
    QTest::newRow("replace one at a time") << CollisionChoice::Replace << false << 30 << 1;
    QTest::newRow("cancel keeps its meaning for one file") << CollisionChoice::Cancel << false << 30 << 0;
}

void TestBusy::applyToAll()
{
    QFETCH(CollisionChoice, answer);
    QFETCH(bool, all);
    QFETCH(int, questions);
    QFETCH(int, replaced);
    AppFixture f;
    f.app.openDocument(f.write(manyStreams(30)));
    for (int i = 1; i <= 30; ++i) {
        QFile old(f.dir.filePath(QStringLiteral("Big-TrkMain-Str%1.stl").arg(i)));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    f.answers->collisionAnswers = {answer};
    f.answers->applyToAllAnswers = {all};
    f.app.runCommand([&f] { f.app.routines().ExportAll(); });
    QCOMPARE(f.answers->collisions.size(), questions);
    // Every question of a batch offers the check box.
    QCOMPARE(f.answers->applyToAllOffered, QList<bool>(questions, true));
    int changed = 0;
    for (int i = 1; i <= 30; ++i) {
        QFile file(f.dir.filePath(QStringLiteral("Big-TrkMain-Str%1.stl").arg(i)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        changed += file.readAll() != "old";
    }
    QCOMPARE(changed, replaced);
    // The next batch asks again.
    f.answers->collisions.clear();
    f.app.runCommand([&f] { f.app.routines().ExportAll(); });
    QCOMPARE(f.answers->collisions.size(), 30);
}

void TestBusy::applyToAllSparesSameRun()
{
    // Two tracks whose names differ only in blanks give one file name; the file exists already.
    fixture::Description d = twoTracks();
    d.tracks[1].name = QStringLiteral("MainMovie");
    d.tracks[1].streams[0].id = QStringLiteral("1");
    AppFixture f;
    f.app.openDocument(f.write(d));
    QFile old(f.dir.filePath(QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    f.answers->collisionAnswers = {CollisionChoice::Replace};
    f.answers->applyToAllAnswers = {true};
    CommandReport report;
    f.app.runCommand([&] { report = f.app.routines().ExportAll(); });
    // Replace for all covers the file that was there, never the one this run wrote: that one is
    // asked about on its own, without Replace, and Cancel keeps the first stream's file.
    QCOMPARE(f.answers->collisions.size(), 1);
    QCOMPARE(f.answers->sameRunCollisions.size(), 1);
    QCOMPARE(report.results.size(), 3);
    QCOMPARE(report.results.at(2).status, SaveStatus::Skipped);
}

void TestBusy::dropAnywhere_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("duringBatch");
    for (const char *where : {"efAbsDateiPfad", "TabPanel1", "PushButton1", "GroupBox1", "statusLine"}) {
        QTest::addRow("%s, idle", where) << QString::fromLatin1(where) << false;
        QTest::addRow("%s, during a batch", where) << QString::fromLatin1(where) << true;
    }
}

void TestBusy::dropAnywhere()
{
    QFETCH(QString, where);
    QFETCH(bool, duringBatch);
    AppFixture f;
    const QString first = f.write(manyStreams(20), QStringLiteral("First.dspDisc"));
    const QString second = f.write(twoTracks(), QStringLiteral("Second.dspDisc"));
    f.app.openDocument(first);
    Window1 *w = f.app.mainWindow();
    QWidget *target = w->findChild<QWidget *>(where);
    QVERIFY(target);
    const QPoint at = target->mapTo(w, target->rect().center());
    if (!duringBatch) {
        dropOn(w, at, second);
        QCOMPARE(f.app.engine().model().myAbsDateiPfad, second);
        return;
    }
    QStringList queued, status;
    bool dropped = false;
    Meanwhile person([&] {
        if (dropped || !f.app.inBatch())
            return;
        dropped = true;
        // Nothing blocks the main window while the batch runs.
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        dropOn(w, at, second);
        queued = f.app.pendingDocuments();
        status.append(w->statusText());
    });
    f.app.runCommand([&f] { f.app.routines().ExportAll(); });
    QCOMPARE(queued, QStringList{second});
    QCOMPARE(status, QStringList{SprachModul::Status_Queued().arg(QStringLiteral("Second.dspDisc"))});
    // The batch ended on its own document; the dropped one loads after it.
    QCOMPARE(filesIn(f.dir.path()), 20);
    QTRY_COMPARE(f.app.engine().model().myAbsDateiPfad, second);
    QCOMPARE(f.app.pendingDocuments(), QStringList());
    QCOMPARE(w->statusText(), QString());
}

void TestBusy::refusalSaysWhy_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("fromOutputWindow");
    QTest::addColumn<QString>("why");
    for (bool output : {false, true}) {
        const char *from = output ? "output window" : "main window";
        QTest::addRow("export, %s", from) << "export" << output << SprachModul::Status_BusyExporting();
        QTest::addRow("open in windows, %s", from) << "open" << output << SprachModul::Status_BusyBuilding();
        QTest::addRow("load, %s", from) << "load" << output << SprachModul::Status_BusyLoading();
        QTest::addRow("collision question, %s", from) << "collision" << output << SprachModul::Status_BusyAsking();
    }
}

void TestBusy::refusalSaysWhy()
{
    QFETCH(QString, running);
    QFETCH(bool, fromOutputWindow);
    QFETCH(QString, why);
    AppFixture f;
    const QString path = f.write(manyStreams(6));
    f.app.openDocument(path);
    WindowSTL *out = typingWindow(f);
    if (!fromOutputWindow)
        QApplication::setActiveWindow(f.app.mainWindow());
    if (running == u"collision") {
        QFile existing(f.dir.filePath(QStringLiteral("Big-TrkMain-Str1.stl")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }
    QStringList mainStatus, outputStatus;
    int refusals = 0;
    bool tried = false;
    const auto attempt = [&] {
        if (tried || !f.app.commandRunning())
            return;
        tried = true;
        QSignalSpy refused(&f.app, &Application::refused);
        f.app.OpenDialog(); // as the shortcut arrives all the same
        refusals = int(refused.count());
        mainStatus.append(f.app.mainWindow()->statusText());
        QStatusBar *line = out->findChild<QStatusBar *>(QStringLiteral("statusLine"));
        outputStatus.append(line && line->isVisible() ? line->currentMessage() : QString());
    };
    f.answers->whileAsking = [&](Question) { attempt(); };
    Meanwhile person([&] {
        if (running != u"collision")
            attempt();
    });
    f.app.runCommand([&] {
        if (running == u"export" || running == u"collision")
            f.app.routines().ExportAll();
        else if (running == u"open")
            f.app.routines().OpenAllStreamsInNewWindow();
    });
    if (running == u"load")
        f.app.openDocument(path);
    QCOMPARE(refusals, 1);
    QCOMPARE(mainStatus, QStringList{why});
    QCOMPARE(outputStatus, QStringList{fromOutputWindow ? why : QString()});
    QCOMPARE(f.answers->fileQuestions.size(), 0);
}

void TestBusy::quitWhenFinished_data()
{
    QTest::addColumn<bool>("later");
    QTest::newRow("quit when finished") << true;
    QTest::newRow("keep running") << false;
}

void TestBusy::quitWhenFinished()
{
    QFETCH(bool, later);
    AppFixture f;
    f.app.openDocument(f.write(manyStreams(10)));
    f.answers->quitLaterAnswers = {later};
    bool asked = false, quitNow = true;
    QString status;
    Meanwhile person([&] {
        if (asked || !f.app.inBatch())
            return;
        asked = true;
        quitNow = f.app.quit();
        status = f.app.mainWindow()->statusText();
    });
    f.app.runCommand([&f] { f.app.routines().ExportAll(); });
    QVERIFY(asked);
    QVERIFY(!quitNow);
    QCOMPARE(f.answers->quitOffers, 1);
    QCOMPARE(status, later ? SprachModul::Status_QuitLater() : SprachModul::Status_BusyExporting());
    // The batch ran to its end either way.
    QCOMPARE(filesIn(f.dir.path()), 10);
    QCOMPARE(f.app.quitPending(), later);
    QTRY_COMPARE(f.app.mainWindow()->isVisible(), !later);
}

void TestBusy::loadErrorsExplained_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("explanation"); // the text's key
    for (const char *language : {"en", "de"}) {
        const QString l = QString::fromLatin1(language);
        QTest::addRow("%s: cut off", language) << l << QByteArray("<?xml version=\"1.0\"?>\n<plist><dict><key>x</key>\n")
                                               << "msgLoadMismatch";
        QTest::addRow("%s: empty", language) << l << QByteArray() << "msgLoadNoElement";
        QTest::addRow("%s: text", language) << l << QByteArray("just words") << "msgLoadNoElement";
        QTest::addRow("%s: broken tag", language) << l << QByteArray("<plist><dict <</plist>") << "msgLoadMalformed";
    }
}

void TestBusy::loadErrorsExplained()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, content);
    QFETCH(QString, explanation);
    TextsIn texts(language);
    QVERIFY(texts.loaded);
    AppFixture f;
    const QString path = f.dir.filePath(QStringLiteral("Broken.dspDisc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    f.app.openDocument(path);
    QCOMPARE(f.answers->messages.size(), 1);
    // The load's own message with the parser's words, which are the same in every language...
    QVERIFY(f.answers->messages.constFirst().startsWith(SprachModul::msgErrorLaden()));
    QVERIFY(f.answers->messages.constFirst().contains(QLatin1String("Error in Node ")));
    // ... and below it the file and what is wrong, in the chosen language.
    const QString expected = explanation == u"msgLoadMismatch"  ? SprachModul::msgLoadMismatch()
                             : explanation == u"msgLoadNoElement" ? SprachModul::msgLoadNoElement()
                                                                  : SprachModul::msgLoadMalformed();
    QCOMPARE(f.answers->details.constFirst(), SprachModul::msgFile() + QDir::toNativeSeparators(path) + u'\n' + expected);
}

void TestBusy::formatChoiceExplained()
{
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    auto *formats = w->findChild<QComboBox *>(QStringLiteral("popUpFormat"));
    // Why the separator is greyed for the other formats, where the format is chosen and beside
    // the separator.
    QCOMPARE(formats->toolTip(), SprachModul::W1_FormatTip());
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("RadioButton2"))->toolTip(), SprachModul::W1_SeparatorTip());
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StaticText16"))->text(), SprachModul::W1_Text16());
    // The list shows every name whole.
    for (int row = 0; row < formats->count(); ++row)
        QVERIFY2(formats->view()->minimumWidth() > formats->fontMetrics().horizontalAdvance(formats->itemText(row)),
                 qPrintable(formats->itemText(row)));
}

void TestBusy::savePromptNamesFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("STL keeps its text") << "stl" << SprachModul::bSaveSADPromtText();
    for (const OutputFormat *format : outputFormats())
        if (format != &stlFormat())
            QTest::addRow("%s", qPrintable(format->id()))
                << format->id() << SprachModul::bSaveSADPromtFormat().arg(format->displayName());
}

void TestBusy::savePromptNamesFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, prompt);
    const OutputFormat *f = formatById(format);
    QVERIFY(f);
    QCOMPARE(exportAsQuestion(QStringLiteral("A.") + f->extension(), QString(), f).prompt, prompt);
}

void TestBusy::tabOrderTopDown()
{
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    Window1 *w = f.app.mainWindow();
    const QStringList expected = {QStringLiteral("PushButton1"), QStringLiteral("btnSelectExportFolder"),
                                  QStringLiteral("popUpFormat"), QStringLiteral("RadioButton1"),
                                  QStringLiteral("RadioButton2"), QStringLiteral("RadioButton3"),
                                  QStringLiteral("TabPanel1"), QStringLiteral("PopupTrack"),
                                  QStringLiteral("PopupStream"), QStringLiteral("btnOpenThis"),
                                  QStringLiteral("btnExportThis")};
    QStringList chain;
    QWidget *start = w->findChild<QWidget *>(expected.first());
    QWidget *at = start;
    do {
        if (expected.contains(at->objectName()) && !chain.contains(at->objectName()))
            chain.append(at->objectName());
        at = at->nextInFocusChain();
    } while (at && at != start);
    QCOMPARE(chain, expected);
}

QTEST_MAIN(TestBusy)
#include "tst_busy.moc"
