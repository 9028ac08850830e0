// Two screens side by side, the second with two device pixels per pixel: a window moved from one to
// the other draws its pictures again for the screen it is on.

#include "desktoptest.h"

#include "app/aboutwindow.h"
#include "output/outputwindow.h"
#include "ui/mainwindow.h"

#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QWindow>
#include <QtTest>

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;

namespace {

// The screens of the offscreen platform: "plain" at the left, "retina" to its right, and "scaled",
// a screen of 1600 x 1000 pixels at scale factor 2, to the right of that.
const char kScreens[] = R"({ "screens": [
  { "name": "plain", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
  { "name": "retina", "x": 1600, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2 },
  { "name": "scaled", "x": 3200, "y": 0, "width": 800, "height": 500, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2 }
] })";

// Searches QGuiApplication::screens() in order and returns the first screen with exactly this
// name, or null when the offscreen configuration did not create it.
QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

} // namespace

// Runs inside the offscreen platform that main sets up from kScreens, so each slot can look
// screens up by name; the two window tests each make their own AppFixture.
class TestTwoScreens : public QObject {
    Q_OBJECT
private slots:
    void screens();
    void picturesFollowTheScreen_data();
    void picturesFollowTheScreen();
    void outputWindowsOnTheScreen_data();
    void outputWindowsOnTheScreen();
};

// Checks that the configuration file was read: otherwise the names or ratios would be missing
// here, instead of showing up later as odd pixmap sizes.
void TestTwoScreens::screens()
{
    QVERIFY(screenNamed(QStringLiteral("plain")));
    QVERIFY(screenNamed(QStringLiteral("retina")));
    QCOMPARE(screenNamed(QStringLiteral("plain"))->devicePixelRatio(), 1.0);
    QCOMPARE(screenNamed(QStringLiteral("retina"))->devicePixelRatio(), 2.0);
}

// Each picture is moved once to the ratio-2 screen, and once there and back, which checks that the
// pixmap also returns to ratio 1.
void TestTwoScreens::picturesFollowTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("moves"); // the screens the window is moved to, in order

    const QStringList there{QStringLiteral("retina")}, thereAndBack{QStringLiteral("retina"), QStringLiteral("plain")};
    QTest::newRow("separator sample, to the Retina screen") << "main" << QSize(346, 24) << there;
    QTest::newRow("separator sample, there and back") << "main" << QSize(346, 24) << thereAndBack;
    QTest::newRow("About icon, to the Retina screen") << "about" << QSize(128, 128) << there;
    QTest::newRow("About icon, there and back") << "about" << QSize(128, 128) << thereAndBack;
}

void TestTwoScreens::picturesFollowTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QSize, size);
    QFETCH(QStringList, moves);
    AppFixture f;
    QWidget *shown = f.app.mainWindow();
    if (window == u"about") {
        f.app.showAbout();
        shown = f.app.aboutWindow();
    }
    // Both windows name their picture label Canvas1, so one lookup serves every row; size is the
    // picture's size in device-independent pixels.
    auto *canvas = shown->findChild<QLabel *>(QStringLiteral("Canvas1"));
    QVERIFY(canvas);
    QVERIFY(shown->windowHandle());
    // The window starts on the ratio-1 screen, so the first checks hold whichever screen it opened
    // on, and each later move changes the ratio.
    shown->windowHandle()->setScreen(screenNamed(QStringLiteral("plain")));
    QCOMPARE(canvas->pixmap().devicePixelRatio(), 1.0);
    QCOMPARE(canvas->pixmap().size(), size);

    for (const QString &to : std::as_const(moves)) {
        QScreen *screen = screenNamed(to);
        shown->windowHandle()->setScreen(screen);
        // Lets the screen change reach the widgets before the pixmap is read; without it the label
        // could still hold the picture drawn for the previous screen.
        QCoreApplication::processEvents();
        QCOMPARE(shown->screen(), screen);
        QCOMPARE(canvas->pixmap().devicePixelRatio(), screen->devicePixelRatio());
        // Worked example: the 346 x 24 sample on the ratio-2 screen becomes 692 x 48 device pixels
        // while deviceIndependentSize stays 346 x 24; back on plain it is 346 x 24 again.
        QCOMPARE(canvas->pixmap().size(), (QSizeF(size) * screen->devicePixelRatio()).toSize());
        QCOMPARE(canvas->pixmap().deviceIndependentSize().toSize(), size);
    }
}

// Only the "scaled" row expects the output windows to lose their 640 x 480 central size, as its
// screen has less room than the other two.
void TestTwoScreens::outputWindowsOnTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("designSize"); // whether the windows keep their 640 x 480
    QTest::newRow("one pixel per pixel") << "plain" << true;
    QTest::newRow("two pixels per pixel") << "retina" << true;
    QTest::newRow("1000 pixels high at scale factor 2") << "scaled" << false;
}

// Opens a document, puts the main window near the top left of the chosen screen's free area, then
// makes 30 output windows from the last build; each must stay on that screen and fit inside its
// available geometry.
void TestTwoScreens::outputWindowsOnTheScreen()
{
    QFETCH(QString, screen);
    QFETCH(bool, designSize);
    AppFixture f;
    f.app.openDocument(f.write(twoTracks()));
    Window1 *main = f.app.mainWindow();
    QScreen *on = screenNamed(screen);
    main->windowHandle()->setScreen(on);
    main->move(on->availableGeometry().topLeft() + QPoint(20, 20));
    // The main window is made active before the first output window and again after each one, so
    // every window is made while the main window is active.
    QApplication::setActiveWindow(main);
    QCoreApplication::processEvents();
    const QRect room = on->availableGeometry();
    QSet<QPoint> places;
    for (int i = 0; i < 30; ++i) {
        WindowSTL *w = f.app.MakeNewWindow(f.app.routines().lastBuild());
        QApplication::setActiveWindow(main);
        QCoreApplication::processEvents();
        QCOMPARE(w->screen(), on);
        // On failure the message gives the window's index and frame geometry, showing which of the
        // 30 left the free area.
        QVERIFY2(room.contains(w->frameGeometry()), qPrintable(QStringLiteral("window %1 at %2,%3 %4x%5")
                                                                   .arg(i)
                                                                   .arg(w->frameGeometry().x())
                                                                   .arg(w->frameGeometry().y())
                                                                   .arg(w->frameGeometry().width())
                                                                   .arg(w->frameGeometry().height())));
        QCOMPARE(w->centralWidget()->size() == QSize(640, 480), designSize);
        // A set keeps each position once, so windows stacked at one place count as one.
        places.insert(w->pos());
    }
    // They cascade: not one on top of the other.
    QVERIFY(places.size() > 1);
}

// Writes the screen layout to a temporary file and selects the offscreen platform with it before
// the QApplication exists, since the platform plugin is loaded when the application is
// constructed; the folder lives until main returns.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    // Exits with status 1 before any test runs if the file cannot be opened or written.
    if (!file.open(QIODevice::WriteOnly) || file.write(kScreens) < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    // Fixes the logical DPI at 96, so sizes do not depend on the host's settings.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestTwoScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoscreens.moc"
