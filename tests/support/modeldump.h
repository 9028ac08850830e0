/*
 * Flattens a ClipModel into one string per clip, so tests can compare whole models with a single
 * list comparison. The fields follow the order in which appendClip in modelbuilder.h fills them,
 * and numeric arrays are printed in decimal. Every array must hold at least maxID entries.
 */
#pragma once

#include "model/clipmodel.h"

#include <QStringList>

namespace quendrix::test {

// Every per-clip value of a model, one line per clip with the values separated by U+001F.
inline QStringList clipRows(const ClipModel &m)
{
    QStringList rows;
    // The separator is a control character, so spaces, commas or tabs in clip texts stay inside
    // their own field.
    for (int k = 0; k < m.maxID; ++k)
        rows << QStringList{m.DVDTrack[k], m.DVDSubStream[k], m.DVDStreamLanguage[k], m.DVDTcIn[k], m.DVDTcOut[k],
                            m.DVDClipText[k], m.DVDClipTextAlt[k], m.DVDFontName[k], m.DVDHorzTextAlign[k],
                            m.DVDVertTextAlign[k], m.DVDSubtitleImageOffsetX[k], m.DVDSubtitleImageOffsetY[k],
                            m.DVDSubtitleTextOffsetX[k], m.DVDSubtitleTextOffsetY[k], m.DVDColorIndex1[k],
                            m.DVDColorIndex2[k], m.DVDColorIndex3[k], m.DVDColorIndex4[k], m.DVDTextContrast[k],
                            m.DVDOutline1Contrast[k], m.DVDOutline2Contrast[k], m.DVDBackgroundContrast[k],
                            m.DVDFadeIn[k], m.DVDFadeOut[k], m.DVDForceDisplay[k], m.DVDSubBitmap[k],
                            QString::number(m.DVDImageX[k]), QString::number(m.DVDImageY[k]),
                            QString::number(m.DVDStartTicks[k]), QString::number(m.DVDDurationTicks[k]),
                            QString::number(m.DVDFps[k]), m.DVDClipTextPlain[k]}
                    .join(QChar(0x1f));
    return rows;
}

} // namespace quendrix::test
