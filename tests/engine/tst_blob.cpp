// Cutting the clip texts, the font name and the alignment out of the archived clip values.

#include "fixturebuilder.h"
#include "model/blob.h"

#include <QtTest>

using namespace quendrix;
using fixture::ByteOrder;

namespace {

// A text archive's header up to and including the "+" type byte (74 bytes, "+" at the end).
QByteArray headerUpToPlus(ByteOrder order)
{
    // Builds a whole archive around a one-byte text and cuts it just after the first '+', so a row
    // can append its own length form, body and tail().
    QByteArray a = fixture::textArchive("x", order);
    return a.left(a.indexOf('+') + 1);
}

QByteArray tail()
{
    // The size 25 counts the 13 bytes before "NSDictionary" and its 12 letters, so the whole
    // literal is kept.
    return QByteArray("\x86\x84\x02iI\x01\x01\x92\x84\x84\x84\x0CNSDictionary", 25);
}

} // namespace

// Qt Test runs each slot once per row that its _data twin adds, and QFETCH reads that row's
// columns by name.
class TestBlob : public QObject {
    Q_OBJECT
private slots:
    void archivedTexts_data();
    void archivedTexts();
    void lengthForms_data();
    void lengthForms();
    void fixedOffsetText_data();
    void fixedOffsetText();
    void alignment_data();
    void alignment();
    void font_data();
    void font();
    void base64();
    void base64Forms_data();
    void base64Forms();
};

void TestBlob::archivedTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("order");
    // Every row is added once per byte order, 0 little-endian and 1 big-endian, so the same texts
    // check both readings of a length.
    for (int order : {0, 1}) {
        const char *o = order ? "big" : "little";
        QTest::addRow("short, %s", o) << QByteArray("Hello") << order;
        // The sizes sit on either side of 127 and, with 70000, above 65535, the most a 16-bit
        // count holds, so both short and long length forms are written and read.
        QTest::addRow("127 bytes, %s", o) << QByteArray(127, 'a') << order;
        QTest::addRow("128 bytes, %s", o) << QByteArray(128, 'b') << order;
        // 150 repeats of a two-byte UTF-8 sequence make 300 bytes but 150 characters, so the
        // archived length counts bytes while the expected QString holds 150 characters.
        QTest::addRow("300 bytes of UTF-8, %s", o) << QByteArray("\xC3\xA4").repeated(150) << order;
        QTest::addRow("70000 bytes, %s", o) << QByteArray(70000, 'c') << order;
    }
}

// Writes each text with the fixture in the row's byte order and reads it back through its length
// field.
void TestBlob::archivedTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, order);
    const QByteArray blob = fixture::textArchive(text, order ? ByteOrder::Big : ByteOrder::Little);
    // The expected value is the bytes decoded as UTF-8, unchanged, so no row here holds CR, LF or
    // control bytes, which lengthForms shows being rewritten.
    QCOMPARE(clipTextLengthPrefixed(blob), QString::fromUtf8(text));
}

