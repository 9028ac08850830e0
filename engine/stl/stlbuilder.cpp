/*
 * Turns listed clips of a ClipModel into the text of an STL script. buildStlScript feeds each clip
 * to an StlWriter. The writer writes a full settings block for the first clip, and for each later
 * clip only the settings that differ from the clip it is compared with. It then writes one line
 * for the graphic and one for the text. finalScript puts the title block before that body, plus
 * the file path token block when any graphic line was written.
 */
#include "stlbuilder.h"

#include <QLocale>

namespace quendrix {

namespace {
// Every line built here ends with a CR. titleBlock and filePathTokenBlock end with two, leaving a
// blank line.
const QChar kEnd(u'\r');

// Only the stored "0" becomes FALSE; any other value, an empty one included, becomes TRUE.
QString forceDisplay(const QString &stored)
{
    return stored == u"0" ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
}

bool hasText(const ClipModel &m, int i)
{
    return !m.DVDClipText[i].isEmpty();
}
} // namespace

bool hasGraphicLine(const ClipModel &m, int i)
{
    return lengthInCharacters(m.DVDSubBitmap[i]) > 2;
}

bool hasTextLine(const ClipModel &m, int i)
{
    // Text alone is not enough: the bitmap entry must hold at least two characters. With text, an
    // entry of length 2 gives a text line only, length 3 gives both lines, and length 0 or 1 gives
    // none.
    return hasText(m, i) && lengthInCharacters(m.DVDSubBitmap[i]) >= 2;
}

bool isGraphicOnly(const ClipModel &m, int i)
{
    return hasGraphicLine(m, i) && !hasText(m, i);
}

// Agrees with forceDisplay: only the stored "0" is unforced.
bool isForced(const ClipModel &m, int i)
{
    return m.DVDForceDisplay[i] != u"0";
}

StlScript buildStlScript(const ClipModel &model, const QList<int> &clips, int separator,
                         const QDateTime &when, const QString &account,
                         const std::function<void(int index, int done)> &progress, bool changesFromListed)
{
    StlWriter writer(model, separator);
    int previous = -1;
    for (int i : clips) {
        // With changesFromListed, each clip is compared with the clip listed before it; otherwise
        // it is compared with the model entry i - 1. The first clip writes the full settings
        // block, so its comparison index is never read.
        writer.appendClip(i, changesFromListed && previous >= 0 ? previous : i - 1);
        previous = i;
        // progress gets the model index and writer.clips() after each clip.
        if (progress)
            progress(i, writer.clips());
    }
    StlScript s;
    s.body = writer.body();
    // The header is made after the body, but finalScript places it first.
    s.header = titleBlock(when, account);
    s.graphicLines = writer.graphicLines();
    s.script = finalScript(s.header, s.body, s.graphicLines, separator);
    return s;
}

QString titleBlock(const QDateTime &when, const QString &account)
{
    const QLocale locale = QLocale::system();
    // The year of `when`, the account, then the date and time in the system locale's long formats.
    // QUENDRIX_VERSION is joined as a string literal, so it must expand to one.
    return QStringLiteral("//Quendrix " QUENDRIX_VERSION " \u00A9 ") + QString::number(when.date().year())
           + QLatin1Char(' ') + account + QLatin1String(" / ")
           + locale.toString(when.date(), QLocale::LongFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), QLocale::LongFormat) + kEnd + kEnd;
}

QString filePathTokenBlock(int separator)
{
    // A separator of 0 means none; otherwise its character stands on both sides of the "=", as in
    // StlWriter's directives.
    const QString s = separator ? QString(QChar(separator)) : QString();
    return QLatin1String("$SetFilePathToken") + s + QLatin1Char('=') + s + QLatin1String("<<graphic>>")
           + kEnd + kEnd;
}

QString finalScript(const QString &header, const QString &body, int graphicLines, int separator)
{
    QString script;
    // The 40 extra characters cover the token block, which is at most 33 characters with a
    // separator.
    script.reserve(header.size() + body.size() + 40);
    script += header;
    // The token block goes between the header and the body, and only when at least one graphic
    // clip line was written.
    if (graphicLines > 0)
        script += filePathTokenBlock(separator);
    script += body;
    // NUL characters from any part are dropped only after everything is joined.
    script.remove(QChar(0));
    return script;
}

