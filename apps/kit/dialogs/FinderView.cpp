/*
 * Builds a find bar, slides or fades it in and out, and passes searches and arrow presses to a
 * weakly held delegate. A slide sets a start frame, animates to an end frame and finishes in
 * slideFinished or hideFinished, while the fades finish inside their own completions. Hiding also
 * takes the bar out of its superview, and showing does not put it back, so the owner adds it again
 * before the next show. Delegate calls are first checked by name through responds(). A search
 * enables the arrows and an edit disables them.
 */
#include "apps/kit/dialogs/FinderView.h"

#include <cmath>

#include "apps/kit/drawing/GuiUtilities.h"
#include "platform/controls/PfButton.h"
#include "platform/store/PfCoder.h"

namespace {
const double kSlide = double(0.3f);
const char* const kSearchKey = "currentSearchString";
} // namespace

pf::Ref<FinderView> FinderView::create(const pg::Rect& frame, const pf::ImageRef& previousImage,
                                       const pf::ImageRef& nextImage)
{
    pf::Ref<FinderView> f = pf::make<FinderView>();
    f->setFrame(frame);
    // The 32-point controls sit 3 points below the middle, on a whole point: a height of 45 gives
    // 22.5 - 16 + 3 = 9.5, cut to 9.
    const double w = frame.w, y = std::floor(frame.h * 0.5 - 16 + 3);
    f->setBackgroundColor(pf::Color{0.2, 0.2, 0.3, 1});
    pf::Ref<pf::Object> self = f;
    auto makeButton = [&](const pg::Rect& r, const pf::ImageRef& image, void (FinderView::*press)()) {
        pf::Ref<pf::Button> b = pf::Button::buttonWithType(pf::Button::Type::Custom);
        b->setFrame(r);
        b->setShowsTouchWhenHighlighted(true);
        // There is nothing to step through yet; searchBarSearchButtonClicked enables both arrows.
        b->setEnabled(false);
        if (image)
            b->setImage(GuiUtilities::GetShadowedImage(image), pf::ControlStateNormal);
        b->addTarget(self, "press", [press](pf::Object& t, pf::Control&, pf::Event*) {
            (static_cast<FinderView&>(t).*press)();
        }, pf::ControlEventTouchUpInside);
        f->addSubview(b);
        return b;
    };
    f->m_previousButton = makeButton(pg::Rect{12, y, 22, 32}, previousImage, &FinderView::previousButtonPressed);
    f->m_nextButton = makeButton(pg::Rect{w - 22 - 12, y, 22, 32}, nextImage, &FinderView::nextButtonPressed);
    // In a bar 320 wide this spans 39 to 281, between arrows that end at 34 and start at 286, so 5
    // points stay free on each side.
    f->m_searchBackground = pf::View::create(pg::Rect{39, y, w - 44 - 34, 32});
    f->m_searchBackground->setClipsToBounds(true);
    f->m_searchBackground->setBackgroundColor(pf::Color::clear());
    f->m_searchBackground->setOpaque(false);
    f->m_searchField = pf::make<pf::SearchBar>();
    // The field is far taller than its 32-point holder, which shows just the strip from 93 to 125,
    // close to the field's middle. The holder's clipping hides the rest, so it has to stay on.
    f->m_searchField->setFrame(pg::Rect{0, -93, f->m_searchBackground->bounds().w, 219});
    f->m_searchField->setDelegate(pf::Weak<pf::SearchBarDelegate>(f));
    f->m_searchBackground->addSubview(f->m_searchField);
    f->addSubview(f->m_searchBackground);
    f->setHidden(true);
    return f;
}

std::u16string FinderView::searchingString() const
{
    return m_searchField->text();
}

void FinderView::setSearchingString(const std::u16string& s)
{
    m_searchField->setText(s);
}

bool FinderView::canHideKeyboard()
{
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    return !d || !d->responds("finderViewCanHideKeyboard") || d->finderViewCanHideKeyboard();
}

