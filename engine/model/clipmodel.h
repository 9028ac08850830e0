#pragma once

#include <QList>
#include <QString>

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

    // Per-clip arrays.
    QList<QString> DVDTrack;
    QList<QString> DVDSubStream;
    QList<QString> DVDStreamLanguage;
    QList<QString> DVDTcIn;
    QList<QString> DVDTcOut;
    QList<QString> DVDClipText;
    QList<QString> DVDClipTextAlt;
    QList<QString> DVDFontName;
    QList<QString> DVDHorzTextAlign;
    QList<QString> DVDVertTextAlign;
    QList<QString> DVDSubtitleImageOffsetX;
    QList<QString> DVDSubtitleImageOffsetY;
    QList<QString> DVDSubtitleTextOffsetX;
    QList<QString> DVDSubtitleTextOffsetY;
    QList<QString> DVDColorIndex1;
    QList<QString> DVDColorIndex2;
    QList<QString> DVDColorIndex3;
    QList<QString> DVDColorIndex4;
    QList<QString> DVDTextContrast;
    QList<QString> DVDOutline1Contrast;
    QList<QString> DVDOutline2Contrast;
    QList<QString> DVDBackgroundContrast;
    QList<QString> DVDFadeIn;
    QList<QString> DVDFadeOut;
    QList<QString> DVDForceDisplay;
    QList<QString> DVDSubBitmap;
    QList<int> DVDImageX;
    QList<int> DVDImageY;
    QList<qint64> DVDStartTicks;    // the 27 MHz ticks DVDTcIn is made from
    QList<qint64> DVDDurationTicks; // the ticks DVDTcOut is made from, less DVDStartTicks
    QList<int> DVDFps;              // frames counted per second of time code: 25, 30, 50 or 60
    QList<QString> DVDClipTextPlain; // DVDClipTextAlt before line breaks became "|" and controls were marked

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
    bool ExportAlles = false;

    // Results of the last build.
    QString myHeaderString;
    QString mySTLSring;
    QString myFinalSTLString;

    // Clears the clips and the selection before a load; keeps the per-load values, the results
    // of the last build, the stream-number choice, the file fields and the options.
    void ResetVariables();

    // Reserves room for `clips` entries in every per-clip array.
    void reserve(qsizetype clips);
};

// Text equality between model values: letter case is ignored.
bool sameText(const QString &a, const QString &b);

// The stream row of clip k: stream identifier, " (", language, ")".
QString streamRow(const ClipModel &m, int k);

} // namespace quendrix
