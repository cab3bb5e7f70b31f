#pragma once
#include <string>

#include "apps/kit/drawing/StateStorage.h"
#include "platform/controls/PfSearchBar.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

namespace pf {
class Button;
}

// Hears about the find bar; each call only where responds() names its
// selector. A question not answered counts as YES.
class FinderViewDelegate
{
public:
    virtual ~FinderViewDelegate() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    virtual void finderViewWillShown() {}
    virtual void finderViewShowAnimation() {}
    virtual void finderViewWasShown() {}
    virtual void finderViewWillHidden() {}
    virtual void finderViewHideAnimation() {}
    virtual void finderViewWasHidden() {}
    virtual bool finderViewCanShowKeyboard() { return true; }
    virtual bool finderViewCanHideKeyboard() { return true; }
    virtual void finderViewSearchButtonPressed(const std::u16string& text) { (void)text; }
    virtual void finderViewNextButtonPressed() {}
    virtual void finderViewPreviousButtonPressed() {}
};

// The find bar: a search field between a previous and a next arrow,
// sliding down from under a view or fading in. It searches nothing itself:
// its delegate is told the text and the presses.
class FinderView : public pf::View, public pf::SearchBarDelegate, public StateStorable
{
public:
    static pf::Ref<FinderView> create(const pg::Rect& frame, const pf::ImageRef& previousImage,
                                      const pf::ImageRef& nextImage);
    const char* className() const override { return "FinderView"; }

    void setDelegate(const pf::Weak<FinderViewDelegate>& d) { m_delegate = d; }
    std::u16string searchingString() const;
    void setSearchingString(const std::u16string& s);
    bool isEmpty() const { return searchingString().empty(); }

    // Slides down from under the view (from the top when null).
    void showBelowView(pf::View* view);
    void showFromOpacity();
    void hide() { hideAnimated(true); }
    // Not animated, it has finished (and told its delegate) on return.
    void hideAnimated(bool animated);
    void hideToOpacity();
    void setFinderViewBackgroundColor(const pf::Color& c);
    void disableNextPrevButtons();

    pf::SearchBar* searchField() const { return m_searchField.get(); }
    pf::Button* previousButton() const { return m_previousButton.get(); }
    pf::Button* nextButton() const { return m_nextButton.get(); }
    pf::View* searchBackgroundView() const { return m_searchBackground.get(); }
    // The one-point line drawn under the view during the slides.
    pf::View* thinkView() const { return m_thinkView.get(); }

    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;

    bool searchBarShouldBeginEditing(pf::SearchBar& bar) override;
    void searchBarTextDidChange(pf::SearchBar& bar, const std::u16string& text) override;
    void searchBarSearchButtonClicked(pf::SearchBar& bar) override;
    void previousButtonPressed();
    void nextButtonPressed();

private:
    bool canHideKeyboard();
    void addLine();
    void slideFinished();
    void hideFinished();

    pf::Ref<pf::View> m_searchBackground;
    pf::Ref<pf::SearchBar> m_searchField;
    pf::Ref<pf::Button> m_previousButton, m_nextButton;
    pf::Ref<pf::View> m_thinkView;
    pf::Weak<pf::View> m_viewToShowingBelow;
    pf::Weak<FinderViewDelegate> m_delegate;
};
