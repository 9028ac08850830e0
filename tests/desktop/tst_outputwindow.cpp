// The output window: the modified mark, saving in the on-disk form, the close question, the menu
// items it enables, and its entry in the Window menu.

#include "desktoptest.h"

#include "app/menubar.h"
#include "i18n/texts.h"
#include "formats/outputformat.h"
#include "output/outputwindow.h"
#include "ui/mainwindow.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;

namespace {

// Each call returns a fresh copy, so a test can change its data without touching another test. The
// default script has three lines split by \r, and showsTheScript expects them to appear as three
// text blocks.
OutputWindowData sample(const QString &script = QStringLiteral("//Quendrix\r$FontSize\t=\t28\r00:00:01:00\t,\t00:00:03:00\t,\tHello"))
{
    OutputWindowData d;
    d.title = QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl");
    d.script = script;
    d.disc = QStringLiteral("Summer Trip");
    d.track = QStringLiteral("Main Movie");
    d.stream = QStringLiteral("1");
    d.language = QStringLiteral("English");
    d.format = QStringLiteral("PAL 720 x 576");
    d.frameRate = QStringLiteral("25i");
    d.clipCount = QStringLiteral("1");
    return d;
}

// Returns an empty array when the file cannot be opened, so a file that was never written fails
// the later byte comparison instead of stopping the test here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Deletes the windows whose closing was accepted.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Separators become "-" so that the whole Window menu, main entry, separator and output windows,
// can be checked with one QCOMPARE.
QStringList windowMenuTexts(MenuBar *bar)
{
    QStringList texts;
    for (QAction *a : shownItems(bar->menu(MenuId::Window)))
        texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

// Each slot builds its own AppFixture, so windows, the export folder and the scripted dialog
// answers never carry over from one test to the next. f.answers hands out queued replies
// (saveFiles for the save dialog, closeAnswers for the close question) and records every question
// asked. An empty queue acts as a cancelled dialog.
class TestOutputWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheScript();
    void firstEditMarksModified();
    void saveAsWritesTheFile();
    void saveAsKeepsSpecialCharacters();
    void saveAsInTheFormat_data();
    void saveAsInTheFormat();
    void saveFailureKeepsChanges();
    void cancelledSaveAsAsksOnClose();
    void closeQuestion_data();
    void closeQuestion();
    void menuItems();
    void windowMenuEntries();
    void quitAsksEveryChangedWindow();
    void newWindowShowsLastBuild();
    void namesShownAsTheyAre_data();
    void namesShownAsTheyAre();
    void leftOutShown_data();
    void leftOutShown();
};

// The window title keeps the [*] placeholder, which Qt swaps for the modified mark, while title()
// gives the bare name used for saving and menus.
void TestOutputWindow::showsTheScript()
{
    AppFixture f;
    WindowSTL *w = f.app.MakeNewWindow(sample());
    QCOMPARE(w->windowTitle(), QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl[*]"));
    QCOMPARE(w->title(), QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"));
    QCOMPARE(w->script(), sample().script);
    QCOMPARE(w->editor()->document()->blockCount(), 3);
    QCOMPARE(w->editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(w->editor()->font().fixedPitch());
    QCOMPARE(w->centralWidget()->size(), QSize(640, 480));
    // The text area starts below the 106-pixel band of labels, so its height is 480 - 106 = 374.
    QCOMPARE(w->editor()->geometry(), QRect(0, 106, 640, 374));
    const struct {
        const char *name;
        QString text;
    } labels[] = {{"StaticText1", SprachModul::WSTL_Text1()}, {"StaticText7", SprachModul::WSTL_Text7()},
                  {"STDiscName", QStringLiteral("Summer Trip")}, {"STTrack", QStringLiteral("Main Movie")},
                  {"STSreamNr", QStringLiteral("1")}, {"STLanguage", QStringLiteral("English")},
                  {"STFormat", QStringLiteral("PAL 720 x 576")}, {"STFrameRate", QStringLiteral("25i")},
                  {"STCountClips", QStringLiteral("1")}};
    // Object names are checked exactly as the window sets them, including STSreamNr.
    for (const auto &l : labels)
        QCOMPARE(w->findChild<QLabel *>(QLatin1String(l.name))->text(), l.text);
    // The text area follows the window's edges; the labels stay where they are.
    w->resize(w->width() + 60, w->height() + 40);
    // Growing the window by 60 x 40 grows the text area by the same amount: 640 + 60 = 700 wide,
    // 374 + 40 = 414 high, and its top-left corner stays fixed.
    QCOMPARE(w->editor()->geometry(), QRect(0, 106, 700, 414));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("STFormat"))->geometry(), QRect(382, 14, 146, 20));
}

// With both counts at zero no line is shown at all. Any nonzero count shows both numbers, so 2 and
// 0 give "2 graphic, 0 of no length".
void TestOutputWindow::leftOutShown_data()
{
    QTest::addColumn<int>("graphic");
    QTest::addColumn<int>("empty");
    QTest::addColumn<QString>("shown"); // empty: no line at all
    QTest::newRow("nothing left out: no line") << 0 << 0 << QString();
    QTest::newRow("graphic clips") << 2 << 0 << QStringLiteral("2 graphic, 0 of no length");
    QTest::newRow("clips that cover no frame") << 0 << 3 << QStringLiteral("0 graphic, 3 of no length");
}

// The clips a format left out of the script are shown beside the clip count.
void TestOutputWindow::leftOutShown()
{
    QFETCH(int, graphic);
    QFETCH(int, empty);
    QFETCH(QString, shown);
    AppFixture f;
    OutputWindowData data = sample();
    data.graphicClipsLeftOut = graphic;
    data.emptyClipsLeftOut = empty;
    WindowSTL *w = f.app.MakeNewWindow(data);
    const QLabel *caption = w->findChild<QLabel *>(QStringLiteral("StaticText8"));
    const QLabel *value = w->findChild<QLabel *>(QStringLiteral("STLeftOut"));
    // The caption exists only when the value text is expected. A missing value label is compared
    // as an empty string, which matches the "no line" row.
    QCOMPARE(caption != nullptr, !shown.isEmpty());
    QCOMPARE(value ? value->text() : QString(), shown);
    if (caption)
        QCOMPARE(caption->text(), SprachModul::WSTL_Text8());
}

// A freshly built window starts unmodified even though the editor was filled, so loading the
// script must not count as an edit.
void TestOutputWindow::firstEditMarksModified()
{
    AppFixture f;
    WindowSTL *w = f.app.MakeNewWindow(sample());
    QVERIFY(!w->isModified());
    QVERIFY(!w->isWindowModified());
    w->editor()->moveCursor(QTextCursor::End);
    // The cursor was moved to the end first, so the typed character is appended and the script
    // becomes the sample followed by '!'.
    QTest::keyClicks(w->editor(), QStringLiteral("!"));
    QVERIFY(w->isModified());
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->script(), sample().script + u'!');
    // The Tab key moves the focus instead of typing into the script.
    w->editor()->setFocus();
    QTest::keyClick(w->editor(), Qt::Key_Tab);
    // If Tab were typed, a tab character would follow "Hello!"; the check shows the key only moved
    // the focus.
    QVERIFY(w->script().endsWith(QStringLiteral("Hello!")));
}

// Saving writes the edited text, clears the modified mark, renames the window, and keeps the old
// name in the Window menu.
void TestOutputWindow::saveAsWritesTheFile()
{
    AppFixture f;
    f.app.engine().setExportFolder(f.dir.path());
    WindowSTL *w = f.app.MakeNewWindow(sample());
    w->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->editor(), QStringLiteral("!"));
    const QString path = f.dir.filePath(QStringLiteral("edited.stl"));
    // The queued path answers the next save dialog; the dialog itself is never shown.
    f.answers->saveFiles = {path};
    w->menus()->item(Command::FileSaveAs)->trigger();

