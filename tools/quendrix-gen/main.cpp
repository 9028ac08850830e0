// quendrix-gen: writes realistic DVD Studio Pro item descriptions (disc or track) for tests, demos and
// benchmarks. The same options and seed always give the same file.
#include "fixturebuilder.h"
#include "random.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSize>
#include <QTextStream>

#include <algorithm>
#include <cmath>

using namespace quendrix::fixture;

namespace {

// Filled by parseRange; a single number n gives lo = hi = n.
struct Range {
    int lo = 1;
    int hi = 1;
};

// Holds the command-line settings after main has validated them. Generator keeps a reference to
// this struct, so it must outlive the generator.
struct Options {
    int tracks = 2;
    Range streams{2, 2};
    Range clips{12, 12};
    // Zero means no size target: exactly the requested number of tracks is written, with clip
    // counts drawn from clips.
    double sizeMb = 0;
    double graphicRatio = 0.1;
    QString byteOrder = QStringLiteral("mixed");
    QStringList resolutions;
    QStringList languages;
    QString discName = QStringLiteral("Summer Trip");
    bool trackOnly = false;
    bool compact = false;
    quint64 seed = 1;
    QString output;
};

struct Texts {
    QList<QByteArray> plain;    // ASCII where the language allows
    QList<QByteArray> accented; // with letters outside ASCII
};

// Per-language sentence pools, built once on the first call, with non-ASCII sentences written as
// UTF-8 byte escapes. Languages missing here fall back to the English pools in Generator::stream.
const QHash<QString, Texts> &textsByLanguage()
{
    static const QHash<QString, Texts> texts = {
        {QStringLiteral("English"),
         {{"Where did you park the car?", "We should leave before the tide comes in.",
           "I told you the ferry leaves at nine.", "Look at the lighthouse!", "Nobody brought the sunscreen.",
           "Let's take the coastal road back.", "The museum is closed on Mondays.", "One more photo, please."},
          {"Two caf\xc3\xa9s au lait, please.", "That's a rather na\xc3\xafve plan \xe2\x80\x94 but I like it.",
           "\xe2\x80\x9cSeriously?\xe2\x80\x9d \xe2\x80\x9cSeriously.\xe2\x80\x9d",
           "It's 28 \xc2\xb0" "C in the shade\xe2\x80\xa6", "Smile! \xf0\x9f\x93\xb7"}}},
        {QStringLiteral("German"),
         {{"Wo hast du das Auto geparkt?", "Der Hafen ist gleich da vorne.", "Bitte noch ein Foto!",
           "Das Museum ist montags geschlossen.", "Niemand hat Sonnencreme dabei.", "Schau dir den Leuchtturm an!"},
          {"Gr\xc3\xbc\xc3\x9f" "e aus M\xc3\xbcnchen!", "Die F\xc3\xa4hre legt um neun Uhr ab.",
           "Sch\xc3\xb6ne Stra\xc3\x9f" "e, oder?", "Wir nehmen die K\xc3\xbcstenstra\xc3\x9f" "e zur\xc3\xbc" "ck."}}},
        {QStringLiteral("French"),
         {{"Bonjour tout le monde !", "Regarde le phare !", "Le bateau part dans dix minutes.",
           "On rentre par la route de la plage ?", "Personne n'a pris de photo."},
          {"O\xc3\xb9 as-tu gar\xc3\xa9 la voiture ?", "Le mus\xc3\xa9" "e est ferm\xc3\xa9 le lundi.",
           "Encore une photo, s'il te pla\xc3\xaet.", "Il faut partir avant la mar\xc3\xa9" "e haute."}}},
        {QStringLiteral("Spanish"),
         {{"Vamos a la playa.", "El museo cierra los lunes.", "Una foto mas, por favor."},
          {"\xc2\xbf" "D\xc3\xb3nde aparcaste el coche?", "\xc2\xa1Mira el faro!",
           "Nadie trajo el protector solar, \xc2\xbfverdad?"}}},
        {QStringLiteral("Italian"),
         {{"Guarda il faro!", "Il museo chiude il lunedi.", "Andiamo al porto."},
          {"Il traghetto parte alle nove, per\xc3\xb2.", "Perch\xc3\xa9 nessuno ha portato la crema solare?",
           "Ancora una foto, \xc3\xa8 l'ultima."}}},
        {QStringLiteral("Japanese"),
         {{"\xe7\x81\xaf\xe5\x8f\xb0\xe3\x82\x92\xe8\xa6\x8b\xe3\x81\xa6\xef\xbc\x81",
           "\xe3\x82\x82\xe3\x81\x86\xe4\xb8\x80\xe6\x9e\x9a\xe3\x80\x81\xe5\x86\x99\xe7\x9c\x9f\xe3\x82\x92"
           "\xe6\x92\xae\xe3\x81\xa3\xe3\x81\xa6\xe3\x80\x82"},
          {"\xe8\xbb\x8a\xe3\x81\xaf\xe3\x81\xa9\xe3\x81\x93\xe3\x81\xab\xe5\x81\x9c\xe3\x82\x81\xe3\x81\x9f"
           "\xe3\x81\xae\xef\xbc\x9f",
           "\xe5\x8d\x9a\xe7\x89\xa9\xe9\xa4\xa8\xe3\x81\xaf\xe6\x9c\x88\xe6\x9b\x9c\xe6\x97\xa5\xe4\xbc\x91"
           "\xe3\x81\xbf\xe3\x81\xa7\xe3\x81\x99\xe3\x80\x82"}}},
    };
    return texts;
}

const QStringList kTrackNames = {
    QStringLiteral("Main Feature"),         QStringLiteral("Making-of"),
    QStringLiteral("Harbour & Lighthouse"), QStringLiteral("\u00DCber die Reise"),
    QStringLiteral("Trailer"),              QStringLiteral("Deleted Scenes"),
};

const QList<QByteArray> kFonts = {"Arial", "Helvetica", "Helvetica Neue", "Lucida Grande", "Times New Roman",
                                  "Verdana"};

// Picks the ticks per frame from the resolution's suffix, with 1,080,000 for any other suffix.
// Each value times its frame rate gives about 27,000,000: 1,080,000 × 25, 540,000 × 50, and
// 900,900 × 29.97 and 450,450 × 59.94 to within a few ticks.
qint64 ticksPerFrame(const QString &resolution)
{
    if (resolution.endsWith(QLatin1String("at2997i")))
        return 900900;
    if (resolution.endsWith(QLatin1String("at50p")))
        return 540000;
    if (resolution.endsWith(QLatin1String("at5994p")))
        return 450450;
    return 1080000;
}

// Reads the first WxH pair, e.g. 720×480 from 720x480at2997i, and assumes 720×576 when there is
// none. Offsets are stored as fractions of this size.
QSize frameSize(const QString &resolution)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)x(\\d+)"));
    const auto m = re.match(resolution);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize(720, 576);
}

