// The bash completion of quendrix-cli, run by bash as Tab runs it: the commands, options and
// values that --help names, file names, and the tracks, streams, languages and stream numbers
// of the description on the command line as `quendrix-cli list --json` gives them.

#include "fixturebuilder.h"
#include "helptext.h"

#include <QtTest>

using namespace quendrix;
using namespace quendrix::fixture;

namespace {

// The description on the command lines below: names that need quoting and escaping.
Description awkward()
{
    // Names with blanks, quotes, an ampersand, a backslash and a non-ASCII letter, so that every
    // row has to survive bash quoting on the way in and on the way out.
    Description d;
    d.discName = QStringLiteral("Summer Trip");
    Track main;
    main.name = QStringLiteral("Main Movie");
    main.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("Hello")}},
                    Stream{QStringLiteral("2"), QStringLiteral("German"), {textClip("Hallo")}}};
    Track extras;
    // The double quotes, the backslash and the ampersand each need escaping on a command line; the
    // rows below reach this name as listing_.tracks.at(1), so it has to stay second.
    extras.name = QStringLiteral("Extras & \"Bonus\" \\ 2");
    // The first stream repeats the number and language of the main track's first stream, so the
    // row without a track only passes if repeated labels are offered once.
    extras.streams = {Stream{QStringLiteral("1"), QStringLiteral("English"), {textClip("Bonus")}},
                      Stream{QStringLiteral("3"), QStringLiteral("Fran\u00E7ais"), {textClip("Bonjour")}}};
    Track making;
    making.name = QStringLiteral("Making-of");
    making.streams = {Stream{QStringLiteral("4"), QStringLiteral("English"), {textClip("Making")}}};
    d.tracks = {main, extras, making};
    return d;
}

// The names that quendrix-cli list --json reports: track names in their order, the stream labels
// of each track keyed by track name, and the languages and stream numbers of the whole
// description.
struct Listing {
    QStringList tracks;
    QMap<QString, QStringList> streams;
    QStringList languages, numbers;
};

// What the program itself lists, read with a real JSON parser.
Listing listing(const QString &file)
{
    // A timeout leaves the listing empty, and initTestCase() then fails on its count of three
    // tracks.
    QProcess p;
    p.start(QStringLiteral(QUENDRIX_CLI), {QStringLiteral("list"), file, QStringLiteral("--json")});
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {};
    // Output that is not JSON gives a null document whose object() is empty, so every list stays
    // empty.
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    Listing l;
    for (const QJsonValue &t : root.value(QStringLiteral("tracks")).toArray()) {
        const QString name = t.toObject().value(QStringLiteral("name")).toString();
        l.tracks.append(name);
        // Labels are keyed by track name, so two tracks with the same name would share one list of
        // streams.
        for (const QJsonValue &s : t.toObject().value(QStringLiteral("streams")).toArray())
            l.streams[name].append(s.toObject().value(QStringLiteral("label")).toString());
    }
    for (const QJsonValue &v : root.value(QStringLiteral("languages")).toArray())
        l.languages.append(v.toString());
    for (const QJsonValue &v : root.value(QStringLiteral("streamNumbers")).toArray())
        l.numbers.append(v.toString());
    return l;
}

// Keeps the order of the input; candidates() sorts the expected list before comparing.
QStringList startingWith(const QStringList &names, const QString &prefix)
{
    QStringList out;
    for (const QString &n : names)
        if (n.startsWith(prefix))
            out.append(n);
    return out;
}

// Takes the list by value, so the caller's list keeps its order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A word as typed at the prompt with every special character escaped by a backslash.
QString escaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (QStringLiteral(" \"'\\&()$`!*?[];|<>~#").contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// status is -1 after a timeout, -2 after a crash, and otherwise bash's exit code; candidates holds
// the sorted COMPREPLY entries, and err holds bash's stderr.
struct Completion {
    int status = -1;
    QStringList candidates;
    QByteArray err;
};

} // namespace

class TestCompletion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void candidates_data();
    void candidates();
    void nothingOnTheLineRuns_data();
    void nothingOnTheLineRuns();

private:
    // Runs the completion for the words of a command line (the last one is completed); `line`
    // is the line as typed when it is not the words joined by blanks.
    Completion complete(const QStringList &words, const QString &line = QString()) const;

    // dir_ owns both folders: home_ is HOME for bash, so a leading "~" reaches file_, and work_ is
    // bash's working folder, where plain file names are completed.
    QTemporaryDir dir_;
    QString home_, work_, file_;
    // The expected names inside the description, as the program itself reports them.
    Listing listing_;
    // The commands, options and values that --help names; the rows of candidates_data() are built
    // from it.
    test::HelpText help_;
};

