// The load window from the first byte to the last: shown and given time to paint before the reader
// starts, moved on by how far the reader has come, and kept painting while the tree parser works.

#include "engine.h"
#include "fixturebuilder.h"
#include "parsegate.h"
#include "recordinghost.h"

#include <QtTest>

#include <algorithm>


using namespace quendrix;
using namespace quendrix::fixture;
using quendrix::test::ParseGate;

namespace {

constexpr qint64 kMB = 1 << 20;

// One thing the host was told, with the number of clips in the model at that moment.
struct Event {
    enum Kind { Show, Yield } kind;
    ProgressState state; // the state last shown, for a yield
    int clips = 0;
};

// Records shows and yields in their order, each with the model's clip count then.
class OrderHost : public test::RecordingHost {
public:
    const ClipModel *model = nullptr;
    QList<Event> events;
    std::function<void()> onYield;

    void show(ProgressWindow w, const ProgressState &s) override
    {
        RecordingHost::show(w, s);
        if (w == ProgressWindow::Loading) {
            last_ = s;
            events.append({Event::Show, s, model->maxID});
        }
    }
    void yield() override
    {
        RecordingHost::yield();
        events.append({Event::Yield, last_, model->maxID});
        if (onYield)
            onYield();
    }

    // The values shown with `maximum`, in order.
    QList<qint64> valuesAt(qint64 maximum) const
    {
        QList<qint64> values;
        for (const Event &e : events)
            if (e.kind == Event::Show && e.state.maximum == maximum)
                values.append(e.state.value);
        return values;
    }

private:
    ProgressState last_;
};

// A description of about `megabytes` MB in one stream of ordinary clips.
QByteArray descriptionOf(int megabytes)
{
    QList<Clip> clips;
    const QByteArray one = writeDescription(singleStream({textClip("x")}));
    const QByteArray two = writeDescription(singleStream({textClip("x"), textClip("x")}));
    const qint64 perClip = two.size() - one.size() + 60;
    for (qint64 i = 0; i < megabytes * kMB / perClip; ++i)
        clips.append(textClip("A subtitle line of ordinary length, as most of them are.", 25 + 100 * i));
    return writeDescription(singleStream(clips));
}

enum class Source { Buffer, File };

struct Load {
    explicit Load(bool streaming) : engine(host, host, &host)
    {
        host.model = &engine.model();
        engine.setYieldInterval(0);
        engine.setStreamingReader(streaming);
    }
    LoadResult run(const QByteArray &xml, Source source)
    {
        if (source == Source::Buffer)
            return engine.loadBuffer(xml, QStringLiteral("t.dspDisc"));
        const QString path = dir.filePath(QStringLiteral("t.dspDisc"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        return engine.loadFile(path);
    }
    QTemporaryDir dir;
    OrderHost host;
    Engine engine;
};

} // namespace

Q_DECLARE_METATYPE(Source)

class TestLoadProgress : public QObject {
    Q_OBJECT
private slots:
    void shownBeforeTheFirstStep_data();
    void shownBeforeTheFirstStep();
    void readingMovesTheBar_data();
    void readingMovesTheBar();
    void walkReachesTheEnd_data();
    void walkReachesTheEnd();
    void treeParseLeavesTheThreadFree_data();
    void treeParseLeavesTheThreadFree();
    void manyClipsReleasedAfterTheWindowShows_data();
    void manyClipsReleasedAfterTheWindowShows();
};

namespace {
void addReadersAndSources()
{
    QTest::addColumn<bool>("streaming");
    QTest::addColumn<Source>("source");
    QTest::newRow("stream, buffer") << true << Source::Buffer;
    QTest::newRow("stream, file") << true << Source::File;
    QTest::newRow("tree, buffer") << false << Source::Buffer;
    QTest::newRow("tree, file") << false << Source::File;
}
} // namespace

void TestLoadProgress::shownBeforeTheFirstStep_data()
{
    addReadersAndSources();
}

// The window shows its opening texts with a busy bar and the host gets control before the reader
// has read anything or the model holds a clip.
void TestLoadProgress::shownBeforeTheFirstStep()
{
    QFETCH(bool, streaming);
    QFETCH(Source, source);
    Load l(streaming);
    QVERIFY(l.run(descriptionOf(1), source).ok());
    QVERIFY(l.host.events.size() >= 2);
    const Event &shown = l.host.events.at(0);
    QCOMPARE(shown.kind, Event::Show);
    QCOMPARE(shown.state.title, QStringLiteral("Loading Item-Description"));
    QCOMPARE(shown.state.text, QStringLiteral("Please stay tuned, analyze XML-File"));
    QCOMPARE(shown.state.hint, QStringLiteral("With extensive projects it can quite take a few minutes."));
    QCOMPARE(shown.state.maximum, 0);
    QCOMPARE(shown.state.value, 0);
    QCOMPARE(shown.clips, 0);
    const Event &yielded = l.host.events.at(1);
    QCOMPARE(yielded.kind, Event::Yield);
    QCOMPARE(yielded.clips, 0);
    QCOMPARE(yielded.state.maximum, 0);
}

void TestLoadProgress::readingMovesTheBar_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("megabytes");
    QTest::newRow("buffer, 3 MB") << Source::Buffer << 3;
    QTest::newRow("file, 3 MB") << Source::File << 3;
    QTest::newRow("file, 8 MB") << Source::File << 8;
}

// The streaming reader's bar counts the bytes read out of the whole: it starts within the first
// megabyte, moves on at least once every megabyte, never back, and ends at the size.
void TestLoadProgress::readingMovesTheBar()
{
    QFETCH(Source, source);
    QFETCH(int, megabytes);
    const QByteArray xml = descriptionOf(megabytes);
    Load l(true);
    QVERIFY(l.run(xml, source).ok());
    const QList<qint64> read = l.host.valuesAt(xml.size());
    QVERIFY(QSet<qint64>(read.cbegin(), read.cend()).size() >= megabytes);
    QVERIFY(read.first() > 0);
    QVERIFY(read.first() <= kMB);
    for (qsizetype i = 1; i < read.size(); ++i) {
        QVERIFY2(read[i] >= read[i - 1], qPrintable(QStringLiteral("step %1").arg(i)));
        QVERIFY2(read[i] - read[i - 1] <= kMB, qPrintable(QStringLiteral("step %1").arg(i)));
    }
    QCOMPARE(read.last(), qint64(xml.size()));
    // Every reported step gave the host control.
    for (qsizetype i = 0; i + 1 < l.host.events.size(); ++i)
        if (l.host.events[i].kind == Event::Show && l.host.events[i].state.maximum == xml.size())
            QCOMPARE(l.host.events[i + 1].kind, Event::Yield);
}

void TestLoadProgress::walkReachesTheEnd_data()
{
    addReadersAndSources();
}

// After reading, the bar counts clips against the candidates less two (as the walk always did), by
// steps, up to every clip loaded.
void TestLoadProgress::walkReachesTheEnd()
{
    QFETCH(bool, streaming);
    QFETCH(Source, source);
    Load l(streaming);
    const LoadResult r = l.run(descriptionOf(1), source);
    QVERIFY(r.ok());
    QVERIFY(r.clips > 100);
    const QList<qint64> walked = l.host.valuesAt(r.matches - 2);
    QVERIFY(!walked.isEmpty());
    for (qsizetype i = 1; i < walked.size(); ++i)
        QVERIFY(walked[i] >= walked[i - 1]);
    QCOMPARE(walked.last(), qint64(r.clips));
    QCOMPARE(l.host.closed, QList<ProgressWindow>{ProgressWindow::Loading});
    // The tree walk shows each clip as it goes; the streaming reader has its clips once the bytes
    // are read.
    if (!streaming)
        QCOMPARE(walked.first(), qint64(1));
}

void TestLoadProgress::treeParseLeavesTheThreadFree_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("streamingFirst");
    QTest::newRow("buffer") << Source::Buffer << false;
    QTest::newRow("file") << Source::File << false;
    // A comment at the end: the streaming reader gives up there and the tree parser loads it all.
    QTest::newRow("file the stream gives up on") << Source::File << true;
}

