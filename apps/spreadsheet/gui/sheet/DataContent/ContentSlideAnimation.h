#pragma once
// What the four insert and delete animations share: layers painted by the
// cell view as the sheet is at their start, one of which slides along a
// three-segment path of 0.5 s ("MoveAnimation") when the operation has
// finished; the object keeps itself alive until the slide ends and then
// removes its layers, uncovering the cell view, which by then shows the
// changed sheet.
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfLayer.h"

#include <vector>

class DataContentTile;

class ContentSlideAnimation : public pf::Object, public pf::LayerDelegate, public pf::AnimationDelegate
{
public:
    static constexpr double kDuration = 0.5;

    ~ContentSlideAnimation() override;
    // The content view's frame origin, added when painting.
    pg::Point offset() const { return m_offset; }
    void setOffset(pg::Point p) { m_offset = p; }
    // Paints every layer now (the sheet before the change).
    void displayNow();
    void startAnimation();
    // The layer added to the content view's layer.
    const pf::Ref<pf::Layer>& rootLayer() const { return m_root; }
    // The layer that slides.
    pf::Layer* movingLayer() const { return m_moving.get(); }
    // Animations start as the layers are built: no implicit ones.
    bool actionForLayer(pf::Layer&, const std::string&, pf::Ref<pf::Animation>& action) override
    {
        action.reset();
        return true;
    }
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    void animationDidStopFinished(pf::Animation& animation, bool finished) override;

protected:
    explicit ContentSlideAnimation(const pf::Ref<DataContentTile>& tile) : m_basicLayer(tile) {}
    // A layer painted by this object, its anchor at its top-left.
    pf::Ref<pf::Layer> paintedLayer(const pg::Rect& frame);
    // The positions the moving layer passes after its current one.
    virtual std::vector<pg::Point> keyframes(pg::Point p) const = 0;
    // Where painting adds the container's origin (the deleting kinds).
    virtual pg::Point containerOrigin() const { return pg::Point{0, 0}; }
    void tearDown();

    pf::Ref<DataContentTile> m_basicLayer;
    pf::Ref<pf::Layer> m_root; // added to the content view's layer
    pf::Ref<pf::Layer> m_moving;
    std::vector<pf::Ref<pf::Layer>> m_painted;
    pg::Point m_offset;
    pf::Ref<pf::Object> m_self; // while the slide runs
};
