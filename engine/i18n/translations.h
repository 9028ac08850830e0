#pragma once

#include <QLocale>

class QCoreApplication;

namespace quendrix {

// Installs the built-in translation for `locale` into `app`; false when there is none
// (every text then shows its English default).
bool installTranslation(QCoreApplication &app, const QLocale &locale = QLocale());

} // namespace quendrix
