// The manual pages: written from their one source, they name the same commands, options and
// option values as the programs' --help, and groff reads them without a warning.

#include "helptext.h"
#include "manpage.h"

#include <QtTest>

using namespace quendrix;

namespace {

// name is both the row name and the name of the manual page; path is the program that is run.
struct Program {
    const char *name;
    QString path;
};

QList<Program> programs()
{
    // quendrix-cli is always checked; the desktop program only when QUENDRIX_APP is defined.
    QList<Program> list{{"quendrix-cli", QStringLiteral(QUENDRIX_CLI)}};
#ifdef QUENDRIX_APP
    list.append({"quendrix", QStringLiteral(QUENDRIX_APP)});
#endif
    return list;
}

man::Source installedSource()
{
    QFile f(QStringLiteral(QUENDRIX_MAN_SOURCE));
    // The Source returned here carries an error that names the file, so initTestCase() fails on
    // it.
    if (!f.open(QIODevice::ReadOnly))
        return man::Source{{}, {}, QStringLiteral("cannot read ") + f.fileName()};
    return man::parse(QString::fromUtf8(f.readAll()));
}

// Returns a pointer into source.pages, which is valid only while that source lives, or null when
// no page has the name.
const man::Page *pageNamed(const man::Source &source, const QString &name)
{
    for (const man::Page &p : source.pages)
        if (p.name == name)
            return &p;
    return nullptr;
}

struct Run {
    // -1 after a timeout, -2 after a crash, and otherwise the exit code.
    int status = -1;
    QByteArray out, err;
};

Run run(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed UTF-8 locale, so groff reads and writes the pages the same way on every machine.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace

class TestManPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // The installed pages against --help.
    void optionsMatchHelp_data();
    void optionsMatchHelp();
    void commandsMatchHelp_data();
    void commandsMatchHelp();
    void commandOptionsMatchHelp_data();
    void commandOptionsMatchHelp();
    void valuesMatchHelp_data();
    void valuesMatchHelp();
    void groffReadsThePages_data();
    void groffReadsThePages();
    void renderedPagesShowEveryOption_data();
    void renderedPagesShowEveryOption();

    // The source format and its roff.
    void roff_data();
    void roff();
    void sourceErrors_data();
    void sourceErrors();
    void optionsInText_data();
    void optionsInText();
    void pageLists_data();
    void pageLists();
    void helpText_data();
    void helpText();

private:
    // Parsed once by initTestCase() and used by every row; pageNamed() hands out pointers into it.
    man::Source source_;
};

void TestManPages::initTestCase()
{
    source_ = installedSource();
    QCOMPARE(source_.error, QString());
}

void TestManPages::optionsMatchHelp_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("page");
    for (const Program &p : programs())
        QTest::newRow(p.name) << p.path << QString::fromLatin1(p.name);
}

void TestManPages::optionsMatchHelp()
{
    QFETCH(QString, program);
    QFETCH(QString, page);
    const QString help = test::helpOf(program);
    // helpOf() returns an empty string on a timeout, a crash or a nonzero exit, so each of these
    // is reported here.
    QVERIFY2(!help.isEmpty(), qPrintable(program + QStringLiteral(" --help printed nothing or failed")));
    const man::Page *p = pageNamed(source_, page);
    QVERIFY2(p, qPrintable(page));
    // Joined by blanks, so the order counts and a failure shows both lists whole.
    QCOMPARE(man::optionNames(*p).join(u' '), test::parseHelp(help).options.join(u' '));
}

void TestManPages::commandsMatchHelp_data()
{
    // The same rows, one for each program with its page.
    optionsMatchHelp_data();
}

void TestManPages::commandsMatchHelp()
{
    QFETCH(QString, program);
    QFETCH(QString, page);
    const man::Page *p = pageNamed(source_, page);
    QVERIFY2(p, qPrintable(page));
    // Commands compared in the order in which the help lists them.
    QCOMPARE(man::commandNames(*p).join(u' '), test::parseHelp(test::helpOf(program)).commands.join(u' '));
}

void TestManPages::commandOptionsMatchHelp_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("helpOptions");
    for (const Program &p : programs()) {
        // The help is read while the rows are built, so every command of every program gets its
        // own row.
        const test::HelpText help = test::parseHelp(test::helpOf(p.path));
        for (const QString &command : help.commands)
            QTest::addRow("%s %s", p.name, qPrintable(command))
                << QString::fromLatin1(p.name) << command << help.commandOptions.value(command);
    }
}

