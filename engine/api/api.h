// The engine's functions over a loaded document, for any front end: which streams a batch takes,
// the script of one stream in one format, and its export into a folder. They take what they need
// and return values; progress goes to a ProgressSink and questions to a Questions object.
//
//   const StreamIndex index(model);
//   CommandReport report;
//   for (const StreamRef &s : selectStreams(model, index, BatchMode::Language, u"German"_s)) {
//       const BuiltScript built = buildStream(model, index, s, options, &sink);
//       report.add(built, exportScript(built, folder, questions));
//   }
//   return report.exitStatus();
#pragma once

#include "api/progress.h"
#include "api/questions.h"
#include "formats/palette.h"
#include "model/clipmodel.h"
#include "output/scriptfile.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace quendrix {

class OutputFormat;
const OutputFormat &stlFormat(); // formats/outputformat.h

// Which streams a batch run takes.
enum class BatchMode {
    All,          // every stream of every track
    Language,     // the streams whose language is the value
    StreamNumber, // the streams whose identifier is the value, in every track
};

// One subtitle stream of one video track: the track name and the stream row ("S (L)") as the
// popups show them. Names compare without regard to letter case.
struct StreamRef {
    QString track;
    QString stream;

    friend bool operator==(const StreamRef &, const StreamRef &) = default;
};

// The clips of every track and every stream of a model, by case-folded name. Build it once after
// a load (or after any change of the clip arrays); it holds indexes, not the model.
class StreamIndex {
public:
    StreamIndex() = default;
    explicit StreamIndex(const ClipModel &model);

    // The clips of `stream`, in model order; none when the model has no such stream.
    const QList<int> &clips(const StreamRef &stream) const;
    // The clips of `track`, in model order.
    const QList<int> &trackClips(const QString &track) const;
    // The number of clips the index was built from (maxID then).
    int clipCount() const { return clips_; }

private:
    QHash<QString, QList<int>> byTrack_;
    QHash<QString, QHash<QString, QList<int>>> byStream_;
    int clips_ = 0;
};

// The streams a batch run of `mode` builds, in the order it builds them: tracks in clip order (a
// track again whenever it comes back after another one), within a track each stream at its first
// clip and again wherever its identifier comes back after another one; `value` filters by
// language or stream identifier (letter case ignored) and is not used for BatchMode::All.
QList<StreamRef> selectStreams(const ClipModel &model, const StreamIndex &index, BatchMode mode,
                               const QString &value = QString());

// The rows of a track's stream popup: each stream of `track` once per run of its clips.
QStringList streamRows(const ClipModel &model, const StreamIndex &index, const QString &track);

// How a stream is built.
struct BuildOptions {
    const OutputFormat *format = nullptr; // null: Spruce STL
    int separator = 9;                    // STL only: 9 tab, 32 space, 0 nothing
    QDateTime when;                       // STL title line; invalid: now (or SOURCE_DATE_EPOCH)
    QString account;                      // STL title line; null: the system's account name
    bool forExport = false;               // progress counts with "Export Clip: " instead
    bool forcedOnly = false;              // only the stream's forced clips
    Palette palette = {};                 // the colours of the text formats; not set: white on black
};

// Everything an output window shows for one built script.
struct OutputWindowData {
    QString title; // the short name
    QString script;
    QString disc, track, stream, language, format, frameRate, clipCount; // format: PAL or NTSC
    const OutputFormat *outputFormat = nullptr; // the script's format; null: Spruce STL
    int graphicClipsLeftOut = 0;                // what the format left out of the stream
    int emptyClipsLeftOut = 0;
};

// The script of one stream in one format, with what names it and what it could not carry.
struct BuiltScript {
    QString text;                         // a text format's script (STL: carriage-return line ends)
    QByteArray bytes;                     // a byte format's whole file (EBU STL)
    const OutputFormat *format = &stlFormat(); // never null
    int clips = 0;                        // the stream's clips written (forced only: its forced clips)
    int graphicClipsLeftOut = 0;          // graphic clips the format cannot carry
    int charactersLeftOut = 0;            // characters of clip texts outside the format's table
    QString missingCharacters;            // those characters, each once
    int emptyClipsLeftOut = 0;            // text clips of zero or negative length, left out
    QString header, body;                 // STL only: the title block and the body after it

