/*
 * Lays a view over the whole area with a darkening vignette under its content, and takes both down
 * when the user finishes or backs out. A touch ending on the vignette climbs to the enclosing view
 * and becomes a cancel, the same end that Escape reaches. Either end sends its action first and
 * leaves the screen second. The popup variant adds a centred dialog that knows it weakly as
 * delegate and is detached on destruction.
 */
#include "apps/kit/dialogs/ModalView.h"

#include "platform/graphics/PgContext.h"

pf::Ref<ModalViewBackground> ModalViewBackground::create(const pg::Rect& frame)
{
    pf::Ref<ModalViewBackground> b = pf::make<ModalViewBackground>();
    b->setFrame(frame);
    b->setBackgroundColor(pf::Color::clear());
    b->setOpaque(false);
    b->setAlpha(0);
    pf::View* raw = b.get();
    // The block sets the end value, so alpha() reads 0.4 as soon as create() returns, while the
    // screen still shows the fade rising from 0.
    pf::View::animate(double(0.4f), [raw] { raw->setAlpha(double(0.4f)); });
    return b;
}

void ModalViewBackground::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->drawRadialGradient(pg::Gradient(pg::Rgba{0, 0, 0, 0}, pg::Rgba{0, 0, 0, 1}),
                          pg::Point{b.x + b.w / 2, b.y + b.h / 2}, b.h / 2);
}

void ModalViewBackground::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    if (pf::View* s = superview())
        s->touchesEnded(touches, event);
}

void ModalView::setUpModal(const pg::Rect& frame)
{
    // It blocks the screen behind from the keys too.
    setHoldsKeys(true);
    setFrame(frame);
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
    m_background = ModalViewBackground::create(frame);
    // Index 0 keeps the backdrop under content added later, such as the popup's dialog.
    insertSubviewAtIndex(m_background, 0);
}

pf::Ref<ModalView> ModalView::create(const pg::Rect& frame)
{
    pf::Ref<ModalView> m = pf::make<ModalView>();
    m->setUpModal(frame);
    return m;
}

void ModalView::layoutSubviews()
{
    if (m_background)
        m_background->setFrame(frame());
}

void ModalView::done()
{
    // The action or the removal may drop the last outside reference to this view; the local one
    // keeps it alive until willDismiss() has returned.
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    m_done.send(nullptr);
    willDismiss();
}

void ModalView::cancel()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    m_cancel.send(nullptr);
    willDismiss();
}

bool ModalView::performKeyCommand(const std::string& key, unsigned modifiers)
{
    if (key == "Escape" && modifiers == 0)
    {
        cancel();
        return true;
    }
    return pf::View::performKeyCommand(key, modifiers);
}

void ModalView::willDismiss()
{
    pf::Ref<pf::Object> keep = weak_from_this().lock();
    if (m_background)
        m_background->removeFromSuperview();
    removeFromSuperview();
}

void ModalView::touchesEnded(const pf::TouchSet&, pf::Event*)
{
    cancel();
}

pf::Ref<PopupView> PopupView::create(const pg::Rect& frame, pf::Size dialogSize)
{
    pf::Ref<PopupView> p = pf::make<PopupView>();
    p->setUpPopup(frame, dialogSize);
    return p;
}

void PopupView::setUpPopup(const pg::Rect& frame, pf::Size dialogSize)
{
    setUpModal(frame);
    m_dialogSize = dialogSize;
    // A 200 x 120 dialog in a 320 x 480 frame gets the origin (58, 180). The delegate below comes
    // from weak_from_this(), so this must run on an object already owned, not in a constructor.
    m_dialog = PopupDialog::create(pg::Rect{(frame.w - dialogSize.w) / 2 - 2, (frame.h - dialogSize.h) / 2,
                                            dialogSize.w, dialogSize.h});
    m_dialog->setDelegate(std::static_pointer_cast<PopupView>(weak_from_this().lock()));
    addSubview(m_dialog);
}

PopupView::~PopupView()
{
    if (m_dialog)
        m_dialog->setDelegate(pf::Weak<PopupDialogDelegate>());
}

void PopupView::dialogDrawRectWithContext(const pg::Rect&, pg::Context&) {}
void PopupView::dialogTouchesBeganWithEvent(const pf::TouchSet&, pf::Event*) {}
void PopupView::dialogTouchesMovedWithEvent(const pf::TouchSet&, pf::Event*) {}
void PopupView::dialogTouchesEndedWithEvent(const pf::TouchSet&, pf::Event*) {}
void PopupView::dialogTouchesCancelledWithEvent(const pf::TouchSet&, pf::Event*) {}