// clipKinds picks one kind per clip, and Generator::stream fills the clip to match it.
enum class ClipKind { Plain, MultiLine, NonAscii, Long, Graphic };

// Produces tracks from the options using one seeded random source, so the sequence of calls fixes
// every value. The same seed and the same calls give the same tracks.
class Generator {
public:
    explicit Generator(const Options &o) : m_o(o), m_rnd(o.seed) {}

    // First draws a shared timeline of maxClips clips, then the streams, each taking a prefix of
    // that timeline. With clipsPerStream zero, each stream draws its own count from the clips
    // range, which never exceeds clips.hi. With a positive value, every stream gets exactly that
    // many clips.
    Track track(int index, int clipsPerStream)
    {
        Track t;
        // Indexes past the six fixed names get a numbered name: index 6 gives "Track 7".
        t.name = index < kTrackNames.size() ? kTrackNames.at(index) : QStringLiteral("Track %1").arg(index + 1);
        // Resolutions cycle by track index; main fills the list from trackResolutions() when none
        // is given.
        t.resolution = m_o.resolutions.at(index % m_o.resolutions.size());
        const int streams = m_rnd.between(m_o.streams.lo, m_o.streams.hi);
        const int maxClips = clipsPerStream > 0 ? clipsPerStream : m_o.clips.hi;

        // The streams of a track are translations of each other and share the timing.
        const qint64 frame = ticksPerFrame(t.resolution);
        QList<std::pair<qint64, qint64>> timing;
        // The first clip starts 50 to 500 frames in. Each clip lasts 40 to 150 frames and is
        // followed by a gap of 5 to 75 frames. At 1,080,000 ticks a frame, a start of 100 frames
        // is 108,000,000 ticks.
        qint64 at = frame * m_rnd.between(50, 500);
        for (int c = 0; c < maxClips; ++c) {
            qint64 start = at;
            qint64 duration = frame * m_rnd.between(40, 150);
            // Start and duration each gain 1 to frame − 1 extra ticks. at advances only by
            // duration and gap, and the gap is at least five frames while the start shift is under
            // one frame, so clips never overlap.
            if (m_rnd.chance(0.05)) { // not snapped to frames
                start += m_rnd.between(1, int(frame - 1));
                duration += m_rnd.between(1, int(frame - 1));
            }
            timing.append({start, duration});
            at += duration + frame * m_rnd.between(5, 75);
        }

        for (int s = 0; s < streams; ++s) {
            // All streams share the same start times, so clip c of one stream lines up with clip c
            // of every other stream.
            const int clips = clipsPerStream > 0 ? clipsPerStream : m_rnd.between(m_o.clips.lo, m_o.clips.hi);
            t.streams.append(stream(t, s, timing.mid(0, clips)));
        }
        return t;
    }

private:
    // Builds one stream's clips over the given timing. Language, base font and text colour are
    // fixed per stream; everything else is drawn per clip.
    Stream stream(const Track &t, int index, const QList<std::pair<qint64, qint64>> &timing)
    {
        Stream s;
        s.id = QString::number(index + 1);
        // Languages cycle by stream index: with English,German a third stream is English again.
        s.language = m_o.languages.at(index % m_o.languages.size());
        const Texts &texts = textsByLanguage().contains(s.language) ? textsByLanguage()[s.language]
                                                                    : textsByLanguage()[QStringLiteral("English")];
        const QSize frame = frameSize(t.resolution);
        // Japanese streams always use one fixed font. Other streams draw one font from kFonts, and
        // 5% of clips then pick a different font.
        const QByteArray font = s.language == QLatin1String("Japanese") ? QByteArray("Hiragino Kaku Gothic Pro")
                                                                       : m_rnd.pick(kFonts);
        const QString textColor = m_rnd.pick(QList<QString>{QStringLiteral("15"), QStringLiteral("0"),
                                                             QStringLiteral("7")});

        // Kinds are drawn for the whole stream first, so the required kinds can be spread across
        // it.
        const QList<ClipKind> kinds = clipKinds(int(timing.size()));
        for (int c = 0; c < timing.size(); ++c) {
            Clip clip;
            clip.startTicks = timing[c].first;
            clip.durationTicks = timing[c].second;
            clip.font = m_rnd.chance(0.05) ? m_rnd.pick(kFonts) : font;
            clip.align = m_rnd.chance(0.9) ? 2 : m_rnd.between(0, 4);
            clip.order = byteOrder();
            clip.color1 = textColor;
            clip.color2 = QStringLiteral("0");
            clip.color3 = QStringLiteral("1");
            clip.color4 = QStringLiteral("8");
            clip.outline1Contrast = QStringLiteral("15");
            clip.outline2Contrast = QStringLiteral("0");
            clip.vertAlign = m_rnd.chance(0.85) ? QStringLiteral("2") : QString::number(m_rnd.between(0, 1));
            if (m_rnd.chance(0.1))
                clip.fadeIn = clip.fadeOut = QString::number(5 * m_rnd.between(1, 3));
            if (m_rnd.chance(0.03))
                clip.forced = QStringLiteral("1");
            // The vertical text offset is negative, -4 to -60 pixels, stored as a fraction of the
            // frame height.
            if (m_rnd.chance(0.1))
                clip.textOffsetY = fraction(-m_rnd.between(4, 60), frame.height());

            switch (kinds[c]) {
            case ClipKind::Plain: clip.text = m_rnd.pick(texts.plain); break;
            case ClipKind::NonAscii: clip.text = m_rnd.pick(texts.accented); break;
            case ClipKind::MultiLine: clip.text = multiLine(texts); break;
            case ClipKind::Long: clip.text = longText(texts); break;
            // A graphic clip has no text and a TIFF path built from the disc name, the language,
            // the first 12 characters of the track name and the clip number padded to four digits.
            // The first clip of the default disc's first track gives /Volumes/Media/Summer
            // Trip/Subtitles/English/Main Feature_0001.tif.
            case ClipKind::Graphic:
                clip.text.clear();
                clip.graphic = QStringLiteral("/Volumes/Media/%1/Subtitles/%2/%3_%4.tif")
                                   .arg(m_o.discName, s.language, t.name.left(12))
                                   .arg(c + 1, 4, 10, QLatin1Char('0'));
                // Image offsets run from -40 to 40 pixels across and from -60 to 20 pixels down,
                // stored as fractions.
                clip.imageOffsetX = fraction(m_rnd.between(-40, 40), frame.width());
                clip.imageOffsetY = fraction(m_rnd.between(-60, 20), frame.height());
                break;
            }
            s.clips.append(clip);
        }
        return s;
    }

