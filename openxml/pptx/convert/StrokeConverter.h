#pragma once
// Model lines in OfficeArt terms: fill, dash, join, arrowheads, weight, cap
// and compound style, merged along the inheritance chain, resolved against
// a page's colours and written into a shape's line.
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/FillConverter.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

class EshStroke;
template <class T>
class EshTablePropVal;

namespace ORX {
namespace PZX_Engine {
class PZX_LineProps;
}
namespace PZX_Engine_Conv {

class PptStrokeInfoProvider : public PZX_Base
{
public:
    virtual void Apply(EshStroke& stroke) const = 0;
};

class PptStrokeInfoProviderImpl : public PptStrokeInfoProvider
{
public:
    PptStrokeInfoProviderImpl() {}
    PptStrokeInfoProviderImpl(const PptStrokeInfoProviderImpl& other);
    PptStrokeInfoProviderImpl& operator=(const PptStrokeInfoProviderImpl& other);
    ~PptStrokeInfoProviderImpl() override;

    // The line fill first (no fill turns the line off), then dash, join,
    // arrowheads, weight, cap and line style; what is not set leaves the
    // stroke as it is.
    void Apply(EshStroke& stroke) const override;
    // The line fill merges member by member, the preset-dash flag only with
    // override, every other member as a whole.
    void Merge(const PptStrokeInfoProviderImpl& other, bool override);
    void SetCapStyle(int32_t cap) { m_cap.Set(cap); }
    // Whether the line has a fill that draws it (any but no fill).
    bool IsFillSet() const;

    boost::shared_ptr<PptFillInfoProviderImpl> m_fill;
    bool m_presetDash = true;
    PZ_Utils::OptionalImpl<int32_t> m_dashStyle;
    boost::shared_ptr<EshTablePropVal<int32_t>> m_customDash;
    PZ_Utils::OptionalImpl<int32_t> m_join;
    PZ_Utils::OptionalImpl<int32_t> m_miterLimit;
    PZ_Utils::OptionalImpl<int32_t> m_startArrow, m_startArrowWidth, m_startArrowLength;
    PZ_Utils::OptionalImpl<int32_t> m_endArrow, m_endArrowWidth, m_endArrowLength;
    // EMU.
    PZ_Utils::OptionalImpl<int32_t> m_weight;
    PZ_Utils::OptionalImpl<int32_t> m_cap;
    PZ_Utils::OptionalImpl<int32_t> m_lineStyle;
    bool m_postprocessed = false;
};

class PptStrokeInfoConverter
{
public:
    static boost::shared_ptr<PptStrokeInfoProviderImpl> Convert(const PZX_Engine::PZX_LineProps& line);
    static void Postprocess(PptStrokeInfoProviderImpl& provider, const PZX_ColorMapSchemeRefPair& pair);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