// Each blob is built by hand from headerUpToPlus(), a length form, a body and tail(), so the bytes
// after the '+' can be any form a row needs.
void TestBlob::lengthForms_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain"); // empty: the same as text
    const QByteArray be = headerUpToPlus(ByteOrder::Big);
    const QByteArray le = headerUpToPlus(ByteOrder::Little);
    const QByteArray body(200, 'z');
    // 0x81 announces a 16-bit length; big-endian 00 C8 reads as 200, exactly the 200 'z' bytes of
    // the body.
    QTest::newRow("129 0 200") << be + QByteArray("\x81\x00\xC8", 3) + body + tail() << QString(200, u'z') << "";
    // The same 16-bit length with its bytes swapped: little-endian C8 00 is again 200.
    QTest::newRow("16-bit, little-endian") << le + QByteArray("\x81\xC8\x00", 3) + body + tail() << QString(200, u'z')
                                           << "";
    // 0x82 announces a 32-bit length, here 200 in four big-endian bytes.
    QTest::newRow("32-bit, big-endian") << be + QByteArray("\x82\x00\x00\x00\xC8", 5) + body + tail()
                                        << QString(200, u'z') << "";
    QTest::newRow("32-bit, little-endian") << le + QByteArray("\x82\xC8\x00\x00\x00", 5) + body + tail()
                                           << QString(200, u'z') << "";
    // A length past the end of the blob falls back to the end marker.
    QTest::newRow("length past the end") << be + QByteArray("\x7F") + "Short" + tail() << "Short" << "";
    // 0x83 is no length form the reader knows, yet the text still comes out whole, read up to the
    // end marker.
    QTest::newRow("unknown length marker") << be + QByteArray("\x83") + "Odd" + tail() << "Odd" << "";
    // Without a '+' there is no text start, so every reading is empty.
    QTest::newRow("no plus") << QByteArray("abcdefNSDictionary") << "" << "";
    // A '+' as the last byte leaves no length byte after it, and the result is empty.
    QTest::newRow("plus at the end") << QByteArray("abc+") << "" << "";
    // CR and LF each become one bar, so a CR LF pair gives two; the plain reading keeps the bytes
    // as they were.
    QTest::newRow("CR LF become bars") << be + QByteArray("\x04") + "a\r\nb" + tail() << "a||b" << "a\r\nb";
    QTest::newRow("lone CR and LF") << be + QByteArray("\x05") + "a\rb\nc" + tail() << "a|b|c" << "a\rb\nc";
    // NUL shows as its two-digit code between ### marks; the sizes 1 and 3 keep the zero bytes
    // inside the literals.
    QTest::newRow("NUL is marked") << be + QByteArray("\x03", 1) + QByteArray("a\0b", 3) + tail() << "a ### 00 ### b"
                                   << QStringView(u"a\0b", 3).toString();
    // Tab and DEL are marked the same way with their decimal codes, 09 and 127, while the blanks
    // beside them stay.
    QTest::newRow("tab and DEL are marked") << be + QByteArray("\x04") + "\t \x7F " + tail()
                                            << " ### 09 ###   ### 127 ###  " << "\t \x7F ";
    // Leading and trailing blanks survive in this reading, unlike clipTextFixed, which trims them.
    QTest::newRow("blanks kept") << be + QByteArray("\x05") + "  x  " + tail() << "  x  " << "";
}

void TestBlob::lengthForms()
{
    QFETCH(QByteArray, blob);
    QFETCH(QString, text);
    QFETCH(QString, plain);
    if (plain.isEmpty())
        plain = text;
    QCOMPARE(clipTextLengthPrefixed(blob), text);
    QCOMPARE(clipTextLengthPrefixedPlain(blob), plain);
    // The marked reading equals the plain reading passed through clipLineText.
    QCOMPARE(clipLineText(plain), text);
    // Decoded from the Base64 value, all three texts of a clip come from the one blob.
    DecodedBlobs d;
    // decodeTextBlob takes Base64 as a C string and fills d, so the raw blob is encoded first.
    decodeTextBlob(blob.toBase64().constData(), d);
    QCOMPARE(d.clipTextAlt, text);
    QCOMPARE(d.clipTextPlain, plain);
    // The third text is compared to clipTextFixed of the same blob, so it must match that reading
    // whether it is empty or not.
    QCOMPARE(d.clipText, clipTextFixed(blob));
}

// Rows for clipTextFixed, which takes the text from byte 74 up to 12 bytes before "NSDictionary",
// trims ASCII white space and turns line breaks into bars.
void TestBlob::fixedOffsetText_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QString>("text");
    QTest::newRow("archived") << fixture::textArchive("  Two\nlines ", ByteOrder::Big) << "Two|lines";
    // Without the marker there is no end, so the result is empty even though text sits at byte 74.
    QTest::newRow("no NSDictionary") << QByteArray(74, 'x') + "Hello" + QByteArray(12, 'y') << "";
    // 60 bytes end before byte 74, where the text would start.
    QTest::newRow("too short") << QByteArray(60, 'x') << "";
    // The marker begins two bytes after byte 74, closer than the 12 bytes the end is measured back
    // by, so no text is found.
    QTest::newRow("marker too early") << QByteArray(74, 'x') + "abNSDictionary" << "";
    // 74 + 2 + 12 puts the marker at byte 88; 12 back gives the end at 76, so bytes 74 and 75 are
    // the text.
    QTest::newRow("exactly 12 bytes before") << QByteArray(74, 'x') + "Hi" + QByteArray(12, 'y') + "NSDictionary"
                                             << "Hi";
    // Only ASCII white space is trimmed: a no-break or an ideographic space is text.
    QTest::newRow("only a no-break space") << fixture::textArchive("\xC2\xA0", ByteOrder::Big)
                                           << QStringLiteral(u"\u00A0");
    // The same holds in the other byte order, and for U+3000 as for U+00A0.
    QTest::newRow("only an ideographic space") << fixture::textArchive("\xE3\x80\x80", ByteOrder::Little)
                                               << QStringLiteral(u"\u3000");
    QTest::newRow("no-break spaces around a word") << fixture::textArchive(" \xC2\xA0x\xC2\xA0\t", ByteOrder::Big)
                                                   << QStringLiteral(u"\u00A0x\u00A0");
    // Tab, vertical tab, form feed and blank are all trimmed from both ends.
    QTest::newRow("ASCII white space") << fixture::textArchive("\t\v\f  x \f\v\t", ByteOrder::Big) << "x";
    QTest::newRow("only ASCII white space") << fixture::textArchive(" \t ", ByteOrder::Big) << "";
    // Line breaks are bars before the trim, so they stay.
    QTest::newRow("line breaks at the ends") << fixture::textArchive("\n x \r", ByteOrder::Big) << "| x |";
    // Unicode counts NEL as white space, yet it stays, because the trim looks only at ASCII white
    // space.
    QTest::newRow("NEL is no ASCII white space") << fixture::textArchive("\xC2\x85", ByteOrder::Big)
                                                 << QStringLiteral(u"\u0085");
}

