#pragma once
#include "platform/controls/PfScrollView.h"
#include "platform/ui/PfLayer.h"

// Hears every touch of a CustomScrollView.
class CustomScrollViewDelegate
{
public:
    virtual ~CustomScrollViewDelegate() = default;
    virtual void touchesBeganWithEvent(const pf::TouchSet& touches, pf::Event* event) = 0;
    virtual void touchesMovedWithEvent(const pf::TouchSet& touches, pf::Event* event) = 0;
    virtual void touchesEndedWithEvent(const pf::TouchSet& touches, pf::Event* event) = 0;
    virtual void touchesCancelledWithEvent(const pf::TouchSet& touches, pf::Event* event) = 0;
};

// A scroll view that neither scrolls nor bounces and hands every touch to
// its touch delegate, for views that read touches themselves.
class CustomScrollView : public pf::ScrollView
{
public:
    static pf::Ref<CustomScrollView> create(const pg::Rect& frame, const pf::Weak<CustomScrollViewDelegate>& d);
    const char* className() const override { return "CustomScrollView"; }
    void setTouchDelegate(const pf::Weak<CustomScrollViewDelegate>& d) { m_touchDelegate = d; }

    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    // The scroll view's own handling is skipped for the second tap of a
    // double tap; the delegate hears the move either way.
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;

private:
    pf::Weak<CustomScrollViewDelegate> m_touchDelegate;
};

// A 23 x 23 layer that fades in over 0.35 s when made and leaves its
// superlayer when released. It draws nothing itself.
class ScrollArrow : public pf::Object, public pf::LayerDelegate
{
public:
    ScrollArrow(pf::View& superview, int arrowStyle);
    ~ScrollArrow() override;
    int arrowStyle() const { return m_arrowStyle; }
    pf::Layer& arrowLayer() const { return *m_arrowLayer; }
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;

private:
    int m_arrowStyle;
    pf::Ref<pf::Layer> m_arrowLayer;
};
