/*
 * Looks up localised texts by id. It expands texts.def twice: once into a table of keys and
 * English defaults, and once into one accessor function per entry.
 */
#include "texts.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace quendrix {

QString localizedText(const char *key, const char *englishDefault)
{
    // Id-based lookup: qtTrId hands the id back when no installed translator knows it.
    QString translated = qtTrId(key);
    // An empty result, or the key handed back, means no translator knows the id, so the English
    // default is used instead.
    if (translated.isEmpty() || translated == QLatin1String(key))
        return QString::fromUtf8(englishDefault);
    return translated;
}

namespace {
// Each key joins the module and the name with a dot, which is the same id the matching accessor
// below looks up.
const TextEntry kTable[] = {
#define QUENDRIX_TEXT(module, name, text) {#module "." #name, text},
#include "texts.def"
#undef QUENDRIX_TEXT
};
} // namespace

const TextEntry *textTable(int *count)
{
    *count = int(std::size(kTable));
    return kTable;
}

// Second expansion of the same definitions, with each accessor defined in a namespace named after
// its module.
#define QUENDRIX_TEXT(module, name, text)                                                          \
    namespace module {                                                                             \
    QString name() { return localizedText(#module "." #name, text); }                              \
    }
#include "texts.def"
#undef QUENDRIX_TEXT

} // namespace quendrix
