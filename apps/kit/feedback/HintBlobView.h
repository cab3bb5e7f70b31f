#pragma once
#include <string>

#include "platform/runtime/PfObject.h"
#include "platform/ui/PfView.h"

// A speech bubble with a short hint above a point, its tail (the pin) at
// its lower edge: it grows out of the pin when shown, can bob to draw
// attention, and reports a tap to a target.
class HintBlobView : public pf::View
{
public:
    // The bubble's frame from the rect and the text (wrapped at half its
    // one-line width when the rect is narrower, growing upward).
    static pf::Ref<HintBlobView> create(const pg::Rect& rect, const std::u16string& text, pf::View* parentView);
    // Sized to the text, its pin at the point.
    static pf::Ref<HintBlobView> createWithOrigin(pg::Point point, const std::u16string& text, int pinType,
                                                  pf::View* parentView);
    ~HintBlobView() override;
    const char* className() const override { return "HintBlobView"; }

    const std::u16string& text() const { return m_text; }
    pg::Point pinPoint() const { return m_pinPoint; }
    // 0: tail near the left edge, 1: centred, 2: near the right edge.
    int pinType() const { return m_pinType; }
    void setPinType(int t)
    {
        m_pinType = t;
        setNeedsDisplay();
    }
    // The target and call of a tap; nothing when unset or the target is gone.
    void setTouchTarget(const pf::Action& action) { m_touch = action; }
    bool isDancing() const { return m_dancing; }

    void show();
    void hide();
    void dance();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void drawRect(const pg::Rect& r) override;

    // The bubble's frame for a rect, text and parent (for the tests).
    static pg::Rect frameForText(const pg::Rect& rect, const std::u16string& text, const pf::View* parentView);
    // The tail's x in the bubble's own coordinates.
    double tipX() const;

private:
    void startDance();

    pf::View* m_parentView = nullptr;
    std::u16string m_text;
    pg::Point m_pinPoint;
    pf::Action m_touch;
    int m_pinType = 1;
    bool m_dancing = false;
    pf::Ref<pf::View> m_keepUntilShown;
};

// A view whose layer is a replicator layer, for repeated copies of one
// sublayer.
class ReplicationView : public pf::View
{
public:
    const char* className() const override { return "ReplicationView"; }
    pf::ReplicatorLayer& replicatorLayer() { return static_cast<pf::ReplicatorLayer&>(layer()); }

protected:
    pf::Ref<pf::Layer> layerClass() const override { return pf::ReplicatorLayer::create(); }
};
