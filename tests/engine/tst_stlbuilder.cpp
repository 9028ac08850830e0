// Building STL scripts from the clip model: the settings block, change directives, offsets,
// clip lines for every separator and clip kind, and what the builder hands on.

#include "engine.h"
#include "modelbuilder.h"
#include "recordinghost.h"
#include "stl/stlbuilder.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::test;

namespace {

// The settings block for the default clip values, with separator `s`.
QStringList settingsLines(const QString &s)
{
    // Builds one settings line as name, separator, "=", separator, value: with s = " " it gives
    // "$FontName = Arial", and with an empty s it gives "$FontName=Arial", as the separator-0
    // script expects.
    const auto d = [&](const QString &name, const QString &value) { return name + s + u'=' + s + value; };
    // Each entry becomes one line once joined, and each empty QString() becomes a blank line. The
    // final empty entry leaves a blank line after the tape offset, so the block ends in
    // "$TapeOffset = 00:00:00:00\r\r", the marker offsetDirectives searches for.
    return {QStringLiteral("//Font"), d(QStringLiteral("$FontName"), QStringLiteral("Arial")), QString(),
            QStringLiteral("//Quendrix can't detetect the real FontSize (at this time)."),
            QStringLiteral("//Instead a default FontSize of 28 is listed."),
            QStringLiteral("//Feel free to change the FontSize into your preferred value."),
            d(QStringLiteral("$FontSize"), QStringLiteral("28")), QString(),
            QStringLiteral("//The following three tags Quendrix is also unable to detect (at this time)."),
            d(QStringLiteral("//$Bold"), QStringLiteral("FALSE")), d(QStringLiteral("//$Italic"), QStringLiteral("FALSE")),
            d(QStringLiteral("//$Underlined"), QStringLiteral("FALSE")), QString(),
            QStringLiteral("//Colors"), d(QStringLiteral("$ColorIndex1"), QStringLiteral("1")),
            d(QStringLiteral("$ColorIndex2"), QStringLiteral("2")), d(QStringLiteral("$ColorIndex3"), QStringLiteral("3")),
            d(QStringLiteral("$ColorIndex4"), QStringLiteral("4")), QString(),
            QStringLiteral("//Color-Contrast"), d(QStringLiteral("$TextContrast"), QStringLiteral("15")),
            d(QStringLiteral("$Outline1Contrast"), QStringLiteral("15")),
            d(QStringLiteral("$Outline2Contrast"), QStringLiteral("15")),
            d(QStringLiteral("$BackgroundContrast"), QStringLiteral("0")), QString(),
            QStringLiteral("//Position Control"), d(QStringLiteral("$HorzAlign"), QStringLiteral("CENTER")),
            d(QStringLiteral("$VertAlign"), QStringLiteral("BOTTOM")), d(QStringLiteral("$XOffset"), QStringLiteral("0")),
            d(QStringLiteral("$YOffset"), QStringLiteral("0")), QString(),
            QStringLiteral("//Effect Control"), d(QStringLiteral("$ForceDisplay"), QStringLiteral("FALSE")),
            d(QStringLiteral("$FadeIn"), QStringLiteral("0")), d(QStringLiteral("$FadeOut"), QStringLiteral("0")), QString(),
            QStringLiteral("//Tape Offset"), d(QStringLiteral("$TapeOffset"), QStringLiteral("00:00:00:00")), QString()};
}

// Ends every line with a lone carriage return, the last one too, the way the builder ends its
// lines. For example {"a", "", "b"} gives "a\r\rb\r", and an empty list gives an empty string.
QString joined(const QStringList &lines)
{
    QString s;
    for (const QString &l : lines)
        s += l + u'\r';
    return s;
}

// An Engine wired to a RecordingHost, with the build time and account fixed so every build's title
// block is the same. It also records which progress windows were shown and closed.
class Builder {
public:
    // The host is passed three times, and the engine keeps it. Members are built in declaration
    // order, and host is declared before engine, so the host exists before the engine is built
    // from it.
    Builder() : engine(host, host, &host)
    {
        // A fixed UTC time, so the title block does not depend on the clock.
        engine.setBuildTime(QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC));
        engine.setAccountName(QStringLiteral("alice"));
        engine.setYieldInterval(0);
    }
    // Builds `stream` of `track` into `last`.
    const BuiltScript &build(const QString &track, const QString &stream, int separator = 32, bool forExport = false)
    {
        // The tests append clips straight into engine.model(), so the engine is told of the change
        // before each build. buildStream then reads engine.index() along with the model.
        engine.modelChanged();
        BuildOptions options;
        options.separator = separator;
        // The date and account come back from the engine, so they are the fixed values set in the
        // constructor.
        options.when = engine.buildTime();
        options.account = engine.accountName();
        options.forExport = forExport;
        // The result is kept in last, and build returns a reference to it. A later build
        // overwrites what an earlier caller's reference shows.
        last = buildStream(engine.model(), engine.index(), {track, stream}, options, &host);
        return last;
    }
    // Builds Main / "1 (English)" and returns the body.
    QString body(int separator = 32) { return build(QStringLiteral("Main"), QStringLiteral("1 (English)"), separator).body; }
    RecordingHost host;
    Engine engine;
    BuiltScript last;
};

} // namespace

