/*
 * Tells the platform's own subviews from foreign ones by type: setText arms a flag, the next
 * subview added gives the known kind, and later ones of another kind can move to the rich-text
 * view. Keystrokes settle that view's waiting tap before the base class edits. The parent is held
 * weakly; without it, subviews stay here and keys go straight to the base class.
 */
#include "apps/wordprocessor/view/CustomTextView.h"

#include "apps/wordprocessor/view/RichTextView.h"

#include <typeinfo>

namespace ORX {
namespace SC_App {

void CustomTextView::doInit()
{
    m_dummyClassRefresh = false;
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

void CustomTextView::setText(const std::u16string& text)
{
    // Set before the base call, so a subview added during that call is already the one recorded.
    if (!m_dummyClassRefresh)
        m_dummyClassRefresh = true;
    pf::TextView::setText(text);
}

void CustomTextView::insertText(const std::u16string& text)
{
    if (RichTextView* view = correctViewParent())
        view->takePendingTap();
    pf::TextView::insertText(text);
}

void CustomTextView::deleteBackward()
{
    if (RichTextView* view = correctViewParent())
        view->takePendingTap();
    pf::TextView::deleteBackward();
}

void CustomTextView::didCompleteAddingSubview(pf::View* subview)
{
    pf::TextView::didCompleteAddingSubview(subview);
    if (!subview || subview->superview() != this)
        return;
    const std::type_index kind(typeid(*subview));
    // The count before this view came.
    const size_t before = subviews().size() - 1;
    const pf::Ref<RichTextView> parent = m_correctViewParent.lock();
    // With two subviews already here, before is 2 and a third may move; with one, it stays.
    if (before > 1 && !m_dummyClassRefresh && m_dummyClass && kind != *m_dummyClass && parent)
    {
        const pf::Ref<pf::View> handed = std::static_pointer_cast<pf::View>(subview->shared_from_this());
        parent->setCorrectView(handed);
        handed->setFrameFilter(&CustomTextView::setOnlyZeroFrame);
        parent->addSubview(handed);
        return;
    }
    if (m_dummyClassRefresh)
    {
        m_dummyClass = kind;
        m_dummyClassRefresh = false;
    }
}

void CustomTextView::setOnlyZeroFrame(pf::View& view, const pg::Rect& frame)
{
    if (frame.w == 0 && frame.h == 0)
        view.setCenter(pg::Point{frame.x, frame.y});
}

} // namespace SC_App
} // namespace ORX
