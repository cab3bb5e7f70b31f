/*
 * Shows the passcode screen and runs the entry. A hidden text field receives the digits, and each
 * edit reaches valueDidChange, which fills the boxes and acts once four characters are in. With
 * m_verifyPasscode clear, a single entry goes to the delegate, which decides whether the screen
 * closes; with it set, a first entry is kept, the second row slides in and the two must match
 * before the delegate is asked. Slide and shake are separate offsets that placeRow adds to
 * positions recorded in loadView, so the two movements can overlap.
 */
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/PasscodeLockViewController.h"

#include "apps/shell/app/ShellLog.h"
#include "platform/controllers/PfSystemSound.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

namespace {

// The screen's layout (the nib of the passcode screen): two rows of four
// boxes, the second one screen width to the right of the first.
constexpr double kBoxWidth = 61, kBoxHeight = 53, kBoxTop = 110, kBoxGap = 10;


} // namespace

void PasscodeCharView::drawRect(const pg::Rect&)
{
    pg::Context* cp = pg::currentContext();
    if (!cp)
        return;
    pg::Context& c = *cp;
    const pg::Rect b = bounds();
    const double w = b.w, h = b.h;
    // 1. The background: grey 0.92 at the top to white at the bottom.
    c.drawLinearGradient(pg::Gradient(pg::Rgba{0.92, 0.92, 0.92, 1}, pg::Rgba{1, 1, 1, 1}), pg::Point{b.x, b.y},
                         pg::Point{b.x, b.y + h}, true, true);
    // 2. Everything else inside the box less its bottom point.
    c.save();
    // A box of 61 by 53 gives an inner area of 61 by 52, so the lowest point row shows the
    // background alone.
    const pg::Rect inner{b.x, b.y, w, h - 1};
    c.clipToRect(inner);
    // 3. The dot.
    if (m_selected)
        c.fillEllipseInRect(pg::Rect{b.x + w / 3, b.y + h / 3, w - 2 * w / 3, h - 2 * h / 3});
    // 4. The frame.
    c.setLineWidth(1);
    c.setStrokeColor(pg::Rgba{0.5, 0.5, 0.5, 1});
    // A stroke is centred on its path. Moved in by half a point, the one-point line lies wholly
    // inside the clip; on the edge itself, its outer half would be cut off.
    c.strokeRect(pg::Rect{inner.x + 0.5, inner.y + 0.5, inner.w - 1, inner.h - 1});
    // 5 to 7. The inner shadings: top, sides, bottom.
    auto band = [&c](const pg::Rect& r, pg::Point from, pg::Point to, double alpha) {
        // Clips can only shrink, so each band saves and restores the state. Otherwise the first
        // 5-point strip would confine the bands after it.
        c.save();
        c.clipToRect(r);
        c.drawLinearGradient(pg::Gradient(pg::Rgba{0, 0, 0, alpha}, pg::Rgba{0, 0, 0, 0}), from, to, false, false);
        c.restore();
    };
    const double top = inner.y, bottom = inner.y + inner.h, left = inner.x, right = inner.x + inner.w;
    band(pg::Rect{left, top, inner.w, 5}, pg::Point{left, top}, pg::Point{left, top + 5}, 0.55);
    band(pg::Rect{left, top, 5, inner.h}, pg::Point{left, top}, pg::Point{left + 5, top}, 0.25);
    band(pg::Rect{right - 5, top, 5, inner.h}, pg::Point{right, top}, pg::Point{right - 5, top}, 0.25);
    band(pg::Rect{left, bottom - 3, inner.w, 3}, pg::Point{left, bottom}, pg::Point{left, bottom - 3}, 0.1);
    c.restore();
}

PasscodeLockViewController::PasscodeLockViewController() : pf::ViewController("KeylockSettings") {}

void PasscodeLockViewController::loadView()
{
    const double width = pf::Screen::main().bounds().w;
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, width, 460});
    m_navBar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 0, width, 44});
    view->addSubview(m_navBar);
    // x is the left edge of the label's row: 0 for the first, one screen width for the second.
    auto label = [&](double x, const std::u16string& text) {
        pf::Ref<pf::Label> l = pf::View::create<pf::Label>(pg::Rect{x + 20, 74, width - 40, 24});
        l->setText(text);
        l->setFont(pf::Font::boldSystemFontOfSize(17));
        l->setTextAlignment(pf::TextAlignment::Center);
        l->setBackgroundColor(pf::Color::clear());
        l->setTextColor(pf::Color{0.3, 0.34, 0.42, 1});
        view->addSubview(l);
        return l;
    };
    m_enterLabel = label(0, u"Enter a passcode");
    m_reenterLabel = label(width, u"Re-enter your passcode");
    // Centres four boxes and three gaps. At a width of 320 they take 244 + 30 = 274, which leaves
    // 23 on each side.
    const double rowLeft = (width - 4 * kBoxWidth - 3 * kBoxGap) / 2;
    for (int i = 0; i < 8; ++i)
    {
        // At a width of 320 the first row starts its boxes at 23, 94, 165 and 236. Box 5 is the
        // second of the hidden row: 320 + 23 + 71 = 414.
        const double x = (i >= 4 ? width : 0) + rowLeft + (i % 4) * (kBoxWidth + kBoxGap);
        m_passcodeChars[size_t(i)] = pf::View::create<PasscodeCharView>(pg::Rect{x, kBoxTop, kBoxWidth, kBoxHeight});
        view->addSubview(m_passcodeChars[size_t(i)]);
    }
    // The resting positions are stored in the order enter label, re-enter label, boxes. placeRow
    // walks the views in that same order, so a view added to one has to be added to the other, and
    // m_homeX has to have room for it.
    m_homeX[0] = m_enterLabel->frame().x;
    m_homeX[1] = m_reenterLabel->frame().x;
    for (size_t i = 0; i < 8; ++i)
        m_homeX[2 + i] = m_passcodeChars[i]->frame().x;
    m_passcodeTextField = pf::View::create<pf::TextField>(pg::Rect{0, 0, 10, 10});
    view->addSubview(m_passcodeTextField);
    setView(view);
}

