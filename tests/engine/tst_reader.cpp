// Loading item descriptions: every value of a clip, frame rates, track descriptions, the compact
// form, the lists, and each way a load can fail.

#include "engine.h"
#include "fixturebuilder.h"
#include "model/values.h"
#include "modeldump.h"
#include "recordinghost.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::fixture;
using quendrix::test::clipRows;
using quendrix::test::RecordingHost;

namespace {

// The host is declared before the engine, so it exists when the engine is constructed with
// references to it.
struct Loaded {
    Loaded() : engine(host, host, &host) { engine.setYieldInterval(0); }
    // A description is written out as XML first; the raw overload loads bytes as given. Both use
    // the same file name.
    LoadResult load(const Description &d) { return engine.loadBuffer(writeDescription(d), QStringLiteral("t.dspDisc")); }
    LoadResult load(const QByteArray &xml) { return engine.loadBuffer(xml, QStringLiteral("t.dspDisc")); }
    RecordingHost host;
    Engine engine;
};

// Four clips: two English and one German in the main track, one in the NTSC extras. The German
// language is wrapped in quote marks, which the lists show without them.
Description twoTracks()
{
    Description d;
    d.discName = QStringLiteral("Summer Trip");
    Track main;
    main.name = QStringLiteral("Main Movie");
    main.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("One"), textClip("Two", 100)}},
                    Stream{QStringLiteral("2"), QStringLiteral("\"German\""), {textClip("Eins")}}};
    Track extras;
    extras.name = QStringLiteral("Extras");
    extras.resolution = QStringLiteral("DVDResolution720x480at2997i");
    extras.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("Bonus")}}};
    d.tracks = {main, extras};
    return d;
}

} // namespace

class TestReader : public QObject {
    Q_OBJECT
private slots:
    void everyValueOfAClip();
    void discAndLists();
    void trackDescription();
    void frameRates_data();
    void frameRates();
    void clipTexts_data();
    void clipTexts();
    void clipTicks_data();
    void clipTicks();
    void compactDocumentsGiveTheSameModel();
    void emptyValuesReadAsEmptyText();
    void unknownResolution();
    void progress();
    void failures_data();
    void failures();
    void missingNodeKeepsTheArraysInStep();
    void fileOnDisk();
    void valueForms_data();
    void valueForms();
};

void TestReader::everyValueOfAClip()
{
    // A clip starting at frame 25 and lasting 50 frames, at 1080000 ticks a frame at 25 fps.
    Clip c = textClip("Hello", 25, 50);
    // The start becomes 27000010 ticks, 25 frames and 10 ticks, which still reads as time code
    // 00:00:01:00.
    c.startTicks += 10; // not a whole frame
    // The duration becomes 54000000 + 1080000 − 5 = 55079995 ticks, so the end is 82080005 ticks,
    // just over 76 frames, or 00:00:03:01.
    c.durationTicks += TicksPerFrame25 - 5;
    c.font = "Helvetica";
    c.align = 1;
    c.vertAlign = QStringLiteral("0");
    c.imageOffsetX = QStringLiteral("0.05");
    c.imageOffsetY = QStringLiteral("-0.1");
    c.textOffsetX = QStringLiteral("0.5");
    // Traced through the expected row: the image offsets 0.05 × 720 = 36 and −0.1 × 576 = −57.6,
    // shown as −58; the text offsets 0.5 × 720 = 360 and the unreadable abc as 0.
    c.textOffsetY = QStringLiteral("abc");
    c.color1 = QStringLiteral("11"), c.color2 = QStringLiteral("12"), c.color3 = QStringLiteral("13"),
    c.color4 = QStringLiteral("14");
    c.textContrast = QStringLiteral("1"), c.outline1Contrast = QStringLiteral("2"),
    c.outline2Contrast = QStringLiteral("3"), c.backgroundContrast = QStringLiteral("4");
    c.fadeIn = QStringLiteral("5"), c.fadeOut = QStringLiteral("6"), c.forced = QStringLiteral("1");
    Loaded l;
    // The quoted language comes back as Deutsch, without its quote marks.
    QVERIFY(l.load(singleStream({c}, QStringLiteral("DVDResolution720x576at25i"), QStringLiteral("Main"),
                                QStringLiteral("3"), QStringLiteral("\"Deutsch\"")))
                .ok());
    const ClipModel &m = l.engine.model();
    QCOMPARE(m.maxID, 1);
    const QStringList expected{QStringLiteral("Main"),        QStringLiteral("3"),           QStringLiteral("Deutsch"),
                               QStringLiteral("00:00:01:00"), QStringLiteral("00:00:03:01"), QStringLiteral("Hello"),
                               QStringLiteral("Hello"),       QStringLiteral("Helvetica"),   QStringLiteral("RIGHT"),
                               QStringLiteral("TOP"),         QStringLiteral("36"),          QStringLiteral("-58"),
                               QStringLiteral("360"),         QStringLiteral("0"),           QStringLiteral("11"),
                               QStringLiteral("12"),          QStringLiteral("13"),          QStringLiteral("14"),
                               QStringLiteral("1"),           QStringLiteral("2"),           QStringLiteral("3"),
                               QStringLiteral("4"),           QStringLiteral("5"),           QStringLiteral("6"),
                               QStringLiteral("1"),           QStringLiteral("\"\""),        QStringLiteral("720"),
                               QStringLiteral("576"),         QStringLiteral("27000010"),    QStringLiteral("55079995"),
                               QStringLiteral("25"),          QStringLiteral("Hello")};
    // clipRows joins each clip's fields with the unit separator, one string per clip, so a single
    // string means exactly one clip with exactly these values.
    QCOMPARE(clipRows(m), QStringList{expected.join(u'\x1f')});
}

