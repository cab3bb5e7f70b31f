#include "foundation/xml/BaseWriter.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/WritingState.h"

#include <cstdio>
#include <new>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace ORX { namespace OfficeOpenXML {

namespace {

const std::size_t kFileBuffer = std::size_t(64) << 10;

// Owns the temporary file until it has been renamed into place: on every way
// out before that it closes the stream (if still open) and removes the file.
class TemporaryFileGuard
{
public:
    TemporaryFileGuard(FILE* stream, const std::string& path) : m_stream(stream), m_path(path) {}
    ~TemporaryFileGuard()
    {
        if (m_stream)
            std::fclose(m_stream);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }

    // Closes the stream; a failed close throws CsException 1.
    void Close()
    {
        FILE* stream = m_stream;
        m_stream = nullptr;
        if (std::fclose(stream) != 0)
            throw CsException(1);
    }

    void Dismiss() { m_path.clear(); }

private:
    FILE* m_stream;
    std::string m_path;
};

// A stream that writes into another stream (when it has one) and gives every
// byte to a copy as well; the copy sees runs of up to 64 KiB (without another
// stream, the runs as written). Batches written on other threads come in
// whole, prepared by the copy there.
class CopyingStream : public iParallelRunSink
{
public:
    CopyingStream(FILE* target, BaseWriter::iByteCopy& copy) : m_target(target), m_copy(copy)
    {
        cookie_io_functions_t functions = {nullptr, &CopyingStream::WriteRun, nullptr, nullptr};
        m_file = fopencookie(this, "w", functions);
        if (!m_file)
            throw CsException(1);
        // A buffer of its own: without one the stream takes its small
        // default size, and the file gets one write call per few KiB.
        // Without a file the stream only hands its bytes to the copy: the
        // writer gathers them in runs of its own, which then reach the copy
        // as they are instead of being copied into the stream's buffer.
        const int set = target ? setvbuf(m_file, m_buffer, _IOFBF, sizeof m_buffer)
                               : setvbuf(m_file, nullptr, _IONBF, 0);
        if (set != 0)
        {
            std::fclose(m_file);
            throw CsException(1);
        }
    }

    ~CopyingStream()
    {
        if (m_file)
        {
            m_failed = true;  // left on a failure: what is still buffered is dropped
            std::fclose(m_file);
        }
    }

    FILE& Stream() { return *m_file; }
    int32_t CopyFailure() const { return m_copyFailure; }

    // Writes what is buffered and closes; CsException 1, or the copy's own
    // code, when anything failed.
    void Close()
    {
        FILE* file = m_file;
        m_file = nullptr;
        const bool closed = std::fclose(file) == 0;
        if (m_copyFailure)
            throw CsException(m_copyFailure);
        if (!closed || m_failed)
            throw CsException(1);
    }

    std::unique_ptr<PreparedRun> Prepare(const unsigned char* text, std::size_t count) override
    {
        return m_copy.Prepare(text, count);
    }

    void Put(const unsigned char* text, std::size_t count, std::unique_ptr<PreparedRun> prepared) override
    {
        // What the stream holds goes first.
        if (std::fflush(m_file) != 0 || m_failed)
            throw CsException(m_copyFailure ? m_copyFailure : 1);
        if (m_target && fwrite_unlocked(text, 1, count, m_target) != count)
        {
            m_failed = true;
            throw CsException(1);
        }
        try
        {
            m_copy.CopyPrepared(text, count, std::move(prepared));
        }
        catch (const CsException& e)
        {
            m_copyFailure = e.m_code ? e.m_code : 1;
        }
        catch (const std::bad_alloc&)
        {
            m_copyFailure = 1;
        }
        if (m_copyFailure)
        {
            m_failed = true;
            throw CsException(m_copyFailure);
        }
    }

private:
    static ssize_t WriteRun(void* cookie, const char* bytes, std::size_t count)
    {
        CopyingStream& self = *static_cast<CopyingStream*>(cookie);
        if (self.m_failed)
            return -1;
        if (self.m_target && fwrite_unlocked(bytes, 1, count, self.m_target) != count)
        {
            self.m_failed = true;
            return -1;
        }
        try
        {
            self.m_copy.Copy(bytes, count);
        }
        catch (const CsException& e)
        {
            self.m_copyFailure = e.m_code ? e.m_code : 1;
        }
        catch (const std::bad_alloc&)
        {
            self.m_copyFailure = 1;
        }
        if (self.m_copyFailure)
        {
            self.m_failed = true;
            return -1;
        }
        return static_cast<ssize_t>(count);
    }