void PasscodeLockViewController::viewDidLoad()
{
    view().setBackgroundColor(pf::Color{0.77, 0.8, 0.84, 1}); // the grouped-table background
    m_passcodeTextField->setHidden(true);
    m_passcodeTextField->setSecureTextEntry(true);
    m_passcodeTextField->setKeyboardType(pf::TextField::KeyboardType::NumberPad);
    // The field is hidden and cannot be tapped, so it has to be given the focus in code; the two
    // appearance methods ask for it again.
    m_passcodeTextField->becomeFirstResponder();
    m_passcodeTextField->addTarget(shared_from_this(), "valueDidChange:",
                                   [](pf::Object& target, pf::Control&, pf::Event*) {
                                       static_cast<PasscodeLockViewController&>(target).valueDidChange();
                                   },
                                   pf::ControlEventEditingChanged);
    pf::Ref<pf::NavigationItem> item = pf::make<pf::NavigationItem>(m_titleText);
    item->setRightBarButtonItem(pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Cancel, shared_from_this(),
                                                            [](pf::Object& target, pf::BarButtonItem&) {
                                                                static_cast<PasscodeLockViewController&>(target).cancel();
                                                            }));
    m_navBar->pushNavigationItem(item, false);
}

void PasscodeLockViewController::viewWillAppear(bool)
{
    m_passcodeTextField->becomeFirstResponder();
}

void PasscodeLockViewController::viewDidAppear(bool)
{
    m_passcodeTextField->becomeFirstResponder();
}

void PasscodeLockViewController::valueDidChange()
{
    std::u16string text = m_passcodeTextField->text();
    // Boxes 4 to 7 belong to the re-entry row and are used while a second entry is awaited.
    const size_t b = m_verifyPasscode && m_isConfirming ? 4 : 0;
    for (size_t i = 0; i < 4; ++i)
    {
        // Derived from the length each time, so deleting works like typing: two characters fill
        // boxes 0 and 1 and clear 2 and 3.
        m_passcodeChars[b + i]->setSelected(text.size() > i);
        m_passcodeChars[b + i]->setNeedsDisplay();
    }
    // Logs the number of characters, not the text.
    ShellLog::line("passcode: " + std::to_string(text.size()) + " digits");
    if (text.size() < 4)
        return;
    // Locked once, so the delegate stays alive through the calls below.
    pf::Ref<PasscodeLockDelegate> delegate = m_delegate.lock();
    if (!m_verifyPasscode)
    {
        // The field is emptied before the delegate is asked, so a refused entry leaves it ready
        // for the next try. The local copy in text is what the delegate receives.
        m_passcodeTextField->setText(std::u16string());
        shell_text::wipe(m_enteredPasscode);
        m_enteredPasscode = text;
        // Without a delegate, or with one that does not answer this message, the screen closes as
        // if the entry were accepted.
        const bool close = !delegate || !delegate->responds("passcodeLockShouldClose:") ||
                           delegate->passcodeLockShouldClose(text);
        shell_text::wipe(text);
        if (close)
            dismiss();
        else
        {
            // A wrong passcode empties the boxes for the next try.
            for (size_t i = 0; i < 4; ++i)
            {
                m_passcodeChars[i]->setSelected(false);
                m_passcodeChars[i]->setNeedsDisplay();
            }
            animateBadPasscode();
        }
        return;
    }
    // First of two entries: it is kept for the comparison and the field is emptied for the second.
    // From here on m_isConfirming directs edits to the other row.
    if (!m_isConfirming)
    {
        m_isConfirming = true;
        m_passcodeTextField->setText(std::u16string());
        shell_text::wipe(m_enteredPasscode);
        m_enteredPasscode = text;
        shell_text::wipe(text);
        animatePasscode(true);
        return;
    }
    // Entries such as 1234 and then 1235 send the user back to the first entry, not just the
    // second. Clearing m_isConfirming also lets the slide back happen once the shake has ended.
    if (text != m_enteredPasscode)
    {
        for (auto& box : m_passcodeChars)
        {
            box->setSelected(false);
            box->setNeedsDisplay();
        }
        shell_text::wipe(m_enteredPasscode);
        m_isConfirming = false;
        m_passcodeTextField->setText(std::u16string());
        shell_text::wipe(text);
        animateBadPasscode();
        return;
    }
    // Reached with two equal entries. The delegate is asked before the text is wiped, because it
    // needs the confirmed passcode.
    const bool close =
        !delegate || !delegate->responds("passcodeLockShouldClose:") || delegate->passcodeLockShouldClose(text);
    shell_text::wipe(text);
    if (close)
        dismiss();
}

