// TTML in the IMSC 1.1 Text Profile: one document with the stream's language as xml:lang, a
// region for every place the cues stand, and one paragraph per cue.
//
// - Times are ticks of the 27 MHz clock (ttp:tickRate 27000000), each the exact time of the frame
//   the clip starts or ends on (the first frame of the track at or after the clip's time), so
//   that a player shows the cue on exactly the clip's frames; clips that cover no frame are left
//   out.
// - White text with a black outline; with a palette, each set of colours (text, first outline,
//   background, with the contrasts as opacity) is a style of its own, on a span around the text.
// - Regions: the title-safe area (a tenth of the frame from each edge), its text at the top, the
//   middle or the bottom, moved by the clip's text offsets and kept on the picture; the
//   paragraph aligns its lines left, centred or right.
// - Forced clips carry itts:forcedDisplay="true", which IMSC players honour when they show only
//   forced subtitles.
// - Text: lines as <br/>-separated runs, blanks kept (xml:space="preserve"); "&", "<" and ">"
//   escaped; characters XML cannot hold are left out.

#include "formats/cues.h"
#include "formats/formats.h"
#include "formats/languages.h"

#include <array>

namespace quendrix {

namespace {

constexpr double kSafeMargin = 10; // percent of the frame from each edge to the title-safe area

// Text for XML content and attribute values.
QString escaped(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c == u'&')
            s += QLatin1String("&amp;");
        else if (c == u'<')
            s += QLatin1String("&lt;");
        else if (c == u'>')
            s += QLatin1String("&gt;");
        else if (c == u'"')
            s += QLatin1String("&quot;");
        else if (c.isHighSurrogate() && k + 1 < text.size() && text.at(k + 1).isLowSurrogate()) {
            s += c;
            s += text.at(++k);
        } else if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF
                   || (c.unicode() < 0x20 && c != u'\t'))
            continue; // not a character XML 1.0 allows
        else
            s += c;
    }
    return s;
}

// A percentage with at most three decimals.
QString percent(double value)
{
    QString s = QString::number(value, 'f', 3);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == u"-0")
        s = QStringLiteral("0");
    return s + u'%';
}

// Where a cue's region stands: origin and extent in percent of the frame, and where its text
// stands in it.
struct Region {
    double x = kSafeMargin, y = kSafeMargin, width = 100 - 2 * kSafeMargin, height = 100 - 2 * kSafeMargin;
    Vertical vertical = Vertical::Bottom;

    friend bool operator==(const Region &, const Region &) = default;
};

// The span [from, from + size) moved by `shift` and kept within 0 to 100; a centred span stays
// centred on its moved middle.
void place(double &from, double &size, double shift, bool centred)
{
    if (centred) {
        const double middle = qBound(0.0, from + size / 2 + shift, 100.0);
        const double half = qMin(size / 2, qMin(middle, 100 - middle));
        from = middle - half;
        size = 2 * half;
        return;
    }
    const double start = qBound(0.0, from + shift, 100.0);
    const double end = qBound(0.0, from + size + shift, 100.0);
    from = start;
    size = end - start;
}

// The region of a cue: the title-safe area moved by the text offsets (fractions of the frame,
// x to the right, y upward).
Region regionOf(const Cue &cue)
{
    Region r;
    r.vertical = cue.vertical;
    place(r.x, r.width, cue.offsetX * 100, cue.horizontal == Horizontal::Centre);
    place(r.y, r.height, -cue.offsetY * 100, cue.vertical == Vertical::Middle);
    return r;
}

// A colour as TTML writes it: "#rrggbbaa".
QString colour(const CueColour &c)
{
    return QStringLiteral("#%1%2").arg(c.rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(c.alpha(), 2, 16, QLatin1Char('0'));
}

// The colours of a cue with a palette: text, the first outline, background.
using Colours = std::array<CueColour, 3>;

QString displayAlign(Vertical v)
{
    switch (v) {
    case Vertical::Top: return QStringLiteral("before");
    case Vertical::Middle: return QStringLiteral("center");
    case Vertical::Bottom: break;
    }
    return QStringLiteral("after");
}

QString textAlign(Horizontal h)
{
    switch (h) {
    case Horizontal::Left: return QStringLiteral("left");
    case Horizontal::Right: return QStringLiteral("right");
    case Horizontal::Centre: break;
    }
    return QStringLiteral("center");
}

} // namespace