void TestReader::discAndLists()
{
    Loaded l;
    const LoadResult r = l.load(twoTracks());
    QVERIFY(r.ok());
    // All four clips of the two tracks are counted.
    QCOMPARE(r.clips, 4);
    const ClipModel &m = l.engine.model();
    QCOMPARE(m.myDiscName, QStringLiteral("Summer Trip"));
    QCOMPARE(m.myFormat, QStringLiteral("NTSC 720 x 480")); // the last clip's track
    // The frame rate is written with a comma as the decimal mark.
    QCOMPARE(m.myFrameRate, QStringLiteral("29,97i"));
    QCOMPARE(l.host.matches, 4);
    // The lists are cleared, then filled, and then the loading window closes.
    QCOMPARE(l.host.log, (QStringList{QStringLiteral("clips"), QStringLiteral("lists"), QStringLiteral("close")}));
    QCOMPARE(l.host.lists.tracks, (QStringList{QStringLiteral("Main Movie"), QStringLiteral("Extras")}));
    QCOMPARE(l.host.lists.languages, (QStringList{QStringLiteral("English"), QStringLiteral("German")}));
    QCOMPARE(l.host.lists.streamNumbers, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(l.engine.trackRows(), l.host.lists.tracks);
    QCOMPARE(l.host.noteText, QStringLiteral(u"Ladevorgang beendet,\rw\u00E4hlen Sie einen Track und eine Subtitlespur"));

    // The streams of a track, letter case ignored; none for a track the document lacks.
    QCOMPARE(l.engine.streamRows(QStringLiteral("main movie")),
             (QStringList{QStringLiteral("1 (English)"), QStringLiteral("2 (German)")}));
    QCOMPARE(l.engine.streamRows(QStringLiteral("No such track")), QStringList());
}

void TestReader::trackDescription()
{
    Description d = twoTracks();
    // A description of a single track: the extras track is dropped and the document is written
    // without the disc around it.
    d.trackOnly = true;
    d.tracks.removeLast();
    Loaded l;
    QVERIFY(l.load(d).ok());
    // Without a disc the name falls back to Disc, and the three clips of the main track are all
    // loaded.
    QCOMPARE(l.engine.model().myDiscName, QStringLiteral("Disc"));
    QCOMPARE(l.engine.model().maxID, 3);
    QCOMPARE(l.engine.model().DVDTrack[2], QStringLiteral("Main Movie"));
}

void TestReader::frameRates_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QString>("tcIn");
    QTest::addColumn<QString>("tcOut");
    QTest::addColumn<QString>("rate");
    // At 25 fps, 98852400000 ticks are 91530 frames, 3661 seconds and 5 frames, so the clip starts
    // at 01:01:01:05 and, one frame long, ends at 01:01:01:06.
    QTest::newRow("25i") << "DVDResolution720x576at25i" << qint64(98852400000) << qint64(1080000) << "01:01:01:05"
                         << "01:01:01:06" << "25i";
    // At 29.97 a frame is 900900 ticks, and frames are counted 30 to the second: 27027000 ticks
    // are 30 frames, which is 00:00:01:00.
    QTest::newRow("29.97i") << "DVDResolution720x480at2997i" << qint64(27027000) << qint64(900900) << "00:00:01:00"
                            << "00:00:01:01" << "29,97i";
    // At 50p a frame is 540000 ticks: 53460000 ticks are 99 frames, 00:00:01:49, and one frame
    // more rolls over to 00:00:02:00.
    QTest::newRow("50p") << "DVDResolution720x576at50p" << qint64(53460000) << qint64(540000) << "00:00:01:49"
                         << "00:00:02:00" << "50p";
    // At 59.94p a frame is 450450 ticks, counted 60 to the second: 61 frames are 00:00:01:01, and
    // 60 more give 00:00:02:01.
    QTest::newRow("59.94p") << "DVDResolution720x480at5994p" << qint64(27477450) << qint64(450450 * 60)
                            << "00:00:01:01" << "00:00:02:01" << "59,94p";
    // The start, 1680000 ticks, is 1.56 frames, read as frame 1; the end comes from start plus
    // duration, 3360000 ticks, 3.11 frames, giving frame 3, where adding whole frames would have
    // given 2.
    QTest::newRow("end from summed ticks") << "DVDResolution720x576at25i" << qint64(1080000 + 600000)
                                           << qint64(1080000 + 600000) << "00:00:00:01" << "00:00:00:03" << "25i";
}

