#pragma once

#include "model/blob.h"

#include <QString>

#include <array>
#include <cstring>
#include <string>

namespace quendrix {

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

// The decodings of the last two attribute values seen. Within a stream the attribute value mostly
// repeats, in one or, where clips were archived on both kinds of machine, two byte orders.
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

} // namespace quendrix