void TestCompletion::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(QUENDRIX_BASH_COMPLETION)),
             "bash-completion is needed (scripts/install-deps.sh installs it)");
    home_ = dir_.filePath(QStringLiteral("home"));
    work_ = dir_.filePath(QStringLiteral("work"));
    // The blank in this folder name means every path to file_ has to be quoted or escaped on the
    // line.
    QVERIFY(QDir().mkpath(home_ + QStringLiteral("/projects and more")));
    QVERIFY(QDir().mkpath(work_ + QStringLiteral("/sub folder")));
    file_ = home_ + QStringLiteral("/projects and more/Summer Trip.dspDisc");
    QVERIFY(writeDescriptionFile(file_, awkward()));
    // Empty files are enough because only their names are completed; the descriptions row expects
    // all of these but d.txt.
    for (const char *name : {"a.dspDisc", "b.dspTrack", "c.xml", "d.txt", "e.dsptrack"}) {
        QFile f(work_ + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Named like a description but holding plain text, for the row that expects no names from a
    // file that does not load.
    QFile notXml(work_ + QStringLiteral("/broken.dspDisc"));
    QVERIFY(notXml.open(QIODevice::WriteOnly));
    QVERIFY(notXml.write("not a description") > 0);
    notXml.close();

    // Expected names come from the program, so the rows follow its spelling and order and not
    // those of awkward().
    listing_ = listing(file_);
    QCOMPARE(listing_.tracks.size(), 3);
    // helpOf() returns an empty string on failure, and parseHelp() then finds no commands, which
    // the next check catches.
    help_ = test::parseHelp(test::helpOf(QStringLiteral(QUENDRIX_CLI)));
    QVERIFY(!help_.commands.isEmpty());
}

Completion TestCompletion::complete(const QStringList &words, const QString &line) const
{
    // The script sources bash-completion ($1) and the program's completion ($2), exiting with 90
    // or 91 if either fails. It then sets what bash sets before it calls a completion function:
    // COMP_LINE from the next argument, COMP_WORDS from the rest with the program as word 0,
    // COMP_CWORD on the last word, and COMP_POINT at the end of the line. It calls _quendrix_cli
    // with the command, the current word and the previous word, and it prints the replies one per
    // line only if there is at least one.
    static const char script[] = R"(
source "$1" || exit 90
source "$2" || exit 91
shift 2
COMP_LINE=$1
shift
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_POINT=${#COMP_LINE}
_quendrix_cli "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
exit 0
)";
    // Word 0 is the program, as bash would see it; the test rows give only the words after it.
    QStringList all{QStringLiteral(QUENDRIX_CLI)};
    all += words;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With HOME set to home_, a word that starts with "~/projects" names the folder that holds
    // file_.
    env.insert(QStringLiteral("HOME"), home_);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(work_);
    // After -c and the script, "bash" becomes $0, the two completion files become $1 and $2, and
    // the line comes next. For the words {"ex"} the line is the program followed by " ex"; when a
    // row gives a line, the words may split it as bash does at "=", for example "--separator",
    // "=", "s" for "--separator=s".
    QStringList args{QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"),
                     QString::fromLatin1(script), QStringLiteral("bash"), QStringLiteral(QUENDRIX_BASH_COMPLETION),
                     QStringLiteral(QUENDRIX_COMPLETION),
                     line.isNull() ? all.join(QLatin1Char(' ')) : QStringLiteral(QUENDRIX_CLI " ") + line};
    args += all;
    p.start(QStringLiteral("bash"), args);
    p.closeWriteChannel();
    // The Completion returned here keeps status -1, so the status check of the row fails.
    if (!p.waitForFinished(120000))
        return {};
    Completion c;
    // A crash gets -2, which tells it apart from a timeout's -1.
    c.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Empty lines are dropped, which is why candidates() rejects an empty string in the expected
    // list.
    c.candidates = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    c.candidates.sort();
    c.err = p.readAllStandardError();
    return c;
}

void TestCompletion::candidates_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("line"); // null: the words joined by blanks
    QTest::addColumn<QStringList>("expected");

    // The file as a user would type it, in double quotes, because its path has blanks.
    const QString quotedFile = QLatin1Char('"') + file_ + QLatin1Char('"');
    // A null line makes complete() join the words with blanks.
    const QString none;

    // What --help names.
    QTest::newRow("commands") << QStringList{QString()} << none << sorted(help_.commands);
    QTest::newRow("commands by prefix") << QStringList{QStringLiteral("ex")} << none
                                        << startingWith(help_.commands, QStringLiteral("ex"));
    // A lone dash before any command is expected to offer only the options that no command's usage
    // names.
    QTest::newRow("options before a command") << QStringList{QStringLiteral("-")} << none << sorted(help_.globalOptions);
    // After a command and its file, a lone dash is expected to offer exactly the options of that
    // command's usage lines.
    for (const QString &command : help_.commands)
        QTest::addRow("options of %s", qPrintable(command))
            << QStringList{command, quotedFile, QStringLiteral("-")} << none << help_.commandOptions.value(command);
    // Each option with a fixed choice is tried after the first command, in help order, whose usage
    // names it; if no usage names it, the command stays empty and the row starts with an empty
    // word.
    for (auto it = help_.values.cbegin(); it != help_.values.cend(); ++it) {
        QString command;
        for (const QString &c : help_.commands)
            if (command.isEmpty() && help_.commandOptions.value(c).contains(it.key()))
                command = c;
        QTest::addRow("values of %s", qPrintable(it.key()))
            << QStringList{command, quotedFile, it.key(), QString()} << none << sorted(it.value());
    }
    // The words split at "=" as bash splits them, while the line keeps "--separator=s" as typed;
    // of the choices only "space" starts with "s".
    QTest::newRow("value after =") << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--separator"),
                                                  QStringLiteral("="), QStringLiteral("s")}
                                   << QStringLiteral("export %1 --separator=s").arg(quotedFile)
                                   << QStringList{QStringLiteral("space")};
    // Every option of export beginning with "--stream" is expected, so a longer one such as
    // --stream-number counts as well.
    QTest::newRow("option by prefix") << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--stream")} << none
                                      << startingWith(help_.commandOptions.value(QStringLiteral("export")),
                                                      QStringLiteral("--stream"));

    // File names.
    const QStringList descriptions{QStringLiteral("a.dspDisc"), QStringLiteral("b.dspTrack"), QStringLiteral("broken.dspDisc"),
                                   QStringLiteral("c.xml"), QStringLiteral("e.dsptrack"), QStringLiteral("sub folder")};
    // In work_, every entry but d.txt is expected: the names with either ending in any case, the
    // xml file, the file that does not load and the folder.
    QTest::newRow("descriptions and folders") << QStringList{QStringLiteral("list"), QString()} << none << descriptions;
    // A command that takes "FILE..." goes on offering descriptions; the others take one.
    for (const QString &command : help_.commands)
        QTest::addRow("after the file of %s", qPrintable(command))
            << QStringList{command, quotedFile, QString()} << none
            << (help_.severalFiles.contains(command) ? descriptions : QStringList());
    // After --export-folder only the folder is offered, none of the files.
    QTest::newRow("export folders only")
        << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--export-folder"), QString()} << none
        << QStringList{QStringLiteral("sub folder")};

    // Names inside the description, wherever the file is and however it is quoted.
    QTest::newRow("tracks") << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--track"), QString()} << none
                            << sorted(listing_.tracks);
    // The same file in single quotes; the completion has to strip them to find it.
    QTest::newRow("tracks, file in single quotes")
        << QStringList{QStringLiteral("convert"), QLatin1Char('\'') + file_ + QLatin1Char('\''), QStringLiteral("--track"), QString()}
        << none << sorted(listing_.tracks);
    // The file with every special character escaped by a backslash instead of quoted.
    QTest::newRow("tracks, file with backslashes")
        << QStringList{QStringLiteral("convert"), escaped(file_), QStringLiteral("--track"), QString()} << none
        << sorted(listing_.tracks);
    // Relies on complete() setting HOME to home_ so that "~" expands to the folder that holds
    // file_.
    QTest::newRow("tracks, file under ~")
        << QStringList{QStringLiteral("convert"), QStringLiteral("~/projects\\ and\\ more/Summer\\ Trip.dspDisc"),
                       QStringLiteral("--track"), QString()}
        << none << sorted(listing_.tracks);
    // The file comes after an option and its value, so it has to be found after them.
    QTest::newRow("tracks, options before the file")
        << QStringList{QStringLiteral("export"), QStringLiteral("--separator"), QStringLiteral("space"), quotedFile,
                       QStringLiteral("--track"), QString()}
        << none << sorted(listing_.tracks);
    // The word begins with an open double quote; both "Main Movie" and "Making-of" start with
    // "Ma".
    QTest::newRow("tracks by an open quote") << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--track"),
                                                            QStringLiteral("\"Ma")}
                                             << none << startingWith(listing_.tracks, QStringLiteral("Ma"));
    QTest::newRow("tracks by an escaped blank")
        << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--track"), QStringLiteral("Main\\ M")} << none
        << QStringList{QStringLiteral("Main Movie")};
    // The candidate is the raw name, with its quotes and backslash, as the listing gives it.
    QTest::newRow("track with quotes and a backslash")
        << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--track"), QStringLiteral("Extras")} << none
        << QStringList{listing_.tracks.at(1)};
    // The name with its quotes, ampersand and backslash escaped, as it would be typed after
    // --track.
    const QString extras = escaped(listing_.tracks.at(1));
    // Once a track is chosen, --stream is expected to offer only that track's streams.
    QTest::newRow("streams of the chosen track")
        << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--track"), extras, QStringLiteral("--stream"), QString()}
        << none << sorted(listing_.streams.value(listing_.tracks.at(1)));
    // The track is typed in lowercase and single quotes, yet its streams are expected, so the
    // match ignores case.
    QTest::newRow("streams of a track in other letters")
        << QStringList{QStringLiteral("convert"), quotedFile, QStringLiteral("--track"), QStringLiteral("'main movie'"),
                       QStringLiteral("--stream"), QString()}
        << none << sorted(listing_.streams.value(QStringLiteral("Main Movie")));
    // The line has "--track=Making-of", which bash splits into three words around the "=".
    QTest::newRow("streams of a track given with =")
        << QStringList{QStringLiteral("convert"), quotedFile, QStringLiteral("--track"), QStringLiteral("="),
                       QStringLiteral("Making-of"), QStringLiteral("--stream"), QString()}
        << QStringLiteral("convert %1 --track=Making-of --stream ").arg(quotedFile)
        << sorted(listing_.streams.value(QStringLiteral("Making-of")));
    // Stream labels that repeat across tracks are kept once, as in the row below.
    QStringList everyStream;
    for (const QStringList &s : std::as_const(listing_.streams))
        everyStream += s;
    everyStream.removeDuplicates();
    QTest::newRow("every stream once without a track")
        << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--stream"), QString()} << none << sorted(everyStream);
    // The open quote before "1" is dropped before the prefix is matched.
    QTest::newRow("streams by prefix")
        << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--stream"), QStringLiteral("\"1")} << none
        << startingWith(sorted(everyStream), QStringLiteral("1"));
    QTest::newRow("languages") << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--language"), QString()}
                               << none << sorted(listing_.languages);
    QTest::newRow("stream numbers")
        << QStringList{QStringLiteral("export"), quotedFile, QStringLiteral("--stream-number"), QString()} << none
        << sorted(listing_.numbers);
    // With no file on the line there is no description to read names from.
    QTest::newRow("no names without a file") << QStringList{QStringLiteral("export"), QStringLiteral("--track"), QString()}
                                             << none << QStringList();
    // broken.dspDisc is found in work_ but holds no description.
    QTest::newRow("no names from a file that does not load")
        << QStringList{QStringLiteral("export"), QStringLiteral("broken.dspDisc"), QStringLiteral("--track"), QString()} << none
        << QStringList();
    QTest::newRow("no names from a missing file")
        << QStringList{QStringLiteral("export"), QStringLiteral("missing.dspDisc"), QStringLiteral("--language"), QString()}
        << none << QStringList();
}

