// What a program's --help text names: its commands, the options of each command, the options
// that stand alone, and the values of options with a fixed choice.
#pragma once

#include "manpage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace quendrix::test {

struct HelpText {
    QStringList commands;                        // in the order of the help
    QMap<QString, QStringList> commandOptions;   // command -> options of its usage lines, sorted
    QStringList severalFiles;                    // commands whose usage takes "FILE..."
    QStringList options;                         // every option named anywhere, sorted
    QStringList globalOptions;                   // options of "Options:" that no usage line names
    QMap<QString, QStringList> values;           // option -> its values, in their order
};

inline QStringList sortedUnion(const QStringList &a, const QStringList &b)
{
    QStringList all = a + b;
    all.sort();
    all.removeDuplicates();
    return all;
}

// Reads a help text laid out as "Section:" headings at the start of a line; in "Commands:",
// a command's usage is its line (indented by two blanks) and the lines after it that start
// with "[", "(" or "-"; "Options:" lists the options.
inline HelpText parseHelp(const QString &help)
{
    HelpText h;
    h.options = man::optionsIn(help);
    h.values = man::valuesIn(help);
    enum class Part { Other, Commands, Options } part = Part::Other;
    static const QRegularExpression commandLine(QStringLiteral("^  ([a-z][a-z-]*)(\\s|$)"));
    QString command;
    bool inUsage = false;
    QStringList optionSection;
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.at(0).isSpace()) {
            part = line.trimmed() == u"Commands:" ? Part::Commands
                 : line.trimmed() == u"Options:"  ? Part::Options
                                                   : Part::Other;
            command.clear();
            continue;
        }
        if (part == Part::Options) {
            optionSection += man::optionsIn(line);
        } else if (part == Part::Commands) {
            const QRegularExpressionMatch m = commandLine.match(line);
            const QString t = line.trimmed();
            if (m.hasMatch()) {
                command = m.captured(1);
                h.commands.append(command);
                h.commandOptions[command] = man::optionsIn(line);
                if (line.contains(QLatin1String(" FILE...")))
                    h.severalFiles.append(command);
                inUsage = true;
            } else if (inUsage && !command.isEmpty()
                       && (t.startsWith(QLatin1Char('[')) || t.startsWith(QLatin1Char('(')) || t.startsWith(QLatin1Char('-')))) {
                h.commandOptions[command] = sortedUnion(h.commandOptions[command], man::optionsIn(line));
            } else {
                inUsage = false;
            }
        }
    }
    QSet<QString> used;
    for (const QStringList &opts : std::as_const(h.commandOptions))
        for (const QString &o : opts)
            used.insert(o);
    for (const QString &o : sortedUnion(optionSection, {}))
        if (!used.contains(o))
            h.globalOptions.append(o);
    return h;
}

// The program's --help output.
inline QString helpOf(const QString &program)
{
    QProcess p;
    p.start(program, {QStringLiteral("--help")});
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "--if-exists=error|replace|skip" for every option with a choice, for comparing whole maps.
inline QStringList flatten(const QMap<QString, QStringList> &values)
{
    QStringList out;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out.append(it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|')));
    return out;
}

} // namespace quendrix::test