    FILE* m_target;
    BaseWriter::iByteCopy& m_copy;
    char m_buffer[std::size_t(64) << 10];
    FILE* m_file = nullptr;
    bool m_failed = false;
    int32_t m_copyFailure = 0;
};

// Writes the document into `target` (none: only into the copy), every byte
// also given to `copy`.
void WriteCopying(FILE* target, WritingState& topLevel, BaseWriter::iByteCopy& copy, ParallelRunSettings* parallel)
{
    CopyingStream copying(target, copy);
    if (parallel && parallel->prepare)
        parallel->sink = &copying;
    try
    {
        ExtendedSyOutputHandler handler(copying.Stream());
        if (parallel)
            handler.SetParallelRuns(parallel);
        topLevel.Write(handler);
    }
    catch (const CsException&)
    {
        // The write that failed because the copy did reports the copy's code.
        if (copying.CopyFailure())
            throw CsException(copying.CopyFailure());
        throw;
    }
    copying.Close();
}

class ws_arg : public BaseWriter::iBaseWriterArgument
{
public:
    ws_arg(WritingState& topLevel, BaseWriter::iByteCopy* copy, const ParallelRunSettings* parallel)
        : m_topLevel(topLevel), m_copy(copy), m_parallel(parallel) {}
    void Write(FILE& stream) const override
    {
        ParallelRunSettings parallel;
        if (m_parallel)
            parallel = *m_parallel;
        parallel.sink = nullptr;
        if (!m_copy)
        {
            ExtendedSyOutputHandler handler(stream);
            if (m_parallel)
                handler.SetParallelRuns(&parallel);
            m_topLevel.Write(handler);
            return;
        }
        WriteCopying(&stream, m_topLevel, *m_copy, m_parallel ? &parallel : nullptr);
    }

private:
    WritingState& m_topLevel;
    BaseWriter::iByteCopy* m_copy;
    const ParallelRunSettings* m_parallel;
};

class data_arg : public BaseWriter::iBaseWriterArgument
{
public:
    data_arg(const void* data, int count) : m_data(data), m_count(count) {}
    void Write(FILE& stream) const override
    {
        if (m_count == 0)
            return;
        if (std::fwrite(m_data, static_cast<std::size_t>(m_count), 1, &stream) != 1)
            throw CsException(1);
    }

private:
    const void* m_data;
    int m_count;
};

} // namespace

void BaseWriter::WriteToStream(FILE& stream, const iBaseWriterArgument& content)
{
    content.Write(stream);
    if (std::fflush(&stream) != 0 || std::ferror(&stream))
        throw CsException(1);
}

void BaseWriter::Write(const iBaseWriterArgument& content) const
{
    // A link is followed to the file it names, which is replaced; a folder,
    // pipe or device is never replaced by a file.
    const ORX::SaveTarget target = ORX::ResolveSaveTarget(ORX::ToUtf8(m_destination)); // CsException 1 without UTF-8
    const std::string& destination = target.path;
    if (destination.empty() || !target.replaceable())
        throw CsException(1);
    std::string temporaryPath;
    // Written in runs of this size, not in the stream's small default ones
    // (a write call each); it outlives the stream, which the guard closes.
    std::unique_ptr<char[]> buffer(new char[kFileBuffer]);
    FILE* stream = ORX::CreateFileBeside(destination, temporaryPath);
    TemporaryFileGuard guard(stream, temporaryPath);
    if (setvbuf(stream, buffer.get(), _IOFBF, kFileBuffer) != 0)
        throw CsException(1);
    WriteToStream(*stream, content);
    guard.Close();
    if (std::rename(temporaryPath.c_str(), destination.c_str()) != 0)
        throw CsException(1);
    guard.Dismiss();
}

void XmlBaseWriter::Write(WritingState& topLevel, const ParallelRunSettings* parallel) const
{
    BaseWriter::Write(ws_arg(topLevel, nullptr, parallel));
}

void XmlBaseWriter::Write(WritingState& topLevel, iByteCopy& copy, const ParallelRunSettings* parallel) const
{
    BaseWriter::Write(ws_arg(topLevel, &copy, parallel));
}

void XmlBaseWriter::WriteToCopy(WritingState& topLevel, iByteCopy& copy, const ParallelRunSettings* parallel)
{
    if (!parallel)
    {
        WriteCopying(nullptr, topLevel, copy, nullptr);
        return;
    }
    ParallelRunSettings settings = *parallel;
    settings.sink = nullptr;
    WriteCopying(nullptr, topLevel, copy, &settings);
}

void BinaryBaseWriter::Write(const void* data, int count) const
{
    if (count < 0 || (count > 0 && !data))
        throw CsException(1004);
    BaseWriter::Write(data_arg(data, count));
}

} } // namespace ORX::OfficeOpenXML
