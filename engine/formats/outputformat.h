#pragma once

#include "formats/palette.h"
#include "model/clipmodel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace quendrix {

// How the line breaks of a script are written to disk.
enum class LineEnds {
    Kept, // as the script holds them
    CrLf, // every line break (CR LF, CR or LF) becomes CR LF
    Lf,   // every line break becomes LF
};

// The on-disk form of a format's files; the one place that writes them reads it.
struct FileForm {
    bool byteOrderMark;      // the file starts with EF BB BF
    LineEnds lineEnds;
    const char *typeCode;    // classic type and creator codes, or nullptr for none
    const char *creatorCode;
};

// The clips of one stream and what a format needs besides them.
struct StreamClips {
    const ClipModel &model;
    QList<int> clips;            // the stream's clip indexes, in model order
    int separator = 9;           // STL: the character code around field delimiters (9, 32 or 0)
    QDateTime when;              // STL: the moment of the title line; invalid: now
    QString account;             // STL: the account name of the title line; null: the system's
    // Called after each clip with its model index and the number of the stream's clips done.
    std::function<void(int index, int done)> progress;
    Palette palette = {}; // the colours of STL's colour indexes; not set: white text, black outline
};

// A format's script of one stream, with what it could not carry.
struct Script {
    QString text;                // a text format's script
    int graphicClipsLeftOut = 0; // graphic clips (a picture and no text) the format cannot hold
    int emptyClipsLeftOut = 0;   // text clips of zero or negative length (covering no frame)
    QByteArray bytes = {};       // a byte format's whole file
    int charactersLeftOut = 0;   // characters of clip texts that the format's character table lacks
    QString missingCharacters = {}; // those characters, each once, in the order they first stand
};

// What a format writes: text, which its file form turns into bytes, or the bytes of the file.
enum class Form {
    Text,  // dump() gives the script; the file form adds the byte-order mark and line ends
    Bytes, // dumpBytes() gives the whole file; nothing is shown in an output window
};

// One output format: an id for command lines, a file extension, a name for people, its file form,
// and the text of a stream's clips. Every format is declared and registered by one row of
// formats/formats.def; its source file defines dump() (a text format) or dumpBytes() (a byte
// format).
class OutputFormat {
public:
    struct Traits {
        const char *id;
        const char *extension; // without the dot
        const char *displayName;
        bool carriesGraphics;  // graphic clips are written too
        FileForm fileForm;
        Form form = Form::Text;
    };

    explicit OutputFormat(const Traits &traits) : t_(traits) {}
    virtual ~OutputFormat() = default;
    OutputFormat(const OutputFormat &) = delete;
    OutputFormat &operator=(const OutputFormat &) = delete;

    QString id() const { return QLatin1String(t_.id); }
    QString extension() const { return QLatin1String(t_.extension); }
    QString displayName() const { return QString::fromUtf8(t_.displayName); }
    bool carriesGraphics() const { return t_.carriesGraphics; }
    const FileForm &fileForm() const { return t_.fileForm; }
    Form form() const { return t_.form; }
    bool writesBytes() const { return t_.form == Form::Bytes; }

    // A text format's text of the stream's clips, in the order STL writes them. Line breaks are LF
    // unless the format keeps its own line ends; no byte-order mark (the file form adds both).
    // A byte format has no text: empty.
    virtual QString dump(const StreamClips &stream) const;

    // A byte format's file of the stream's clips into `script.bytes`, with the characters its
    // character table lacks counted in `script`. A text format writes nothing here.
    virtual void dumpBytes(const StreamClips &stream, Script &script) const;

    // dump() or dumpBytes(), as the format's form says, and the numbers of graphic clips and of
    // clips without length it had to leave out (a format that carries graphics writes every clip
    // as it is).
    Script write(const StreamClips &stream) const;

private:
    Traits t_;
};

// Every format, in the order of formats.def (STL first).
const QList<const OutputFormat *> &outputFormats();

// The format with `id` (letter case ignored), or nullptr.
const OutputFormat *formatById(QStringView id);

// The STL format, which the desktop and command line use unless told otherwise.
const OutputFormat &stlFormat();

} // namespace quendrix
