#pragma once
#include "apps/kit/dialogs/PopupDialog.h"
#include "platform/ui/PfView.h"

// The darkening backdrop of a modal view: a vignette that fades to 0.4 in
// 0.4 s. A touch ending on it goes on to the modal view, which cancels.
class ModalViewBackground : public pf::View
{
public:
    static pf::Ref<ModalViewBackground> create(const pg::Rect& frame);
    const char* className() const override { return "ModalViewBackground"; }
    void drawRect(const pg::Rect& r) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
};

// A full-area view blocking the screen behind it; it ends with done or
// cancel, each telling the delegate through its action (when the target is
// alive) and then leaving the screen with its backdrop.
class ModalView : public pf::View
{
public:
    static pf::Ref<ModalView> create(const pg::Rect& frame);
    const char* className() const override { return "ModalView"; }

    ModalViewBackground* background() const { return m_background.get(); }
    // The delegate and its selectors: neither target is retained.
    void setDoneAction(const pf::Action& a) { m_done = a; }
    void setCancelAction(const pf::Action& a) { m_cancel = a; }

    void done();
    void cancel();
    void willDismiss();
    // A hook for subclasses; nothing here.
    virtual void willRotate() {}
    void layoutSubviews() override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    // It holds the keys while it is up: Escape cancels, as a tap on the
    // backdrop does; no other key goes on to the screen behind.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;

protected:
    // Makes the backdrop; create() and subclasses' makers call it.
    void setUpModal(const pg::Rect& frame);

private:
    pf::Ref<ModalViewBackground> m_background;
    pf::Action m_done, m_cancel;
};

// A modal view showing one popup frame centred on it, whose drawing and
// touches it receives; subclasses draw and react.
class PopupView : public ModalView, public PopupDialogDelegate
{
public:
    static pf::Ref<PopupView> create(const pg::Rect& frame, pf::Size dialogSize);
    ~PopupView() override;
    const char* className() const override { return "PopupView"; }
    PopupDialog* dialog() const { return m_dialog.get(); }
    pf::Size dialogSize() const { return m_dialogSize; }

    void dialogDidAppear() override {}
    void dialogDrawRectWithContext(const pg::Rect& rect, pg::Context& context) override;
    void dialogTouchesBeganWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void dialogTouchesMovedWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void dialogTouchesEndedWithEvent(const pf::TouchSet& touches, pf::Event* event) override;
    void dialogTouchesCancelledWithEvent(const pf::TouchSet& touches, pf::Event* event) override;

protected:
    // The modal set-up, then the dialog centred (two points left of the
    // middle) with this view as its delegate.
    void setUpPopup(const pg::Rect& frame, pf::Size dialogSize);

private:
    pf::Ref<PopupDialog> m_dialog;
    pf::Size m_dialogSize;
};
