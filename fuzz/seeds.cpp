// quendrix-fuzz-seeds DIR: writes small starting inputs for the fuzz targets, made by the fixture
// builder: DIR/load (descriptions, also for fuzz_build), DIR/blob (archives) and DIR/values.

#include "fixturebuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace quendrix::fixture;

namespace {

bool write(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

Description withClips(const QList<Clip> &clips)
{
    return singleStream(clips);
}

QList<std::pair<QString, Description>> descriptions()
{
    QList<std::pair<QString, Description>> out;
    out.append({QStringLiteral("one-clip"), withClips({textClip("Hello")})});

    Clip little = textClip("Two\nlines", 100);
    little.order = ByteOrder::Little;
    Clip graphic = textClip("", 200);
    graphic.graphic = QStringLiteral("\"/Volumes/Subs/0001.tif\"");
    Clip odd = textClip("\x07" "Bell \xC3\x9C" "ber", 300);
    odd.vertAlign = QStringLiteral("7");
    odd.imageOffsetX = QStringLiteral("-0.25");
    odd.textOffsetY = QStringLiteral("1e3");
    odd.rawStartTicks = QStringLiteral("-5");
    odd.align = 1;
    out.append({QStringLiteral("mixed-clips"), withClips({little, graphic, odd})});

    Description twoTracks;
    Track a;
    a.name = QStringLiteral("Main");
    a.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("One")}},
                 Stream{QStringLiteral("2"), QStringLiteral("\"German\""), {textClip("Eins")}}};
    Track b;
    b.name = QStringLiteral("../Extras/");
    b.resolution = QStringLiteral("DVDResolution720x480at2997i");
    b.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("Bonus")}}};
    twoTracks.tracks = {a, b};
    out.append({QStringLiteral("two-tracks"), twoTracks});

    Description track = withClips({textClip("Track only")});
    track.trackOnly = true;
    out.append({QStringLiteral("track-only"), track});

    Description compact = twoTracks;
    compact.compact = true;
    out.append({QStringLiteral("compact"), compact});

    Description unknown = singleStream({textClip("Unknown")}, QStringLiteral("DVDResolutionNew"));
    out.append({QStringLiteral("unknown-resolution"), unknown});

    Clip longText = textClip(QByteArray("A rather long line of subtitle text. ").repeated(5));
    out.append({QStringLiteral("long-text"), withClips({longText})});
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: quendrix-fuzz-seeds DIR\n", stderr);
        return 2;
    }
    const QDir root(args[1]);
    for (const char *sub : {"load", "blob", "values"})
        if (!root.mkpath(QLatin1String(sub)))
            return 1;
    const QDir load(root.filePath(QStringLiteral("load")));
    const QDir blob(root.filePath(QStringLiteral("blob")));
    const QDir values(root.filePath(QStringLiteral("values")));

    bool ok = true;
    for (const auto &[name, d] : descriptions())
        ok = write(load, name + QStringLiteral(".dspDisc"), writeDescription(d)) && ok;

    const QList<std::pair<const char *, QByteArray>> texts = {
        {"short", "Hello"}, {"lines", "Top\r\nBottom"}, {"long", QByteArray(200, 'x')}, {"empty", ""}};
    for (ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
        const QString o = order == ByteOrder::Big ? QStringLiteral("be") : QStringLiteral("le");
        for (const auto &[name, text] : texts) {
            const QByteArray archive = textArchive(text, order);
            ok = write(blob, QStringLiteral("text-%1-%2").arg(QLatin1String(name), o), archive) && ok;
            // The Base64 form the reader decodes, with the attributes after a NUL.
            ok = write(blob, QStringLiteral("base64-%1-%2").arg(QLatin1String(name), o),
                       archive.toBase64() + '\0' + attributeArchive("Helvetica", 1, order).toBase64())
                 && ok;
        }
        ok = write(blob, QStringLiteral("attributes-%1").arg(o), attributeArchive("Lucida Grande", 2, order)) && ok;
    }

    const QList<std::pair<const char *, QByteArray>> numbers = {
        {"ticks", "98852400000"}, {"negative", "-1080000"}, {"fraction", "0.05"}, {"exponent", "-1.5e-3"},
        {"word", "abc"},          {"blanks", " \t12.5x"},  {"huge", "1e308"},    {"resolution", "DVDResolution720x576at25i"},
        {"alignment", "2"}};
    for (const auto &[name, text] : numbers)
        ok = write(values, QLatin1String(name), text) && ok;
    return ok ? 0 : 1;
}
