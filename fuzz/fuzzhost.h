// What the fuzz targets share: a host that shows nothing and checks what the engine hands it,
// the checks on a loaded model, and a checked load of the bytes a run is given.
#pragma once

#include "engine.h"
#include "model/blob.h"
#include "model/values.h"
#include "modeldump.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quendrix::fuzz {

// Stops the run with `what` when `ok` is false, so that libFuzzer keeps the input.
inline void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Progress and questions without windows: alerts are counted and collisions answered in turn.
class FuzzHost : public ProgressSink, public Questions {
public:
    int alerts = 0;
    QString exportAsPath; // the answer to "Export As..."
    int collisions = 0;

    void alert(const QString &text) override
    {
        require(!text.isEmpty(), "an alert has a message");
        ++alerts;
    }
    CollisionChoice askCollision(const QString &, const QString &) override
    {
        switch (collisions++ % 4) {
        case 0: return CollisionChoice::Replace;
        case 1: return CollisionChoice::ExportAs;
        case 2: return CollisionChoice::Refuse;
        default: return CollisionChoice::Cancel;
        }
    }
    QString askExportFileName(const QString &) override { return exportAsPath; }
};

// Checks what every load promises: the per-clip arrays stay in step, and a failed load says why.
inline void checkLoad(const Engine &engine, const LoadResult &r)
{
    const ClipModel &m = engine.model();
    require(r.clips == m.maxID, "the result counts the clips loaded");
    require(m.maxID <= r.matches, "no more clips than matches");
    require(test::clipFieldsOutOfStep(m).isEmpty(), "every per-clip array has maxID entries");
    require(r.ok() == r.message.isEmpty(), "a failed load has a message, a good one none");
    for (int k = 0; k < m.maxID; ++k) {
        const int fps = m.DVDFps[k];
        require(fps == 25 || fps == 30 || fps == 50 || fps == 60, "a clip's frame rate is one the time codes count");
        require(m.DVDTcIn[k] == ticksToTimeCode(m.DVDStartTicks[k], fps), "the time code in is made from the ticks");
        require(m.DVDClipTextAlt[k] == clipLineText(m.DVDClipTextPlain[k]), "the clip line's text is the plain text");
    }
    for (const QString &tc : m.DVDTcIn + m.DVDTcOut)
        require(tc.size() >= 11 && !tc.startsWith(QLatin1Char('-')), "time codes are never negative");
}

// Every per-clip value of a model, one line per clip, and the per-load values.
inline QStringList dumpModel(const ClipModel &m)
{
    return QStringList{m.myDiscName, m.myFormat, m.myFrameRate} + test::clipRows(m);
}

// The bytes of a run, not copied.
inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// One load of `bytes` as a description by an engine of its own that never yields, set up first
// by `configure(engine, host)`, and checked for what every load promises.
struct Load {
    FuzzHost host;
    Engine engine{host, host};
    LoadResult result;

    template<typename Configure>
    Load(const QByteArray &bytes, Configure configure)
    {
        engine.setYieldInterval(0);
        configure(engine, host);
        result = engine.loadBuffer(bytes, QStringLiteral("fuzz.dspDisc"));
        checkLoad(engine, result);
    }
};

} // namespace quendrix::fuzz