void TestReader::frameRates()
{
    QFETCH(QString, resolution);
    QFETCH(qint64, start);
    QFETCH(qint64, duration);
    QFETCH(QString, tcIn);
    QFETCH(QString, tcOut);
    QFETCH(QString, rate);
    Clip c = textClip("x");
    c.startTicks = start;
    c.durationTicks = duration;
    Loaded l;
    QVERIFY(l.load(singleStream({c}, resolution)).ok());
    QCOMPARE(l.engine.model().DVDTcIn[0], tcIn);
    QCOMPARE(l.engine.model().DVDTcOut[0], tcOut);
    QCOMPARE(l.engine.model().myFrameRate, rate);
}

void TestReader::clipTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("clipText");
    QTest::addColumn<QString>("clipTextAlt");
    QTest::addColumn<QString>("clipTextPlain");
    const QByteArray longText = QByteArray("A line of subtitle text that goes on. ").repeated(5);
    // The clip text replaces each line break character with a bar, so CR LF gives two bars. The
    // alternative text keeps the breaks. The plain text keeps everything as written.
    QTest::newRow("two lines") << QByteArray("Top\nBottom") << 1 << "Top|Bottom" << "Top|Bottom" << "Top\nBottom";
    QTest::newRow("CR LF") << QByteArray("Top\r\nBottom") << 1 << "Top||Bottom" << "Top||Bottom" << "Top\r\nBottom";
    // Leading blanks are dropped only from the clip text.
    QTest::newRow("leading blanks") << QByteArray("  Indented") << 1 << "Indented" << "  Indented" << "  Indented";
    QTest::newRow("non-ASCII") << QByteArray("\xC3\x9C" "ber \xE2\x82\xAC 5") << 0 << QStringLiteral(u"\u00DCber \u20AC 5")
                               << QStringLiteral(u"\u00DCber \u20AC 5") << QStringLiteral(u"\u00DCber \u20AC 5");
    // The alternative text writes a control character as its code in hex between ### marks; the
    // clip text and the plain text keep the raw character.
    QTest::newRow("control character") << QByteArray("Bell\x07") << 1 << "Bell\x07" << "Bell ### 07 ### " << "Bell\x07";
    QTest::newRow("tab") << QByteArray("a\tb") << 0 << "a\tb" << "a ### 09 ### b" << "a\tb";
    // A text of 190 characters, long enough that the fixed-offset clip text starts with length
    // bytes; it is read in both byte orders.
    QTest::newRow("long, big-endian") << longText << 1 << QString() << QString::fromLatin1(longText)
                                      << QString::fromLatin1(longText);
    QTest::newRow("long, little-endian") << longText << 0 << QString() << QString::fromLatin1(longText)
                                         << QString::fromLatin1(longText);
    QTest::newRow("empty") << QByteArray() << 1 << "" << "" << "";
    // A text of white space other than ASCII is a text: the clip keeps its line.
    QTest::newRow("only a no-break space") << QByteArray("\xC2\xA0") << 1 << QStringLiteral(u"\u00A0")
                                           << QStringLiteral(u"\u00A0") << QStringLiteral(u"\u00A0");
    QTest::newRow("only an ideographic space") << QByteArray("\xE3\x80\x80") << 0 << QStringLiteral(u"\u3000")
                                               << QStringLiteral(u"\u3000") << QStringLiteral(u"\u3000");
    // Blanks alone leave the clip text empty, while the other two keep them.
    QTest::newRow("only blanks") << QByteArray("   ") << 1 << "" << "   " << "   ";
}