    const FileQuestion &q = f.answers->fileQuestions.last();
    QCOMPARE(q.title, SprachModul::bSaveSADTitel());
    QCOMPARE(q.prompt, SprachModul::bSaveSADPromtText());
    QCOMPARE(q.actionCaption, SprachModul::bSaveSADActionBtnCaption());
    QCOMPARE(q.suggestedName, QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"));
    // The folder offered is the model's myAbsParentFolder, and it is checked against the model's
    // value rather than against the export folder set above.
    QCOMPARE(q.folder, f.app.engine().model().myAbsParentFolder);
    // The file starts with the UTF-8 byte order mark, and the \r line ends from the script are
    // written unchanged.
    QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF//Quendrix\r$FontSize\t=\t28\r00:00:01:00\t,\t00:00:03:00\t,\tHello!"));
    QVERIFY(!w->isModified());
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->title(), QStringLiteral("edited.stl"));
    // The Window menu keeps the first title.
    QCOMPARE(f.app.windowList().at(2).text, QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"));

    // The next edit marks the window again; the next save suggests the new title.
    QTest::keyClicks(w->editor(), QStringLiteral("?"));
    QVERIFY(w->isWindowModified());
    // Called directly, bExportAsDialog asks the same question as the menu item. The answer queue
    // is now empty, so only the suggested name is checked.
    w->bExportAsDialog();
    QCOMPARE(f.answers->fileQuestions.last().suggestedName, QStringLiteral("edited.stl"));
}

void TestOutputWindow::saveAsKeepsSpecialCharacters()
{
    AppFixture f;
    // A no-break space, accented letters, a music note and an empty line between two \r all have
    // to reach the file byte for byte.
    const QString script = QStringLiteral(u"a\u00A0b\r\u00E9t\u00E9 \u266A\r\rend");
    WindowSTL *w = f.app.MakeNewWindow(sample(script));
    const QString path = f.dir.filePath(QStringLiteral("special.stl"));
    f.answers->saveFiles = {path};
    w->bExportAsDialog();
    // The expected content is the byte order mark followed by the UTF-8 form of the script, with
    // nothing escaped or replaced.
    QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF") + script.toUtf8());
}

// The bytes column shows each format's on-disk rules: stl and ass start with the byte order mark,
// srt and ass turn \n into \r\n, and vtt keeps \n with no mark. The "!" typed after the last line
// end lands on a line of its own.
void TestOutputWindow::saveAsInTheFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("script");  // as built
    QTest::addColumn<QString>("filter");  // of the save dialog
    QTest::addColumn<QByteArray>("bytes"); // the file saved after "!" was typed at the end
    QTest::newRow("stl") << "stl" << "//Quendrix\r00:00:01:00\t,\t00:00:03:00\t,\tHello" << "Spruce STL (*.stl)"
                         << QByteArray("\xEF\xBB\xBF//Quendrix\r00:00:01:00\t,\t00:00:03:00\t,\tHello!");
    QTest::newRow("srt") << "srt" << "1\n00:00:01,000 --> 00:00:03,000\nHello\n" << "SubRip (*.srt)"
                         << QByteArray("1\r\n00:00:01,000 --> 00:00:03,000\r\nHello\r\n!");
    QTest::newRow("vtt") << "vtt" << "WEBVTT\n\n00:00:01.000 --> 00:00:03.000\nHello\n" << "WebVTT (*.vtt)"
                         << QByteArray("WEBVTT\n\n00:00:01.000 --> 00:00:03.000\nHello\n!");
    QTest::newRow("ass") << "ass" << "[Script Info]\nDialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,Hello\n"
                         << "Advanced SubStation Alpha (*.ass)"
                         << QByteArray("\xEF\xBB\xBF[Script Info]\r\nDialogue: 0,0:00:01.00,0:00:03.00,Default,,0,0,0,,Hello\r\n!");
}

