// FFmpeg reads what Quendrix writes: every stream of the example disc and of a description with
// every frame rate, saved as SubRip, WebVTT, ASS and STL, read back by Debian's ffmpeg. The text
// formats give one cue per text clip that covers a frame, starting and ending less than one unit
// (1 ms, 10 ms for ASS, whose times are centiseconds) before the first frame at or after the
// clip's start and end; STL gives one event per clip line at its time codes, read the way FFmpeg
// reads them (frames taken as hundredths of a second).

#include "engine.h"
#include "fixturebuilder.h"
#include "formats/cues.h"
#include "formats/outputformat.h"
#include "output/scriptfile.h"
#include "recordinghost.h"
#include "model/values.h"
#include "stl/stlbuilder.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace quendrix;
using namespace quendrix::test;

namespace {

constexpr qint64 kSecond = 27000000;

// One event as FFmpeg read it, or as it should be: start and end in milliseconds.
struct Event {
    double start = 0;
    double end = 0;
    bool operator<(const Event &o) const { return start < o.start || (start == o.start && end < o.end); }
};

// What `ffmpeg` made of a file: the events, or why it could not read it.
struct Read {
    QList<Event> events;
    QString error;
};

// Runs ffmpeg's demuxer `demuxer` on `path` and lists the packets it gives, in milliseconds.
Read readWithFfmpeg(const QString &ffmpeg, const QString &demuxer, const QString &path)
{
    QProcess p;
    p.start(ffmpeg, {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                     demuxer, QStringLiteral("-i"), path, QStringLiteral("-map"), QStringLiteral("0"),
                     QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("framecrc"),
                     QStringLiteral("-")});
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1))
        return {{}, QStringLiteral("ffmpeg did not run: ") + p.errorString()};
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !err.isEmpty())
        return {{}, QStringLiteral("ffmpeg failed (%1): %2").arg(p.exitCode()).arg(err)};
    Read read;
    double unit = 0; // milliseconds per tick of the stream's time base
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("#tb 0: "))) {
            const QStringList tb = line.mid(7).trimmed().split(u'/');
            unit = 1000.0 * tb.value(0).toDouble() / tb.value(1).toDouble();
        } else if (!line.startsWith(u'#')) {
            const QStringList f = line.split(u',');
            if (f.size() < 4 || unit <= 0)
                return {{}, QStringLiteral("unexpected ffmpeg line: ") + line};
            const double pts = f[2].trimmed().toDouble() * unit;
            read.events.append({pts, pts + f[3].trimmed().toDouble() * unit});
        }
    }
    std::sort(read.events.begin(), read.events.end());
    return read;
}

// Milliseconds of an STL time code as FFmpeg reads it: the frames as hundredths of a second.
double stlMilliseconds(const QString &timeCode)
{
    const QStringList f = timeCode.split(u':');
    return ((f[0].toDouble() * 60 + f[1].toDouble()) * 60 + f[2].toDouble()) * 1000 + f[3].toDouble() * 10;
}

// The events a stream's file must give in `format`.
QList<Event> expectedEvents(const ClipModel &m, const QList<int> &clips, const QString &format)
{
    QList<Event> events;
    for (int i : clips) {
        if (format == u"stl") {
            const Event e{stlMilliseconds(m.DVDTcIn[i]), stlMilliseconds(m.DVDTcOut[i])};
            if (hasGraphicLine(m, i))
                events.append(e);
            if (hasTextLine(m, i))
                events.append(e);
        } else if (hasTextLine(m, i) && !cueLines(m.DVDClipTextPlain[i]).isEmpty()) {
            // The times of the frames the clip starts and ends on.
            const double frame = double(ticksPerFrame(m.DVDFps[i]));
            const double start = double(qMax<qint64>(m.DVDStartTicks[i], 0));
            const double startFrame = std::ceil(start / frame);
            const double endFrame = std::ceil((start + double(m.DVDDurationTicks[i])) / frame);
            if (endFrame > startFrame)
                events.append({startFrame * frame / 27000.0, endFrame * frame / 27000.0});
        }
    }
    std::sort(events.begin(), events.end());
    return events;
}

fixture::Clip clip(qint64 start, qint64 duration, const QByteArray &text)
{
    fixture::Clip c;
    c.startTicks = start;
    c.durationTicks = duration;
    c.text = text;
    return c;
}

fixture::Track track(const QString &name, const QString &resolution, qint64 frame)
{
    fixture::Track t;
    t.name = name;
    t.resolution = resolution;
    fixture::Stream s;
    // Times on frames, between frames, at half milliseconds and centiseconds, past an hour.
    s.clips << clip(kSecond, 2 * kSecond, "First") << clip(3 * kSecond + 13500, 27000 * 1500 + 13499, "Two\nlines")
            << clip(1800 * frame, 45 * frame, "  Blanks  ") << clip(5 * kSecond + 135000, 270000 * 77, "Centiseconds");
    fixture::Clip picture = clip(9 * kSecond, kSecond, "");
    picture.graphic = QStringLiteral("\"/Volumes/Disc/picture.tif\"");
    s.clips << picture;
    fixture::Clip both = clip(10 * kSecond, kSecond, "Picture and text");
    both.graphic = QStringLiteral("/Volumes/Disc/both.tif");
    both.vertAlign = QStringLiteral("0");
    both.align = 0;
    s.clips << both;
    fixture::Clip faded = clip(11 * kSecond, 3 * kSecond, "Faded & <escaped>");
    faded.fadeIn = QStringLiteral("12");
    faded.fadeOut = QStringLiteral("7");
    faded.vertAlign = QStringLiteral("1");
    faded.align = 1;
    faded.font = "Helvetica";
    s.clips << faded << clip(108000 * frame + 17, 2 * kSecond, "An hour of time code later");
    t.streams << s;
    fixture::Stream pictures;
    pictures.id = QStringLiteral("2");
    pictures.language = QStringLiteral("German");
    pictures.clips << picture;
    t.streams << pictures;
    return t;
}

