/*
 * Builds modal panels, each in a window of its own, and runs them from showing to removal.
 * present() makes the window, turned container, backdrop and buttons, fades them in and follows
 * interface turns until the panel goes. A button's touch ends in click(), which tells the delegate
 * and starts the dismissal; the programmatic dismissals join the same path at beginDismiss(), and
 * finishDismiss() tears everything down. The flags m_visible, m_dismissing and m_appearing decide
 * which calls are accepted and keep the delegate calls in order. The two concrete panels supply
 * the layout, the drawing and the forwarding to their delegates.
 */
#include "platform/controls/PfAlertView.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/PfButton.h"
#include "platform/controls/PfControlDrawing.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

namespace pf {

namespace {

const double kMargin = 12;
const double kGap = 8;
// Above every other window, the keyboard's (10000) included: a modal panel
// stands over the keyboard and takes the keys.
const double kPanelLevel = 20000;

} // namespace

// ModalPanel

ModalPanel::ModalPanel()
{
    setOpaque(false);
    setBackgroundColor(Color::clear());
}

ModalPanel::~ModalPanel()
{
    // The orientation observer captures a raw this, so its registration must not outlive the
    // panel.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ModalPanel::setTitle(const std::u16string& t)
{
    m_title = t;
    setNeedsLayout();
    setNeedsDisplay();
}

int ModalPanel::addButtonWithTitle(const std::u16string& title)
{
    m_buttonTitles.push_back(title);
    // Before the first showing only the title is recorded and present() makes the views. Once
    // views exist they are all rebuilt, so button references taken earlier from buttons() no
    // longer belong to the panel.
    if (!m_buttons.empty())
        makeButtons();
    setNeedsLayout();
    return int(m_buttonTitles.size()) - 1;
}

std::u16string ModalPanel::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= int(m_buttonTitles.size()))
        return std::u16string();
    return m_buttonTitles[size_t(index)];
}

void ModalPanel::setCancelButtonIndex(int i)
{
    // Checked against the buttons present now, so add the buttons first: with two buttons, 1 is
    // kept, while 2 or a negative index becomes -1.
    m_cancelIndex = i >= 0 && i < numberOfButtons() ? i : -1;
}

void ModalPanel::styleButton(Button& button, int index)
{
    (void)index;
    button.setTitleColor(Color{1, 1, 1, 1}, ControlStateNormal);
}

// Replaces the whole set, so that view i, title i and the index reported to the delegate stay the
// same number.
void ModalPanel::makeButtons()
{
    for (const Ref<Button>& b : m_buttons)
        b->removeFromSuperview();
    m_buttons.clear();
    for (int i = 0; i < numberOfButtons(); ++i)
    {
        Ref<Button> b = Button::buttonWithType(Button::Type::Custom);
        b->setTitle(m_buttonTitles[size_t(i)], ControlStateNormal);
        b->setIdentifier("button " + std::to_string(i));
        styleButton(*b, i);
        // The action captures only the index and receives the panel as an argument, so the lambda
        // itself holds no reference to the panel.
        if (Ref<Object> self = weak_from_this().lock())
            b->addTarget(self, "buttonClicked", [i](Object& panel, Control&, Event*) {
                static_cast<ModalPanel&>(panel).click(i);
            }, ControlEventTouchUpInside);
        addSubview(b);
        m_buttons.push_back(b);
    }
}

