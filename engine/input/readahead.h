// A file read front to back by a thread of its own, a few pieces ahead of the caller, so that
// copying the file out of the system's cache runs beside the work on the piece before.
#pragma once

#include <QString>

#include <cstddef>
#include <memory>

namespace quendrix {

class ReadAhead {
public:
    // What next() found.
    enum class Status {
        Piece,  // `piece` holds the next bytes of the file
        End,    // the whole file has been handed out
        Failed, // the file could not be opened or read; nothing more follows
    };
    struct Piece {
        const char *data = nullptr;
        std::size_t size = 0;
    };

    // Opens `path` and starts reading pieces of up to `pieceSize` bytes, at most `depth` of them
    // read and not yet handed out.
    explicit ReadAhead(const QString &path, std::size_t pieceSize = std::size_t(256) * 1024, int depth = 4);
    // Stops the thread, wherever it is in the file.
    ~ReadAhead();
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    bool isOpen() const;
    // The size of the file when it was opened; 0 if it is not open.
    qint64 size() const;
    // Waits for the next piece. Its bytes stay valid until the next call; the previous piece's
    // buffer goes back to the thread.
    Status next(Piece &piece);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace quendrix
