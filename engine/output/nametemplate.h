// Export file names made from a template such as "{disc}-{track}-{stream}.{ext}".
#pragma once

#include <QString>

#include <optional>

namespace quendrix {

// The values a template's fields stand for.
struct NameFields {
    QString disc;        // {disc}: the disc name as the description has it
    QString track;       // {track}: the video track's name
    QString stream;      // {stream}: the stream number
    QString language;    // {language}: the stream's language
    QString description; // {description}: the description's file name without its extension
    QString ext;         // {ext}: the format's extension, without the dot
};

class NameTemplate {
public:
    // The template of `text`, or nullopt with the reason in `error`: an unknown field, a brace
    // that opens or closes nothing, or a "/" (a name must stay in its folder). "{{" and "}}"
    // stand for "{" and "}".
    static std::optional<NameTemplate> parse(const QString &text, QString *error);

    // The file name for `fields`: each field's value with "/" and NUL (and on Windows the other
    // characters a name cannot hold) replaced by "_", blanks kept.
    QString expand(const NameFields &fields) const;

private:
    explicit NameTemplate(QString text) : text_(std::move(text)) {}
    QString text_;
};

} // namespace quendrix
