// The clip model's per-clip arrays: every field of the table is held, cleared, reserved, dumped
// and built alike, and an array out of step is named.

#include "modelbuilder.h"
#include "modeldump.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::test;

namespace {

// Collects each per-clip array's name in the order forEachClipField visits them. everyField_data
// uses the position in this list as the index into clipFieldSizes, so that function must walk the
// fields in the same order. A fresh model is enough because only the names are read.
QStringList fieldNames()
{
    ClipModel m;
    QStringList names;
    forEachClipField(m, [&](const char *name, auto &) { names << QString::fromLatin1(name); });
    return names;
}

// Appends a default entry to the array called `name` only.
void appendTo(ClipModel &m, const QString &name)
{
    // Only the array whose name equals `name` grows. The lambda's parameter is a deduced
    // reference, so remove_reference_t is needed to reach the array's value_type and append a
    // default element of that array's own type. A name that matches no field appends nothing.
    forEachClipField(m, [&](const char *field, auto &a) {
        if (name == QLatin1String(field))
            a.append(typename std::remove_reference_t<decltype(a)>::value_type());
    });
}

} // namespace

class TestClipModel : public QObject {
    Q_OBJECT
private slots:
    void everyField_data();
    void everyField();
    void builderDefaults();
    void reserveAndReset();
    void takeClips_data();
    void takeClips();
    void characters_data();
    void characters();
};

void TestClipModel::everyField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    const QStringList names = fieldNames();
    // One data row per field, named after it, so a failure names the array. `column` is the
    // field's position, used later to index clipFieldSizes.
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names[i])) << names[i] << i;
}

void TestClipModel::everyField()
{
    QFETCH(QString, name);
    QFETCH(int, column);
    ClipModel m;
    // Two clips added through the builder leave every array at length 2, which is the baseline
    // before one array is pushed out of step.
    appendClip(m, ClipValues());
    appendClip(m, ClipValues());
    QCOMPARE(clipFieldsOutOfStep(m), QStringList());
    QCOMPARE(clipFieldSizes(m), QList<qsizetype>(fieldNames().size(), 2));
    // Each field has a column of its own in the dump.
    QCOMPARE(clipRows(m).first().split(QChar(0x1f)).size(), fieldNames().size());

    // An array that gains an entry of its own is named, and only it.
    appendTo(m, name);
    // Only the extra entry is reported: that array now holds 3 entries and every other array holds
    // 2.
    QCOMPARE(clipFieldsOutOfStep(m), QStringList{name});
    QCOMPARE(clipFieldSizes(m).at(column), qsizetype(3));

    // Clearing for a load empties it with all the others.
    m.ResetVariables();
    // ResetVariables sets maxID back to 0 and empties every array, including the one that was out
    // of step, so all arrays are in step again at size 0.
    QCOMPARE(m.maxID, 0);
    QCOMPARE(clipFieldSizes(m).at(column), qsizetype(0));
    QCOMPARE(clipFieldsOutOfStep(m), QStringList());
}

void TestClipModel::builderDefaults()
{
    ClipModel m;
    ClipValues c;
    c.text = QStringLiteral("Hello");
    appendClip(m, c);
    // When textAlt is empty the builder falls back to text. Because `c` is reused, the textAlt set
    // here also carries into the third clip.
    c.textAlt = QStringLiteral("Alt|line");
    appendClip(m, c);
    // textPlain falls back to textAlt, not to text. That is why the second clip's plain text keeps
    // the pipe ("Alt|line") while only the third clip, which sets textPlain, has the newline.
    c.textPlain = QStringLiteral("Alt\nline");
    appendClip(m, c);
    QCOMPARE(m.maxID, 3);
    QCOMPARE(m.DVDClipTextAlt,
             (QList<QString>{QStringLiteral("Hello"), QStringLiteral("Alt|line"), QStringLiteral("Alt|line")}));
    QCOMPARE(m.DVDClipTextPlain,
             (QList<QString>{QStringLiteral("Hello"), QStringLiteral("Alt|line"), QStringLiteral("Alt\nline")}));
    // The default times are those of the default time codes at the default frame rate.
    QCOMPARE(m.DVDStartTicks.first(), qint64(1 * 25 * 1080000));
    // 25 fps at 1080000 ticks per frame puts 00:00:03:00 at frame 75, which is 81,000,000 ticks.
    // With the start at 27,000,000 ticks, the duration is 54,000,000 ticks.
    QCOMPARE(m.DVDStartTicks.first() + m.DVDDurationTicks.first(), qint64(3 * 25 * 1080000));
    QCOMPARE(m.DVDFps.first(), 25);
    QCOMPARE(m.DVDTcIn.first(), QStringLiteral("00:00:01:00"));
    QCOMPARE(m.DVDTcOut.first(), QStringLiteral("00:00:03:00"));
}

void TestClipModel::reserveAndReset()
{
    ClipModel m;
    m.reserve(1000);
    QList<qsizetype> capacities;
    forEachClipField(m, [&](const char *, auto &a) { capacities << a.capacity(); });
    // An equal count shows the reserve reached every field that forEachClipField walks, not just
    // some of them.
    QCOMPARE(capacities.size(), fieldNames().size());
    for (qsizetype c : capacities)
        QVERIFY2(c >= 1000, "every array has room for the clips reserved");

    // A reset keeps what is not per clip.
    m.myDiscName = QStringLiteral("Disc");
    // The disc name and the separator survive the reset, but currentTrackName is cleared along
    // with the clip arrays.
    m.myTrennZeichen = 32;
    m.currentTrackName = QStringLiteral("Main");
    appendClip(m, ClipValues());
    m.ResetVariables();
    QCOMPARE(m.myDiscName, QStringLiteral("Disc"));
    QCOMPARE(m.myTrennZeichen, 32);
    QCOMPARE(m.currentTrackName, QString());
    QCOMPARE(clipFieldSizes(m), QList<qsizetype>(fieldNames().size(), 0));
}

