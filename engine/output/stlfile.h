#pragma once

#include "output/scriptfile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace quendrix {

// The on-disk form of an STL script: the UTF-8 byte-order mark, then the script as UTF-8.
QByteArray stlFileBytes(const QString &script);

// Writes the STL `script` to `path` as saveScriptFile() does.
FileResult saveStlFile(const QString &path, const QString &script);

// The export file name of a disc, track and stream number: blanks removed from the names,
// "-Trk", "-Str", ".", `extension`; characters the file system forbids in a name become "_".
QString exportFileName(const QString &disc, const QString &track, const QString &streamNr,
                       QStringView extension = u"stl");

// `text` with every character a file name cannot hold here ("/", NUL; on Windows also the
// reserved ones) replaced by "_".
QString safeForFileName(QString text);

// The same name as the user sees it (window titles): blanks removed, nothing else changed.
QString shortName(const QString &disc, const QString &track, const QString &streamNr,
                  QStringView extension = u"stl");

} // namespace quendrix
