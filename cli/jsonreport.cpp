/*
 * Builds the JSON objects of the list and export reports from the engine's loaded model and stream
 * index. streamObject describes one stream and is shared by both reports. listReport walks the
 * tracks and their streams in the engine's row order and adds the disc's facts; the frame-rate
 * label is also parsed to a number by framesPerSecond.
 */
#include "jsonreport.h"

#include "engine.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace quendrix::cli {

QJsonObject streamObject(const ClipModel &model, const StreamIndex &index, const StreamRef &stream)
{
    QJsonObject o{{QStringLiteral("label"), stream.stream}};
    const QList<int> &clips = index.clips(stream);
    // Number and language come from the stream's first clip; a stream with no clips has only its
    // label.
    if (!clips.isEmpty()) {
        o.insert(QStringLiteral("number"), model.DVDSubStream.at(clips.first()));
        o.insert(QStringLiteral("language"), model.DVDStreamLanguage.at(clips.first()));
    }
    return o;
}

double framesPerSecond(const QString &label)
{
    // Leading digits, then optionally a comma or period and more digits: "25p" reads as "25.0",
    // giving 25, and "NTSC" matches nothing and gives 0.
    static const QRegularExpression number(QStringLiteral("^(\\d+)(?:[,.](\\d+))?"));
    const QRegularExpressionMatch m = number.match(label);
    if (!m.hasMatch())
        return 0;
    return QString(m.captured(1) + QLatin1Char('.') + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2)))
        .toDouble();
}

QJsonObject listReport(const Engine &engine, const LoadResult &loaded)
{
    const ClipModel &m = engine.model();
    const StreamIndex &index = engine.index();
    QJsonArray tracks;
    for (const QString &t : engine.trackRows()) {
        QJsonArray streams;
        for (const QString &s : engine.streamRows(t))
            streams.append(streamObject(m, index, {t, s}));
        tracks.append(QJsonObject{{QStringLiteral("name"), t}, {QStringLiteral("streams"), streams}});
    }
    const double fps = framesPerSecond(m.myFrameRate);
    // A label that gives 0 is written as JSON null for framesPerSecond, while frameRate keeps the
    // label itself.
    return {
        {QStringLiteral("schemaVersion"), kSchemaVersion},
        {QStringLiteral("disc"), m.myDiscName},
        {QStringLiteral("format"), m.myFormat},
        {QStringLiteral("frameRate"), m.myFrameRate},
        {QStringLiteral("framesPerSecond"), fps > 0 ? QJsonValue(fps) : QJsonValue()},
        {QStringLiteral("clips"), loaded.matches},
        {QStringLiteral("tracks"), tracks},
        {QStringLiteral("languages"), QJsonArray::fromStringList(engine.languageRows())},
        {QStringLiteral("streamNumbers"), QJsonArray::fromStringList(engine.streamNumberRows())},
    };
}

} // namespace quendrix::cli
