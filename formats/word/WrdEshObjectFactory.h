#pragma once
// Makes the Word forms of shapes, groups and backgrounds and the Word client
// records; everything else as the OfficeArt factory does.
#include "formats/officeart/EshObjectFactory.h"

class WrdEshObjectFactory : public EshObjectFactory
{
public:
    EshObject* createObject(uint16_t type, uint8_t version) const override;
};