// Each slot builds its own model in a fresh Builder, so no clips carry over between rows.
class TestStlBuilder : public QObject {
    Q_OBJECT
private slots:
    void workedExample_data();
    void workedExample();
    void titleBlock_data();
    void titleBlock();
    void emptySelections();
    void changeDirectives_data();
    void changeDirectives();
    void clipLines_data();
    void clipLines();
    void offsetDirectives_data();
    void offsetDirectives();
    void nulCharactersAreRemoved();
    void resultFields();
    void streamNumbers_data();
    void streamNumbers();
    void progressTexts();
};

// Separator codes are character values: 32 is a blank, 9 is a tab and 0 is nothing. With nothing,
// the times join with a bare comma, but the text still follows ", " with one blank.
void TestStlBuilder::workedExample_data()
{
    QTest::addColumn<int>("separator");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("comma"); // between out-time and text
    QTest::newRow("space") << 32 << QStringLiteral(" ") << QStringLiteral(" , ");
    QTest::newRow("tab") << 9 << QStringLiteral("\t") << QStringLiteral("\t,\t");
    QTest::newRow("nothing") << 0 << QString() << QStringLiteral(", ");
}

void TestStlBuilder::workedExample()
{
    QFETCH(int, separator);
    QFETCH(QString, s);
    QFETCH(QString, comma);
    Builder b;
    // A default clip, which the expected lines show as 00:00:01:00 to 00:00:03:00 with the text
    // "Hello".
    appendClip(b.engine.model(), {});
    ClipValues second;
    // Only colour 1 differs from the first clip, so "$ColorIndex1 = 9" is the one directive before
    // the second clip line.
    second.color1 = QStringLiteral("9");
    second.tcIn = QStringLiteral("00:00:04:00");
    second.tcOut = QStringLiteral("00:00:05:12");
    // The "|" is expected to pass through unchanged into the clip line.
    second.text = QStringLiteral("World|again");
    appendClip(b.engine.model(), second);

    // With a separator, the in and out times are joined by separator, comma, separator. With
    // separator 0 they are joined by a comma alone.
    const QString inOut = separator ? QStringLiteral("00:00:01:00") + s + u',' + s + QStringLiteral("00:00:03:00")
                                    : QStringLiteral("00:00:01:00,00:00:03:00");
    const QString inOut2 = separator ? QStringLiteral("00:00:04:00") + s + u',' + s + QStringLiteral("00:00:05:12")
                                     : QStringLiteral("00:00:04:00,00:00:05:12");
    QStringList expected = settingsLines(s);
    expected << inOut + comma + QStringLiteral("Hello")
             << QStringLiteral("$ColorIndex1") + s + u'=' + s + QStringLiteral("9")
             << inOut2 + comma + QStringLiteral("World|again");
    // The body is the settings block and the clip lines, without the title header.
    QCOMPARE(b.body(separator), joined(expected));
    // The full text is the header followed by exactly the body.
    QCOMPARE(b.last.text, b.last.header + joined(expected));
    // One build opens and closes the Building progress window exactly once.
    QCOMPARE(b.host.closed, QList<ProgressWindow>{ProgressWindow::Building});
    QCOMPARE(b.last.outputWindowData().script, b.last.text);
    // The output title is built from the track "Main" and the stream number 1.
    QCOMPARE(b.last.outputWindowData().title, QStringLiteral("-TrkMain-Str1.stl"));
}

