#pragma once
// The word-processor screen's hidden text view, through which the
// platform's keyboard and text services work. Shake events that reach it go
// no further. Extra views that the platform adds to it (a correction
// prompt) are handed to the rich-text view, which places them by their
// centre only.
#include "platform/controls/PfTextView.h"

#include <optional>
#include <string>
#include <typeindex>

namespace ORX {
namespace SC_App {

class RichTextView;

class CustomTextView : public pf::TextView
{
public:
    CustomTextView() { doInit(); }
    const char* className() const override { return "CustomTextView"; }

    // The next view added is not yet recorded as the text view's own kind;
    // the view shows no scroll indicators (they would be views added to it).
    void doInit();
    // Also makes the first view added after it the text view's own kind.
    void setText(const std::u16string& text);

    // Not retained.
    void setCorrectViewParent(const pf::Weak<RichTextView>& parent) { m_correctViewParent = parent; }
    RichTextView* correctViewParent() const { return m_correctViewParent.lock().get(); }

    // A keystroke: a tap on the rich-text view that still waits for its
    // count is taken first, so the key lands where the tap puts the caret
    // (this view's text follows the caret). A replacement keeps its range,
    // which names this view's text as it stands.
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;

    void motionBegan(pf::MotionType, pf::Event*) override {}
    void motionEnded(pf::MotionType, pf::Event*) override {}
    void motionCancelled(pf::MotionType, pf::Event*) override {}

    // A view of another kind than the text view's own, added while the text
    // view already holds more than one subview, moves on to the rich-text
    // view, once its insertion here is complete.
    void didCompleteAddingSubview(pf::View* subview) override;

    // The frame filter of a handed view: a zero-sized frame names its
    // centre; any other frame is ignored.
    static void setOnlyZeroFrame(pf::View& view, const pg::Rect& frame);

    bool dummyClassRefresh() const { return m_dummyClassRefresh; }

private:
    pf::Weak<RichTextView> m_correctViewParent;
    std::optional<std::type_index> m_dummyClass;
    bool m_dummyClassRefresh = false;
};

} // namespace SC_App
} // namespace ORX
