/*
 * Clears, hands over and reserves the model's per-clip arrays, all generated from one field list
 * so the three always cover the same arrays, plus helpers that compare values ignoring case and
 * count or cut text by characters instead of UTF-16 units.
 */
#include "clipmodel.h"

namespace quendrix {

void ClipModel::ResetVariables()
{
    currentLanguageName.clear();
    currrentStreamName.clear();
    currentTrackName.clear();
    forEachClipField(*this, [](const char *, auto &a) { a.clear(); });
    maxID = 0;
    mySTLSring.clear();
}

ClipModel ClipModel::takeClips()
{
    ClipModel clips;
// Swapping leaves this model's arrays empty without copying their entries.
#define CLIP_FIELD(Type, Name, member, example) clips.Name.swap(Name);
#include "model/clipfields.def"
#undef CLIP_FIELD
    clips.maxID = maxID;
    ResetVariables();
    return clips;
}

void ClipModel::reserve(qsizetype clips)
{
    forEachClipField(*this, [clips](const char *, auto &a) { a.reserve(clips); });
}

bool sameText(const QString &a, const QString &b)
{
    // Most values compared are equal as they stand, often one shared string.
    if (a.size() == b.size() && (a.constData() == b.constData() || a == b))
        return true;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

qsizetype lengthInCharacters(QStringView text)
{
    qsizetype n = text.size();
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) {
            --n;
            // Skipping the low surrogate stops it pairing again; "a" plus one pair is three units
            // and two characters.
            ++i; // the next unit starts a character of its own
        }
    return n;
}

QString lastCharacters(const QString &text, qsizetype n)
{
    qsizetype from = text.size();
    for (; n > 0 && from > 0; --n)
        from -= from >= 2 && text[from - 1].isLowSurrogate() && text[from - 2].isHighSurrogate() ? 2 : 1;
    return text.sliced(from);
}

QString streamRow(const ClipModel &m, int k)
{
    return m.DVDSubStream[k] + QLatin1String(" (") + m.DVDStreamLanguage[k] + QLatin1Char(')');
}

} // namespace quendrix
