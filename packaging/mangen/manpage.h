// The manual pages' source (packaging/manpages.txt) read into pages, and a page written as roff.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quendrix::man {

struct Entry {
    enum class Kind {
        Paragraph, // running text with **bold** and *italic*
        Example,   // lines shown as they are, in a literal block
        Synopsis,  // one way to call the program, set as a command line
        Command,   // a command: its usage line as the term, then its description
        Option,    // an option: its names and argument as the term, then its description
        Item,      // any other term (running text, such as **NAME**), then its description
    };
    Kind kind = Kind::Paragraph;
    QString term; // Synopsis, Command, Option, Item
    QString text; // the lines of the paragraph, example or description, joined by '\n'
};

struct Section {
    QString title;
    QList<Entry> entries;
};

struct Page {
    QString name;     // program name, also the file name: NAME.SECTION
    QString section;  // "1"
    QString summary;  // the text after the name in the NAME section
    QList<Section> sections;
};

struct Source {
    QString date;      // the date shown in each page's footer
    QList<Page> pages; // each with the shared sections appended
    QString error;     // empty when the source was read; else what was wrong, with its line
};

// Reads the source text: "#" lines are comments; "@date DATE" sets the footer date;
// "@page NAME SECTION SUMMARY" starts a page and "@page *" the sections that every page ends
// with (before its SEE ALSO); "@section TITLE" starts a section; "@synopsis LINE",
// "@command LINE", "@option LINE" and "@item TEXT" start an entry whose description is the
// lines that follow up to an empty line. Other lines are paragraphs (ended by an empty line);
// lines indented by two blanks are an example.
Source parse(const QString &text);

// The page as a roff document for the man macros.
QString toRoff(const Page &page, const QString &date, const QString &version);

// Option names of the page's Option entries: "-h, --help" gives "-h" and "--help". Sorted.
QStringList optionNames(const Page &page);
// First words of the page's Command entries, in order.
QStringList commandNames(const Page &page);
// Option names in the term of the Command entry `command`. Sorted, without repeats.
QStringList commandOptions(const Page &page, const QString &command);
// For every option shown with a choice of values ("--separator tab|space|none") in any term of
// the page: option name -> the values in their order.
QMap<QString, QStringList> optionValues(const Page &page);

// Option names in `text`: words that start with "-" or "--" and a letter and do not continue
// another word ("byte-order" has none). Sorted, without repeats.
QStringList optionsIn(const QString &text);
// Choices of values in `text`: "--if-exists error|replace|skip" or "--if-exists=error|…".
QMap<QString, QStringList> valuesIn(const QString &text);

} // namespace quendrix::man
