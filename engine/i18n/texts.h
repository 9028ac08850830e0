#pragma once

#include <QString>

namespace quendrix {

// One entry of the localised-text table.
struct TextEntry {
    const char *key;            // "Module.Entry", the translation id
    const char *englishDefault; // shown when no translation is installed
};

// Returns the installed translation of `key`, or `englishDefault` when there is none.
QString localizedText(const char *key, const char *englishDefault);

// The whole table in its order (the 16 menu texts first); `count` receives its length.
const TextEntry *textTable(int *count);

// One function per entry, named after it and grouped by its owner:
// App::kDatei() looks up "App.kDatei", SprachModul::OpenButton() "SprachModul.OpenButton".
#define QUENDRIX_TEXT(module, name, text) \
    namespace module {                    \
    QString name();                       \
    }
#include "texts.def"
#undef QUENDRIX_TEXT

} // namespace quendrix
