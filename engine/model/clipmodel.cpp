#include "clipmodel.h"

namespace quendrix {

namespace {
template <typename F>
void forEachClipArray(ClipModel &m, F &&f)
{
    for (QList<QString> *a :
         {&m.DVDClipText, &m.DVDClipTextAlt, &m.DVDStreamLanguage, &m.DVDSubBitmap, &m.DVDSubStream,
          &m.DVDTcIn, &m.DVDTcOut, &m.DVDTrack, &m.DVDFontName, &m.DVDColorIndex1,
          &m.DVDColorIndex2, &m.DVDColorIndex3, &m.DVDColorIndex4, &m.DVDTextContrast,
          &m.DVDOutline1Contrast, &m.DVDOutline2Contrast, &m.DVDBackgroundContrast,
          &m.DVDHorzTextAlign, &m.DVDVertTextAlign, &m.DVDSubtitleImageOffsetX,
          &m.DVDSubtitleImageOffsetY, &m.DVDSubtitleTextOffsetX, &m.DVDSubtitleTextOffsetY,
          &m.DVDFadeIn, &m.DVDFadeOut, &m.DVDForceDisplay, &m.DVDClipTextPlain})
        f(*a);
}
} // namespace

void ClipModel::ResetVariables()
{
    currentLanguageName.clear();
    currrentStreamName.clear();
    currentTrackName.clear();
    DVDImageX.clear();
    DVDImageY.clear();
    DVDStartTicks.clear();
    DVDDurationTicks.clear();
    DVDFps.clear();
    forEachClipArray(*this, [](QList<QString> &a) { a.clear(); });
    maxID = 0;
    mySTLSring.clear();
}

void ClipModel::reserve(qsizetype clips)
{
    DVDImageX.reserve(clips);
    DVDImageY.reserve(clips);
    DVDStartTicks.reserve(clips);
    DVDDurationTicks.reserve(clips);
    DVDFps.reserve(clips);
    forEachClipArray(*this, [clips](QList<QString> &a) { a.reserve(clips); });
}

bool sameText(const QString &a, const QString &b)
{
    // Most values compared are equal as they stand, often one shared string.
    if (a.size() == b.size() && (a.constData() == b.constData() || a == b))
        return true;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString streamRow(const ClipModel &m, int k)
{
    return m.DVDSubStream[k] + QLatin1String(" (") + m.DVDStreamLanguage[k] + QLatin1Char(')');
}

} // namespace quendrix