    // Names from the document and from the stream's last clip. When the stream has no clip the
    // four stream fields stay null; a front end that keeps the names of the build before (the
    // desktop's output window does) fills them in.
    QString disc, videoFormat, frameRate;
    QString track, streamNr, language, clipCount;

    // "DISC-TrkTRACK-StrNR.ext", blanks removed from disc and track: the window title.
    QString shortName() const;
    // The short name as a file name in an export folder.
    QString exportFileName() const;
    // What an output window shows.
    OutputWindowData outputWindowData() const;
    // The file at `path`: the bytes of a byte format, or the text in its format's file form.
    FileToWrite file(const QString &path, Placement placement = Placement::UserPath) const;
};

// Builds `stream` in `options.format`. Progress goes to the building window of `sink` (if any):
// the bar counts the model's clips, the text the stream's clips; the window is closed at the end.
BuiltScript buildStream(const ClipModel &model, const StreamIndex &index, const StreamRef &stream,
                        const BuildOptions &options, ProgressSink *sink = nullptr);

// What exporting one script did.
enum class SaveStatus {
    Written,  // the file is written
    Skipped,  // a file of that name exists and the answer was Cancel
    NotSaved, // Export As... was cancelled (the user was told)
    Failed,   // the file could not be written, or the collision was refused (the user was told)
};

struct SaveResult {
    SaveStatus status = SaveStatus::Written;
    QString path;    // the file written, or the one that failed or was skipped
    QString message; // the text the user was shown, if any
    QString reason;  // Failed: the system's reason or what stood in the way, if known
    int errorCode = 0; // Failed: the errno value behind `reason`, if any

    friend bool operator==(const SaveResult &, const SaveResult &) = default;
};

// Where an export goes: either a target to write, or a result that needs no writing.
struct ExportTarget {
    bool write = false;
    QString path;
    Placement placement = Placement::NewInFolder; // how the file meets what is at `path`
    SaveResult result; // when !write: what happened
};

// The collision rules of an export, without writing: the path in `folder` under `fileName` (by
// default the script's export file name) when it is free, else what `questions` answer (Replace:
// that path; Export As...: the name given; Cancel: skipped; Refuse: failed). A relative folder is
// taken from the current folder. An empty folder, an invalid name, or a symbolic link or anything
// but a file at the name fails with "Error while saving the File." and the reason; links are never
// followed. Alerts are shown through `questions` as the result says.
ExportTarget exportTarget(const BuiltScript &script, const QString &folder, Questions &questions,
                          const QString &fileName = QString());

// The answer to an existing file at `path` (named `name` in the question): the target to write,
// or the result of a Cancel, a refusal or an Export As... that was cancelled.
ExportTarget answerCollision(const QString &name, const QString &path, Questions &questions);

// Writes `script` at `target` in its format's file form; a failure alerts through `questions`.
SaveResult writeExport(const BuiltScript &script, const ExportTarget &target, Questions &questions);

// exportTarget() and then writeExport(): a built script into `folder` under its export file name.
SaveResult exportScript(const BuiltScript &script, const QString &folder, Questions &questions);

// The result of a file that could not be written, told through `questions`: "Error while saving
// the File." with the path and the reason of `file`.
SaveResult writeFailure(const QString &path, const FileResult &file, Questions &questions);

// Whether a write that failed with the system's `errorCode` means that no other file can go into
// the same folder either: a full disk or quota, a read-only file system, a folder that is gone or
// closed to the process.
bool folderRefusesFiles(int errorCode);

// A description that did not load.
struct LoadFailure {
    QString path;
    QString message;
    QString reason; // the system's reason, when the file could not be read

    friend bool operator==(const LoadFailure &, const LoadFailure &) = default;
};

// What one command did: every script exported, every description that failed to load, and the
// graphic clips left out of the scripts built.
struct CommandReport {
    QList<SaveResult> results;
    QList<LoadFailure> failedLoads;
    int graphicClipsLeftOut = 0;
    int charactersLeftOut = 0; // characters outside the character table of a format (EBU STL)
    int emptyClipsLeftOut = 0; // text clips of zero or negative length left out

    // Records one built and exported script.
    void add(const BuiltScript &script, const SaveResult &result);
    // Appends everything `other` recorded.
    void add(const CommandReport &other);

    // True when every script was written and every description loaded.
    bool allWritten() const;
    // The command line's exit status: 0 when everything asked was done (a file skipped on
    // request counts as done), 1 when a load or a file failed or Export As... was cancelled.
    int exitStatus() const;
};

} // namespace quendrix
