// quendrix-cli run as a script runs it: a reproducible date, the C locale in UTF-8, English.
#pragma once

#include <QProcess>

namespace quendrix::test {

struct CliRun {
    int status = -1; // the exit status; -2 when the process was ended by a signal
    QByteArray out;
    QByteArray err;
};

inline QProcessEnvironment cliEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1797163200"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    return env;
}

// Runs the tool with `args` in `workDir`; `input` goes to its standard input, `outputFile` (if
// set) takes its standard output.
inline CliRun runCli(const QStringList &args, const QString &workDir = QString(), const QByteArray &input = QByteArray(),
                     const QString &outputFile = QString())
{
    QProcess p;
    p.setProcessEnvironment(cliEnvironment());
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    p.start(QStringLiteral(QUENDRIX_CLI), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace quendrix::test
