/*
 * Gives the shape defaults their storage: the painting groups come from EshShapeBase, and the two
 * groups added here answer its pure virtual getters, so code holding only the base reaches them.
 */
#pragma once
#include <cstdint>

#include "formats/officeart/EshBackgroundProperties.h"
#include "formats/officeart/EshShapeBase.h"
#include "formats/officeart/EshShapeImageData.h"

// The shape defaults of a drawing group: the properties a new shape starts
// with.
class EshShapeDefaults : public EshShapeBase
{
public:
    enum : uint16_t { Type = 4 };

    EshShapeDefaults();
    ~EshShapeDefaults() override;

    bool accept(EshVisitor& visitor) override;

    const EshShapeDefaultsProperties& getShapeDefaultsProperties() const override { return m_properties; }
    EshShapeDefaultsProperties& getShapeDefaultsPropertiesReference() override { return m_properties; }
    const EshShapeDefaultsImageData& getShapeDefaultsImageData() const override { return m_imageData; }
    EshShapeDefaultsImageData& getShapeDefaultsImageDataReference() override { return m_imageData; }

private:
    // Both groups receive the address of m_data, which as a base member is built before them.
    EshShapeDefaultsPropertiesImpl m_properties;
    EshShapeDefaultsImageData m_imageData;
};
