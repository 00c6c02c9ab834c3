#pragma once
// The bytes of one private-profile file and the text encoding they are in. PrivateProfile.cpp reads
// and edits the body; this class loads it safely, converts between bytes and text, and saves it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

class QSaveFile;

enum class ProfileEncoding { Utf8, Gbk };

class ProfileFile {
public:
    enum class State { Missing, Loaded, Unreadable };

    // Never blocks on special files and never reads more than kMaxProfileFileSize bytes: a path that
    // is not a regular file, cannot be opened or is too large gives State::Unreadable.
    static ProfileFile load(const QString &path);

    State state() const { return m_state; }
    ProfileEncoding encoding() const { return m_encoding; }
    // The file's content less a leading UTF-8 byte-order mark.
    const QByteArray &body() const { return m_body; }
    void setBody(QByteArray body) { m_body = std::move(body); }

    // Text of a slice of the body (one line or part of one).
    QString decode(QByteArrayView bytes) const;
    // Bytes of `text` in the file's encoding; nullopt when that encoding cannot hold every character.
    std::optional<QByteArray> encode(const QString &text) const;
    // Re-encodes the body as UTF-8 (for a GBK file that must take characters GBK lacks).
    void convertToUtf8();
    // The line break the file already uses ("\r\n" when its first line ends so), else "\n".
    QByteArray newline() const;

    // Replaces the file at `path` atomically (temporary file in the same folder, then rename); the
    // old file's permissions are kept. False, with the old file untouched, when that fails.
    bool save(const QString &path) const;

private:
    // The body (after its byte-order mark, when it had one) through `out`, committed; false on any short write.
    bool writeTo(QSaveFile &out) const;
    State m_state = State::Missing;
    ProfileEncoding m_encoding = ProfileEncoding::Utf8;
    bool m_hasBom = false;
    QByteArray m_body;
};
