// Numbers, time codes, offsets, resolutions, control-character marking and the text table.

#include "i18n/texts.h"
#include "model/marking.h"
#include "model/values.h"

#include <QtTest>

#include <cmath>
#include <locale>
#include <string_view>

using namespace quendrix;

// Each private slot runs as a test. A slot ending in _data fills a table of rows, and the slot of
// the same name without the suffix runs once per row, reading the columns with QFETCH.
class TestValues : public QObject {
    Q_OBJECT
private slots:
    void timeCodes_data();
    void timeCodes();
    void leadingNumbers_data();
    void leadingNumbers();
    void decimalValues_data();
    void decimalValues();
    void decimalValuesIgnoreTheLocale();
    void offsets_data();
    void offsets();
    void resolutions_data();
    void resolutions();
    void verticalAlignment_data();
    void verticalAlignment();
    void marking_data();
    void marking();
    void textTable();
};

void TestValues::timeCodes_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<int>("fps");
    QTest::addColumn<QString>("tc");
    // At 25 fps one frame is 1080000 ticks, so a second is 27,000,000 ticks.
    QTest::newRow("25: one frame") << qint64(1080000) << 25 << "00:00:00:01";
    // 98852400000 / 1080000 = 91530 frames, which is 90000 (one hour) + 1500 (one minute) + 25
    // (one second) + 5, giving 01:01:01:05.
    QTest::newRow("25: 01:01:01:05") << qint64(98852400000) << 25 << "01:01:01:05";
    // One tick short of a whole frame truncates down to frame 0 rather than rounding.
    QTest::newRow("25: part of a frame") << qint64(1079999) << 25 << "00:00:00:00";
    // At 30 a second lasts 27027000 ticks, 1.001 times the 27,000,000 of 25 fps.
    QTest::newRow("30: one second") << qint64(27027000) << 30 << "00:00:01:00";
    // 27027000 + 27027000 / 60 = 27477450, so one second and one 60 fps frame of that longer
    // second.
    QTest::newRow("60: 1 s 1 f") << qint64(27477450) << 60 << "00:00:01:01";
    // At 50 a frame is 540000 ticks: 27000000 + 49 * 540000 = 53460000.
    QTest::newRow("50: 1 s 49 f") << qint64(53460000) << 50 << "00:00:01:49";
    // The first factor is qint64, so the whole product of about 9.7e12 is formed in 64 bits
    // instead of overflowing int. The hour field then widens to three digits.
    QTest::newRow("25: 100 hours are not wrapped") << qint64(100) * 3600 * 25 * 1080000 << 25 << "100:00:00:00";
    // At 25 fps an hour is 90000 frames and a minute 1500.
    QTest::newRow("25: 2 h 59 m 59 s") << (qint64(2 * 90000 + 59 * 1500 + 59 * 25) * 1080000) << 25 << "02:59:59:00";
    // Negative tick counts are clamped to zero instead of giving a minus sign.
    QTest::newRow("negative reads as zero") << qint64(-5000000) << 25 << "00:00:00:00";
}

void TestValues::timeCodes()
{
    QFETCH(qint64, ticks);
    QFETCH(int, fps);
    QFETCH(QString, tc);
    QCOMPARE(ticksToTimeCode(ticks, fps), tc);
}

void TestValues::leadingNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "1080000" << 1080000.0;
    QTest::newRow("fraction") << "0.05" << 0.05;
    QTest::newRow("negative") << "-0.25" << -0.25;
    // Only the leading numeric prefix is read, and anything after it is ignored.
    QTest::newRow("prefix only") << "12.5abc" << 12.5;
    QTest::newRow("leading blank") << "  7" << 7.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // An exponent marker with no digits is dropped, and the number before it still counts.
    QTest::newRow("dangling exponent") << "2e" << 2.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    // Only the leading "0" would parse as a decimal, yet the whole row gives 0. A hex prefix
    // therefore contributes nothing beyond that zero.
    QTest::newRow("hex is not read") << "0x10" << 0.0;
    QTest::newRow("nan is not read") << "nan" << 0.0;
}

void TestValues::leadingNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(leadingNumber(text), value);
    // The same rows go through the UTF-8 byte overload, so both entry points must agree.
    QCOMPARE(leadingNumber(text.toUtf8().constData()), value);
}

namespace {

// Every bit of a double, readably: 17 significant digits tell any two values apart.
QString exactly(double v)
{
    // QCOMPARE on two doubles uses a fuzzy comparison. Comparing these 17-digit strings instead
    // makes the check bit-exact.
    return QString::number(v, 'g', 17);
}

} // namespace

