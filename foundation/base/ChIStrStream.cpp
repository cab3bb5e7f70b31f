/*
 * Serves the ChIStream calls from a std::istringstream that holds its own copy of the caller's
 * bytes. Reads and seeks share that stream's single position and state flags, and gcount reports
 * on the latest getc_ or read.
 */
#include "foundation/base/ChIStrStream.h"

#include <sstream>
#include <string>

struct ChIStrStream::Impl
{
    explicit Impl(std::string bytes) : stream(std::move(bytes)) {}
    std::istringstream stream;
};

// A null pointer gives an empty stream, whatever count says.
ChIStrStream::ChIStrStream(const unsigned char* bytes, uint32_t count)
    : m_impl(new Impl(bytes ? std::string(reinterpret_cast<const char*>(bytes), count) : std::string()))
{
}

ChIStrStream::~ChIStrStream() = default;

bool ChIStrStream::eof()
{
    return m_impl->stream.eof();
}

int32_t ChIStrStream::getc_()
{
    std::istringstream::int_type c = m_impl->stream.get();
    if (c == std::istringstream::traits_type::eof())
        return -1;
    // The unsigned cast keeps high bytes positive: 0xFF comes back as 255, not as the -1 that
    // marks the end.
    return static_cast<unsigned char>(std::istringstream::traits_type::to_char_type(c));
}

bool ChIStrStream::seek(int32_t offset, int32_t whence)
{
    std::istringstream& s = m_impl->stream;
    switch (whence)
    {
    case 0: s.seekg(offset, std::ios_base::beg); break;
    case 1: s.seekg(offset, std::ios_base::cur); break;
    case 2: s.seekg(offset, std::ios_base::end); break;
    // An unknown whence moves nothing and just reports the current failure state.
    default: break;
    }
    return s.fail();
}

int32_t ChIStrStream::read(void* buffer, int32_t count)
{
    // A negative count or a missing buffer reads nothing.
    if (!buffer || count < 0)
        count = 0;
    m_impl->stream.read(static_cast<char*>(buffer), count);
    return static_cast<int32_t>(m_impl->stream.gcount());
}

int32_t ChIStrStream::gcount()
{
    return static_cast<int32_t>(m_impl->stream.gcount());
}