void ModalPanel::present()
{
    // A panel shows only when shared (its window keeps it while shown).
    Ref<View> self = std::static_pointer_cast<View>(weak_from_this().lock());
    // m_visible stays true until finishDismiss(), so a second call is ignored during the fade-out
    // as well.
    if (m_visible || !self)
        return;
    // Constructors fill only the titles, so the first showing finds the counts unequal and makes
    // the views; a later showing with the same count reuses them.
    if (m_buttons.size() != m_buttonTitles.size())
        makeButtons();
    const Size screen = Screen::main().size();
    m_window = Window::create(pg::Rect{0, 0, screen.w, screen.h});
    m_window->setOpaque(false);
    m_window->setBackgroundColor(Color::clear());
    m_window->setWindowLevel(kPanelLevel);
    m_window->setIdentifier("modal panel");
    m_window->setModalResponder(std::static_pointer_cast<Responder>(self));
    // The panel's window turns with the interface as the other windows do.
    m_turned = View::create(pg::Rect{0, 0, screen.w, screen.h});
    m_turned->setBackgroundColor(Color::clear());
    m_turned->setOpaque(false);
    m_window->addSubview(m_turned);
    // Must come before the backdrop is made, which takes its size from the turned bounds.
    turnTo(Application::shared().statusBarOrientation());
    m_backdrop = View::create(m_turned->bounds());
    m_backdrop->setBackgroundColor(Color{0, 0, 0, 0.4});
    m_backdrop->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_turned->addSubview(m_backdrop);
    m_turned->addSubview(self);
    m_window->makeVisible();
    NotificationCenter::defaultCenter().addObserver(
        ApplicationWillChangeStatusBarOrientationNotification, nullptr,
        [this](const Notification& n) {
            // Values outside 1 to 4 are dropped before the cast, so turnTo() gets only the four
            // numbered orientations.
            const int64_t o = n.userInfo[ApplicationStatusBarOrientationUserInfoKey].toInt();
            if (!m_visible || o < 1 || o > 4)
                return;
            const double duration = Screen::main().idiom() == Screen::Idiom::Tablet ? 0.4 : 0.3;
            // Layout is forced inside the block so that the panel's new frame is set within the
            // same animation as the turn.
            View::animate(duration, [this, o] {
                turnTo(InterfaceOrientation(o));
                setNeedsLayout();
                layoutIfNeeded();
            });
        },
        this);
    // Set before becomeFirstResponder() below, because canBecomeFirstResponder() answers with this
    // flag.
    m_visible = true;
    m_dismissing = false;
    m_appearing = true;
    setNeedsLayout();
    layoutIfNeeded();
    // Keys come here while shown (the first responder outside resigns).
    Responder* first = Responder::firstResponder();
    // A first responder already inside the panel, such as a field a subclass added, keeps the
    // keys. With none, or with one that is outside or no view, the panel takes them.
    View* firstView = dynamic_cast<View*>(first);
    if (!firstView || !firstView->isDescendantOfView(this))
        becomeFirstResponder();
    notifyWillPresent();
    m_window->setAlpha(0);
    View::animate(kDuration, [w = m_window] { w->setAlpha(1); });
    // The timer holds the panel weakly and so does not prolong its life. A dismissal begun within
    // the 0.2 s has cleared m_appearing and settled the did-present, so it is not sent twice.
    Weak<Object> weak = weak_from_this();
    RunLoop::main().performAfter(kDuration, [weak] {
        if (Ref<Object> o = weak.lock())
        {
            auto& self = static_cast<ModalPanel&>(*o);
            if (self.m_visible && self.m_appearing)
            {
                self.m_appearing = false;
                self.notifyDidPresent();
            }
        }
    });
}

// Swaps width and height for landscape, so the content lays out in the interface's own directions,
// while the centre stays in the middle of the screen. On a 320 by 480 screen landscape gives
// bounds of 480 by 320 centred at (160, 240), which the quarter turn fits back onto the screen.
void ModalPanel::turnTo(InterfaceOrientation o)
{
    const Size screen = Screen::main().size();
    const bool across = isLandscape(o);
    m_turned->setTransform(interfaceRotation(o));
    m_turned->setBounds(pg::Rect{0, 0, across ? screen.h : screen.w, across ? screen.w : screen.h});
    m_turned->setCenter(pg::Point{screen.w / 2, screen.h / 2});
}

Size ModalPanel::areaSize() const
{
    // While shown, the superview is m_turned, whose bounds are already swapped for landscape.
    // Without a superview the unturned screen size is used.
    if (const View* s = superview())
        return Size{s->bounds().w, s->bounds().h};
    return Screen::main().size();
}

// A panel removed while it still appears has its did-present first: every
// will has its did, in order.
void ModalPanel::beginDismiss(bool notify)
{
    // Raised before any delegate call, so a click or dismissal made from inside a callback returns
    // at once instead of starting a second one.
    m_dismissing = true;
    if (m_window)
        m_window->setModalResponder(Weak<Responder>());
    const bool appearing = m_appearing;
    // Cleared before the call, so the timer set in present() finds nothing left to report. Without
    // notify the pending did-present is dropped.
    m_appearing = false;
    if (appearing && notify)
        notifyDidPresent();
}

