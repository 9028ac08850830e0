// The main window driven offscreen: layout, loading, the selection logic, the separator choice,
// the export folder, drops, open and export.

#include "desktoptest.h"

#include "app/menubar.h"
#include "i18n/texts.h"
#include "formats/outputformat.h"
#include "output/outputwindow.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolTip>
#include <QtTest>

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;

namespace {

// Looks up a named child control of the main window with the given type. The search is recursive,
// and both the object name and the type must match. When nothing matches, qFatal aborts the whole
// test run instead of returning null, so callers dereference the result without checking. A
// control that is renamed or changes type therefore stops every later test, not just the current
// one. Callers that only read enabled state, visibility or geometry leave T as QWidget.
template<typename T = QWidget>
T *control(Window1 *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The main-window controls whose enabled state the selection logic changes.
const char *const kSelectionControls[] = {
    "PopupTrack", "PopupStream", "btnOpenThis", "btnExportThis",
    "popUpWichStream", "btnOpenStreamOfEachTrack", "btnExportStreamOfEachTrack",
    "popUpLanguages", "btnOpenAllLanguages", "btnExportAllLanguages",
    "btnOpenAllStreams", "btnExportAllStreams", "btnSelectExportFolder",
};

// Gives the names of the enabled controls in the order of kSelectionControls, not in widget order,
// so expected lists must keep that order (PopupTrack, then PopupStream, then btnOpenThis, and so
// on). An empty list means none of the thirteen is enabled, as before any document is loaded.
QStringList enabledControls(Window1 *w)
{
    QStringList on;
    for (const char *name : kSelectionControls)
        if (control(w, name)->isEnabled())
            on.append(QLatin1String(name));
    return on;
}

// Flattens a popup into its visible rows so a whole popup can be compared with one QStringList. A
// row whose accessible description is "separator" becomes "-". Every other row contributes its
// text, prompts included.
QStringList rows(QComboBox *box)
{
    QStringList r;
    for (int i = 0; i < box->count(); ++i)
        r.append(box->itemData(i, Qt::AccessibleDescriptionRole).toString() == u"separator" ? QStringLiteral("-")
                                                                                            : box->itemText(i));
    return r;
}

// "PopupTrack=Main Movie" picks that row; "PopupTrack=#0" picks the prompt.
void choose(Window1 *w, const QString &step)
{
    // The name is everything before the first '='. The value is everything after it, so a value
    // that itself holds '=' stays whole.
    const QString name = step.section(QLatin1Char('='), 0, 0);
    const QString value = step.section(QLatin1Char('='), 1);
    auto *box = control<QComboBox>(w, name.toLatin1().constData());
    // A value starting with '#' is taken as a row index: "#0" is the prompt row, which has no
    // fixed text to search for. Otherwise findText looks for an exact text match and gives -1 when
    // the row is missing, and the check below then fails with the step as its message.
    const int index = value.startsWith(QLatin1Char('#')) ? value.mid(1).toInt() : box->findText(value);
    // QVERIFY2 only leaves this helper, not the calling test. Callers that go on after a failed
    // step must check QTest::currentTestFailed themselves.
    QVERIFY2(index >= 0, qPrintable(step));
    // Choosing the row that is already current changes nothing and sends no change signal. A step
    // that repeats the current choice therefore has no effect on the window or the model.
    box->setCurrentIndex(index);
}

// Opens the two-track description through the open dialog and chooses the German stream of the
// main movie.
Window1 *openGermanOfMainMovie(AppFixture &f)
{
    // The path is queued as the answer to the open dialog, so it must be set before OpenDialog
    // asks for a file.
    f.answers->openFiles = {f.write(twoTracks())};
    Window1 *w = f.app.mainWindow();
    f.app.OpenDialog();
    // The track comes first because the stream popup stays disabled and holds only its prompt
    // until a track is chosen. "2 (German)" exists only under Main Movie.
    choose(w, QStringLiteral("PopupTrack=Main Movie"));
    choose(w, QStringLiteral("PopupStream=2 (German)"));
    return w;
}

// Sends one synchronous drag event to the centre of `target`. The mime data lives on this stack
// frame, which is long enough because sendEvent returns only after the event is handled. Any type
// other than DragEnter or Drop sends a DragLeave, and in that case `urls` is ignored.
void sendDrag(QWidget *target, QEvent::Type type, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = target->rect().center();
    if (type == QEvent::DragEnter) {
        QDragEnterEvent e(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    } else if (type == QEvent::Drop) {
        QDropEvent e(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    } else {
        QDragLeaveEvent e;
        QCoreApplication::sendEvent(target, &e);
    }
}

} // namespace

// Every test slot builds its own AppFixture, so no window or document state carries from one slot
// or data row to the next. Each *_data slot supplies the rows for the test of the same name.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void openingState();
    void anchors_data();
    void anchors();
    void sizeLimits();
    void fixedHeight_data();
    void fixedHeight();
    void loadFillsPopups();
    void loadShowsProgressWindow();
    void selectionLogic_data();
    void selectionLogic();
    void separatorChoice_data();
    void separatorChoice();
    void formatChoice_data();
    void formatChoice();
    void forcedOnly_data();
    void forcedOnly();
    void openAndExport();
    void charactersOutsideTheTable();
    void batchKeepsTheChosenStream_data();
    void batchKeepsTheChosenStream();
    void emptyStreamKeepsTheNamesBefore();
    void exportCollision_data();
    void exportCollision();
    void exportFolder();
    void dropLoad();
    void dropOfMissingFile();
    void parseFailureKeepsWindow();
    void closedWindowComesBack();
    void clippedTextsShowWhole_data();
    void clippedTextsShowWhole();
    void tabsClearOfCaption_data();
    void tabsClearOfCaption();
};

// Checks the state before any document is loaded. Only the open button is live, and both path
// fields are disabled.
void TestMainWindow::openingState()
{
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Quendrix"));
    QVERIFY(w->isVisible());
    QCOMPARE(w->centralWidget()->size(), QSize(750, 370));
    QCOMPARE(enabledControls(w), QStringList());
    QVERIFY(control(w, "PushButton1")->isEnabled());
    QVERIFY(!control(w, "efAbsDateiPfad")->isEnabled());
    QVERIFY(!control(w, "efAbsExportPfad")->isEnabled());
    QVERIFY(control<QRadioButton>(w, "RadioButton1")->isChecked());
    // Separator code 9 goes with the tab radio and the FormatTAB picture, as in the separator rows
    // further down.
    QCOMPARE(f.app.engine().model().myTrennZeichen, 9);
    QCOMPARE(w->shownPicture(), QStringLiteral("FormatTAB"));
    QVERIFY(!control<QLabel>(w, "Canvas1")->pixmap().isNull());
    QCOMPARE(control<QLabel>(w, "StaticText2")->text(), SprachModul::W1_Text2());
    QCOMPARE(control<QPushButton>(w, "PushButton1")->text(), SprachModul::OpenButton());
    QCOMPARE(rows(control<QComboBox>(w, "PopupTrack")), QStringList{SprachModul::W1_PopUpTrack()});
    auto *tabs = control<QTabWidget>(w, "TabPanel1");
    // Four pages. The page at index 2 holds the language popup, which is why showing it hides the
    // first page's PopupTrack.
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(3), SprachModul::W1_TabPanel3());
    // Only the first page's controls show.
    QVERIFY(control(w, "PopupTrack")->isVisible());
    QVERIFY(!control(w, "popUpLanguages")->isVisible());
    tabs->setCurrentIndex(2);
    QVERIFY(control(w, "popUpLanguages")->isVisible());
    QVERIFY(!control(w, "PopupTrack")->isVisible());
}

// Each row gives a control's geometry at the designed 750-pixel width and again after widening by
// 100. Right-anchored controls move by 100: PushButton1 goes from x 482 to 582, keeping its right
// edge 20 pixels from the border (482+248=730 of 750, then 830 of 850). Stretching controls grow
// by 100, as the path field does from 425 to 525 wide. Left-anchored controls stay put, and so do
// Canvas1 and btnExportThis.
void TestMainWindow::anchors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QRect>("widened"); // the window 100 wider

