// The application shell: menus built from the command table, the Window menu at start, the menu
// enabling of the main window, documents from the desktop, the About window, the progress windows
// and the German texts.

#include "desktoptest.h"

#include "app/aboutwindow.h"
#include "app/menubar.h"
#include "app/pictures.h"
#include "i18n/texts.h"
#include "i18n/translations.h"
#include "output/outputwindow.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"
#include "ui/style.h"

#include <QFileOpenEvent>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTranslator>
#include <QtTest>

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;

namespace {
// Lists each item's text in order, with "-" for a separator. Unlike shownItems it does not emit
// aboutToShow, so it lists the actions as they are at that moment.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}
} // namespace

// Each test builds its own AppFixture. germanTexts installs a German translator on qApp and does
// not remove it, so every test after it would see German texts.
class TestAppShell : public QObject {
    Q_OBJECT
private slots:
    void menus_data();
    void menus();
    void menuOrder();
    void windowMenuAtStart();
    void mainWindowEnabling();
    void documentsFromTheDesktop();
    void aboutWindow();
    void aboutLink();
    void aboutClicks_data();
    void aboutClicks();
    void progressWindow_data();
    void progressWindow();
    void missingPictureShowsNothing();
    void messageBoxesShowTextAsItIs_data();
    void messageBoxesShowTextAsItIs();
    void progressFirstLineFits_data();
    void progressFirstLineFits();
    // Installs the German translation: keep it last.
    void germanTexts();
};

// One row per menu command, 14 in all: 6 File, 6 Edit and 2 Help, matching the count checked in
// menuOrder. Quit and About use fixed English texts, not App texts. An empty key string gives an
// empty QKeySequence, so Clear and About must have no shortcut.
void TestAppShell::menus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    const auto row = [](const char *name, const QString &text, const char *keys) {
        QTest::newRow(name) << QString::fromLatin1(name) << text << QKeySequence(QLatin1String(keys));
    };
    row("FileOpen", App::kOeffnen(), "Ctrl+O");
    row("FileNew", App::kNeu(), "Ctrl+N");
    row("FileClose", App::kFensterClose(), "Ctrl+W");
    row("FileSave", App::kSpeichern(), "Ctrl+S");
    row("FileSaveAs", App::kExportieren(), "Ctrl+Shift+S");
    row("FileQuit", QStringLiteral("Quit"), "Ctrl+Q");
    row("EditUndo", App::KUndo(), "Ctrl+Z");
    row("EditCut", App::kCut(), "Ctrl+X");
    row("EditCopy", App::kCopy(), "Ctrl+C");
    row("EditPaste", App::kPaste(), "Ctrl+V");
    row("EditClear", App::kEditClear(), "");
    row("EditSelectAll", App::kSelectAll(), "Ctrl+A");
    row("HelpAbout", QStringLiteral("About Quendrix"), "");
    row("HelpManual", App::kHelpManual(), "Ctrl+?");
}

void TestAppShell::menus()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    AppFixture f;
    MenuBar *bar = f.app.mainWindow()->menus();
    // Counts the actions with this object name across all top-level menus, so 1 means the command
    // is neither missing nor placed twice.
    int found = 0;
    for (QAction *top : bar->actions())
        for (QAction *a : top->menu()->actions())
            found += a->objectName() == name;
    QCOMPARE(found, 1);
    QAction *item = bar->item(name);
    QCOMPARE(item->text(), text);
    QCOMPARE(item->shortcut(), shortcut);
}

// Each top-level entry is checked as "objectName=title", so both a renamed menu object and a
// changed title fail. In the item lists a separator shows as "-", which fixes where the separators
// stand.
void TestAppShell::menuOrder()
{
    AppFixture f;
    MenuBar *bar = f.app.mainWindow()->menus();
    QStringList titles;
    for (QAction *top : bar->actions())
        titles.append(top->menu()->objectName() + u'=' + top->text());
    QCOMPARE(titles, (QStringList{QStringLiteral("FileMenu=") + App::kDatei(), QStringLiteral("EditMenu=") + App::kEdit(),
                                  QStringLiteral("WindowMenu=") + App::kFenster(), QStringLiteral("HelpMenu=") + App::kHilfe()}));
    QCOMPARE(menuTexts(bar->menu(MenuId::File)),
             (QStringList{App::kOeffnen(), QStringLiteral("-"), App::kNeu(), App::kFensterClose(), QStringLiteral("-"),
                          App::kSpeichern(), App::kExportieren(), QStringLiteral("-"), QStringLiteral("Quit")}));
    QCOMPARE(menuTexts(bar->menu(MenuId::Edit)),
             (QStringList{App::KUndo(), QStringLiteral("-"), App::kCut(), App::kCopy(), App::kPaste(),
                          App::kEditClear(), QStringLiteral("-"), App::kSelectAll()}));
    QCOMPARE(bar->item(QStringLiteral("UntitledMenu1"))->isSeparator(), true);
    QCOMPARE(int(menuCommands().size()), 14);
}