// The tree parser runs beside the loading thread, which meanwhile keeps giving its host control
// with the busy bar; the load ends as it always did.
void TestLoadProgress::treeParseLeavesTheThreadFree()
{
    QFETCH(Source, source);
    QFETCH(bool, streamingFirst);
    QByteArray xml = descriptionOf(1);
    if (streamingFirst)
        xml += "<!-- written by hand -->\n";
    ParseGate gate;
    Load l(streamingFirst);
    l.host.onYield = [&gate] { gate.yielded(); };
    const LoadResult r = l.run(xml, source);
    QVERIFY(r.ok());
    QCOMPARE(gate.parsedOnLoadingThread(), false);
    QCOMPARE(gate.held(), true);
    QCOMPARE(gate.yieldedWhileHeld(), true);
    const QList<qint64> walked = l.host.valuesAt(r.matches - 2);
    QVERIFY(!walked.isEmpty());
    QCOMPARE(walked.last(), qint64(r.clips));
}

void TestLoadProgress::manyClipsReleasedAfterTheWindowShows_data()
{
    addReadersAndSources();
}

// A load after one of many clips shows its window while the old clips are still there; the next
// time the window is shown and the host gets control the model is empty, and it never holds the
// old clips again.
void TestLoadProgress::manyClipsReleasedAfterTheWindowShows()
{
    QFETCH(bool, streaming);
    QFETCH(Source, source);
    QList<Clip> clips;
    for (int i = 0; i < 21000; ++i)
        clips.append(textClip("Line", 25 + 100 * i));
    const QByteArray many = writeDescription(singleStream(clips));
    Load l(streaming);
    QCOMPARE(l.run(many, source).clips, 21000);
    l.host.events.clear();
    const LoadResult second = l.run(descriptionOf(1), source);
    QCOMPARE(second.status, LoadStatus::Ok);

    const QList<Event> &e = l.host.events;
    QStringList opening;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, e.size()); ++i)
        opening << QStringLiteral("%1 %2 %3")
                       .arg(e[i].kind == Event::Show ? QStringLiteral("show") : QStringLiteral("yield"),
                            e[i].state.text)
                       .arg(e[i].clips);
    const QString text = QStringLiteral("Please stay tuned, analyze XML-File");
    QCOMPARE(opening, (QStringList{QStringLiteral("show %1 21000").arg(text),
                                   QStringLiteral("yield %1 21000").arg(text),
                                   QStringLiteral("show %1 0").arg(text),
                                   QStringLiteral("yield %1 0").arg(text)}));
    int most = 0;
    for (qsizetype i = 2; i < e.size(); ++i)
        most = std::max(most, e[i].clips);
    QCOMPARE(most, second.clips);
}

QTEST_GUILESS_MAIN(TestLoadProgress)
#include "tst_loadprogress.moc"
