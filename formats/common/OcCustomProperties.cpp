/*
 * Manages the memory of custom properties: each one owns a copy of its name, and the list deletes
 * the properties it holds.
 */
#include "formats/common/OcCustomProperties.h"

#include <cstring>

OcCustomProperty::~OcCustomProperty()
{
    delete[] m_pName;
}

void OcCustomProperty::setName(const unsigned char* name)
{
    // Copying before freeing lets a caller pass the current name, and keeps that name if the
    // allocation throws.
    unsigned char* copy = nullptr;
    if (name)
    {
        const size_t n = std::strlen(reinterpret_cast<const char*>(name)) + 1;
        copy = new unsigned char[n];
        std::memcpy(copy, name, n);
    }
    delete[] m_pName;
    m_pName = copy;
}

OcCustomProperties::~OcCustomProperties()
{
    clear();
}

void OcCustomProperties::clear()
{
    for (uint32_t i = 0; i < m_properties.m_count; ++i)
    {
        delete m_properties.m_vector[i];
        m_properties.m_vector[i] = nullptr;
    }
    m_properties.m_count = 0;
}
