// Real readers show what the clips hold. A table of nasty texts (tag, brace, backslash and
// time-line look-alikes, entities, tabs) goes through libass, as FFmpeg burns SubRip and ASS in,
// and each rendering must match FreeType's drawing of the plain text (FFmpeg's drawtext, which
// reads no markup) in width and height; the same texts, places and colours go through the WebVTT
// parser from npm (tests/webvtt, installed by scripts/install-deps.sh). Offset clips rendered by
// libass land offset by their pixels, and a palette colours the text.

#include "formats/cues.h"
#include "formats/outputformat.h"
#include "modelbuilder.h"
#include "output/scriptfile.h"

#include <QtTest>

#include <cmath>

using namespace quendrix;
using namespace quendrix::test;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// One clip of a 1280 x 720 track, shown from the start for two seconds.
ClipValues clip(const QString &text)
{
    ClipValues v;
    v.text = text;
    v.textPlain = text;
    v.font = QStringLiteral("DejaVu Sans");
    v.frameWidth = kWidth;
    v.frameHeight = kHeight;
    v.startTicks = 0;
    v.durationTicks = 2 * 27000000LL;
    return v;
}

// An RGB picture of kWidth x kHeight and what it shows.
struct Picture {
    QByteArray rgb;
    QString error;

    // The box of every pixel brighter than the black around it.
    QRect ink() const
    {
        QRect box;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const qsizetype at = (qsizetype(y) * kWidth + x) * 3;
                if (uchar(rgb[at]) + uchar(rgb[at + 1]) + uchar(rgb[at + 2]) > 3 * 96)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }

    // The colour of the brightest pixel.
    struct Rgb {
        int red = 0, green = 0, blue = 0;
        QString name() const { return QStringLiteral("rgb(%1,%2,%3)").arg(red).arg(green).arg(blue); }
    };
    Rgb brightest() const
    {
        int best = -1;
        Rgb colour;
        for (qsizetype at = 0; at + 2 < rgb.size(); at += 3) {
            const int sum = uchar(rgb[at]) + uchar(rgb[at + 1]) + uchar(rgb[at + 2]);
            if (sum > best) {
                best = sum;
                colour = {uchar(rgb[at]), uchar(rgb[at + 1]), uchar(rgb[at + 2])};
            }
        }
        return colour;
    }
};