void TestValues::decimalValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("tick count") << QByteArray("98852400000") << 98852400000.0;
    QTest::newRow("fraction of a tick") << QByteArray("1000.7") << 1000.7;
    QTest::newRow("offset") << QByteArray("-0.0416666679084301") << -0.0416666679084301;
    QTest::newRow("one tenth") << QByteArray("0.1") << 0.1;
    QTest::newRow("leading point") << QByteArray(".5") << 0.5;
    QTest::newRow("trailing point") << QByteArray("5.") << 5.0;
    QTest::newRow("leading zeros") << QByteArray("000000000000000000012.5") << 12.5;
    QTest::newRow("zero") << QByteArray("0.000") << 0.0;
    QTest::newRow("exponent with sign") << QByteArray("25e+2") << 2500.0;
    QTest::newRow("negative exponent") << QByteArray("125E-3") << 0.125;
    // Beyond the exact arithmetic: more than 15 digits or a power of ten above 22.
    QTest::newRow("2^53 + 1 rounds to even") << QByteArray("9007199254740993") << 9007199254740992.0;
    // The 21 digits must round to the double nearest the full decimal, not to the one nearest a
    // truncated prefix.
    QTest::newRow("many digits") << QByteArray("0.30000000000000004441") << 0.30000000000000004;
    QTest::newRow("1e23") << QByteArray("1e23") << 1e23;
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << 1.7976931348623157e308;
    QTest::newRow("smallest normal") << QByteArray("2.2250738585072014e-308") << 2.2250738585072014e-308;
    QTest::newRow("subnormal") << QByteArray("4.9406564584124654e-324") << 4.9406564584124654e-324;
    // Overflow gives signed infinity (HUGE_VAL) rather than the largest finite double.
    QTest::newRow("too large") << QByteArray("1e400") << HUGE_VAL;
    QTest::newRow("too large, negative") << QByteArray("-2e308") << -HUGE_VAL;
    // Underflow below the smallest subnormal gives zero.
    QTest::newRow("too small") << QByteArray("1e-400") << 0.0;
    // An exponent too long for any integer type must still saturate to infinity, not wrap around.
    QTest::newRow("huge exponent") << QByteArray("1e99999999999999999999") << HUGE_VAL;
    // Not a whole decimal number.
    QTest::newRow("empty") << QByteArray() << 0.0;
    QTest::newRow("point only") << QByteArray(".") << 0.0;
    QTest::newRow("sign only") << QByteArray("-") << 0.0;
    // Unlike the prefix reader, this parser accepts only the whole text as one decimal. A plus
    // sign, blank, trailing text or second point all give 0.
    QTest::newRow("plus sign") << QByteArray("+1") << 0.0;
    QTest::newRow("leading blank") << QByteArray(" 1") << 0.0;
    QTest::newRow("trailing text") << QByteArray("1.5x") << 0.0;
    QTest::newRow("two points") << QByteArray("1.2.3") << 0.0;
    QTest::newRow("decimal comma") << QByteArray("1,5") << 0.0;
    QTest::newRow("hexadecimal") << QByteArray("0x1p3") << 0.0;
    QTest::newRow("infinity") << QByteArray("inf") << 0.0;
    QTest::newRow("not a number") << QByteArray("nan") << 0.0;
}

void TestValues::decimalValues()
{
    // The conversion in use and the one for C++ libraries without std::from_chars for doubles.
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    // The length is passed explicitly, so the view needs no terminator and the empty QByteArray
    // yields a zero-length view.
    const std::string_view view(text.constData(), std::size_t(text.size()));
    // Both conversions must produce the same bits for every row.
    QCOMPARE(exactly(decimalValue(view)), exactly(value));
    QCOMPARE(exactly(decimalValuePortable(view)), exactly(value));
}

void TestValues::decimalValuesIgnoreTheLocale()
{
    // A program-wide locale that writes "1.234,5" must not change how descriptions are read.
    struct German : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // std::locale::global returns the previous global locale, which is kept so it can be restored.
    // The facet is owned by the new locale.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new German));
    const double exact = decimalValuePortable("1.5");
    // With more than 15 digits this input, like 1.5e300 with a power of ten above 22, falls
    // outside the exact arithmetic. It therefore exercises the other conversion path under the
    // comma locale.
    const double streamed = decimalValuePortable("1.0000000000000000000005");
    const double large = decimalValuePortable("1.5e300");
    // The locale is restored before any QCOMPARE. A failing compare returns from the test at once
    // and would otherwise leave the comma locale in place for every later test.
    std::locale::global(before);
    QCOMPARE(exactly(exact), exactly(1.5));
    QCOMPARE(exactly(streamed), exactly(1.0));
    QCOMPARE(exactly(large), exactly(1.5e300));
}

void TestValues::offsets_data()
{
    QTest::addColumn<QString>("fraction");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("pixels");
    // The offset is fraction times frame size: 0.05 * 720 = 36.
    QTest::newRow("0.05 of 720") << "0.05" << 720 << "36";
    // -0.1 * 576 = -57.6, which rounds to -58.
    QTest::newRow("negative") << "-0.1" << 576 << "-58";
    QTest::newRow("half rounds away from zero") << "0.5" << 1 << "1";
    QTest::newRow("negative half") << "-0.5" << 1 << "-1";
    QTest::newRow("zero") << "0" << 720 << "0";
    QTest::newRow("not a number") << "left" << 720 << "0";
    QTest::newRow("no frame size") << "0.3" << 0 << "0";
    // 1e300 * 720 is far outside int range and yields "0" instead of a clamped or wrapped value.
    QTest::newRow("absurdly large") << "1e300" << 720 << "0";
}

