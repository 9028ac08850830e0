#pragma once

#include "host.h"
#include "model/clipmodel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace pugi {
class xml_document;
}

namespace quendrix {

// How a load ended; `message` is the text the user was shown (empty on success).
enum class LoadStatus { Ok, Unreadable, ParseError, MissingNode, NoData };

struct LoadResult {
    LoadStatus status = LoadStatus::Ok;
    QString message;
    qint64 line = 0;   // parse errors: 1-based line of the error
    qint64 offset = 0; // parse errors: byte offset of the error
    QString node;      // parse errors: what the parser was reading
    int clips = 0;     // clips loaded (maxID)
    int matches = 0;   // clip candidates found by the query

    bool ok() const { return status == LoadStatus::Ok; }
};

// Where a load was started; the parse-failure message differs slightly between them.
enum class LoadOrigin { OpenDialog, Drop, Desktop };

// The export results of one command (the routines' name for it).
using ExportReport = CommandReport;

// The engine: the clip model with the routines that fill it (load and walk), derive the lists,
// build STL scripts, run batches and export files. All user interaction goes through `Host`.
class Engine {
public:
    explicit Engine(Host &host);
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // The shared processing state.
    ClipModel &model() { return m_; }
    const ClipModel &model() const { return m_; }
    // Call after editing the clip arrays by hand, so selections see the new clips.
    void modelChanged();

    // Loads an item description from `path`: clears the model, parses, walks, fills the lists.
    LoadResult loadFile(const QString &path, LoadOrigin origin = LoadOrigin::Drop);
    // Loads an item description held in memory, as if read from a file named `fileName`.
    LoadResult loadBuffer(const QByteArray &data, const QString &fileName = QString(),
                          LoadOrigin origin = LoadOrigin::Drop);

    // Refills the stream popup with the streams of `currentTrackName`.
    void ChangeTrack();

    // Builds the script of `currentTrackName` / `currrentStreamName` and hands it on:
    // to the export when `ExportAlles` is set, to a new output window otherwise.
    void CreateSTL();
    // Exports the chosen stream (the main window's export button) and shows the export folder.
    ExportReport exportThis();
    // Writes `myFinalSTLString` into the export folder under its short name.
    SaveResult bSave();
    // Makes `folder` the export folder.
    void setExportFolder(const QString &folder);

    // The batch runs: every stream, every stream of `currentLanguageName`, or stream
    // `currentStreamNumber` of every track; into output windows or export files.
    void OpenAllStreamsInNewWindow();
    ExportReport ExportAll();
    void OpenAllLanguagesInNewWindow();
    ExportReport ExportAllLanguages();
    void OpenStreamXOfEachTrackInNewWindow();
    ExportReport ExportStreamXOfEachTrackInNewWindow();

    // What an output window shows for the last build (the window of File > New as well).
    OutputWindowData outputWindowData() const;

    // The rows the popups got: one track row per change of track, the streams of a track,
    // the distinct languages and stream identifiers (prompts and separators not included).
    QStringList trackRows() const { return trackRows_; }
    QStringList streamRows(const QString &track) const;
    QStringList languageRows() const;
    QStringList streamNumberRows() const;

    // The moment written into title lines; invalid means "now" (or SOURCE_DATE_EPOCH if set).
    void setBuildTime(const QDateTime &when) { buildTime_ = when; }
    // The account name written into title lines; a null string means the system's.
    void setAccountName(const QString &name) { accountName_ = name; }
    // Minimum time between two yields to the host, in milliseconds (0: yield at every step).
    void setYieldInterval(int ms);
    // Whether loads without the XML view read the file as a stream (the default) or always build
    // the document tree; both fill the model alike.
    void setStreamingReader(bool on) { streaming_ = on; }

private:

    LoadResult load(const QByteArray *buffer, const QString &path, const QString &fileName,
                    LoadOrigin origin);
    LoadResult MakeNodeList(const pugi::xml_document &doc);
    // Loads with the streaming reader; false, with the model as before, when it gives up or the
    // load would end with a message, so that the tree parser loads the document instead.
    bool loadStreaming(const QByteArray *buffer, const QString &path, const QString &fileName,
                       LoadResult &result);
    // Fills in the file fields and the note field once a document has been read.
    void showOpened(const QString &path, const QString &fileName, const pugi::xml_document *doc);
    void prepareLists();
    void fillBatchLists();
    void runBatch(BatchMode mode, const QString &value, bool exporting);
    // The builder's options from the model's options and the engine's settings.
    BuildOptions buildOptions() const;
    // Keeps the names of the build before when `built` has no clip, and sets the model's fields.
    void keepBuild(BuiltScript &built);
    const QList<int> &selectedClips() const;
    const QList<int> &clipsOfTrack(const QString &track) const;
    const StreamIndex &ensureIndex() const;
    void progress(ProgressWindow w, bool force);
    // True when the next progress update or pause would reach the host.
    bool due() const;
    void pause();

    Host &host_;
    ClipModel m_;
    QStringList trackRows_;
    ProgressState loading_;
    ProgressState building_;
    class HostSink;
    class HostQuestions;
    std::unique_ptr<HostSink> sink_;
    std::unique_ptr<HostQuestions> questions_;
    bool streaming_ = true;
    QDateTime buildTime_;
    QString accountName_;
    ExportReport report_;

    // Clip indexes by track and by track and stream row; rebuilt after a load.
    mutable StreamIndex index_;
    mutable int indexedClips_ = -1;
};

} // namespace quendrix