void FinderView::addLine()
{
    // Without a view to slide from there is no edge to mark, and no line is added.
    pf::Ref<pf::View> v = m_viewToShowingBelow.lock();
    if (!v)
        return;
    if (!m_thinkView)
    {
        m_thinkView = pf::View::create();
        m_thinkView->setBackgroundColor(pf::Color{0.42, 0.52, 0.65, 1});
    }
    // The line takes the view's last point, in the view's own coordinates. The view is created
    // once and reused for later slides.
    const pg::Rect vb = v->bounds();
    m_thinkView->setFrame(pg::Rect{0, vb.h - 1, vb.w, 1});
    v->addSubview(m_thinkView);
}

void FinderView::showBelowView(pf::View* view)
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    // The delegate hears this before the frame and superview are read, so changes it makes to
    // either are taken into account.
    if (d && d->responds("finderViewWillShown"))
        d->finderViewWillShown();
    // Only a weak reference is kept. A view that no reference owns yields null here and is treated
    // like no view at all.
    m_viewToShowingBelow = view ? std::static_pointer_cast<pf::View>(view->weak_from_this().lock()) : nullptr;
    pf::Ref<pf::View> v = m_viewToShowingBelow.lock();
    pg::Rect from = frame(), to = frame();
    if (v)
    {
        // A view ending at 44 and a bar 40 high give a slide from y = 4 to y = 43, one point over
        // the view's edge. The sum mixes two frames, so the bar and the view need the same
        // superview. Without a view the same bar goes from -40 to 0.
        const double maxY = v->frame().y + v->frame().h;
        from.y = maxY - from.h;
        to.y = maxY - 1;
    }
    else
    {
        from.y = -from.h;
        to.y = 0;
    }
    setFrame(from);
    if (superview())
        superview()->bringSubviewToFront(this);
    setHidden(false);
    addLine();
    // The completion holds the bar weakly: the slide does not prolong its life, and nothing runs
    // if it has gone.
    pf::Weak<FinderView> weak = std::static_pointer_cast<FinderView>(keep);
    pf::View::animate(
        kSlide,
        [this, to, d] {
            setFrame(to);
            if (d && d->responds("finderViewShowAnimation"))
                d->finderViewShowAnimation();
        },
        [weak](bool) {
            if (pf::Ref<FinderView> f = weak.lock())
                f->slideFinished();
        });
    // The delegate can still refuse the keyboard, through searchBarShouldBeginEditing.
    m_searchField->becomeFirstResponder();
}

void FinderView::slideFinished()
{
    if (superview())
        superview()->bringSubviewToFront(this);
    if (m_thinkView)
        m_thinkView->removeFromSuperview();
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    if (d && d->responds("finderViewWasShown"))
        d->finderViewWasShown();
}

void FinderView::hideAnimated(bool animated)
{
    // On a refusal the bar stays exactly as it is, and the delegate gets no hide calls.
    if (!canHideKeyboard())
        return;
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    pf::Ref<pf::View> v = m_viewToShowingBelow.lock();
    pg::Rect from = frame(), to = frame();
    // This is showBelowView's path reversed, measured from the view remembered there: 43 back to 4
    // in the same example. The bar is first set to its shown position, wherever it is now.
    if (v)
    {
        const double maxY = v->frame().y + v->frame().h;
        from.y = maxY - 1;
        to.y = maxY - from.h;
    }
    else
    {
        from.y = 0;
        to.y = -from.h;
    }
    setFrame(from);
    m_searchField->resignFirstResponder();
    if (superview())
        superview()->bringSubviewToFront(this);
    addLine();
    // Here the delegate hears finderViewHideAnimation, finderViewWillHidden and
    // finderViewWasHidden in that order, all before the return.
    if (!animated)
    {
        setFrame(to);
        if (d && d->responds("finderViewHideAnimation"))
            d->finderViewHideAnimation();
        if (d && d->responds("finderViewWillHidden"))
            d->finderViewWillHidden();
        hideFinished();
        return;
    }
    pf::Weak<FinderView> weak = std::static_pointer_cast<FinderView>(keep);
    pf::View::animate(
        kSlide,
        [this, to, d] {
            setFrame(to);
            if (d && d->responds("finderViewHideAnimation"))
                d->finderViewHideAnimation();
        },
        [weak](bool) {
            if (pf::Ref<FinderView> f = weak.lock())
                f->hideFinished();
        });
    if (d && d->responds("finderViewWillHidden"))
        d->finderViewWillHidden();
}