    QTest::newRow("left, top") << "StaticText2" << QRect(20, 14, 418, 20) << QRect(20, 14, 418, 20);
    QTest::newRow("top, right") << "PushButton1" << QRect(482, 16, 248, 16) << QRect(582, 16, 248, 16);
    QTest::newRow("stretches") << "efAbsDateiPfad" << QRect(154, 63, 425, 18) << QRect(154, 63, 525, 18);
    QTest::newRow("folder button") << "btnSelectExportFolder" << QRect(589, 92, 122, 16) << QRect(689, 92, 122, 16);
    QTest::newRow("tab panel") << "TabPanel1" << QRect(20, 226, 710, 124) << QRect(20, 226, 810, 124);
    QTest::newRow("picture") << "Canvas1" << QRect(297, 160, 346, 24) << QRect(297, 160, 346, 24);
    QTest::newRow("page button") << "btnExportThis" << QRect(456, 314, 100, 16) << QRect(456, 314, 100, 16);
}

void TestMainWindow::anchors()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QRect, widened);
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    QWidget *c = control(w, name.toLatin1().constData());
    QCOMPARE(c->geometry(), designed);
    // Only the width changes, so the rows test horizontal anchoring alone.
    w->resize(w->width() + 100, w->height());
    // 850 is 750+100, which confirms that the widening was not clamped before the geometries are
    // compared.
    QCOMPARE(w->centralWidget()->width(), 850);
    QCOMPARE(c->geometry(), widened);
}

void TestMainWindow::sizeLimits()
{
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    // `bar` is whatever the window adds around the central widget. It is measured before any
    // resize, so the later height check does not depend on how tall that part is.
    const int bar = w->height() - w->centralWidget()->height();
    // Both sizes are cut back. A width of 600 is raised to the 725 minimum, and a height of 500
    // gives way to the fixed 370.
    w->resize(600, 500);
    QCOMPARE(w->centralWidget()->size(), QSize(725, 370));
    // A width of 1200 is kept, while the asked height of 300 is raised back to 370.
    w->resize(1200, 300);
    QCOMPARE(w->centralWidget()->size(), QSize(1200, 370));
    QCOMPARE(w->height(), 370 + bar);
}

// A width of 0 means the row does not check the width. The "widest" row expects 40000 to be cut
// back to the 32000 maximum checked in the test.
void TestMainWindow::fixedHeight_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<int>("width"); // 0: any width

    QTest::newRow("taller") << "resize" << QSize(800, 900) << 800;
    QTest::newRow("lower") << "resize" << QSize(800, 200) << 800;
    QTest::newRow("widest") << "resize" << QSize(40000, 370) << 32000;
    QTest::newRow("maximised") << "maximise" << QSize() << 0;
    QTest::newRow("full screen") << "full screen" << QSize() << 0;
}

void TestMainWindow::fixedHeight()
{
    QFETCH(QString, how);
    QFETCH(QSize, asked);
    QFETCH(int, width);
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    const int bar = w->height() - w->centralWidget()->height();
    // The window manager is told that the height cannot change.
    QCOMPARE(w->minimumHeight(), 370 + bar);
    QCOMPARE(w->maximumHeight(), 370 + bar);
    QCOMPARE(w->maximumWidth(), 32000);
    // Maximising and full screen go through the window-state path rather than a plain resize. Each
    // must still leave the height at 370 plus `bar`.
    if (how == u"resize")
        w->resize(asked);
    else if (how == u"maximise")
        w->showMaximized();
    else
        w->showFullScreen();
    // The state change, the resize it brings and the window's answer to it.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    QCOMPARE(w->height(), 370 + bar);
    QCOMPARE(w->centralWidget()->height(), 370);
    if (width > 0)
        QCOMPARE(w->width(), width);
    // No band is left below the content.
    const QRect content = QRect(w->centralWidget()->mapTo(w, QPoint(0, 0)), w->centralWidget()->size());
    // The central widget's bottom edge lies on the window's bottom edge. A window made taller than
    // its content would fail here even if the central widget kept its 370.
    QCOMPARE(content.bottom(), w->rect().bottom());
}

// The click goes through the same open dialog a user would see. The fixture answers it from
// `openFiles` and records the question asked.
void TestMainWindow::loadFillsPopups()
{
    AppFixture f;
    const QString path = f.write(twoTracks());
    f.answers->openFiles = {path};
    Window1 *w = f.app.mainWindow();
    control<QPushButton>(w, "PushButton1")->click();

    QCOMPARE(f.answers->fileQuestions.size(), 1);
    QCOMPARE(f.answers->fileQuestions[0].title, SprachModul::bOpenDLGTitel());
    QCOMPARE(f.answers->fileQuestions[0].prompt, SprachModul::bOpenDLGpromtText());
    QVERIFY(f.answers->fileQuestions[0].filter.contains(QStringLiteral("*.dspTrack *.dspDisc *.xml")));
    QCOMPARE(f.answers->messages, QStringList());

    // After a load the track popup holds its prompt, a separator and the track names in document
    // order. The stream popup has no streams yet because no track is chosen.
    QCOMPARE(rows(control<QComboBox>(w, "PopupTrack")),
             (QStringList{SprachModul::W1_PopUpTrack(), QStringLiteral("-"), QStringLiteral("Main Movie"),
                          QStringLiteral("Extras")}));
    QCOMPARE(rows(control<QComboBox>(w, "PopupStream")),
             (QStringList{SprachModul::W1_PopUpStream(), QStringLiteral("-")}));
    QCOMPARE(rows(control<QComboBox>(w, "popUpLanguages")),
             (QStringList{SprachModul::W1_PopUpLanguages(), QStringLiteral("-"), QStringLiteral("English"),
                          QStringLiteral("German")}));
    QCOMPARE(rows(control<QComboBox>(w, "popUpWichStream")),
             (QStringList{SprachModul::W1_PopUpWichStream(), QStringLiteral("-"), QStringLiteral("1"),
                          QStringLiteral("2")}));
    // Only the track, stream-number and language popups plus the three batch controls are live.
    // The per-stream buttons wait for a stream choice.
    QCOMPARE(enabledControls(w),
             (QStringList{QStringLiteral("PopupTrack"), QStringLiteral("popUpWichStream"),
                          QStringLiteral("popUpLanguages"), QStringLiteral("btnOpenAllStreams"),
                          QStringLiteral("btnExportAllStreams"), QStringLiteral("btnSelectExportFolder")}));
    // The count the two-track fixture puts between the two text halves is 4.
    QCOMPARE(control<QLabel>(w, "StaticText2")->text(), SprachModul::W1_Text2_1() + u'4' + SprachModul::W1_Text2_2());
    QCOMPARE(w->windowTitle(), QStringLiteral("Summer Trip.dspDisc"));
    QCOMPARE(control<QLineEdit>(w, "efAbsDateiPfad")->text(), QDir::toNativeSeparators(path));
    // The export folder defaults to the document's own folder, shown with native separators and a
    // trailing '/'.
    QCOMPARE(control<QLineEdit>(w, "efAbsExportPfad")->text(), QDir::toNativeSeparators(f.dir.path() + u'/'));
    // The Window menu keeps the product title for the main window.
    QCOMPARE(f.app.windowList().at(0).text, QStringLiteral("Quendrix"));
    QVERIFY(!f.app.progressWindow(ProgressWindow::Loading));
    QVERIFY(w->cursor().shape() != Qt::WaitCursor);
}

