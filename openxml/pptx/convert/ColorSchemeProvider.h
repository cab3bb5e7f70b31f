#pragma once
// A page's theme colours as the eight colours of a .ppt colour scheme.
#include <cstdint>

#include "foundation/geometry/CsColour.h"
#include "openxml/pptx/model/PZX_Base.h"

class PptColorSchemeAtom;

namespace ORX {
namespace PZX_Engine {
class PZX_ColorMap;
class PZX_ColorScheme;
}
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_Base;

class ColorSchemeConverterUtils
{
public:
    // The .ppt scheme colours in record order: 0 background, 1 text and
    // lines, 2 shadows, 3 title text, 4 fills, 5 accent, 6 accent and
    // hyperlink, 7 accent and followed hyperlink.
    static const uint32_t PptColorCount = 8;
    // The DrawingML scheme colour (a PZX_SchemeColor value, to be resolved
    // through the page's colour map) that supplies a .ppt scheme colour:
    // bg1, tx1, bg2, tx2, accent1, accent2, hlink, folHlink; -1 past 7.
    // Going through the map keeps text that sets no colour readable on the
    // background whichever way the page maps light and dark.
    static int PptToPptx(uint32_t pptColor);
};

class PptColorSchemeInfoProvider : public PZX_Base
{
public:
    virtual CsColour GetBackground() const = 0;
    virtual CsColour GetTextAndLines() const = 0;
    virtual CsColour GetShadows() const = 0;
    virtual CsColour GetTitleText() const = 0;
    virtual CsColour GetFills() const = 0;
    virtual CsColour GetAccent() const = 0;
    virtual CsColour GetAccentAndHyperlink() const = 0;
    virtual CsColour GetAccentAndFollowedHyperlink() const = 0;
    // The getter of .ppt colour 0 to 7; opaque black for any other.
    virtual CsColour GetColor(uint32_t pptColor) const = 0;
};

// Over a theme's scheme and a page's colour map, both outliving it.
class PptColorSchemeInfoProviderImpl : public PptColorSchemeInfoProvider
{
public:
    PptColorSchemeInfoProviderImpl(const PZX_Engine::PZX_ColorScheme& scheme, const PZX_Engine::PZX_ColorMap& map)
        : m_scheme(&scheme), m_map(&map)
    {
    }

    CsColour GetBackground() const override { return Resolve(0); }
    CsColour GetTextAndLines() const override { return Resolve(1); }
    CsColour GetShadows() const override { return Resolve(2); }
    CsColour GetTitleText() const override { return Resolve(3); }
    CsColour GetFills() const override { return Resolve(4); }
    CsColour GetAccent() const override { return Resolve(5); }
    CsColour GetAccentAndHyperlink() const override { return Resolve(6); }
    CsColour GetAccentAndFollowedHyperlink() const override { return Resolve(7); }
    CsColour GetColor(uint32_t pptColor) const override;

private:
    CsColour Resolve(uint32_t pptColor) const;

    const PZX_Engine::PZX_ColorScheme* m_scheme;
    const PZX_Engine::PZX_ColorMap* m_map;
};

// The eight colours of the provider into the atom, opaque.
void FillColorSchemeAtom(const PptColorSchemeInfoProvider& provider, PptColorSchemeAtom& atom);

} // namespace PZX_Engine_Conv
} // namespace ORX