void TestOutputWindow::saveAsInTheFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, script);
    QFETCH(QString, filter);
    QFETCH(QByteArray, bytes);
    AppFixture f;
    OutputWindowData data = sample(script);
    data.outputFormat = formatById(format);
    data.title = QStringLiteral("SummerTrip-TrkMainMovie-Str1.") + format;
    WindowSTL *w = f.app.MakeNewWindow(data);
    // Compared by address, so the window holds the very format object that formatById returned.
    QCOMPARE(&w->format(), data.outputFormat);
    w->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->editor(), QStringLiteral("!"));
    const QString path = f.dir.filePath(QStringLiteral("edited.") + format);
    f.answers->saveFiles = {path};
    w->menus()->item(Command::FileSaveAs)->trigger();

    const FileQuestion &q = f.answers->fileQuestions.last();
    QCOMPARE(q.suggestedName, data.title);
    QCOMPARE(q.filter, filter);
    QCOMPARE(q.defaultSuffix, format);
    QCOMPARE(readAll(path), bytes);
    QVERIFY(!w->isModified());
    QCOMPARE(w->title(), QStringLiteral("edited.") + format);
}

void TestOutputWindow::saveFailureKeepsChanges()
{
    AppFixture f;
    WindowSTL *w = f.app.MakeNewWindow(sample());
    QTest::keyClicks(w->editor(), QStringLiteral("x"));
    // The folders in this path do not exist, so the write fails after the user chose SaveAs in the
    // close question.
    f.answers->saveFiles = {f.dir.filePath(QStringLiteral("no/such/folder/x.stl"))};
    f.answers->closeAnswers = {CloseChoice::SaveAs};
    // A failed save refuses the close. The error is shown, the edits stay marked as unsaved and
    // the title is not renamed.
    QVERIFY(!w->close());
    QCOMPARE(f.answers->messages, QStringList{SprachModul::msgErrorUnknown()});
    QVERIFY(w->isModified());
    QVERIFY(w->isVisible());
    QCOMPARE(w->title(), QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"));
}

void TestOutputWindow::cancelledSaveAsAsksOnClose()
{
    AppFixture f;
    WindowSTL *w = f.app.MakeNewWindow(sample());
    // Even with nothing typed, a cancelled Save As leaves the window counted as modified, so
    // closing it still asks the question.
    w->menus()->item(Command::FileSaveAs)->trigger(); // cancelled: the save queue is empty
    QVERIFY(w->isModified());
    f.answers->closeAnswers = {CloseChoice::Cancel};
    QVERIFY(!w->close());
    // The question is built as message part one, then the window's title, then message part two.
    QCOMPARE(f.answers->closeQuestions,
             QStringList{SprachModul::bCanelCloseMsg1() + QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl")
                         + SprachModul::bCanelCloseMsg2()});
}

void TestOutputWindow::closeQuestion_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QList<CloseChoice>>("answers");
    // questions is how many close questions are expected; an unchanged window closes without
    // asking any.
    QTest::addColumn<bool>("giveName"); // the save dialog gets a file name
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");

    QTest::newRow("unchanged closes at once") << false << QList<CloseChoice>{} << false << 0 << true << false;
    QTest::newRow("save as") << true << QList<CloseChoice>{CloseChoice::SaveAs} << true << 1 << true << true;
    QTest::newRow("save as, dialog cancelled") << true << QList<CloseChoice>{CloseChoice::SaveAs} << false << 1
                                               << false << false;
    QTest::newRow("not save") << true << QList<CloseChoice>{CloseChoice::DontSave} << false << 1 << true << false;
    QTest::newRow("cancel") << true << QList<CloseChoice>{CloseChoice::Cancel} << false << 1 << false << false;
}