void TestStlBuilder::titleBlock_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("prefix");
    // The year in the prefix comes from the date passed in, and a named account sits between the
    // year and " / ".
    QTest::newRow("named") << QStringLiteral("alice") << QStringLiteral(u"//Quendrix 0.2.1 \u00A9 2026 alice / ");
    // An empty account leaves two blanks between the year and the slash.
    QTest::newRow("no name") << QString() << QStringLiteral(u"//Quendrix 0.2.1 \u00A9 2026  / ");
}

void TestStlBuilder::titleBlock()
{
    QFETCH(QString, account);
    QFETCH(QString, prefix);
    const QDateTime when(QDate(2026, 12, 13), QTime(10, 30, 5), Qt::UTC);
    // Qualified because, inside this member function, a plain titleBlock would name the test slot
    // itself.
    const QString title = quendrix::titleBlock(when, account);
    QVERIFY2(title.startsWith(prefix), qPrintable(title));
    // Exactly two carriage returns, both at the end: the title is one line followed by a blank
    // line.
    QVERIFY(title.endsWith(QStringLiteral("\r\r")));
    QCOMPARE(title.count(u'\r'), 2);
    // The expected date is formatted with the same system locale, so the check holds under any
    // locale.
    QVERIFY(title.contains(QLocale::system().toString(when.date(), QLocale::LongFormat)));
    QCOMPARE(title.toUtf8().count("\xC2\xA9"), 1);
}

void TestStlBuilder::emptySelections()
{
    // No clip selected: the title block alone; only empty clips: the settings block, no clip line.
    Builder b;
    // With no clips the body is empty, and the text is the header alone.
    QCOMPARE(b.body(), QString());
    QCOMPARE(b.last.text, b.last.header);
    QCOMPARE(b.host.closed, QList<ProgressWindow>{ProgressWindow::Building});

    ClipValues empty;
    // A bitmap of a single quote character.
    empty.bitmap = QStringLiteral("\"");
    appendClip(b.engine.model(), empty);
    empty.bitmap = QString();
    appendClip(b.engine.model(), empty);
    // Neither the one-character bitmap nor the empty bitmap produces a clip line, yet the settings
    // block is still written in full.
    QCOMPARE(b.body(), joined(settingsLines(QStringLiteral(" "))));
}

// A directive appears only where the second clip's value differs from the first. The font is
// compared regardless of case, so "ARIAL" after "Arial" gives none.
void TestStlBuilder::changeDirectives_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("directive"); // expected line between the two clip lines; empty: none
    QTest::newRow("font") << "font" << "Arial" << "Helvetica" << "$FontName = Helvetica";
    QTest::newRow("font, case only") << "font" << "Arial" << "ARIAL" << "";
    QTest::newRow("colour 4") << "color4" << "4" << "7" << "$ColorIndex4 = 7";
    QTest::newRow("background") << "background" << "0" << "5" << "$BackgroundContrast = 5";
    QTest::newRow("outline 2") << "outline2" << "15" << "3" << "$Outline2Contrast = 3";
    QTest::newRow("horizontal") << "horz" << "CENTER" << "LEFT" << "$HorzAlign = LEFT";
    QTest::newRow("vertical") << "vert" << "BOTTOM" << "TOP" << "$VertAlign = TOP";
    QTest::newRow("forced on") << "forced" << "0" << "1" << "$ForceDisplay = TRUE";
    QTest::newRow("forced off") << "forced" << "1" << "0" << "$ForceDisplay = FALSE";
    // The raw values "1" and "" differ, so a directive is written, and the expected line reads
    // TRUE for the empty value.
    QTest::newRow("forced, raw values") << "forced" << "1" << "" << "$ForceDisplay = TRUE";
    QTest::newRow("fade in") << "fadeIn" << "0" << "12" << "$FadeIn = 12";
    QTest::newRow("fade out") << "fadeOut" << "0" << "3" << "$FadeOut = 3";
}

