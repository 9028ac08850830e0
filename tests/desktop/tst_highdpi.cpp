// The windows on a screen with two device pixels per pixel (a Retina display): pictures are drawn
// whole and sharp at any pixel ratio, and the main window's height stays fixed.

#include "desktoptest.h"

#include "app/aboutwindow.h"
#include "app/pictures.h"
#include "ui/mainwindow.h"

#include <QLabel>
#include <QtTest>

#include <cmath>

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;

namespace {

// The mean difference per colour channel (0 to 255) between `picture`, brought down to `size`,
// and the same picture drawn at one device pixel per pixel. A picture drawn at the wrong scale
// (a part of it blown up over the whole area) differs by far more than smoothing does.
double differenceFromPlainDrawing(const QPixmap &picture, const QString &name, const QSize &size)
{
    const QImage plain = Pictures::picture(name, size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage scaled = picture.toImage()
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    if (plain.size() != size || scaled.size() != size)
        return 255;
    double sum = 0;
    for (int y = 0; y < size.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(plain.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            sum += std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x]))
                   + std::abs(qBlue(a[x]) - qBlue(b[x])) + std::abs(qAlpha(a[x]) - qAlpha(b[x]));
    }
    return sum / (4.0 * size.width() * size.height());
}

// Smoothing and text hinting alone stay well below this; a picture drawn at the wrong scale is
// far above it.
constexpr double kSameDrawing = 8.0;

} // namespace

class TestHighDpi : public QObject {
    Q_OBJECT
private slots:
    void screenRatio();
    void pictureAtRatio_data();
    void pictureAtRatio();
    void windowPictures_data();
    void windowPictures();
    void mainWindowHeight_data();
    void mainWindowHeight();
};

void TestHighDpi::screenRatio()
{
    // Everything below relies on the scale set before the application started.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHighDpi::pictureAtRatio_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");

    for (const char *name : {"FormatTAB", "FormatSPACE", "FormatNIX_02"})
        for (qreal ratio : {1.0, 1.5, 2.0, 3.0})
            QTest::addRow("%s at %g", name, ratio) << QString::fromLatin1(name) << QSize(346, 24) << ratio;
    for (qreal ratio : {1.0, 1.25, 2.0})
        QTest::addRow("icon at %g", ratio) << QStringLiteral("icn_Quendrix_128") << QSize(128, 128) << ratio;
}

void TestHighDpi::pictureAtRatio()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    const QPixmap picture = Pictures::picture(name, size, ratio);
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.size(), (QSizeF(size) * ratio).toSize());
    QCOMPARE(picture.deviceIndependentSize().toSize(), size);
    const double difference = differenceFromPlainDrawing(picture, name, size);
    QVERIFY2(difference < kSameDrawing, qPrintable(QStringLiteral("differs by %1 per channel").arg(difference)));
}

void TestHighDpi::windowPictures_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("separator");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    QTest::newRow("tab sample") << "main" << 9 << "FormatTAB" << QSize(346, 24);
    QTest::newRow("space sample") << "main" << 32 << "FormatSPACE" << QSize(346, 24);
    QTest::newRow("no-separator sample") << "main" << 0 << "FormatNIX_02" << QSize(346, 24);
    QTest::newRow("about icon") << "about" << 0 << "icn_Quendrix_128" << QSize(128, 128);
}

void TestHighDpi::windowPictures()
{
    QFETCH(QString, window);
    QFETCH(int, separator);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    AppFixture f;
    QWidget *shown = f.app.mainWindow();
    if (window == u"about") {
        f.app.showAbout();
        shown = f.app.aboutWindow();
    } else {
        f.app.mainWindow()->chooseSeparator(separator == 9 ? 32 : 9);
        f.app.mainWindow()->chooseSeparator(separator);
    }
    auto *canvas = shown->findChild<QLabel *>(QStringLiteral("Canvas1"));
    QVERIFY(canvas);
    QCOMPARE(canvas->devicePixelRatioF(), 2.0);
    const QPixmap picture = canvas->pixmap();
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.size(), size * 2);
    const double difference = differenceFromPlainDrawing(picture, name, size);
    QVERIFY2(difference < kSameDrawing, qPrintable(QStringLiteral("differs by %1 per channel").arg(difference)));
}

void TestHighDpi::mainWindowHeight_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<int>("width");

    QTest::newRow("taller") << QSize(900, 800) << 900;
    QTest::newRow("lower") << QSize(900, 100) << 900;
    QTest::newRow("narrower") << QSize(300, 370) << 725;
}

void TestHighDpi::mainWindowHeight()
{
    QFETCH(QSize, asked);
    QFETCH(int, width);
    AppFixture f;
    Window1 *w = f.app.mainWindow();
    const int height = w->height();
    QCOMPARE(w->centralWidget()->height(), 370);
    w->resize(asked);
    QCOMPARE(w->size(), QSize(width, height));
    QCOMPARE(w->centralWidget()->size(), QSize(width, 370));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestHighDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