void TestReader::clipTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(int, order);
    QFETCH(QString, clipText);
    QFETCH(QString, clipTextAlt);
    QFETCH(QString, clipTextPlain);
    Clip c = textClip(text);
    // Order 1 writes the text big-endian, 0 little-endian; both must give the same texts.
    c.order = order ? ByteOrder::Big : ByteOrder::Little;
    Loaded l;
    QVERIFY(l.load(singleStream({c})).ok());
    QCOMPARE(l.engine.model().DVDClipTextAlt[0], clipTextAlt);
    QCOMPARE(l.engine.model().DVDClipTextPlain[0], clipTextPlain);
    // The fixed-offset text is only used to tell text clips; for long texts it starts with the length bytes.
    if (!clipText.isNull())
        QCOMPARE(l.engine.model().DVDClipText[0], clipText);
    else
        QVERIFY(!l.engine.model().DVDClipText[0].isEmpty());
}

void TestReader::clipTicks_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("start");    // as written in the description
    QTest::addColumn<QString>("duration");
    QTest::addColumn<qint64>("startTicks");
    QTest::addColumn<qint64>("durationTicks");
    QTest::addColumn<int>("fps");
    // The resolution alone picks the frames per second: 25, 30 for 29.97, 50, 60 for 59.94, and 25
    // for a resolution not known.
    QTest::newRow("25i") << "DVDResolution720x576at25i" << "98852400000" << "1080000" << qint64(98852400000)
                         << qint64(1080000) << 25;
    QTest::newRow("29.97i, off the frame grid") << "DVDResolution720x480at2997i" << "27027001" << "900899"
                                                << qint64(27027001) << qint64(900899) << 30;
    QTest::newRow("50p") << "DVDResolution1280x720at50p" << "540000" << "540000" << qint64(540000) << qint64(540000)
                         << 50;
    QTest::newRow("29.97i, 1920x1080") << "DVDResolution1920x1080at2997i" << "450450" << "27027000" << qint64(450450)
                            << qint64(27027000) << 30;
    QTest::newRow("59.94p, 720x480") << "DVDResolution720x480at5994p" << "450450" << "27027000" << qint64(450450)
                                     << qint64(27027000) << 60;
    QTest::newRow("unknown resolution counts 25") << "DVDResolutionSomethingNew" << "27000000" << "1" << qint64(27000000)
                                                  << qint64(1) << 25;
    // The start is cut to whole ticks before the duration is added, and the end is cut again.
    QTest::newRow("fractions") << "DVDResolution720x576at25i" << "1000.7" << "2000.6" << qint64(1000) << qint64(2000)
                               << 25;
    // A number followed by text reads its leading number; a value that starts with no number reads
    // as 0.
    QTest::newRow("text after the number") << "DVDResolution720x576at25i" << "1080000abc" << "x" << qint64(1080000)
                                           << qint64(0) << 25;
    QTest::newRow("negative duration") << "DVDResolution720x576at25i" << "2160000" << "-1080000" << qint64(2160000)
                                       << qint64(-1080000) << 25;
    QTest::newRow("negative start") << "DVDResolution720x576at25i" << "-1080000" << "3240000" << qint64(-1080000)
                                    << qint64(3240000) << 25;
    // Far beyond any real time the end is held at the cap, and the duration never wraps around.
    QTest::newRow("huge duration") << "DVDResolution720x576at25i" << "-8e18" << "1.7e19" << qint64(-8000000000000000000)
                                   << std::numeric_limits<qint64>::max() << 25;
    // A start that overflows a double to infinity reads as 0.
    QTest::newRow("not finite") << "DVDResolution720x576at25i" << "1e999" << "5" << qint64(0) << qint64(5) << 25;
}

