#pragma once

#include "model/blob.h"
#include "model/clipmodel.h"
#include "model/decodecache.h"
#include "model/valuepositions.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>

namespace quendrix {

struct Resolution;

// One clip as a reader found it: UTF-8 text of each value, null where the description lacks the
// node. The pointers need to stay valid only for the call that appends the clip.
struct RawClip {
    const char *textBlob = nullptr;   // the Base64 text value; never null
    const char *track = nullptr;      // the track's name
    const char *resolution = nullptr; // the track's resolution value
    const char *stream = nullptr;     // the stream identifier
    const char *language = nullptr;   // the stream's language, quotes included
    std::array<const char *, kClipValues> values{};
};

// The longest value of a clip either reader takes, in bytes of the description: a clip's text is
// a few hundred bytes, and a longer value would hold memory out of all proportion to the file.
constexpr std::size_t kMaxClipValue = std::size_t(1) << 20;

// Whether no value of `c` is longer than kMaxClipValue.
bool withinValueLimit(const RawClip &c);

// Turns the raw values of clips, in document order, into entries of the model's per-clip arrays:
// time codes from tick counts, offsets in pixels, the decoded text and attribute values. Both
// readers of descriptions feed it, so they fill the model alike.
class ClipAppender {
public:
    // Appends to `model`; each change of track adds the track's name to `trackRows`.
    ClipAppender(ClipModel &model, QStringList &trackRows);

    // Appends `clip` whole, or nothing and false when one of its values is missing. A node without
    // a text value is no clip: readers pass over it and do not call this.
    bool append(const RawClip &clip);

private:
    ClipModel &m_;
    QStringList &trackRows_;
    QString previousTrack_;
    const Resolution *r_ = nullptr;
    QString formatText_, frameRateText_;
    RepeatedText tracks_, resolutions_, streams_, languages_;
    RepeatedText bitmaps_, fadesIn_, fadesOut_, forcedDisplays_, imagesX_, imagesY_, textsX_, textsY_,
        colours4_, backgrounds_, colours2_, outlines1_, colours3_, outlines2_, colours1_, textContrasts_,
        verticals_;
    DecodedBlobs blobs_;
    AttributeCache attributes_;
};

// A tick count read as a double, as a whole number: 0 for what is not finite, capped far beyond
// any real time.
qint64 wholeTicks(double ticks);

// end − start, held at the nearest end of the range where it does not fit.
qint64 tickDifference(qint64 end, qint64 start);

} // namespace quendrix