bool ModalPanel::performKeyCommand(const std::string& key, unsigned modifiers)
{
    // Return too answers with the cancel button: the answer that changes
    // nothing ("Resume", "Cancel"), never a destructive one by accident.
    if (m_visible && modifiers == 0 && (key == "Escape" || key == "Return") && m_cancelIndex >= 0)
    {
        // Sent through the button's own event, so a key and a tap take the same way into click().
        if (size_t(m_cancelIndex) < m_buttons.size())
            m_buttons[size_t(m_cancelIndex)]->sendActionsForControlEvents(ControlEventTouchUpInside);
        return true;
    }
    return View::performKeyCommand(key, modifiers);
}

void ModalPanel::click(int index)
{
    if (!m_visible || m_dismissing)
        return;
    // The delegate may release its last reference to the panel in a callback; this one keeps the
    // object alive until the method returns.
    Ref<Object> keep = weak_from_this().lock();
    // Answered, it holds the keys no more: its delegate may give them to a
    // field behind it.
    if (m_window)
        m_window->setModalResponder(Weak<Responder>());
    // m_dismissing is still false here, so the delegate may dismiss the panel from this call. An
    // animated dismissal then leaves m_dismissing true and an immediate one leaves m_visible
    // false; the next check catches both.
    notifyClicked(index);
    if (!m_visible || m_dismissing)
        return; // the delegate dismissed it itself
    // For a tap 0.05 s after showing, the delegate hears will-present, clicked, did-present,
    // will-dismiss and, after the fade, did-dismiss.
    beginDismiss(true);
    notifyWillDismiss(index);
    Weak<Object> weak = keep;
    View::animate(kDuration, [w = m_window] { w->setAlpha(0); });
    RunLoop::main().performAfter(kDuration, [weak, index] {
        if (Ref<Object> o = weak.lock())
            static_cast<ModalPanel&>(*o).finishDismiss(index, true);
    });
}

void ModalPanel::dismissWithClickedButtonIndex(int index, bool animated)
{
    // The first dismissal wins: one asked for during the fade is ignored, even with another index
    // or without animation.
    if (!m_visible || m_dismissing)
        return;
    Ref<Object> keep = weak_from_this().lock();
    beginDismiss(true);
    notifyWillDismiss(index);
    if (!animated)
    {
        // Without animation everything is finished, did-dismiss included, before the caller gets
        // control back.
        finishDismiss(index, true);
        return;
    }
    Weak<Object> weak = keep;
    View::animate(kDuration, [w = m_window] { w->setAlpha(0); });
    RunLoop::main().performAfter(kDuration, [weak, index] {
        if (Ref<Object> o = weak.lock())
            static_cast<ModalPanel&>(*o).finishDismiss(index, true);
    });
}

void ModalPanel::dismissWithoutDelegateCall(bool animated)
{
    if (!m_visible || m_dismissing)
        return;
    beginDismiss(false);
    if (!animated)
    {
        // The -1 reaches no delegate, since notify is false.
        finishDismiss(-1, false);
        return;
    }
    Weak<Object> weak = weak_from_this();
    View::animate(kDuration, [w = m_window] { w->setAlpha(0); });
    RunLoop::main().performAfter(kDuration, [weak] {
        if (Ref<Object> o = weak.lock())
            static_cast<ModalPanel&>(*o).finishDismiss(-1, false);
    });
}

void ModalPanel::finishDismiss(int index, bool notify)
{
    if (!m_visible)
        return;
    // Leaving the superview can drop the last strong reference to the panel, yet members are still
    // used and the delegate is still called below.
    Ref<Object> keep = weak_from_this().lock();
    m_visible = false;
    m_dismissing = false;
    m_appearing = false;
    // Each showing adds an observer, so each must end by removing it, or a panel shown again would
    // answer one turn several times.
    NotificationCenter::defaultCenter().removeObserver(this);
    // Resigns before the deferred responder is considered, which gets the keys only if nobody
    // holds them.
    if (isFirstResponder())
        resignFirstResponder();
    removeFromSuperview();
    if (m_backdrop)
        m_backdrop->removeFromSuperview();
    m_backdrop.reset();
    if (m_turned)
        m_turned->removeFromSuperview();
    m_turned.reset();
    // A responder behind that asked for the keys while the panel showed has
    // them now, unless another took them since (or it has left its window).
    Ref<Object> deferred = m_window ? m_window->takeDeferredFirstResponder() : nullptr;
    if (m_window)
        m_window->setHidden(true);
    // The panel holds its window and container while they hold the panel as a subview; removing
    // the views and resetting these references breaks that ring.
    m_window.reset();
    if (auto* responder = dynamic_cast<Responder*>(deferred.get()))
    {
        const View* view = dynamic_cast<const View*>(responder);
        if (!Responder::firstResponder() && (!view || view->window()))
            responder->becomeFirstResponder();
    }
    // Comes last, with the flags cleared and the window gone, so the delegate can show the same
    // panel again from this call.
    if (notify)
        notifyDidDismiss(index);
}