    // Every stream with enough clips gets one multi-line, one non-ASCII, one graphic and one long clip
    // (in that priority) at random places, always leaving at least one plain clip; the rest is drawn.
    QList<ClipKind> clipKinds(int count)
    {
        QList<ClipKind> kinds;
        for (int c = 0; c < count; ++c) {
            // The kinds are tried in turn, so their shares are nested. Graphic comes first at
            // graphicRatio. Of the remaining clips, 20% become multi-line, then 15% of what is
            // left non-ASCII, then 4% long.
            if (m_rnd.chance(m_o.graphicRatio))
                kinds.append(ClipKind::Graphic);
            else if (m_rnd.chance(0.2))
                kinds.append(ClipKind::MultiLine);
            else if (m_rnd.chance(0.15))
                kinds.append(ClipKind::NonAscii);
            else if (m_rnd.chance(0.04))
                kinds.append(ClipKind::Long);
            else
                kinds.append(ClipKind::Plain);
        }
        QList<ClipKind> required = {ClipKind::MultiLine, ClipKind::NonAscii};
        if (m_o.graphicRatio > 0)
            required.append(ClipKind::Graphic);
        required.append(ClipKind::Long);
        // Keeping at most count − 1 required kinds leaves one slot with its random draw. In short
        // streams this drops the lowest-priority kinds: with three clips and graphics enabled,
        // only multi-line and non-ASCII are forced.
        required = required.mid(0, std::max(0, count - 1));
        QList<int> free;
        for (int c = 0; c < count; ++c)
            free.append(c);
        for (ClipKind kind : required) {
            // Each required kind takes a distinct slot removed from free, so one requirement never
            // overwrites another.
            const int slot = free.takeAt(m_rnd.between(0, int(free.size()) - 1));
            kinds[slot] = kind;
        }
        return kinds;
    }