void TestValues::offsets()
{
    QFETCH(QString, fraction);
    QFETCH(int, size);
    QFETCH(QString, pixels);
    QCOMPARE(offsetInPixels(fraction, size), pixels);
}

void TestValues::resolutions_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("width");
    QTest::newRow("PAL") << "DVDResolution720x576at25i" << "PAL 720 x 576" << "25i" << 25 << 720;
    // The frame rate text uses a decimal comma, and fps is the rate rounded up to a whole number:
    // 29.97 gives 30.
    QTest::newRow("NTSC") << "DVDResolution720x480at2997i" << "NTSC 720 x 480" << "29,97i" << 30 << 720;
    QTest::newRow("PAL 50p") << "DVDResolution720x576at50p" << "PAL 720 x 576" << "50p" << 50 << 720;
    QTest::newRow("NTSC 59.94p HD") << "DVDResolution1280x720at5994p" << "NTSC 1280 x 720" << "59,94p" << 60 << 1280;
    // Matching ignores letter case in the prefix, the "X" and the "at".
    QTest::newRow("case ignored") << "dvdresolution1920X1080AT25I" << "PAL 1920 x 1080" << "25i" << 25 << 1920;
}

void TestValues::resolutions()
{
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, rate);
    QFETCH(int, fps);
    QFETCH(int, width);
    const Resolution *r = findResolution(value);
    QVERIFY(r);
    QCOMPARE(QString::fromLatin1(r->format), format);
    QCOMPARE(QString::fromLatin1(r->frameRate), rate);
    QCOMPARE(r->fps, fps);
    QCOMPARE(r->width, width);
    // One extra character must make the lookup fail, so the whole value has to match, not merely
    // begin with a known name.
    QCOMPARE(findResolution(value + QStringLiteral("x")), nullptr);
}

void TestValues::verticalAlignment_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("word");
    QTest::newRow("0") << "0" << "TOP";
    QTest::newRow("1") << "1" << "CENTER";
    QTest::newRow("2") << "2" << "BOTTOM";
    // Any value other than 0 or 1 falls back to BOTTOM.
    QTest::newRow("unknown") << "7" << "BOTTOM";
}

void TestValues::verticalAlignment()
{
    QFETCH(QString, value);
    QFETCH(QString, word);
    QCOMPARE(quendrix::verticalAlignment(value), word);
}

void TestValues::marking_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marked");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("printable") << "Hello, W\u00F6rld|2" << "Hello, W\u00F6rld|2";
    // The literal is split because "\x01B" would read B as a further hex digit.
    QTest::newRow("code 1") << QStringLiteral("A\x01" "B") << "A ### 01 ### B";
    // Each control code becomes " ### NN ### ", with the decimal code padded to at least two
    // digits.
    QTest::newRow("NUL") << QString(QChar(0)) << " ### 00 ### ";
    QTest::newRow("tab") << "\t" << " ### 09 ### ";
    QTest::newRow("CR and LF") << "\r\n" << " ### 13 ###  ### 10 ### ";
    QTest::newRow("31") << "\x1f" << " ### 31 ### ";
    // DEL (127) is marked as well, and its three digits show the padding is only a minimum.
    QTest::newRow("DEL") << "\x7f" << " ### 127 ### ";
    // Codes above 127 pass unchanged, including U+0080.
    QTest::newRow("above 127 passes") << QStringLiteral(u"\u0080\u00FF\u20AC") << QStringLiteral(u"\u0080\u00FF\u20AC");
}

void TestValues::marking()
{
    QFETCH(QString, text);
    QFETCH(QString, marked);
    QCOMPARE(CheckNonPrintableChr(text), marked);
}

void TestValues::textTable()
{
    int count = 0;
    const TextEntry *table = quendrix::textTable(&count);
    // The table size and the keys at positions 0 and 16 pin both the entry count and the order of
    // the entries.
    QCOMPARE(count, 139);
    QCOMPARE(QString::fromLatin1(table[0].key), QStringLiteral("App.kDatei"));
    QCOMPARE(QString::fromLatin1(table[16].key), QStringLiteral("SprachModul.OpenButton"));
    // Without a translation every text is its English default, blanks included.
    QCOMPARE(SprachModul::LadeBar_Text1_1(), QStringLiteral("Loading Subtitleclip "));
    QCOMPARE(SprachModul::W1_Text2_2(), QStringLiteral(" Subtitleclips found"));
    QCOMPARE(App::kEditClear(), QStringLiteral("Delete"));
    QCOMPARE(SprachModul::kUnknownDisc(), QStringLiteral("Disc"));
    QCOMPARE(SprachModul::W1_Text15(), QStringLiteral("Output format:"));
    // With no translation loaded, each entry's lookup must return its own English default decoded
    // as UTF-8.
    for (int i = 0; i < count; ++i)
        QCOMPARE(localizedText(table[i].key, table[i].englishDefault), QString::fromUtf8(table[i].englishDefault));
}

// This generates main() with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