void TestClipModel::takeClips_data()
{
    QTest::addColumn<int>("clips");
    // Zero clips checks that taking from an empty model yields an empty model and still leaves the
    // source in its reset state.
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

// Taking the clips leaves the model as a reset does, and the model taken holds the clips and
// nothing else.
void TestClipModel::takeClips()
{
    QFETCH(int, clips);
    ClipModel m;
    m.myDiscName = QStringLiteral("Disc");
    m.myTrennZeichen = 32;
    m.currentTrackName = QStringLiteral("Main");
    // Set so the test can show that text held in mySTLSring does not travel with the clips taken.
    m.mySTLSring = QStringLiteral("built");
    ClipValues c;
    for (int i = 0; i < clips; ++i) {
        c.text = QStringLiteral("Clip %1").arg(i);
        appendClip(m, c);
    }
    // The rows and the reset reference are captured first, because takeClips empties `m`. The copy
    // shows what ResetVariables alone would leave, whatever fields it keeps.
    const QStringList rows = clipRows(m);
    ClipModel reset = m;
    reset.ResetVariables();

    const ClipModel taken = m.takeClips();
    QCOMPARE(taken.maxID, clips);
    QCOMPARE(clipRows(taken), rows);
    QCOMPARE(clipFieldsOutOfStep(taken), QStringList());
    // Every field that is not per clip is at its default in the taken model, whatever `m` held.
    QCOMPARE(taken.myDiscName, QString());
    QCOMPARE(taken.myTrennZeichen, ClipModel().myTrennZeichen);
    QCOMPARE(taken.currentTrackName, QString());
    QCOMPARE(taken.mySTLSring, QString());

    // `m` is compared with the reset copy rather than with fixed values, so these checks hold
    // whatever ResetVariables keeps, such as the disc name and the separator.
    QCOMPARE(m.maxID, reset.maxID);
    QCOMPARE(clipFieldSizes(m), clipFieldSizes(reset));
    QCOMPARE(m.myDiscName, reset.myDiscName);
    QCOMPARE(m.myTrennZeichen, reset.myTrennZeichen);
    QCOMPARE(m.currentTrackName, reset.currentTrackName);
    QCOMPARE(m.mySTLSring, reset.mySTLSring);
}

void TestClipModel::characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("lastTwo");
    const QChar high(0xD83D), low(0xDE00); // U+1F600 as a surrogate pair
    // An empty string has length 0, and every call to lastCharacters on it gives an empty string.
    QTest::newRow("empty") << QString() << qsizetype(0) << QString();
    QTest::newRow("ASCII") << "Stream 12" << qsizetype(9) << "12";
    QTest::newRow("one character") << "7" << qsizetype(1) << "7";
    QTest::newRow("Latin-1 and BMP") << QStringLiteral(u"\u00E4\u3000") << qsizetype(2) << QStringLiteral(u"\u00E4\u3000");
    // A surrogate pair is two UTF-16 units but counts as one character, and lastCharacters never
    // splits it.
    QTest::newRow("a pair") << QStringLiteral(u"\U0001F600") << qsizetype(1) << QStringLiteral(u"\U0001F600");
    QTest::newRow("two pairs") << QStringLiteral(u"x\U0001F600\U0001D7D9") << qsizetype(3)
                               << QStringLiteral(u"\U0001F600\U0001D7D9");
    // Three characters: the last two are the whole pair and 'b', and 'a' is dropped.
    QTest::newRow("pair, letter") << QStringLiteral(u"a\U0001F600b") << qsizetype(3) << QStringLiteral(u"\U0001F600b");
    // Surrogates out of pairs count one each.
    QTest::newRow("lone high") << QString(high) + u'a' << qsizetype(2) << QString(high) + u'a';
    // The low surrogate has no high before it, so "ab" plus low counts 3. The last two characters
    // are 'b' and the lone low.
    QTest::newRow("lone low at the end") << QStringLiteral("ab") + low << qsizetype(3) << QString(u'b') + low;
    QTest::newRow("low before high") << QString(low) + high << qsizetype(2) << QString(low) + high;
    // The first high is followed by another high, so it stands alone. The second high pairs with
    // the low, giving 2 characters, and lastCharacters(…, 2) covers all three units.
    QTest::newRow("high, high, low") << QString(high) + high + low << qsizetype(2) << QString(high) + high + low;
}

void TestClipModel::characters()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, length);
    QFETCH(QString, lastTwo);
    QCOMPARE(lengthInCharacters(text), length);
    QCOMPARE(lastCharacters(text, 2), lastTwo);
    // Asking for zero characters gives an empty string. Asking for more characters than the text
    // holds returns the whole text.
    QCOMPARE(lastCharacters(text, 0), QString());
    QCOMPARE(lastCharacters(text, 100), text);
}

QTEST_GUILESS_MAIN(TestClipModel)
#include "tst_clipmodel.moc"
