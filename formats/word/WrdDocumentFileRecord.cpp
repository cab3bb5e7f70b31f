/*
 * Tells which form the record holds, pairs winning over raw data, and empties both forms together.
 */
#include "formats/word/WrdDocumentFileRecord.h"

WrdDocumentFileRecord::~WrdDocumentFileRecord() {}

uint32_t WrdDocumentFileRecord::getType() const
{
    if (m_pairs.m_count)
        return 6;
    return rawData.m_length ? 8 : 0;
}

void WrdDocumentFileRecord::clear()
{
    m_pairs.resize(0);
    rawData.removeBuffer();
    rawData.m_type = 0;
}
