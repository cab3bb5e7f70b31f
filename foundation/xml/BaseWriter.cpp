#include "foundation/xml/BaseWriter.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/WritingState.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace ORX { namespace OfficeOpenXML {

namespace {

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

class ws_arg : public BaseWriter::iBaseWriterArgument
{
public:
    explicit ws_arg(WritingState& topLevel) : m_topLevel(topLevel) {}
    void Write(FILE& stream) const override
    {
        ExtendedSyOutputHandler handler(stream);
        m_topLevel.Write(handler);
    }

private:
    WritingState& m_topLevel;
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
    const std::string destination = ORX::ToUtf8(m_destination); // CsException 1 without a UTF-8 form
    if (destination.empty())
        throw CsException(1);
    std::string temporaryPath;
    FILE* stream = ORX::CreateFileBeside(destination, temporaryPath);
    TemporaryFileGuard guard(stream, temporaryPath);
    WriteToStream(*stream, content);
    guard.Close();
    if (std::rename(temporaryPath.c_str(), destination.c_str()) != 0)
        throw CsException(1);
    guard.Dismiss();
}

void XmlBaseWriter::Write(WritingState& topLevel) const
{
    BaseWriter::Write(ws_arg(topLevel));
}

void BinaryBaseWriter::Write(const void* data, int count) const
{
    if (count < 0 || (count > 0 && !data))
        throw CsException(1004);
    BaseWriter::Write(data_arg(data, count));
}

} } // namespace ORX::OfficeOpenXML
