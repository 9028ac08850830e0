// Writing scripts of every format to disk: the one place that knows byte-order marks, line ends
// and how a file replaces another.

#include "output/scriptfile.h"

#include "formats/outputformat.h"
#include "platform/platform.h"

#include <QSaveFile>

namespace quendrix {

namespace {
// `script` with every line break (CR LF, CR or LF) written as `end`.
QString withLineEnds(const QString &script, QStringView end)
{
    QString out;
    out.reserve(script.size() + script.size() / 16);
    const qsizetype n = script.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = script.at(k);
        if (c == u'\r') {
            out += end;
            if (k + 1 < n && script.at(k + 1) == u'\n')
                ++k;
        } else if (c == u'\n') {
            out += end;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

QByteArray scriptFileBytes(const OutputFormat &format, const QString &script)
{
    const FileForm &form = format.fileForm();
    QByteArray bytes;
    if (form.byteOrderMark)
        bytes = "\xEF\xBB\xBF";
    switch (form.lineEnds) {
    case LineEnds::Kept: bytes += script.toUtf8(); break;
    case LineEnds::CrLf: bytes += withLineEnds(script, u"\r\n").toUtf8(); break;
    case LineEnds::Lf: bytes += withLineEnds(script, u"\n").toUtf8(); break;
    }
    return bytes;
}

FileToWrite scriptFile(const QString &path, const OutputFormat &format, const QString &script)
{
    const FileForm &form = format.fileForm();
    return {path, scriptFileBytes(format, script), form.typeCode, form.creatorCode};
}

FileResult writeFile(const FileToWrite &target)
{
    // QSaveFile writes beside the target and renames only a complete file over it.
    QSaveFile file(target.path);
    // Unbuffered, so that a short write (a full disk, a size limit) is seen here; the buffered
    // path of QFileDevice lets it pass and would commit a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    if (file.write(target.bytes) != target.bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    // QSaveFile flushes as well, but takes no notice of a flush that fails; a file whose bytes
    // may not have reached the disk must not replace anything.
    const QString flushError = platform::flushToDisk(file.handle());
    if (!flushError.isEmpty()) {
        file.cancelWriting();
        return {false, flushError};
    }
    if (!file.commit())
        return {false, file.errorString()};
    if (target.typeCode && target.creatorCode)
        platform::setTypeAndCreator(target.path, target.typeCode, target.creatorCode);
    return {};
}

FileResult saveScriptFile(const QString &path, const OutputFormat &format, const QString &script)
{
    return writeFile(scriptFile(path, format, script));
}

} // namespace quendrix
