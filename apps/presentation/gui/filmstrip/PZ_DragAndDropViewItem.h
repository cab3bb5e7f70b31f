#pragma once
// A flying icon that pulses in size while it exists and, sent away, flies
// to a point while taking the size of a stored frame, telling an observer
// of its flights. (The filmstrip's drag uses the kit's own icons.)
#include "apps/kit/dragdrop/DragAndDropViewItem.h"

class DragAndDropViewItemAnimationObserver
{
public:
    virtual ~DragAndDropViewItemAnimationObserver() = default;
    virtual void incomingBegan() {}
    virtual void incomingEnded() {}
    virtual void outgoingBegan() {}
    virtual void outgoingEnded() {}
};

class PZ_DragAndDropViewItem : public DragAndDropViewItem
{
public:
    static constexpr const char* kBreathingKey = "breathingAnimation";
    static constexpr double kBreathingDuration = 0.5;
    static constexpr double kOutgoingDuration = 0.5;

    // sourceFrame in window coordinates; only originalFrame's size is used:
    // the size the icon takes when it is sent away.
    static pf::Ref<PZ_DragAndDropViewItem> create(const pf::ImageRef& image, const pg::Rect& sourceFrame,
                                                  const pg::Rect& originalFrame, pf::View* parentView);
    const char* className() const override { return "PZ_DragAndDropViewItem"; }
    void startBreathingAnimation();
    void startOutgoingAnimationFromPointToPoint(pg::Point from, pg::Point to) override;
    void animationStarted(const std::string& key) override;
    void animationStopped(const std::string& key, bool finished) override;
    void setAnimationObserver(const pf::Weak<DragAndDropViewItemAnimationObserver>& o) { m_animationObserver = o; }
    pf::Ref<DragAndDropViewItemAnimationObserver> animationObserver() const { return m_animationObserver.lock(); }

private:
    pg::Rect m_originalFrame;
    pf::Weak<DragAndDropViewItemAnimationObserver> m_animationObserver;
};
