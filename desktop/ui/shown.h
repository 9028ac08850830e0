// Texts that come from documents (disc, track and file names) shown where some characters have a
// meaning of their own: each character shows as itself. (Menu texts: literalMenuText.)
#pragma once

#include <QString>

namespace quendrix::desktop::shown {

// `text` for a window title, where "[*]" stands for the unsaved-changes mark.
inline QString asWindowTitle(QString text)
{
    return text.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace quendrix::desktop::shown