void TestCompletion::candidates()
{
    QFETCH(QStringList, words);
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    // An empty expected entry could never match, because complete() drops empty lines.
    QVERIFY(!expected.contains(QString()));
    const Completion c = complete(words, line);
    // Any message from bash, such as a failed source or a command that is not found, fails the
    // row.
    QCOMPARE(c.err, QByteArray());
    // Status 90 or 91 means that one of the completion files could not be sourced.
    QCOMPARE(c.status, 0);
    // Joined, so that a failure shows both lists whole.
    QCOMPARE(c.candidates.join(QStringLiteral(" | ")), sorted(expected).join(QStringLiteral(" | ")));
}

void TestCompletion::nothingOnTheLineRuns_data()
{
    QTest::addColumn<QString>("word");
    // Each word would create the file "ran" in work_, the folder bash runs in, if the completion
    // expanded it.
    QTest::newRow("command substitution") << QStringLiteral("\"$(touch ran)x.dspDisc\"");
    QTest::newRow("backquotes") << QStringLiteral("`touch ran`.dspDisc");
    QTest::newRow("variable with a substitution") << QStringLiteral("${x:-$(touch ran)}");
    // ${IFS} stands where a blank would be, so the substitution stays one word.
    QTest::newRow("unquoted substitution") << QStringLiteral("$(touch${IFS}ran)");
}

void TestCompletion::nothingOnTheLineRuns()
{
    QFETCH(QString, word);
    const QString marker = work_ + QStringLiteral("/ran");
    // The marker is removed first, so it can only exist afterwards if this row's completion
    // created it.
    QFile::remove(marker);
    const Completion c = complete({QStringLiteral("export"), word, QStringLiteral("--track"), QString()});
    QCOMPARE(c.status, 0);
    // None of these words names a file that loads, so no track names are expected.
    QCOMPARE(c.candidates, QStringList());
    QCOMPARE(QFile::exists(marker), false);
}

QTEST_GUILESS_MAIN(TestCompletion)
#include "tst_completion.moc"
