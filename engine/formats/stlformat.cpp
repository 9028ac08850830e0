// Spruce STL: the script the STL builder writes, with its own carriage-return line ends.

#include "formats/formats.h"

#include "platform/platform.h"
#include "stl/stlbuilder.h"

namespace quendrix {

QString StlFormat::dump(const StreamClips &stream) const
{
    const QDateTime when = stream.when.isValid() ? stream.when : platform::buildMoment();
    const QString account = stream.account.isNull() ? platform::GetUserName(true) : stream.account;
    return buildStlScript(stream.model, stream.clips, stream.separator, when, account, stream.progress).script;
}

} // namespace quendrix