Picture render(const QString &ffmpeg, const QString &filter)
{
    QProcess p;
    p.start(ffmpeg, {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("color=c=black:s=%1x%2:r=25").arg(kWidth).arg(kHeight), QStringLiteral("-vf"),
                     filter, QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-pix_fmt"),
                     QStringLiteral("rgb24"), QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-")});
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitCode() != 0)
        return {{}, QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(p.readAllStandardError())};
    Picture picture{p.readAllStandardOutput(), {}};
    if (picture.rgb.size() != qsizetype(kWidth) * kHeight * 3)
        picture.error = QStringLiteral("ffmpeg gave %1 bytes").arg(picture.rgb.size());
    return picture;
}

// The stream of `clips` written in `format` into `dir`.
QString writeScript(const QTemporaryDir &dir, const QString &format, const QList<ClipValues> &clips,
                    const Palette &palette = {})
{
    ClipModel m;
    QList<int> indexes;
    for (const ClipValues &v : clips) {
        appendClip(m, v);
        indexes.append(m.maxID - 1);
    }
    const OutputFormat *f = formatById(format);
    const QString path = dir.filePath(QStringLiteral("cues.") + f->extension());
    StreamClips stream{m, indexes, 9, {}, {}, {}};
    stream.palette = palette;
    return saveScriptFile(path, *f, f->dump(stream)).ok() ? path : QString();
}

struct Nasty {
    const char *name;
    QString text;  // the clip text as archived
    QString shown; // the lines a player must show
};

// The nasty texts.
QList<Nasty> nastyTexts()
{
    QList<Nasty> rows;
    const auto row = [&](const char *name, const QString &text, const QString &shown) {
        rows.append({name, text, shown});
    };
    row("plain", QStringLiteral("Hello World 123"), QStringLiteral("Hello World 123"));
    row("less and greater than", QStringLiteral("a < b > c"), QStringLiteral("a < b > c"));
    row("tag look-alikes", QStringLiteral("<i>not</i> <b>tags</b> <font color=red>x</font>"),
        QStringLiteral("<i>not</i> <b>tags</b> <font color=red>x</font>"));
    row("curly braces", QStringLiteral("{curly} and }{ braces"), QStringLiteral("{curly} and }{ braces"));
    row("a typed tag", QStringLiteral("{\\an8}typed {\\b1}tag"), QStringLiteral("{\\an8}typed {\\b1}tag"));
    row("a MicroDVD style", QStringLiteral("{Y:i}style {y:b}"), QStringLiteral("{Y:i}style {y:b}"));
    row("backslash escapes", QStringLiteral("C:\\new\\hat \\N \\h \\n end\\"), QStringLiteral("C:\\new\\hat \\N \\h \\n end\\"));
    row("a time line", QStringLiteral("12\n00:00:01,000 --> 00:00:02,000"), QStringLiteral("12\n00:00:01,000 --> 00:00:02,000"));
    row("an arrow", QStringLiteral("wait --> here"), QStringLiteral("wait --> here"));
    row("entity look-alikes", QStringLiteral("&amp; &lt; &#60; &"), QStringLiteral("&amp; &lt; &#60; &"));
    row("tabs are blanks", QStringLiteral("Tab\there"), QStringLiteral("Tab here"));
    row("two lines", QStringLiteral("One\r\nTwo"), QStringLiteral("One\nTwo"));
    return rows;
}

} // namespace

class TestReaders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void libass_data();
    void libass();
    void webVtt_data();
    void webVtt();
    void offsets_data();
    void offsets();
    void palette_data();
    void palette();

private:
    // libass's rendering of a clip of `text` in `format`, through FFmpeg's subtitles filter.
    Picture burned(const QString &format, const QList<ClipValues> &clips, const Palette &palette = {});
    QString ffmpeg_, node_, fontFile_;
    QTemporaryDir dir_;
};

void TestReaders::initTestCase()
{
    ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QVERIFY2(!ffmpeg_.isEmpty(), "ffmpeg is not installed (scripts/install-deps.sh installs it)");
    node_ = QStandardPaths::findExecutable(QStringLiteral("node"));
    QVERIFY2(!node_.isEmpty(), "node is not installed (scripts/install-deps.sh installs it)");
    QVERIFY2(QFileInfo::exists(QStringLiteral(QUENDRIX_WEBVTT "/node_modules/webvtt-parser/package.json")),
             "webvtt-parser is not installed (scripts/install-deps.sh installs it)");
    QProcess fc;
    fc.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{file}"), QStringLiteral("DejaVu Sans")});
    QVERIFY(fc.waitForFinished(-1));
    fontFile_ = QString::fromUtf8(fc.readAllStandardOutput());
    QVERIFY2(fontFile_.endsWith(QLatin1String("DejaVuSans.ttf")), qPrintable(fontFile_));
    QVERIFY(dir_.isValid());
}

Picture TestReaders::burned(const QString &format, const QList<ClipValues> &clips, const Palette &palette)
{
    const QString path = writeScript(dir_, format, clips, palette);
    if (path.isEmpty())
        return {{}, QStringLiteral("not written")};
    // SubRip has no styles: FFmpeg's default font is named.
    const QString style = format == u"srt" ? QStringLiteral(":force_style='FontName=DejaVu Sans'") : QString();
    return render(ffmpeg_, QStringLiteral("subtitles=filename=%1%2").arg(path, style));
}

void TestReaders::libass_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    for (const char *format : {"ass", "srt"})
        for (const Nasty &n : nastyTexts())
            QTest::addRow("%s, %s", format, n.name) << format << n.text << n.shown;
}

