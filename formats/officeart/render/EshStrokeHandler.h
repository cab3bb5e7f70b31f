#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/geometry/CsColour.h"

class EshColorScheme;
class EshRendererContext;
class EshShape;
class EshStroke;
class MfGdiIDeviceDriver;

// Sets up the component lines of a compound line (double, thick-thin,
// thin-thick, triple) one after another: the pen of each and the margin
// that moves the outline outward or inward. The caller draws each one.
class EshStrokeHandler : public ChAutoPointable
{
public:
    EshStrokeHandler(const EshShape& shape, MfGdiIDeviceDriver& driver, const EshColorScheme& scheme);
    ~EshStrokeHandler() override {}

    void useColor(const CsColour& colour)
    {
        m_useColour = true;
        m_colour = colour;
    }
    bool hasMore() const { return m_strokeOn && m_pass < count(); }
    void setUp(EshRendererContext& ctx);

    // Styles 0 to 4; any other style is drawn as one line of full width.
    static const uint8_t s_bFancyLineCount[5];
    static const double s_dFancyLineWeight[5][3];
    static const double s_dFancyLineDelta[5][3];

private:
    uint8_t count() const;
    double weight() const;
    double delta() const;
    bool known() const { return m_lineStyle >= 0 && m_lineStyle <= 4; }

    bool m_strokeOn;
    uint8_t m_pass;
    const EshShape& m_shape;
    const EshStroke& m_line;
    int32_t m_lineStyle;
    MfGdiIDeviceDriver& m_driver;
    const EshColorScheme& m_scheme;
    bool m_useColour;
    CsColour m_colour;
};