void PasscodeLockViewController::dismiss()
{
    // Accepted entries and cancel both pass through here, so the kept entry is wiped in either
    // case.
    shell_text::wipe(m_enteredPasscode);
    ShellLog::line("passcode: screen closes");
    if (pf::ViewController* presenter = presentingViewController())
        presenter->dismissModalViewController(true);
}

void PasscodeLockViewController::cancel()
{
    ShellLog::line("passcode: cancel");
    // The delegate hears of the cancel before the screen starts to close.
    if (pf::Ref<PasscodeLockDelegate> delegate = m_delegate.lock())
        if (delegate->responds("passcodeLockDidCancel"))
            delegate->passcodeLockDidCancel();
    dismiss();
}

// Computes each position from the resting place instead of the current frame, so repeated or
// interrupted moves do not add up. At a width of 320, the first re-entry box rests at 343; with a
// slide of -320 and a shake of 10 it stands at 33.
void PasscodeLockViewController::placeRow()
{
    size_t k = 0;
    auto place = [&](pf::View& v) {
        const pg::Rect f = v.frame();
        v.setFrame(pg::Rect{m_homeX[k++] + m_slideOffset + m_shakeOffset, f.y, f.w, f.h});
    };
    place(*m_enterLabel);
    place(*m_reenterLabel);
    for (auto& box : m_passcodeChars)
        place(*box);
}

void PasscodeLockViewController::animateBadPasscode()
{
    pf::SystemSound::play(pf::SystemSound::kVibrate);
    ShellLog::line("passcode: wrong, shake");
    // A shake begun over one still playing starts again from the row's place.
    ++m_shakeCount;
    // Each number is a move from the previous place: the row stands at 10, -10, 10, -10, 10 and
    // finally 0. The moves have to add up to zero, or the row would end beside its place.
    m_shake = {10, -20, 20, -20, 20, -10};
    m_shakeOffset = 0;
    shakeStep(m_shakeCount);
}

// Plays one move and is called again when that animation stops, until the list is empty. The shake
// argument is the count at the start, so calls left over from an earlier shake do nothing.
void PasscodeLockViewController::shakeStep(unsigned shake)
{
    if (shake != m_shakeCount)
        return;
    if (m_shake.empty())
    {
        // A single-entry screen has no second row to return from.
        if (!m_verifyPasscode)
            return;
        // Held weakly, so the waiting call does not keep a closed screen alive.
        pf::Weak<PasscodeLockViewController> weak =
            std::static_pointer_cast<PasscodeLockViewController>(shared_from_this());
        pf::RunLoop::main().performAfter(kSlideBackDelay, [weak, shake] {
            // A first entry made in the meantime keeps the re-entry row.
            if (auto self = weak.lock())
                if (shake == self->m_shakeCount && !self->m_isConfirming)
                    self->animatePasscode(false);
        });
        return;
    }
    m_shakeOffset += m_shake.front();
    // Taken off the list before the animation starts, so the stop handler finds the next move at
    // the front.
    m_shake.erase(m_shake.begin());
    pf::View::beginAnimations("animateBadPasscode", nullptr);
    pf::View::setAnimationDuration(kShakeStep);
    pf::View::setAnimationDelegate(shared_from_this());
    pf::View::setAnimationDidStopSelector([shake](pf::Object& delegate, const std::string&, bool finished, void*) {
        auto& self = static_cast<PasscodeLockViewController&>(delegate);
        if (finished)
        {
            self.shakeStep(shake);
            return;
        }
        // Cut short by another move of the row (it is told so while that
        // move sets the views): the next step follows on a later turn.
        pf::Weak<PasscodeLockViewController> weak =
            std::static_pointer_cast<PasscodeLockViewController>(self.shared_from_this());
        // A direct call would move the views again while the other move is still placing them. If
        // that move was a new shake, the count no longer matches and the postponed step does
        // nothing.
        pf::RunLoop::main().perform([weak, shake] {
            if (auto s = weak.lock())
                s->shakeStep(shake);
        });
    });
    // Has to stand between begin and commit for the new frames to be animated.
    placeRow();
    pf::View::commitAnimations();
}

void PasscodeLockViewController::animatePasscode(bool toReentry)
{
    const double slide = toReentry ? -pf::Screen::main().bounds().w : 0;
    // The row is already there, for instance when a new first entry is completed after a mismatch
    // before the row has slid back.
    if (slide == m_slideOffset)
        return;
    m_slideOffset = slide;
    pf::View::beginAnimations("animatePasscode", nullptr);
    // Adds the present shake offset as well, so a slide begun during a shake does not lose the
    // shake's position.
    placeRow();
    pf::View::commitAnimations();
}
