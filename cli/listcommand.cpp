/*
 * Loads a description from a file or from standard input, and lists it either as the JSON report
 * or as indented text. The text gives the disc, format, frame rate and clip count, then each track
 * with its streams, then the languages and stream numbers. Both forms build the whole output
 * before writing it and return kOk.
 */
#include "commands.h"

#include "engine.h"
#include "jsonreport.h"
#include "terminal.h"

#include <QFile>
#include <QJsonDocument>

#include <cstdio>

namespace quendrix::cli {

LoadResult loadDescription(Engine &engine, const QString &file)
{
    // Any name other than "-" is loaded as a path.
    if (file != u"-")
        return engine.loadFile(file);
    QFile in;
    // The QFile wraps the already open standard input handle instead of opening a path.
    in.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered);
    return engine.loadStream(in, QStringLiteral("stdin"));
}

int list(const Engine &engine, const LoadResult &loaded, bool json)
{
    if (json) {
        writeStdout(QJsonDocument(listReport(engine, loaded)).toJson(QJsonDocument::Indented));
        return kOk;
    }
    const ClipModel &m = engine.model();
    // Names from the description pass through shown for standard output before they are printed.
    const auto name = [](const QString &text) { return shown(text, stdout); };
    QString out;
    out += QStringLiteral("Disc: ") + name(m.myDiscName) + QLatin1Char('\n');
    out += QStringLiteral("Format: ") + m.myFormat + QLatin1Char('\n');
    out += QStringLiteral("Frame rate: ") + m.myFrameRate + QLatin1Char('\n');
    out += QStringLiteral("Subtitle clips: ") + QString::number(loaded.matches) + QLatin1Char('\n');
    out += QStringLiteral("Video tracks:\n");
    for (const QString &t : engine.trackRows()) {
        out += QStringLiteral("  ") + name(t) + QLatin1Char('\n');
        for (const QString &s : engine.streamRows(t))
            out += QStringLiteral("    ") + name(s) + QLatin1Char('\n');
    }
    out += QStringLiteral("Languages:\n");
    for (const QString &l : engine.languageRows())
        out += QStringLiteral("  ") + name(l) + QLatin1Char('\n');
    out += QStringLiteral("Stream numbers:\n");
    for (const QString &s : engine.streamNumberRows())
        out += QStringLiteral("  ") + name(s) + QLatin1Char('\n');
    // The listing is collected first and written with a single call.
    writeStdout(out.toUtf8());
    return kOk;
}

} // namespace quendrix::cli
