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

    // Optional: a delegate that answers the scroll view's two touch
    // questions says so here; the scroll view then asks it, and counts its
    // own touches as the delegate's content.
    virtual bool answersTouchQuestions() const { return false; }
    // Whether the content gets the touches (no: the scroll view keeps them).
    virtual bool touchesShouldBeginWithEventInContentView(const pf::TouchSet& touches, pf::Event* event,
                                                          pf::View* view)
    {
        (void)touches, (void)event, (void)view;
        return true;
    }
    // Whether scrolling may take the touches back from the content.
    virtual bool touchesShouldCancelInContentView(pf::View* view)
    {
        (void)view;
        return true;
    }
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
    // The touch questions go to the delegate when it answers them; any
    // other scroll view's answers are the platform's.
    bool touchesShouldBegin(const pf::TouchSet& touches, pf::Event* event, pf::View* view) override;
    bool touchesShouldCancelInContentView(pf::View* view) override;
    bool ownTouchesAreContent() const override;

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