void TestOutputWindow::closeQuestion()
{
    QFETCH(bool, edit);
    QFETCH(QList<CloseChoice>, answers);
    QFETCH(bool, giveName);
    QFETCH(int, questions);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    AppFixture f;
    // Held in a QPointer so that the deletion of an accepted close shows up as null.
    QPointer<WindowSTL> w = f.app.MakeNewWindow(sample());
    if (edit)
        QTest::keyClicks(w->editor(), QStringLiteral("x"));
    const QString path = f.dir.filePath(QStringLiteral("closing.stl"));
    f.answers->closeAnswers = answers;
    if (giveName)
        f.answers->saveFiles = {path};

    QCOMPARE(w->close(), closed);
    // An accepted close only schedules deletion; without settle the window would still exist and
    // w.isNull() would be false.
    settle();
    QCOMPARE(f.answers->closeQuestions.size(), questions);
    QCOMPARE(w.isNull(), closed);
    QCOMPARE(QFileInfo::exists(path), written);
    // The list drops from three entries to two when the output window goes away.
    QCOMPARE(f.app.windowList().count(), closed ? 2 : 3);
    QCOMPARE(f.app.outputWindows().size(), closed ? 0 : 1);
    if (!closed)
        QCOMPARE(w->script(), u'x' + sample().script);
}

