#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <type_traits>

namespace quendrix {

// All processing state of one run: the loaded document's origin, one entry per subtitle clip in
// parallel arrays (clip k is entry k of every array, in document order), the per-load values,
// the user's selection, the output options and the results of the last build.
struct ClipModel {
    // Document and file.
    QString myDateiName;       // display name of the loaded file
    QString myAbsDateiPfad;    // absolute path of the loaded file
    QString myAbsParentFolder; // export folder as chosen or implied by the load
    QString myAbsExportPfad;   // the same folder, ending with the path separator
    QString myXMLDocAsString;  // serialised document; filled only when ShowXML is set

    // Per-load values (the last clip's track decides format and frame rate).
    QString myDiscName;
    QString myFormat;
    QString myFrameRate;
    int maxID = 0;

    // Per-clip arrays, one for each field of clipfields.def.
#define CLIP_FIELD(Type, Name, member, example) QList<Type> Name;
#include "model/clipfields.def"
#undef CLIP_FIELD

    // Selection.
    QString currentTrackName;
    QString currrentStreamName;
    QString currentLanguageName;
    QString currentStreamNumber;
    QString myTrackName;
    QString mySreamNr;
    QString myLanguage;
    QString myClipNumberInStream;

    // Options.
    int myTrennZeichen = 9; // 9 tab, 32 space, 0 nothing
    bool ShowXML = false;
    // (Whether a build goes to a file or a window is the routine's choice, BuildOptions::forExport;
    // no flag of the model carries it.)

    // Results of the last build.
    QString myHeaderString;
    QString mySTLSring;
    QString myFinalSTLString;

    // Clears the clips and the selection before a load; keeps the per-load values, the results
    // of the last build, the stream-number choice, the file fields and the options.
    void ResetVariables();
    // The same, except that the per-clip arrays and maxID go to the model returned, which holds
    // nothing else, instead of being released here.
    ClipModel takeClips();

    // Reserves room for `clips` entries in every per-clip array.
    void reserve(qsizetype clips);
};

// Calls f(name, array) for every per-clip array of `m`, in the order of clipfields.def; `name` is
// the array's name as a C string.
template <typename Model, typename F>
    requires std::is_same_v<std::remove_const_t<Model>, ClipModel>
void forEachClipField(Model &m, F &&f)
{
#define CLIP_FIELD(Type, Name, member, example) f(#Name, m.Name);
#include "model/clipfields.def"
#undef CLIP_FIELD
}

// Text equality between model values: letter case is ignored.
bool sameText(const QString &a, const QString &b);

// The length of `text` in characters: a surrogate pair counts once, as one character beyond the
// 16-bit range.
qsizetype lengthInCharacters(QStringView text);

// The last `n` characters of `text` (all of it when it is shorter); a surrogate pair is one
// character and never cut in half.
QString lastCharacters(const QString &text, qsizetype n);

// The stream row of clip k: stream identifier, " (", language, ")".
QString streamRow(const ClipModel &m, int k);

} // namespace quendrix
