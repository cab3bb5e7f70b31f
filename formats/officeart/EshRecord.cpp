#include "formats/officeart/EshRecord.h"

EshHeader* EshRecord::getChildHeader(int32_t)
{
    return nullptr;
}

EshRecord& EshRecord::operator=(const EshRecord& other)
{
    if (this != &other)
        m_header = other.m_header;
    return *this;
}
