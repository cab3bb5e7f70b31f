#pragma once
// A saved reader position: the OfficeArt reader's mark and the picture
// reading position.
#include "formats/common/OcMark.h"

#include <cstdint>

class WrdMark : public OcMark
{
public:
    WrdMark() : pictureOffset(-1), pictureDataLeft(-1) {}
    ~WrdMark() override;

    int32_t pictureOffset;
    int32_t pictureDataLeft;
};
