/*
 * Builds ClipModel contents for tests one clip at a time. A ClipValues holds each per-clip value
 * as text, with defaults for a plain text clip. appendClip pushes these values onto the model's
 * parallel arrays and raises maxID. Each array must already hold maxID entries, because clipRows
 * in modeldump.h reads them by index up to maxID.
 */
#pragma once

#include "model/clipmodel.h"

#include <QString>

namespace quendrix::test {

// The values of one clip as the reader stores them; defaults make a plain text clip.
struct ClipValues {
    QString track = QStringLiteral("Main");
    QString stream = QStringLiteral("1");
    QString language = QStringLiteral("English");
    QString tcIn = QStringLiteral("00:00:01:00");
    QString tcOut = QStringLiteral("00:00:03:00");
    QString text = QStringLiteral("Hello");
    QString textAlt; // empty: same as text
    QString font = QStringLiteral("Arial");
    QString horz = QStringLiteral("CENTER");
    QString vert = QStringLiteral("BOTTOM");
    QString imageX = QStringLiteral("0"), imageY = QStringLiteral("0");
    QString textX = QStringLiteral("0"), textY = QStringLiteral("0");
    QString color1 = QStringLiteral("1"), color2 = QStringLiteral("2"), color3 = QStringLiteral("3"),
            color4 = QStringLiteral("4");
    QString textContrast = QStringLiteral("15"), outline1 = QStringLiteral("15"),
            outline2 = QStringLiteral("15"), background = QStringLiteral("0");
    QString fadeIn = QStringLiteral("0"), fadeOut = QStringLiteral("0"), forced = QStringLiteral("0");
    // The default is two double-quote characters, not an empty string.
    QString bitmap = QStringLiteral("\"\"");
    // 27,000,000 ticks span the one second of tcIn, so one frame at 25 frames a second is
    // 1,080,000 ticks.
    qint64 startTicks = 27000000;    // tcIn at 25 frames a second
    // 54,000,000 ticks are the two seconds from 00:00:01:00 to 00:00:03:00, at the same tick rate.
    qint64 durationTicks = 54000000; // to tcOut
    int fps = 25;
    QString textPlain; // empty: the clip line's text
};

// Appends one clip to every per-clip array of `m`.
inline void appendClip(ClipModel &m, const ClipValues &c)
{
    m.DVDTrack.append(c.track);
    m.DVDSubStream.append(c.stream);
    m.DVDStreamLanguage.append(c.language);
    m.DVDTcIn.append(c.tcIn);
    m.DVDTcOut.append(c.tcOut);
    m.DVDClipText.append(c.text);
    m.DVDClipTextAlt.append(c.textAlt.isEmpty() ? c.text : c.textAlt);
    m.DVDFontName.append(c.font);
    m.DVDHorzTextAlign.append(c.horz);
    m.DVDVertTextAlign.append(c.vert);
    m.DVDSubtitleImageOffsetX.append(c.imageX);
    m.DVDSubtitleImageOffsetY.append(c.imageY);
    m.DVDSubtitleTextOffsetX.append(c.textX);
    m.DVDSubtitleTextOffsetY.append(c.textY);
    m.DVDColorIndex1.append(c.color1);
    m.DVDColorIndex2.append(c.color2);
    m.DVDColorIndex3.append(c.color3);
    m.DVDColorIndex4.append(c.color4);
    m.DVDTextContrast.append(c.textContrast);
    m.DVDOutline1Contrast.append(c.outline1);
    m.DVDOutline2Contrast.append(c.outline2);
    m.DVDBackgroundContrast.append(c.background);
    m.DVDFadeIn.append(c.fadeIn);
    m.DVDFadeOut.append(c.fadeOut);
    m.DVDForceDisplay.append(c.forced);
    m.DVDSubBitmap.append(c.bitmap);
    // Every clip gets a 720×576 image size, since ClipValues has no field for it.
    m.DVDImageX.append(720);
    m.DVDImageY.append(576);
    m.DVDStartTicks.append(c.startTicks);
    m.DVDDurationTicks.append(c.durationTicks);
    m.DVDFps.append(c.fps);
    // The plain text falls back first to textAlt and then to text: with both textPlain and textAlt
    // empty it becomes "Hello".
    m.DVDClipTextPlain.append(!c.textPlain.isEmpty() ? c.textPlain : !c.textAlt.isEmpty() ? c.textAlt : c.text);
    // maxID counts the appended clips. The arrays stay the same length as maxID only if they
    // already were before the call.
    ++m.maxID;
}

} // namespace quendrix::test
