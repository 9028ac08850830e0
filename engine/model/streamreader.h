#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>

namespace quendrix {

class ClipAppender;

// Reads an item description front to back as its bytes arrive, without building a document tree,
// and hands each clip to a ClipAppender as soon as the elements that hold its values have closed.
// It keeps a stack of the open elements, marks for each which ancestor of a clip's text value it
// could be, and keeps only the values at the fixed child positions the clips need.
//
// It understands a strict subset of XML: UTF-8, an optional declaration and DOCTYPE without an
// internal subset, plain names and attributes, the five named entities. Anything else (comments,
// CDATA, processing instructions, numeric character references, another encoding, documents
// nested very deep, a value longer than kMaxClipValue) and any error, including a clip whose values
// are missing, makes it give up; the caller then loads the document with the tree parser, whose
// messages stay the reference. A NUL byte ends the document, as it ends the tree parser's reading:
// nothing after it is read.
class StreamReader {
public:
    explicit StreamReader(ClipAppender &appender);
    ~StreamReader();
    StreamReader(const StreamReader &) = delete;
    StreamReader &operator=(const StreamReader &) = delete;

    // Reads the next `size` bytes of the document; any split is fine. False once the reader has
    // given up.
    bool feed(const char *data, std::size_t size);
    // Ends the document. False when the reader has given up or the document is not complete.
    bool finish();
    bool gaveUp() const;
    // Whether a NUL byte ended the document: the caller need read no further.
    bool ended() const;
    // Whether it gave up on a value longer than kMaxClipValue.
    bool valueTooLong() const;

    // Clip candidates seen so far: second `data` values at the end of the chain of nested
    // dictionaries and arrays, also those that hold no text.
    int candidates() const;
    // Clips handed to the appender so far, and the candidate position of the last of them (-1).
    int clips() const;
    int lastClipCandidate() const;
    // The first item's kind and name (after finish()); null where the document lacks them.
    const char *firstItemKind() const;
    const char *firstItemName() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace quendrix