// libass shows every text as FreeType draws the plain text: the same width and height, once the
// two sizes are matched on a plain text (drawtext reads no markup; its text comes from a file).
void TestReaders::libass()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const auto drawn = [&](const QString &plain) {
        QFile file(dir_.filePath(QStringLiteral("plain.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(plain.toUtf8()) < 0)
            return Picture{{}, QStringLiteral("cannot write the plain text")};
        file.close();
        return render(ffmpeg_, QStringLiteral("drawtext=fontfile=%1:textfile=%2:expansion=none:fontsize=48:"
                                              "fontcolor=white:x=20:y=20")
                                   .arg(fontFile_, file.fileName()));
    };
    const Picture plainBurned = burned(format, {clip(QStringLiteral("Hello World 123"))});
    const Picture plainDrawn = drawn(QStringLiteral("Hello World 123"));
    const Picture textBurned = burned(format, {clip(text)});
    const Picture textDrawn = drawn(shown);
    for (const Picture *p : {&plainBurned, &plainDrawn, &textBurned, &textDrawn})
        QVERIFY2(p->error.isEmpty(), qPrintable(p->error));
    const double scale = double(plainDrawn.ink().width()) / plainBurned.ink().width();
    const QRect got = textBurned.ink(), want = textDrawn.ink();
    QVERIFY(!got.isEmpty() && !want.isEmpty());
    const double width = got.width() * scale, height = got.height() * scale;
    QVERIFY2(std::fabs(width - want.width()) <= 0.04 * want.width() + 8
                 && std::fabs(height - want.height()) <= 0.15 * want.height() + 4,
             qPrintable(QStringLiteral("libass shows %1 x %2 (scaled), the plain text is %3 x %4")
                            .arg(width, 0, 'f', 0)
                            .arg(height, 0, 'f', 0)
                            .arg(want.width())
                            .arg(want.height())));
}

namespace {
// The cues and errors of a WebVTT file as webvtt-parser reads it.
QJsonObject parsedVtt(const QString &node, const QString &path)
{
    QProcess p;
    p.start(node, {QStringLiteral(QUENDRIX_WEBVTT "/cues.js"), path});
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitCode() != 0)
        return {{QStringLiteral("failed"), QString::fromUtf8(p.readAllStandardError())}};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
} // namespace

void TestReaders::webVtt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    for (const Nasty &n : nastyTexts())
        QTest::newRow(n.name) << n.text << n.shown;
}

// The WebVTT parser reads every text as written, at the frame-exact times, without an error.
void TestReaders::webVtt()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ClipValues late = clip(QStringLiteral("Second"));
    late.startTicks = 3 * 27000000LL + 1;
    const QString path = writeScript(dir_, QStringLiteral("vtt"), {late, clip(text)});
    const QJsonObject read = parsedVtt(node_, path);
    QVERIFY2(!read.contains(QStringLiteral("failed")), qPrintable(read.value(QStringLiteral("failed")).toString()));
    QCOMPARE(read.value(QStringLiteral("errors")).toArray(), QJsonArray());
    const QJsonArray cues = read.value(QStringLiteral("cues")).toArray();
    QCOMPARE(cues.size(), 2);
    // Sorted by start: the clip written second starts first.
    QCOMPARE(cues[0].toObject().value(QStringLiteral("text")).toString(), shown);
    QCOMPARE(cues[0].toObject().value(QStringLiteral("start")).toDouble(), 0.0);
    QCOMPARE(cues[0].toObject().value(QStringLiteral("end")).toDouble(), 1.999);
    QCOMPARE(cues[1].toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Second"));
    QCOMPARE(cues[1].toObject().value(QStringLiteral("start")).toDouble(), 3.039);
}

void TestReaders::offsets_data()
{
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<int>("x"); // the text offset in pixels: right
    QTest::addColumn<int>("y"); // up
    QTest::addColumn<QString>("vttSettings"); // line, lineAlign, position, positionAlign, align
    QTest::newRow("bottom centre, right and up") << "CENTER" << "BOTTOM" << 128 << 72 << "90 end 60 auto center";
    QTest::newRow("bottom centre, left and down: held at the edge") << "CENTER" << "BOTTOM" << -64 << -36
                                                                    << "100 end 45 auto center";
    QTest::newRow("top left") << "LEFT" << "TOP" << 64 << -36 << "5 start 5 line-left left";
    QTest::newRow("middle right") << "RIGHT" << "CENTER" << -128 << 36 << "45 center 90 line-right right";
    QTest::newRow("middle centre, not offset") << "CENTER" << "CENTER" << 0 << 0 << "50 center auto auto center";
}

// An offset clip lands offset by its pixels in libass's rendering, and WebVTT places it by
// percentages of the picture.
void TestReaders::offsets()
{
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, vttSettings);
    ClipValues still = clip(QStringLiteral("Moved text"));
    still.horz = horizontal;
    still.vert = vertical;
    ClipValues moved = still;
    moved.textX = QString::number(x);
    moved.textY = QString::number(y);
    const QRect from = burned(QStringLiteral("ass"), {still}).ink();
    const QRect to = burned(QStringLiteral("ass"), {moved}).ink();
    QVERIFY(!from.isEmpty() && !to.isEmpty());
    QVERIFY2(std::abs(to.left() - from.left() - x) <= 1 && std::abs(to.top() - from.top() + y) <= 1,
             qPrintable(QStringLiteral("moved by %1, %2").arg(to.left() - from.left()).arg(to.top() - from.top())));

    const QJsonObject read = parsedVtt(node_, writeScript(dir_, QStringLiteral("vtt"), {moved}));
    QCOMPARE(read.value(QStringLiteral("errors")).toArray(), QJsonArray());
    const QJsonObject cue = read.value(QStringLiteral("cues")).toArray().at(0).toObject();
    QStringList settings;
    for (const char *key : {"line", "lineAlign", "position", "positionAlign", "align"})
        settings.append(cue.value(QLatin1String(key)).toVariant().toString());
    QCOMPARE(settings.join(u' '), vttSettings);
}

