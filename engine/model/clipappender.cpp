// From the raw values of a clip to its entries in the model.

#include "model/clipappender.h"

#include "model/values.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quendrix {

qint64 wholeTicks(double ticks)
{
    if (!std::isfinite(ticks))
        return 0;
    if (std::fabs(ticks) >= 9.0e18)
        return ticks < 0 ? 0 : qint64(9.0e18);
    return qint64(ticks);
}

qint64 tickDifference(qint64 end, qint64 start)
{
    qint64 difference = 0;
    // qSubOverflow reports a result that does not fit; it is then clamped by sign, so end = max
    // and start = -1 gives max rather than wrapping.
    if (qSubOverflow(end, start, &difference))
        return end > start ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return difference;
}

bool withinValueLimit(const RawClip &c)
{
    // A null value counts as fitting here, because append reports missing values itself.
    const auto fits = [](const char *v) { return !v || std::strlen(v) <= kMaxClipValue; };
    if (!fits(c.textBlob) || !fits(c.track) || !fits(c.resolution) || !fits(c.stream) || !fits(c.language))
        return false;
    return std::all_of(c.values.begin(), c.values.end(), fits);
}

ClipAppender::ClipAppender(ClipModel &model, QStringList &trackRows) : m_(model), trackRows_(trackRows) {}

bool ClipAppender::append(const RawClip &c)
{
    Q_ASSERT(c.textBlob);
    // Every pointer is checked before anything is appended, so a refused clip leaves all per-clip
    // arrays the same length.
    for (const char *v : {c.resolution, c.track, c.stream, c.language})
        if (!v)
            return false;
    for (const char *v : c.values)
        if (!v)
            return false;
    const auto &v = c.values;

    // The track's resolution decides frame size, format and frame rate.
    resolutions_(c.resolution, 0, [this](QString value) {
        r_ = findResolution(value);
        formatText_ = r_ ? QString(QLatin1String(r_->format)) : QStringLiteral("????");
        frameRateText_ = r_ ? QString(QLatin1String(r_->frameRate)) : QStringLiteral("????");
        return value;
    });
    const Resolution *r = r_;
    const int fps = r ? r->fps : 25;
    const int width = r ? r->width : 0;
    const int height = r ? r->height : 0;
    // Overwritten on each clip, so the last clip appended decides the model's format and frame
    // rate.
    m_.myFormat = formatText_;
    m_.myFrameRate = frameRateText_;
    m_.DVDImageX.append(width);
    m_.DVDImageY.append(height);

    decodeTextBlob(c.textBlob, blobs_);
    m_.DVDClipText.append(std::move(blobs_.clipText));
    m_.DVDClipTextAlt.append(std::move(blobs_.clipTextAlt));
    m_.DVDClipTextPlain.append(std::move(blobs_.clipTextPlain));
    // The reference points into the two-entry cache, so both fields are copied into the model
    // before the next decode can replace that entry.
    const DecodedBlobs &format = attributes_.decode(v[AttributeBlob]);
    m_.DVDHorzTextAlign.append(format.horzAlign);
    m_.DVDFontName.append(format.fontName);

    m_.DVDTrack.append(tracks_(c.track));
    // A row is added only when the track differs, ignoring case, from the previous clip's, so a
    // track that returns after another is listed again.
    if (!sameText(m_.DVDTrack.last(), previousTrack_)) {
        previousTrack_ = m_.DVDTrack.last();
        trackRows_.append(previousTrack_);
    }
    m_.DVDSubStream.append(streams_(c.stream));
    const double durationTicks = leadingNumber(v[Duration]);
    const qint64 startTicks = wholeTicks(leadingNumber(v[Start]));
    // The end comes from the truncated start plus the unrounded duration: start 100.7 and duration
    // 50.5 give start 100, end 150 and a duration of 50.
    const qint64 endTicks = wholeTicks(durationTicks + double(startTicks));
    m_.DVDTcIn.append(ticksToTimeCode(startTicks, fps));
    m_.DVDTcOut.append(ticksToTimeCode(endTicks, fps));
    m_.DVDStartTicks.append(startTicks);
    m_.DVDDurationTicks.append(tickDifference(endTicks, startTicks));
    m_.DVDFps.append(fps);
    m_.DVDSubBitmap.append(bitmaps_(v[Bitmap]));
    m_.DVDFadeIn.append(fadesIn_(v[FadeIn]));
    m_.DVDFadeOut.append(fadesOut_(v[FadeOut]));
    m_.DVDForceDisplay.append(forcedDisplays_(v[Forced]));
    m_.DVDStreamLanguage.append(languages_(c.language, 0, [](QString s) { return s.remove(QLatin1Char('"')); }));
    // The frame size is also passed as the cache context, so an offset is converted again when the
    // size changes even if its text does not.
    const auto pixels = [](int size) { return [size](const QString &value) { return offsetInPixels(value, size); }; };
    m_.DVDSubtitleImageOffsetX.append(imagesX_(v[ImageX], width, pixels(width)));
    m_.DVDSubtitleImageOffsetY.append(imagesY_(v[ImageY], height, pixels(height)));
    m_.DVDSubtitleTextOffsetX.append(textsX_(v[TextX], width, pixels(width)));
    m_.DVDSubtitleTextOffsetY.append(textsY_(v[TextY], height, pixels(height)));
    m_.DVDColorIndex4.append(colours4_(v[Colour4]));
    m_.DVDBackgroundContrast.append(backgrounds_(v[Background]));
    m_.DVDColorIndex2.append(colours2_(v[Colour2]));
    m_.DVDOutline1Contrast.append(outlines1_(v[Outline1]));
    m_.DVDColorIndex3.append(colours3_(v[Colour3]));
    m_.DVDOutline2Contrast.append(outlines2_(v[Outline2]));
    m_.DVDColorIndex1.append(colours1_(v[Colour1]));
    m_.DVDTextContrast.append(textContrasts_(v[TextContrast]));
    m_.DVDVertTextAlign.append(verticals_(v[Vertical], 0, verticalAlignment));
    // Counts the clips appended since the model was last reset.
    ++m_.maxID;
    return true;
}

} // namespace quendrix
