#pragma once

#include "api/api.h"
#include "model/clipmodel.h"

#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

namespace pugi {
class xml_document;
}

namespace quendrix {

// How a load ended; `message` is the text the user was shown (empty on success).
enum class LoadStatus {
    Ok,          // the document is loaded, with at least one clip candidate
    Unreadable,  // the file could not be opened or read (`reason` says why)
    ParseError,  // the file is not well-formed XML (`line`, `offset` and `node` say where)
    MissingNode, // a clip lacks a value the walk needs, or the document lacks its disc name
    NoData,      // the document holds no subtitle clip
};

struct LoadResult {
    LoadStatus status = LoadStatus::Ok;
    QString message;
    QString reason;    // Unreadable: the system's reason ("No such file or directory")
    qint64 line = 0;   // parse errors: 1-based line of the error
    qint64 offset = 0; // parse errors: byte offset of the error
    QString node;      // parse errors: what the parser was reading
    int clips = 0;     // clips loaded (maxID)
    int matches = 0;   // clip candidates found by the query

    bool ok() const { return status == LoadStatus::Ok; }
};

// Where a load was started; the parse-failure message differs slightly between them.
enum class LoadOrigin { OpenDialog, Drop, Desktop };

// The lists a loaded document gives: each track once per run of its clips, the distinct
// languages and stream identifiers, in order of first appearance.
struct DocumentLists {
    QStringList tracks;
    QStringList languages;
    QStringList streamNumbers;
};

// What a load tells as it goes, for a front end that shows the document. Every call has a
// harmless default.
class LoadListener {
public:
    virtual ~LoadListener() = default;

    // The document was parsed: its file name, its path and the export folder it implies (not
    // called for a document read from memory).
    virtual void documentOpened(const QString &fileName, const QString &filePath, const QString &exportFolder);
    // The document as text when the XML view is on, else the note that the load has finished.
    virtual void documentText(const QString &text);
    // The walk found `matches` clip candidates; the lists of the document before are gone.
    virtual void clipsFound(int matches);
    // The lists of the loaded clips are known (also after a walk that ended early).
    virtual void listsReady(const DocumentLists &lists);
};

// The engine: the clip model with what fills it (load and walk) and the lists derived from it.
// Progress goes to a ProgressSink, failures and the wait cursor to Questions, and what a load
// finds to a LoadListener; building and exporting are the functions of api/api.h.
class Engine {
public:
    Engine(ProgressSink &progress, Questions &questions, LoadListener *listener = nullptr);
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
    // Loads an item description that `in` delivers (standard input, a pipe), shown as `fileName`:
    // it is copied into a hidden temporary file as it comes, then loaded from there. A path of
    // loadFile() that is a FIFO or a device is read the same way.
    LoadResult loadStream(QIODevice &in, const QString &fileName);
    // Loads an item description held in memory, as if read from a file named `fileName`.
    LoadResult loadBuffer(const QByteArray &data, const QString &fileName = QString(),
                          LoadOrigin origin = LoadOrigin::Drop);

    // Makes `folder` the export folder.
    void setExportFolder(const QString &folder);

    // The clips of every stream of the model, rebuilt after a load or modelChanged().
    const StreamIndex &index() const;
    // Where the engine's work reports progress (its pacing is shared by loads and builds).
    ProgressSink &progressSink() const { return progress_; }
    // Where failures are told and questions asked.
    Questions &questions() const { return questions_; }

    // The lists of the loaded document: one track row per change of track, the streams of a track
    // (as its popup lists them), the distinct languages and stream identifiers.
    QStringList trackRows() const { return trackRows_; }
    QStringList streamRows(const QString &track) const;
    QStringList languageRows() const;
    QStringList streamNumberRows() const;

    // The moment written into title lines; invalid means "now" (or SOURCE_DATE_EPOCH if set).
    void setBuildTime(const QDateTime &when) { buildTime_ = when; }
    const QDateTime &buildTime() const { return buildTime_; }
    // The account name written into title lines; a null string means the system's.
    void setAccountName(const QString &name) { accountName_ = name; }
    const QString &accountName() const { return accountName_; }
    // Minimum time between two updates of the progress sink, in milliseconds (0: every step).
    void setYieldInterval(int ms);
    // Whether loads without the XML view read the file as a stream (the default) or always build
    // the document tree; both fill the model alike.
    void setStreamingReader(bool on) { streaming_ = on; }

private:
    // Reads the description from `buffer`, else from `readFrom`, else from `path`; `path` and
    // `fileName` are what the user sees.
    LoadResult load(const QByteArray *buffer, const QString &path, const QString &fileName,
                    LoadOrigin origin, const QString &readFrom = QString());
    LoadResult MakeNodeList(const pugi::xml_document &doc);
    // Clears the model for a load (ClipModel::ResetVariables). The clips of a large document are
    // released on a thread of their own while the load window keeps being shown.
    void clearModel();
    // Loads with the streaming reader; false, with the model as before, when it gives up or the
    // load would end with a message, so that the tree parser loads the document instead.
    bool loadStreaming(const QByteArray *buffer, const QString &source, const QString &path,
                       const QString &fileName, LoadResult &result);
    // A load that could not read its file, told and returned.
    LoadResult unreadable(const QString &shown, const QString &reason);
    // Fills in the file fields and the note field once a document has been read.
    void showOpened(const QString &path, const QString &fileName, const pugi::xml_document *doc);
    void prepareLists();
    void fillBatchLists();
    const QList<int> &clipsOfTrack(const QString &track) const;
    void progress(ProgressWindow w, bool force);
    // True when the next progress update or pause would reach the sink.
    bool due() const;
    void pause();

    ProgressSink &progress_;
    Questions &questions_;
    LoadListener &listener_;
    ClipModel m_;
    QStringList trackRows_;
    ProgressState loading_;
    bool streaming_ = true;
    QDateTime buildTime_;
    QString accountName_;

    // Clip indexes by track and by track and stream row; rebuilt after a load.
    mutable StreamIndex index_;
    mutable int indexedClips_ = -1;
};

} // namespace quendrix
