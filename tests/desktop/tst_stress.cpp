// Random sequences of the app's commands on its real windows, offscreen: loads by every road, the
// popups, every open and export command, edits, Export As, closing windows, the Window menu, the
// About window and Quit. The scripted answers of the questions do further things while a question
// is open, as a person does in other windows while a window-modal question waits, and more things
// happen while a command yields: progress windows block nothing, so a person types into output
// windows, drops descriptions anywhere on the main window, presses a batch's Stop button and
// answers a collision for all remaining files meanwhile; some export folders are full or
// read-only (small file systems mounted for the run where the system lets the test mount them,
// else a folder that is not there). After every step the sequence checks what a person relies on:
//  - a command that starts while another runs opens no window, writes no file and changes
//    nothing of the document (it waits or is refused);
//  - every window that opens belongs to the command that asked for it, and a batch opens or
//    writes exactly the streams of the document it started on;
//  - files are written into the export folder the command started with, or where the user said;
//  - Quit asks each changed window once, oldest first, and no unchanged one;
//  - every Window menu lists exactly the open windows;
//  - every key typed into an output window arrives there;
//  - a batch asks at most once whether to stop after a failure and ends with at most one summary,
//    asks no collision question after one was answered for all remaining files, and after Stop
//    opens or writes nothing for the streams after the one it was at.
//
// Each sequence runs from its own seed. QUENDRIX_STRESS_SEED sets the first seed and
// QUENDRIX_STRESS_SEQUENCES their number; a failure prints the seed and the steps, and
//   QUENDRIX_STRESS_SEED=<seed> QUENDRIX_STRESS_SEQUENCES=1 tst_stress
// runs that sequence again; QUENDRIX_STRESS_LOG=1 prints the steps of every sequence.

#include "desktoptest.h"

#include "app/aboutwindow.h"
#include "app/menubar.h"
#include "i18n/texts.h"
#include "output/outputwindow.h"
#include "random.h"
#include "ui/mainwindow.h"
#include "ui/progresswindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileOpenEvent>
#include <QMenu>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <functional>
#ifdef __linux__
#include <sys/mount.h>
#endif
#include <map>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define QUENDRIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENDRIX_ASAN 1
#endif
#endif
#ifdef QUENDRIX_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

using namespace quendrix;
using namespace quendrix::desktop;
using namespace quendrix::desktop::test;
using quendrix::fixture::Random;

namespace {

// The seed of the first sequence and the number of sequences of a run without the variables.
constexpr quint64 kDefaultSeed = 20261213;
constexpr quint64 kDefaultSequences = 150;
// Steps per sequence, besides those done while a question is open or a command yields.
constexpr int kMinSteps = 8;
constexpr int kMaxSteps = 28;

quint64 environmentNumber(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// What a step does. The weights say how often each is picked.
#define STRESS_ACTIONS(X)                                                                                             \
    X(OpenButton, 5)     /* the main window's open button, or File > Open, answered by the script */                \
    X(OpenShortcut, 1)   /* the open command arriving all the same, as a shortcut does */                            \
    X(Drop, 4)           /* a file dropped on the path field */                                                       \
    X(HandOver, 4)       /* the desktop hands over a document */                                                      \
    X(SelectFolder, 3)   /* the export-folder button */                                                               \
    X(Separator, 2)      /* a separator option */                                                                     \
    X(ChooseTrack, 8)    /* a row of the track popup */                                                               \
    X(ChooseStream, 8)   /* a row of the stream popup */                                                              \
    X(ChooseNumber, 5)   /* a row of the stream-number popup */                                                       \
    X(ChooseLanguage, 5) /* a row of the language popup */                                                            \
    X(OpenThis, 6)       /* Open on the first page */                                                                 \
    X(ExportThis, 5)     /* Export on the first page */                                                               \
    X(OpenNumber, 3)     /* Open stream X of each track */                                                            \
    X(ExportNumber, 3)   /* Export stream X of each track */                                                          \
    X(OpenLanguage, 3)   /* Open every stream of a language */                                                        \
    X(ExportLanguage, 3) /* Export every stream of a language */                                                      \
    X(OpenAll, 3)        /* All > Open */                                                                             \
    X(ExportAll, 4)      /* All > Export */                                                                           \
    X(NewWindow, 2)      /* File > New arriving all the same */                                                       \
    X(Edit, 9)           /* typing into an output window */                                                           \
    X(Type, 6)           /* keys typed where the window system sends them: to an output window it activates */      \
    X(Stop, 3)           /* the Stop button of a running batch */                                                     \
    X(ExportAs, 4)       /* File > Export of an output window */                                                      \
    X(CloseBox, 7)       /* the close box of an output window */                                                      \
    X(CloseCommand, 2)   /* File > Close Window arriving all the same */                                              \
    X(CloseMain, 1)      /* the main window's close box */                                                            \
    X(WindowMenu, 4)     /* an entry of some window's Window menu */                                                  \
    X(About, 1)          /* the About window */                                                                       \
    X(Quit, 2)           /* File > Quit, or its shortcut */

enum class Action {
#define STRESS_ENUM(name, weight) name,
    STRESS_ACTIONS(STRESS_ENUM)
#undef STRESS_ENUM
};

struct ActionInfo {
    Action action;
    const char *name;
    int weight;
};

constexpr ActionInfo kActions[] = {
#define STRESS_INFO(name, weight) {Action::name, #name, weight},
    STRESS_ACTIONS(STRESS_INFO)
#undef STRESS_INFO
};

const char *actionName(Action a)
{
    return kActions[int(a)].name;
}

// The actions that load a document (now or once the running command is over).
bool loads(Action a)
{
    return a == Action::OpenButton || a == Action::OpenShortcut || a == Action::Drop || a == Action::HandOver;
}

// One stream of a document.
struct StreamInfo {
    QString track, id, language;
};

// A document a sequence may load: a small description, a broken file or a missing one.
struct Document {
    QString path;
    QString disc;                // empty unless it loads
    QList<StreamInfo> streams;   // in document order
};

// A disc of the given tracks, each a list of (stream id, language), one clip per stream.
fixture::Description disc(const QString &name, const QList<QList<std::pair<QString, QString>>> &tracks)
{
    fixture::Description d;
    d.discName = name;
    int n = 0;
    for (int t = 0; t < tracks.size(); ++t) {
        fixture::Track track;
        track.name = QStringLiteral("T%1").arg(t + 1);
        for (const auto &[id, language] : tracks[t])
            track.streams.append({id, language, {fixture::textClip("Line " + QByteArray::number(++n))}});
        d.tracks.append(track);
    }
    return d;
}

// The short name of a stream of `disc`, as window titles and export files have it.
QString shortName(const QString &disc, const StreamInfo &s)
{
    QString d = disc, t = s.track;
    return d.remove(u' ') + QLatin1String("-Trk") + t.remove(u' ') + QLatin1String("-Str") + s.id
           + QLatin1String(".stl");
}

// A file's content digest, to tell rewritten files from untouched ones.
using Snapshot = std::map<QString, QByteArray>;

Snapshot snapshot(const QString &root)
{
    Snapshot files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files[path] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
        else
            files[path] = QByteArray("?");
    }
    return files;
}

// The files that are new or changed in `after`.
QStringList written(const Snapshot &before, const Snapshot &after)
{
    QStringList changed;
    for (const auto &[path, digest] : after) {
        const auto it = before.find(path);
        if (it == before.end() || it->second != digest)
            changed.append(path);
    }
    return changed;
}

class Sequence;

// The questions of the program, answered by the sequence.
class StressAnswers : public DialogAnswers {
public:
    explicit StressAnswers(Sequence &s) : s_(s) {}
    QString openFileName(QWidget *parent, const FileQuestion &q) override;
    QString folderName(QWidget *parent, const FileQuestion &q) override;
    QString saveFileName(QWidget *parent, const FileQuestion &q) override;
    CollisionChoice collision(QWidget *parent, const QString &message, const QString &, bool *applyToAll) override;
    CollisionChoice sameRunCollision(QWidget *parent, const QString &message, const QString &) override;
    CloseChoice closeQuestion(QWidget *parent, const QString &message, const QString &) override;
    void message(QWidget *parent, const QString &text, const QString &details) override;
    bool stopAfterFailure(QWidget *parent, const QString &text, const QString &details) override;
    void offerQuitLater(QWidget *parent, const QString &message, const QString &explanation,
                        std::function<void(bool)> answered) override;

private:
    Sequence &s_;
};

// One step in progress: what it did and what it may do.
struct Span {
    Action action;
    bool nested = false;       // started while a command ran or a question was open
    QString document;          // the document loaded when it started ("" none)
    int clips = 0;             // its clip count then
    QString exportFolder;      // the export folder then
    bool accepted = false;     // its control was enabled, or its request went through
    QStringList opened;        // titles of the windows opened by it
    QStringList savePaths;     // the files the user named while it ran
    QStringList expectedTitles; // batches: the streams it must open or may write
    bool batch = false;
    int stoppedAt = 0;          // batches: the stream it was at when Stop was pressed (0: never)
    int failureQuestions = 0;   // batches: the offers to stop after a failure
    int summaries = 0;          // batches: the summaries at the end
    bool standing = false;      // batches: a collision was answered for all remaining files
};

// A sequence of random steps on a fresh application.
class Sequence : public QObject {
public:
    explicit Sequence(quint64 seed) : seed_(seed), random_(seed)
    {
        root_ = dir_.path();
        auto answers = std::make_unique<StressAnswers>(*this);
        app_.setDialogAnswers(std::move(answers));
        app_.engine().setYieldInterval(0);
        app_.engine().setAccountName(QStringLiteral("alice"));
        platform::setUrlOpener([](const QUrl &) { return true; });
        connect(&app_.windowList(), &WindowList::inserted, this, &Sequence::windowListed);
        writeDocuments();
        prepareFailingFolders();
        app_.open();
    }
    ~Sequence() override
    {
        platform::setUrlOpener({});
        releaseFailingFolders();
    }

