#pragma once
// The laser pointer: a small picture that follows the finger during a
// long press on the slide show, on the device and mirrored on the
// external screen.
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

class LaserPointer : public pf::View
{
public:
    const char* className() const override { return "LaserPointer"; }
    // A pointer on the view (added to it, not moved yet).
    static pf::Ref<LaserPointer> initForView(pf::View& parent);
    void moveTo(pg::Point p);
    void teardown();
    void drawRect(const pg::Rect& r) override;
    bool moved() const { return m_moved; }
    pg::Point currentPoint() const { return m_currentPoint; }

private:
    pf::View* m_parentView = nullptr;
    bool m_moved = false;
    pg::Point m_currentPoint{0, 0};
    pf::ImageRef m_laserImage;
};