void TestManPages::commandOptionsMatchHelp()
{
    QFETCH(QString, page);
    QFETCH(QString, command);
    QFETCH(QStringList, helpOptions);
    const man::Page *p = pageNamed(source_, page);
    QVERIFY2(p, qPrintable(page));
    // The help side merges a command's usage lines that continue on the lines after it.
    QCOMPARE(man::commandOptions(*p, command).join(u' '), helpOptions.join(u' '));
}

void TestManPages::valuesMatchHelp_data()
{
    optionsMatchHelp_data();
}

void TestManPages::valuesMatchHelp()
{
    QFETCH(QString, program);
    QFETCH(QString, page);
    const man::Page *p = pageNamed(source_, page);
    QVERIFY2(p, qPrintable(page));
    // flatten() turns each option into "option=a|b|c", so a choice that differs in order or
    // spelling fails.
    QCOMPARE(test::flatten(man::optionValues(*p)).join(u' '),
             test::flatten(test::parseHelp(test::helpOf(program)).values).join(u' '));
}

void TestManPages::groffReadsThePages_data()
{
    QTest::addColumn<QString>("file");
    // One row for each page of the source, at its installed path, for example
    // QUENDRIX_MAN_DIR/quendrix-cli.1.
    for (const man::Page &p : source_.pages)
        QTest::newRow(qPrintable(p.name))
            << QStringLiteral(QUENDRIX_MAN_DIR "/") + p.name + QLatin1Char('.') + p.section;
}

void TestManPages::groffReadsThePages()
{
    QFETCH(QString, file);
    QVERIFY2(QFile::exists(file), qPrintable(file));
    // As man-db formats a page: UTF-8 input through preconv, every warning on.
    const Run r = run(QStringLiteral("groff"), {QStringLiteral("-k"), QStringLiteral("-man"), QStringLiteral("-Tutf8"),
                                                QStringLiteral("-ww"), QStringLiteral("-z"), file});
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, 0);
}

void TestManPages::renderedPagesShowEveryOption_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("file");
    for (const Program &p : programs())
        QTest::newRow(p.name) << p.path << QStringLiteral(QUENDRIX_MAN_DIR "/%1.1").arg(QString::fromLatin1(p.name));
}

void TestManPages::renderedPagesShowEveryOption()
{
    QFETCH(QString, program);
    QFETCH(QString, file);
    // No hyphenation and a 200-character line keep each option whole on one line; -P-cbou makes
    // the output plain ASCII without bold, underline or overstriking, so option names appear as
    // plain text.
    const Run r = run(QStringLiteral("groff"), {QStringLiteral("-k"), QStringLiteral("-man"), QStringLiteral("-Tascii"),
                                                QStringLiteral("-rHY=0"), QStringLiteral("-rLL=200n"),
                                                QStringLiteral("-P-cbou"), file});
    QCOMPARE(r.status, 0);
    const QString text = QString::fromUtf8(r.out);
    // The title line carries the version, which also proves the text was rendered.
    QVERIFY2(text.contains(QStringLiteral("Quendrix " QUENDRIX_VERSION)), qPrintable(text.left(400)));
    const test::HelpText help = test::parseHelp(test::helpOf(program));
    QVERIFY(!help.options.isEmpty());
    // The option must be followed by a blank, a line end, a comma or "]", so "--stream" inside
    // "--stream-number" alone does not count.
    for (const QString &option : help.options)
        QVERIFY2(text.contains(option + QLatin1Char(' ')) || text.contains(option + QLatin1Char('\n'))
                     || text.contains(option + QLatin1Char(',')) || text.contains(option + QLatin1Char(']')),
                 qPrintable(option));
}

