// Texts that come from documents (disc, track and file names) shown where some characters have a
// meaning of their own: each character shows as itself.
#pragma once

#include <QString>

namespace quendrix::desktop::shown {

// `text` for a menu item, button or tab, where "&" marks the keyboard accelerator.
inline QString asMenuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// `text` for a window title, where "[*]" stands for the unsaved-changes mark.
inline QString asWindowTitle(QString text)
{
    return text.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace quendrix::desktop::shown