void TestOutputWindow::menuItems()
{
    AppFixture f;
    WindowSTL *w = f.app.MakeNewWindow(sample());
    MenuBar *bar = w->menus();
    // refresh has to run before the items are read, and again after the rename, for their text and
    // state to be current.
    bar->refresh();
    // The Export item names the window's current title, and in an output window New, Close and the
    // manual are disabled while Open stays enabled.
    QCOMPARE(bar->item(Command::FileSaveAs)->text(), QStringLiteral("Export SummerTrip-TrkMainMovie-Str1.stl"));
    QVERIFY(bar->item(Command::FileSaveAs)->isEnabled());
    QVERIFY(!bar->item(Command::FileNew)->isEnabled());
    QVERIFY(!bar->item(Command::FileClose)->isEnabled());
    QVERIFY(!bar->item(Command::HelpManual)->isEnabled());
    QVERIFY(bar->item(Command::FileOpen)->isEnabled());

    f.answers->saveFiles = {f.dir.filePath(QStringLiteral("renamed.stl"))};
    w->bExportAsDialog();
    bar->refresh();
    QCOMPARE(bar->item(Command::FileSaveAs)->text(), QStringLiteral("Export renamed.stl"));
}

void TestOutputWindow::windowMenuEntries()
{
    AppFixture f;
    WindowSTL *first = f.app.MakeNewWindow(sample());
    WindowSTL *second = f.app.MakeNewWindow(sample());
    MenuBar *mainBar = f.app.mainWindow()->menus();
    const QString title = QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl");
    // Both windows carry the same title, and every window's menu bar lists the same Window menu as
    // the main window.
    QCOMPARE(windowMenuTexts(mainBar), (QStringList{QStringLiteral("Quendrix"), QStringLiteral("-"), title, title}));
    QCOMPARE(windowMenuTexts(second->menus()), windowMenuTexts(mainBar));

    // Equal titles, different windows: each entry stands for its own window.
    const QList<QAction *> items = shownItems(mainBar->menu(MenuId::Window));
    auto *entry2 = qobject_cast<WindowMenuItem *>(items.at(2));
    auto *entry3 = qobject_cast<WindowMenuItem *>(items.at(3));
    QVERIFY(entry2 && entry3);
    QVERIFY(entry2->IsWindow(first));
    QVERIFY(!entry2->IsWindow(second));
    QVERIFY(entry3->IsWindow(second));
    // The main window's entry, at index 0, is reached with Ctrl+0.
    QCOMPARE(items.at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));

    // Choosing an entry brings its window back, also after a save changed the title.
    f.answers->saveFiles = {f.dir.filePath(QStringLiteral("renamed.stl"))};
    second->bExportAsDialog();
    second->showMinimized();
    QVERIFY(second->isMinimized());
    // The entry was created under the old title, yet it still restores the renamed and minimized
    // window. Entries follow windows, not titles.
    entry3->trigger();
    QVERIFY(!second->isMinimized());
    QVERIFY(second->isVisible());
    QVERIFY(!first->isMinimized());

    // Closing removes the window's own entry.
    QVERIFY(first->close());
    settle();
    const QList<QAction *> left = shownItems(mainBar->menu(MenuId::Window));
    // After first is closed only the main entry, the separator and second's entry are left.
    QCOMPARE(left.size(), 3);
    QVERIFY(qobject_cast<WindowMenuItem *>(left.at(2))->IsWindow(second));
    QCOMPARE(f.app.windowList().indexOf(second), 2);
}

void TestOutputWindow::quitAsksEveryChangedWindow()
{
    AppFixture f;
    QPointer<WindowSTL> first = f.app.MakeNewWindow(sample());
    QPointer<WindowSTL> second = f.app.MakeNewWindow(sample());
    QPointer<WindowSTL> third = f.app.MakeNewWindow(sample());
    QTest::keyClicks(first->editor(), QStringLiteral("a"));
    QTest::keyClicks(third->editor(), QStringLiteral("c"));
    // Answers are used in window order: first, which was edited, gets DontSave; second is
    // unchanged and is not asked; third gets Cancel.
    f.answers->closeAnswers = {CloseChoice::DontSave, CloseChoice::Cancel};
    // quit returns false because one window refused to close, yet windows closed earlier in the
    // pass stay closed.
    QVERIFY(!f.app.quit());
    settle();
    // The unchanged window closed without a question; the cancelled one stays and stops the quit.
    QCOMPARE(f.answers->closeQuestions.size(), 2);
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
    QVERIFY(!third.isNull());
    QVERIFY(third->isVisible());
    QVERIFY(f.app.mainWindow()->isVisible());
}