// shownItems emits aboutToShow first, so the Window menu fills itself as it would on opening. At
// start it holds one entry for the main window, "Quendrix" with Ctrl+0, followed by a separator.
void TestAppShell::windowMenuAtStart()
{
    AppFixture f;
    QMenu *menu = f.app.mainWindow()->menus()->menu(MenuId::Window);
    const QList<QAction *> items = shownItems(menu);
    QCOMPARE(menuTexts(menu), (QStringList{QStringLiteral("Quendrix"), QStringLiteral("-")}));
    QCOMPARE(items.at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    auto *entry = qobject_cast<WindowMenuItem *>(items.at(0));
    QVERIFY(entry);
    QVERIFY(entry->IsWindow(f.app.mainWindow()));
}

// refresh recomputes which items are enabled. With no document open and no focused text field,
// only Open, Quit and About remain on.
void TestAppShell::mainWindowEnabling()
{
    AppFixture f;
    MenuBar *bar = f.app.mainWindow()->menus();
    bar->refresh();
    QStringList enabled;
    for (const MenuCommand &c : menuCommands())
        if (bar->item(c.id)->isEnabled())
            enabled.append(QLatin1String(c.name));
    // No text field has the focus, so the edit commands are off too.
    QCOMPARE(enabled,
             (QStringList{QStringLiteral("FileOpen"), QStringLiteral("FileQuit"), QStringLiteral("HelpAbout")}));
}

// The file is delivered as the desktop does it, as a QFileOpenEvent sent to the application
// object. twoTracks holds four clips in all (2 + 1 in Main Movie, 1 in Extras), which matches
// maxID 4. A later open of a missing file only shows msgNotXML and leaves the loaded document and
// its title in place.
void TestAppShell::documentsFromTheDesktop()
{
    AppFixture f;
    const QString path = f.write(twoTracks(), QStringLiteral("From Finder.dspDisc"));
    QFileOpenEvent event(path);
    QCoreApplication::sendEvent(qApp, &event);
    QCOMPARE(f.app.mainWindow()->windowTitle(), QStringLiteral("From Finder.dspDisc"));
    QCOMPARE(f.app.engine().model().maxID, 4);

    f.app.openDocument(f.dir.filePath(QStringLiteral("absent.dspTrack")));
    QCOMPARE(f.answers->messages, QStringList{SprachModul::msgNotXML()});
    QCOMPARE(f.app.mainWindow()->windowTitle(), QStringLiteral("From Finder.dspDisc"));
}

// Opened from the menu, then asked for again. showAbout must hand back the same window, with
// exactly one of it among the top-level widgets. The title is checked in German even in this
// English run, so it does not come from the translation.
void TestAppShell::aboutWindow()
{
    AppFixture f;
    f.app.mainWindow()->menus()->item(Command::HelpAbout)->trigger();
    AboutWindow *about = f.app.aboutWindow();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    f.app.showAbout();
    QCOMPARE(f.app.aboutWindow(), about);
    QCOMPARE(QApplication::topLevelWidgets().count(about), 1);
    QCOMPARE(about->windowTitle(), QStringLiteral(u"\u00DCber Quendrix"));
    QCOMPARE(about->size(), QSize(480, 424));
    QCOMPARE(about->windowModality(), Qt::ApplicationModal);
    QCOMPARE(about->findChild<QLabel *>(QStringLiteral("StaticText1"))->text(), QStringLiteral("Quendrix 0.2.1"));
    QVERIFY(!about->findChild<QLabel *>(QStringLiteral("Canvas1"))->pixmap().isNull());
    QVERIFY(about->findChild<QLabel *>(QStringLiteral("StaticText2"))->text().startsWith(QStringLiteral("Quendrix wandelt")));

    // Over the link the pointer becomes a finger, and back.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(about->link(), &enter);
    QCOMPARE(about->cursor().shape(), Qt::PointingHandCursor);
    QCoreApplication::sendEvent(about->link(), &leave);
    QCOMPARE(about->cursor().shape(), Qt::ArrowCursor);

    // A click on the background closes the window without opening the web page.
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(10, 300));
    QVERIFY(!about->isVisible());
    QCOMPARE(f.opened, QList<QUrl>());
    // The window deletes itself later. Running the deferred deletions here is what lets
    // aboutWindow() return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.app.aboutWindow());
}

