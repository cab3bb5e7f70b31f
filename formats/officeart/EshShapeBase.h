#pragma once
#include <cstdint>

#include "formats/officeart/EshCallout.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshExtrusion.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshShadow.h"
#include "formats/officeart/EshStroke.h"
#include "formats/officeart/EshTextBox.h"

class EshShapeDefaultsImageData;
class EshShapeDefaultsProperties;

// What shapes and the shape defaults share: the painting groups over the
// primary table, and the resolution of colours that refer to the shape's own
// fill, line and shadow colours.
class EshShapeBase : public EshContentBase
{
public:
    explicit EshShapeBase(uint16_t kind);
    ~EshShapeBase() override;

    virtual const EshShapeDefaultsProperties& getShapeDefaultsProperties() const = 0;
    virtual EshShapeDefaultsProperties& getShapeDefaultsPropertiesReference() = 0;
    virtual const EshShapeDefaultsImageData& getShapeDefaultsImageData() const = 0;
    virtual EshShapeDefaultsImageData& getShapeDefaultsImageDataReference() = 0;

    using EshContentBase::resolveColor;
    // Property colours take the colour of the fill (the given one, else the
    // shape's own), line or shadow, resolve it in turn and apply their
    // adjustment; every other kind resolves as in the base. CsException 1009
    // for a property index without a meaning (or a circle of references).
    virtual void resolveColor(CsColour& out, const EshColor& color, const EshColorScheme& scheme,
                              const EshFill* fill) const;

    EshTextBox& getTextBox() { return m_textBox; }
    const EshTextBox& getTextBox() const { return m_textBox; }
    EshFill& getFill() { return m_fill; }
    const EshFill& getFill() const { return m_fill; }
    EshStroke& getStroke() { return m_stroke; }
    const EshStroke& getStroke() const { return m_stroke; }
    EshShadow& getShadow() { return m_shadow; }
    const EshShadow& getShadow() const { return m_shadow; }
    EshExtrusion& getExtrusion() { return m_extrusion; }
    const EshExtrusion& getExtrusion() const { return m_extrusion; }
    EshCallout& getCallout() { return m_callout; }
    const EshCallout& getCallout() const { return m_callout; }

private:
    EshTextBox m_textBox;
    EshFill m_fill;
    EshStroke m_stroke;
    EshShadow m_shadow;
    EshExtrusion m_extrusion;
    EshCallout m_callout;
    mutable int m_colorChainDepth;
};
