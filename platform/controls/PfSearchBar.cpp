/*
 * Builds a search bar from a text field and an optional cancel button, and turns what the user
 * does in them into calls on the bar's delegate. The field and the button report to one helper
 * object, which looks up the bar's weakly held delegate at each call, so the delegate may be set,
 * replaced or gone at any time. Text, placeholder and keyboard focus are kept by the field alone,
 * and the bar's own methods pass straight through to it. Showing or hiding the cancel button asks
 * for a new layout, which shares the width between the two.
 */
#include "platform/controls/PfSearchBar.h"

#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/graphics/PgContext.h"

namespace pf {

// Passes the field's delegate calls and the cancel button's tap on to the
// search bar's delegate.
class SearchBar::Relay : public Object, public TextFieldDelegate
{
public:
    // Only stores the reference, since the bar is still being constructed when this runs and its
    // delegate member does not exist yet.
    explicit Relay(SearchBar& bar) : m_bar(bar) {}
    // The strong reference returned keeps the delegate alive for the length of the call made on
    // it.
    Ref<SearchBarDelegate> delegate() const { return m_bar.m_delegate.lock(); }
    bool textFieldShouldBeginEditing(TextField&) override
    {
        auto d = delegate();
        // Without a delegate the answer is yes, so a bar that nobody listens to can still be
        // edited.
        return !d || d->searchBarShouldBeginEditing(m_bar);
    }
    void textFieldDidBeginEditing(TextField&) override
    {
        if (auto d = delegate())
            d->searchBarTextDidBeginEditing(m_bar);
    }
    bool textFieldShouldEndEditing(TextField&) override
    {
        auto d = delegate();
        return !d || d->searchBarShouldEndEditing(m_bar);
    }
    void textFieldDidEndEditing(TextField&) override
    {
        if (auto d = delegate())
            d->searchBarTextDidEndEditing(m_bar);
    }
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, size_t location, size_t length,
                                                                 const std::u16string& text) override
    {
        auto d = delegate();
        return !d || d->searchBarShouldChangeTextInRangeReplacementText(m_bar, location, length, text);
    }
    bool textFieldShouldReturn(TextField&) override
    {
        if (auto d = delegate())
            d->searchBarSearchButtonClicked(m_bar);
        // The answer is false with or without a delegate. Nothing here gives up the keyboard
        // focus, so a delegate that wants editing to end has to do so itself.
        return false;
    }
    void changed()
    {
        if (auto d = delegate())
            d->searchBarTextDidChange(m_bar, m_bar.m_field->text());
    }
    void cancel()
    {
        if (auto d = delegate())
            d->searchBarCancelButtonClicked(m_bar);
    }

private:
    // A plain reference, because the bar owns the relay: an owning one would be a cycle that keeps
    // both alive.
    SearchBar& m_bar;
};

SearchBar::SearchBar() : m_field(make<TextField>()), m_relay(make<Relay>(*this))
{
    setOpaque(false);
    m_field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_field->setFont(Font::systemFontOfSize(14));
    m_field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    m_field->setReturnKeyType(TextField::ReturnKeyType::Search);
    m_field->setIdentifier("search field");
    m_field->setDelegate(m_relay);
    // The cast holds because the object registered as the target is the relay itself.
    m_field->addTarget(m_relay, "changed", [](Object& r, Control&, Event*) { static_cast<Relay&>(r).changed(); },
                       ControlEventEditingChanged);
    addSubview(m_field);
}

SearchBar::~SearchBar() = default;

std::u16string SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const std::u16string& t)
{
    m_field->setText(t);
}

std::u16string SearchBar::placeholder() const
{
    return m_field->placeholder();
}

void SearchBar::setPlaceholder(const std::u16string& p)
{
    m_field->setPlaceholder(p);
}

// The button exists only while it is shown. Asking twice for the same state neither makes a second
// button nor drops the first; the animation flag is ignored.
void SearchBar::setShowsCancelButton(bool s, bool)
{
    m_showsCancel = s;
    if (s && !m_cancel)
    {
        m_cancel = make<Button>();
        m_cancel->setTitle(u"Cancel", ControlStateNormal);
        m_cancel->titleLabel().setFont(Font::boldSystemFontOfSize(12));
        m_cancel->setIdentifier("cancel");
        m_cancel->addTarget(m_relay, "cancel", [](Object& r, Control&, Event*) { static_cast<Relay&>(r).cancel(); },
                            ControlEventTouchUpInside);
        addSubview(m_cancel);
    }
    else if (!s && m_cancel)
    {
        m_cancel->removeFromSuperview();
        // Layout tests this pointer, so clearing it is what gives the field the full width back.
        m_cancel.reset();
    }
    setNeedsLayout();
}

void SearchBar::setBarStyle(BarStyle s)
{
    m_barStyle = s;
    setNeedsDisplay();
}

void SearchBar::setTintColor(const Color& c)
{
    m_tint = c;
    setNeedsDisplay();
}

bool SearchBar::becomeFirstResponder()
{
    return m_field->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder()
{
    return m_field->resignFirstResponder();
}

void SearchBar::layoutSubviews()
{
    const pg::Rect b = bounds();
    // Centred vertically: 7 points down in the standard 44-point bar, and
    // in the middle of a taller bar that a clipping view shows only part of.
    const double top = b.y + (b.h - 30) / 2;
    // In a bar 320 wide the right edge starts at 314. With a button, that takes 254 to 314 and the
    // field 6 to 248, leaving a gap of 6; without one the field runs from 6 to 314.
    double right = b.x + b.w - 6;
    if (m_cancel)
    {
        m_cancel->setFrame(pg::Rect{right - 60, top, 60, 30});
        right -= 66;
    }
    m_field->setFrame(pg::Rect{b.x + 6, top, right - b.x - 6, 30});
}

void SearchBar::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    // The black style overrides the tint, which stays stored for a later change of style.
    const Color base = m_barStyle == BarStyle::Black ? Color{0.12, 0.12, 0.12, 1} : m_tint;
    c->save();
    c->setFillColor(base.rgba());
    c->fillRect(b);
    // A line one point high along the bottom edge, in the base colour darkened to 60 percent and
    // always opaque.
    c->setFillColor(pg::Rgba{base.r * 0.6, base.g * 0.6, base.b * 0.6, 1});
    c->fillRect(pg::Rect{b.x, b.y + b.h - 1, b.w, 1});
    c->restore();
}

} // namespace pf
