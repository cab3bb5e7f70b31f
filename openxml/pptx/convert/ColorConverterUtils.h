#pragma once
// Model colours as RGB: a DrawingML colour with its transforms resolved
// against a page's colour map and its theme's colour scheme, or without
// them; and the holder that keeps a colour until its page is known.
#include <boost/shared_ptr.hpp>

#include "foundation/geometry/CsColour.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {
class PZX_ColorMap;
class PZX_ColorScheme;
class PZX_ColorSpec;
}
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_Base;

// What the colours of one page resolve against: its colour map and its
// theme's colour scheme (both outlive the pair).
struct PZX_ColorMapSchemeRefPair
{
    const PZX_Engine::PZX_ColorMap& map;
    const PZX_Engine::PZX_ColorScheme& scheme;
};

class ColorConverterUtils
{
public:
    // Opaque black, the colour of everything that cannot be resolved.
    static CsColour Black();
    // A colour that is not a scheme colour, with its transforms.
    static CsColour AnyNonSchemeToRGB(const PZX_Engine::PZX_ColorSpec& spec);
    // Without a scheme at hand: a scheme colour is opaque black.
    static CsColour PresToRGB(const PZX_Engine::PZX_ColorSpec& spec);
    // Any colour. A scheme colour goes through the map to a slot of the
    // scheme; the slot's colour takes its own transforms first, then the
    // referring colour's. phClr (a style's placeholder never replaced) is
    // opaque black without transforms; an empty slot is opaque black.
    static CsColour AnyToRGB(const PZX_Engine::PZX_ColorScheme& scheme, const PZX_Engine::PZX_ColorMap& map,
                             const PZX_Engine::PZX_ColorSpec& spec);
};

// A model colour and the RGB colour it resolves to once its page is known;
// opaque black and unresolved until Postprocess. Copies clone the colour.
class PptColorWrapper : public PZX_Base
{
public:
    PptColorWrapper();
    explicit PptColorWrapper(const PZX_Engine::PZX_ColorSpec& spec);
    PptColorWrapper(const PptColorWrapper& other);
    PptColorWrapper& operator=(const PptColorWrapper& other);
    ~PptColorWrapper() override;

    // With a pair, AnyToRGB; without, PresToRGB. A wrapper without a colour
    // stays as it is.
    void Postprocess(PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> pair);
    // With override the colour becomes a clone of spec; without, only when
    // the wrapper has none. The resolved colour is left for Postprocess.
    void Merge(const PZX_Engine::PZX_ColorSpec& spec, bool override);

    const CsColour& GetColor() const { return m_color; }
    bool IsResolved() const { return m_resolved; }
    const PZX_Engine::PZX_ColorSpec* GetSpec() const { return m_spec.get(); }

private:
    boost::shared_ptr<PZX_Engine::PZX_ColorSpec> m_spec;
    CsColour m_color;
    bool m_resolved = false;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
