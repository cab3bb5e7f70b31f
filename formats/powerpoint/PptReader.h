#pragma once
// The interface of the .ppt reader: the common reader operations, then the
// PowerPoint ones (pictures by blip-store entry or number, seeks by persist
// reference and into a shape's client records, the record at the cursor).
#include "formats/common/OcReader.h"

#include <cstdint>

class EshBSE;
class EshBlip;
class PptEshClientContainer;
class PptObjectFactory;

class PptReader : public OcReader
{
public:
    PptReader() {}
    ~PptReader() override;

    // The order of these operations is part of the interface.
    virtual void seek(const EshBSE& entry) = 0;
    // The record a persist reference names.
    virtual void seek(int32_t reference) = 0;
    // The picture with this number (1-based) of the blip store.
    virtual void seek(uint32_t blipNumber) = 0;
    virtual void seek(const PptEshClientContainer& container, uint32_t index) = 0;
    virtual void read(EshBlip& blip) = 0;
    virtual PptObjectFactory& getObjectFactory() = 0;
    virtual uint16_t nextType() const = 0;

    using OcReader::read;
    using OcReader::seek;
};