void TestMainWindow::loadShowsProgressWindow()
{
    // Records each progress window as it appears.
    struct Watcher : QObject {
        // Each entry joins, with '|': the object name, the title, the status text, the bar
        // maximum, and whether the window is application-modal.
        QStringList shown;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // Only Show events of progress windows are recorded. Every other event passes through
            // untouched because the filter returns false.
            if (e->type() == QEvent::Show)
                if (auto *p = qobject_cast<ProgressBarWindow *>(o))
                    shown.append(p->objectName() + u'|' + p->windowTitle() + u'|' + p->statusLabel()->text() + u'|'
                                 + QString::number(p->bar()->maximum()) + u'|'
                                 + QLatin1String(p->windowModality() == Qt::ApplicationModal ? "modal" : "modeless"));
            return false;
        }
    } watcher;
    // The filter is installed application-wide before the fixture exists, so it also sees windows
    // created during the fixture's setup. The watcher is declared before `f`, so it outlives the
    // fixture.
    qApp->installEventFilter(&watcher);
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    f.app.openDocument(f.write(twoTracks()));
    qApp->removeEventFilter(&watcher);
    // A maximum of 0 makes a Qt progress bar show a busy indicator instead of a fraction. That is
    // the state expected when each load starts.
    const QString opening = QStringLiteral("WindowProgressBarLaden|") + SprachModul::LadeBar_FensterTitel() + u'|'
                            + SprachModul::LadeBar_Text1() + QStringLiteral("|0|modal");
    // Two loads in a row both start with the opening texts and a busy bar.
    QCOMPARE(watcher.shown, (QStringList{opening, opening}));
    // Once both loads have finished, no loading window remains.
    QVERIFY(!f.app.progressWindow(ProgressWindow::Loading));
}

// Each row lists popup choices in the syntax of choose, then three results. These are the enabled
// controls, the four popups' current texts, and the four model fields. A model field that was
// never set is compared as a null QString. A model field can also hold a prompt's text, as the
// stream name does in the "language after a stream" row. The three batch controls stay enabled in
// every row once a document is loaded.
void TestMainWindow::selectionLogic_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("shown"); // the four popups' texts: track, stream, number, language
    QTest::addColumn<QStringList>("model"); // track, stream, stream number, language

    const QString track = SprachModul::W1_PopUpTrack(), stream = SprachModul::W1_PopUpStream(),
                  number = SprachModul::W1_PopUpWichStream(), language = SprachModul::W1_PopUpLanguages();
    const QStringList batch{QStringLiteral("btnOpenAllStreams"), QStringLiteral("btnExportAllStreams"),
                            QStringLiteral("btnSelectExportFolder")};

    QTest::newRow("track chosen") << QStringList{QStringLiteral("PopupTrack=Main Movie")}
                                  << QStringList{QStringLiteral("PopupTrack"), QStringLiteral("PopupStream"),
                                                 QStringLiteral("popUpWichStream"), QStringLiteral("popUpLanguages")}
                                         + batch
                                  << QStringList{QStringLiteral("Main Movie"), stream, number, language}
                                  << QStringList{QStringLiteral("Main Movie"), stream, QString(), QString()};
    QTest::newRow("stream chosen")
        << QStringList{QStringLiteral("PopupTrack=Main Movie"), QStringLiteral("PopupStream=2 (German)")}
        << QStringList{QStringLiteral("PopupTrack"),      QStringLiteral("PopupStream"),
                       QStringLiteral("btnOpenThis"),     QStringLiteral("btnExportThis"),
                       QStringLiteral("popUpWichStream"), QStringLiteral("popUpLanguages")}
               + batch
        << QStringList{QStringLiteral("Main Movie"), QStringLiteral("2 (German)"), number, language}
        << QStringList{QStringLiteral("Main Movie"), QStringLiteral("2 (German)"), QString(), QString()};
    // Returning the track popup to its prompt disables the stream popup. The model still holds
    // Main Movie and the German stream, so Open and Export for that stream stay live.
    QTest::newRow("track prompt keeps the stream buttons")
        << QStringList{QStringLiteral("PopupTrack=Main Movie"), QStringLiteral("PopupStream=2 (German)"),
                       QStringLiteral("PopupTrack=#0")}
        << QStringList{QStringLiteral("PopupTrack"), QStringLiteral("btnOpenThis"), QStringLiteral("btnExportThis"),
                       QStringLiteral("popUpWichStream"), QStringLiteral("popUpLanguages")}
               + batch
        << QStringList{track, QStringLiteral("2 (German)"), number, language}
        << QStringList{QStringLiteral("Main Movie"), QStringLiteral("2 (German)"), QString(), QString()};
    // Choosing a language puts the track and stream popups back to their prompts. The model keeps
    // the track, while its stream name takes the stream prompt's text.
    QTest::newRow("language after a stream")
        << QStringList{QStringLiteral("PopupTrack=Main Movie"), QStringLiteral("PopupStream=1 (English)"),
                       QStringLiteral("popUpLanguages=German")}
        << QStringList{QStringLiteral("PopupTrack"), QStringLiteral("popUpWichStream"),
                       QStringLiteral("popUpLanguages"), QStringLiteral("btnOpenAllLanguages"),
                       QStringLiteral("btnExportAllLanguages")}
               + batch
        << QStringList{track, stream, number, QStringLiteral("German")}
        << QStringList{QStringLiteral("Main Movie"), stream, QString(), QStringLiteral("German")};
    // The language popup returns to its prompt while the model still holds German. The track popup
    // shows its prompt, and the model's track name is empty because no track was chosen.
    QTest::newRow("stream number clears the language")
        << QStringList{QStringLiteral("popUpLanguages=German"), QStringLiteral("popUpWichStream=2")}
        << QStringList{QStringLiteral("PopupTrack"), QStringLiteral("popUpWichStream"),
                       QStringLiteral("btnOpenStreamOfEachTrack"), QStringLiteral("btnExportStreamOfEachTrack"),
                       QStringLiteral("popUpLanguages")}
               + batch
        << QStringList{track, stream, QStringLiteral("2"), language}
        << QStringList{QString(), stream, QStringLiteral("2"), QStringLiteral("German")};
    QTest::newRow("language prompt keeps the language")
        << QStringList{QStringLiteral("popUpLanguages=English"), QStringLiteral("popUpLanguages=#0")}
        << QStringList{QStringLiteral("PopupTrack"), QStringLiteral("popUpWichStream"),
                       QStringLiteral("popUpLanguages")}
               + batch
        << QStringList{track, stream, number, language}
        << QStringList{QString(), stream, QString(), QStringLiteral("English")};
    QTest::newRow("track after a stream number")
        << QStringList{QStringLiteral("popUpWichStream=1"), QStringLiteral("PopupTrack=Extras")}
        << QStringList{QStringLiteral("PopupTrack"), QStringLiteral("PopupStream"), QStringLiteral("popUpWichStream"),
                       QStringLiteral("popUpLanguages")}
               + batch
        << QStringList{QStringLiteral("Extras"), stream, number, language}
        << QStringList{QStringLiteral("Extras"), stream, QStringLiteral("1"), QString()};
}