// Four tracks, one per frame rate, and one of a resolution outside the table.
fixture::Description everyFrameRate()
{
    fixture::Description d;
    d.discName = QStringLiteral("Frame Rates");
    d.tracks << track(QStringLiteral("PAL"), QStringLiteral("DVDResolution720x576at25i"), 1080000)
             << track(QStringLiteral("NTSC"), QStringLiteral("DVDResolution720x480at2997i"), 900900)
             << track(QStringLiteral("HD 50"), QStringLiteral("DVDResolution1280x720at50p"), 540000)
             << track(QStringLiteral("HD 59.94"), QStringLiteral("DVDResolution1280x720at5994p"), 450450)
             << track(QStringLiteral("Other"), QStringLiteral("DVDResolution4096x2160at24p"), 1080000);
    return d;
}

QString demuxerOf(const QString &format)
{
    return format == u"vtt" ? QStringLiteral("webvtt") : format;
}

} // namespace

class TestFfmpeg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsEveryStream_data();
    void readsEveryStream();

private:
    QString ffmpeg_;
};

void TestFfmpeg::initTestCase()
{
    ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QVERIFY2(!ffmpeg_.isEmpty(), "ffmpeg is not installed (scripts/install-deps.sh installs it)");
}

void TestFfmpeg::readsEveryStream_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("unit"); // milliseconds of the format's times; 0: times as read

    QFile example(QStringLiteral(QUENDRIX_EXAMPLES "/summer-trip.dspDisc"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray summerTrip = example.readAll();
    const QByteArray frameRates = fixture::writeDescription(everyFrameRate());
    for (const OutputFormat *f : outputFormats()) {
        // FFmpeg reads neither TTML nor EBU STL; ttconv does (tst_broadcast).
        if (f->id() == u"ttml" || f->id() == u"ebu-stl")
            continue;
        const double unit = f->id() == u"ass" ? 10.0 : f->id() == u"stl" ? 0.0 : 1.0;
        QTest::addRow("example disc, %s", qPrintable(f->id())) << summerTrip << f->id() << unit;
        QTest::addRow("every frame rate, %s", qPrintable(f->id())) << frameRates << f->id() << unit;
    }
}

void TestFfmpeg::readsEveryStream()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, format);
    QFETCH(double, unit);
    // A time read is right when it is the frame's time (STL), or less than one unit before it
    // (the start of the timeline itself is written as 0).
    const auto near = [unit](double got, double frameTime) {
        if (unit == 0 || frameTime == 0)
            return std::fabs(got - frameTime) < 1e-6;
        return got < frameTime && got > frameTime - unit - 1e-6;
    };

    RecordingHost host;
    Engine engine(host, host, &host);
    engine.setYieldInterval(0);
    QVERIFY(engine.loadBuffer(description, QStringLiteral("fixture.dspDisc")).ok());
    const ClipModel &m = engine.model();
    const OutputFormat *f = formatById(format);
    QVERIFY(f);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    int streams = 0, cues = 0;
    for (const QString &trackName : engine.trackRows()) {
        for (const QString &row : engine.streamRows(trackName)) {
            QList<int> clips;
            for (int k = 0; k < m.maxID; ++k)
                if (sameText(m.DVDTrack[k], trackName) && sameText(streamRow(m, k), row))
                    clips.append(k);
            const QString path = dir.filePath(QStringLiteral("stream%1.%2").arg(++streams).arg(f->extension()));
            QVERIFY(saveScriptFile(path, *f, f->dump(StreamClips{m, clips, 32, {}, QStringLiteral("test"), {}})).ok());

            const Read read = readWithFfmpeg(ffmpeg_, demuxerOf(format), path);
            const QString where = trackName + QStringLiteral(" / ") + row;
            QVERIFY2(read.error.isEmpty(), qPrintable(where + QStringLiteral(": ") + read.error));
            const QList<Event> expected = expectedEvents(m, clips, format);
            QCOMPARE(read.events.size(), expected.size());
            for (qsizetype k = 0; k < expected.size(); ++k) {
                const Event &got = read.events[k];
                const Event &want = expected[k];
                QVERIFY2(near(got.start, want.start) && near(got.end, want.end),
                         qPrintable(QStringLiteral("%1, event %2: read %3 to %4 ms, frames at %5 to %6 ms")
                                        .arg(where)
                                        .arg(k + 1)
                                        .arg(got.start, 0, 'f', 3)
                                        .arg(got.end, 0, 'f', 3)
                                        .arg(want.start, 0, 'f', 3)
                                        .arg(want.end, 0, 'f', 3)));
            }
            cues += int(expected.size());
        }
    }
    // The descriptions hold streams and cues; a reader finding none of them proves nothing.
    QVERIFY(streams >= 4);
    QVERIFY(cues >= 10);
}

QTEST_GUILESS_MAIN(TestFfmpeg)
#include "tst_ffmpeg.moc"
