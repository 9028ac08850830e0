// The installed metadata agrees with itself: the AppStream file, the desktop entry, the MIME
// types and the manual pages name the same file types, programs and version.

#include "formats/outputformat.h"
#include "manpage.h"

#include <QtTest>
#include <QXmlStreamReader>

using namespace quendrix;

namespace {

// Returns the whole file, or an empty array when it cannot be opened; no caller checks which of
// the two it got.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts of every element `element` (with attribute `attribute` when given) of an XML file.
QStringList elementTexts(const QString &path, const QString &element, const QString &attribute = QString())
{
    QXmlStreamReader xml(readFile(path));
    QStringList out;
    while (!xml.atEnd()) {
        xml.readNext();
        // Only start tags with the wanted name count, and nesting is ignored, so matching elements
        // anywhere in the document are collected.
        if (!xml.isStartElement() || xml.name() != element)
            continue;
        // With no attribute the element's trimmed text is taken. Otherwise the attribute's value
        // is taken, which is empty when the element lacks that attribute.
        if (attribute.isEmpty())
            out.append(xml.readElementText().trimmed());
        else
            out.append(xml.attributes().value(attribute).toString());
    }
    // A parse error replaces the whole result with one row carrying the message, so the comparison
    // in sameLists fails and prints that message.
    if (xml.hasError())
        return {QStringLiteral("XML error: ") + xml.errorString()};
    // Sorting makes the lists comparable whatever order the file lists them in.
    out.sort();
    return out;
}

// The values of a key of the desktop entry, split at ";".
QStringList desktopList(const QString &key)
{
    // Only the first line whose key is followed directly by '=' counts, so keys with a suffix
    // before the '=' are passed over. A missing key gives an empty list.
    for (const QByteArray &line : readFile(QStringLiteral(QUENDRIX_DESKTOP_ENTRY)).split('\n'))
        if (line.startsWith(key.toUtf8() + '=')) {
            // Values are not trimmed, and empty parts are dropped: "A;B;" gives A and B.
            QStringList values = QString::fromUtf8(line.mid(key.size() + 1)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            values.sort();
            return values;
        }
    return {};
}

QStringList manPageNames()
{
    // Names come from the manual-page source as man::parse splits it into pages. They are sorted
    // so they can be compared with the AppStream binary list.
    const man::Source s = man::parse(QString::fromUtf8(readFile(QStringLiteral(QUENDRIX_MAN_SOURCE))));
    QStringList names;
    for (const man::Page &p : s.pages)
        names.append(p.name);
    names.sort();
    return names;
}

} // namespace

class TestMetadata : public QObject {
    Q_OBJECT

private slots:
    void sameLists_data();
    void sameLists();
};

// Each row pairs a list read from an installed file with the list it must equal. The helpers sort
// their lists; the last row's lists are not sorted.
void TestMetadata::sameLists_data()
{
    QTest::addColumn<QStringList>("actual");
    QTest::addColumn<QStringList>("expected");
    const QString metainfo = QStringLiteral(QUENDRIX_METAINFO);
    const QStringList mimeTypes = elementTexts(QStringLiteral(QUENDRIX_MIME_TYPES), QStringLiteral("mime-type"),
                                               QStringLiteral("type"));
    QTest::newRow("AppStream media types are the MIME types")
        << elementTexts(metainfo, QStringLiteral("mediatype")) << mimeTypes;
    QTest::newRow("the desktop entry opens the MIME types") << desktopList(QStringLiteral("MimeType")) << mimeTypes;
    QTest::newRow("AppStream launches the desktop entry")
        << elementTexts(metainfo, QStringLiteral("launchable"))
        << QStringList{QFileInfo(QStringLiteral(QUENDRIX_DESKTOP_ENTRY)).fileName()};
    // Only the first word of the first Exec value is kept, so any arguments after a space are
    // ignored.
    QTest::newRow("the desktop entry starts the desktop app")
        << QStringList{desktopList(QStringLiteral("Exec")).value(0).section(QLatin1Char(' '), 0, 0)}
        << QStringList{QStringLiteral("quendrix")};
    QTest::newRow("every program has a manual page") << elementTexts(metainfo, QStringLiteral("binary")) << manPageNames();
    QTest::newRow("AppStream release is this version")
        << elementTexts(metainfo, QStringLiteral("release"), QStringLiteral("version"))
        << QStringList{QStringLiteral(QUENDRIX_VERSION)};
    QTest::newRow("AppStream categories are the desktop entry's")
        << elementTexts(metainfo, QStringLiteral("category")) << desktopList(QStringLiteral("Categories"));

    // The texts that name the output formats name each of them, as the engine registers them.
    QStringList formats, ids;
    // Each registered format yields one AppStream list item (displayName, then its extension in
    // parentheses) and one keyword (its id in upper case).
    for (const quendrix::OutputFormat *f : quendrix::outputFormats()) {
        formats.append(f->displayName() + QStringLiteral(" (.") + f->extension() + QLatin1Char(')'));
        ids.append(f->id().toUpper());
    }
    formats.sort();
    // The desktop keywords must be exactly the ids plus these three fixed words.
    QStringList keywords = ids + QStringList{QStringLiteral("DVD"), QStringLiteral("subtitle"), QStringLiteral("DVD Studio Pro")};
    keywords.sort();
    QTest::newRow("AppStream lists every output format") << elementTexts(metainfo, QStringLiteral("li")) << formats;
    QTest::newRow("the desktop entry's keywords name every output format")
        << desktopList(QStringLiteral("Keywords")) << keywords;
    const QString summary = elementTexts(metainfo, QStringLiteral("summary")).join(u'\n');
    QStringList inSummary;
    // Ids are gathered in registration order and compared with ids in that same order. The row
    // therefore fails unless every id occurs somewhere in the joined summaries.
    for (const QString &id : ids)
        if (summary.contains(id))
            inSummary.append(id);
    QTest::newRow("AppStream's summaries name every output format") << inSummary << ids;
}

void TestMetadata::sameLists()
{
    QFETCH(QStringList, actual);
    QFETCH(QStringList, expected);
    // An empty expected list would let an empty actual list pass, so every row must expect
    // something.
    QVERIFY(!expected.isEmpty());
    // Each list is joined into one string, so a failure prints both lists in full.
    QCOMPARE(actual.join(u' '), expected.join(u' '));
}

QTEST_GUILESS_MAIN(TestMetadata)
#include "tst_metadata.moc"
