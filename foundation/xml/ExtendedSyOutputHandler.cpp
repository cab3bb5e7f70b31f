#include "foundation/xml/ExtendedSyOutputHandler.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <cstring>
#include <limits>
#include <string>

namespace ORX { namespace OfficeOpenXML {

ExtendedSyOutputHandler::ExtendedSyOutputHandler(FILE& stream)
    : m_stream(stream), m_buffer(nullptr), m_capacity(0), m_generator(nullptr)
{
}

ExtendedSyOutputHandler::~ExtendedSyOutputHandler()
{
    delete[] m_buffer;
    delete m_generator;
}

void ExtendedSyOutputHandler::ResizeBuffer(int size)
{
    if (m_capacity >= size)
        return;
    const int capacity = size < 2048 ? 2048 : size;
    delete[] m_buffer;
    m_buffer = nullptr;
    m_capacity = 0;
    m_buffer = new unsigned char[static_cast<std::size_t>(capacity)];
    m_capacity = capacity;
}

void ExtendedSyOutputHandler::WriteL(const ORX::zvstring& chunk, bool)
{
    if (chunk.empty())
        return;
    // The longest UTF-8 form is three bytes per code unit (a surrogate pair
    // takes four bytes for two units), plus the terminating zero.
    if (chunk.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 1) / 3)
        throw CsException(1);
    ResizeBuffer(static_cast<int>(chunk.size() * 3 + 1));
    const std::string utf8 = ORX::ToUtf8(chunk); // strict: throws CsException 1
    std::memcpy(m_buffer, utf8.data(), utf8.size());
    m_buffer[utf8.size()] = 0;
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(m_buffer));
    if (length != 0 && std::fwrite(m_buffer, 1, length, &m_stream) != length)
        throw CsException(1);
}

bool ExtendedSyOutputHandler::IsKnownNamespace(const ORX::zvstring& prefix) const
{
    return m_knownPrefixes.count(prefix) != 0;
}

void ExtendedSyOutputHandler::AddNamespace(const ORX::zvstring& prefix)
{
    m_knownPrefixes.insert(prefix);
}

void ExtendedSyOutputHandler::RemoveNamespace(const ORX::zvstring& prefix)
{
    m_knownPrefixes.erase(prefix);
}

ORX::CSyGenerator& ExtendedSyOutputHandler::Generator()
{
    if (!m_generator)
        m_generator = ORX::CSyGenerator::NewL(*this, 1024);
    return *m_generator;
}

} } // namespace ORX::OfficeOpenXML