void TestManPages::roff_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("expected");

    // A date, a page and a section, the least that parses; every row of page 0 but the two-page
    // ones starts with it.
    const QString head = QStringLiteral("@date May 2026\n@page quendrix-cli 1 writes scripts\n@section S\n");
    // The name is written in capitals with its minus escaped, "quendrix-cli" becoming
    // "QUENDRIX\-CLI", and "9.9" is the version that roff() passes to toRoff().
    QTest::newRow("title line") << head << 0
        << QStringLiteral(".TH \"QUENDRIX\\-CLI\" 1 \"May 2026\" \"Quendrix 9.9\" \"User Commands\"\n"
                          ".ad l\n.nh\n.SH NAME\nquendrix\\-cli \\- writes scripts\n.SH \"S\"\n");
    // The option is bold, and each choice is bold, with the bars between them left plain.
    QTest::newRow("option with a choice of values")
        << head + QStringLiteral("@option --if-exists error|replace|skip\nWhat happens.\n") << 0
        << QStringLiteral(".TP\n\\fB\\-\\-if\\-exists\\fR \\fBerror\\fR|\\fBreplace\\fR|\\fBskip\\fR\n"
                          "What happens.\n");
    // Words in capitals, "FILE" and "PATH", become italic placeholders, while the program, the
    // command and the option are bold.
    QTest::newRow("placeholders in italics")
        << head + QStringLiteral("@synopsis quendrix-cli convert FILE [--output PATH]\n") << 0
        << QStringLiteral(".PP\n\\fBquendrix\\-cli\\fR \\fBconvert\\fR \\fIFILE\\fR "
                          "[\\fB\\-\\-output\\fR \\fIPATH\\fR]\n");
    QTest::newRow("quoted placeholder")
        << head + QStringLiteral("@option --stream \"S (L)\"\nx\n") << 0
        << QStringLiteral("\\fB\\-\\-stream\\fR \"\\fIS\\fR (\\fIL\\fR)\"\n");
    // The hyphen in "byte-order" stays as it is; the minus signs of options become "\-".
    QTest::newRow("hyphen in a word, minus in an option")
        << head + QStringLiteral("A byte-order mark, unlike --json or -h.\n") << 0
        << QStringLiteral(".PP\nA byte-order mark, unlike \\-\\-json or \\-h.\n");
    // A backslash is written as "\e", so roff prints it instead of reading an escape.
    QTest::newRow("backslash") << head + QStringLiteral("C:\\path\n") << 0 << QStringLiteral(".PP\nC:\\epath\n");
    // A line starting with "." or "'" gets "\&" in front, so roff does not take it for a request.
    QTest::newRow("line starting with a dot") << head + QStringLiteral("One\n.two\n'three\n") << 0
                                              << QStringLiteral(".PP\nOne\n\\&.two\n\\&'three\n");
    QTest::newRow("bold and italic") << head + QStringLiteral("See **quendrix-cli**(1) and *FILE*.\n") << 0
                                     << QStringLiteral("See \\fBquendrix\\-cli\\fR(1) and \\fIFILE\\fR.\n");
    QTest::newRow("lone star") << head + QStringLiteral("2 * 3 is 6\n") << 0 << QStringLiteral("2 * 3 is 6\n");
    // Lines indented by two blanks become one unfilled block, without their indent.
    QTest::newRow("example kept as it stands")
        << head + QStringLiteral("  quendrix-cli list \"a b.dspDisc\"\n  quendrix-cli export x --all\n") << 0
        << QStringLiteral(".nf\nquendrix\\-cli list \"a b.dspDisc\"\nquendrix\\-cli export x \\-\\-all\n.fi\n");
    // The description runs to the empty line, which ends the option, so the text after it starts a
    // new paragraph.
    QTest::newRow("description up to the empty line")
        << head + QStringLiteral("@option --all\nEvery\n  stream.\n\nAfter.\n") << 0
        << QStringLiteral(".TP\n\\fB\\-\\-all\\fR\nEvery\nstream.\n.PP\nAfter.\n");
    // "@page *" opens sections shared by every page; here they follow both page a and page b.
    const QString two = QStringLiteral("@page a 1 first\n@section X\nA\n@page b 1 second\n@section Y\nB\n"
                                       "@page *\n@section Z\nC\n");
    QTest::newRow("shared sections end the first page") << two << 0
                                                        << QStringLiteral(".SH \"X\"\n.PP\nA\n.SH \"Z\"\n.PP\nC\n");
    // On a page with SEE ALSO, the shared sections go before it, so that SEE ALSO stays last.
    QTest::newRow("shared sections before SEE ALSO")
        << QStringLiteral("@page a 1 first\n@section X\nA\n@section SEE ALSO\nb(1)\n@page *\n@section Z\nC\n") << 0
        << QStringLiteral(".SH \"X\"\n.PP\nA\n.SH \"Z\"\n.PP\nC\n.SH \"SEE ALSO\"\n.PP\nb(1)\n");
    // An item's term is running text, so bold and italic are kept, and it is not read as options.
    QTest::newRow("item with running text as its term")
        << head + QStringLiteral("@item **SOURCE_DATE_EPOCH**, *FILE*\nSeconds.\n") << 0
        << QStringLiteral(".TP\n\\fBSOURCE_DATE_EPOCH\\fR, \\fIFILE\\fR\nSeconds.\n");
    QTest::newRow("shared sections end the second page") << two << 1
                                                         << QStringLiteral(".SH \"Y\"\n.PP\nB\n.SH \"Z\"\n.PP\nC\n");
}

