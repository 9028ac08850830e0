#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace quendrix {

// Text in the Latin character table of EBU STL (ISO 6937, Tech 3264 Appendix 2): printable ASCII
// as it is, other characters as one byte, accented letters as the accent's byte followed by the
// letter. A character the table lacks is written as the nearest the table has where there is one
// (an ellipsis as three full stops, an en dash as a hyphen, low quotation marks as their plain
// forms) and left out otherwise; either way it is counted.
struct LatinText {
    QByteArray bytes;
    int missing = 0;           // characters the table lacks, each time one stands in the text
    QString missingCharacters; // those characters, each once, in the order they first stand
};

// `text` (composed first, so that a letter and a combining accent become one character).
LatinText latinText(QStringView text);

// The characters of code page 850 for the title fields of an EBU STL file; a character outside it
// becomes "?".
QByteArray codePage850(QStringView text);

} // namespace quendrix