StlWriter::StlWriter(const ClipModel &model, int separator)
    : m_(model), sep_(separator ? QString(QChar(separator)) : QString())
{
}

// Writes NAME, the separator, "=", the separator, VALUE and a CR. With separator ' ' this gives
// "$FontSize = 28"; with 0 it gives "$FontSize=28".
void StlWriter::directive(QLatin1String name, const QString &value)
{
    body_ += name;
    body_ += sep_;
    body_ += QLatin1Char('=');
    body_ += sep_;
    body_ += value;
    body_ += kEnd;
}

void StlWriter::blank()
{
    body_ += kEnd;
}

void StlWriter::line(QLatin1String text)
{
    body_ += text;
    body_ += kEnd;
}

void StlWriter::line(QStringView text)
{
    body_ += text;
    body_ += kEnd;
}

void StlWriter::changed(QLatin1String name, const QList<QString> &field, int i)
{
    // The directive is written only when entry i differs from entry previous_, as sameText judges.
    // previous_ must be a valid index of `field`.
    if (!sameText(field[i], field[previous_]))
        directive(name, field[i]);
}

void StlWriter::offsets(int i, bool graphic)
{
    const ClipModel &m = m_;
    // Both tests look at the image and the text offset together, whichever line follows.
    const auto moved = [&](const QList<QString> &image, const QList<QString> &text) {
        // On the first clip the header has already set both offsets to 0, so a directive follows
        // only if either stored offset is not "0". Later, a change in either one against previous_
        // writes the offset of this line: the image offset for a graphic, the text offset
        // otherwise.
        if (n_ == 1)
            return image[i] != u"0" || text[i] != u"0";
        return !sameText(image[i], image[previous_]) || !sameText(text[i], text[previous_]);
    };
    if (moved(m.DVDSubtitleImageOffsetX, m.DVDSubtitleTextOffsetX))
        directive(QLatin1String("$XOffset"),
                  graphic ? m.DVDSubtitleImageOffsetX[i] : m.DVDSubtitleTextOffsetX[i]);
    if (moved(m.DVDSubtitleImageOffsetY, m.DVDSubtitleTextOffsetY))
        directive(QLatin1String("$YOffset"),
                  graphic ? m.DVDSubtitleImageOffsetY[i] : m.DVDSubtitleTextOffsetY[i]);
}

void StlWriter::clipLine(int i, const QString &what, bool firstGraphic)
{
    // Without a separator this gives "00:00:01:00,00:00:02:00, text", with the space left out only
    // on the first clip's graphic line. With a separator, it stands on both sides of each comma.
    body_ += m_.DVDTcIn[i];
    if (sep_.isEmpty()) {
        body_ += QLatin1Char(',');
        body_ += m_.DVDTcOut[i];
        body_ += firstGraphic ? QLatin1String(",") : QLatin1String(", ");
    } else {
        body_ += sep_;
        body_ += QLatin1Char(',');
        body_ += sep_;
        body_ += m_.DVDTcOut[i];
        body_ += sep_;
        body_ += QLatin1Char(',');
        body_ += sep_;
    }
    body_ += what;
    body_ += kEnd;
}

void StlWriter::appendClip(int i)
{
    appendClip(i, i - 1);
}