void TestMainWindow::selectionLogic()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, model);
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    Window1 *w = f.app.mainWindow();
    for (const QString &step : std::as_const(steps)) {
        choose(w, step);
        // Stops at the first step that could not be chosen, so later comparisons do not pile extra
        // failures on the first one.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(enabledControls(w), enabled);
    QCOMPARE((QStringList{control<QComboBox>(w, "PopupTrack")->currentText(),
                          control<QComboBox>(w, "PopupStream")->currentText(),
                          control<QComboBox>(w, "popUpWichStream")->currentText(),
                          control<QComboBox>(w, "popUpLanguages")->currentText()}),
             shown);
    const ClipModel &m = f.app.engine().model();
    // The model field names are used as the model spells them.
    QCOMPARE((QStringList{m.currentTrackName, m.currrentStreamName, m.currentStreamNumber, m.currentLanguageName}), model);
}

void TestMainWindow::separatorChoice_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("directive");

    // The directive shows how the chosen separator sits between the tokens of a script line. Each
    // script line ends in '\r'.
    QTest::newRow("tab") << "RadioButton1" << 9 << "FormatTAB" << "$FontSize\t=\t28\r";
    QTest::newRow("space") << "RadioButton2" << 32 << "FormatSPACE" << "$FontSize = 28\r";
    QTest::newRow("nothing") << "RadioButton3" << 0 << "FormatNIX_02" << "$FontSize=28\r";
}

void TestMainWindow::separatorChoice()
{
    QFETCH(QString, radio);
    QFETCH(int, code);
    QFETCH(QString, picture);
    QFETCH(QString, directive);
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    Window1 *w = f.app.mainWindow();
    // The window starts on the space setting so that the tab and nothing rows really change it. In
    // the space row the second click hits a radio that is already checked, and the expected state
    // rests on this first click.
    control<QRadioButton>(w, "RadioButton2")->click(); // start away from the default
    // A real mouse click, unlike click(), goes through the widget's mouse handling as a user's
    // click would.
    QTest::mouseClick(control(w, radio.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(f.app.engine().model().myTrennZeichen, code);
    QCOMPARE(w->shownPicture(), picture);
    QVERIFY(!control<QLabel>(w, "Canvas1")->pixmap().isNull());

    choose(w, QStringLiteral("PopupTrack=Main Movie"));
    choose(w, QStringLiteral("PopupStream=1 (English)"));
    control<QPushButton>(w, "btnOpenThis")->click();
    QCOMPARE(f.app.outputWindows().size(), 1);
    // Open builds the script with the separator now chosen, so the directive in it shows that the
    // model's code took effect.
    QVERIFY2(f.app.outputWindows()[0]->script().contains(directive), qPrintable(directive));
}

// Four formats times two states of the check box. The expected texts are the forced clips, or all
// four clips.
void TestMainWindow::forcedOnly_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("only");
    QTest::addColumn<QStringList>("texts"); // the clip texts the export holds, in order
    for (const char *format : {"stl", "srt", "vtt", "ass"}) {
        QTest::addRow("%s, every clip", format) << format << false
                                                << QStringList{QStringLiteral("Plain one"), QStringLiteral("Forced one"),
                                                               QStringLiteral("Plain two"), QStringLiteral("Forced two")};
        QTest::addRow("%s, forced clips only", format)
            << format << true << QStringList{QStringLiteral("Forced one"), QStringLiteral("Forced two")};
    }
}

// The check box makes Export write only the forced clips of the stream, in every format.
void TestMainWindow::forcedOnly()
{
    QFETCH(QString, format);
    QFETCH(bool, only);
    QFETCH(QStringList, texts);
    fixture::Description d;
    fixture::Track track;
    track.name = QStringLiteral("Main Movie");
    // One stream of four clips. The odd-numbered clips are marked forced with "1" and the others
    // with "0", so plain and forced clips alternate.
    fixture::Stream stream;
    const char *names[] = {"Plain one", "Forced one", "Plain two", "Forced two"};
    for (int k = 0; k < 4; ++k) {
        fixture::Clip c;
        // Clips start 100 frames apart at 25 frames a second: at 0, 100, 200 and 300 frames.
        c.startTicks = fixture::TicksPerFrame25 * 100 * k;
        c.text = names[k];
        c.forced = k % 2 ? QStringLiteral("1") : QStringLiteral("0");
        stream.clips.append(c);
    }
    track.streams = {stream};
    d.tracks = {track};
    AppFixture f;
    f.app.openDocument(f.write(d));
    Window1 *w = f.app.mainWindow();
    auto *check = control<QCheckBox>(w, "CheckForcedOnly");
    QCOMPARE(check->text(), SprachModul::W1_CheckForcedOnly());
    QVERIFY(!check->isChecked());
    check->setChecked(only);
    auto *formats = control<QComboBox>(w, "popUpFormat");
    // Formats are found by their id stored as item data, not by the label the popup shows.
    formats->setCurrentIndex(formats->findData(format));
    choose(w, QStringLiteral("PopupTrack=Main Movie"));
    choose(w, QStringLiteral("PopupStream=1 (English)"));
    control<QPushButton>(w, "btnExportThis")->click();
    // The export name comes from the disc name, the track name and the stream number, with the
    // format's id as the extension.
    QFile file(f.dir.filePath(QStringLiteral("SummerTrip-TrkMainMovie-Str1.") + format));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    QStringList found;
    // `found` follows the order of `names`, not the position of each text in the file. The
    // comparison therefore checks which clips were written, not their order.
    for (const char *name : names) {
        const qsizetype at = written.indexOf(QLatin1String(name));
        if (at >= 0)
            found.append(QLatin1String(name));
    }
    QCOMPARE(found, texts);
}

void TestMainWindow::formatChoice_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("separators"); // the separator radios are enabled
    QTest::addColumn<QString>("script");  // the start of the output window's text
    QTest::addColumn<QByteArray>("file"); // the start of the exported file

    // Output windows show lines ending in '\r', while files get each format's own line ending: srt
    // writes "\r\n", while vtt and ttml write "\n". The stl and ass files also begin with three
    // extra bytes that the shown script lacks.
    QTest::newRow("stl") << "stl" << true << "//Quendrix 0.2.1 " << QByteArray("\xEF\xBB\xBF//Quendrix 0.2.1 ");
    QTest::newRow("srt") << "srt" << false << "1\r00:00:00,000 --> 00:00:01,999\rHello\r\r2\r00:00:03,999 --> 00:00:05,999\r"
                         << QByteArray("1\r\n00:00:00,000 --> 00:00:01,999\r\nHello\r\n\r\n2\r\n00:00:03,999 --> 00:00:05,999\r\n");
    QTest::newRow("vtt") << "vtt" << false << "WEBVTT\r\r00:00:00.000 --> 00:00:01.999\rHello\r\r00:00:03.999 --> "
                         << QByteArray("WEBVTT\n\n00:00:00.000 --> 00:00:01.999\nHello\n\n00:00:03.999 --> ");
    QTest::newRow("ass") << "ass" << false << "[Script Info]\r" << QByteArray("\xEF\xBB\xBF[Script Info]\r\n");
    QTest::newRow("ttml") << "ttml" << false << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<tt "
                          << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt ");
    // EBU STL is bytes: exported, never shown (no script, Open disabled).
    QTest::newRow("ebu-stl") << "ebu-stl" << false << QString() << QByteArray("850STL25.01");
}