void TestStlBuilder::changeDirectives()
{
    QFETCH(QString, field);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, directive);
    // Points at the ClipValues member named by the row. Any name not listed falls through to
    // fadeOut.
    const auto set = [&](ClipValues &c, const QString &v) {
        QString *f = field == u"font" ? &c.font
                   : field == u"color4" ? &c.color4
                   : field == u"background" ? &c.background
                   : field == u"outline2" ? &c.outline2
                   : field == u"horz" ? &c.horz
                   : field == u"vert" ? &c.vert
                   : field == u"forced" ? &c.forced
                   : field == u"fadeIn" ? &c.fadeIn
                                        : &c.fadeOut;
        *f = v;
    };
    Builder b;
    ClipValues c1, c2;
    set(c1, first);
    set(c2, second);
    c2.text = QStringLiteral("Second");
    appendClip(b.engine.model(), c1);
    appendClip(b.engine.model(), c2);
    const QString body = b.body();
    // The comparison starts at the first clip line. Any directives written before the first clip,
    // caused by its own values, are left out of the check.
    const QString tail = body.mid(body.indexOf(QStringLiteral("00:00:01:00 , 00:00:03:00 , Hello\r")));
    // SkipEmptyParts drops the empty piece after the final carriage return.
    const QStringList lines = tail.split(u'\r', Qt::SkipEmptyParts);
    QStringList expected{QStringLiteral("00:00:01:00 , 00:00:03:00 , Hello")};
    if (!directive.isEmpty())
        expected << directive;
    expected << QStringLiteral("00:00:01:00 , 00:00:03:00 , Second");
    QCOMPARE(lines, expected);
}

void TestStlBuilder::clipLines_data()
{
    QTest::addColumn<int>("separator");
    QTest::addColumn<QString>("bitmap");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("first");
    QTest::addColumn<QStringList>("expected");
    const QString warn1 = QStringLiteral("// !!! ACHTUNG !!! ");
    const QString warn2 = QStringLiteral(u"// Grafik-Clip und Text-Clip mit identischen Timecodes kann zu Problemen f\u00FChren");
    // Quotes around the bitmap path are dropped, and the path follows the <<graphic>> marker.
    QTest::newRow("graphic, first, space") << 32 << "\"/Pics/a.tif\"" << "" << true
        << QStringList{QStringLiteral("00:00:01:00 , 00:00:03:00 , <<graphic>>/Pics/a.tif")};
    QTest::newRow("graphic, first, nothing") << 0 << "/Pics/a.tif" << "" << true
        << QStringList{QStringLiteral("00:00:01:00,00:00:03:00,<<graphic>>/Pics/a.tif")};
    // With separator 0, a graphic that is not the first clip gets a blank after the comma, while
    // the first clip's graphic gets none.
    QTest::newRow("graphic, later, nothing") << 0 << "/Pics/a.tif" << "" << false
        << QStringList{QStringLiteral("00:00:01:00,00:00:03:00, <<graphic>>/Pics/a.tif")};
    QTest::newRow("graphic, later, tab") << 9 << "a.tif" << "" << false
        << QStringList{QStringLiteral("00:00:01:00\t,\t00:00:03:00\t,\t<<graphic>>a.tif")};
    // A clip with both a graphic and text has the two warning lines first, then the graphic line,
    // then the text line, all at the same times.
    QTest::newRow("graphic and text") << 32 << "\"b.tif\"" << "Hi" << true
                                      << QStringList{warn1, warn2,
                                                     QStringLiteral("00:00:01:00 , 00:00:03:00 , <<graphic>>b.tif"),
                                                     QStringLiteral("00:00:01:00 , 00:00:03:00 , Hi")};
    QTest::newRow("graphic and text, nothing") << 0 << "b.tif" << "Hi" << true
                                               << QStringList{warn1, warn2,
                                                              QStringLiteral("00:00:01:00,00:00:03:00,<<graphic>>b.tif"),
                                                              QStringLiteral("00:00:01:00,00:00:03:00, Hi")};
    // A one-character bitmap with text gives no line at all after the settings block.
    QTest::newRow("text, one-character bitmap") << 32 << "x" << "Hi" << true << QStringList{};
    // Bitmap values are measured in characters; a character beyond 16 bits counts once.
    QTest::newRow("text, one character beyond 16 bits as bitmap") << 32 << QStringLiteral(u"\U0001F600") << "Hi" << true
                                                                  << QStringList{};
    // Two characters beyond 16 bits are four UTF-16 units, but they count as two characters and
    // give the text line only.
    QTest::newRow("text, two characters beyond 16 bits as bitmap")
        << 32 << QStringLiteral(u"\U0001F600\U0001F601") << "Hi" << true
        << QStringList{QStringLiteral("00:00:01:00 , 00:00:03:00 , Hi")};
    // Three characters make a graphic line, with the bitmap kept whole, including the character
    // beyond 16 bits.
    QTest::newRow("graphic of three characters, one beyond 16 bits")
        << 32 << QStringLiteral(u"a\U0001F600b") << "" << true
        << QStringList{QStringLiteral(u"00:00:01:00 , 00:00:03:00 , <<graphic>>a\U0001F600b")};
}

