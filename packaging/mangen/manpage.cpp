/*
 * Turns a plain-text manual source into roff manual pages and reads option lists back out of the
 * parsed pages. Reader walks the source line by line: "#" lines are skipped, blank lines close the
 * open entry, "@" lines are directives, and other lines become the text of the open entry or of
 * paragraph and example entries. Sections written under "@page *" are copied into every page,
 * before its SEE ALSO section. toRoff renders running text through inline_, command lines through
 * commandLine and literal text through escape, with protectLines guarding roff control characters
 * at line starts.
 */
#include "manpage.h"

#include <QRegularExpression>
#include <QSet>

namespace quendrix::man {

namespace {

// ---------------------------------------------------------------------------------------------
// Reading

struct Reader {
    // page and open point into lists. Each is set again right after the list it points into grows,
    // and every directive clears open first, so neither is read after a reallocation.
    Source source;
    Page shared;          // the sections of "@page *"
    Page *page = nullptr; // the page being read, or &shared
    Entry *open = nullptr; // the entry whose lines are being read
    int lineNumber = 0;

    // Only the first error is kept, with the line being read. Returning false lets callers write
    // "return fail(...)".
    bool fail(const QString &what)
    {
        if (source.error.isEmpty())
            source.error = QStringLiteral("line %1: %2").arg(lineNumber).arg(what);
        return false;
    }

    Section *section()
    {
        if (!page || page->sections.isEmpty()) {
            fail(QStringLiteral("text outside a @section"));
            return nullptr;
        }
        return &page->sections.last();
    }

    bool startEntry(Entry::Kind kind, const QString &term)
    {
        Section *s = section();
        if (!s)
            return false;
        s->entries.append(Entry{kind, term, QString()});
        open = &s->entries.last();
        return true;
    }

    // Text under a synopsis, command, option or item joins that entry's text, trimmed and one line
    // per line. Otherwise a line indented by two blanks extends an example and any other line
    // extends a paragraph, and a change of kind starts a new entry. For example, "  ls -l" after a
    // paragraph line starts an example whose text is "ls -l".
    bool addLine(const QString &line)
    {
        const bool example = line.startsWith(QLatin1String("  "));
        if (open && open->kind != Entry::Kind::Paragraph && open->kind != Entry::Kind::Example) {
            // The description of a synopsis, command or option.
            open->text += (open->text.isEmpty() ? QString() : QStringLiteral("\n")) + line.trimmed();
            return true;
        }
        const Entry::Kind kind = example ? Entry::Kind::Example : Entry::Kind::Paragraph;
        if (!open || open->kind != kind) {
            if (!startEntry(kind, QString()))
                return false;
        }
        open->text += (open->text.isEmpty() ? QString() : QStringLiteral("\n")) + (example ? line.mid(2) : line);
        return true;
    }

    bool directive(const QString &line)
    {
        open = nullptr;
        // The directive name runs up to the first blank, and the rest is trimmed.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString name = line.left(blank < 0 ? line.size() : blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
        if (name == u"@date") {
            source.date = rest;
            return true;
        }
        if (name == u"@page") {
            if (rest == u"*") {
                page = &shared;
                return true;
            }
            // The words are split at single blanks. "@page quendrix 1 convert subtitles" gives the
            // name quendrix, section 1 and the summary "convert subtitles".
            const QStringList words = rest.split(QLatin1Char(' '));
            if (words.size() < 3)
                return fail(QStringLiteral("@page needs a name, a section and a summary"));
            source.pages.append(Page{words[0], words[1], words.mid(2).join(QLatin1Char(' ')), {}});
            page = &source.pages.last();
            return true;
        }
        // Only @date and @page may come before the first page.
        if (!page)
            return fail(QStringLiteral("%1 before the first @page").arg(name));
        if (name == u"@section") {
            if (rest.isEmpty())
                return fail(QStringLiteral("@section needs a title"));
            page->sections.append(Section{rest, {}});
            return true;
        }
        if (rest.isEmpty())
            return fail(QStringLiteral("%1 needs a term").arg(name));
        if (name == u"@synopsis")
            return startEntry(Entry::Kind::Synopsis, rest);
        if (name == u"@command")
            return startEntry(Entry::Kind::Command, rest);
        if (name == u"@option")
            return startEntry(Entry::Kind::Option, rest);
        if (name == u"@item")
            return startEntry(Entry::Kind::Item, rest);
        return fail(QStringLiteral("unknown directive %1").arg(name));
    }