void ModalPanel::drawPanel(const Color& fill)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->save();
    c->beginPath();
    // The 2 wide stroke is centred on the path, so an inset of 1 keeps it inside the bounds: at
    // width 284 the path runs from 1 to 283 and the stroke from 0 to 284.
    controldrawing::addRoundedRect(*c, pg::Rect{b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 10);
    c->setFillColor(fill.rgba());
    c->setStrokeColor(pg::Rgba{1, 1, 1, 0.8});
    c->setLineWidth(2);
    c->drawPath(pg::DrawMode::FillStroke);
    c->restore();
}

// AlertView

AlertView::AlertView() : m_titleLabel(make<Label>()), m_messageLabel(make<Label>())
{
    m_titleLabel->setFont(Font::boldSystemFontOfSize(18));
    m_titleLabel->setTextColor(Color{1, 1, 1, 1});
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_messageLabel->setFont(Font::systemFontOfSize(16));
    m_messageLabel->setTextColor(Color{1, 1, 1, 1});
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(m_titleLabel);
    addSubview(m_messageLabel);
}

AlertView::AlertView(const std::u16string& title, const std::u16string& message,
                     const Weak<AlertViewDelegate>& delegate, const std::u16string& cancelTitle,
                     const std::vector<std::u16string>& otherTitles)
    : AlertView()
{
    m_title = title;
    m_message = message;
    m_delegate = delegate;
    m_titleLabel->setText(title);
    m_messageLabel->setText(message);
    // A cancel title takes index 0 and the others follow from 1. With an empty one there is no
    // cancel button, m_cancelIndex stays -1 and the others start at 0.
    if (!cancelTitle.empty())
    {
        m_buttonTitles.push_back(cancelTitle);
        m_cancelIndex = 0;
    }
    for (const auto& t : otherTitles)
        m_buttonTitles.push_back(t);
}

void AlertView::setMessage(const std::u16string& m)
{
    m_message = m;
    m_messageLabel->setText(m);
    setNeedsLayout();
}

int AlertView::firstOtherButtonIndex() const
{
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != m_cancelIndex)
            return i;
    return -1;
}

// Besides returning the panel's height, it stores m_messageHeight and m_buttonsTop, which
// layoutSubviews() reads afterwards.
double AlertView::heightForWidth()
{
    const double inner = kWidth - 2 * kMargin;
    double h = kMargin;
    if (!m_title.empty())
        h += std::ceil(m_titleLabel->sizeThatFits(Size{inner, 0}).h) + kGap;
    if (!m_message.empty())
    {
        // Each trailing line break keeps a line of room (subclasses place
        // fields there).
        size_t n = 0;
        // For "Name?\n\n" n is 2: only "Name?" is measured and sets the label's height, then two
        // line heights are added as free room above the buttons.
        for (size_t i = m_message.size(); i > 0 && m_message[i - 1] == u'\n'; --i)
            ++n;
        const Font font = m_messageLabel->font();
        const Size text = TextDrawing::measure(m_message.substr(0, m_message.size() - n), font, inner,
                                               LineBreakMode::WordWrap);
        m_messageHeight = std::ceil(text.h);
        h += std::ceil(text.h + double(n) * font.lineHeight()) + kGap;
    }
    // With a title 22 high and a message 20 high, h is 12 + 30 + 28 = 70 and the buttons start at
    // 74. Two buttons share one row, giving 118 and a total of 134; three are stacked, giving 74 +
    // 132 + 16 = 222 and a total of 238.
    m_buttonsTop = h + 4;
    const int n = numberOfButtons();
    if (n == 2)
        h = m_buttonsTop + kButtonHeight;
    else if (n > 0)
        h = m_buttonsTop + n * kButtonHeight + (n - 1) * kGap;
    return h + kMargin + 4;
}

