// The registry of output formats: one instance of every class of formats.def.

#include "formats/cues.h"
#include "formats/formats.h"

#include "stl/stlbuilder.h"

namespace quendrix {

QString OutputFormat::dump(const StreamClips &) const
{
    return QString();
}

void OutputFormat::dumpBytes(const StreamClips &, Script &) const {}

// Graphic-only clips are tested first, so a graphic clip that also covers no frame counts only as
// a graphic clip. A format that carries graphics reports no clips left out.
Script OutputFormat::write(const StreamClips &stream) const
{
    Script script;
    if (writesBytes())
        dumpBytes(stream, script);
    else
        script.text = dump(stream);
    // Only STL carries graphics; every other format writes the cues of streamCues().
    if (!carriesGraphics())
        for (int i : stream.clips) {
            if (isGraphicOnly(stream.model, i))
                ++script.graphicClipsLeftOut;
            else if (coversNoFrame(stream.model, i))
                ++script.emptyClipsLeftOut;
        }
    return script;
}

namespace {
struct Registry {
// Each row becomes a member named after its class with a trailing underscore; stlFormat() depends
// on this name.
#define QUENDRIX_FORMAT(Class, ...) Class Class##_;
#include "formats/formats.def"
#undef QUENDRIX_FORMAT
    // The list points at the members above in formats.def order, so it stays valid for as long as
    // the registry lives.
    QList<const OutputFormat *> all{
#define QUENDRIX_FORMAT(Class, ...) &Class##_,
#include "formats/formats.def"
#undef QUENDRIX_FORMAT
    };
};

const Registry &registry()
{
    // Built on the first call and kept until the program ends; C++ makes this first initialisation
    // safe across threads.
    static const Registry r;
    return r;
}
} // namespace

const QList<const OutputFormat *> &outputFormats()
{
    return registry().all;
}

const OutputFormat *formatById(QStringView id)
{
    // A linear search in registry order; the first id that matches wins.
    for (const OutputFormat *f : outputFormats())
        if (id.compare(f->id(), Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

const OutputFormat &stlFormat()
{
    return registry().StlFormat_;
}

} // namespace quendrix
