// Renders the program's windows into PNG files for the documentation:
//   quendrix-screenshots FOLDER SUFFIX
// Run it on a real display (Xvfb will do); the language follows LANG and LANGUAGE as in the app,
// the pixel ratio QT_SCALE_FACTOR (the pictures then have that many pixels per point).

#include "app/aboutwindow.h"
#include "app/application.h"
#include "app/pictures.h"
#include "fixturebuilder.h"
#include "formats/outputformat.h"
#include "i18n/texts.h"
#include "i18n/translations.h"
#include "output/outputwindow.h"
#include "app/routines.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLibraryInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <functional>

using namespace quendrix;
using namespace quendrix::desktop;

namespace {

// Two tracks for the documentation pictures: "Main Movie" with English and German streams of three
// clips each and a French stream of two, and "Making Of" with one English clip. The same
// description is written twice, as the opened document and as the dropped one.
fixture::Description sampleDisc()
{
    const auto clip = [](int second, const char *text) {
        fixture::Clip c;
        // A clip starts `second` seconds in at 25 frames a second, so clip(4, ...) starts 100
        // frames in. Each lasts 60 frames.
        c.startTicks = fixture::TicksPerFrame25 * 25 * second;
        c.durationTicks = fixture::TicksPerFrame25 * 60;
        c.text = text;
        return c;
    };
    fixture::Description d;
    d.discName = QStringLiteral("Summer Trip");
    fixture::Track main;
    main.name = QStringLiteral("Main Movie");
    main.streams = {
        {QStringLiteral("1"), QStringLiteral("English"),
         {clip(1, "Where are we going?"), clip(4, "To the sea, of course."), clip(8, "Again?")}},
        {QStringLiteral("2"), QStringLiteral("German"),
         {clip(1, "Wohin fahren wir?"), clip(4, "Ans Meer, wohin sonst."), clip(8, "Schon wieder?")}},
        {QStringLiteral("3"), QStringLiteral("French"),
         {clip(1, "O\xC3\xB9 allons-nous\xC2\xA0?"), clip(4, "\xC3\x80 la mer, bien s\xC3\xBBr.")}},
    };
    fixture::Track extras;
    extras.name = QStringLiteral("Making Of");
    extras.streams = {{QStringLiteral("1"), QStringLiteral("English"), {clip(2, "Day one on the beach.")}}};
    d.tracks = {main, extras};
    return d;
}

// Lets the windows settle and paint before they are grabbed.
void settle()
{
    // Ten rounds of events with 20 ms pauses, at least 200 ms in all, so that posted layout and
    // paint events have run before `grab` reads the pixels.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// Grabs `w` into FOLDER/name-SUFFIX.png and reports each file on standard error. Callers fold the
// result into `ok` with &=, so one failed picture makes the exit status 1 while the remaining
// pictures are still written.
bool save(QWidget *w, const QString &folder, const QString &name, const QString &suffix)
{
    settle();
    const QString file = QDir(folder).filePath(name + u'-' + suffix + QStringLiteral(".png"));
    const bool ok = w->grab().save(file);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

} // namespace

// Exits with 2 on a wrong argument count, with 1 if the sample description cannot be written or
// any picture failed, and with 0 otherwise.
int main(int argc, char *argv[])
{
    // QApplication takes argc by reference and removes the Qt options it recognises, so the count
    // is checked only after this line.
    QApplication qapp(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quendrix-screenshots FOLDER SUFFIX\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString suffix = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    installTranslation(qapp);
    // The translator has `qapp` as its parent. If loading fails, the unique_ptr deletes it. Once
    // installed, it is released and lives as long as the application. It gives Qt's own widgets
    // their texts in the current locale.
    auto qtTranslator = std::make_unique<QTranslator>(&qapp);
    if (qtTranslator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslator.release());
    QApplication::setWindowIcon(Pictures::icon(QStringLiteral("icn_Quendrix_128"), QSize(128, 128)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Summer Trip.dspDisc"));
    if (!fixture::writeDescriptionFile(path, sampleDisc()))
        return 1;

    Application app;
    app.engine().setAccountName(QStringLiteral("alice"));
    app.open();
    Window1 *main = app.mainWindow();
    // The main window before any document is opened.
    bool ok = save(main, folder, QStringLiteral("main-empty"), suffix);

    // The load window as it looks half-way through a load.
    ProgressBarWindow *loading = app.openProgressWindow(ProgressWindow::Loading);
    ok &= save(loading, folder, QStringLiteral("progress-busy"), suffix);
    app.closeProgressWindow(ProgressWindow::Loading);

    app.openDocument(path);
    auto *tabs = main->findChild<QTabWidget *>(QStringLiteral("TabPanel1"));
    // Entries are chosen by position in each popup, so a change to the popups' contents changes
    // what these pictures show.
    main->popup(Popup::Track)->setCurrentIndex(2);
    main->popup(Popup::Stream)->setCurrentIndex(3);
    ok &= save(main, folder, QStringLiteral("main-loaded-page1"), suffix);
    main->popup(Popup::StreamNumber)->setCurrentIndex(2);
    tabs->setCurrentIndex(1);
    ok &= save(main, folder, QStringLiteral("main-loaded-page2"), suffix);
    // One page with another format than STL: the separator and its sample are greyed then.
    main->popup(Popup::Languages)->setCurrentIndex(3);
    // If no format has the id "srt", page 3 is grabbed in the format that is already chosen.
    if (const OutputFormat *srt = formatById(u"srt"))
        main->chooseFormat(*srt);
    tabs->setCurrentIndex(2);
    ok &= save(main, folder, QStringLiteral("main-loaded-page3"), suffix);
    // Back to STL before page 4, so the later pictures and the output window use STL.
    main->chooseFormat(stlFormat());
    tabs->setCurrentIndex(3);
    ok &= save(main, folder, QStringLiteral("main-loaded-page4"), suffix);

    // Reopened and given 41 of 120 with its own title and first line, so only the bar differs from
    // the busy picture.
    loading = app.openProgressWindow(ProgressWindow::Loading);
    ProgressState state;
    state.title = loading->windowTitle();
    state.text = loading->statusLabel()->text();
    state.value = 41;
    state.maximum = 120;
    loading->setState(state);
    ok &= save(loading, folder, QStringLiteral("progress-counting"), suffix);
    app.closeProgressWindow(ProgressWindow::Loading);

    // The building window with its running count, as while a long stream is opened.
    ProgressBarWindow *building = app.openProgressWindow(ProgressWindow::Building);
    // `state` is reused from the loading picture: title, first line and both numbers are replaced
    // here.
    state.title = SprachModul::DarstellBar_FensterTitel();
    state.text = SprachModul::DarstellBarText1() + QString::number(1234);
    state.value = 1234;
    state.maximum = 4000;
    building->setState(state);
    ok &= save(building, folder, QStringLiteral("progress-building"), suffix);
    app.closeProgressWindow(ProgressWindow::Building);

    // The one window of a batch: the stream it is at, the clips of the stream, and Stop.
    app.beginBatch(160);
    app.batchStream(12);
    building = app.progressWindow(ProgressWindow::Building);
    state.text = SprachModul::DarstellBarText1_1() + QString::number(3);
    building->setState(state);
    ok &= save(building, folder, QStringLiteral("progress-batch"), suffix);
    app.endBatch();

    // While a command runs: a refused request says why, a dropped description waits.
    const QString second = dir.filePath(QStringLiteral("Making Of.dspDisc"));
    fixture::writeDescriptionFile(second, sampleDisc());
    // Inside the command the application counts as exporting. The dropped second description is
    // not opened then, and the refusal text goes into the status line of the grabbed window.
    app.runCommand([&] {
        Application::Doing exporting(app, Activity::Exporting);
        app.openDocument(second, LoadOrigin::Drop);
        main->showStatus(app.refusal(), 0);
        ok &= save(main, folder, QStringLiteral("main-busy"), suffix);
    });
    // Reopens the sample after the command ends and clears the status line, so the later pictures
    // show the loaded document without the refusal.
    app.openDocument(path);
    main->showStatus(QString(), 0);

    // The questions of a batch, grabbed while they are open.
    const auto grabQuestion = [&](const QString &name, const std::function<void()> &ask) {
        QTimer::singleShot(400, [&, name] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                ok &= save(box, folder, name, suffix);
                box->close();
            } else {
                ok = false;
            }
        });
        ask();
    };
    grabQuestion(QStringLiteral("question-collision"), [&] {
        bool all = false;
        // Passing a flag pointer makes the collision question show its apply-to-all check box.
        app.dialogs().collision(main, SprachModul::bSaveMsg1() + QStringLiteral("SummerTrip-TrkMainMovie-Str1.stl"),
                                SprachModul::bSaveExplanation(), &all);
    });
    grabQuestion(QStringLiteral("question-failure"), [&] {
        app.dialogs().stopAfterFailure(
            main, SprachModul::msgErrorSichern(),
            SprachModul::msgFile() + QStringLiteral("/media/backup/SummerTrip-TrkMainMovie-Str1.stl\n")
                + SprachModul::msgReason() + QStringLiteral("No space left on device"));
    });

    tabs->setCurrentIndex(0);
    main->popup(Popup::Track)->setCurrentIndex(2);
    main->popup(Popup::Stream)->setCurrentIndex(3);
    // Creates an output file window from the chosen track and stream. If none is opened, this
    // picture is skipped without touching `ok`.
    app.routines().CreateSTL();
    if (WindowSTL *out = app.outputWindows().value(0)) {
        out->editor()->moveCursor(QTextCursor::End);
        out->editor()->insertPlainText(QStringLiteral(" "));
        ok &= save(out, folder, QStringLiteral("output-window"), suffix);
    }

    app.showAbout();
    ok &= save(app.aboutWindow(), folder, QStringLiteral("about"), suffix);
    return ok ? 0 : 1;
}
