#include "foundation/zip/MemberCopy.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/WritingState.h"

#include <cstdio>
#include <new>

namespace ORX {
namespace minizip {

namespace {

struct DeflatedPiece : OfficeOpenXML::PreparedRun
{
    DeflatedRun run;
};

// A write-only stdio stream whose bytes go to a compressor in runs of up to
// 64 KiB. A failure of the compressor is kept (the stream reports a short
// write) and thrown again by Close or Failure.
class CompressingStream
{
public:
    explicit CompressingStream(MemberCompressor& to) : m_to(to)
    {
        cookie_io_functions_t functions = {nullptr, &CompressingStream::WriteRun, nullptr, nullptr};
        m_file = fopencookie(this, "w", functions);
        if (!m_file)
            throw CsException(1);
        if (setvbuf(m_file, m_buffer, _IOFBF, sizeof m_buffer) != 0)
        {
            std::fclose(m_file);
            throw CsException(1);
        }
    }
    ~CompressingStream()
    {
        if (m_file)
        {
            m_failed = true; // left on a failure: what is still buffered is dropped
            std::fclose(m_file);
        }
    }
    CompressingStream(const CompressingStream&) = delete;
    CompressingStream& operator=(const CompressingStream&) = delete;

    FILE& Stream() { return *m_file; }
    int32_t Failure() const { return m_failure; }

    // Hands over what is buffered and closes; the compressor's code, or
    // CsException 1, when anything failed.
    void Close()
    {
        FILE* file = m_file;
        m_file = nullptr;
        const bool closed = std::fclose(file) == 0;
        if (m_failure)
            throw CsException(m_failure);
        if (!closed || m_failed)
            throw CsException(1);
    }

private:
    static ssize_t WriteRun(void* cookie, const char* bytes, std::size_t count)
    {
        CompressingStream& self = *static_cast<CompressingStream*>(cookie);
        if (self.m_failed)
            return -1;
        try
        {
            self.m_to.Add(bytes, count);
        }
        catch (const CsException& e)
        {
            self.m_failure = e.m_code ? e.m_code : 1;
        }
        catch (const std::bad_alloc&)
        {
            self.m_failure = 27650;
        }
        if (self.m_failure)
        {
            self.m_failed = true;
            return -1;
        }
        return static_cast<ssize_t>(count);
    }

    MemberCompressor& m_to;
    char m_buffer[std::size_t(64) << 10];
    FILE* m_file = nullptr;
    bool m_failed = false;
    int32_t m_failure = 0;
};

} // namespace

void CompressorCopy::Copy(const void* bytes, std::size_t count)
{
    m_to.Add(bytes, count);
}

std::unique_ptr<OfficeOpenXML::PreparedRun> CompressorCopy::Prepare(const void* bytes, std::size_t count)
{
    std::unique_ptr<DeflatedPiece> piece(new DeflatedPiece);
    piece->run = MemberCompressor::Deflate(bytes, count);
    return std::unique_ptr<OfficeOpenXML::PreparedRun>(piece.release());
}

void CompressorCopy::CopyPrepared(const void* bytes, std::size_t count,
                                  std::unique_ptr<OfficeOpenXML::PreparedRun> run)
{
    if (DeflatedPiece* piece = dynamic_cast<DeflatedPiece*>(run.get()))
        m_to.AddDeflated(std::move(piece->run));
    else
        m_to.Add(bytes, count);
}

PreparedMember CompressXmlPart(OfficeOpenXML::WritingState& topLevel)
{
    MemberCompressor compressor;
    {
        CompressingStream stream(compressor);
        try
        {
            OfficeOpenXML::ExtendedSyOutputHandler handler(stream.Stream());
            topLevel.Write(handler);
        }
        catch (const CsException&)
        {
            // A write that failed because the compressor did reports its code.
            if (stream.Failure())
                throw CsException(stream.Failure());
            throw;
        }
        stream.Close();
    }
    return compressor.Finish();
}

} // namespace minizip
} // namespace ORX
