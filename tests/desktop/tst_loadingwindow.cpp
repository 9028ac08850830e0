// The loading window as a person sees it: painted over the main window with its texts and bar before
// the reader starts, however the load began, then painted again as the reader goes on and while the
// tree parser works.

#include "desktoptest.h"

#include "i18n/texts.h"
#include "parsegate.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QWindow>
#include <QtTest>

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;
using quendrix::test::ParseGate;

namespace {

// One paint: of the main window, or of the loading window's first line or bar, with what it shows.
struct Paint {
    enum What { Main, Text, Bar } what;
    QString text;
    int maximum = 0;
    int value = 0;
    bool exposed = false;
};

// Every paint of the main window and of the loading window's first line and bar, in order.
class PaintLog : public QObject {
public:
    explicit PaintLog(Application &app) : app_(app) { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }

    QList<Paint> paints;
    std::function<void(const Paint &)> onPaint;

    // The position of the first paint that `matches`, or -1.
    qsizetype first(const std::function<bool(const Paint &)> &matches) const
    {
        for (qsizetype i = 0; i < paints.size(); ++i)
            if (matches(paints[i]))
                return i;
        return -1;
    }
    // The values the bar was painted with while its maximum was `maximum`.
    QList<int> barValuesAt(int maximum) const
    {
        QList<int> values;
        for (const Paint &p : paints)
            if (p.what == Paint::Bar && p.maximum == maximum)
                values.append(p.value);
        return values;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *window = widget->window();
        Paint p;
        p.exposed = window->windowHandle() && window->windowHandle()->isExposed();
        if (window == app_.existingMainWindow()) {
            p.what = Paint::Main;
        } else if (window == app_.progressWindow(ProgressWindow::Loading)) {
            if (auto *label = qobject_cast<QLabel *>(widget); label && label->objectName() == u"StaticText1") {
                p.what = Paint::Text;
                p.text = label->text();
            } else if (auto *bar = qobject_cast<QProgressBar *>(widget)) {
                p.what = Paint::Bar;
                p.maximum = bar->maximum();
                p.value = bar->value();
            } else {
                return false;
            }
        } else {
            return false;
        }
        paints.append(p);
        if (onPaint)
            onPaint(p);
        return false;
    }

private:
    Application &app_;
};

// A description of about `megabytes` MB in one stream of ordinary clips.
fixture::Description descriptionOf(int megabytes)
{
    const QByteArray one = fixture::writeDescription(fixture::singleStream({fixture::textClip("x")}));
    const QByteArray two =
        fixture::writeDescription(fixture::singleStream({fixture::textClip("x"), fixture::textClip("x")}));
    const qint64 perClip = two.size() - one.size() + 60;
    QList<fixture::Clip> clips;
    for (qint64 i = 0; i < megabytes * (qint64(1) << 20) / perClip; ++i)
        clips.append(fixture::textClip("A subtitle line of ordinary length, as most of them are.", 25 + 100 * i));
    return fixture::singleStream(clips);
}

// How a load starts.
enum class Start { CommandLine, OpenDialog, Drop };

void startLoad(AppFixture &f, Start start, const QString &path)
{
    switch (start) {
    case Start::CommandLine: f.app.openDocument(path); break;
    case Start::OpenDialog:
        f.answers->openFiles = {path};
        f.app.OpenDialog();
        break;
    case Start::Drop: f.app.mainWindow()->dropLoad(path); break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Start)

class TestLoadingWindow : public QObject {
    Q_OBJECT
private slots:
    void paintedBeforeTheFirstStep_data();
    void paintedBeforeTheFirstStep();
    void repaintedWhileReading_data();
    void repaintedWhileReading();
    void repaintedWhileTheTreeParses_data();
    void repaintedWhileTheTreeParses();
};

void TestLoadingWindow::paintedBeforeTheFirstStep_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<bool>("streaming");
    // Named on the command line: the main window was shown a moment ago and never painted.
    QTest::newRow("command line, stream") << Start::CommandLine << true;
    QTest::newRow("command line, tree") << Start::CommandLine << false;
    QTest::newRow("open dialog, stream") << Start::OpenDialog << true;
    QTest::newRow("open dialog, tree") << Start::OpenDialog << false;
    QTest::newRow("drop, stream") << Start::Drop << true;
    QTest::newRow("drop, tree") << Start::Drop << false;
}

// The main window is painted, then the loading window on the screen with its opening line and a
// busy bar, all before the bar shows any step of the reader; the load then ends as always.
void TestLoadingWindow::paintedBeforeTheFirstStep()
{
    QFETCH(Start, start);
    QFETCH(bool, streaming);
    AppFixture f;
    f.app.engine().setStreamingReader(streaming);
    const QString path = f.write(descriptionOf(1), QStringLiteral("Big.dspDisc"));
    PaintLog log(f.app);
    startLoad(f, start, path);

    QCOMPARE(f.app.mainWindow()->windowTitle(), QStringLiteral("Big.dspDisc"));
    QCOMPARE(f.app.progressWindow(ProgressWindow::Loading), nullptr);
    const qsizetype text = log.first([](const Paint &p) { return p.what == Paint::Text; });
    const qsizetype bar = log.first([](const Paint &p) { return p.what == Paint::Bar; });
    const qsizetype step = log.first([](const Paint &p) { return p.what == Paint::Bar && p.maximum > 0; });
    const qsizetype main = log.first([](const Paint &p) { return p.what == Paint::Main; });
    QVERIFY(text >= 0);
    QVERIFY(bar >= 0);
    QVERIFY(step > 0);
    QVERIFY(main >= 0);
    QCOMPARE(log.paints[text].text, SprachModul::LadeBar_Text1());
    QCOMPARE(log.paints[text].exposed, true);
    QCOMPARE(log.paints[bar].maximum, 0);
    QCOMPARE(log.paints[bar].exposed, true);
    QVERIFY(text < step);
    QVERIFY(bar < step);
    QVERIFY(main < text);
}

void TestLoadingWindow::repaintedWhileReading_data()
{
    QTest::addColumn<int>("megabytes");
    QTest::newRow("3 MB") << 3;
    QTest::newRow("8 MB") << 8;
}

// While the streaming reader reads, the bar is painted with the bytes read out of the whole: at
// least once a megabyte, never backwards, up to the whole file.
void TestLoadingWindow::repaintedWhileReading()
{
    QFETCH(int, megabytes);
    AppFixture f;
    const QString path = f.write(descriptionOf(megabytes), QStringLiteral("Big.dspDisc"));
    const int size = int(QFileInfo(path).size());
    PaintLog log(f.app);
    f.app.openDocument(path);

    const QList<int> read = log.barValuesAt(size);
    QVERIFY(QSet<int>(read.cbegin(), read.cend()).size() >= megabytes);
    QVERIFY(read.first() <= 1 << 20);
    for (qsizetype i = 1; i < read.size(); ++i) {
        QVERIFY(read[i] >= read[i - 1]);
        QVERIFY(read[i] - read[i - 1] <= 1 << 20);
    }
    QCOMPARE(read.last(), size);
}

void TestLoadingWindow::repaintedWhileTheTreeParses_data()
{
    QTest::addColumn<bool>("streamingFirst");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("tree reader") << false << QByteArray();
    // The streaming reader gives up at the comment and the tree parser loads the file.
    QTest::newRow("stream gives up") << true << QByteArray("<!-- written by hand -->\n");
}

// The tree parser works beside the window, which is painted meanwhile with its opening line and a
// busy bar.
void TestLoadingWindow::repaintedWhileTheTreeParses()
{
    QFETCH(bool, streamingFirst);
    QFETCH(QByteArray, tail);
    AppFixture f;
    f.app.engine().setStreamingReader(streamingFirst);
    const QString path = f.dir.filePath(QStringLiteral("Big.dspDisc"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture::writeDescription(descriptionOf(1)) + tail);
    }
    ParseGate gate;
    PaintLog log(f.app);
    QList<Paint> whileParsing;
    log.onPaint = [&](const Paint &p) {
        if (p.what != Paint::Main && gate.yielded())
            whileParsing.append(p);
    };
    f.app.openDocument(path);

    QCOMPARE(f.app.mainWindow()->windowTitle(), QStringLiteral("Big.dspDisc"));
    QCOMPARE(gate.parsedOnLoadingThread(), false);
    QCOMPARE(gate.yieldedWhileHeld(), true);
    // The paint that found the parser at work showed the opening line or the busy bar.
    QCOMPARE(whileParsing.size(), 1);
    const Paint &p = whileParsing.first();
    QCOMPARE(p.exposed, true);
    if (p.what == Paint::Bar)
        QCOMPARE(p.maximum, 0);
    else
        QCOMPARE(p.text, SprachModul::LadeBar_Text1());
}

QTEST_MAIN(TestLoadingWindow)
#include "tst_loadingwindow.moc"
