#pragma once

#include "model/clipmodel.h"

#include <QString>

namespace quendrix::test {

// The values of one clip as the reader stores them, a member for each field of clipfields.def;
// the defaults make a plain text clip.
struct ClipValues {
#define CLIP_FIELD(Type, Name, member, example) Type member = example;
#include "model/clipfields.def"
#undef CLIP_FIELD
};

// Appends one clip to every per-clip array of `m`. An empty textAlt is the clip's text, an empty
// textPlain its textAlt.
inline void appendClip(ClipModel &m, ClipValues c)
{
    if (c.textAlt.isEmpty())
        c.textAlt = c.text;
    if (c.textPlain.isEmpty())
        c.textPlain = c.textAlt;
#define CLIP_FIELD(Type, Name, member, example) m.Name.append(c.member);
#include "model/clipfields.def"
#undef CLIP_FIELD
    ++m.maxID;
}

} // namespace quendrix::test