void TestReaders::palette_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("ass") << "ass";
}

// A palette colours the text (index 1 of the clip) in libass's rendering and in WebVTT's style.
void TestReaders::palette()
{
    QFETCH(QString, format);
    QString error;
    const Palette palette = Palette::parse(
        QStringLiteral("palette: 000000, ff0000, 00ff00, 0000ff, 808080, ffffff, 000000, 000000, 000000, 000000, 000000, "
                       "000000, 000000, 000000, 000000, 000000"),
        &error);
    QVERIFY2(palette.set, qPrintable(error));
    ClipValues red = clip(QStringLiteral("Red text"));
    red.color1 = QStringLiteral("1");
    red.color2 = QStringLiteral("0");
    const Picture::Rgb shown = burned(format, {red}, palette).brightest();
    QVERIFY2(shown.red > 200 && shown.green < 60 && shown.blue < 60, qPrintable(shown.name()));
    const Picture::Rgb plain = burned(format, {red}).brightest();
    QVERIFY2(plain.red > 200 && plain.green > 200 && plain.blue > 200, qPrintable(plain.name()));

    const QJsonObject read = parsedVtt(node_, writeScript(dir_, QStringLiteral("vtt"), {red}, palette));
    QCOMPARE(read.value(QStringLiteral("errors")).toArray(), QJsonArray());
    QCOMPARE(read.value(QStringLiteral("styles")).toInt(), 1);
    const QJsonObject cue = read.value(QStringLiteral("cues")).toArray().at(0).toObject();
    QCOMPARE(cue.value(QStringLiteral("text")).toString(), QStringLiteral("Red text"));
    QCOMPARE(cue.value(QStringLiteral("classes")).toArray(), QJsonArray{QStringLiteral("c1")});
}

QTEST_GUILESS_MAIN(TestReaders)
#include "tst_readers.moc"