void TestMainWindow::formatChoice()
{
    QFETCH(QString, format);
    QFETCH(bool, separators);
    QFETCH(QString, script);
    QFETCH(QByteArray, file);
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    Window1 *w = f.app.mainWindow();
    auto *formats = control<QComboBox>(w, "popUpFormat");
    // The popup offers exactly one row per output format. The default choice is stl.
    QCOMPARE(formats->count(), outputFormats().size());
    QCOMPARE(w->chosenFormat().id(), QStringLiteral("stl"));
    formats->setCurrentIndex(formats->findData(format));
    QCOMPARE(w->chosenFormat().id(), format);
    // The separator radios and their picture only apply to the stl format. Every other format
    // disables them.
    for (const char *radio : {"RadioButton1", "RadioButton2", "RadioButton3"})
        QCOMPARE(control(w, radio)->isEnabled(), separators);
    QCOMPARE(control(w, "Canvas1")->isEnabled(), separators);

    // Open shows the stream in the format, titled with its extension.
    choose(w, QStringLiteral("PopupTrack=Main Movie"));
    choose(w, QStringLiteral("PopupStream=1 (English)"));
    // The ebu-stl row has a null script, which stands for a format that can only be exported. That
    // row expects every Open button to be disabled, while all other rows expect them enabled.
    const bool opens = !script.isNull();
    for (const char *open : {"btnOpenThis", "btnOpenAllStreams"})
        QCOMPARE(control(w, open)->isEnabled(), opens);
    const QString extension = formatById(format)->extension();
    if (opens) {
        control<QPushButton>(w, "btnOpenThis")->click();
        QCOMPARE(f.app.outputWindows().size(), 1);
        WindowSTL *shown = f.app.outputWindows()[0];
        QCOMPARE(shown->title(), QStringLiteral("SummerTrip-TrkMainMovie-Str1.") + extension);
        QCOMPARE(shown->format().id(), format);
        QVERIFY2(shown->script().startsWith(script), qPrintable(shown->script().left(80)));
    }

    // Export writes it under its extension.
    control<QPushButton>(w, "btnExportThis")->click();
    // A missing file gives an empty array, so the startsWith check below fails with its message
    // instead of the test stopping on the open.
    const QByteArray exported = [&] {
        QFile f1(f.dir.filePath(QStringLiteral("SummerTrip-TrkMainMovie-Str1.") + extension));
        return f1.open(QIODevice::ReadOnly) ? f1.readAll() : QByteArray();
    }();
    QVERIFY2(exported.startsWith(file), exported.left(80).constData());

    // So do the batch exports, and the batch opens show it.
    QDir batch(f.dir.path());
    // A separate folder holds only the batch output, so the file list can be compared exactly.
    QVERIFY(batch.mkdir(QStringLiteral("batch")) && batch.cd(QStringLiteral("batch")));
    f.app.engine().setExportFolder(batch.path());
    control<QPushButton>(w, "btnExportAllStreams")->click();
    const QStringList names{QStringLiteral("SummerTrip-TrkExtras-Str1.") + extension,
                            QStringLiteral("SummerTrip-TrkMainMovie-Str1.") + extension,
                            QStringLiteral("SummerTrip-TrkMainMovie-Str2.") + extension};
    // Listed by name: the Extras stream sorts before the two Main Movie streams. That makes three
    // files for the three streams of the fixture.
    QCOMPARE(batch.entryList(QDir::Files, QDir::Name), names);
    // Only Main Movie has a German stream, so opening all languages adds one window, titled after
    // stream 2.
    choose(w, QStringLiteral("popUpLanguages=German"));
    QCOMPARE(control(w, "btnOpenAllLanguages")->isEnabled(), opens);
    if (opens) {
        control<QPushButton>(w, "btnOpenAllLanguages")->click();
        QCOMPARE(f.app.outputWindows().size(), 2);
        QCOMPARE(f.app.outputWindows()[1]->title(), QStringLiteral("SummerTrip-TrkMainMovie-Str2.") + extension);
    }
    QCOMPARE(f.answers->messages, QStringList());

    // Choosing a text format again offers Open again.
    formats->setCurrentIndex(formats->findData(QStringLiteral("srt")));
    // The Open state follows the format, not the button last pressed. Going back to a text format
    // enables it again.
    QVERIFY(control(w, "btnOpenAllLanguages")->isEnabled());
}

