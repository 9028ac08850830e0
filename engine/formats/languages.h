#pragma once

#include <QString>

namespace quendrix {

// The language of a stream as the formats name it.
struct StreamLanguage {
    QString tag;      // a language tag (BCP 47) for xml:lang; "und" when the language is not known
    int ebuCode = 0;  // the language code of EBU Tech 3264, Appendix 3; 0 when it has none
};

// The language of a stream's language value: an English name ("German"), a two- or three-letter
// tag ("de") or a tag with a region ("de-AT"); letter case and surrounding blanks are ignored.
// Anything else is not known.
StreamLanguage streamLanguage(const QString &value);

} // namespace quendrix
