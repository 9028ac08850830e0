/*
 * Loads the built-in translation for a locale from the resources and installs it into the
 * application.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace quendrix {

bool installTranslation(QCoreApplication &app, const QLocale &locale)
{
    auto translator = std::make_unique<QTranslator>(&app);
    // If loading fails, the unique_ptr deletes the translator on return.
    if (!translator->load(locale, QStringLiteral("quendrix"), QStringLiteral("_"),
                          QStringLiteral(":/quendrix/translations")))
        return false;
    // Ownership passes to the application, which is already the translator's parent.
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace quendrix
