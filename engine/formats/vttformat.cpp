// WebVTT: the "WEBVTT" header, with a palette a STYLE block of one class per set of colours, then
// cues with "HH:MM:SS.mmm" times, the place as cue settings (line and position percentages of the
// picture from the alignment and the text offsets) and the text with "&", "<" and ">" escaped.

#include "formats/cues.h"
#include "formats/formats.h"

#include <array>

namespace quendrix {

namespace {
QString escaped(const QString &line)
{
    QString s;
    s.reserve(line.size());
    for (QChar c : line) {
        if (c == u'&')
            s += QLatin1String("&amp;");
        else if (c == u'<')
            s += QLatin1String("&lt;");
        else if (c == u'>')
            s += QLatin1String("&gt;");
        else
            s += c;
    }
    return s;
}

QString percent(double fraction)
{
    return shortNumber(qBound(0.0, fraction * 100.0, 100.0)) + u'%';
}

// The cue settings of a cue's place; none for the usual bottom centre.
QString settings(const Cue &cue)
{
    QString s;
    switch (cue.vertical) {
    case Vertical::Top:
        s += cue.offsetY != 0 ? QLatin1String(" line:") + percent(-cue.offsetY) : QStringLiteral(" line:0");
        break;
    case Vertical::Middle:
        s += QLatin1String(" line:") + percent(0.5 - cue.offsetY) + QLatin1String(",center");
        break;
    case Vertical::Bottom:
        if (cue.offsetY != 0)
            s += QLatin1String(" line:") + percent(1.0 - cue.offsetY) + QLatin1String(",end");
        break;
    }
    switch (cue.horizontal) {
    case Horizontal::Left:
        if (cue.offsetX != 0)
            s += QLatin1String(" position:") + percent(cue.offsetX) + QLatin1String(",line-left");
        s += QLatin1String(" align:left");
        break;
    case Horizontal::Centre:
        if (cue.offsetX != 0)
            s += QLatin1String(" position:") + percent(0.5 + cue.offsetX);
        break;
    case Horizontal::Right:
        if (cue.offsetX != 0)
            s += QLatin1String(" position:") + percent(1.0 + cue.offsetX) + QLatin1String(",line-right");
        s += QLatin1String(" align:right");
        break;
    }
    return s;
}

QString rgba(const CueColour &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg((c.rgb >> 16) & 0xFF)
        .arg((c.rgb >> 8) & 0xFF)
        .arg(c.rgb & 0xFF)
        .arg(shortNumber(c.contrast / 15.0));
}

// The rule of one class: text colour, the first outline as a shadow around the letters, background.
QString styleRule(const QString &name, const std::array<CueColour, 3> &c)
{
    const QString o = rgba(c[1]);
    return QStringLiteral("::cue(.%1) { color: %2; text-shadow: %3 1px 1px 0, %3 -1px -1px 0, %3 1px -1px 0, "
                          "%3 -1px 1px 0; background-color: %4; }\n")
        .arg(name, rgba(c[0]), o, rgba(c[2]));
}
} // namespace

QString VttFormat::dump(const StreamClips &stream) const
{
    const QList<Cue> cues = streamCues(stream);
    const Palette &palette = stream.palette;

    // With a palette, one class per set of colours, in the order they first appear.
    QList<std::array<CueColour, 3>> classes;
    QList<int> classOf;
    if (palette.set) {
        for (const Cue &cue : cues) {
            const std::array<CueColour, 3> c{cue.colour(CuePart::Text, palette), cue.colour(CuePart::Outline1, palette),
                                             cue.colour(CuePart::Background, palette)};
            qsizetype k = classes.indexOf(c);
            if (k < 0) {
                k = classes.size();
                classes.append(c);
            }
            classOf.append(int(k) + 1);
        }
    }

    QString out = QStringLiteral("WEBVTT\n");
    if (!classes.isEmpty()) {
        out += QLatin1String("\nSTYLE\n");
        for (qsizetype k = 0; k < classes.size(); ++k)
            out += styleRule(QStringLiteral("c%1").arg(k + 1), classes[k]);
    }
    for (qsizetype n = 0; n < cues.size(); ++n) {
        const Cue &cue = cues[n];
        out += u'\n';
        out += clockTime(cue.start(kMillisecond), u'.');
        out += QLatin1String(" --> ");
        out += clockTime(cue.end(kMillisecond), u'.');
        out += settings(cue);
        out += u'\n';
        for (const QString &line : cue.lines) {
            if (palette.set)
                out += QStringLiteral("<c.c%1>%2</c>").arg(classOf[n]).arg(escaped(line));
            else
                out += escaped(line);
            out += u'\n';
        }
    }
    return out;
}

} // namespace quendrix
