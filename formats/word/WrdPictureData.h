#pragma once
// Walks the data of one picture as it lies in the "Data" stream: the 68-byte
// header, the file name of mapping mode 102, and for mapping modes 100 and
// 102 the OfficeArt records that follow (the shape container, then the blip
// store entries), each read whole with the Word OfficeArt reader, up to the
// header's data size or the end of the bytes.
#include "formats/officeart/EshDrawingListing.h"

#include <cstdint>

class WrdPictureProperties;

struct WrdPictureDataSummary
{
    uint32_t records = 0;     // top-level OfficeArt records walked
    uint32_t nameLength = 0;  // the file name's length (mode 102)
};

// Returns 0, or the code of the CsException that ended the walk (2001 for a
// header or name that does not fit the bytes, -1 for a code of 0).
int32_t WrdWalkPictureData(const unsigned char* data, uint32_t size, WrdPictureProperties& properties,
                           WrdPictureDataSummary& summary, const EshListingCallback& onRecord);