void TestStlBuilder::clipLines()
{
    QFETCH(int, separator);
    QFETCH(QString, bitmap);
    QFETCH(QString, text);
    QFETCH(bool, first);
    QFETCH(QStringList, expected);
    Builder b;
    // A "Before" clip ahead of the tested clip makes it a later clip, which changes the blank
    // after the comma when there is no separator.
    if (!first) {
        ClipValues before;
        before.text = QStringLiteral("Before");
        appendClip(b.engine.model(), before);
    }
    ClipValues c;
    c.bitmap = bitmap;
    c.text = text;
    appendClip(b.engine.model(), c);
    QString body = b.body(separator);
    if (!first)
        body = body.mid(body.indexOf(QStringLiteral("Before\r")) + 7);
    else
        body = body.mid(joined(settingsLines(separator == 32 ? QStringLiteral(" ")
                                             : separator == 9 ? QStringLiteral("\t")
                                                              : QString()))
                            .size());
    QCOMPARE(body.split(u'\r', Qt::SkipEmptyParts), expected);
    const bool graphic = expected.join(u'\r').contains(QStringLiteral("<<graphic>>"));
    const QString script = b.last.text;
    // The file path token is written only when the body holds a graphic line.
    QCOMPARE(script.contains(QStringLiteral("$SetFilePathToken")), graphic);
    if (graphic) {
        const QString s = separator ? QString(QChar(separator)) : QString();
        // The first two sections after the header must be the token line and an empty line. So the
        // token sits directly after the title block and is followed by a blank line.
        QCOMPARE(script.mid(b.last.header.size()).section(u'\r', 0, 1),
                 QStringLiteral("$SetFilePathToken") + s + u'=' + s + QStringLiteral("<<graphic>>\r"));
    }
}