    // Runs the steps inside an event loop, as the program runs: between steps control returns to
    // the loop, so waiting documents load and closed windows are deleted.
    void run()
    {
        steps_ = kMinSteps + random_.below(kMaxSteps - kMinSteps + 1);
        QEventLoop loop;
        loop_ = &loop;
        QTimer::singleShot(0, this, &Sequence::nextStep);
        loop.exec();
        loop_ = nullptr;
        // Whatever is still waiting runs before the end.
        for (int i = 0; i < 3 && !quit_; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!quit_)
            checkListing(QStringLiteral("at the end"));
    }

    const QStringList &problems() const { return problems_; }
    QString report() const
    {
        QString text = QStringLiteral("Sequence with seed %1 (run it again: QUENDRIX_STRESS_SEED=%1 "
                                      "QUENDRIX_STRESS_SEQUENCES=1 tst_stress)\nSteps:\n")
                           .arg(seed_);
        text += log_.join(u'\n');
        text += QStringLiteral("\nProblems:\n") + problems_.join(u'\n');
        return text;
    }
    // The steps so far, for a crash report.
    QByteArray stepsSoFar() const { return report().toUtf8(); }

    // Question handling, called by StressAnswers.
    QString answerOpen(QWidget *parent);
    QString answerFolder(QWidget *parent);
    QString answerSave(QWidget *parent);
    CollisionChoice answerCollision(QWidget *parent, const QString &message, bool *applyToAll);
    bool answerFailure(QWidget *parent, const QString &text);
    void prepareFailingFolders();
    void releaseFailingFolders();
    bool answerQuitLater();
    CloseChoice answerClose(QWidget *parent, const QString &message);
    void answerMessage(QWidget *parent, const QString &text);

private:
    enum class Modality { Application, Window };

    void writeDocuments();
    void nextStep();
    void perform(Action action);
    bool act(Action action, Span &span);
    Action pick(bool meanwhile);
    bool possibleNow(Action a) const;
    void meanwhile(Modality modality, QWidget *parent, const char *question);
    void note(const QString &line) { log_.append(QString(depth_ * 2, u' ') + line); }
    void problem(const QString &what)
    {
        problems_.append(
            QStringLiteral("step %1 (%2): %3")
                .arg(log_.size())
                .arg(current_ ? QString::fromLatin1(actionName(current_->action)) : QStringLiteral("between steps"),
                     what));
    }
    void windowListed(int index);
    void checkListing(const QString &when);
    void checkSpan(const Span &span, const Snapshot &before, const Snapshot &after);
    void checkQuit(bool result);

    const Document *loadedDocument() const;
    QString chooseDocument();
    QList<QPointer<WindowSTL>> targets() const;
    WindowSTL *pickWindow();
    bool clickButton(const char *name, int page);
    bool chooseRow(const char *name, int page);
    QStringList expectedBatch(Action a, const Document *doc) const;
    QString exportFolder() const;