void TestOutputWindow::newWindowShowsLastBuild()
{
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    ClipModel &m = f.app.engine().model();
    m.currentTrackName = QStringLiteral("Main Movie");
    m.currrentStreamName = QStringLiteral("2 (German)");
    // Builds the script for Main Movie, stream 2, which opens the first output window.
    f.app.routines().CreateSTL();
    WindowSTL *built = f.app.outputWindows().value(0);
    QVERIFY(built);
    // Called without data, MakeNewWindow opens another window with the last build's script, title
    // and labels.
    WindowSTL *again = f.app.MakeNewWindow();
    QVERIFY(again != built);
    QCOMPARE(again->script(), built->script());
    QCOMPARE(again->title(), QStringLiteral("SummerTrip-TrkMainMovie-Str2.stl"));
    QCOMPARE(again->findChild<QLabel *>(QStringLiteral("STLanguage"))->text(), QStringLiteral("German"));
    // Four entries: the main window's two plus one for each of the two output windows.
    QCOMPARE(f.app.windowList().count(), 4);
}

// The names carry ampersands, markup and the [*] placeholder, which Qt could otherwise treat as
// accelerators, rich text or the modified mark.
void TestOutputWindow::namesShownAsTheyAre_data()
{
    QTest::addColumn<QString>("disc");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("file");

    QTest::newRow("plain") << "Summer Trip" << "Main Movie" << "Summer Trip.dspDisc";
    QTest::newRow("ampersand") << "Tom & Jerry" << "Cat&Mouse" << "Tom & Jerry.dspDisc";
    QTest::newRow("doubled ampersand") << "A&&B" << "Part&&One" << "A&&B.dspDisc";
    QTest::newRow("ampersand at the ends") << "&Start" << "End&" << "&Start.dspDisc";
    QTest::newRow("markup") << "<b>Bold</b>" << "<i>Slanted</i>" << "<b>Bold.dspDisc";
    QTest::newRow("unsaved-changes mark") << "Disc[*]" << "Track [*]" << "Disc[*].dspDisc";
}

void TestOutputWindow::namesShownAsTheyAre()
{
    QFETCH(QString, disc);
    QFETCH(QString, track);
    QFETCH(QString, file);
    AppFixture f;
    fixture::Description d = twoTracks();
    d.discName = disc;
    d.tracks[0].name = track;
    f.app.openDocument(f.write(d, file));
    Window1 *main = f.app.mainWindow();
    // The title the desktop shows.
    QCOMPARE(main->windowHandle()->title(), file);

    QComboBox *tracks = main->popup(Popup::Track);
    tracks->setCurrentIndex(tracks->findText(track));
    QCOMPARE(tracks->currentText(), track);
    // Index 2 of the stream popup is chosen before building.
    main->popup(Popup::Stream)->setCurrentIndex(2);
    main->findChild<QPushButton *>(QStringLiteral("btnOpenThis"))->click();
    QCOMPARE(f.app.outputWindows().size(), 1);
    WindowSTL *out = f.app.outputWindows()[0];
    // The output title holds the track name with its spaces removed, as "Main Movie" becomes
    // "MainMovie" in the sample title.
    QVERIFY2(out->title().contains(QString(track).remove(u' ')), qPrintable(out->title()));
    QCOMPARE(out->windowHandle()->title(), out->title());

    // The Export item names the window as it is, with no keyboard accelerator taken from it.
    MenuBar *bar = out->menus();
    bar->refresh();
    QAction *saveAs = bar->item(Command::FileSaveAs);
    QCOMPARE(saveAs->iconText(), QStringLiteral("Export ") + out->title());
    // iconText keeps the full name, and the item's text yields no mnemonic, so an & in the title
    // creates no shortcut.
    QCOMPARE(QKeySequence::mnemonic(saveAs->text()), QKeySequence());

    auto *discLabel = out->findChild<QLabel *>(QStringLiteral("STDiscName"));
    auto *trackLabel = out->findChild<QLabel *>(QStringLiteral("STTrack"));
    QCOMPARE(discLabel->text(), disc);
    QCOMPARE(trackLabel->text(), track);
    // Plain text format makes markup such as <b> appear literally instead of being rendered.
    QCOMPARE(discLabel->textFormat(), Qt::PlainText);
    QCOMPARE(trackLabel->textFormat(), Qt::PlainText);
}

// The class is declared in this .cpp with Q_OBJECT, so its generated moc file has to be included
// after QTEST_MAIN.
QTEST_MAIN(TestOutputWindow)
#include "tst_outputwindow.moc"
