#pragma once
// A named block of shared memory handed between this program and a peer program of the same
// user. It lives as a POSIX shared-memory object named per user, readable and writable by its
// owner only; the reader trusts nothing in it beyond its size.

#include <QByteArray>
#include <QString>

#include <optional>

// Blocks larger than this are not read: no hand-off needs more.
inline constexpr qint64 kLargestSharedBlock = 4 * 1024 * 1024;

// The shared-memory object name of the block `blockName` for the current user: "/<name>.<uid>".
QByteArray sharedBlockObjectName(const QString &blockName);

// The text held by the block, up to its first NUL byte, or all of it when it holds no NUL.
// nullopt when there is no such block, or when it is not a regular shared object owned by the
// current user with no access for others, or when it is larger than `largestSize`.
std::optional<QByteArray> readSharedBlockText(const QString &blockName, qint64 largestSize = kLargestSharedBlock);

// Whether an object of the block's name exists that is not ours (another user made it, or it is no
// shared block at all): the hand-off cannot go through it until it is gone.
bool sharedBlockTakenByAnotherUser(const QString &blockName);

// The writing side: creates the block, fills it and removes it again when destroyed, as a
// mapping disappears once its creator closes it.
class SharedBlockWriter {
public:
    // Creates the block (or reuses one of ours with that name) with `size` zero bytes, mode 0600.
    // An object of that name that is not ours is left alone and the writer is not open.
    SharedBlockWriter(const QString &blockName, qint64 size);
    ~SharedBlockWriter();

    SharedBlockWriter(const SharedBlockWriter &) = delete;
    SharedBlockWriter &operator=(const SharedBlockWriter &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Writes `bytes` at the start of the block; false when they do not fit or cannot be written.
    bool write(const QByteArray &bytes);

private:
    QByteArray m_objectName;
    qint64 m_size = 0;
    int m_fd = -1;
};