void TestStlBuilder::offsetDirectives_data()
{
    QTest::addColumn<QStringList>("first");  // imageX, imageY, textX, textY
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("bitmap2");
    QTest::addColumn<QStringList>("expected"); // lines of the second clip
    // Turns "3 4 5 6" into the four offsets: image X, image Y, text X, text Y.
    const auto offsets = [](const char *four) { return QString::fromLatin1(four).split(u' '); };
    QTest::newRow("nothing moves") << offsets("0 0 0 0") << offsets("0 0 0 0") << "\"\""
                                   << QStringList{QStringLiteral("00:00:01:00 , 00:00:03:00 , B")};
    // Only the image X offset changes (0 to 8), yet an $XOffset line still comes before the
    // text-only clip, and it carries the text value 5.
    QTest::newRow("image X moves before a text line")
        << offsets("0 0 5 0") << offsets("8 0 5 0") << "\"\""
        << QStringList{QStringLiteral("$XOffset = 5"), QStringLiteral("00:00:01:00 , 00:00:03:00 , B")};
    QTest::newRow("text Y moves")
        << offsets("0 0 0 0") << offsets("0 0 0 -12") << "\"\""
        << QStringList{QStringLiteral("$YOffset = -12"), QStringLiteral("00:00:01:00 , 00:00:03:00 , B")};
    // After the warnings, the image offsets come before the graphic line and the text offsets
    // before the text line.
    QTest::newRow("graphic and text each get offsets")
        << offsets("0 0 0 0") << offsets("3 4 5 6") << "g.tif"
        << QStringList{QStringLiteral("// !!! ACHTUNG !!! "),
                       QStringLiteral(u"// Grafik-Clip und Text-Clip mit identischen Timecodes kann zu Problemen f\u00FChren"),
                       QStringLiteral("$XOffset = 3"), QStringLiteral("$YOffset = 4"),
                       QStringLiteral("00:00:01:00 , 00:00:03:00 , <<graphic>>g.tif"), QStringLiteral("$XOffset = 5"),
                       QStringLiteral("$YOffset = 6"), QStringLiteral("00:00:01:00 , 00:00:03:00 , B")};
}

void TestStlBuilder::offsetDirectives()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, bitmap2);
    QFETCH(QStringList, expected);
    Builder b;
    ClipValues c1, c2;
    c1.imageX = first[0], c1.imageY = first[1], c1.textX = first[2], c1.textY = first[3];
    c2.imageX = second[0], c2.imageY = second[1], c2.textX = second[2], c2.textY = second[3];
    c1.text = QStringLiteral("A");
    c2.text = QStringLiteral("B");
    c2.bitmap = bitmap2;
    appendClip(b.engine.model(), c1);
    appendClip(b.engine.model(), c2);
    const QString body = b.body();
    // 4 is the length of ", A\r", so the comparison starts right after the first clip line.
    QCOMPARE(body.mid(body.indexOf(QStringLiteral(", A\r")) + 4).split(u'\r', Qt::SkipEmptyParts), expected);

    // The first clip gets offsets when either offset is not "0".
    const QString firstLines = body.left(body.indexOf(QStringLiteral(", A\r")));
    // The settings block ends with this line and its blank line, so whatever lies between it and
    // ", A" belongs to the first clip.
    const QString lastSettingsBlank = QStringLiteral("$TapeOffset = 00:00:00:00\r\r");
    const QString beforeFirst = firstLines.mid(firstLines.indexOf(lastSettingsBlank) + lastSettingsBlank.size());
    // In the rows, only "image X moves before a text line" gives the first clip text X "5". That
    // is the only case where the first clip is preceded by an $XOffset line.
    QCOMPARE(beforeFirst.contains(QStringLiteral("$XOffset = 5\r")), first[2] == u"5");
}

void TestStlBuilder::nulCharactersAreRemoved()
{
    Builder b;
    ClipValues c;
    // A NUL inside the font name, which the settings block must show as "Arial".
    c.font = QStringLiteral("Ar") + QChar(0) + QStringLiteral("ial");
    c.text = QStringLiteral("Hi") + QChar(0) + QStringLiteral("!");
    appendClip(b.engine.model(), c);
    b.body(0);
    const QString script = b.last.text;
    QVERIFY(!script.contains(QChar(0)));
    // With separator 0 the settings line has no blanks around "=".
    QVERIFY(script.contains(QStringLiteral("$FontName=Arial\r")));
    QVERIFY(script.contains(QStringLiteral("00:00:01:00,00:00:03:00, Hi!\r")));
}