// A click on the link reaches the URL opener that AppFixture installs, so f.opened records the web
// site instead of a browser opening, and the window closes.
void TestAppShell::aboutLink()
{
    AppFixture f;
    f.app.showAbout();
    AboutWindow *about = f.app.aboutWindow();
    QTest::mouseClick(about->link(), Qt::LeftButton);
    QCOMPARE(f.opened, QList<QUrl>{AboutWindow::webSite()});
    QVERIFY(!about->isVisible());
}

// Points inside the 480 x 424 window. Background points close it; points on the icon, the name,
// the description and the notice do not.
void TestAppShell::aboutClicks_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("closes");

    QTest::newRow("background, left") << QPoint(10, 300) << true;
    QTest::newRow("background, top") << QPoint(240, 5) << true;
    QTest::newRow("background, beside the icon") << QPoint(100, 80) << true;
    QTest::newRow("background, bottom right") << QPoint(470, 415) << true;
    QTest::newRow("icon") << QPoint(240, 78) << false;
    QTest::newRow("name and version") << QPoint(240, 164) << false;
    QTest::newRow("description") << QPoint(240, 250) << false;
    QTest::newRow("notice") << QPoint(240, 393) << false;
}

// childAt finds the widget under the point, or none on bare background, in which case the window
// itself is clicked. mapFrom turns the point into the target's own coordinates, so the click lands
// on the same spot. No case may open the web page.
void TestAppShell::aboutClicks()
{
    QFETCH(QPoint, at);
    QFETCH(bool, closes);
    AppFixture f;
    f.app.showAbout();
    AboutWindow *about = f.app.aboutWindow();
    QWidget *target = about->childAt(at);
    if (!target)
        target = about;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(about, at));
    QCOMPARE(about->isVisible(), !closes);
    QCOMPARE(f.opened, QList<QUrl>());
}

void TestAppShell::progressWindow_data()
{
    QTest::addColumn<ProgressWindow>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("hint");

    // The building window's title is the fixed "Quendrix", while the loading window takes a
    // translated title.
    QTest::newRow("loading") << ProgressWindow::Loading << "WindowProgressBarLaden" << SprachModul::LadeBar_FensterTitel()
                             << SprachModul::LadeBar_Text1() << SprachModul::LadeBar_Text2();
    QTest::newRow("building") << ProgressWindow::Building << "WindowProgressBarDarstellen" << "Quendrix"
                              << SprachModul::DarstellBarText1() << SprachModul::DarstellBarText2();
}

void TestAppShell::progressWindow()
{
    QFETCH(ProgressWindow, kind);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    QFETCH(QString, hint);
    AppFixture f;
    ProgressBarWindow *w = f.app.openProgressWindow(kind);
    // Opening the same kind again returns the window that is already open instead of a second one.
    QCOMPARE(f.app.openProgressWindow(kind), w);
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->statusLabel()->text(), firstLine);
    QCOMPARE(w->hintLabel()->text(), hint);
    // A bar maximum of 0 makes QProgressBar show a busy bar without a count. This is how a fresh
    // window starts, and how a negative maximum from an empty model is shown below.
    QCOMPARE(w->bar()->maximum(), 0);
    QCOMPARE(w->size(), QSize(360, 130));
    QCOMPARE(w->bar()->geometry(), QRect(20, 90, 320, 20));
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));

    // The user cannot close it.
    QVERIFY(!w->close());
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());

    // Title, first line, then a value of 3 out of a maximum of 10, as the checks below show. The
    // hint line is not part of the state and keeps its text.
    ProgressState state{QStringLiteral("Busy"), QStringLiteral("Clip 3"), {}, 3, 10};
    w->setState(state);
    QCOMPARE(w->windowTitle(), QStringLiteral("Busy"));
    QCOMPARE(w->statusLabel()->text(), QStringLiteral("Clip 3"));
    QCOMPARE(w->hintLabel()->text(), hint);
    QCOMPARE(w->bar()->maximum(), 10);
    QCOMPARE(w->bar()->value(), 3);
    state.maximum = -1; // an empty model: busy again
    w->setState(state);
    QCOMPARE(w->bar()->maximum(), 0);

    // Closing drops the window from the application at once and deletes it later. The QPointer
    // shows the deletion once deferred deletes have run, and the next open starts with the first
    // line again.
    QPointer<ProgressBarWindow> gone = w;
    f.app.closeProgressWindow(kind);
    QVERIFY(!f.app.progressWindow(kind));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    // The next one starts afresh.
    QCOMPARE(f.app.openProgressWindow(kind)->statusLabel()->text(), firstLine);
}

