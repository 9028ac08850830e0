// Decodings kept from one clip to the next.

#include "model/decodecache.h"

namespace quendrix {

const DecodedBlobs &AttributeCache::decode(const char *base64)
{
    for (Entry &e : entries_)
        if (e.valid && e.base64 == base64)
            return e.decoded;
    Entry &e = entries_[std::size_t(next_)];
    next_ = 1 - next_;
    e.base64 = base64;
    e.valid = true;
    decodeAttributeBlob(base64, e.decoded);
    return e.decoded;
}

} // namespace quendrix