void TestMainWindow::charactersOutsideTheTable()
{
    // An EBU STL export tells once, after every file, of the characters its Latin table lacks.
    AppFixture f;
    fixture::Description d = twoTracks();
    d.tracks[0].streams[0].clips[0].text = "Snow \xE2\x98\x83 and \xE2\x80\xA6";  // ☃, …
    d.tracks[1].streams[0].clips[0].text = "\xE2\x98\x83";
    f.app.openDocument(f.write(d));
    Window1 *w = f.app.mainWindow();
    auto *formats = control<QComboBox>(w, "popUpFormat");
    formats->setCurrentIndex(formats->findData(QStringLiteral("ebu-stl")));
    control<QPushButton>(w, "btnExportAllStreams")->click();
    // The count is 3 because the first clip has two characters outside the table and the second
    // has one more. The list holds each missing character once, in the order it first appeared.
    // All three files of the batch produce one message between them.
    const QString expected = SprachModul::bSaveCharactersLeftOut().arg(3).arg(QStringLiteral("EBU STL"),
                                                                         QStringLiteral("\u2603\u2026"));
    QCOMPARE(f.answers->messages, QStringList{expected});
    // Spruce STL writes every character.
    formats->setCurrentIndex(formats->findData(QStringLiteral("stl")));
    // With the messages cleared, any message now would come from the second export alone.
    f.answers->messages.clear();
    control<QPushButton>(w, "btnExportAllStreams")->click();
    QCOMPARE(f.answers->messages, QStringList());
}

