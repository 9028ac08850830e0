#pragma once

#include "formats/outputformat.h"

namespace quendrix {

// One class per row of formats.def; each format's source file defines its dump().
#define QUENDRIX_FORMAT(Class, id, extension, name, graphics, bom, lineEnds, type, creator)              \
    class Class final : public OutputFormat {                                                            \
    public:                                                                                              \
        Class()                                                                                          \
            : OutputFormat({id, extension, name, graphics, {bom, LineEnds::lineEnds, type, creator}}) {} \
        QString dump(const StreamClips &stream) const override;                                          \
    };
#include "formats/formats.def"
#undef QUENDRIX_FORMAT

} // namespace quendrix