void StlWriter::appendClip(int i, int previous)
{
    previous_ = previous;
    const ClipModel &m = m_;
    // n_ counts the clips appended. The first clip writes the complete block, with fixed values
    // for font size, the commented style tags, both offsets and the tape offset.
    ++n_;
    if (n_ == 1) {
        line(QLatin1String("//Font"));
        directive(QLatin1String("$FontName"), m.DVDFontName[i]);
        blank();
        line(QLatin1String("//Quendrix can't detetect the real FontSize (at this time)."));
        line(QLatin1String("//Instead a default FontSize of 28 is listed."));
        line(QLatin1String("//Feel free to change the FontSize into your preferred value."));
        directive(QLatin1String("$FontSize"), QStringLiteral("28"));
        blank();
        line(QLatin1String("//The following three tags Quendrix is also unable to detect (at this time)."));
        directive(QLatin1String("//$Bold"), QStringLiteral("FALSE"));
        directive(QLatin1String("//$Italic"), QStringLiteral("FALSE"));
        directive(QLatin1String("//$Underlined"), QStringLiteral("FALSE"));
        blank();
        line(QLatin1String("//Colors"));
        directive(QLatin1String("$ColorIndex1"), m.DVDColorIndex1[i]);
        directive(QLatin1String("$ColorIndex2"), m.DVDColorIndex2[i]);
        directive(QLatin1String("$ColorIndex3"), m.DVDColorIndex3[i]);
        directive(QLatin1String("$ColorIndex4"), m.DVDColorIndex4[i]);
        blank();
        line(QLatin1String("//Color-Contrast"));
        directive(QLatin1String("$TextContrast"), m.DVDTextContrast[i]);
        directive(QLatin1String("$Outline1Contrast"), m.DVDOutline1Contrast[i]);
        directive(QLatin1String("$Outline2Contrast"), m.DVDOutline2Contrast[i]);
        directive(QLatin1String("$BackgroundContrast"), m.DVDBackgroundContrast[i]);
        blank();
        line(QLatin1String("//Position Control"));
        directive(QLatin1String("$HorzAlign"), m.DVDHorzTextAlign[i]);
        directive(QLatin1String("$VertAlign"), m.DVDVertTextAlign[i]);
        directive(QLatin1String("$XOffset"), QStringLiteral("0"));
        directive(QLatin1String("$YOffset"), QStringLiteral("0"));
        blank();
        line(QLatin1String("//Effect Control"));
        directive(QLatin1String("$ForceDisplay"), forceDisplay(m.DVDForceDisplay[i]));
        directive(QLatin1String("$FadeIn"), m.DVDFadeIn[i]);
        directive(QLatin1String("$FadeOut"), m.DVDFadeOut[i]);
        blank();
        line(QLatin1String("//Tape Offset"));
        directive(QLatin1String("$TapeOffset"), QStringLiteral("00:00:00:00"));
        blank();
    } else {
        // Change directives compare with the previous entry of the model (or of the list).
        changed(QLatin1String("$FontName"), m.DVDFontName, i);
        changed(QLatin1String("$ColorIndex1"), m.DVDColorIndex1, i);
        changed(QLatin1String("$ColorIndex2"), m.DVDColorIndex2, i);
        changed(QLatin1String("$ColorIndex3"), m.DVDColorIndex3, i);
        changed(QLatin1String("$ColorIndex4"), m.DVDColorIndex4, i);
        changed(QLatin1String("$TextContrast"), m.DVDTextContrast, i);
        changed(QLatin1String("$Outline1Contrast"), m.DVDOutline1Contrast, i);
        changed(QLatin1String("$Outline2Contrast"), m.DVDOutline2Contrast, i);
        changed(QLatin1String("$BackgroundContrast"), m.DVDBackgroundContrast, i);
        changed(QLatin1String("$HorzAlign"), m.DVDHorzTextAlign, i);
        changed(QLatin1String("$VertAlign"), m.DVDVertTextAlign, i);
        // ForceDisplay is compared as stored but written as TRUE or FALSE, so two different
        // non-zero values repeat TRUE.
        if (!sameText(m.DVDForceDisplay[i], m.DVDForceDisplay[previous_]))
            directive(QLatin1String("$ForceDisplay"), forceDisplay(m.DVDForceDisplay[i]));
        changed(QLatin1String("$FadeIn"), m.DVDFadeIn, i);
        changed(QLatin1String("$FadeOut"), m.DVDFadeOut, i);
    }

    const bool graphic = hasGraphicLine(m, i);
    const bool text = hasTextLine(m, i);
    // A clip with both a graphic and text gets a warning comment about identical timecodes before
    // its lines.
    if (graphic && hasText(m, i)) {
        line(QLatin1String("// !!! ACHTUNG !!! "));
        line(QStringView(u"// Grafik-Clip und Text-Clip mit identischen Timecodes kann zu Problemen f\u00FChren"));
    }
    if (graphic) {
        offsets(i, true);
        QString path = m.DVDSubBitmap[i];
        // Quotes are stripped from the bitmap entry, and the path follows the <<graphic>> token.
        // graphicLines_ counts these lines for finalScript's token block.
        path.remove(QLatin1Char('"'));
        clipLine(i, QLatin1String("<<graphic>>") + path, n_ == 1);
        ++graphicLines_;
    }
    if (text) {
        offsets(i, false);
        // The line shows the DVDClipTextAlt entry, while whether it is written at all depends on
        // DVDClipText.
        clipLine(i, m.DVDClipTextAlt[i], false);
    }
}

} // namespace quendrix