void TestMainWindow::openAndExport()
{
    AppFixture f;
    Window1 *w = openGermanOfMainMovie(f);

    control<QPushButton>(w, "btnExportThis")->click();
    QFile file(f.dir.filePath(QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF//Quendrix"));
    QVERIFY(bytes.contains("Hello"));
    // After the export the fixture records a single URL shown to the user: the export folder.
    QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(f.dir.path() + u'/')});
    QCOMPARE(f.app.outputWindows().size(), 0);

    // After an export the open button shows a window again.
    control<QPushButton>(w, "btnOpenThis")->click();
    QCOMPARE(f.app.outputWindows().size(), 1);
    WindowSTL *out = f.app.outputWindows()[0];
    QCOMPARE(out->title(), QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl"));
    QVERIFY(out->script().startsWith(QStringLiteral("//Quendrix")));
    // The window holds the script the export wrote, apart from the time in the title line.
    QCOMPARE(out->script().section(u'\r', 1), QString::fromUtf8(bytes.mid(3)).section(u'\r', 1));
    QCOMPARE(f.answers->messages, QStringList());
}

// One batch opens a window for each of the three streams. The other writes files and opens no
// window.
void TestMainWindow::batchKeepsTheChosenStream_data()
{
    QTest::addColumn<QString>("batch"); // the batch button pressed between choosing and opening
    QTest::addColumn<int>("windows");   // output windows the batch opens
    QTest::newRow("all streams") << "btnOpenAllStreams" << 3;
    QTest::newRow("all streams, exported") << "btnExportAllStreams" << 0;
}

void TestMainWindow::batchKeepsTheChosenStream()
{
    QFETCH(QString, batch);
    QFETCH(int, windows);
    AppFixture f;
    Window1 *w = openGermanOfMainMovie(f);
    control<QPushButton>(w, batch.toLatin1().constData())->click();
    QCOMPARE(f.app.outputWindows().size(), windows);
    // The batch walks every stream but leaves the model on the stream chosen before it, so a later
    // Open still builds that stream.
    QCOMPARE(f.app.engine().model().currentTrackName, QStringLiteral("Main Movie"));
    QCOMPARE(f.app.engine().model().currrentStreamName, QStringLiteral("2 (German)"));

    // Open still builds the stream the popups show.
    control<QPushButton>(w, "btnOpenThis")->click();
    QCOMPARE(f.app.outputWindows().size(), windows + 1);
    QCOMPARE(f.app.outputWindows().last()->title(), QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl"));
    QCOMPARE(f.answers->messages, QStringList());
}

void TestMainWindow::emptyStreamKeepsTheNamesBefore()
{
    // A stream without clips opens its title block under the names of the build before.
    AppFixture f;
    Window1 *w = openGermanOfMainMovie(f);
    control<QPushButton>(w, "btnOpenThis")->click();
    // No stream has this name. The build that follows finds no clips and keeps the disc, track and
    // stream names of the build before.
    f.app.engine().model().currrentStreamName = QStringLiteral("7 (Klingon)");
    f.app.routines().CreateSTL();
    QCOMPARE(f.app.outputWindows().size(), 2);
    WindowSTL *empty = f.app.outputWindows()[1];
    QCOMPARE(empty->title(), QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl"));
    // Two line ends mean the empty build holds only the title line and one blank line.
    QCOMPARE(empty->script().count(u'\r'), 2); // the title line and a blank line
    // File > New shows the last build again.
    f.app.MakeNewWindow();
    QCOMPARE(f.app.outputWindows().size(), 3);
    // File > New shows the script of the last build again, here the empty one, and does not
    // rebuild it.
    QCOMPARE(f.app.outputWindows()[2]->script(), empty->script());
}

// Each row gives the answer to the collision question, whether a name is queued for the save
// dialog, and the expected outcome. With Export As but no name queued, the save dialog gives
// nothing back, and the row expects the save-as error message.
void TestMainWindow::exportCollision_data()
{
    QTest::addColumn<CollisionChoice>("answer");
    QTest::addColumn<bool>("otherName"); // a name is given in the save dialog
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("otherWritten");
    QTest::addColumn<QStringList>("messages");

    const QString name = QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl");
    QTest::newRow("replace") << CollisionChoice::Replace << false << true << false << QStringList();
    QTest::newRow("export as") << CollisionChoice::ExportAs << true << false << true << QStringList();
    QTest::newRow("export as, cancelled")
        << CollisionChoice::ExportAs << false << false << false
        << QStringList{SprachModul::msgErrorSichernAls1() + name + SprachModul::msgErrorSichernAls2()};
    QTest::newRow("cancel") << CollisionChoice::Cancel << false << false << false << QStringList();
}

void TestMainWindow::exportCollision()
{
    QFETCH(CollisionChoice, answer);
    QFETCH(bool, otherName);
    QFETCH(bool, replaced);
    QFETCH(bool, otherWritten);
    QFETCH(QStringList, messages);
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    const QString target = f.dir.filePath(QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"));
    const QString other = f.dir.filePath(QStringLiteral("other.stl"));
    {
        // The file is created with plain "old" content, which lacks the leading bytes of a fresh
        // stl export. That difference shows afterwards whether the file was replaced.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Exactly one answer is queued because exactly one collision is expected.
    f.answers->collisionAnswers = {answer};
    if (otherName)
        f.answers->saveFiles = {other};
    Window1 *w = f.app.mainWindow();
    choose(w, QStringLiteral("PopupTrack=Main Movie"));
    choose(w, QStringLiteral("PopupStream=1 (English)"));
    control<QPushButton>(w, "btnExportThis")->click();

    QCOMPARE(f.answers->collisions,
             QStringList{SprachModul::bSaveMsg1() + QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl")});
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only a replaced file starts with the three bytes every stl export writes first. The old
    // content never does.
    QCOMPARE(file.readAll().startsWith("\xEF\xBB\xBF"), replaced);
    QCOMPARE(QFileInfo::exists(other), otherWritten);
    QCOMPARE(f.answers->messages, messages);
    // The export folder is shown in every case.
    QCOMPARE(f.opened.size(), 1);
}

void TestMainWindow::exportFolder()
{
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    Window1 *w = f.app.mainWindow();
    QTemporaryDir chosen;
    // One folder is queued, so the first click picks it. The second click has no folder left to
    // pick, and the path stays as it was.
    f.answers->folders = {chosen.path()};
    control<QPushButton>(w, "btnSelectExportFolder")->click();
    QCOMPARE(f.answers->fileQuestions.last().title, SprachModul::bDLGExportFolderTitle());
    QCOMPARE(f.answers->fileQuestions.last().actionCaption, SprachModul::bDLGExportFolderActionCaption());
    QCOMPARE(control<QLineEdit>(w, "efAbsExportPfad")->text(), QDir::toNativeSeparators(chosen.path() + u'/'));
    // The model keeps the folder in plain form with a trailing '/', while the field shows it with
    // native separators.
    QCOMPARE(f.app.engine().model().myAbsExportPfad, chosen.path() + u'/');

    // Cancelling keeps the folder.
    control<QPushButton>(w, "btnSelectExportFolder")->click();
    QCOMPARE(control<QLineEdit>(w, "efAbsExportPfad")->text(), QDir::toNativeSeparators(chosen.path() + u'/'));

    // Exports go to the chosen folder; opening a document replaces it by the document's folder.
    choose(w, QStringLiteral("PopupTrack=Extras"));
    choose(w, QStringLiteral("PopupStream=1 (English)"));
    control<QPushButton>(w, "btnExportThis")->click();
    QVERIFY(QFileInfo::exists(chosen.filePath(QStringLiteral("SummerTrip-TrkExtras-Str1.stl"))));
    // Loading a document sets the export folder back to that document's folder, even after a
    // folder was chosen by hand.
    f.app.openDocument(f.write(twoTracks()));
    QCOMPARE(control<QLineEdit>(w, "efAbsExportPfad")->text(), QDir::toNativeSeparators(f.dir.path() + u'/'));
}

void TestMainWindow::dropLoad()
{
    AppFixture f;
    const QString path = f.write(twoTracks(), QStringLiteral("Dropped.dspTrack"));
    Window1 *w = f.app.mainWindow();
    QWidget *target = control(w, "efAbsDateiPfadDrop");
    auto *field = control<QLineEdit>(w, "efAbsDateiPfad");
    // The drop area lies exactly over the path field, so a drag over the field reaches the drop
    // area.
    QCOMPARE(target->geometry(), field->geometry());

    // Other kinds of files are not taken.
    QMimeData text;
    // Mime data without URLs stands for a drag that is not a file.
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Events start out accepted, so the flag is cleared first. Otherwise the check below would
    // pass even if the handler never looked at the event.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(target, &refused);
    QVERIFY(!refused.isAccepted());

    sendDrag(target, QEvent::DragEnter, {QUrl::fromLocalFile(path)});
    // While a file is dragged over it, the path field is no longer read-only. Leaving restores the
    // read-only state.
    QVERIFY(!field->isReadOnly());
    sendDrag(target, QEvent::DragLeave, {});
    QVERIFY(field->isReadOnly());

    sendDrag(target, QEvent::DragEnter, {QUrl::fromLocalFile(path)});
    sendDrag(target, QEvent::Drop, {QUrl::fromLocalFile(path)});
    QCOMPARE(w->windowTitle(), QStringLiteral("Dropped.dspTrack"));
    QCOMPARE(f.app.windowList().at(0).text, QStringLiteral("Quendrix"));
    QCOMPARE(field->text(), QDir::toNativeSeparators(path));
    // After a drop the field stays writable.
    QVERIFY(!field->isReadOnly());
    // Four rows: the prompt, the separator and the two tracks.
    QCOMPARE(control<QComboBox>(w, "PopupTrack")->count(), 4);
    QCOMPARE(f.answers->messages, QStringList());
}

void TestMainWindow::dropOfMissingFile()
{
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    QWidget *target = control(w, "efAbsDateiPfadDrop");
    const QUrl gone = QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("gone.dspDisc")));
    sendDrag(target, QEvent::DragEnter, {gone});
    sendDrag(target, QEvent::Drop, {gone});
    // A dropped path that does not exist brings the not-XML message. The title stays the product
    // name, and no loading window is left behind.
    QCOMPARE(f.answers->messages, QStringList{SprachModul::msgNotXML()});
    QCOMPARE(w->windowTitle(), QStringLiteral("Quendrix"));
    QVERIFY(!f.app.progressWindow(ProgressWindow::Loading));
}

void TestMainWindow::parseFailureKeepsWindow()
{
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    const QString broken = f.dir.filePath(QStringLiteral("broken.xml"));
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The dict opened on the third line is never closed, so parsing fails at the closing plist
        // tag on the fourth line. The message below names that line.
        file.write("<?xml version=\"1.0\"?>\n<plist>\n<dict>\n</plist>\n");
    }
    f.answers->openFiles = {broken};
    f.app.OpenDialog();
    QCOMPARE(f.answers->messages.size(), 1);
    QVERIFY2(f.answers->messages[0].startsWith(SprachModul::msgErrorLaden() + QStringLiteral("\n\nError in Line: 4\nError in Node ")),
             qPrintable(f.answers->messages[0]));
    Window1 *w = f.app.mainWindow();
    // A failed load keeps the document loaded before it, the normal cursor and a working open
    // button.
    QCOMPARE(w->windowTitle(), QStringLiteral("Summer Trip.dspDisc"));
    QVERIFY(!f.app.progressWindow(ProgressWindow::Loading));
    QVERIFY(w->cursor().shape() != Qt::WaitCursor);
    QVERIFY(control(w, "PushButton1")->isEnabled());
}

void TestMainWindow::closedWindowComesBack()
{
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    // A document from the desktop brings the main window back and loads into it.
    f.app.openDocument(f.write(twoTracks(), QStringLiteral("Later.dspDisc")));
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Later.dspDisc"));

    // So does its Window-menu entry.
    QVERIFY(w->close());
    QMenu *windowMenu = w->menus()->menu(MenuId::Window);
    // The first action of the Window menu is the main window's own entry.
    windowMenu->actions().at(0)->trigger();
    QVERIFY(w->isVisible());
}

void TestMainWindow::clippedTextsShowWhole_data()
{
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("width");
    // `tipped` lists the controls expected to carry a tooltip. It follows the order the test
    // visits them in: the main window's controls first, then the output window's labels.
    QTest::addColumn<QStringList>("tipped"); // the controls whose tooltip is their whole text

    const QString longTrack = QStringLiteral("A very long name of a video track that no popup is wide enough for");
    const QString longDisc = QStringLiteral("The Complete Summer Trip Collection, Director's Cut");
    const QString deep = QStringLiteral("a folder whose name is far longer than the path fields can show at their narrowest");

    QTest::newRow("short names") << "Summer Trip" << "Main Movie" << "" << 750 << QStringList();
    QTest::newRow("long track name") << "Summer Trip" << longTrack << "" << 750
                                     << QStringList{QStringLiteral("PopupTrack"), QStringLiteral("STTrack")};
    QTest::newRow("long disc name") << longDisc << "Main Movie" << "" << 750 << QStringList{QStringLiteral("STDiscName")};
    QTest::newRow("deep folder") << "Summer Trip" << "Main Movie" << deep << 750
                                 << QStringList{QStringLiteral("efAbsDateiPfad"), QStringLiteral("efAbsExportPfad")};
    QTest::newRow("deep folder, wide window") << "Summer Trip" << "Main Movie" << deep << 3000 << QStringList();
}

void TestMainWindow::clippedTextsShowWhole()
{
    QFETCH(QString, disc);
    QFETCH(QString, track);
    QFETCH(QString, folder);
    QFETCH(int, width);
    QFETCH(QStringList, tipped);
    AppFixture f;
    fixture::Description d = twoTracks();
    d.discName = disc;
    d.tracks[0].name = track;
    // Creating "." always succeeds, so rows without a folder pass this check unchanged.
    QVERIFY(QDir(f.dir.path()).mkpath(folder.isEmpty() ? QStringLiteral(".") : folder));
    const QString path = f.write(d, folder.isEmpty() ? QStringLiteral("Summer Trip.dspDisc")
                                                     : folder + QStringLiteral("/Summer Trip.dspDisc"));
    f.app.openDocument(path);
    Window1 *w = f.app.mainWindow();
    choose(w, QStringLiteral("PopupTrack=") + track);
    choose(w, QStringLiteral("PopupStream=1 (English)"));
    control<QPushButton>(w, "btnOpenThis")->click();
    QCOMPARE(f.app.outputWindows().size(), 1);
    WindowSTL *out = f.app.outputWindows()[0];
    // The resize comes after the load and the Open, so the tooltips must follow the new width. At
    // 3000 pixels the deep folder fits and no tooltip remains.
    w->resize(width, w->height());

    // Each control's whole text, as it holds it.
    const auto wholeText = [](QWidget *c) {
        // Each control's full text is read in its own way: a label's text, a field's text, or a
        // popup's current row.
        if (auto *label = qobject_cast<QLabel *>(c))
            return label->text();
        if (auto *field = qobject_cast<QLineEdit *>(c))
            return field->text();
        return qobject_cast<QComboBox *>(c)->currentText();
    };
    QStringList found;
    for (const char *name : {"StaticText2", "efAbsDateiPfad", "efAbsExportPfad", "PopupTrack", "PopupStream"}) {
        QWidget *c = control(w, name);
        // Only controls that carry a tooltip are compared and recorded. A control with a tooltip
        // that is not its whole text fails here.
        if (!c->toolTip().isEmpty()) {
            QCOMPARE(c->toolTip(), wholeText(c));
            found.append(QLatin1String(name));
        }
    }
    for (const char *name : {"STDiscName", "STTrack", "STLanguage"}) {
        auto *c = out->findChild<QLabel *>(QLatin1String(name));
        if (!c->toolTip().isEmpty()) {
            QCOMPARE(c->toolTip(), wholeText(c));
            found.append(QLatin1String(name));
        }
    }
    QCOMPARE(found, tipped);

    // The popup's row is clipped where its closed popup is.
    auto *tracks = control<QComboBox>(w, "PopupTrack");
    // The popup row itself carries the whole name as its tooltip only when the closed popup clips
    // it. Otherwise the row's tooltip is empty.
    QCOMPARE(tracks->itemData(tracks->findText(track), Qt::ToolTipRole).toString(),
             tipped.contains(QStringLiteral("PopupTrack")) ? track : QString());

    // Over the path field the pointer rests on the drop area that covers it; its tooltip is the field's.
    QWidget *drop = control(w, "efAbsDateiPfadDrop");
    // The tooltip request goes to the drop area, because the pointer rests on it and not on the
    // field it covers.
    QHelpEvent help(QEvent::ToolTip, drop->rect().center(), drop->mapToGlobal(drop->rect().center()));
    QCoreApplication::sendEvent(drop, &help);
    // When no tooltip is showing, the text counts as empty. The text shown must be the path
    // field's native-separator path.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(),
             tipped.contains(QStringLiteral("efAbsDateiPfad")) ? QDir::toNativeSeparators(path) : QString());
    // The tooltip is hidden so it cannot carry over into the next data row.
    QToolTip::hideText();
}

// English and German captions at the 725 minimum width and at three wider sizes.
void TestMainWindow::tabsClearOfCaption_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");

    for (const char *language : {"en", "de"})
        for (int width : {725, 750, 1000, 2000})
            QTest::addRow("%s, %d wide", language, width) << QString::fromLatin1(language) << width;
}

void TestMainWindow::tabsClearOfCaption()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    // The texts are loaded before the fixture builds the window, so the caption and the tab labels
    // come from this language.
    TextsIn texts(language);
    QVERIFY(texts.loaded);
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    w->resize(width, w->height());
    QCoreApplication::processEvents();
    QWidget *area = w->centralWidget();
    auto *caption = control<QLabel>(w, "StaticText1");
    QCOMPARE(caption->text(), SprachModul::W1_Text1());
    auto *panel = control<QTabWidget>(w, "TabPanel1");
    QTabBar *tabs = panel->tabBar();

    // The caption's text ends at its left contents margin, mapped into the central area, plus the
    // width of the text in the label's font.
    const int captionEnd = caption->mapTo(area, QPoint(caption->contentsMargins().left(), 0)).x()
                           + caption->fontMetrics().horizontalAdvance(caption->text());
    const int firstTab = tabs->mapTo(area, tabs->tabRect(0).topLeft()).x();
    const int lastTab = tabs->mapTo(area, tabs->tabRect(tabs->count() - 1).topRight()).x();
    // The first tab must start at least 4 pixels after the caption's text ends. The last tab must
    // end inside the panel.
    QVERIFY2(firstTab - captionEnd >= 4, qPrintable(QStringLiteral("caption ends at %1, tabs start at %2").arg(captionEnd).arg(firstTab)));
    QVERIFY2(lastTab <= panel->geometry().right(), qPrintable(QStringLiteral("tabs end at %1").arg(lastTab)));
    // At 1000 pixels or more, the middle of the tab row must lie within 2 pixels of the panel's
    // centre. Narrower windows only need the tabs to stay clear of the caption and inside the
    // panel.
    if (width >= 1000) {
        // With room enough the tabs are centred over the panel.
        const int tabsCentre = (firstTab + lastTab) / 2;
        QVERIFY2(qAbs(tabsCentre - panel->geometry().center().x()) <= 2, qPrintable(QString::number(tabsCentre)));
    }
}

// Creates the application, then runs every private slot of the test class in declaration order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