    quint64 seed_;
    Random random_;
    QTemporaryDir dir_;
    QString root_;
    Application app_;
    QEventLoop *loop_ = nullptr;
    int steps_ = 0;
    int depth_ = 0;                  // questions open
    bool quit_ = false;
    bool started_ = false;
    QString forcedDocument_; // the next document chosen, when set
    QList<Document> documents_;
    QStringList folders_;            // folders the folder question may answer
    QStringList mounted_;            // file systems mounted for the run
    int saves_ = 0;
    QStringList log_;
    QStringList problems_;
    Span *current_ = nullptr;        // the innermost step in progress
    Span *batch_ = nullptr;          // the batch in progress
    int typings_ = 0;                // typing steps so far
    QPointer<QWidget> blocked_;      // the window a window-modal question blocks
    bool appModal_ = false;          // an application-modal question is open

    // What Quit does: the windows changed when it started and since, and whom it asked.
    bool quitting_ = false;
    QList<int> atQuit_; // the windows open when it started, by order of creation
    QList<bool> changedAtQuit_;
    QSet<int> editedWhileQuitting_;
    QList<int> askedWhileQuitting_; // by order of creation

    // Every output window ever opened, in order of creation.
    QList<WindowSTL *> createdRaw_; // identities only, never dereferenced
};

QString StressAnswers::openFileName(QWidget *parent, const FileQuestion &)
{
    return s_.answerOpen(parent);
}
QString StressAnswers::folderName(QWidget *parent, const FileQuestion &)
{
    return s_.answerFolder(parent);
}
QString StressAnswers::saveFileName(QWidget *parent, const FileQuestion &)
{
    return s_.answerSave(parent);
}
CollisionChoice StressAnswers::collision(QWidget *parent, const QString &message, const QString &, bool *applyToAll)
{
    return s_.answerCollision(parent, message, applyToAll);
}
CollisionChoice StressAnswers::sameRunCollision(QWidget *parent, const QString &message, const QString &)
{
    const CollisionChoice choice = s_.answerCollision(parent, message, nullptr);
    return choice == CollisionChoice::Replace ? CollisionChoice::Cancel : choice;
}
bool StressAnswers::stopAfterFailure(QWidget *parent, const QString &text, const QString &)
{
    return s_.answerFailure(parent, text);
}
void StressAnswers::offerQuitLater(QWidget *, const QString &, const QString &, std::function<void(bool)> answered)
{
    answered(s_.answerQuitLater());
}
CloseChoice StressAnswers::closeQuestion(QWidget *parent, const QString &message, const QString &)
{
    return s_.answerClose(parent, message);
}
void StressAnswers::message(QWidget *parent, const QString &text, const QString &)
{
    s_.answerMessage(parent, text);
}

void Sequence::writeDocuments()
{
    using L = QList<std::pair<QString, QString>>;
    const auto en = QStringLiteral("English"), de = QStringLiteral("German"), fr = QStringLiteral("French");
    struct Spec {
        QString folder, file;
        fixture::Description description;
    };
    const QList<Spec> specs = {
        {QStringLiteral("alpha"), QStringLiteral("Alpha.dspDisc"),
         disc(QStringLiteral("Alpha"), {L{{QStringLiteral("1"), en}, {QStringLiteral("2"), de}},
                                        L{{QStringLiteral("1"), en}, {QStringLiteral("2"), fr}}})},
        {QStringLiteral("beta"), QStringLiteral("Beta Disc.dspDisc"),
         disc(QStringLiteral("Beta Disc"),
              {L{{QStringLiteral("1"), de}, {QStringLiteral("2"), en}, {QStringLiteral("3"), de}}})},
        {QStringLiteral("gamma"), QStringLiteral("Gamma.xml"),
         disc(QStringLiteral("Gamma & Co"),
              {L{{QStringLiteral("1"), fr}}, L{{QStringLiteral("1"), en}}, L{{QStringLiteral("2"), en}}})},
    };
    for (const Spec &spec : specs) {
        QDir(root_).mkpath(spec.folder);
        Document doc;
        doc.path = QDir(root_).filePath(spec.folder + u'/' + spec.file);
        doc.disc = spec.description.discName;
        for (const fixture::Track &t : spec.description.tracks)
            for (const fixture::Stream &s : t.streams)
                doc.streams.append({t.name, s.id, s.language});
        fixture::writeDescriptionFile(doc.path, spec.description);
        documents_.append(doc);
    }
    // A file that is not XML and one that is not there.
    QDir(root_).mkpath(QStringLiteral("broken"));
    Document broken;
    broken.path = QDir(root_).filePath(QStringLiteral("broken/Broken.dspDisc"));
    QFile f(broken.path);
    if (f.open(QIODevice::WriteOnly))
        f.write("<?xml version=\"1.0\"?>\n<plist><dict><key>x</key>\n");
    documents_.append(broken);
    documents_.append({QDir(root_).filePath(QStringLiteral("gone/Gone.dspDisc")), {}, {}});

    QDir(root_).mkpath(QStringLiteral("exports"));
    QDir(root_).mkpath(QStringLiteral("saved"));
    folders_ = {QDir(root_).filePath(QStringLiteral("exports")), QDir(root_).filePath(QStringLiteral("alpha")),
                QDir(root_).filePath(QStringLiteral("beta"))};
    // Some exports exist already, so that export commands ask about them.
    for (const QString &name : {QStringLiteral("Alpha-TrkT1-Str2.stl"), QStringLiteral("Alpha-TrkT2-Str1.stl")}) {
        QFile existing(QDir(root_).filePath(QStringLiteral("alpha/") + name));
        if (existing.open(QIODevice::WriteOnly))
            existing.write("old\r");
    }
}

const Document *Sequence::loadedDocument() const
{
    const ClipModel &m = const_cast<Application &>(app_).engine().model();
    if (m.maxID == 0)
        return nullptr;
    for (const Document &d : documents_)
        if (QFileInfo(d.path).absoluteFilePath() == m.myAbsDateiPfad)
            return &d;
    return nullptr;
}

QString Sequence::exportFolder() const
{
    return QDir::cleanPath(const_cast<Application &>(app_).engine().model().myAbsParentFolder);
}

QString Sequence::chooseDocument()
{
    if (!forcedDocument_.isEmpty())
        return std::exchange(forcedDocument_, QString());
    // Mostly the real descriptions; now and then the broken file or the missing one.
    const int n = random_.below(10);
    if (n < 8)
        return documents_.at(n % 3).path;
    return documents_.at(n == 8 ? 3 : 4).path;
}

QList<QPointer<WindowSTL>> Sequence::targets() const
{
    QList<QPointer<WindowSTL>> list;
    for (WindowSTL *w : app_.outputWindows())
        if (w != blocked_)
            list.append(w);
    return list;
}

WindowSTL *Sequence::pickWindow()
{
    const QList<QPointer<WindowSTL>> list = targets();
    return list.isEmpty() ? nullptr : list.at(random_.below(int(list.size()))).data();
}

// Whether a person could do `a` now: an application-modal window (a progress window, a file
// dialog, a message) leaves only the desktop's hand-over; a window-modal question only its window.
bool Sequence::possibleNow(Action a) const
{
    // The progress windows block nothing.
    if (appModal_)
        return a == Action::HandOver;
    if (a == Action::Stop) {
        const ProgressBarWindow *w = app_.progressWindow(ProgressWindow::Building);
        return w && w->inBatch() && w->stopButton()->isEnabled() && batch_;
    }
    Window1 *main = app_.existingMainWindow();
    const bool mainUsable = main && main->isVisible() && main != blocked_;
    switch (a) {
    case Action::OpenButton:
    case Action::Drop:
    case Action::SelectFolder:
    case Action::Separator:
    case Action::ChooseTrack:
    case Action::ChooseStream:
    case Action::ChooseNumber:
    case Action::ChooseLanguage:
    case Action::OpenThis:
    case Action::ExportThis:
    case Action::OpenNumber:
    case Action::ExportNumber:
    case Action::OpenLanguage:
    case Action::ExportLanguage:
    case Action::OpenAll:
    case Action::ExportAll:
    case Action::CloseMain:
        return mainUsable;
    case Action::Edit:
    case Action::Type:
    case Action::ExportAs:
    case Action::CloseBox:
    case Action::CloseCommand:
        return !targets().isEmpty();
    default:
        return true;
    }
}

Action Sequence::pick(bool meanwhile)
{
    int total = 0;
    for (const ActionInfo &info : kActions)
        if (possibleNow(info.action) && !(meanwhile && info.action == Action::About))
            total += info.weight;
    int n = random_.below(total);
    for (const ActionInfo &info : kActions) {
        if (!possibleNow(info.action) || (meanwhile && info.action == Action::About))
            continue;
        if (n < info.weight)
            return info.action;
        n -= info.weight;
    }
    return Action::HandOver;
}

void Sequence::nextStep()
{
    // A step begins once the running command is over (a waiting document may be loading now:
    // this call came from one of its yields).
    if (app_.commandRunning() || depth_ > 0) {
        QTimer::singleShot(0, this, &Sequence::nextStep);
        return;
    }
    // Most sessions begin with a description handed over on the command line.
    if (!started_) {
        started_ = true;
        if (random_.chancePercent(85)) {
            forcedDocument_ = documents_.at(random_.below(3)).path;
            perform(Action::HandOver);
            QTimer::singleShot(0, this, &Sequence::nextStep);
            return;
        }
    }
    if (quit_ || steps_-- <= 0) {
        loop_->quit();
        return;
    }
    // Now and then something happens while the coming command yields (or right after it).
    if (random_.chancePercent(15)) {
        const int count = 1 + random_.below(2);
        for (int i = 0; i < count; ++i)
            QTimer::singleShot(0, this, [this] {
                if (!quit_)
                    perform(pick(app_.commandRunning()));
            });
    }
    perform(pick(false));
    if (!quit_)
        QTimer::singleShot(0, this, &Sequence::nextStep);
    else
        loop_->quit();
}

void Sequence::perform(Action action)
{
    Span span;
    span.action = action;
    span.nested = app_.commandRunning() || depth_ > 0;
    const Document *doc = loadedDocument();
    span.document = doc ? doc->path : QString();
    span.clips = app_.engine().model().maxID;
    span.exportFolder = exportFolder();
    const QString pathAtStart = app_.engine().model().myAbsDateiPfad;
    Span *outer = current_;
    current_ = &span;
    const Snapshot before = snapshot(root_);
    note(QString::fromLatin1(actionName(action)) + (span.nested ? QStringLiteral(" (meanwhile)") : QString()));
    act(action, span);
    if (!span.accepted)
        note(QStringLiteral("  (not available)"));
    const Snapshot after = snapshot(root_);
    current_ = outer;
    if (quit_)
        return;
    checkSpan(span, before, after);
    // Nothing started meanwhile may change the document under the running command.
    if (span.nested && app_.engine().model().myAbsDateiPfad != pathAtStart)
        problem(QStringLiteral("the document changed from %1 to %2 while another command ran")
                    .arg(pathAtStart, app_.engine().model().myAbsDateiPfad));
    if (!span.nested) {
        if (app_.commandRunning())
            problem(QStringLiteral("a command still counts as running after the step"));
        checkListing(QStringLiteral("after the step"));
    }
}

bool Sequence::clickButton(const char *name, int page)
{
    Window1 *w = app_.mainWindow();
    if (auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("TabPanel1")); tabs && tabs->isEnabled() && page >= 0)
        tabs->setCurrentIndex(page);
    auto *button = w->findChild<QAbstractButton *>(QLatin1String(name));
    if (!button) {
        problem(QStringLiteral("no control ") + QLatin1String(name));
        return false;
    }
    const bool enabled = button->isEnabled();
    QTest::mouseClick(button, Qt::LeftButton);
    return enabled;
}

