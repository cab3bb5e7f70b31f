#pragma once
#include <cstdint>

// Tells from the first bytes of a block which kind of metafile it holds.
class MfSniffer
{
public:
    enum Kind : uint32_t
    {
        WMF = 0,
        EMF = 1,
        EMF_PLUS = 2, // an EMF whose first record after the header marks EMF+ content
        NONE = 3,
    };
    static unsigned long FileType(unsigned long size, const unsigned char* bytes);
};
