#pragma once

#include "model/clipmodel.h"

#include <QDateTime>
#include <QString>

namespace quendrix {

// The title block: "//Quendrix <version> © <year> <account> / <long date> <long time>" and a blank line.
QString titleBlock(const QDateTime &when, const QString &account);

// The "$SetFilePathToken" block that precedes the body of a script with graphic clips.
QString filePathTokenBlock(int separator);

// The complete script: title block, file-path-token block when `graphicLines` > 0, body;
// every NUL character removed.
QString finalScript(const QString &header, const QString &body, int graphicLines, int separator);

// Writes the body of one stream clip by clip: the settings block from the first clip, change
// directives for later ones, warning comments, offset directives and clip lines.
class StlWriter {
public:
    // `separator` is the character code written around field delimiters: 9, 32 or 0 (none).
    StlWriter(const ClipModel &model, int separator);

    // Appends the lines of clip `i`, the next selected clip in model order.
    void appendClip(int i);

    // The body written so far.
    const QString &body() const { return body_; }
    // The number of graphic clip lines written so far.
    int graphicLines() const { return graphicLines_; }
    // The number of clips appended so far.
    int clips() const { return n_; }

private:
    void directive(QLatin1String name, const QString &value);
    void blank();
    void line(QLatin1String text);
    void line(QStringView text);
    void changed(QLatin1String name, const QList<QString> &field, int i);
    void offsets(int i, bool graphic);
    void clipLine(int i, const QString &what, bool firstGraphic);

    const ClipModel &m_;
    QString sep_;
    QString body_;
    int graphicLines_ = 0;
    int n_ = 0;
};

} // namespace quendrix