void TestBlob::fixedOffsetText()
{
    QFETCH(QByteArray, blob);
    QFETCH(QString, text);
    // clipTextFixed reads the raw bytes, with no Base64 step.
    QCOMPARE(clipTextFixed(blob), text);
}

void TestBlob::alignment_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QString>("align");
    // The int given to attributeArchive picks the alignment: 0 LEFT, 1 RIGHT, 2 CENTER, and 3
    // (justified) reads back as LEFT.
    QTest::newRow("left") << fixture::attributeArchive("Arial", 0, ByteOrder::Big) << "LEFT";
    QTest::newRow("right") << fixture::attributeArchive("Arial", 1, ByteOrder::Little) << "RIGHT";
    QTest::newRow("centre") << fixture::attributeArchive("Arial", 2, ByteOrder::Big) << "CENTER";
    QTest::newRow("justified") << fixture::attributeArchive("Arial", 3, ByteOrder::Big) << "LEFT";
    // Without the marker the fourth byte is taken as the alignment, and 2 gives CENTER as it does
    // through the archive.
    QTest::newRow("no marker, byte 4 is 2") << QByteArray("abc\x02xyz") << "CENTER";
    // Too short for a fourth byte, so the default LEFT comes back.
    QTest::newRow("no marker, short") << QByteArray("ab") << "LEFT";
    // Nothing follows the marker, so the alignment byte is missing and LEFT comes back.
    QTest::newRow("marker at the end") << QByteArray("xxCC@S") << "LEFT";
}

void TestBlob::alignment()
{
    QFETCH(QByteArray, blob);
    QFETCH(QString, align);
    QCOMPARE(horizontalAlignment(blob), align);
}

void TestBlob::font_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QString>("font");
    QTest::newRow("archived") << fixture::attributeArchive("Helvetica Neue", 2, ByteOrder::Big) << "Helvetica Neue";
    QTest::newRow("archived, little-endian") << fixture::attributeArchive("Arial", 2, ByteOrder::Little) << "Arial";
    // The length byte sits at offset 21, after the 7 bytes "NSFont\x1e" and 14 filler bytes; the
    // name starts 6 bytes later, past 5 more filler bytes.
    QByteArray x = QByteArray("NSFont\x1e") + QByteArray(14, 'p') + char(10) + QByteArray(5, 'q');
    x += QByteArray("AB\0CD\0EFGH", 10);
    // Length 10 yields 8 name bytes, AB, zero, CD, zero, EF; the zeros are dropped, giving ABCDEF,
    // and GH stay unread.
    QTest::newRow("length 10, zero bytes dropped") << x << "ABCDEF";
    // Length 5 again reads two fewer, the three bytes that follow, decoded as Mac Roman rather
    // than UTF-8 or Latin-1.
    QTest::newRow("Mac Roman") << QByteArray("NSFont\x1e") + QByteArray(14, 'p') + char(5) + QByteArray(5, 'q') + "\x8A\xA5\x8E"
                               << QStringLiteral(u"\u00E4\u2022\u00E9");
    // Length 2 leaves no name bytes, so the result is empty though 20 filler bytes follow.
    QTest::newRow("length below 3") << QByteArray("NSFont\x1e") + QByteArray(14, 'p') + char(2) + QByteArray(20, 'q') << "";
    // The marker alone, with no length byte, gives an empty name.
    QTest::newRow("too short") << QByteArray("NSFont\x1e") << "";
}

void TestBlob::font()
{
    QFETCH(QByteArray, blob);
    QFETCH(QString, font);
    QCOMPARE(fontName(blob), font);
}