    void read(const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &raw : lines) {
            ++lineNumber;
            QString line = raw;
            // Trailing blanks and carriage returns are dropped, so CRLF sources read like LF ones.
            while (line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            // A "#" line is skipped before the blank-line test, so a comment does not close the
            // open entry.
            if (line.startsWith(QLatin1Char('#')))
                continue;
            if (line.isEmpty()) {
                open = nullptr;
                continue;
            }
            // Reading stops at the first failing line, so lineNumber still names that line in the
            // error.
            const bool ok = line.startsWith(QLatin1Char('@')) ? directive(line) : addLine(line);
            if (!ok)
                return;
        }
        if (source.pages.isEmpty())
            fail(QStringLiteral("no @page"));
        // The shared sections go before the last section titled SEE ALSO, or at the end if there
        // is none. at++ keeps them in their source order.
        for (Page &p : source.pages) {
            qsizetype at = p.sections.size();
            for (qsizetype i = 0; i < p.sections.size(); ++i)
                if (p.sections.at(i).title == u"SEE ALSO")
                    at = i;
            for (const Section &shared_ : std::as_const(shared.sections))
                p.sections.insert(at++, shared_);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Writing

// Text as roff prints it: backslashes escaped, and every minus of `minusWords` (or of words
// that start with a minus) a real minus sign rather than a hyphen.
QString escape(const QString &text, bool allMinus)
{
    // A minus at a word start, where the character before is not a letter, digit or minus, opens
    // an option word, which any other character closes. So "--help-me" becomes "\-\-help\-me"
    // while "well-known" keeps its hyphen. A backslash becomes "\e".
    QString out;
    out.reserve(text.size() + 8);
    bool inOption = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool wordStart = i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == u'-');
        if (c == u'-' && wordStart)
            inOption = true;
        else if (!(c.isLetterOrNumber() || c == u'-'))
            inOption = false;
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-' && (allMinus || inOption))
            out += QStringLiteral("\\-");
        else
            out += c;
    }
    return out;
}

// Lines that would start with a control character are protected.
QString protectLines(const QString &text)
{
    // A line starting with "." or "'" would be read by roff as a request, so the zero-width "\&"
    // is put in front.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.startsWith(QLatin1Char('.')) || l.startsWith(QLatin1Char('\'')))
            l.prepend(QStringLiteral("\\&"));
    return lines.join(QLatin1Char('\n'));
}

// Running text: **bold** and *italic*.
QString inline_(const QString &text)
{
    // A "*" or "**" becomes italic or bold only when a closing mark follows with at least one
    // character between. Otherwise the text up to the next "*" is copied plainly. For example,
    // "**-v** flag" gives "\fB\-v\fR flag", because bold text escapes every minus.
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool bold = text.mid(i, 2) == u"**";
        if (bold || text.at(i) == u'*') {
            const QString mark = bold ? QStringLiteral("**") : QStringLiteral("*");
            const qsizetype end = text.indexOf(mark, i + mark.size());
            if (end > i + mark.size()) {
                const QString inner = text.mid(i + mark.size(), end - i - mark.size());
                out += (bold ? QStringLiteral("\\fB") : QStringLiteral("\\fI")) + escape(inner, bold) + QStringLiteral("\\fR");
                i = end + mark.size();
                continue;
            }
        }
        qsizetype next = text.indexOf(QLatin1Char('*'), i + 1);
        if (next < 0)
            next = text.size();
        out += escape(text.mid(i, next - i), false);
        i = next;
    }
    // Line starts are protected after conversion, because a font escape never starts a line with a
    // dot.
    return protectLines(out);
}

// A command line: options and literal words bold, placeholders (upper-case words) italic,
// brackets, bars and quotes in the roman font.
QString commandLine(const QString &text)
{
    // Runs of letters, digits, "_", ".", "/" and "-" are words. The text between words is escaped
    // with every minus a minus sign.
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9_./-]+"));
    QString out;
    qsizetype at = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += escape(text.mid(at, m.capturedStart() - at), true);
        const QString w = m.captured();
        // A word is a placeholder when its first character is upper case and it equals its
        // upper-case form. So "[--format FORMAT]" gives "[\fB\-\-format\fR \fIFORMAT\fR]".
        const bool placeholder = w.at(0).isUpper() && w == w.toUpper();
        out += (placeholder ? QStringLiteral("\\fI") : QStringLiteral("\\fB")) + escape(w, true) + QStringLiteral("\\fR");
        at = m.capturedEnd();
    }
    out += escape(text.mid(at), true);
    return protectLines(out);
}

QString quoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\\(dq"));
    // The enclosing quotes keep a title with blanks as one argument of the roff macro.
    return QLatin1Char('"') + escape(t, true) + QLatin1Char('"');
}

} // namespace

Source parse(const QString &text)
{
    Reader r;
    r.read(text);
    // After an error the pages are dropped, so a caller gets either an error or complete pages.
    if (!r.source.error.isEmpty())
        r.source.pages.clear();
    return r.source;
}