void TestManPages::roff()
{
    QFETCH(QString, source);
    QFETCH(int, page);
    QFETCH(QString, expected);
    const man::Source s = man::parse(source);
    QCOMPARE(s.error, QString());
    QVERIFY(page < s.pages.size());
    const QString roff = man::toRoff(s.pages.at(page), s.date, QStringLiteral("9.9"));
    // Only a part of the page is compared, so each row checks just the output it is about.
    QVERIFY2(roff.contains(expected), qPrintable(roff));
}

void TestManPages::sourceErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QString() << QStringLiteral("line 1: no @page");
    QTest::newRow("text before a page") << QStringLiteral("# c\nText\n") << QStringLiteral("line 2: text outside a @section");
    QTest::newRow("section before a page") << QStringLiteral("@section A\n")
                                           << QStringLiteral("line 1: @section before the first @page");
    QTest::newRow("page without summary") << QStringLiteral("@page x 1\n")
                                          << QStringLiteral("line 1: @page needs a name, a section and a summary");
    QTest::newRow("option before a section") << QStringLiteral("@page x 1 s\n@option --all\n")
                                             << QStringLiteral("line 2: text outside a @section");
    QTest::newRow("option without a term") << QStringLiteral("@page x 1 s\n@section A\n@option\n")
                                           << QStringLiteral("line 3: @option needs a term");
    QTest::newRow("unknown directive") << QStringLiteral("@page x 1 s\n@section A\n@optoin --all\n")
                                       << QStringLiteral("line 3: unknown directive @optoin");
}

void TestManPages::sourceErrors()
{
    QFETCH(QString, source);
    QFETCH(QString, error);
    const man::Source s = man::parse(source);
    // Every error carries the number of the line where parsing stopped.
    QCOMPARE(s.error, error);
    // A source with an error yields no pages at all.
    QCOMPARE(s.pages.size(), 0);
}

void TestManPages::optionsInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("values");
    // Hyphens inside words or file names do not make options; only a leading dash does.
    QTest::newRow("words with hyphens are no options")
        << QStringLiteral("byte-order DISC-TrkTRACK-StrNR.stl quendrix-cli") << QStringList() << QStringList();
    // The result is sorted, and "--" sorts before "-h" because "-" comes before "h".
    QTest::newRow("short and long") << QStringLiteral("-h, --help and --stream-number ID")
                                    << QStringList{QStringLiteral("--help"), QStringLiteral("--stream-number"), QStringLiteral("-h")}
                                    << QStringList();
    // A choice counts after a blank or after "="; either way it is keyed as "option=values", and
    // "--track TRACK" has none.
    QTest::newRow("choices after a blank or =")
        << QStringLiteral("[--separator tab|space|none] --if-exists=error|replace|skip --track TRACK")
        << QStringList{QStringLiteral("--if-exists"), QStringLiteral("--separator"), QStringLiteral("--track")}
        << QStringList{QStringLiteral("--if-exists=error|replace|skip"), QStringLiteral("--separator=tab|space|none")};
    QTest::newRow("repeated once") << QStringLiteral("--all (--all)") << QStringList{QStringLiteral("--all")} << QStringList();
}

void TestManPages::optionsInText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, options);
    QFETCH(QStringList, values);
    QCOMPARE(man::optionsIn(text), options);
    QCOMPARE(test::flatten(man::valuesIn(text)), values);
}