void TestStlBuilder::resultFields()
{
    Builder b;
    ClipValues c;
    c.track = QStringLiteral("Main");
    c.stream = QStringLiteral("Stream 12");
    appendClip(b.engine.model(), c);
    c.stream = QStringLiteral("1");
    appendClip(b.engine.model(), c);

    // Track and stream are matched regardless of case. The result reports the track as "Main", the
    // language as "English" and the number "12", and counts one clip, not the stream "1" clip.
    // first refers to b.last, so it is checked before the next build.
    const BuiltScript &first = b.build(QStringLiteral("MAIN"), QStringLiteral("stream 12 (english)"));
    QCOMPARE(first.track, QStringLiteral("Main"));
    QCOMPARE(first.streamNr, QStringLiteral("12"));
    QCOMPARE(first.language, QStringLiteral("English"));
    QCOMPARE(first.clipCount, QStringLiteral("1"));

    QCOMPARE(b.build(QStringLiteral("Main"), QStringLiteral("1 (English)")).streamNr, QStringLiteral("1"));

    // A selection without clips names nothing (the desktop keeps the names of the build before).
    const BuiltScript &none = b.build(QStringLiteral("Main"), QStringLiteral("7 (Klingon)"));
    // An unmatched selection gives no stream number, no clips and a text equal to the header.
    QCOMPARE(none.streamNr, QString());
    QCOMPARE(none.clips, 0);
    QCOMPARE(none.text, none.header);
}

// The number is the last two characters, counted by code point, with white space removed: "Stream
// 3" ends in " 3" and gives "3".
void TestStlBuilder::streamNumbers_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("number"); // the last two characters, white space removed
    QTest::newRow("two digits") << "Stream 12" << "12";
    QTest::newRow("blank and digit") << "Stream 3" << "3";
    QTest::newRow("one character") << "7" << "7";
    // Each of these characters is a surrogate pair, yet the two together make the last two
    // characters.
    QTest::newRow("two characters beyond 16 bits") << QStringLiteral(u"S \U0001D7D9\U0001D7DA")
                                                   << QStringLiteral(u"\U0001D7D9\U0001D7DA");
    QTest::newRow("letter and a character beyond 16 bits") << QStringLiteral(u"Sub A\U0001F600")
                                                           << QStringLiteral(u"A\U0001F600");
    QTest::newRow("blank and a character beyond 16 bits") << QStringLiteral(u"Sub \U0001F600")
                                                          << QStringLiteral(u"\U0001F600");
}

void TestStlBuilder::streamNumbers()
{
    QFETCH(QString, stream);
    QFETCH(QString, number);
    Builder b;
    ClipValues c;
    c.stream = stream;
    appendClip(b.engine.model(), c);
    // The selection is the clip's stream with " (English)" added. A clip count of "1" shows that
    // the selection found the clip.
    const BuiltScript &built = b.build(QStringLiteral("Main"), stream + QStringLiteral(" (English)"));
    QCOMPARE(built.clipCount, QStringLiteral("1"));
    QCOMPARE(built.streamNr, number);
}

void TestStlBuilder::progressTexts()
{
    Builder b;
    appendClip(b.engine.model(), {});
    appendClip(b.engine.model(), {});
    b.body();
    // The Building window's texts, in the order they were shown.
    const QStringList shown = b.host.progressTexts(ProgressWindow::Building);
    QCOMPARE(shown.first(), QStringLiteral("One Monent please, preparing Output-View"));
    QVERIFY(shown.contains(QStringLiteral("One Monent please, preparing Output-View2")));
    QCOMPARE(shown.last(), QStringLiteral("************")); // every clip of the model was selected
    QCOMPARE(b.host.closed.last(), ProgressWindow::Building);

    // Exporting counts with its own text.
    b.host.progress.clear();
    b.build(QStringLiteral("Main"), QStringLiteral("1 (English)"), 32, true);
    // An export build reports the clip it is on; here the second of the two clips.
    QVERIFY(b.host.progressTexts(ProgressWindow::Building).contains(QStringLiteral("Export Clip: 2")));
}

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestStlBuilder)
#include "tst_stlbuilder.moc"