bool Sequence::chooseRow(const char *name, int page)
{
    Window1 *w = app_.mainWindow();
    if (auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("TabPanel1")); tabs && tabs->isEnabled())
        tabs->setCurrentIndex(page);
    auto *box = w->findChild<QComboBox *>(QLatin1String(name));
    if (!box || !box->isEnabled() || box->count() == 0)
        return false;
    // Mostly a row, now and then the prompt (index 1 is the separator line).
    const int index = box->count() > 2 && random_.chancePercent(85) ? 2 + random_.below(box->count() - 2) : 0;
    note(QStringLiteral("  row %1 \"%2\"").arg(index).arg(box->itemText(index)));
    box->setCurrentIndex(index);
    return true;
}

QStringList Sequence::expectedBatch(Action a, const Document *doc) const
{
    QStringList titles;
    if (!doc)
        return titles;
    const ClipModel &m = const_cast<Application &>(app_).engine().model();
    for (const StreamInfo &s : doc->streams) {
        const bool taken = (a == Action::OpenAll || a == Action::ExportAll)
                           || ((a == Action::OpenLanguage || a == Action::ExportLanguage)
                               && s.language.compare(m.currentLanguageName, Qt::CaseInsensitive) == 0)
                           || ((a == Action::OpenNumber || a == Action::ExportNumber)
                               && s.id.compare(m.currentStreamNumber, Qt::CaseInsensitive) == 0);
        if (taken)
            titles.append(shortName(doc->disc, s));
    }
    return titles;
}

