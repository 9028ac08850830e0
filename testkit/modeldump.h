#pragma once

#include "model/clipmodel.h"

#include <QStringList>

namespace quendrix::test {

// One per-clip value as text.
inline QString dumpValue(const QString &v)
{
    return v;
}
inline QString dumpValue(qint64 v)
{
    return QString::number(v);
}

// Every per-clip value of a model, one line per clip with the values separated by U+001F, in the
// order of clipfields.def.
inline QStringList clipRows(const ClipModel &m)
{
    QStringList rows;
    for (int k = 0; k < m.maxID; ++k) {
        QStringList values;
        forEachClipField(m, [&](const char *, const auto &a) { values << dumpValue(a[k]); });
        rows << values.join(QChar(0x1f));
    }
    return rows;
}

// The number of entries of every per-clip array, in the order of clipfields.def.
inline QList<qsizetype> clipFieldSizes(const ClipModel &m)
{
    QList<qsizetype> sizes;
    forEachClipField(m, [&](const char *, const auto &a) { sizes << a.size(); });
    return sizes;
}

// The names of the per-clip arrays whose number of entries differs from maxID.
inline QStringList clipFieldsOutOfStep(const ClipModel &m)
{
    QStringList names;
    forEachClipField(m, [&](const char *name, const auto &a) {
        if (a.size() != m.maxID)
            names << QString::fromLatin1(name);
    });
    return names;
}

} // namespace quendrix::test
