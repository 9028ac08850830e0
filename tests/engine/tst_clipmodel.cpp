// The clip model's per-clip arrays: every field of the table is held, cleared, reserved, dumped
// and built alike, and an array out of step is named.

#include "modelbuilder.h"
#include "modeldump.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::test;

namespace {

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
};

void TestClipModel::everyField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names[i])) << names[i] << i;
}

void TestClipModel::everyField()
{
    QFETCH(QString, name);
    QFETCH(int, column);
    ClipModel m;
    appendClip(m, ClipValues());
    appendClip(m, ClipValues());
    QCOMPARE(clipFieldsOutOfStep(m), QStringList());
    QCOMPARE(clipFieldSizes(m), QList<qsizetype>(fieldNames().size(), 2));
    // Each field has a column of its own in the dump.
    QCOMPARE(clipRows(m).first().split(QChar(0x1f)).size(), fieldNames().size());

    // An array that gains an entry of its own is named, and only it.
    appendTo(m, name);
    QCOMPARE(clipFieldsOutOfStep(m), QStringList{name});
    QCOMPARE(clipFieldSizes(m).at(column), qsizetype(3));

    // Clearing for a load empties it with all the others.
    m.ResetVariables();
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
    c.textAlt = QStringLiteral("Alt|line");
    appendClip(m, c);
    c.textPlain = QStringLiteral("Alt\nline");
    appendClip(m, c);
    QCOMPARE(m.maxID, 3);
    QCOMPARE(m.DVDClipTextAlt, (QList<QString>{"Hello", "Alt|line", "Alt|line"}));
    QCOMPARE(m.DVDClipTextPlain, (QList<QString>{"Hello", "Alt|line", "Alt\nline"}));
    // The default times are those of the default time codes at the default frame rate.
    QCOMPARE(m.DVDStartTicks.first(), qint64(1 * 25 * 1080000));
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
    QCOMPARE(capacities.size(), fieldNames().size());
    for (qsizetype c : capacities)
        QVERIFY2(c >= 1000, "every array has room for the clips reserved");

    // A reset keeps what is not per clip.
    m.myDiscName = QStringLiteral("Disc");
    m.myTrennZeichen = 32;
    m.currentTrackName = QStringLiteral("Main");
    appendClip(m, ClipValues());
    m.ResetVariables();
    QCOMPARE(m.myDiscName, QStringLiteral("Disc"));
    QCOMPARE(m.myTrennZeichen, 32);
    QCOMPARE(m.currentTrackName, QString());
    QCOMPARE(clipFieldSizes(m), QList<qsizetype>(fieldNames().size(), 0));
}

QTEST_GUILESS_MAIN(TestClipModel)
#include "tst_clipmodel.moc"
