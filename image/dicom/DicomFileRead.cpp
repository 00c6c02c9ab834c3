#include "image/dicom/DicomFileRead.h"

#include "image/dicom/DicomByteSource.h"
#include "image/dicom/DicomInputGuard.h"

#include <dcmtk/dcmdata/dcistrma.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr offile_off_t kReadBufferSize = 16 * 1024;

// Hands out a file's bytes from an offset of its own through pread, so any number of producers
// share one descriptor. Owns a duplicate of the descriptor: values read later outlive the load.
// From the start of a deflated dataset on, it can hand out that dataset already inflated instead.
class DescriptorProducer : public DcmProducer {
public:
    DescriptorProducer(int fd, offile_off_t size) : m_fd(::fcntl(fd, F_DUPFD_CLOEXEC, 0)), m_size(size) {}
    ~DescriptorProducer() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DescriptorProducer(const DescriptorProducer &) = delete;
    DescriptorProducer &operator=(const DescriptorProducer &) = delete;

    OFBool good() const override { return m_status.good(); }
    OFCondition status() const override { return m_status; }
    OFBool eos() override { return m_pos >= Size(); }
    offile_off_t avail() override { return Size() - m_pos; }
    offile_off_t read(void *buf, offile_off_t buflen) override
    {
        if (!m_status.good())
            return 0;
        const offile_off_t wanted = std::min(buflen, avail());
        const offile_off_t done = m_serving ? ReadInflated(buf, wanted) : ReadFile(buf, wanted);
        m_pos += done;
        return done;
    }
    offile_off_t skip(offile_off_t skiplen) override
    {
        const offile_off_t skipped = std::min(skiplen, avail());
        m_pos += skipped;
        return skipped;
    }
    void putback(offile_off_t num) override
    {
        if (m_serving && num > m_pos) // never back from the inflated data into the file
            m_status = EC_PutbackFailed;
        else
            m_pos -= std::min(num, m_pos);
    }

    int Descriptor() const { return m_fd; }
    offile_off_t Position() const { return m_pos; }
    bool ServesInflated() const { return m_serving; }
    // Goes on with these bytes, read from their start, in place of the rest of the file.
    void ServeInflated(std::vector<std::uint8_t> bytes)
    {
        m_inflated = std::move(bytes);
        m_serving = true;
        m_pos = 0;
    }

private:
    offile_off_t Size() const { return m_serving ? offile_off_t(m_inflated.size()) : m_size; }

    offile_off_t ReadInflated(void *buf, offile_off_t wanted)
    {
        if (wanted > 0)
            std::memcpy(buf, m_inflated.data() + m_pos, std::size_t(wanted));
        return wanted;
    }

    // Small reads (the toolkit reads each tag, length and short value on its own) come from a
    // buffer; large values go straight into place.
    offile_off_t ReadFile(void *buf, offile_off_t wanted)
    {
        auto *out = static_cast<char *>(buf);
        offile_off_t done = 0;
        while (done < wanted) {
            const offile_off_t at = m_pos + done;
            if (at >= m_bufferStart && at < m_bufferStart + m_bufferLength) {
                const offile_off_t n = std::min(wanted - done, m_bufferStart + m_bufferLength - at);
                std::memcpy(out + done, m_buffer.get() + (at - m_bufferStart), std::size_t(n));
                done += n;
            } else if (wanted - done >= kReadBufferSize) {
                done += ReadAt(out + done, wanted - done, at);
                break;
            } else if (!Refill(at)) {
                break;
            }
        }
        return done;
    }

    bool Refill(offile_off_t at)
    {
        if (!m_buffer)
            m_buffer.reset(new char[kReadBufferSize]);
        m_bufferStart = at;
        m_bufferLength = ReadAt(m_buffer.get(), std::min(kReadBufferSize, m_size - at), at);
        return m_bufferLength > 0;
    }

    offile_off_t ReadAt(char *out, offile_off_t n, offile_off_t offset)
    {
        if (m_fd < 0)
            return 0;
        offile_off_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(m_fd, out + done, size_t(n - done), off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // The file shrank or failed under us: what is left is no longer the checked data.
                m_status = EC_StreamNotifyClient;
                m_size = offset + done;
                break;
            }
            done += got;
        }
        return done;
    }

    int m_fd;
    offile_off_t m_size;
    offile_off_t m_pos = 0;
    OFCondition m_status = m_fd >= 0 ? EC_Normal : EC_InvalidStream;
    std::unique_ptr<char[]> m_buffer;
    offile_off_t m_bufferStart = 0;
    offile_off_t m_bufferLength = 0;
    bool m_serving = false;
    std::vector<std::uint8_t> m_inflated;
};

