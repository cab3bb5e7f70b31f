#include "formats/powerpoint/PptBinaryDataAtom.h"

#include "formats/storage/OcBinaryData.h"

PptBinaryDataAtom::PptBinaryDataAtom(uint16_t type, uint8_t version) : PptAtom(type, version), m_data(nullptr)
{
}

PptBinaryDataAtom::PptBinaryDataAtom(const EshHeader& header) : PptAtom(header), m_data(nullptr)
{
}

PptBinaryDataAtom::~PptBinaryDataAtom()
{
    delete m_data;
}

PptBinaryDataAtom& PptBinaryDataAtom::operator=(const PptBinaryDataAtom& other)
{
    if (this == &other)
        return *this;
    OcBinaryData* copy = nullptr;
    if (other.m_data)
    {
        copy = new OcBinaryData();
        try
        {
            *copy = *other.m_data;
        }
        catch (...)
        {
            delete copy;
            throw;
        }
    }
    delete m_data;
    m_data = copy;
    PptAtom::operator=(other);
    return *this;
}

OcBinaryData& PptBinaryDataAtom::startAt(uint32_t position)
{
    OcBinaryData& data = getBinaryDataReference();
    data.m_type = position;
    return data;
}

OcBinaryData& PptBinaryDataAtom::getBinaryDataReference()
{
    if (!m_data)
        m_data = new OcBinaryData();
    return *m_data;
}
