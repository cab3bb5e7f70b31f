#pragma once
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

// The effects a picture may carry, as far as the model keeps them.
// lum: brightness and contrast in thousandths of a percent, -100000..100000.
class PZX_LuminanceEffect : public PZX_Base
{
public:
    int32_t bright = 0;
    int32_t contrast = 0;
};
class PZX_BiLevelEffect : public PZX_Base
{
public:
    uint32_t thresh = 0;
};
class PZX_AlphaModulateFixedEffect : public PZX_Base
{
public:
    PZ_Utils::OptionalImpl<uint32_t> amt;
};
class PZX_AlphaReplaceEffect : public PZX_Base
{
public:
    uint32_t a = 0;
};
class PZX_BlurEffect : public PZX_Base
{
public:
    PZ_Utils::OptionalImpl<uint64_t> rad;
    PZ_Utils::OptionalImpl<bool> grow;
};
class PZX_ColorChangeEffect : public PZX_Base
{
public:
    PZX_ColorChangeEffect() {}
    PZX_ColorChangeEffect(const PZX_ColorChangeEffect& other);
    PZX_ColorChangeEffect& operator=(const PZX_ColorChangeEffect& other);
    PZ_Utils::OptionalImpl<bool> useA;
    boost::shared_ptr<PZX_ColorSpec> clrFrom;
    boost::shared_ptr<PZX_ColorSpec> clrTo;
};

// duotone: the picture drawn by its brightness between two colours, the
// first for black and the second for white.
class PZX_DuotoneEffect : public PZX_Base
{
public:
    PZX_DuotoneEffect() {}
    PZX_DuotoneEffect(const PZX_DuotoneEffect& other);
    PZX_DuotoneEffect& operator=(const PZX_DuotoneEffect& other);
    boost::shared_ptr<PZX_ColorSpec> clr1;
    boost::shared_ptr<PZX_ColorSpec> clr2;
};

// The effects of a blip, by member number: 0 alphaBiLevel, 1 alphaCeiling,
// 2 alphaFloor, 3 never stored, 4 alphaModFix, 5 alphaRepl, 6 biLevel,
// 7 blur, 8 clrChange, 9 the colour of clrRepl, 10 grayscl, 11 duotone,
// 12 lum.
// The flags are only ever stored as true.
class PZX_BaseEffectContainer : public PZX_Base
{
public:
    enum class OptionalMembers {
        alphaBiLevel, alphaCeiling, alphaFloor, reserved, alphaModFix, alphaRepl, biLevel, blur, clrChange,
        replaceColor, grayscl, duotone, lum
    };
    PZ_Utils::CopyableAnyMap<OptionalMembers> effects;
};

// A picture of a fill or a bullet: its effects and the number that the
// package's picture registry gave the picture the blip names (unset when it
// names none that could be found).
class PZX_Blip : public PZX_BaseEffectContainer
{
public:
    PZ_Utils::OptionalImpl<uint32_t> pictureIndex;
    // The picture's size in pixels as its header gives it (PNG and JPEG),
    // 0 when unknown: a tiled picture's tile is that many pixels at the
    // picture's own pixels per inch (96 when it states none), scaled.
    int32_t pixelWidth = 0, pixelHeight = 0;
    double perInchX = 0, perInchY = 0;
};

} // namespace PZX_Engine

namespace PZ_Utils {
#define ZV_EFFECT_MEMBER(N, T)                                                                                         \
    template <>                                                                                                        \
    struct AnyMapHelper<PZX_Engine::PZX_BaseEffectContainer::OptionalMembers, N>                                       \
    {                                                                                                                  \
        typedef T ElementType;                                                                                         \
    };
ZV_EFFECT_MEMBER(0, boost::shared_ptr<PZX_Engine::PZX_BiLevelEffect>)
ZV_EFFECT_MEMBER(1, bool)
ZV_EFFECT_MEMBER(2, bool)
ZV_EFFECT_MEMBER(4, boost::shared_ptr<PZX_Engine::PZX_AlphaModulateFixedEffect>)
ZV_EFFECT_MEMBER(5, boost::shared_ptr<PZX_Engine::PZX_AlphaReplaceEffect>)
ZV_EFFECT_MEMBER(6, boost::shared_ptr<PZX_Engine::PZX_BiLevelEffect>)
ZV_EFFECT_MEMBER(7, boost::shared_ptr<PZX_Engine::PZX_BlurEffect>)
ZV_EFFECT_MEMBER(8, boost::shared_ptr<PZX_Engine::PZX_ColorChangeEffect>)
ZV_EFFECT_MEMBER(9, boost::shared_ptr<PZX_Engine::PZX_ColorSpec>)
ZV_EFFECT_MEMBER(10, bool)
ZV_EFFECT_MEMBER(11, boost::shared_ptr<PZX_Engine::PZX_DuotoneEffect>)
ZV_EFFECT_MEMBER(12, boost::shared_ptr<PZX_Engine::PZX_LuminanceEffect>)
#undef ZV_EFFECT_MEMBER
} // namespace PZ_Utils
} // namespace ORX
