#pragma once
#include <cstdint>

#include "formats/officeart/EshBackgroundProperties.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshFill.h"

// The background shape of a slide or page.
class EshBackground : public EshContentBase
{
public:
    enum : uint16_t { Type = 12 };

    EshBackground();
    ~EshBackground() override;

    bool accept(EshVisitor& visitor) override;

    // Property colours take the background fill's colours: 0xF0 the fill
    // colour (else white), 0xF5 the fill back colour, 0xF7 the fill colour
    // while the fill is on; CsException 1009 for anything else or for a
    // colour the fill cannot give. Other kinds resolve as in the base.
    void resolveColor(CsColour& out, const EshColor& color, const EshColorScheme& scheme) const override;

    EshBackgroundPropertiesImpl& getProperties() { return m_properties; }
    const EshBackgroundPropertiesImpl& getProperties() const { return m_properties; }
    EshFill& getFill() { return m_fill; }
    const EshFill& getFill() const { return m_fill; }

private:
    EshBackgroundPropertiesImpl m_properties;
    EshFill m_fill;
    mutable int m_colorChainDepth;
};
