#pragma once
#include "apps/wordprocessor/view/RichTextView.h"

namespace ORX {
namespace SC_App {

// The phone screen's rich-text view: a turn of the screen counts as a
// gesture under way, so that nothing (a timer's autosave) interrupts it.
class rOza_RichTextView : public RichTextView
{
public:
    const char* className() const override { return "rOza_RichTextView"; }
    bool isInActiveState() const override
    {
        if (RichTextView::isInActiveState())
            return true;
        RichTextViewController* controller = viewController();
        return controller && controller->isRotation();
    }
};

} // namespace SC_App
} // namespace ORX