void AlertView::layoutSubviews()
{
    // setTitle() in the base changes only m_title, so the label is brought up to date here, before
    // it is measured.
    m_titleLabel->setText(m_title);
    const double inner = kWidth - 2 * kMargin;
    const double h = heightForWidth();
    const Size screen = areaSize();
    // A height of 134 on a 320 by 480 area gives the origin (18, 173). The frame is left alone
    // while there is no superview to centre in.
    if (superview())
        setFrame(pg::Rect{std::round((screen.w - kWidth) / 2), std::round((screen.h - h) / 2), kWidth, h});
    double y = kMargin;
    if (!m_title.empty())
    {
        const double th = std::ceil(m_titleLabel->sizeThatFits(Size{inner, 0}).h);
        m_titleLabel->setFrame(pg::Rect{kMargin, y, inner, th});
        y += th + kGap;
    }
    m_titleLabel->setHidden(m_title.empty());
    m_messageLabel->setHidden(m_message.empty());
    if (!m_message.empty())
        m_messageLabel->setFrame(pg::Rect{kMargin, y, inner, m_messageHeight});
    // Counts the views, not the titles, since no views exist before the first showing.
    const int n = int(m_buttons.size());
    for (int i = 0; i < n; ++i)
    {
        pg::Rect r;
        if (n == 2)
        {
            // The inner width of 260 gives two buttons of 126, at x 12 and 146, the second ending
            // at 272, one margin short of the edge.
            const double w = (inner - kGap) / 2;
            // The cancel button on the left.
            const int slot = m_cancelIndex == 1 ? 1 - i : i;
            // With the cancel index at 1 the slots swap, so button 1 stands left and button 0
            // right; only the place changes, not the index reported.
            r = pg::Rect{kMargin + slot * (w + kGap), m_buttonsTop, w, kButtonHeight};
        }
        else
            r = pg::Rect{kMargin, m_buttonsTop + i * (kButtonHeight + kGap), inner, kButtonHeight};
        m_buttons[size_t(i)]->setFrame(r);
    }
}

void AlertView::drawRect(const pg::Rect&)
{
    drawPanel(Color{0.1, 0.18, 0.38, 0.95});
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    c->save();
    // The panel paints the button backgrounds itself, at the frames layoutSubviews() set; the
    // button views lie over them as subviews.
    for (size_t i = 0; i < m_buttons.size(); ++i)
    {
        c->beginPath();
        controldrawing::addRoundedRect(*c, m_buttons[i]->frame(), 8);
        c->setFillColor(int(i) == m_cancelIndex ? pg::Rgba{0.2, 0.27, 0.45, 1} : pg::Rgba{0.3, 0.4, 0.62, 1});
        c->fillPath();
    }
    c->restore();
}

void AlertView::show()
{
    present();
}

void AlertView::notifyWillPresent()
{
    // The delegate is held weakly: once it is gone the call is skipped, and while it lives the
    // lock keeps it alive for the length of the call.
    if (auto d = m_delegate.lock())
        d->willPresentAlertView(*this);
}

void AlertView::notifyDidPresent()
{
    if (auto d = m_delegate.lock())
        d->didPresentAlertView(*this);
}

void AlertView::notifyClicked(int index)
{
    if (auto d = m_delegate.lock())
        d->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::notifyWillDismiss(int index)
{
    if (auto d = m_delegate.lock())
        d->alertViewWillDismissWithButtonIndex(*this, index);
}

void AlertView::notifyDidDismiss(int index)
{
    if (auto d = m_delegate.lock())
        d->alertViewDidDismissWithButtonIndex(*this, index);
}

// ActionSheet

ActionSheet::ActionSheet(const std::u16string& title, const Weak<ActionSheetDelegate>& delegate,
                         const std::u16string& cancelTitle, const std::u16string& destructiveTitle,
                         const std::vector<std::u16string>& otherTitles)
    : m_delegate(delegate), m_titleLabel(make<Label>())
{
    m_title = title;
    m_titleLabel->setText(title);
    m_titleLabel->setFont(Font::systemFontOfSize(13));
    m_titleLabel->setTextColor(Color::white(0.9));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    addSubview(m_titleLabel);
    // Destructive first, then the others, cancel last.
    if (!destructiveTitle.empty())
    {
        m_buttonTitles.push_back(destructiveTitle);
        m_destructiveIndex = 0;
    }
    for (const auto& t : otherTitles)
        m_buttonTitles.push_back(t);
    if (!cancelTitle.empty())
    {
        m_buttonTitles.push_back(cancelTitle);
        // Taken after the push, so it is the last index: a destructive title, two others and
        // cancel get 0, 1, 2 and 3.
        m_cancelIndex = int(m_buttonTitles.size()) - 1;
    }
}

void ActionSheet::setDestructiveButtonIndex(int i)
{
    // Any index without a button unmarks the destructive one, so the buttons must be added first.
    m_destructiveIndex = i >= 0 && i < numberOfButtons() ? i : -1;
}

int ActionSheet::firstOtherButtonIndex() const
{
    // Skips both marked buttons, so the answer is 1 when 0 is destructive, and -1 when no ordinary
    // button is left.
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != m_cancelIndex && i != m_destructiveIndex)
            return i;
    return -1;
}

