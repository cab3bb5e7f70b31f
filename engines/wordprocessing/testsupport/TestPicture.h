#pragma once
// A one-pixel picture for tests that insert, remove and bring back pictures.
#include "engines/wordprocessing/model/SC_PictureData.h"

namespace zvwp {

struct TestPicture : ORX::SCEngine::SC_PictureData
{
    void reset() override {}
    int32_t getBlipType() const override { return 6; }
    uint32_t getNumBytes() override { return 1; }
    uint32_t getWidth() override { return 1; }
    uint32_t getHeight() override { return 1; }
    const unsigned char* getData() override { return &byte; }
    unsigned char byte = 7;
};

} // namespace zvwp
