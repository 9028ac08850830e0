// A file read ahead on a thread of its own: the pieces handed out are the file, in order, for any
// piece size and depth; a missing file fails at once; stopping half-way does not wait for the rest.

#include "input/readahead.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quendrix;

namespace {

// The pattern changes with each byte and shifts again every 251 bytes, so a piece out of place or
// read twice cannot match the file by chance. For example, byte 1 is 7 and byte 251 is (1757 + 1)
// & 0xff = 222.
QByteArray bytesOfSize(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Returns an empty path when the file cannot be written in full; every caller checks for that
// before going on.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("file.bin"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class TestReadAhead : public QObject {
    Q_OBJECT
private slots:
    void wholeFileInOrder_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("pieces");
        // The piece count is the file size divided by the piece size, rounded up: an empty file
        // gives none and reaches End at once, 17 bytes in pieces of 16 give 2, and 1000 in pieces
        // of 7 give 143.
        QTest::newRow("empty") << 0 << 16 << 4 << 0;
        QTest::newRow("one byte") << 1 << 16 << 4 << 1;
        QTest::newRow("one byte short of a piece") << 15 << 16 << 4 << 1;
        QTest::newRow("exactly one piece") << 16 << 16 << 4 << 1;
        QTest::newRow("one byte over") << 17 << 16 << 4 << 2;
        QTest::newRow("many pieces, one buffer") << 1000 << 7 << 1 << 143;
        QTest::newRow("many pieces, two buffers") << 1000 << 7 << 2 << 143;
        QTest::newRow("pieces of one byte") << 300 << 1 << 3 << 300;
        // Three pieces of 65536 bytes plus 5 more give 4 pieces, far more than the 2 buffers, so
        // pieces must be handed out while later ones are still being read.
        QTest::newRow("larger than the ring") << 3 * 65536 + 5 << 65536 << 2 << 4;
    }
    void wholeFileInOrder()
    {
        QFETCH(int, fileSize);
        QFETCH(int, pieceSize);
        QFETCH(int, depth);
        QFETCH(int, pieces);
        QTemporaryDir dir;
        const QByteArray bytes = bytesOfSize(fileSize);
        const QString path = writeFile(dir, bytes);
        QVERIFY(!path.isEmpty());

        // The piece size and the number of buffers read ahead come from the row.
        ReadAhead file(path, std::size_t(pieceSize), depth);
        QVERIFY(file.isOpen());
        QCOMPARE(file.size(), qint64(fileSize));
        QByteArray read;
        int count = 0;
        ReadAhead::Piece piece;
        ReadAhead::Status status;
        // Pieces are taken until next() reports anything but Piece; appended in turn, they must
        // give the file back.
        while ((status = file.next(piece)) == ReadAhead::Status::Piece) {
            // No piece is empty and none is larger than the piece size; only the last may be
            // shorter.
            QVERIFY(piece.size > 0);
            QVERIFY(piece.size <= std::size_t(pieceSize));
            read.append(piece.data, qsizetype(piece.size));
            ++count;
        }
        // The loop must stop at End, not at Failed.
        QCOMPARE(status, ReadAhead::Status::End);
        QCOMPARE(read, bytes);
        QCOMPARE(count, pieces);
        // The end stays the end.
        QCOMPARE(file.next(piece), ReadAhead::Status::End);
        // After the end, further calls keep returning End and leave the piece empty.
        QCOMPARE(piece.size, std::size_t(0));
    }

    void cannotOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<int>("depth");
        QTest::newRow("missing file") << QStringLiteral("missing.bin") << 16 << 4;
        // The file exists in these rows, so a piece size of 0 or a depth of 0 alone must make the
        // open fail.
        QTest::newRow("no piece size") << QStringLiteral("file.bin") << 0 << 4;
        QTest::newRow("no buffer") << QStringLiteral("file.bin") << 16 << 0;
    }
    void cannotOpen()
    {
        QFETCH(QString, name);
        QFETCH(int, pieceSize);
        QFETCH(int, depth);
        QTemporaryDir dir;
        QVERIFY(!writeFile(dir, bytesOfSize(100)).isEmpty());
        ReadAhead file(dir.filePath(name), std::size_t(pieceSize), depth);
        QCOMPARE(file.isOpen(), false);
        // A reader that failed to open reports a size of 0.
        QCOMPARE(file.size(), qint64(0));
        ReadAhead::Piece piece;
        // Failed holds on every call, not only the first, and the piece gets no data.
        QCOMPARE(file.next(piece), ReadAhead::Status::Failed);
        QCOMPARE(file.next(piece), ReadAhead::Status::Failed);
        QCOMPARE(piece.data, nullptr);
    }

    // The caller gives up after the first pieces; the thread is stopped with the ring full.
    void stopHalfWay_data()
    {
        QTest::addColumn<int>("taken");
        QTest::newRow("none taken") << 0;
        QTest::newRow("one taken") << 1;
        QTest::newRow("several taken") << 5;
    }
    void stopHalfWay()
    {
        QFETCH(int, taken);
        QTemporaryDir dir;
        // One MiB in pieces of 4096 with 2 buffers is 256 pieces, so even after 5 are taken most
        // of the file is still unread.
        const QByteArray bytes = bytesOfSize(1 << 20);
        const QString path = writeFile(dir, bytes);
        QVERIFY(!path.isEmpty());
        QByteArray read;
        {
            ReadAhead file(path, 4096, 2);
            ReadAhead::Piece piece;
            for (int i = 0; i < taken; ++i) {
                QCOMPARE(file.next(piece), ReadAhead::Status::Piece);
                read.append(piece.data, qsizetype(piece.size));
            }
        }
        // Whatever was taken is the start of the file, in order: taken × 4096 bytes, and nothing
        // when no piece was taken.
        QCOMPARE(read, bytes.left(taken * 4096));
    }
};

QTEST_GUILESS_MAIN(TestReadAhead)
#include "tst_readahead.moc"
