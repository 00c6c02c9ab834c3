#include "image/dicom/DicomFileRead.h"

#include "image/dicom/DicomByteSource.h"
#include "image/dicom/DicomInputGuard.h"

#include <dcmtk/dcmdata/dcistrma.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Hands out a file's bytes from an offset of its own through pread, so any number of producers
// share one descriptor. Owns a duplicate of the descriptor: values read later outlive the load.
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
    OFBool eos() override { return m_pos >= m_size; }
    offile_off_t avail() override { return m_size - m_pos; }
    offile_off_t read(void *buf, offile_off_t buflen) override
    {
        if (m_fd < 0 || !m_status.good())
            return 0;
        const offile_off_t wanted = std::min(buflen, avail());
        offile_off_t done = 0;
        while (done < wanted) {
            const ssize_t got =
                ::pread(m_fd, static_cast<char *>(buf) + done, size_t(wanted - done), off_t(m_pos + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // The file shrank or failed under us: what is left is no longer the checked data.
                m_status = EC_StreamNotifyClient;
                m_size = m_pos + done;
                break;
            }
            done += got;
        }
        m_pos += done;
        return done;
    }
    offile_off_t skip(offile_off_t skiplen) override
    {
        const offile_off_t skipped = std::min(skiplen, avail());
        m_pos += skipped;
        return skipped;
    }
    void putback(offile_off_t num) override { m_pos -= std::min(num, m_pos); }

    int Descriptor() const { return m_fd; }

private:
    int m_fd;
    offile_off_t m_size;
    offile_off_t m_pos = 0;
    OFCondition m_status = m_fd >= 0 ? EC_Normal : EC_InvalidStream;
};

class DescriptorInputStream : public DcmInputStream {
public:
    DescriptorInputStream(int fd, offile_off_t size) : DcmInputStream(&m_producer), m_producer(fd, size), m_size(size)
    {
    }
    DcmInputStreamFactory *newFactory() const override;

private:
    DescriptorProducer m_producer;
    offile_off_t m_size;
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
    // Behind an inflating filter file offsets mean nothing: the toolkit then reads values at once.
    if (currentProducer() != &m_producer)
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
    if (!CheckDicomNesting(file, &finding))
        return Refuse(reason, UnsafeDicomContent(finding));
    DescriptorInputStream stream(file.Descriptor(), offile_off_t(file.Size()));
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
