#pragma once

#include "model/clipmodel.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace quendrix {

// The kinds of clip an STL script tells apart. A clip with a picture path (a value longer than the
// two quotes of "no picture") gets a graphic line; a clip with text and a value of at least two
// characters gets a text line; a clip with both gets both; any other clip gets no line.
bool hasGraphicLine(const ClipModel &m, int i);
bool hasTextLine(const ClipModel &m, int i);
// A graphic clip without text: only its picture path can be written.
bool isGraphicOnly(const ClipModel &m, int i);
// A forced clip, shown even when subtitles are off: any forced-display value but "0".
bool isForced(const ClipModel &m, int i);

// The title block: "//Quendrix <version> © <year> <account> / <long date> <long time>" and a blank line.
QString titleBlock(const QDateTime &when, const QString &account);

// The "$SetFilePathToken" block that precedes the body of a script with graphic clips.
QString filePathTokenBlock(int separator);

// The complete script: title block, file-path-token block when `graphicLines` > 0, body;
// every NUL character removed.
QString finalScript(const QString &header, const QString &body, int graphicLines, int separator);

// One complete script and its parts.
struct StlScript {
    QString header;       // the title block
    QString body;         // settings, change directives and clip lines
    QString script;       // the whole script, NUL characters removed
    int graphicLines = 0; // graphic clip lines written
};

// The script of the clips `clips` (model indexes in model order), titled with `when` and
// `account`. `progress`, if set, is called after each clip with its index and the clips done.
// The change directives of a clip compare it with the clip before it in the model, or, with
// `changesFromListed`, with the clip listed before it (for a list that leaves clips out).
StlScript buildStlScript(const ClipModel &model, const QList<int> &clips, int separator,
                         const QDateTime &when, const QString &account,
                         const std::function<void(int index, int done)> &progress = {},
                         bool changesFromListed = false);

// Writes the body of one stream clip by clip: the settings block from the first clip, change
// directives for later ones, warning comments, offset directives and clip lines.
class StlWriter {
public:
    // `separator` is the character code written around field delimiters: 9, 32 or 0 (none).
    StlWriter(const ClipModel &model, int separator);

    // Appends the lines of clip `i`, the next selected clip in model order; its change directives
    // compare it with clip `previous` (by default the one before it in the model).
    void appendClip(int i);
    void appendClip(int i, int previous);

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
    int previous_ = -1;
};

} // namespace quendrix
