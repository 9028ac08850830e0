#pragma once

#include <QString>

namespace quendrix {

// `text` with every control character (codes 0–31 and 127) replaced by a visible marker:
// " ### ", the code as two (or, for 127, three) decimal digits, " ### ".
QString CheckNonPrintableChr(const QString &text);

} // namespace quendrix