void TestAppShell::progressFirstLineFits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<ProgressWindow>("kind");
    QTest::addColumn<QString>("line"); // "opening", or the text that a count follows
    QTest::addColumn<int>("count");

    // Six rows for each of the two languages, 12 in all. The large counts, 1234567 and 123456,
    // give the longest first lines each text can carry.
    for (const char *language : {"en", "de"}) {
        const QString l = QString::fromLatin1(language);
        QTest::addRow("%s: loading, opening text", language) << l << ProgressWindow::Loading << "opening" << 0;
        QTest::addRow("%s: loading, clip count", language) << l << ProgressWindow::Loading << "LadeBar_Text1_1" << 1234567;
        QTest::addRow("%s: building, opening text", language) << l << ProgressWindow::Building << "opening" << 0;
        QTest::addRow("%s: building, first clip", language) << l << ProgressWindow::Building << "DarstellBarText1" << 1;
        QTest::addRow("%s: building, many clips", language) << l << ProgressWindow::Building << "DarstellBarText1" << 123456;
        QTest::addRow("%s: exporting, many clips", language) << l << ProgressWindow::Building << "DarstellBarText1_1" << 123456;
    }
}

// TextsIn installs the row's language and removes it when the row ends. The first line keeps its
// fixed 320 x 20 box at (20, 14): the whole text and one line of height must fit in it, in a bold
// font. The font may shrink to fit, but never below kSmallestFirstLine, and it stays at
// kSystemSize whenever the text fits at that size.
void TestAppShell::progressFirstLineFits()
{
    QFETCH(QString, language);
    QFETCH(ProgressWindow, kind);
    QFETCH(QString, line);
    QFETCH(int, count);
    TextsIn texts(language);
    QVERIFY(texts.loaded);
    AppFixture f;
    ProgressBarWindow *w = f.app.openProgressWindow(kind);
    QString text;
    if (line == u"opening")
        text = kind == ProgressWindow::Loading ? SprachModul::LadeBar_Text1() : SprachModul::DarstellBarText1();
    else if (line == u"LadeBar_Text1_1")
        text = SprachModul::LadeBar_Text1_1() + QString::number(count);
    else if (line == u"DarstellBarText1")
        text = SprachModul::DarstellBarText1() + QString::number(count);
    else
        text = SprachModul::DarstellBarText1_1() + QString::number(count);
    w->setState({QStringLiteral("Busy"), text, {}, 1, 10});

    QLabel *first = w->statusLabel();
    QCOMPARE(first->text(), text);
    QCOMPARE(first->geometry(), QRect(20, 14, 320, 20));
    const int room = first->contentsRect().width();
    const int needed = first->fontMetrics().horizontalAdvance(text);
    QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 needs %2 of %3").arg(text).arg(needed).arg(room)));
    QVERIFY(first->fontMetrics().height() <= first->height());
    QVERIFY(first->font().bold());
    QVERIFY(first->font().pixelSize() >= ProgressBarWindow::kSmallestFirstLine);
    // A text that fits at the design size keeps it.
    const QFont design = style::controlFont(style::kSystemSize, true);
    if (QFontMetrics(design).horizontalAdvance(text) <= room)
        QCOMPARE(first->font().pixelSize(), style::kSystemSize);
}