class DescriptorInputStream : public DcmInputStream {
public:
    DescriptorInputStream(int fd, offile_off_t size) : DcmInputStream(&m_producer), m_producer(fd, size), m_size(size)
    {
    }
    DcmInputStreamFactory *newFactory() const override;
    // The toolkit asks for its inflating filter where the deflated dataset starts: the check has
    // inflated that dataset already, so it is handed out as it stands.
    OFCondition installCompressionFilter(E_StreamCompression filterType) override
    {
        if (filterType == ESC_zlib && m_inflated && m_inflated->complete && !m_producer.ServesInflated() &&
            std::uint64_t(m_producer.Position()) == m_inflated->start) {
            m_producer.ServeInflated(std::move(m_inflated->bytes));
            m_inflated = nullptr;
            return EC_Normal;
        }
        return DcmInputStream::installCompressionFilter(filterType);
    }
    void KeepInflated(InflatedDataset &inflated) { m_inflated = &inflated; }

private:
    DescriptorProducer m_producer;
    offile_off_t m_size;
    InflatedDataset *m_inflated = nullptr;
};

// Makes streams over the same file, each starting at the value the toolkit reads later.
class DescriptorStreamFactory : public DcmInputStreamFactory {
public:
    DescriptorStreamFactory(int fd, offile_off_t size, offile_off_t offset)
        : m_fd(::fcntl(fd, F_DUPFD_CLOEXEC, 0)), m_size(size), m_offset(offset)
    {
    }
    ~DescriptorStreamFactory() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DescriptorStreamFactory(const DescriptorStreamFactory &) = delete;
    DescriptorStreamFactory &operator=(const DescriptorStreamFactory &) = delete;

    DcmInputStream *create() const override
    {
        auto *stream = new DescriptorInputStream(m_fd, m_size);
        stream->skip(m_offset);
        return stream;
    }
    DcmInputStreamFactory *clone() const override { return new DescriptorStreamFactory(m_fd, m_size, m_offset); }
    // The toolkit tells only temporary files apart (it deletes those); ours is a plain file.
    DcmInputStreamFactoryType ident() const override { return DFT_DcmInputFileStreamFactory; }

private:
    int m_fd;
    offile_off_t m_size;
    offile_off_t m_offset;
};

DcmInputStreamFactory *DescriptorInputStream::newFactory() const
{
    // In inflated data file offsets mean nothing: the toolkit then reads values at once.
    if (currentProducer() != &m_producer || m_producer.ServesInflated())
        return nullptr;
    return new DescriptorStreamFactory(m_producer.Descriptor(), m_size, tell());
}

bool Refuse(std::string *reason, const std::string &why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool ReadCheckedDicomFile(const OpenFile &file, DcmFileFormat &fileFormat, E_GrpLenEncoding groupLength,
                          Uint32 maxReadLength, std::string *reason)
{
    if (!file.IsOpen())
        return Refuse(reason, file.Failure());
    std::string finding;
    InflatedDataset inflated;
    if (!CheckDicomNesting(file, &finding, &inflated))
        return Refuse(reason, UnsafeDicomContent(finding));
    DescriptorInputStream stream(file.Descriptor(), offile_off_t(file.Size()));
    stream.KeepInflated(inflated);
    if (stream.status().bad())
        return Refuse(reason, std::string("无法读取文件（") + stream.status().text() + "）");
    OFCondition status;
    try {
        fileFormat.clear();
        fileFormat.setReadMode(ERM_autoDetect);
        fileFormat.transferInit();
        status = fileFormat.read(stream, EXS_Unknown, groupLength, maxReadLength);
        fileFormat.transferEnd();
    } catch (const std::bad_alloc &) {
        return Refuse(reason, "内存不足，无法读取文件");
    }
    if (status.bad())
        return Refuse(reason, std::string("无法读取DICOM文件（") + status.text() + "）");
    return true;
}

bool ReadCheckedDicomFile(const char *path, DcmFileFormat &fileFormat, E_GrpLenEncoding groupLength,
                          Uint32 maxReadLength, std::string *reason)
{
    if (!path || !*path)
        return Refuse(reason, "没有给出文件名");
    const OpenFile file(path);
    return ReadCheckedDicomFile(file, fileFormat, groupLength, maxReadLength, reason);
}