void FinderView::hideFinished()
{
    // Leaving the superview may release the last reference, yet the delegate is still read
    // afterwards.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_thinkView)
        m_thinkView->removeFromSuperview();
    setHidden(true);
    // The view is forgotten, so each showBelowView decides afresh where the bar slides from.
    m_viewToShowingBelow.reset();
    removeFromSuperview();
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    if (d && d->responds("finderViewWasHidden"))
        d->finderViewWasHidden();
}

// The fade leaves the frame alone, and of the delegate's show calls it makes only
// finderViewWasShown.
void FinderView::showFromOpacity()
{
    pf::Weak<FinderView> weak = std::static_pointer_cast<FinderView>(weak_from_this().lock());
    // Alpha drops to 0 before the bar is unhidden, so it does not flash at full strength.
    setAlpha(0);
    setHidden(false);
    pf::View::animate(
        kSlide, [this] { setAlpha(1); },
        [weak](bool) {
            pf::Ref<FinderView> f = weak.lock();
            pf::Ref<FinderViewDelegate> d = f ? f->m_delegate.lock() : nullptr;
            if (d && d->responds("finderViewWasShown"))
                d->finderViewWasShown();
        });
    m_searchField->becomeFirstResponder();
}

void FinderView::hideToOpacity()
{
    if (!canHideKeyboard())
        return;
    pf::Weak<FinderView> weak = std::static_pointer_cast<FinderView>(weak_from_this().lock());
    setAlpha(1);
    pf::View::animate(
        kSlide, [this] { setAlpha(0); },
        [weak](bool) {
            // The strong reference carries the bar past removeFromSuperview to the delegate call
            // below.
            pf::Ref<FinderView> f = weak.lock();
            if (!f)
                return;
            f->setHidden(true);
            f->removeFromSuperview();
            pf::Ref<FinderViewDelegate> d = f->m_delegate.lock();
            if (d && d->responds("finderViewWasHidden"))
                d->finderViewWasHidden();
        });
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    if (d && d->responds("finderViewWillHidden"))
        d->finderViewWillHidden();
}

void FinderView::setFinderViewBackgroundColor(const pf::Color& c)
{
    m_searchField->setTintColor(c);
    setBackgroundColor(c);
}

void FinderView::disableNextPrevButtons()
{
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(false);
}

void FinderView::saveStateWithCoder(pf::Coder& coder)
{
    coder.encodeString(kSearchKey, searchingString());
}

// Only the text is stored, not the state of the arrows. Without the key the present text stays.
void FinderView::loadStateWithCoder(pf::Coder& coder)
{
    if (coder.containsValueForKey(kSearchKey))
        setSearchingString(coder.decodeString(kSearchKey));
}

bool FinderView::searchBarShouldBeginEditing(pf::SearchBar&)
{
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    return !d || !d->responds("finderViewCanShowKeyboard") || d->finderViewCanShowKeyboard();
}

void FinderView::searchBarTextDidChange(pf::SearchBar&, const std::u16string&)
{
    // The arrows belong to the last submitted search, so any edit disables them until the next
    // one.
    disableNextPrevButtons();
}

void FinderView::searchBarSearchButtonClicked(pf::SearchBar&)
{
    // A delegate that refuses to let the keyboard go also stops the search: no arrows are enabled
    // and no text is sent.
    if (!canHideKeyboard())
        return;
    // The arrows are enabled before the delegate is called, so a delegate that finds nothing can
    // switch them off again with disableNextPrevButtons.
    m_previousButton->setEnabled(true);
    m_nextButton->setEnabled(true);
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    // This name ends in a colon, unlike the others here, and responds() has to recognise it in
    // that form.
    if (d && d->responds("finderViewSearchButtonPressed:"))
        d->finderViewSearchButtonPressed(searchingString());
}

void FinderView::previousButtonPressed()
{
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    if (d && d->responds("finderViewPreviousButtonPressed"))
        d->finderViewPreviousButtonPressed();
}

void FinderView::nextButtonPressed()
{
    pf::Ref<FinderViewDelegate> d = m_delegate.lock();
    if (d && d->responds("finderViewNextButtonPressed"))
        d->finderViewNextButtonPressed();
}
