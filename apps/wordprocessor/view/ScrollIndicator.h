#pragma once
// The rich-text view's own scroll indicators: a half-transparent black
// capsule in a layer over the parent view, placed from the position and
// length the rich-text view gives as fractions of the parent's height
// (vertical) or width (horizontal).
#include "platform/ui/PfLayer.h"

namespace pf {
class View;
}

namespace ORX {
namespace SC_App {

// What the indicators ask of the rich-text view: position and length of
// the visible part as fractions.
class ScrollIndicatorSource
{
public:
    virtual ~ScrollIndicatorSource() {}
    virtual void updateScrollIndicator(float& position, float& length) = 0;
    virtual void updateHorisontalScrollIndicator(float& position, float& length) = 0;
};

class ScrollIndicator : public pf::LayerDelegate
{
public:
    // Hidden (opacity 0) but placed; neither view is owned.
    ScrollIndicator(pf::View& parent, ScrollIndicatorSource& source);
    ~ScrollIndicator() override;
    ScrollIndicator(const ScrollIndicator&) = delete;
    ScrollIndicator& operator=(const ScrollIndicator&) = delete;

    // Places the capsule from the source's fractions.
    virtual void update();
    void show();
    void hide();
    bool isHidden() const { return m_hidden; }
    const pf::Ref<pf::Layer>& indicatorLayer() const { return m_layer; }

    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    // No implicit animation: frame and opacity changes take effect at once.
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;

protected:
    // For the subclass: the layer is made here, updated by the subclass.
    ScrollIndicator(pf::View& parent, ScrollIndicatorSource& source, bool horizontal);

    pf::View& m_parent;
    ScrollIndicatorSource& m_source;
    pf::Ref<pf::Layer> m_layer;
    bool m_hidden = true;
};

class HorisontalScrollIndicator : public ScrollIndicator
{
public:
    HorisontalScrollIndicator(pf::View& parent, ScrollIndicatorSource& source);
    void update() override;
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
};

} // namespace SC_App
} // namespace ORX
