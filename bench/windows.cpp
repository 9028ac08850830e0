// quendrix-bench-windows: how long the desktop app takes to open many output windows and to quit
// with them. Loads a generated description of TRACKS x STREAMS streams, presses All > Open, marks
// some windows changed, and quits answering "Not Save"; prints the times of each run and the
// medians. Runs on whatever Qt platform is set (QT_QPA_PLATFORM=offscreen, or an X server).
//
//   quendrix-bench-windows [--tracks 4] [--streams 50] [--changed 2] [--runs 5]
#include "app/application.h"
#include "app/dialoganswers.h"
#include "app/platform.h"
#include "fixturebuilder.h"
#include "output/outputwindow.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <memory>

using namespace quendrix;
using namespace quendrix::desktop;

namespace {

// Answers the close question with "Not Save" and nothing else.
class NotSave : public DialogAnswers {
public:
    CloseChoice closeQuestion(QWidget *, const QString &, const QString &) override
    {
        ++asked;
        return CloseChoice::DontSave;
    }
    int asked = 0;
};

fixture::Description grid(int tracks, int streams)
{
    fixture::Description d;
    d.discName = QStringLiteral("Many");
    for (int t = 1; t <= tracks; ++t) {
        fixture::Track track;
        track.name = QStringLiteral("T%1").arg(t);
        for (int s = 1; s <= streams; ++s)
            track.streams.append({QString::number(s), QStringLiteral("English"),
                                  {fixture::textClip("Line " + QByteArray::number(t * 1000 + s))}});
        d.tracks.append(track);
    }
    return d;
}

// Lets the windows show and paint.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Processor time of the process so far, in milliseconds: on a busy machine the wall time also
// counts what other programs take.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Run {
    double openMs = 0, openCpuMs = 0;
    double quitMs = 0, quitCpuMs = 0;
    int windows = 0;
    int asked = 0;
};

Run measure(const QString &path, int changed)
{
    Run run;
    auto app = std::make_unique<Application>();
    auto answers = std::make_unique<NotSave>();
    NotSave *notSave = answers.get();
    app->setDialogAnswers(std::move(answers));
    app->open();
    app->openDocument(path);
    settle();

    auto *openAll = app->mainWindow()->findChild<QPushButton *>(QStringLiteral("btnOpenAllStreams"));
    QElapsedTimer clock;
    clock.start();
    double cpu = cpuMs();
    openAll->click();
    settle();
    run.openMs = double(clock.nsecsElapsed()) / 1e6;
    run.openCpuMs = cpuMs() - cpu;
    const QList<WindowSTL *> windows = app->outputWindows();
    run.windows = int(windows.size());
    for (int i = 0; i < changed && i < windows.size(); ++i)
        windows.at(windows.size() - 1 - i)->editor()->insertPlainText(QStringLiteral("x"));
    settle();

    // Quit as the program does: every window closes, then the event loop ends and the
    // application object goes with whatever is left.
    clock.restart();
    cpu = cpuMs();
    app->quit();
    run.asked = notSave->asked;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.reset();
    QCoreApplication::processEvents();
    run.quitMs = double(clock.nsecsElapsed()) / 1e6;
    run.quitCpuMs = cpuMs() - cpu;
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times opening many output windows and quitting with them."));
    parser.addHelpOption();
    const QCommandLineOption tracks(QStringLiteral("tracks"), QStringLiteral("Tracks (default 4)."),
                                    QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption streams(QStringLiteral("streams"), QStringLiteral("Streams per track (default 50)."),
                                     QStringLiteral("n"), QStringLiteral("50"));
    const QCommandLineOption changed(QStringLiteral("changed"),
                                     QStringLiteral("Windows edited before quitting, answered Not Save (default 2)."),
                                     QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs (default 5)."), QStringLiteral("n"),
                                  QStringLiteral("5"));
    parser.addOptions({tracks, streams, changed, runs});
    parser.process(qapp);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Many.dspDisc"));
    if (!fixture::writeDescriptionFile(path, grid(parser.value(tracks).toInt(), parser.value(streams).toInt()))) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return 1;
    }
    platform::setUrlOpener([](const QUrl &) { return true; });

    QTextStream out(stdout);
    out << "platform " << QGuiApplication::platformName() << '\n';
    QList<double> opens, quits, openCpus, quitCpus;
    for (int i = 0; i < parser.value(runs).toInt(); ++i) {
        const Run r = measure(path, parser.value(changed).toInt());
        out << QStringLiteral("run %1: %2 windows opened in %3 ms (processor %4 ms); quit, %5 asked, in %6 ms "
                              "(processor %7 ms)\n")
                   .arg(i + 1)
                   .arg(r.windows)
                   .arg(r.openMs, 0, 'f', 1)
                   .arg(r.openCpuMs, 0, 'f', 1)
                   .arg(r.asked)
                   .arg(r.quitMs, 0, 'f', 1)
                   .arg(r.quitCpuMs, 0, 'f', 1);
        out.flush();
        opens.append(r.openMs);
        quits.append(r.quitMs);
        openCpus.append(r.openCpuMs);
        quitCpus.append(r.quitCpuMs);
    }
    out << QStringLiteral("median: open %1 ms (processor %2 ms), quit %3 ms (processor %4 ms)\n")
               .arg(median(opens), 0, 'f', 1)
               .arg(median(openCpus), 0, 'f', 1)
               .arg(median(quits), 0, 'f', 1)
               .arg(median(quitCpus), 0, 'f', 1);
    return 0;
}