bool Sequence::act(Action action, Span &span)
{
    Window1 *main = app_.mainWindow();
    switch (action) {
    case Action::OpenButton:
        if (random_.chancePercent(50))
            return span.accepted = clickButton("PushButton1", -1);
        if (WindowSTL *w = pickWindow(); w && random_.chancePercent(50)) {
            w->menus()->refresh();
            QAction *open = w->menus()->item(Command::FileOpen);
            span.accepted = open->isEnabled();
            if (span.accepted)
                open->trigger();
            return span.accepted;
        }
        main->menus()->refresh();
        span.accepted = main->menus()->item(Command::FileOpen)->isEnabled();
        if (span.accepted)
            main->menus()->item(Command::FileOpen)->trigger();
        return span.accepted;
    case Action::OpenShortcut:
        span.accepted = !app_.commandRunning();
        app_.OpenDialog();
        return span.accepted;
    case Action::Drop: {
        const QString path = chooseDocument();
        note(QStringLiteral("  drop ") + QDir(root_).relativeFilePath(path));
        QWidget *target = main->findChild<QWidget *>(QStringLiteral("efAbsDateiPfadDrop"));
        const int how = random_.below(3);
        if (how == 2 && QFileInfo(path).isFile() && main->isVisible() && main != blocked_) {
            // Anywhere on the window, as the window system delivers it: to the window, which finds
            // the control under the pointer.
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            const QPoint at(random_.below(main->width()), random_.below(main->height()));
            note(QStringLiteral("  at %1,%2").arg(at.x()).arg(at.y()));
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(main->windowHandle(), &enter);
            QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(main->windowHandle(), &drop);
        } else if (how == 1 && target && QFileInfo(path).isFile()) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
        } else {
            main->dropLoad(path);
        }
        return span.accepted = true;
    }
    case Action::HandOver: {
        const QString path = chooseDocument();
        note(QStringLiteral("  hand over ") + QDir(root_).relativeFilePath(path));
        QFileOpenEvent event(path);
        QCoreApplication::sendEvent(qApp, &event);
        return span.accepted = true;
    }
    case Action::SelectFolder:
        return span.accepted = clickButton("btnSelectExportFolder", -1);
    case Action::Separator: {
        static const char *const kRadios[] = {"RadioButton1", "RadioButton2", "RadioButton3"};
        return span.accepted = clickButton(kRadios[random_.below(3)], -1);
    }
    case Action::ChooseTrack: return span.accepted = chooseRow("PopupTrack", 0);
    case Action::ChooseStream: return span.accepted = chooseRow("PopupStream", 0);
    case Action::ChooseNumber: return span.accepted = chooseRow("popUpWichStream", 1);
    case Action::ChooseLanguage: return span.accepted = chooseRow("popUpLanguages", 2);
    case Action::OpenThis: return span.accepted = clickButton("btnOpenThis", 0);
    case Action::ExportThis: return span.accepted = clickButton("btnExportThis", 0);
    case Action::OpenNumber:
    case Action::ExportNumber:
    case Action::OpenLanguage:
    case Action::ExportLanguage:
    case Action::OpenAll:
    case Action::ExportAll: {
        struct Button {
            Action action;
            const char *name;
            int page;
        };
        static const Button kButtons[] = {
            {Action::OpenNumber, "btnOpenStreamOfEachTrack", 1},
            {Action::ExportNumber, "btnExportStreamOfEachTrack", 1},
            {Action::OpenLanguage, "btnOpenAllLanguages", 2},
            {Action::ExportLanguage, "btnExportAllLanguages", 2},
            {Action::OpenAll, "btnOpenAllStreams", 3},
            {Action::ExportAll, "btnExportAllStreams", 3},
        };
        for (const Button &b : kButtons) {
            if (b.action != action)
                continue;
            span.batch = true;
            span.expectedTitles = expectedBatch(action, loadedDocument());
            Span *outer = batch_;
            if (!app_.commandRunning() && depth_ == 0)
                batch_ = &span;
            span.accepted = clickButton(b.name, b.page);
            batch_ = outer;
            if (span.failureQuestions > 1)
                problem(QStringLiteral("the batch offered %1 times to stop after a failure").arg(span.failureQuestions));
            if (span.summaries > 1)
                problem(QStringLiteral("the batch ended with %1 summaries").arg(span.summaries));
            return span.accepted;
        }
        return false;
    }
    case Action::NewWindow:
        span.accepted = !app_.commandRunning();
        app_.MakeNewWindow();
        return span.accepted;
    case Action::Edit: {
        WindowSTL *w = pickWindow();
        if (!w)
            return false;
        note(QStringLiteral("  in ") + w->title());
        QTest::keyClicks(w->editor(), QStringLiteral("x"));
        if (quitting_)
            editedWhileQuitting_.insert(int(createdRaw_.lastIndexOf(w)));
        return span.accepted = true;
    }
    case Action::Type: {
        WindowSTL *w = pickWindow();
        if (!w || !w->isVisible())
            return false;
        // A click into the text, then keys where the window system sends them.
        // Each typing step its own letter, so that keys typed by steps done meanwhile (the
        // keys are delivered through the event loop) are told apart.
        const char letter = char('a' + typings_++ % 23);
        note(QStringLiteral("  \"%1\" into ").arg(QLatin1Char(letter)) + w->title());
        QApplication::setActiveWindow(w);
        w->editor()->setFocus();
        const auto count = [w, letter] { return w->editor()->toPlainText().count(QLatin1Char(letter)); };
        const qsizetype before = count();
        const int keys = 1 + random_.below(4);
        // A modal window keeps keys from every other one: the About window may, a progress
        // window never.
        QWindow *modal = QGuiApplication::modalWindow();
        for (ProgressWindow kind : {ProgressWindow::Loading, ProgressWindow::Building})
            if (const ProgressBarWindow *p = app_.progressWindow(kind); modal && p && p->windowHandle() == modal)
                problem(QStringLiteral("a progress window keeps the keys from the other windows"));
        if (modal)
            return span.accepted = false;
        // Delivered to the window as the window system delivers them, and from there to its focus.
        for (int i = 0; i < keys; ++i) {
            const QString text{QLatin1Char(letter)};
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, text);
            QCoreApplication::sendEvent(w->windowHandle(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (letter - 'a'), Qt::NoModifier, text);
            QCoreApplication::sendEvent(w->windowHandle(), &release);
        }
        const QPointer<WindowSTL> alive = w;
        if (alive && count() != before + keys)
            problem(QStringLiteral("%1 of %2 keys typed into %3 arrived").arg(count() - before).arg(keys).arg(w->title()));
        if (quitting_)
            editedWhileQuitting_.insert(int(createdRaw_.lastIndexOf(w)));
        return span.accepted = true;
    }
    case Action::Stop: {
        ProgressBarWindow *w = app_.progressWindow(ProgressWindow::Building);
        if (!w || !w->inBatch() || !batch_)
            return false;
        const QString at = w->streamLabel()->text();
        note(QStringLiteral("  at ") + at);
        int number = 0;
        for (const QString &word : at.split(u' '))
            if (number == 0 && word.toInt() > 0)
                number = word.toInt();
        if (batch_->stoppedAt == 0)
            batch_->stoppedAt = number;
        QTest::mouseClick(w->stopButton(), Qt::LeftButton);
        return span.accepted = true;
    }
    case Action::ExportAs: {
        WindowSTL *w = pickWindow();
        if (!w)
            return false;
        note(QStringLiteral("  of ") + w->title());
        w->menus()->refresh();
        QAction *item = w->menus()->item(Command::FileSaveAs);
        span.accepted = item->isEnabled();
        if (span.accepted)
            item->trigger();
        return span.accepted;
    }
    case Action::CloseBox:
    case Action::CloseCommand: {
        WindowSTL *w = pickWindow();
        if (!w)
            return false;
        note(QStringLiteral("  ") + w->title() + (w->isModified() ? QStringLiteral(" (changed)") : QString()));
        if (action == Action::CloseBox)
            w->close();
        else
            app_.CloseThisWindow(w);
        return span.accepted = true;
    }
    case Action::CloseMain:
        main->close();
        return span.accepted = true;
    case Action::WindowMenu: {
        QList<MenuBar *> bars{main->menus()};
        for (WindowSTL *w : app_.outputWindows())
            if (w != blocked_)
                bars.append(w->menus());
        MenuBar *bar = bars.at(random_.below(int(bars.size())));
        const QList<QAction *> items = shownItems(bar->menu(MenuId::Window));
        QAction *item = items.value(random_.below(int(items.size())));
        if (!item || item->isSeparator())
            return false;
        note(QStringLiteral("  ") + item->iconText());
        if (auto *entry = qobject_cast<WindowMenuItem *>(item); entry && !entry->window())
            problem(QStringLiteral("a Window menu entry stands for a window that is gone: ") + item->iconText());
        item->trigger();
        return span.accepted = true;
    }
    case Action::About:
        app_.showAbout();
        if (app_.aboutWindow() && random_.chancePercent(50))
            app_.aboutWindow()->close();
        return span.accepted = true;
    case Action::Quit: {
        const bool refused = app_.commandRunning();
        if (refused) {
            // Quit while a command runs (from the menu or its shortcut, which arrives
            // all the same): refused and offered for later, and it asks nothing now.
            if (app_.quit())
                problem(QStringLiteral("Quit went through while another command ran"));
            return span.accepted = false;
        }
        quitting_ = true;
        atQuit_.clear();
        changedAtQuit_.clear();
        editedWhileQuitting_.clear();
        askedWhileQuitting_.clear();
        for (WindowSTL *w : app_.outputWindows()) {
            atQuit_.append(int(createdRaw_.lastIndexOf(w)));
            changedAtQuit_.append(w->isModified());
        }
        bool result = false;
        main->menus()->refresh();
        QAction *item = main->menus()->item(Command::FileQuit);
        if (random_.chancePercent(50) && item->isEnabled()) {
            item->trigger();
            result = app_.outputWindows().isEmpty() && !main->isVisible();
        } else {
            if (!item->isEnabled())
                problem(QStringLiteral("File > Quit is disabled while no command runs"));
            result = app_.quit();
        }
        quitting_ = false;
        checkQuit(result);
        if (result) {
            note(QStringLiteral("  quit"));
            quit_ = true;
        }
        return span.accepted = true;
    }
    }
    return false;
}

