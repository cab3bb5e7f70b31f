#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// A picture record of the blip store (record types 0xF018 to 0xF117). The
// unique ids, picture parts and bodies come with the picture reader and
// writer; until then a picture carries its header only.
class EshBlip : public EshAtom
{
public:
    explicit EshBlip(uint16_t type) : EshAtom(type, 0) {}
    explicit EshBlip(const EshHeader& header) : EshAtom(header) {}
};

// JPEG (0xF01D) and PNG (0xF01E) pictures.
class EshBitmapBlip : public EshBlip
{
public:
    explicit EshBitmapBlip(uint16_t type) : EshBlip(type) {}
    explicit EshBitmapBlip(const EshHeader& header) : EshBlip(header) {}

    bool accept(EshVisitor& visitor) override;
};

// Device-independent bitmaps (0xF01F).
class EshDibBlip : public EshBlip
{
public:
    explicit EshDibBlip(uint16_t type) : EshBlip(type) {}
    explicit EshDibBlip(const EshHeader& header) : EshBlip(header) {}

    bool accept(EshVisitor& visitor) override;
};

// EMF (0xF01A), WMF (0xF01B) and PICT (0xF01C) pictures.
class EshMetafileBlip : public EshBlip
{
public:
    explicit EshMetafileBlip(uint16_t type) : EshBlip(type) {}
    explicit EshMetafileBlip(const EshHeader& header) : EshBlip(header) {}

    bool accept(EshVisitor& visitor) override;
};
