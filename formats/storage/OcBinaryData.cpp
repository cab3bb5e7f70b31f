#include "formats/storage/OcBinaryData.h"

#include <cstring>

OcBinaryData::OcBinaryData()
    : m_type(0), m_length(0), m_capacity(0), m_pBuffer(nullptr), m_ownsBuffer(true)
{
}

OcBinaryData::~OcBinaryData()
{
    removeBuffer();
}

void OcBinaryData::removeBuffer()
{
    if (m_ownsBuffer)
        delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_length = 0;
    m_capacity = 0;
}

void OcBinaryData::takeBuffer(unsigned char* p, uint32_t n)
{
    removeBuffer();
    m_pBuffer = p;
    m_ownsBuffer = true;
    m_length = n;
    m_capacity = n;
}

void OcBinaryData::setBuffer(unsigned char* p, uint32_t n)
{
    removeBuffer();
    m_pBuffer = p;
    m_ownsBuffer = false;
    m_length = n;
    m_capacity = n;
}

void OcBinaryData::clearBuffer()
{
    if (m_pBuffer && m_capacity)
        std::memset(m_pBuffer, 0, m_capacity);
}

void OcBinaryData::allocBuffer(uint32_t n)
{
    if (m_pBuffer)
        removeBuffer();
    m_pBuffer = new unsigned char[n ? n : 1]();
    m_ownsBuffer = true;
    m_capacity = n;
}

void OcBinaryData::setMinimumCapacity(uint32_t n)
{
    if (m_capacity < n)
        allocBuffer(n);
}

void OcBinaryData::copyBuffer(const unsigned char* p, uint32_t n)
{
    allocBuffer(n);
    if (n)
        std::memcpy(m_pBuffer, p, n);
    m_length = n;
}

OcBinaryData& OcBinaryData::operator=(const OcBinaryData& other)
{
    if (this == &other)
        return *this;
    // Copy first, so a failed allocation leaves the target as it was.
    unsigned char* copy = nullptr;
    if (other.m_pBuffer)
    {
        copy = new unsigned char[other.m_capacity ? other.m_capacity : 1]();
        std::memcpy(copy, other.m_pBuffer, other.m_capacity);
    }
    removeBuffer();
    m_pBuffer = copy;
    m_ownsBuffer = true;
    m_type = other.m_type;
    m_length = other.m_length;
    m_capacity = copy ? other.m_capacity : 0;
    return *this;
}

bool OcBinaryData::operator==(const OcBinaryData& other) const
{
    if (m_length != other.m_length)
        return false;
    if (m_length == 0)
        return true;
    if (m_type != other.m_type)
        return false;
    if (!m_pBuffer || !other.m_pBuffer)
        return m_pBuffer == other.m_pBuffer;
    return std::memcmp(m_pBuffer, other.m_pBuffer, m_length) == 0;
}

unsigned char* OcBinaryData::giveBuffer()
{
    if (!m_ownsBuffer)
    {
        OcBinaryData copy;
        copy = *this;
        return copy.giveBuffer();
    }
    unsigned char* p = m_pBuffer;
    m_pBuffer = nullptr;
    m_type = 0;
    m_length = 0;
    m_capacity = 0;
    return p;
}
