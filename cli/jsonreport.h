// The JSON reports of `list --json` and `export --json`; docs/quendrix-cli-report.schema.json
// describes both.
#pragma once

#include "api/api.h"

#include <QJsonObject>

namespace quendrix {
class Engine;
struct LoadResult;
}

namespace quendrix::cli {

// The version of the reports' layout; it changes whenever a key is renamed, removed or retyped.
constexpr int kSchemaVersion = 1;

// A subtitle stream: {"number": "1", "language": "English", "label": "1 (English)"}.
QJsonObject streamObject(const ClipModel &model, const StreamIndex &index, const StreamRef &stream);

// The listing of a loaded description.
QJsonObject listReport(const Engine &engine, const LoadResult &loaded);

// The frames a second of a frame-rate label ("29,97i" gives 29.97); 0 when it names none.
double framesPerSecond(const QString &label);

} // namespace quendrix::cli
