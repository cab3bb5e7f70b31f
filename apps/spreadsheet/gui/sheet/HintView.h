#pragma once
// The bubble that shows a function's signature over the formula bar: a dark
// rounded box with a pointer at its bottom, growing out of the pointer's
// tip when shown and hiding when touched.
#include "platform/ui/PfView.h"

#include <functional>
#include <string>

class HintView : public pf::View
{
public:
    static constexpr double kFontSize = 13.5;
    static constexpr double kPointerWidth = 10;
    static constexpr double kPointerHeight = 5;
    static constexpr double kGrowSeconds = 0.15;

    // The frame's top and height are taken as given; its width is the
    // text's (half of it when the given width is smaller), centred on the
    // given frame's middle and widened by 8 on each side.
    static pf::Ref<HintView> create(const pg::Rect& frame, const std::u16string& hintText, pf::View* parentView);
    const char* className() const override { return "HintView"; }

    void show();
    void hide() { removeFromSuperview(); }
    void setTouchDelegate(const pf::Weak<pf::Object>& d) { m_touchDelegate = d; }
    void setTouchSelector(std::function<void()> s) { m_touchSelector = std::move(s); }

    const std::u16string& text() const { return m_text; }
    pg::Point pinPoint() const { return m_pinPoint; }

    void drawRect(const pg::Rect& r) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;

private:
    pf::View* m_parentView = nullptr;
    std::u16string m_text;
    pg::Point m_pinPoint;
    pf::Weak<pf::Object> m_touchDelegate;
    std::function<void()> m_touchSelector;
};