    // 80% LF, otherwise a bare CR.
    QByteArray lineBreak() { return m_rnd.chance(0.8) ? "\n" : "\r"; }

    // A sentence of `pool` other than `previous`.
    QByteArray another(const QList<QByteArray> &pool, const QByteArray &previous)
    {
        QByteArray text = m_rnd.pick(pool);
        // With a one-sentence pool the repeat is accepted, so the loop ends.
        while (text == previous && pool.size() > 1)
            text = m_rnd.pick(pool);
        return text;
    }

    QByteArray multiLine(const Texts &texts)
    {
        const QByteArray a = m_rnd.pick(texts.plain);
        // The second line comes from the accented pool 30% of the time, and it differs from the
        // first line whenever its pool allows.
        const QByteArray b = another(m_rnd.chance(0.3) ? texts.accented : texts.plain, a);
        if (m_rnd.chance(0.3)) // a dialogue
            return "- " + a + lineBreak() + "- " + b;
        return a + lineBreak() + b;
    }

    // At least 128 bytes, so that the archive writes its length in three bytes.
    QByteArray longText(const Texts &texts)
    {
        QByteArray sentence = m_rnd.pick(texts.plain);
        QByteArray text = sentence;
        const bool broken = m_rnd.chance(0.5);
        // Sentences are appended, each different from the last, until the text reaches 128 bytes.
        // In a broken text every join is a line break until an LF appears, so a CR break is
        // followed by further breaks; all other joins are spaces.
        while (text.size() < 128) {
            text += (broken && !text.contains('\n') ? lineBreak() : QByteArray(" "));
            sentence = another(m_rnd.chance(0.5) ? texts.accented : texts.plain, sentence);
            text += sentence;
        }
        return text;
    }