QString toRoff(const Page &page, const QString &date, const QString &version)
{
    QString out;
    out += QStringLiteral(".\\\" Manual page of %1, written by quendrix-man from manpages.txt.\n").arg(page.name);
    // The .TH line carries the upper-cased name, the section, the source's @date, the version and
    // the manual title.
    out += QStringLiteral(".TH %1 %2 %3 %4 %5\n")
               .arg(quoted(page.name.toUpper()), page.section, quoted(date),
                    quoted(QStringLiteral("Quendrix ") + version), quoted(QStringLiteral("User Commands")));
    // Left-aligned and without hyphenation: long command lines would otherwise be spread out
    // with wide gaps, and options split over two lines are not typed as they are printed.
    out += QStringLiteral(".ad l\n.nh\n");
    out += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(escape(page.name, true), escape(page.summary, false));
    for (const Section &s : page.sections) {
        out += QStringLiteral(".SH ") + quoted(s.title) + QLatin1Char('\n');
        // afterItem makes an example that follows an item, command or option use .IP, so it stays
        // indented under that entry. Paragraphs and synopses reset it, while examples leave it
        // set.
        bool afterItem = false;
        for (const Entry &e : s.entries) {
            switch (e.kind) {
            case Entry::Kind::Paragraph:
                out += QStringLiteral(".PP\n") + inline_(e.text) + QLatin1Char('\n');
                afterItem = false;
                break;
            case Entry::Kind::Example:
                // .nf turns filling off, so example lines print as written, indented by four.
                out += (afterItem ? QStringLiteral(".IP\n") : QStringLiteral(".PP\n"))
                       + QStringLiteral(".RS 4\n.nf\n") + protectLines(escape(e.text, true))
                       + QStringLiteral("\n.fi\n.RE\n");
                break;
            case Entry::Kind::Synopsis:
                out += QStringLiteral(".PP\n") + commandLine(e.term) + QLatin1Char('\n');
                if (!e.text.isEmpty())
                    out += QStringLiteral(".RS 4\n") + inline_(e.text) + QStringLiteral("\n.RE\n");
                afterItem = false;
                break;
            case Entry::Kind::Item:
                out += QStringLiteral(".TP\n") + inline_(e.term) + QLatin1Char('\n') + inline_(e.text) + QLatin1Char('\n');
                afterItem = true;
                break;
            case Entry::Kind::Command:
            case Entry::Kind::Option:
                out += QStringLiteral(".TP\n") + commandLine(e.term) + QLatin1Char('\n') + inline_(e.text) + QLatin1Char('\n');
                afterItem = true;
                break;
            }
        }
    }
    return out;
}

QStringList optionsIn(const QString &text)
{
    // Matches one or two minuses and a letter, not preceded by a word character or minus.
    // Duplicates are dropped and names sorted, so "convert [-o FILE] --fps=25" gives "--fps",
    // "-o".
    static const QRegularExpression option(QStringLiteral("(?<![A-Za-z0-9_-])(--?[A-Za-z][A-Za-z0-9-]*)"));
    QSet<QString> found;
    for (auto it = option.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1));
    QStringList names(found.cbegin(), found.cend());
    names.sort();
    return names;
}

QMap<QString, QStringList> valuesIn(const QString &text)
{
    // An option counts only when a blank or "=" and at least two values joined by "|" follow it.
    // "--align left|center|right" maps "--align" to three values, and a later match of the same
    // option replaces an earlier one.
    static const QRegularExpression choice(
        QStringLiteral("(?<![A-Za-z0-9_-])(--?[A-Za-z][A-Za-z0-9-]*)[ =]([A-Za-z0-9_.-]+(?:\\|[A-Za-z0-9_.-]+)+)"));
    QMap<QString, QStringList> values;
    for (auto it = choice.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        values.insert(m.captured(1), m.captured(2).split(QLatin1Char('|')));
    }
    return values;
}

QStringList optionNames(const Page &page)
{
    QSet<QString> found;
    for (const Section &s : page.sections)
        for (const Entry &e : s.entries)
            if (e.kind == Entry::Kind::Option)
                for (const QString &alternative : e.term.split(QStringLiteral(", ")))
                    found.insert(alternative.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('='), 0, 0));
    QStringList names(found.cbegin(), found.cend());
    names.sort();
    return names;
}

QStringList commandNames(const Page &page)
{
    // Returns the first word of each command term in source order, keeping duplicates.
    QStringList names;
    for (const Section &s : page.sections)
        for (const Entry &e : s.entries)
            if (e.kind == Entry::Kind::Command)
                names.append(e.term.section(QLatin1Char(' '), 0, 0));
    return names;
}

QStringList commandOptions(const Page &page, const QString &command)
{
    // Only the first command whose first word matches is used, and no match gives an empty list.
    for (const Section &s : page.sections)
        for (const Entry &e : s.entries)
            if (e.kind == Entry::Kind::Command && e.term.section(QLatin1Char(' '), 0, 0) == command)
                return optionsIn(e.term);
    return {};
}

QMap<QString, QStringList> optionValues(const Page &page)
{
    QMap<QString, QStringList> values;
    for (const Section &s : page.sections)
        for (const Entry &e : s.entries)
            if (e.kind == Entry::Kind::Synopsis || e.kind == Entry::Kind::Command || e.kind == Entry::Kind::Option)
                values.insert(valuesIn(e.term));
    return values;
}

} // namespace quendrix::man
