/*
 * Makes control characters visible in a clip line: text without any is returned unchanged,
 * otherwise each control code is expanded, tab becoming " ### 09 ### ".
 */
#include "marking.h"

namespace quendrix {

QString CheckNonPrintableChr(const QString &text)
{
    auto isControl = [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!isControl(c)) {
            result += c;
            continue;
        }
        const ushort code = c.unicode();
        result += QLatin1String(" ### ");
        if (code < 10)
            result += QLatin1Char('0');
        result += QString::number(code);
        result += QLatin1String(" ### ");
    }
    return result;
}

} // namespace quendrix