    // Fixed by --byte-order, or drawn per clip when mixed, so one stream can hold both byte
    // orders.
    ByteOrder byteOrder()
    {
        if (m_o.byteOrder == QLatin1String("little"))
            return ByteOrder::Little;
        if (m_o.byteOrder == QLatin1String("big"))
            return ByteOrder::Big;
        return m_rnd.chance(0.5) ? ByteOrder::Little : ByteOrder::Big;
    }

    // An offset of `pixels` as DVD Studio Pro stores it: a fraction of the frame, full precision.
    static QString fraction(int pixels, int frame) { return QString::number(double(pixels) / frame, 'g', 17); }

    // A reference into main's Options, so the generator must not outlive it.
    const Options &m_o;
    // Seeded once from o.seed, and every draw advances it. Adding or reordering draws therefore
    // changes all later output for a given seed.
    Random m_rnd;
};

// Accepts n or lo-hi, digits only, with min ≤ lo ≤ hi ≤ max. "3-5" gives 3 to 5 and "7" gives 7 to
// 7, while "5-3" and "-2" fail. out is written even when the bounds check fails.
bool parseRange(const QString &text, int min, int max, Range *out)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    out->lo = m.captured(1).toInt();
    out->hi = m.captured(2).isEmpty() ? out->lo : m.captured(2).toInt();
    return out->lo >= min && out->hi <= max && out->lo <= out->hi;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendrix-gen"));
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a DVD Studio Pro 4.x item description with subtitle clips: text clips (multi-line, non-ASCII, "
        "128 bytes and longer), graphic clips, archives of both byte orders, all frame rates."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("File to write (.dspDisc, .dspTrack)."));
    const QCommandLineOption tracksOpt(QStringLiteral("tracks"), QStringLiteral("Number of tracks (default 2)."),
                                       QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption streamsOpt(QStringLiteral("streams"),
                                        QStringLiteral("Streams per track, n or min-max, 1 to 32 (default 2)."),
                                        QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption clipsOpt(QStringLiteral("clips"),
                                      QStringLiteral("Clips per stream, n or min-max (default 12)."),
                                      QStringLiteral("n"), QStringLiteral("12"));
    const QCommandLineOption sizeOpt(
        QStringLiteral("size-mb"),
        QStringLiteral("Grow the clips per stream, then the tracks, until the file has at least this many MB "
                       "(1 MB = 1 048 576 bytes); --clips is then ignored."),
        QStringLiteral("mb"));
    const QCommandLineOption graphicOpt(QStringLiteral("graphic-ratio"),
                                        QStringLiteral("Share of graphic clips, 0 to 1 (default 0.1)."),
                                        QStringLiteral("r"), QStringLiteral("0.1"));
    const QCommandLineOption orderOpt(QStringLiteral("byte-order"),
                                      QStringLiteral("Archive byte order: little, big or mixed (default)."),
                                      QStringLiteral("order"), QStringLiteral("mixed"));
    const QCommandLineOption resolutionOpt(
        QStringLiteral("resolution"),
        QStringLiteral("Track resolution, e.g. 720x480at2997i or DVDResolution720x576at50p; repeat to cycle "
                       "through several (default: all ten DVD Studio Pro resolutions)."),
        QStringLiteral("res"));
    const QCommandLineOption languagesOpt(
        QStringLiteral("languages"),
        QStringLiteral("Comma-separated stream languages, cycled (default English,German,French,Spanish,"
                       "Italian,Japanese)."),
        QStringLiteral("list"), QStringLiteral("English,German,French,Spanish,Italian,Japanese"));
    const QCommandLineOption discOpt(QStringLiteral("disc-name"), QStringLiteral("Disc name (default Summer Trip)."),
                                     QStringLiteral("name"), QStringLiteral("Summer Trip"));
    const QCommandLineOption trackOnlyOpt(QStringLiteral("track-only"),
                                          QStringLiteral("Write a track description instead of a disc."));
    const QCommandLineOption compactOpt(QStringLiteral("compact"),
                                        QStringLiteral("No whitespace between elements."));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Random seed (default 1)."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    parser.addOptions({tracksOpt, streamsOpt, clipsOpt, sizeOpt, graphicOpt, orderOpt, resolutionOpt, languagesOpt,
                       discOpt, trackOnlyOpt, compactOpt, seedOpt});
    // process handles --help and unknown options itself and exits.
    parser.process(app);

    Options o;
    // Every option is checked before the program exits, so all problems are reported at once; any
    // single failure leaves ok false.
    bool ok = parser.positionalArguments().size() == 1;
    if (!ok)
        err << "quendrix-gen: exactly one output file expected\n";
    o.output = ok ? parser.positionalArguments().first() : QString();
    bool n = false;
    o.tracks = parser.value(tracksOpt).toInt(&n);
    if (!n || o.tracks < 1) {
        err << "quendrix-gen: --tracks needs a number from 1\n";
        ok = false;
    }
    if (!parseRange(parser.value(streamsOpt), 1, 32, &o.streams)) {
        err << "quendrix-gen: --streams needs n or min-max from 1 to 32\n";
        ok = false;
    }
    if (!parseRange(parser.value(clipsOpt), 0, 1000000, &o.clips)) {
        err << "quendrix-gen: --clips needs n or min-max\n";
        ok = false;
    }
    // Parsed only when given, since the option has no default; otherwise sizeMb stays 0.
    if (parser.isSet(sizeOpt)) {
        o.sizeMb = parser.value(sizeOpt).toDouble(&n);
        if (!n || o.sizeMb <= 0) {
            err << "quendrix-gen: --size-mb needs a positive number\n";
            ok = false;
        }
    }
    o.graphicRatio = parser.value(graphicOpt).toDouble(&n);
    if (!n || o.graphicRatio < 0 || o.graphicRatio > 1) {
        err << "quendrix-gen: --graphic-ratio needs a number from 0 to 1\n";
        ok = false;
    }
    o.byteOrder = parser.value(orderOpt);
    if (!QStringList{QStringLiteral("little"), QStringLiteral("big"), QStringLiteral("mixed")}.contains(o.byteOrder)) {
        err << "quendrix-gen: --byte-order is little, big or mixed\n";
        ok = false;
    }
    // The DVDResolution prefix is optional: 720x480at2997i becomes DVDResolution720x480at2997i.
    for (QString r : parser.values(resolutionOpt))
        o.resolutions.append(r.startsWith(QLatin1String("DVDResolution")) ? r : QStringLiteral("DVDResolution") + r);
    if (o.resolutions.isEmpty())
        o.resolutions = trackResolutions();
    // Empty parts are skipped, so "English,,German" gives two languages, while "," gives none and
    // fails.
    o.languages = parser.value(languagesOpt).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (o.languages.isEmpty()) {
        err << "quendrix-gen: --languages needs at least one language\n";
        ok = false;
    }
    o.discName = parser.value(discOpt);
    o.trackOnly = parser.isSet(trackOnlyOpt);
    o.compact = parser.isSet(compactOpt);
    o.seed = parser.value(seedOpt).toULongLong(&n);
    if (!n) {
        err << "quendrix-gen: --seed needs a non-negative number\n";
        ok = false;
    }
    // Exit code 2 marks bad arguments; 1 below marks a failed write.
    if (!ok)
        return 2;

    Description frame;
    frame.discName = o.discName;
    frame.trackOnly = o.trackOnly;
    frame.compact = o.compact;

    // Megabytes are binary: 1.5 gives 1,572,864 bytes. The writer is given the target plus an
    // eighth plus 1,048,576 bytes, or 0 when there is no target.
    const qint64 target = qint64(o.sizeMb * 1024 * 1024);
    DescriptionWriter writer(frame, target > 0 ? target + target / 8 + (1 << 20) : 0);
    Generator gen(o);
    int tracks = 0;
    qint64 clips = 0;
    int streams = 0;
    // Tallies tracks, streams and clips for the summary line.
    const auto add = [&](const Track &t) {
        writer.addTrack(t);
        ++tracks;
        streams += int(t.streams.size());
        for (const Stream &s : t.streams)
            clips += s.clips.size();
    };

    if (target <= 0) {
        // Without a size target exactly --tracks tracks are made, and each stream draws its clip
        // count from --clips.
        for (int i = 0; i < o.tracks; ++i)
            add(gen.track(i, 0));
    } else {
        // Spread the size over the planned tracks; add tracks beyond them only if the estimate fell short.
        const qsizetype frameBytes = writer.size();
        while (writer.size() < target) {
            // Each round sizes one track from what is still missing, assuming 5,000 bytes a clip
            // until an average has been measured. With about 10,485,760 bytes remaining, two
            // tracks left and two streams, that gives ceil(10,485,760 / 2 / 2 / 5,000) = 525 clips
            // per stream.
            const qint64 remaining = target - writer.size();
            // Once the planned tracks are used up the divisor stays at 1, so each extra track aims
            // at the whole remainder.
            const int tracksLeft = std::max(o.tracks - tracks, 1);
            const double bytesPerClip = clips > 0 ? double(writer.size() - frameBytes) / double(clips) : 5000.0;
            // Uses the mean of the streams range, because the real count per track is drawn inside
            // Generator::track.
            const double streamsPerTrack = (o.streams.lo + o.streams.hi) / 2.0;
            const int perStream = std::max(1, int(std::ceil(double(remaining) / tracksLeft / streamsPerTrack
                                                            / bytesPerClip)));
            add(gen.track(tracks, perStream));
        }
    }

    const QByteArray bytes = writer.finish();
    QFile file(o.output);
    // Opening, the full write and the flush must all succeed; any failure reports errorString and
    // exits 1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        err << "quendrix-gen: cannot write " << o.output << ": " << file.errorString() << '\n';
        return 1;
    }
    QTextStream(stdout) << o.output << ": " << tracks << " tracks, " << streams << " streams, " << clips
                        << " clips, " << bytes.size() << " bytes\n";
    return 0;
}
