/*
 * Parses and expands export file name templates with one walker over the text. parse runs the
 * walker with callbacks that do nothing and keeps only the reason a text fails, so a NameTemplate
 * exists only for text that passed. expand walks the same text again, appending literals and each
 * field's value made fit for a file name. Because both share the walker, a text that parse
 * accepted expands the way it was checked.
 */
#include "output/nametemplate.h"

#include "output/stlfile.h"

#include <array>
#include <utility>

namespace quendrix {

namespace {
using Field = QString NameFields::*;
// Field names as written between braces, each paired with the NameFields member it reads.
constexpr std::array<std::pair<const char16_t *, Field>, 6> kFields{{
    {u"disc", &NameFields::disc},
    {u"track", &NameFields::track},
    {u"stream", &NameFields::stream},
    {u"language", &NameFields::language},
    {u"description", &NameFields::description},
    {u"ext", &NameFields::ext},
}};

// Walks `text`, handing each literal character and each field to `literal` and `field`; returns
// the reason the text is no template, or an empty text.
template<typename Literal, typename FieldOf>
QString walk(const QString &text, Literal literal, FieldOf field)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        // A doubled brace is one literal brace, so "{{disc}}" gives "{disc}" and not the disc
        // field.
        if ((c == u'{' || c == u'}') && k + 1 < text.size() && text.at(k + 1) == c) {
            literal(c);
            ++k;
        } else if (c == u'{') {
            const qsizetype end = text.indexOf(u'}', k + 1);
            if (end < 0)
                return QStringLiteral("'{' without '}'");
            // The name runs to the first '}', so "{a{b}" looks up "a{b" and is refused as unknown.
            const QStringView name = QStringView(text).mid(k + 1, end - k - 1);
            bool known = false;
            for (const auto &[fieldName, member] : kFields)
                if (name == QStringView(fieldName)) {
                    field(member);
                    known = true;
                }
            if (!known)
                return QStringLiteral("unknown field {%1}").arg(name);
            k = end;
        } else if (c == u'}') {
            return QStringLiteral("'}' without '{'");
        } else if (c == u'/' || c.isNull()
#if defined(Q_OS_WIN)
                   || c == u'\\'
#endif
        ) {
            return QStringLiteral("a name cannot hold '%1': files stay in the export folder").arg(c.isNull() ? QStringLiteral("NUL") : QString(c));
        } else {
            literal(c);
        }
    }
    // An empty text passes every check in the loop, so it is refused here.
    return text.isEmpty() ? QStringLiteral("the template is empty") : QString();
}
} // namespace

std::optional<NameTemplate> NameTemplate::parse(const QString &text, QString *error)
{
    const QString problem = walk(text, [](QChar) {}, [](Field) {});
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    return NameTemplate(text);
}

QString NameTemplate::expand(const NameFields &fields) const
{
    QString name;
    walk(text_, [&](QChar c) { name += c; }, [&](Field member) { name += safeForFileName(fields.*member); });
    return name;
}

} // namespace quendrix