QString TtmlFormat::dump(const StreamClips &stream) const
{
    const ClipModel &m = stream.model;
    const Palette &palette = stream.palette;
    const int first = stream.clips.isEmpty() ? -1 : stream.clips.first();
    const QString language = first >= 0 ? streamLanguage(m.DVDStreamLanguage[first]).tag : QStringLiteral("und");
    QString title = m.myDiscName;
    if (first >= 0)
        title += QStringLiteral(": ") + m.DVDTrack[first];

    QList<Region> regions;
    QList<Colours> colourSets; // with a palette: one style per set of colours
    QString body;
    for (const Cue &cue : streamCues(stream)) {
        const Region region = regionOf(cue);
        qsizetype r = regions.indexOf(region);
        if (r < 0) {
            r = regions.size();
            regions.append(region);
        }
        body += QStringLiteral("      <p region=\"r%1\" begin=\"%2t\" end=\"%3t\" tts:textAlign=\"%4\"")
                    .arg(r + 1)
                    .arg(frameTicks(cue.startFrame, cue.fps))
                    .arg(frameTicks(cue.endFrame, cue.fps))
                    .arg(textAlign(cue.horizontal));
        if (cue.forced)
            body += QLatin1String(" itts:forcedDisplay=\"true\"");
        body += QLatin1String(" xml:space=\"preserve\">");
        if (palette.set) {
            const Colours c{cue.colour(CuePart::Text, palette), cue.colour(CuePart::Outline1, palette),
                            cue.colour(CuePart::Background, palette)};
            qsizetype k = colourSets.indexOf(c);
            if (k < 0) {
                k = colourSets.size();
                colourSets.append(c);
            }
            body += QStringLiteral("<span style=\"c%1\">").arg(k + 1);
        }
        for (qsizetype k = 0; k < cue.lines.size(); ++k) {
            if (k > 0)
                body += QLatin1String("<br/>");
            body += escaped(cue.lines.at(k));
        }
        if (palette.set)
            body += QLatin1String("</span>");
        body += QLatin1String("</p>\n");
    }

    QString out;
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out += QLatin1String("<tt xmlns=\"http://www.w3.org/ns/ttml\"\n"
                         "    xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\"\n"
                         "    xmlns:tts=\"http://www.w3.org/ns/ttml#styling\"\n"
                         "    xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\"\n"
                         "    xmlns:itts=\"http://www.w3.org/ns/ttml/profile/imsc1#styling\"\n"
                         "    ttp:contentProfiles=\"http://www.w3.org/ns/ttml/profile/imsc1.1/text\"\n"
                         "    ttp:timeBase=\"media\" ttp:tickRate=\"27000000\" ttp:cellResolution=\"40 20\"\n");
    out += QStringLiteral("    xml:lang=\"%1\">\n").arg(escaped(language));
    out += QLatin1String("  <head>\n");
    out += QStringLiteral("    <metadata>\n      <ttm:title>%1</ttm:title>\n    </metadata>\n").arg(escaped(title));
    out += QLatin1String("    <styling>\n"
                         "      <style xml:id=\"text\" tts:fontFamily=\"proportionalSansSerif\" tts:fontSize=\"1c\""
                         " tts:lineHeight=\"125%\" tts:color=\"white\" tts:textOutline=\"black 5%\"/>\n");
    for (qsizetype k = 0; k < colourSets.size(); ++k) {
        const Colours &c = colourSets.at(k);
        out += QStringLiteral("      <style xml:id=\"c%1\" tts:color=\"%2\" tts:textOutline=\"%3 5%\""
                              " tts:backgroundColor=\"%4\"/>\n")
                   .arg(k + 1)
                   .arg(colour(c[0]), colour(c[1]), colour(c[2]));
    }
    out += QLatin1String("    </styling>\n");
    out += QLatin1String("    <layout>\n");
    for (qsizetype r = 0; r < regions.size(); ++r) {
        const Region &g = regions.at(r);
        out += QStringLiteral("      <region xml:id=\"r%1\" tts:origin=\"%2 %3\" tts:extent=\"%4 %5\""
                              " tts:displayAlign=\"%6\"/>\n")
                   .arg(r + 1)
                   .arg(percent(g.x), percent(g.y), percent(g.width), percent(g.height), displayAlign(g.vertical));
    }
    out += QLatin1String("    </layout>\n  </head>\n  <body style=\"text\">\n    <div>\n");
    out += body;
    out += QLatin1String("    </div>\n  </body>\n</tt>\n");
    return out;
}

} // namespace quendrix
