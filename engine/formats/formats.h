/*
 * Declares one final OutputFormat subclass per row of formats.def by expanding each row through
 * one of two macros. A text row gives a class whose constructor passes the row's byte-order mark,
 * line ends and type and creator codes and which overrides dump(). A byte row gives a class that
 * overrides dumpBytes() instead. Both macros are undefined after the include, so other files can
 * expand formats.def with their own definitions.
 */
#pragma once

#include "formats/outputformat.h"

namespace quendrix {

// One class per row of formats.def; each format's source file defines its dump() (a text format)
// or its dumpBytes() (a byte format).
#define QUENDRIX_FORMAT(Class, id, extension, name, graphics, bom, lineEnds, type, creator)              \
    class Class final : public OutputFormat {                                                            \
    public:                                                                                              \
        Class()                                                                                          \
            : OutputFormat({id, extension, name, graphics, {bom, LineEnds::lineEnds, type, creator}}) {} \
        QString dump(const StreamClips &stream) const override;                                          \
    };
// A byte format never gets a byte-order mark, keeps its line ends as they are and sets
// Form::Bytes, so write() calls dumpBytes() rather than dump().
#define QUENDRIX_BYTE_FORMAT(Class, id, extension, name, graphics, type, creator)                        \
    class Class final : public OutputFormat {                                                            \
    public:                                                                                              \
        Class()                                                                                          \
            : OutputFormat({id, extension, name, graphics, {false, LineEnds::Kept, type, creator},      \
                            Form::Bytes}) {}                                                             \
        void dumpBytes(const StreamClips &stream, Script &script) const override;                        \
    };
#include "formats/formats.def"
#undef QUENDRIX_BYTE_FORMAT
#undef QUENDRIX_FORMAT

} // namespace quendrix
