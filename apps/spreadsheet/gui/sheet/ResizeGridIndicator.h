#pragma once
// The line a row or column heading shows over the sheet view while the user
// drags a row or column boundary: a 3-point strip of dashes across the whole
// sheet view with two arrows that fly out from it when it appears. Style 1
// is a vertical line (a column boundary moving sideways), style 2 a
// horizontal one (a row boundary moving up and down). The indicator is a
// plain object; its layers live in the owner's layer until it dies.
#include "platform/ui/PfColor.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfView.h"

#include <optional>

class ResizeGridIndicator : public pf::Object, public pf::LayerDelegate
{
public:
    enum Style
    {
        kVertical = 1,
        kHorizontal = 2
    };
    // The strip goes into the owner's layer at the point (in the owner's
    // coordinates): x for a vertical line, y for a horizontal one.
    static pf::Ref<ResizeGridIndicator> create(pf::View& owner, int style, pg::Point position);
    ResizeGridIndicator() = default;
    ~ResizeGridIndicator() override;

    // The strip's left edge (vertical) or top edge (horizontal).
    float position() const;
    void setPosition(float p);
    int style() const { return m_style; }
    float weight() const { return m_weight; }
    void setWeight(float w) { m_weight = w; }
    // Drawing needs a colour: the headings give colour 18 of the sheet
    // view's table. Setting it redraws the strip.
    const std::optional<pf::Color>& color() const { return m_color; }
    void setColor(const pf::Color& c);

    pf::Layer& dashedLineLayer() const { return *m_dashedLineLayer; }
    pf::Layer& forwardArrowLayer() const { return *m_forwardArrowLayer; }
    pf::Layer& reverseArrowLayer() const { return *m_reverseArrowLayer; }

    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    // No implicit animations: the strip follows the finger at once.
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;

    static const pg::Rgba kArrowFill;
    static const pg::Rgba kArrowStroke;
    static const pg::Rgba kGloss;

private:
    void drawStrip(pg::Context& c);
    void drawArrow(pf::Layer& layer, pg::Context& c);

    int m_style = 0;
    float m_weight = 0;
    std::optional<pf::Color> m_color;
    pf::Weak<pf::View> m_owner;
    pf::Ref<pf::Layer> m_dashedLineLayer;
    pf::Ref<pf::Layer> m_forwardArrowLayer;
    pf::Ref<pf::Layer> m_reverseArrowLayer;
};
