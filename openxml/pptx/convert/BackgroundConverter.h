#pragma once
// A page's background as one fill provider: its own fill or a background
// style of its theme with the reference's colour, merged along master,
// layout and slide, resolved against the page's colours.
#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/FillConverter.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {
class PZX_ColorMap;
class PZX_ColorScheme;
class PZX_CommonSlide;
class PZX_FormatScheme;
class PZX_SlideBackground;
}
namespace PZX_Engine_Conv {

class PptBackgroundInfoProvider : public PZX_Base
{
public:
    // The background's fill; none when it has no fill.
    virtual PZ_Utils::OptionalConst<const PptFillInfoProvider> GetFillInfoProvider() const = 0;
};

class PptBackgroundInfoProviderImpl : public PptBackgroundInfoProvider
{
public:
    // The background against the theme's style matrix (null: the theme has
    // none, so a style reference finds nothing). The model is not changed:
    // a reference's colour replaces phClr in a copy of the style.
    PptBackgroundInfoProviderImpl(PZ_Utils::OptionalConst<const PZX_Engine::PZX_SlideBackground> background,
                                  const PZX_Engine::PZX_FormatScheme* formatScheme);
    PptBackgroundInfoProviderImpl(const PptBackgroundInfoProviderImpl& other);
    PptBackgroundInfoProviderImpl& operator=(const PptBackgroundInfoProviderImpl& other);

    PZ_Utils::OptionalConst<const PptFillInfoProvider> GetFillInfoProvider() const override;
    PZ_Utils::OptionalConst<const PptFillInfoProviderImpl> GetFillInfoProviderImpl() const { return m_fill.get(); }
    // The fill and the colour map each as a whole: with override when
    // other's is set, without when this one's is not.
    void Merge(const PptBackgroundInfoProviderImpl& other, bool override);
    void SetColorMap(const PZX_Engine::PZX_ColorMap* map) { m_map = map; }
    const PZX_Engine::PZX_ColorMap* GetColorMap() const { return m_map; }
    // Resolves the fill's colours with the provider's colour map (none set:
    // the standard map).
    void Postprocess(const PZX_Engine::PZX_ColorScheme& scheme);

private:
    boost::shared_ptr<PptFillInfoProviderImpl> m_fill;
    const PZX_Engine::PZX_ColorMap* m_map = nullptr;
};

namespace BackgroundConverterUtils {
// The background a page shows, resolved: its own, else its layout's, else
// its master's (a slide, a layout or a master), else the model's default
// (a solid fill of bg1); the colours through the page's own colour map and
// its master's theme. Null when the page's theme has no colour scheme.
boost::shared_ptr<PptBackgroundInfoProviderImpl> GetPageBackground(const PZX_Engine::PZX_CommonSlide& page);
// Whether the page itself gives a background with a fill.
bool HasOwnBackground(const PZX_Engine::PZX_CommonSlide& page);
} // namespace BackgroundConverterUtils

} // namespace PZX_Engine_Conv
} // namespace ORX