void TestReader::clipTicks()
{
    QFETCH(QString, resolution);
    QFETCH(QString, start);
    QFETCH(QString, duration);
    QFETCH(qint64, startTicks);
    QFETCH(qint64, durationTicks);
    QFETCH(int, fps);
    Clip c = textClip("x");
    c.rawStartTicks = start;
    c.rawDurationTicks = duration;
    Loaded l;
    // A second, ordinary clip follows, so the odd values of the first must not spill into the next
    // entry of each list.
    QVERIFY(l.load(singleStream({c, textClip("y")}, resolution)).ok());
    const ClipModel &m = l.engine.model();
    // The second clip keeps the fixture's defaults of 25 and 50 frames at 25 fps ticks, whatever
    // the track's rate.
    QCOMPARE(m.DVDStartTicks, (QList<qint64>{startTicks, 25 * TicksPerFrame25}));
    QCOMPARE(m.DVDDurationTicks, (QList<qint64>{durationTicks, 50 * TicksPerFrame25}));
    QCOMPARE(m.DVDFps, (QList<int>{fps, fps}));
    // The time codes are made from the same ticks.
    QCOMPARE(m.DVDTcIn[0], ticksToTimeCode(startTicks, fps));
}

void TestReader::compactDocumentsGiveTheSameModel()
{
    Description d = twoTracks();
    Loaded indented, compact;
    QVERIFY(indented.load(d).ok());
    // The same description written compactly must give the same rows as the indented one.
    d.compact = true;
    QVERIFY(compact.load(d).ok());
    QCOMPARE(clipRows(compact.engine.model()), clipRows(indented.engine.model()));
    // Four rows, so the comparison above is not one between two empty models.
    QCOMPARE(clipRows(compact.engine.model()).size(), 4);
}

void TestReader::emptyValuesReadAsEmptyText()
{
    Clip c = textClip("x");
    // Null values are written as empty elements and read back as empty strings.
    c.fadeIn = QString();
    c.graphic = QString();
    Loaded l;
    QVERIFY(l.load(singleStream({c}, QStringLiteral("DVDResolution720x576at25i"), QStringLiteral("Track 1"),
                                QStringLiteral("1"), QString()))
                .ok());
    QCOMPARE(l.engine.model().DVDFadeIn[0], QString());
    QCOMPARE(l.engine.model().DVDSubBitmap[0], QString());
    QCOMPARE(l.engine.model().DVDStreamLanguage[0], QString());
}

void TestReader::unknownResolution()
{
    Clip c = textClip("x");
    // Under an unknown resolution a text offset of 0.5 reads as 0, and the image arrays still get
    // one entry for the clip.
    c.textOffsetX = QStringLiteral("0.5");
    Loaded l;
    QVERIFY(l.load(singleStream({c}, QStringLiteral("DVDResolutionSomethingNew"))).ok());
    const ClipModel &m = l.engine.model();
    QCOMPARE(m.myFormat, QStringLiteral("????"));
    QCOMPARE(m.myFrameRate, QStringLiteral("????"));
    QCOMPARE(m.DVDTcIn[0], QStringLiteral("00:00:01:00")); // counted at 25 frames a second
    QCOMPARE(m.DVDSubtitleTextOffsetX[0], QStringLiteral("0"));
    QCOMPARE(m.DVDImageX.size(), 1);
}

void TestReader::progress()
{
    Loaded l;
    QVERIFY(l.load(twoTracks()).ok());
    // The progress texts shown in the loading window, in the order they appeared.
    const QStringList texts = l.host.progressTexts(ProgressWindow::Loading);
    QCOMPARE(texts.first(), QStringLiteral("Please stay tuned, analyze XML-File"));
    QCOMPARE(texts.last(), QStringLiteral("Loading Subtitleclip 3"));
    QCOMPARE(l.host.progress.first().state.title, QStringLiteral("Loading Item-Description"));
    QCOMPARE(l.host.progress.first().state.maximum, 0);
    // Four clips give a maximum of 2, while the value reached is 4.
    QCOMPARE(l.host.progress.last().state.maximum, 2); // N − 2
    QCOMPARE(l.host.progress.last().state.value, 4);
    // Only the loading window is closed, once, and the busy cursor is off again afterwards.
    QCOMPARE(l.host.closed, QList<ProgressWindow>{ProgressWindow::Loading});
    QCOMPARE(l.host.busy, false);

    // A second load starts from the opening texts again.
    l.host.progress.clear();
    QVERIFY(l.load(twoTracks()).ok());
    QCOMPARE(l.host.progress.first().state.text, QStringLiteral("Please stay tuned, analyze XML-File"));
    QCOMPARE(l.host.progress.first().state.value, 0);
}

