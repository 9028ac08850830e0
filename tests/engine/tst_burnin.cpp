// Every cue on exactly its clip's frames: SubRip, WebVTT and ASS burned into a black video by
// FFmpeg's subtitles filter (libass) at 25, 29.97, 50 and 59.94 fps, at the start of the timeline
// and past 100 hours, with clips that start and end on frames, a tick before and after them, half
// a millisecond and half a frame between them; the lit frames must be those the clips cover. The
// same rule is checked by arithmetic for many clips per rate, as FFmpeg computes frame times.

#include "formats/cues.h"
#include "formats/outputformat.h"
#include "model/values.h"
#include "modelbuilder.h"
#include "output/scriptfile.h"

#include <QtTest>

#include <cmath>

using namespace quendrix;
using namespace quendrix::test;

namespace {

constexpr int kWidth = 192, kHeight = 144;

struct Rate {
    int fps;           // frames counted per second of time code
    const char *video; // FFmpeg's frame rate
};

// The clips of one test: start and end ticks, and the frames each must light.
struct Timeline {
    ClipModel model;
    QList<int> clips;
    QSet<qint64> lit; // frames (of the whole timeline) some clip covers
};

// Clips from frame `first` on, at `fps`: every start nudge with every length, a gap of two frames
// between them; clips that cover no frame are among them and light nothing.
Timeline timeline(int fps, qint64 first, qint64 frames)
{
    const qint64 tpf = ticksPerFrame(fps);
    const qint64 nudges[] = {0, 1, -1, 13500, tpf / 2, tpf - 1, 27000, -27000};
    const qint64 lengths[] = {tpf, tpf + 1, 2 * tpf - 1, 3 * tpf + 13500, 1, 0, -tpf};
    Timeline t;
    qint64 frame = first + 2;
    int n = 0;
    while (frame < first + frames - 8) {
        const qint64 start = frame * tpf + nudges[n % 8];
        const qint64 length = lengths[n / 8 % 7];
        ++n;
        ClipValues v;
        v.text = QStringLiteral("XXXX");
        v.fps = fps;
        v.startTicks = start;
        v.durationTicks = length;
        appendClip(t.model, v);
        t.clips.append(t.model.maxID - 1);
        const qint64 startFrame = (start + tpf - 1) / tpf;
        const qint64 endFrame = (start + length + tpf - 1) / tpf;
        for (qint64 k = startFrame; k < endFrame; ++k)
            t.lit.insert(k);
        frame = qMax(frame, endFrame) + 2;
    }
    return t;
}

} // namespace

class TestBurnIn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void burnedIn_data();
    void burnedIn();
    void arithmetic_data();
    void arithmetic();

private:
    QString ffmpeg_;
};

void TestBurnIn::initTestCase()
{
    ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QVERIFY2(!ffmpeg_.isEmpty(), "ffmpeg is not installed (scripts/install-deps.sh installs it)");
}

void TestBurnIn::burnedIn_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("fps");
    QTest::addColumn<QString>("videoRate");
    QTest::addColumn<qint64>("first"); // the first frame of the video
    const Rate rates[] = {{25, "25"}, {30, "30000/1001"}, {50, "50"}, {60, "60000/1001"}};
    for (const char *format : {"srt", "vtt", "ass"})
        for (const Rate &r : rates) {
            QTest::addRow("%s at %s fps", format, r.video) << format << r.fps << r.video << qint64(0);
            // 100 hours of time code: 100.1 hours of real time at 29.97 and 59.94.
            QTest::addRow("%s at %s fps, after 100 hours", format, r.video)
                << format << r.fps << r.video << qint64(r.fps) * 360000;
        }
}

void TestBurnIn::burnedIn()
{
    QFETCH(QString, format);
    QFETCH(int, fps);
    QFETCH(QString, videoRate);
    QFETCH(qint64, first);
    const qint64 frames = 120;
    const Timeline t = timeline(fps, first, frames);
    QVERIFY(t.lit.size() > 20);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const OutputFormat *f = formatById(format);
    QVERIFY(f);
    const QString path = dir.filePath(QStringLiteral("cues.") + f->extension());
    QVERIFY(saveScriptFile(path, *f, f->dump(StreamClips{t.model, t.clips, 9, {}, {}, {}})).ok());

    // A black video of `frames` frames from frame `first` on, the cues burned in.
    QProcess p;
    p.start(ffmpeg_, {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("color=c=black:s=%1x%2:r=%3").arg(kWidth).arg(kHeight).arg(videoRate),
                      QStringLiteral("-vf"),
                      QStringLiteral("setpts=PTS+%1,subtitles=filename=%2").arg(first).arg(path),
                      QStringLiteral("-frames:v"), QString::number(frames), QStringLiteral("-pix_fmt"),
                      QStringLiteral("gray"), QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-")});
    QVERIFY(p.waitForStarted(-1) && p.waitForFinished(-1));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QByteArray video = p.readAllStandardOutput();
    QCOMPARE(video.size(), qsizetype(frames) * kWidth * kHeight);

    QStringList wrong;
    for (qint64 k = 0; k < frames; ++k) {
        const QByteArray frame = video.mid(k * kWidth * kHeight, kWidth * kHeight);
        bool shown = false;
        for (char c : frame)
            if (uchar(c) > 96) {
                shown = true;
                break;
            }
        const bool wanted = t.lit.contains(first + k);
        if (shown != wanted)
            wrong.append(QStringLiteral("frame %1 %2").arg(first + k).arg(shown ? u"lit" : u"dark"));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

void TestBurnIn::arithmetic_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<qint64>("unit"); // ticks
    for (int fps : {25, 30, 50, 60}) {
        QTest::addRow("%d, milliseconds", fps) << fps << kMillisecond;
        QTest::addRow("%d, centiseconds", fps) << fps << kCentisecond;
    }
}

// For frames all over 200 hours: the time written for a frame boundary lies in the unit before
// the frame, so a player that computes frame times as doubles from the stream's time base and
// truncates them to whole milliseconds (FFmpeg's subtitles filter) shows the frame and not the one
// before it.
void TestBurnIn::arithmetic()
{
    QFETCH(int, fps);
    QFETCH(qint64, unit);
    const qint64 tpf = ticksPerFrame(fps);
    const double timeBase = fps == 30 ? 1001.0 / 30000 : fps == 60 ? 1001.0 / 60000 : 1.0 / fps;
    const auto seenMs = [&](qint64 frame) { return qint64(double(frame) * timeBase * 1000); };
    const qint64 msPerUnit = unit / kMillisecond;
    const qint64 last = qint64(fps) * 3600 * 200;
    int checked = 0;
    for (qint64 k = 1; k < last; k += 997 + k % 13) {
        const qint64 written = frameExactTime(k, fps, unit);
        const bool inUnitBefore = written * unit < k * tpf && (written + 1) * unit >= k * tpf;
        if (!inUnitBefore || seenMs(k) < written * msPerUnit || seenMs(k - 1) >= written * msPerUnit)
            QFAIL(qPrintable(QStringLiteral("frame %1: written %2 units, frame seen at %3 ms, the one before at %4 ms")
                                 .arg(k)
                                 .arg(written)
                                 .arg(seenMs(k))
                                 .arg(seenMs(k - 1))));
        ++checked;
    }
    QVERIFY(checked > 10000);
    QCOMPARE(frameExactTime(0, fps, unit), qint64(0));
}

QTEST_GUILESS_MAIN(TestBurnIn)
#include "tst_burnin.moc"
