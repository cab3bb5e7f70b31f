#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfLayer.h"

class ToolboxColorPickerSelection;

// The layer value that leads from a layer to its SelectionLayer, and the
// animation value that names the swatch to discard when the animation
// stops. Values hold no objects here: both carry the SelectionLayer's
// serial number, which the selection object looks up.
extern const char* const SelectionLayerInstanceKey;
extern const char* const PreviousSelectionLayerKey;

// One layer of the colour grid's selection (the frame or a swatch) with the
// colour it fills with. Releasing it takes its layer out of its parent.
class SelectionLayer : public pf::Object
{
public:
    explicit SelectionLayer(pf::LayerDelegate* delegate);
    ~SelectionLayer() override;
    const pf::Ref<pf::Layer>& layer() const { return m_layer; }
    const pf::Color& color() const { return m_color; }
    void setColor(const pf::Color& c) { m_color = c; }
    uint64_t serial() const { return m_serial; }
    // Forgets the delegate and the instance key; stops the animations.
    void reset();

private:
    pf::Ref<pf::Layer> m_layer;
    pf::Color m_color{0, 0, 0, 1};
    uint64_t m_serial;
};

// The grid's selection highlight: a frame sliding from cell to cell over a
// swatch of the chosen colour that fades in, while a swatch of the previous
// colour slides along beneath and goes when the frame's slide stops.
class ToolboxColorPickerSelection : public pf::Object, public pf::LayerDelegate
{
public:
    static pf::Ref<ToolboxColorPickerSelection> createWithLayer(pf::Layer& parent);
    ~ToolboxColorPickerSelection() override;

    // Both layers' size (truncated to whole points), their images stretched
    // to it.
    void setSize(pf::Size size);
    void showSelection(bool show);
    // The first placement shows at once; later ones slide for 0.2 s.
    void setPositionAndColor(pg::Point point, const pf::Color& colour);

    const pf::Ref<SelectionLayer>& selectionLayer() const { return m_selectionLayer; }
    const pf::Ref<SelectionLayer>& backgroundLayer() const { return m_backgroundLayer; }
    const std::vector<pf::Ref<SelectionLayer>>& layersPool() const { return m_pool; }
    const pf::ImageRef& selectedCellShadow() const { return m_frameImage; }
    const pf::ImageRef& selectedCellMask() const { return m_maskImage; }

    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    // No implicit animations for any key.
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;
    void animationDidStopFinished(pf::Animation& animation, bool finished);

    ToolboxColorPickerSelection() = default;

private:
    void loadImages(pf::Size size);
    SelectionLayer* selectionLayerOf(const pf::Layer& layer) const;

    pf::Ref<SelectionLayer> m_backgroundLayer, m_selectionLayer;
    pf::ImageRef m_frameImage, m_maskImage;
    std::vector<pf::Ref<SelectionLayer>> m_pool;
    pf::Ref<pf::AnimationDelegate> m_animationDelegate;
};
