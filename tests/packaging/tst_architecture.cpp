// docs/ARCHITECTURE.md against the code: every path it names exists, and every symbol it names in
// backticks is declared somewhere in the sources, so that a newcomer's map never leads nowhere.

#include <QtTest>

namespace {

const QString kRoot = QStringLiteral(QUENDRIX_SOURCE_DIR);

// The top folders of the project's own code, where relative paths ("app/routines.cpp") and symbols
// are looked for.
const QStringList kCodeFolders{QStringLiteral("engine"), QStringLiteral("desktop"), QStringLiteral("cli"),
                               QStringLiteral("testkit"), QStringLiteral("tests"), QStringLiteral("tools"),
                               QStringLiteral("bench"), QStringLiteral("fuzz"), QStringLiteral("packaging"),
                               QStringLiteral("scripts")};

// The document without its fenced examples (code that a reader would write, not code that is
// there) and without the glossary of names from the program the code comes from.
QString mapText()
{
    QFile f(kRoot + QStringLiteral("/docs/ARCHITECTURE.md"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(f.readAll());
    const qsizetype glossary = text.indexOf(QStringLiteral("\n## Glossary"));
    if (glossary >= 0)
        text.truncate(glossary);
    static const QRegularExpression fenced(QStringLiteral("```.*?```"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression indented(QStringLiteral("\n\n    [^\n]*"));
    return text.remove(fenced).remove(indented);
}

// Every source file's text, read once.
const QString &allSources()
{
    static const QString all = [] {
        QString text;
        for (const QString &folder : kCodeFolders) {
            QDirIterator it(kRoot + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp"),
                                                                QStringLiteral("*.def"), QStringLiteral("*.sh"),
                                                                QStringLiteral("CMakeLists.txt")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly))
                    text += QString::fromUtf8(f.readAll()) + QLatin1Char('\n');
            }
        }
        return text;
    }();
    return all;
}

// Whether `pattern` (a path relative to the project or to one of its code folders, where "*" stands
// for any run of characters in a name) names at least one file or folder.
bool pathExists(const QString &pattern)
{
    QStringList bases{kRoot};
    for (const QString &folder : kCodeFolders)
        bases << kRoot + QLatin1Char('/') + folder;
    QString path = pattern;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const QString &base : std::as_const(bases)) {
        const QFileInfo whole(base + QLatin1Char('/') + path);
        if (!path.contains(QLatin1Char('*'))) {
            if (whole.exists())
                return true;
            continue;
        }
        const QDir dir(whole.path());
        if (!dir.entryList({whole.fileName()}, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            return true;
    }
    return false;
}

} // namespace

class TestArchitecture : public QObject {
    Q_OBJECT
private slots:
    void pathsExist();
    void symbolsExist();
};

void TestArchitecture::pathsExist()
{
    const QString text = mapText();
    QVERIFY(!text.isEmpty());
    // engine/api/api.h, app/routines.*, model/, docs/quendrix-cli-report.schema.json ...
    static const QRegularExpression path(
        QStringLiteral("(?<![\\w./-])((?:[A-Za-z_][\\w-]*/)+(?:[\\w*.-]+\\.(?:h|cpp|def|md|json|txt|sh|\\*)|[\\w*.-]*\\*)?)"
                       "(?![\\w/])"));
    QStringList missing;
    int checked = 0;
    for (const QRegularExpressionMatch &m : path.globalMatch(text)) {
        const QString p = m.captured(1);
        if (p.startsWith(u"https") || p.contains(u"//"))
            continue;
        ++checked;
        if (!pathExists(p))
            missing << p;
    }
    missing.removeDuplicates();
    QVERIFY2(checked > 20, "the map names paths in the forms this test reads");
    QCOMPARE(missing.join(QStringLiteral(", ")), QString());
}

void TestArchitecture::symbolsExist()
{
    const QString text = mapText();
    // `BatchExport`, `Questions::askSameRunCollision`, `exportTarget(script, folder, questions)`,
    // `ProgressSink` ...: the name before any parenthesis; every part of a qualified name.
    static const QRegularExpression code(QStringLiteral("`([A-Za-z_][\\w:]*)(?:\\([^`]*\\))?`"));
    QStringList missing;
    for (const QRegularExpressionMatch &m : code.globalMatch(text)) {
        for (const QString &part : m.captured(1).split(QStringLiteral("::"), Qt::SkipEmptyParts)) {
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(part)));
            if (!allSources().contains(word))
                missing << part;
        }
    }
    missing.removeDuplicates();
    QCOMPARE(missing.join(QStringLiteral(", ")), QString());
}

QTEST_GUILESS_MAIN(TestArchitecture)
#include "tst_architecture.moc"