// Runs a few steps while a question is open, inside an event loop of their own as a modal
// dialog's.
void Sequence::meanwhile(Modality modality, QWidget *parent, const char *question)
{
    ++depth_;
    const bool wasAppModal = appModal_;
    const QPointer<QWidget> wasBlocked = blocked_;
    if (modality == Modality::Application)
        appModal_ = true;
    else
        blocked_ = parent;
    note(QStringLiteral("? ") + QLatin1String(question));
    // Only the command that is running asks; one started meanwhile must have been refused.
    if (current_ && current_->nested)
        problem(QStringLiteral("a step done meanwhile asks the %1 question").arg(QLatin1String(question)));
    if (depth_ <= 2 && random_.chancePercent(modality == Modality::Window ? 60 : 20)) {
        const int count = modality == Modality::Window ? 1 + random_.below(3) : 1;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [this, &loop, count] {
            for (int i = 0; i < count && !quit_; ++i)
                perform(pick(true));
            loop.quit();
        });
        loop.exec();
    }
    appModal_ = wasAppModal;
    blocked_ = wasBlocked;
    --depth_;
}

QString Sequence::answerOpen(QWidget *parent)
{
    meanwhile(Modality::Application, parent, "open");
    if (random_.chancePercent(20)) {
        note(QStringLiteral("  cancelled"));
        return {};
    }
    const QString path = chooseDocument();
    note(QStringLiteral("  ") + QDir(root_).relativeFilePath(path));
    return path;
}

