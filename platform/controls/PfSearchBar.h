/*
 * Presents a text field and an optional cancel button as one view, and reports the user's editing
 * to a delegate. The bar holds its parts strongly and the delegate weakly, so whoever sets the
 * delegate must keep it alive.
 */
#pragma once
#include <string>

#include "platform/controls/PfBars.h"
#include "platform/ui/PfView.h"

namespace pf {

class Button;
class SearchBar;
class TextField;

// Each method has a default body, so a delegate overrides only what it needs. The defaults of the
// three questions allow the editing to go on.
class SearchBarDelegate
{
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar& bar) { (void)bar; return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar& bar) { (void)bar; }
    virtual bool searchBarShouldEndEditing(SearchBar& bar) { (void)bar; return true; }
    virtual void searchBarTextDidEndEditing(SearchBar& bar) { (void)bar; }
    virtual void searchBarTextDidChange(SearchBar& bar, const std::u16string& text) { (void)bar, (void)text; }
    // The range and the new text come unchanged from the field's own question; false refuses the
    // change.
    virtual bool searchBarShouldChangeTextInRangeReplacementText(SearchBar& bar, size_t location, size_t length,
                                                                 const std::u16string& text)
    {
        (void)bar, (void)location, (void)length, (void)text;
        return true;
    }
    virtual void searchBarSearchButtonClicked(SearchBar& bar) { (void)bar; }
    virtual void searchBarCancelButtonClicked(SearchBar& bar) { (void)bar; }
};

// A 44-point bar with a rounded search field and, when asked, a Cancel
// button; the Return key is the search button.
class SearchBar : public View
{
public:
    // The height reported by sizeThatFits. Layout does not depend on it, as the row of controls is
    // centred in whatever height the bar has.
    static constexpr double kHeight = 44;
    SearchBar();
    ~SearchBar() override;
    const char* className() const override { return "SearchBar"; }
    std::u16string text() const;
    // By code: no delegate call.
    void setText(const std::u16string& t);
    std::u16string placeholder() const;
    void setPlaceholder(const std::u16string& p);
    bool showsCancelButton() const { return m_showsCancel; }
    // The animated flag has no effect: the button appears or goes at once.
    void setShowsCancelButton(bool s, bool animated = false);
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle s);
    const Color& tintColor() const { return m_tint; }
    void setTintColor(const Color& c);
    void setDelegate(const Weak<SearchBarDelegate>& d) { m_delegate = d; }
    TextField& searchField() const { return *m_field; }
    // Null while the button is not shown. Do not keep the pointer, since hiding the button
    // releases it.
    Button* cancelButton() const { return m_cancel.get(); }

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override { return Size{size.w, kHeight}; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

private:
    class Relay;
    friend class Relay;
    Ref<TextField> m_field;
    // Set exactly while m_showsCancel is true; setShowsCancelButton changes both together.
    Ref<Button> m_cancel;
    Ref<Relay> m_relay;
    // Once the delegate is gone, questions are answered yes and notices are dropped.
    Weak<SearchBarDelegate> m_delegate;
    bool m_showsCancel = false;
    BarStyle m_barStyle = BarStyle::Default;
    Color m_tint{0.62, 0.68, 0.75, 1};
};

} // namespace pf