void TestReader::failures_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString sichern = QStringLiteral("Error while saving the File.");
    const QString noData = QStringLiteral("Sorry, there is no data in this Item-Description");
    QTest::newRow("empty file") << QByteArray() << int(LoadStatus::ParseError)
                                << "Error while loading File: \n\nError in Line 1\nError in Node No document element found";
    QTest::newRow("not XML") << QByteArray("Hello, world") << int(LoadStatus::ParseError)
                             << "Error while loading File: \n\nError in Line 1\nError in Node No document element found";
    QTest::newRow("truncated") << QByteArray("<plist>\n<dict>\n<key>a</key>\n<str") << int(LoadStatus::ParseError)
                               << "Error while loading File: \n\nError in Line 4\nError in Node Error parsing start element tag";
    // Well-formed XML that is not an item description parses, but yields no data.
    QTest::newRow("another kind of XML") << QByteArray("<html><body>Hi</body></html>") << int(LoadStatus::NoData) << noData;
    QTest::newRow("empty plist") << QByteArray("<plist><dict/></plist>") << int(LoadStatus::NoData) << noData;
    // The fixture's exact disc-name lines are cut out; the QVERIFY makes sure they were present,
    // so the row really lacks the name.
    QByteArray noDisc = writeDescription(twoTracks());
    const QByteArray discName = "\t\t\t<key>name</key>\n\t\t\t<string>Summer Trip</string>\n";
    QVERIFY(noDisc.contains(discName));
    noDisc.replace(discName, "");
    QTest::newRow("clips without a disc name") << noDisc << int(LoadStatus::MissingNode) << sichern;
}

void TestReader::failures()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, status);
    QFETCH(QString, message);
    Loaded l;
    const LoadResult r = l.load(xml);
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.message, message);
    // Exactly one alert is shown, with the same text as the result's message.
    QCOMPARE(l.host.alerts, QStringList{message});
    // The progress window closes before the message shows, and the cursor is back.
    QCOMPARE(l.host.log.mid(l.host.log.size() - 2), (QStringList{QStringLiteral("close"), QStringLiteral("alert")}));
    QCOMPARE(l.host.busy, false);
}

void TestReader::missingNodeKeepsTheArraysInStep()
{
    // The third clip's display dictionary loses its vertical alignment (the last value read).
    QByteArray xml = writeDescription(twoTracks());
    // Three searches, each starting one byte past the last hit, find the third clip's vertical
    // alignment key.
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i)
        at = xml.indexOf("<key>verticalAlignment</key>", at + 1);
    QVERIFY2(at > 0, "the fixture names the vertical alignment key");
    // The value element starts at the first < after the key's closing tag, six characters long.
    const qsizetype valueStart = xml.indexOf('<', xml.indexOf("</key>", at) + 6);
    // The value ends one past the > of its closing tag, so the key and its value are removed
    // together.
    const qsizetype valueEnd = xml.indexOf('>', xml.indexOf("</", valueStart)) + 1;
    xml.remove(at, valueEnd - at);
    Loaded l;
    const LoadResult r = l.load(xml);
    QCOMPARE(r.status, LoadStatus::MissingNode);
    const ClipModel &m = l.engine.model();
    // The two clips before the broken one are kept, and every array holds exactly two entries, so
    // no list runs ahead of the others.
    QCOMPARE(m.maxID, 2);
    QCOMPARE(m.DVDVertTextAlign.size(), 2);
    QCOMPARE(m.DVDTrack.size(), 2);
    QCOMPARE(m.DVDClipText.size(), 2);
    QCOMPARE(m.DVDImageX.size(), 2);
    // The third clip is the German stream of the main track, so the extras track has not been
    // listed yet when the load stops.
    QCOMPARE(l.host.lists.tracks, QStringList{QStringLiteral("Main Movie")}); // the walk's lists so far
}

