#include "platform/ProfileFile.h"

#include "platform/PlatformLog.h"
#include "platform/PrivateProfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// One decoder per thread, reset before each use, so a broken sequence never spills into the next line.
QString decodeGbk(QByteArrayView bytes)
{
    thread_local QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    decoder.resetState();
    return decoder.decode(bytes);
}

std::optional<QByteArray> encodeGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace

ProfileFile ProfileFile::load(const QString &path)
{
    ProfileFile file;
    const QFileInfo info(path);
    if (!info.exists())
        return file;
    file.m_state = State::Unreadable;
    // A FIFO or device would block or never end; a directory cannot be a profile.
    if (!info.isFile() || info.size() > kMaxProfileFileSize)
        return file;
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        return file;
    // Read only what the file holds: a larger buffer would be allocated on every key read. A file
    // that grew while being read is changing under us and is treated as unreadable.
    QByteArray bytes = device.read(info.size() + 1);
    if (bytes.size() > info.size() || device.error() != QFileDevice::NoError)
        return file;

    file.m_state = State::Loaded;
    file.m_hasBom = bytes.startsWith(kUtf8Bom);
    if (file.m_hasBom)
        bytes.remove(0, kUtf8Bom.size());
    file.m_encoding = isValidUtf8(bytes) ? ProfileEncoding::Utf8 : ProfileEncoding::Gbk;
    file.m_body = std::move(bytes);
    return file;
}

QString ProfileFile::decode(QByteArrayView bytes) const
{
    return m_encoding == ProfileEncoding::Utf8 ? QString::fromUtf8(bytes) : decodeGbk(bytes);
}

std::optional<QByteArray> ProfileFile::encode(const QString &text) const
{
    if (m_encoding == ProfileEncoding::Utf8)
        return text.toUtf8();
    return encodeGbk(text);
}

void ProfileFile::convertToUtf8()
{
    if (m_encoding == ProfileEncoding::Utf8)
        return;
    m_body = decodeGbk(m_body).toUtf8();
    m_encoding = ProfileEncoding::Utf8;
}

QByteArray ProfileFile::newline() const
{
    const qsizetype firstBreak = m_body.indexOf('\n');
    return firstBreak > 0 && m_body.at(firstBreak - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

bool ProfileFile::save(const QString &path) const
{
    QSaveFile out(path);
    if (writeTo(out))
        return true;
    qCWarning(lcPlatform).noquote() << "settings file not written:" << path << ":" << out.errorString();
    return false;
}

bool ProfileFile::writeTo(QSaveFile &out) const
{
    // Unbuffered, so a short write (disk full, size limit) shows in write()'s count: a buffered
    // QSaveFile can still commit the truncated file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (m_hasBom && out.write(kUtf8Bom) != kUtf8Bom.size()) {
        out.cancelWriting();
        return false;
    }
    if (out.write(m_body) != m_body.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