QString Sequence::answerFolder(QWidget *parent)
{
    meanwhile(Modality::Application, parent, "folder");
    if (random_.chancePercent(25)) {
        note(QStringLiteral("  cancelled"));
        return {};
    }
    const QString folder = folders_.at(random_.below(int(folders_.size())));
    note(QStringLiteral("  ") + QDir(root_).relativeFilePath(folder));
    return folder;
}

QString Sequence::answerSave(QWidget *parent)
{
    meanwhile(Modality::Application, parent, "save as");
    if (random_.chancePercent(25)) {
        note(QStringLiteral("  cancelled"));
        return {};
    }
    // Now and then a folder that is not there, so that the save fails.
    const QString path = QDir(root_).filePath(
        (random_.chancePercent(10) ? QStringLiteral("missing/") : QStringLiteral("saved/"))
        + QStringLiteral("Saved%1.stl").arg(++saves_));
    note(QStringLiteral("  ") + QDir(root_).relativeFilePath(path));
    if (current_)
        current_->savePaths.append(path);
    return path;
}

CollisionChoice Sequence::answerCollision(QWidget *parent, const QString &message, bool *applyToAll)
{
    Q_UNUSED(message);
    if (applyToAll) {
        *applyToAll = false;
        if (batch_ && batch_->standing)
            problem(QStringLiteral("a collision was asked after one was answered for all remaining files"));
    }
    const QPointer<QWidget> asking = parent;
    meanwhile(Modality::Window, parent, "collision");
    if (parent && !asking) {
        note(QStringLiteral("  gone with its window"));
        return CollisionChoice::Cancel;
    }
    const CollisionChoice choice = CollisionChoice(random_.below(3));
    const bool all = applyToAll && random_.chancePercent(30);
    if (applyToAll)
        *applyToAll = all;
    if (all && batch_ && choice != CollisionChoice::ExportAs)
        batch_->standing = true;
    note((choice == CollisionChoice::Replace    ? QStringLiteral("  replace")
          : choice == CollisionChoice::ExportAs ? QStringLiteral("  export as")
                                                : QStringLiteral("  cancel"))
         + (all ? QStringLiteral(", for all remaining") : QString()));
    return choice;
}

CloseChoice Sequence::answerClose(QWidget *parent, const QString &message)
{
    Q_UNUSED(message);
    if (quitting_)
        askedWhileQuitting_.append(int(createdRaw_.lastIndexOf(static_cast<WindowSTL *>(parent))));
    const QPointer<QWidget> asking = parent;
    meanwhile(Modality::Window, parent, "close");
    if (!asking) {
        problem(QStringLiteral("the window asked about was deleted while its question was open"));
        return CloseChoice::Cancel;
    }
    const CloseChoice choice = CloseChoice(random_.below(3));
    note(choice == CloseChoice::SaveAs     ? QStringLiteral("  save as")
         : choice == CloseChoice::DontSave ? QStringLiteral("  not save")
                                           : QStringLiteral("  cancel"));
    return choice;
}

bool Sequence::answerFailure(QWidget *parent, const QString &text)
{
    if (batch_)
        ++batch_->failureQuestions;
    answerMessage(parent, text);
    const bool stop = random_.chancePercent(50);
    note(stop ? QStringLiteral("  stop the batch") : QStringLiteral("  go on"));
    return stop;
}

void Sequence::prepareFailingFolders()
{
    // A full folder and a read-only one: small file systems mounted for the run where the
    // system lets the test mount (root on Linux); else folders that are not there.
    const QString full = QDir(root_).filePath(QStringLiteral("full"));
    const QString readOnly = QDir(root_).filePath(QStringLiteral("readonly"));
#ifdef __linux__
    QDir(root_).mkpath(QStringLiteral("full"));
    QDir(root_).mkpath(QStringLiteral("readonly"));
    if (::mount("quendrix-full", QFile::encodeName(full).constData(), "tmpfs", 0, "size=8k") == 0)
        mounted_.append(full);
    else
        QDir(full).removeRecursively();
    if (::mount("quendrix-readonly", QFile::encodeName(readOnly).constData(), "tmpfs", MS_RDONLY, "size=8k") == 0)
        mounted_.append(readOnly);
    else
        QDir(readOnly).removeRecursively();
#endif
    folders_ << full << readOnly << QDir(root_).filePath(QStringLiteral("vanished"));
}

void Sequence::releaseFailingFolders()
{
#ifdef __linux__
    for (const QString &folder : std::as_const(mounted_))
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
#endif
    mounted_.clear();
}

bool Sequence::answerQuitLater()
{
    note(QStringLiteral("? quit later\n  no"));
    return false;
}

void Sequence::answerMessage(QWidget *parent, const QString &text)
{
    // The summary at the end of a batch, whatever its counts.
    QString pattern = QRegularExpression::escape(SprachModul::msgBatchSummary());
    pattern.replace(QLatin1String("\\%1"), QLatin1String("\\d+")).replace(QLatin1String("\\%2"), QLatin1String("\\d+"));
    if (batch_ && QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(text).hasMatch())
        ++batch_->summaries;
    note(QStringLiteral("! ") + text.section(u'\n', 0, 0));
    meanwhile(Modality::Application, parent, "message");
}

void Sequence::windowListed(int index)
{
    const WindowEntry &entry = app_.windowList().at(index);
    auto *window = qobject_cast<WindowSTL *>(entry.window.data());
    if (!window)
        return;
    createdRaw_.append(window);
    if (!current_) {
        problem(QStringLiteral("window %1 opened between steps").arg(entry.text));
        return;
    }
    current_->opened.append(entry.text);
}

void Sequence::checkListing(const QString &when)
{
    QList<QWidget *> expected{app_.mainWindow(), nullptr};
    for (WindowSTL *w : app_.outputWindows())
        expected.append(w);
    QList<MenuBar *> bars{app_.mainWindow()->menus()};
    for (WindowSTL *w : app_.outputWindows())
        bars.append(w->menus());
    for (MenuBar *bar : bars) {
        QList<QWidget *> listed;
        for (QAction *a : shownItems(bar->menu(MenuId::Window))) {
            auto *item = qobject_cast<WindowMenuItem *>(a);
            listed.append(item ? item->window() : nullptr);
        }
        if (listed != expected) {
            problem(QStringLiteral("a Window menu lists %1 entries for %2 windows %3").arg(listed.size()).arg(expected.size()).arg(when));
            return;
        }
    }
    for (WindowSTL *w : app_.outputWindows())
        if (!w->isVisible())
            problem(QStringLiteral("window %1 is listed but not shown %2").arg(w->title(), when));
}