// Texts with markup-like tags, including the parser's "<plist>" node. A box that read them as rich
// text would drop or render the tags, and the text it shows would no longer equal the input.
void TestAppShell::messageBoxesShowTextAsItIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    const QString markup = SprachModul::msgErrorSichernAls1() + QStringLiteral("<b>Bold</b>.stl")
                           + SprachModul::msgErrorSichernAls2();
    const QString parser = SprachModul::msgErrorLaden() + QStringLiteral("\n\nError in Line: 3\nError in Node <plist>");
    QTest::newRow("message, name with markup") << "message" << markup;
    QTest::newRow("message, parser node") << "message" << parser;
    QTest::newRow("file exists") << "collision" << SprachModul::bSaveMsg1() + QStringLiteral("<i>Trip</i>.stl");
    QTest::newRow("close question")
        << "close" << SprachModul::bCanelCloseMsg1() + QStringLiteral("<u>Trip</u>.stl") + SprachModul::bCanelCloseMsg2();
}

// Uses the real DialogAnswers. The zero timer fires inside the box's modal event loop, records the
// visible box's text and format, and ends it with done(0) so the call returns. PlainText is what
// keeps the tags shown as typed.
void TestAppShell::messageBoxesShowTextAsItIs()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // The real dialogs: each box is looked at and dismissed as soon as it shows.
    DialogAnswers dialogs;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            seen = true;
            shown = box->text();
            format = box->textFormat();
            box->done(0);
        }
    });
    if (kind == u"message")
        dialogs.message(nullptr, text);
    else if (kind == u"collision")
        dialogs.collision(nullptr, text, SprachModul::bSaveExplanation());
    else
        dialogs.closeQuestion(nullptr, text, SprachModul::bCanelCloseExplanation());
    QVERIFY(seen);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
}

// Only FormatTAB.svg is placed in the picture folder. Separator 9, the tab character, finds its
// picture; separator 32, the space, finds none, so the canvas shows nothing instead of failing.
// The inner block destroys the application before the built-in folders are set back.
void TestAppShell::missingPictureShowsNothing()
{
    const QStringList builtIn = Pictures::folders();
    QTemporaryDir only;
    QFile::copy(QStringLiteral(":/quendrix/pictures/FormatTAB.svg"), only.filePath(QStringLiteral("FormatTAB.svg")));
    Pictures::setFolders({only.path()});
    {
        AppFixture f;
        Window1 *w = f.app.mainWindow();
        auto *canvas = w->findChild<QLabel *>(QStringLiteral("Canvas1"));
        QVERIFY(!canvas->pixmap().isNull());
        w->chooseSeparator(32);
        QCOMPARE(f.app.engine().model().myTrennZeichen, 32);
        QVERIFY(canvas->pixmap().isNull());
        w->chooseSeparator(9);
        QVERIFY(!canvas->pixmap().isNull());
    }
    Pictures::setFolders(builtIn);
}

// qtTrId returns the id itself when no translation exists, so any key that comes back unchanged is
// missing from the German texts. The table has 104 entries. Pieces joined with other text must
// keep their leading or trailing blank in German too.
void TestAppShell::germanTexts()
{
    QVERIFY(installTranslation(*qApp, QLocale(QLocale::German, QLocale::Germany)));
    int count = 0;
    const TextEntry *table = textTable(&count);
    QCOMPARE(count, 104);
    QStringList missing;
    for (int i = 0; i < count; ++i)
        if (qtTrId(table[i].key) == QLatin1String(table[i].key))
            missing.append(QLatin1String(table[i].key));
    QCOMPARE(missing, QStringList());
    // Texts joined with others keep their blanks.
    QVERIFY(SprachModul::W1_Text2_2().startsWith(u' '));
    QVERIFY(SprachModul::LadeBar_Text1_1().endsWith(u' '));
    QVERIFY(SprachModul::bCanelCloseMsg1().endsWith(u' '));
    QVERIFY(SprachModul::bCanelCloseMsg2().startsWith(u' '));

    // Built after the German translator is installed, so its menus and labels are created with the
    // German texts.
    AppFixture f;
    MenuBar *bar = f.app.mainWindow()->menus();
    QCOMPARE(bar->menu(MenuId::File)->title(), QStringLiteral("Datei"));
    QCOMPARE(bar->item(Command::FileOpen)->text(), QStringLiteral(u"\u00D6ffnen"));
    QCOMPARE(f.app.mainWindow()->findChild<QLabel *>(QStringLiteral("StaticText5"))->text(),
             QStringLiteral("Objektbeschreibung:"));
}

QTEST_MAIN(TestAppShell)
#include "tst_appshell.moc"
