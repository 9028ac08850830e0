#pragma once

#include "model/blob.h"
#include "model/clipmodel.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstring>
#include <string>

namespace quendrix {

struct Resolution;

// The per-clip values a reader takes from a description besides the text value, the track and
// the stream.
enum ClipValue {
    AttributeBlob, Duration, Start, Bitmap, FadeIn, FadeOut, Forced, ImageX, ImageY, TextX, TextY,
    Colour4, Background, Colour2, Outline1, Colour3, Outline2, Colour1, TextContrast, Vertical,
    kClipValues
};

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

// The model's string of one field, made again only when the value (or `context`, such as the
// frame size it is scaled by) differs from the previous clip's. Most values repeat from clip to
// clip, and then share one string.
class RepeatedText {
public:
    template <typename Make>
    const QString &operator()(const char *utf8, int context, Make make)
    {
        const std::size_t size = std::strlen(utf8);
        if (!valid_ || context != context_ || bytes_.size() != size || bytes_.compare(0, size, utf8, size) != 0) {
            bytes_.assign(utf8, size);
            context_ = context;
            valid_ = true;
            value_ = make(QString::fromUtf8(utf8, qsizetype(size)));
        }
        return value_;
    }
    const QString &operator()(const char *utf8)
    {
        return (*this)(utf8, 0, [](QString s) { return s; });
    }

private:
    std::string bytes_;
    bool valid_ = false;
    int context_ = 0;
    QString value_;
};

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
    // The decodings of the last two attribute values seen. Within a stream the attribute value
    // mostly repeats, in one or, where clips were archived on both kinds of machine, two byte
    // orders.
    class AttributeCache {
    public:
        const DecodedBlobs &decode(const char *base64);

    private:
        struct Entry {
            std::string base64;
            bool valid = false;
            DecodedBlobs decoded;
        };
        std::array<Entry, 2> entries_;
        int next_ = 0;
    };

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