void Sequence::checkSpan(const Span &span, const Snapshot &before, const Snapshot &after)
{
    const QStringList files = written(before, after);
    // Windows: nothing started meanwhile opens one; a refused control opens none; a batch opens
    // exactly the streams of the document it started on; Open and New open one.
    const bool opens = span.action == Action::OpenThis || span.action == Action::NewWindow
                       || span.action == Action::OpenNumber || span.action == Action::OpenLanguage
                       || span.action == Action::OpenAll;
    if (span.nested || !span.accepted || !opens) {
        if (!span.opened.isEmpty())
            problem(QStringLiteral("windows opened that nobody asked for: ") + span.opened.join(QStringLiteral(", ")));
    } else if (span.batch && span.stoppedAt > 0) {
        // Stopped: the streams up to the one it was at, and no other.
        const qsizetype n = span.opened.size();
        if (n > span.stoppedAt || n < span.stoppedAt - 1 || span.opened != span.expectedTitles.mid(0, n))
            problem(QStringLiteral("the batch stopped at stream %1 opened [%2] of [%3]")
                        .arg(span.stoppedAt)
                        .arg(span.opened.join(QStringLiteral(", ")), span.expectedTitles.join(QStringLiteral(", "))));
    } else if (span.batch) {
        if (span.opened != span.expectedTitles)
            problem(QStringLiteral("the batch opened [%1], expected [%2]")
                        .arg(span.opened.join(QStringLiteral(", ")), span.expectedTitles.join(QStringLiteral(", "))));
    } else if (span.opened.size() != 1) {
        problem(QStringLiteral("%1 windows opened instead of one: %2").arg(span.opened.size()).arg(span.opened.join(QStringLiteral(", "))));
    }

    // Files: into the export folder the command started with, under the names of its document's
    // streams, or where the user said.
    const bool exports = span.action == Action::ExportThis || span.action == Action::ExportNumber
                         || span.action == Action::ExportLanguage || span.action == Action::ExportAll;
    for (const QString &file : files) {
        if (span.savePaths.contains(file))
            continue;
        const QString folder = QFileInfo(file).absolutePath();
        const QString name = QFileInfo(file).fileName();
        if (span.nested || !span.accepted || !exports) {
            problem(QStringLiteral("%1 was written by a step that writes nothing").arg(QDir(root_).relativeFilePath(file)));
        } else if (folder != span.exportFolder) {
            problem(QStringLiteral("%1 was written outside the export folder %2")
                        .arg(QDir(root_).relativeFilePath(file), QDir(root_).relativeFilePath(span.exportFolder)));
        } else if (span.batch && !span.expectedTitles.contains(name)) {
            problem(QStringLiteral("%1 is not a stream of the document the export started on").arg(name));
        } else if (span.batch && span.stoppedAt > 0 && span.expectedTitles.indexOf(name) >= span.stoppedAt) {
            problem(QStringLiteral("%1 was written after Stop at stream %2").arg(name).arg(span.stoppedAt));
        }
    }
    // A command that loads nothing leaves the document as it found it.
    if (!loads(span.action) && !span.nested) {
        const Document *doc = loadedDocument();
        if ((doc ? doc->path : QString()) != span.document)
            problem(QStringLiteral("the document changed during the step"));
    }
}

void Sequence::checkQuit(bool result)
{
    const QList<int> asked = askedWhileQuitting_;
    QStringList askedText;
    for (int i : asked)
        askedText.append(QString::number(i));
    note(QStringLiteral("  asked windows [%1]").arg(askedText.join(u',')));
    for (int i = 1; i < asked.size(); ++i)
        if (asked[i] <= asked[i - 1])
            problem(QStringLiteral("Quit asked out of order or twice: [%1]").arg(askedText.join(u',')));
    // Whom Quit had to ask: the windows changed when it started or edited while it ran, up to
    // the one that stopped it; no other.
    const int stop = result || asked.isEmpty() ? int(createdRaw_.size()) : asked.last();
    for (int k = 0; k < atQuit_.size(); ++k)
        if (changedAtQuit_[k] && atQuit_[k] <= stop && !asked.contains(atQuit_[k]))
            problem(QStringLiteral("Quit did not ask about changed window %1").arg(atQuit_[k]));
    for (int i : asked) {
        const int k = int(atQuit_.indexOf(i));
        if (!((k >= 0 && changedAtQuit_[k]) || editedWhileQuitting_.contains(i)))
            problem(QStringLiteral("Quit asked about unchanged window %1").arg(i));
    }
    if (result && !app_.outputWindows().isEmpty())
        problem(QStringLiteral("Quit ended with %1 windows open").arg(app_.outputWindows().size()));
}

#ifdef QUENDRIX_ASAN
Sequence *g_running = nullptr;
void printRunningSequence()
{
    if (g_running)
        std::fprintf(stderr, "\n%s\n", g_running->stepsSoFar().constData());
}
#endif

} // namespace

class TestStress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void randomSequences_data();
    void randomSequences();
};

// The offscreen platform says at every raise that it cannot; nothing else is dropped.
QtMessageHandler g_next = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_next(type, context, message);
}

void TestStress::initTestCase()
{
    g_next = qInstallMessageHandler(quietPlatform);
#ifdef QUENDRIX_ASAN
    __sanitizer_set_death_callback(&printRunningSequence);
#endif
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestStress::randomSequences_data()
{
    QTest::addColumn<quint64>("seed");
    const quint64 first = environmentNumber("QUENDRIX_STRESS_SEED", kDefaultSeed);
    const quint64 count = environmentNumber("QUENDRIX_STRESS_SEQUENCES", kDefaultSequences);
    for (quint64 i = 0; i < count; ++i)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(first + i)) << first + i;
}

// One sequence of random steps; what went wrong, if anything, with the seed and the steps.
void TestStress::randomSequences()
{
    QFETCH(quint64, seed);
    Sequence sequence(seed);
#ifdef QUENDRIX_ASAN
    g_running = &sequence;
#endif
    sequence.run();
#ifdef QUENDRIX_ASAN
    g_running = nullptr;
#endif
    if (!sequence.problems().isEmpty() || qEnvironmentVariableIsSet("QUENDRIX_STRESS_LOG"))
        qWarning().noquote() << sequence.report();
    QCOMPARE(sequence.problems().join(u'\n'), QString());
}

QTEST_MAIN(TestStress)
#include "tst_stress.moc"
