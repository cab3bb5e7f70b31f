#pragma once
#include <cstdint>

#include "formats/officeart/EshContentProperties.h"
#include "formats/officeart/EshPath.h"
#include "formats/officeart/EshQuickTimeData.h"
#include "formats/officeart/EshShapeBase.h"
#include "formats/officeart/EshShapeImageData.h"
#include "formats/officeart/EshShapeProperties.h"
#include "formats/officeart/EshSkew.h"
#include "formats/officeart/EshTextPath.h"

// A shape: its content data, every property group over its primary table
// and its movie data.
class EshShape : public EshShapeBase, public EshContent
{
public:
    enum : uint16_t { Type = 7 };

    EshShape();
    ~EshShape() override;

    bool accept(EshVisitor& visitor) override;

    const EshShapeDefaultsProperties& getShapeDefaultsProperties() const override { return m_properties; }
    EshShapeDefaultsProperties& getShapeDefaultsPropertiesReference() override { return m_properties; }
    const EshShapeDefaultsImageData& getShapeDefaultsImageData() const override { return m_imageData; }
    EshShapeDefaultsImageData& getShapeDefaultsImageDataReference() override { return m_imageData; }

    const EshContentProperties& getContentProperties() const override { return m_properties; }
    EshContentProperties& getContentPropertiesReference() override { return m_properties; }
    const EshContentLocks& getContentLocks() const override { return m_locks; }
    EshContentLocks& getContentLocksReference() override { return m_locks; }

    EshShapeProperties& getShapeProperties() { return m_properties; }
    const EshShapeProperties& getShapeProperties() const { return m_properties; }
    EshShapeLocks& getShapeLocks() { return m_locks; }
    const EshShapeLocks& getShapeLocks() const { return m_locks; }
    EshShapeImageData& getImageData() { return m_imageData; }
    const EshShapeImageData& getImageData() const { return m_imageData; }
    EshTextPath& getTextPath() { return m_textPath; }
    const EshTextPath& getTextPath() const { return m_textPath; }
    EshPath& getPath() { return m_path; }
    const EshPath& getPath() const { return m_path; }
    EshSkew& getSkew() { return m_skew; }
    const EshSkew& getSkew() const { return m_skew; }
    EshQuickTimeData& getQuickTimeData() { return m_quickTimeData; }
    const EshQuickTimeData& getQuickTimeData() const { return m_quickTimeData; }

    // By shape type.
    bool isCallout() const;
    bool isHostControl() const;
    bool isPictureFrame() const;
    bool isLine() const;
    bool isWordArt() const;

    // The on property when the table has it; otherwise the shape type's
    // default from the shape library (a text box is filled and unstroked).
    bool hasFillOn() const;
    bool hasStrokeOn() const;
    // The on property when present, else off.
    bool hasShadowOn() const;

    // How the shape's text meets a box too small for it, where the document
    // the shape came from says so (a .pptx): drawn smaller until it fits,
    // its sizes being already the given share (in 1/100000) of the sizes it
    // fits from, or left to overflow. Kept in memory only: the binary format
    // has no place for it, and a shape read from a .ppt leaves it unset.
    enum class TextFit : uint8_t
    {
        Unset,
        Overflows,
        Shrinks
    };
    void setTextFit(TextFit fit, uint32_t scale = 100000)
    {
        m_textFit = fit;
        m_textFitScale = scale;
    }
    TextFit getTextFit() const { return m_textFit; }
    uint32_t getTextFitScale() const { return m_textFitScale; }

private:
    EshShapeProperties m_properties;
    EshShapeLocks m_locks;
    EshShapeImageData m_imageData;
    EshTextPath m_textPath;
    EshPath m_path;
    EshSkew m_skew;
    EshQuickTimeData m_quickTimeData;
    TextFit m_textFit = TextFit::Unset;
    uint32_t m_textFitScale = 100000;
};
