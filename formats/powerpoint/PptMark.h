#pragma once
#include <cstdint>

#include "formats/common/OcMark.h"
#include "formats/officeart/EshHeader.h"

// A saved cursor of the .ppt reader: the OfficeArt reader's mark (in the
// base), the cursor header, the stream the cursor was on, where each
// OfficeArt reader had been started (-1: not started) and whether the
// top-level list had been read.
class PptMark : public OcMark
{
public:
    PptMark() : m_mode(0), m_documentStart(-1), m_picturesStart(-1), m_firstRead(0) {}
    ~PptMark() override;

    EshHeader m_header;
    int32_t m_mode; // 0 document stream, 1 pictures stream
    int32_t m_documentStart;
    int32_t m_picturesStart;
    uint8_t m_firstRead;
};