void ActionSheet::styleButton(Button& button, int index)
{
    // The base sets the common title colour first, so the destructive colour replaces it and not
    // the reverse.
    ModalPanel::styleButton(button, index);
    if (index == m_destructiveIndex)
        button.setTitleColor(Color{1, 0.85, 0.85, 1}, ControlStateNormal);
}

// Must use the same margins and gaps as layoutSubviews(), or the last button would miss the
// sheet's end. A title 16 high and four buttons give 12 + 24 + 176 + 24 + 16 = 252.
double ActionSheet::sheetHeight() const
{
    const double inner = areaSize().w - 2 * 20;
    double h = kMargin;
    if (!m_title.empty())
        h += std::ceil(m_titleLabel->sizeThatFits(Size{inner, 0}).h) + kGap;
    const int n = numberOfButtons();
    // The max keeps a sheet without buttons from subtracting a gap.
    h += n * kButtonHeight + std::max(0, n - 1) * kGap;
    return h + kMargin + 4;
}

void ActionSheet::layoutSubviews()
{
    const Size screen = areaSize();
    const double h = sheetHeight();
    // The bottom edge is held to the area's: a height of 252 in an area 480 high puts the top at
    // 228.
    if (superview())
        setFrame(pg::Rect{0, screen.h - h, screen.w, h});
    const double inner = screen.w - 40;
    double y = kMargin;
    m_titleLabel->setHidden(m_title.empty());
    if (!m_title.empty())
    {
        const double th = std::ceil(m_titleLabel->sizeThatFits(Size{inner, 0}).h);
        m_titleLabel->setFrame(pg::Rect{20, y, inner, th});
        y += th + kGap;
    }
    // With a title 16 high, y is 36 and the buttons start at 36, 88, 140 and 192; the fourth ends
    // at 236, leaving the 16 below it that sheetHeight() adds.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame(pg::Rect{20, y + double(i) * (kButtonHeight + kGap), inner, kButtonHeight});
}

void ActionSheet::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    c->save();
    c->setFillColor(pg::Rgba{0.15, 0.15, 0.18, 0.95});
    c->fillRect(bounds());
    for (size_t i = 0; i < m_buttons.size(); ++i)
    {
        const pg::Rect f = m_buttons[i]->frame();
        c->beginPath();
        controldrawing::addRoundedRect(*c, f, 8);
        const bool destructive = int(i) == m_destructiveIndex;
        const bool cancel = int(i) == m_cancelIndex;
        // Destructive is tested first, so a button marked as both is painted red.
        c->setFillColor(destructive ? pg::Rgba{0.55, 0.1, 0.1, 1}
                                    : (cancel ? pg::Rgba{0.25, 0.25, 0.28, 1} : pg::Rgba{0.35, 0.38, 0.45, 1}));
        c->fillPath();
    }
    c->restore();
}

void ActionSheet::showInView(View* view)
{
    (void)view; // the sheet covers the screen from its bottom whatever the view
    present();
}

void ActionSheet::notifyWillPresent()
{
    if (auto d = m_delegate.lock())
        d->willPresentActionSheet(*this);
}

void ActionSheet::notifyDidPresent()
{
    if (auto d = m_delegate.lock())
        d->didPresentActionSheet(*this);
}

void ActionSheet::notifyClicked(int index)
{
    // Runs before the dismissal begins, so the delegate may still dismiss the sheet itself with
    // another index.
    if (auto d = m_delegate.lock())
        d->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::notifyWillDismiss(int index)
{
    if (auto d = m_delegate.lock())
        d->actionSheetWillDismissWithButtonIndex(*this, index);
}

void ActionSheet::notifyDidDismiss(int index)
{
    if (auto d = m_delegate.lock())
        d->actionSheetDidDismissWithButtonIndex(*this, index);
}

} // namespace pf