// Both clip values are built little-endian and passed as Base64, the text one wrapped and
// indented.
void TestBlob::base64()
{
    const QByteArray text = fixture::textArchive("Hi there", ByteOrder::Little);
    const QByteArray attributes = fixture::attributeArchive("Arial", 1, ByteOrder::Little);
    // Base64 as property-list writers wrap it, and as a damaged file may hold it.
    const QByteArray wrapped = "\n\t\t" + text.toBase64().insert(20, "\n\t\t") + "\n\t";
    // decodeClipBlobs takes the text value and the attribute value, both Base64, and fills the
    // texts, the font and the alignment in one call.
    const DecodedBlobs d = decodeClipBlobs(wrapped.constData(), attributes.toBase64().constData());
    QCOMPARE(d.clipText, QStringLiteral("Hi there"));
    QCOMPARE(d.clipTextAlt, QStringLiteral("Hi there"));
    QCOMPARE(d.fontName, QStringLiteral("Arial"));
    QCOMPARE(d.horzAlign, QStringLiteral("RIGHT"));
    // A text value with no Base64 digits and an empty attribute value give an empty text and the
    // default alignment LEFT.
    const DecodedBlobs junk = decodeClipBlobs("%%% not base64 %%%", "");
    QCOMPARE(junk.clipText, QString());
    QCOMPARE(junk.horzAlign, QStringLiteral("LEFT"));
}

void TestBlob::base64Forms_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    // All 256 byte values in order, so every byte value must come back unchanged.
    const QByteArray all = [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }();
    QTest::newRow("every byte value") << all.toBase64() << all;
    QTest::newRow("one padding") << QByteArray("YWI=") << QByteArray("ab");
    QTest::newRow("two paddings") << QByteArray("YQ==") << QByteArray("a");
    QTest::newRow("no padding") << QByteArray("YQ") << QByteArray("a");
    // After YWJj gives abc, the lone Z carries 6 bits, too few for a byte, and is dropped.
    QTest::newRow("a lone sixth of a byte") << QByteArray("YWJjZ") << QByteArray("abc");
    QTest::newRow("wrapped and indented") << QByteArray("\n\t\tYWJj\r\n\t\tZGVm\n\t") << QByteArray("abcdef");
    QTest::newRow("padding in the middle") << QByteArray("YQ==YWI=") << QByteArray("a\x06\x16");
    // '-' and '_' lie outside the standard alphabet and are skipped like any other byte, leaving
    // YWJj.
    QTest::newRow("URL alphabet is not Base64") << QByteArray("-_-_YWJj") << QByteArray("abc");
    // Both bytes of the UTF-8 sequence are above 127 and skipped, so the digits on either side
    // join up.
    QTest::newRow("bytes above 127") << QByteArray("YW\xC3\xA4Jj") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray("") << QByteArray();
    QTest::newRow("nothing of the alphabet") << QByteArray("%%% ??? ***") << QByteArray();
    QTest::newRow("long indentation between lines")
        << "YWJj\n" + QByteArray(20, '\t') + "ZGVm\r\n" + QByteArray(40, ' ') + "Z2hp" << QByteArray("abcdefghi");
    // The '=', the two bytes above 127 and DEL inside the long runs of tabs are all skipped with
    // them.
    QTest::newRow("a long run with padding and bytes above 127 in it")
        << "YWJj\n" + QByteArray(17, '\t') + "=\xC3\xA4\x7F" + QByteArray(17, '\t') + "ZGVm" << QByteArray("abcdef");
    QTest::newRow("control bytes between the digits of a group")
        << "YW" + QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F") + "Jj"
        << QByteArray("abc");
    // Builds 41 copies of YWJj, each followed by 0 to 40 gap characters, and expects abc 41 times.
    const auto runsOfEveryLength = [](char gap) {
        QByteArray text, bytes;
        for (int n = 0; n <= 40; ++n) {
            text += "YWJj" + QByteArray(n, gap);
            bytes += "abc";
        }
        return std::pair{text, bytes};
    };
    QTest::newRow("runs of blanks of every length") << runsOfEveryLength(' ').first << runsOfEveryLength(' ').second;
    QTest::newRow("runs of line ends of every length") << runsOfEveryLength('\n').first << runsOfEveryLength('\n').second;
    // ZA after abc holds 12 bits, enough for one byte, d; the trailing tabs add nothing.
    QTest::newRow("a long run at the end") << "YWJjZA" + QByteArray(33, '\t') << QByteArray("abcd");
}

// Each row is checked against an exact byte list and against Qt's decoder.
void TestBlob::base64Forms()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(fromBase64(text.constData()), bytes);
    // The same reading as Qt's own decoder with its default options.
    QCOMPARE(fromBase64(text.constData()), QByteArray::fromBase64(text));
}

QTEST_GUILESS_MAIN(TestBlob)
#include "tst_blob.moc"