void TestReader::fileOnDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Summer Trip.dspDisc"));
    QVERIFY(writeDescriptionFile(path, twoTracks()));
    Loaded l;
    // A different export folder is set first; loading a file replaces it with the file's own
    // folder, ending in a slash.
    l.engine.setExportFolder(QStringLiteral("/somewhere/else"));
    QVERIFY(l.engine.loadFile(path).ok());
    const ClipModel &m = l.engine.model();
    QCOMPARE(m.myDateiName, QStringLiteral("Summer Trip.dspDisc"));
    QCOMPARE(m.myAbsDateiPfad, path);
    QCOMPARE(m.myAbsExportPfad, dir.path() + u'/');
    QCOMPARE(l.host.openedFile, QStringLiteral("Summer Trip.dspDisc"));
    QCOMPARE(l.host.openedExportFolder, dir.path() + u'/');

    // Parse errors name the line in the file.
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<plist>\n<dict>\n</plist>\n");
    f.close();
    const LoadResult r = l.engine.loadFile(broken, LoadOrigin::OpenDialog);
    QCOMPARE(r.status, LoadStatus::ParseError);
    QCOMPARE(r.line, 3);
    // For a file read from disk the message writes Line with a colon, unlike the messages of
    // buffers above.
    QVERIFY2(r.message.contains(QStringLiteral("Error in Line: 3\n")), qPrintable(r.message));

    // A file that does not exist is Unreadable, and the test expects this message text for it.
    const LoadResult missing = l.engine.loadFile(dir.filePath(QStringLiteral("nothing.dspDisc")));
    QCOMPARE(missing.status, LoadStatus::Unreadable);
    QCOMPARE(missing.message, QStringLiteral("Error while saving the File."));
}

void TestReader::valueForms_data()
{
    QTest::addColumn<QByteArray>("element"); // the fade-in value element of the first clip, as written
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("fadeIn");
    const int ok = int(LoadStatus::Ok);
    const int missing = int(LoadStatus::MissingNode);
    // Only the first text inside the element counts; CDATA is read when no plain text comes first.
    QTest::newRow("text") << QByteArray("<integer>5</integer>") << ok << "5";
    QTest::newRow("no children") << QByteArray("<integer></integer>") << ok << "";
    QTest::newRow("self-closing") << QByteArray("<integer/>") << ok << "";
    QTest::newRow("only blanks") << QByteArray("<integer>  </integer>") << ok << "  ";
    QTest::newRow("CDATA") << QByteArray("<integer><![CDATA[7]]></integer>") << ok << "7";
    QTest::newRow("text, then CDATA") << QByteArray("<integer>5<![CDATA[7]]></integer>") << ok << "5";
    QTest::newRow("text, then an element") << QByteArray("<integer>5<x/>6</integer>") << ok << "5";
    QTest::newRow("text that escapes to nothing, then an element") << QByteArray("<integer>&#0;<x/></integer>")
                                                                    << ok << "";
    // When a child element comes before any text, the value is missing and the load fails.
    QTest::newRow("an element first") << QByteArray("<integer><x/>5</integer>") << missing << "";
}

void TestReader::valueForms()
{
    QFETCH(QByteArray, element);
    QFETCH(int, status);
    QFETCH(QString, fadeIn);
    QByteArray xml = writeDescription(twoTracks());
    // The first fadeIn key belongs to the first clip; its whole integer element, tags included, is
    // replaced by the row's element.
    const qsizetype key = xml.indexOf("<key>fadeIn</key>");
    QVERIFY(key > 0);
    const qsizetype from = xml.indexOf("<integer>", key);
    const qsizetype to = xml.indexOf("</integer>", from) + qsizetype(qstrlen("</integer>"));
    xml.replace(from, to - from, element);

    // The serialised document shown with ShowXML comes from a tree of its own; both read alike.
    for (const bool showXml : {false, true}) {
        Loaded l;
        l.engine.model().ShowXML = showXml;
        const LoadResult r = l.load(xml);
        QCOMPARE(int(r.status), status);
        if (r.ok()) {
            QCOMPARE(l.engine.model().DVDFadeIn.value(0), fadeIn);
            // On success all four clips are there.
            QCOMPARE(l.engine.model().maxID, 4);
        } else {
            // The broken value is in the first clip, so a failed load keeps no clip at all.
            QCOMPARE(l.engine.model().maxID, 0);
        }
    }
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
