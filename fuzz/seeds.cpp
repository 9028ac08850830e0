// quendrix-fuzz-seeds DIR: writes small starting inputs for the fuzz targets, made by the fixture
// builder: DIR/load (descriptions, also for fuzz_build), DIR/blob (archives) and DIR/values.

#include "fixturebuilder.h"
#include "samples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace quendrix::fixture;

namespace {

// Returns true only when the file opens and every byte is written. An existing file of that name
// is truncated.
bool write(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A usage error exits with 2, while a failure to create a folder or write a file exits with 1.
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
    // The write comes before "&& ok", so every seed is still attempted after a failed one, and the
    // exit code reports any failure.
    for (const auto &[name, d] : sampleDescriptions())
        ok = write(load, name + QStringLiteral(".dspDisc"), writeDescription(d)) && ok;

    // Each text becomes an archive in both byte orders, which gives eight text seeds and eight
    // Base64 seeds.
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

    // The texts are written as they are, without a terminating NUL. They cover signs, fractions,
    // exponents, leading blanks with trailing junk, a non-number, a near-overflow value, a
    // resolution name and an alignment.
    const QList<std::pair<const char *, QByteArray>> numbers = {
        {"ticks", "98852400000"}, {"negative", "-1080000"}, {"fraction", "0.05"}, {"exponent", "-1.5e-3"},
        {"word", "abc"},          {"blanks", " \t12.5x"},  {"huge", "1e308"},    {"resolution", "DVDResolution720x576at25i"},
        {"alignment", "2"}};
    for (const auto &[name, text] : numbers)
        ok = write(values, QLatin1String(name), text) && ok;
    return ok ? 0 : 1;
}