void TestManPages::pageLists_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("values");
    const QString head = QStringLiteral("@page p 1 s\n@section S\n");
    // Only @option lines count: the option in an @item and the one in a paragraph are left out.
    QTest::newRow("options, not items or paragraphs")
        << head + QStringLiteral("@option -h, --help\nx\n@item --not-one\ny\nNor --this.\n@option --sep a|b\n")
        << QStringList{QStringLiteral("--help"), QStringLiteral("--sep"), QStringLiteral("-h")} << QStringList()
        << QStringList{QStringLiteral("--sep=a|b")};
    // Values are taken from the command lines, not from items or from running text.
    QTest::newRow("commands in order, values from their lines")
        << head + QStringLiteral("@command list FILE [--json]\n@command export FILE [--if-exists e|r]\n"
                                 "@item --x y|z\nText --w u|v.\n")
        << QStringList() << QStringList{QStringLiteral("list"), QStringLiteral("export")}
        << QStringList{QStringLiteral("--if-exists=e|r")};
    // "@page *" is no page of its own, so the source has one page, and the shared option counts on
    // it.
    QTest::newRow("shared options count on every page")
        << QStringLiteral("@page a 1 s\n@section S\n@option --all\n@page *\n@section T\n@option --version\n")
        << QStringList{QStringLiteral("--all"), QStringLiteral("--version")} << QStringList() << QStringList();
}

void TestManPages::pageLists()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, values);
    const man::Source s = man::parse(source);
    QCOMPARE(s.error, QString());
    QCOMPARE(s.pages.size(), 1);
    QCOMPARE(man::optionNames(s.pages.at(0)), options);
    QCOMPARE(man::commandNames(s.pages.at(0)), commands);
    QCOMPARE(test::flatten(man::optionValues(s.pages.at(0))), values);
}

void TestManPages::helpText_data()
{
    QTest::addColumn<QString>("help");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("commandOptions"); // "command: options"
    QTest::addColumn<QStringList>("globalOptions");
    QTest::addColumn<QStringList>("severalFiles");
    // A help text with a usage line that goes on to a second line, prose that names options, and
    // an Options section that repeats a command's option.
    const QString help = QStringLiteral(
        "Usage: tool COMMAND FILE [OPTIONS]\n\nReads --nothing here.\n\nCommands:\n"
        "  list FILE [--json]\n      Shows it; see --output of convert.\n\n"
        "  convert FILE... --track T\n              [--separator a|b] [--output PATH]\n"
        "      Builds it.\n      Example: tool convert x --track 1\n"
        "Options:\n  --separator a|b  the separator\n  -h, --help       this help\n  --version        the version\n");
    // "--nothing" in the prose is no command's option, and neither is "--output" in list's
    // description, whose line starts with "Shows"; "--separator" is named by convert's usage, so
    // it is not global. The map puts convert before list.
    QTest::newRow("commands with usage over two lines")
        << help << QStringList{QStringLiteral("list"), QStringLiteral("convert")}
        << QStringList{QStringLiteral("convert: --output --separator --track"), QStringLiteral("list: --json")}
        << QStringList{QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("-h")}
        << QStringList{QStringLiteral("convert")};
    // "[FILE...]" on the Usage line makes no command, because no Commands section lists it.
    QTest::newRow("no commands") << QStringLiteral("Usage: app [FILE...]\n\nOptions:\n  -h, --help  help\n")
                                 << QStringList() << QStringList()
                                 << QStringList{QStringLiteral("--help"), QStringLiteral("-h")} << QStringList();
}

void TestManPages::helpText()
{
    QFETCH(QString, help);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, commandOptions);
    QFETCH(QStringList, globalOptions);
    QFETCH(QStringList, severalFiles);
    const test::HelpText h = test::parseHelp(help);
    QCOMPARE(h.commands, commands);
    // Each command becomes "name: options" in the map's key order.
    QStringList perCommand;
    for (auto it = h.commandOptions.cbegin(); it != h.commandOptions.cend(); ++it)
        perCommand.append(it.key() + QStringLiteral(": ") + it.value().join(QLatin1Char(' ')));
    QCOMPARE(perCommand, commandOptions);
    QCOMPARE(h.globalOptions, globalOptions);
    QCOMPARE(h.severalFiles, severalFiles);
}

QTEST_GUILESS_MAIN(TestManPages)
#include "tst_manpages.moc"
