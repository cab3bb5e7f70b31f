#pragma once
#include "platform/ui/PfLayer.h"

#include <string>

// Draws the band above the choice wheel into its layer: a grey gradient, the
// parameter's name in bold with a white shadow, and two lines at its top.
class NumberFormatPickerTitle : public pf::Object, public pf::LayerDelegate
{
public:
    NumberFormatPickerTitle() = default;
    // Makes the band's layer over frame, on top of the parent's others, drawn
    // by this object.
    void attach(pf::Layer& parent, const pg::Rect& frame);
    const pf::Ref<pf::Layer>& selectionLayer() const { return m_selectionLayer; }
    const std::u16string& text() const { return m_text; }
    void setText(const std::u16string& text);

    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    // No implicit animations: changes show at once.
    bool actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action) override
    {
        action = nullptr;
        return true;
    }

private:
    pf::Ref<pf::Layer> m_selectionLayer;
    std::u16string m_text;
};
