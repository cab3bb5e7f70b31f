/*
 * Ties the compose screen, the completion list, the keyboard and the alerts together while one
 * mail is written. Address typing reaches partialAddressChanged through an observer, which shows
 * or puts away the completion list; the list and the keyboard handlers share the height of
 * m_scrollView and the last m_keyboardFrame, kept in the dialog's own coordinates. sendMail checks
 * the addresses and passes the joined text to the delegate, leaving the dialog open until
 * dismissDialog is called. Observers set in viewDidLoad last until stopObserving, those set in
 * viewDidAppear until the dialog disappears. SendMailComposer and its factory wrap the dialog for
 * the mailer.
 */
#include "apps/mail/compose/SendMailDialog.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/mail/compose/EmailAddressEntry.h"
#include "apps/mail/compose/EmailMessageView.h"
#include "apps/mail/compose/EmailMessageViewController.h"
#include "apps/mail/relay/MailText.h"
#include "platform/controllers/PfAddressBook.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfScrollView.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

// The context of a tapped alert is compared with these texts to choose the field that takes the
// focus, so sendMail has to hand the matching one to showAlert.
const char16_t* const SendMailDialog::kMissingToAlertViewContext = u"kMissingToAlertViewContext";
const char16_t* const SendMailDialog::kMissingFromAlertViewContext = u"kMissingFromAlertViewContext";

namespace {

// Puts a semicolon before each address but the first: a@x and b@y give "a@x;b@y", and an empty
// list gives an empty string.
std::u16string joinedAddresses(const std::vector<std::u16string>& list)
{
    std::u16string out;
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? u";" : u"") + list[i];
    return out;
}

// A field of the log line: the text in double quotes.
std::string sendLogField(const std::u16string& text)
{
    // Quotes and backslashes get a backslash in front, so a quote inside the text can't be read as
    // the end of the field. Going byte by byte is fine, as neither character occurs inside a
    // multi-byte UTF-8 sequence.
    std::string out = "\"";
    for (char c : mail_text::utf8(text))
        out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

} // namespace

// The compose controller is made here and not in loadView, so the subject and attachment name can
// be set before there is a view.
SendMailDialog::SendMailDialog() : pf::ViewController("SendMailDialog")
{
    m_messageController = pf::make<EmailMessageViewController>();
    m_messageController->setParent(this);
}

SendMailDialog::~SendMailDialog()
{
    // The observers have to be removed while m_messageController still exists; its plain pointer
    // back to this dialog is then cleared in case someone else still holds the controller.
    stopObserving();
    if (m_messageController)
        m_messageController->setParent(nullptr);
}

void SendMailDialog::loadView()
{
    // The dialog's layout: the bar at the top, the scroll view below it.
    pf::ViewController::loadView();
    pf::View& root = view();
    root.setBackgroundColor(pf::Color{1, 1, 1, 1});
    const pg::Rect b = root.bounds();
    // The bar buttons hand this target back to their callbacks as a plain Object; the static_casts
    // there hold because the target is this dialog.
    pf::Ref<pf::Object> self = shared_from_this();
    m_navBar = pf::make<pf::NavigationBar>();
    m_navBar->setFrame(pg::Rect{0, 0, b.w, pf::NavigationBar::kHeight});
    m_navBar->setAutoresizingMask(pf::FlexibleWidth);
    auto item = pf::make<pf::NavigationItem>(compose_entry::localized(u"New Message"));
    item->setLeftBarButtonItem(pf::make<pf::BarButtonItem>(
        compose_entry::localized(u"Cancel"), pf::BarButtonItem::Style::Bordered, self,
        [](pf::Object& t, pf::BarButtonItem&) { static_cast<SendMailDialog&>(t).cancelDialog(); }));
    item->setRightBarButtonItem(pf::make<pf::BarButtonItem>(
        compose_entry::localized(u"Send"), pf::BarButtonItem::Style::Done, self,
        [](pf::Object& t, pf::BarButtonItem&) { static_cast<SendMailDialog&>(t).sendMail(); }));
    m_navBar->pushNavigationItem(item);
    root.addSubview(m_navBar);
    m_scrollView = pf::make<pf::ScrollView>();
    // The scroll view starts where the bar ends and takes the rest: in bounds 620 high with a 44
    // high bar it is 576 high. The keyboard and completion code later changes its height and
    // leaves its top alone.
    static_cast<pf::View&>(*m_scrollView).setFrame(pg::Rect{0, pf::NavigationBar::kHeight, b.w, b.h - pf::NavigationBar::kHeight});
    m_scrollView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_scrollView->setBackgroundColor(pf::Color{1, 1, 1, 1});
    m_scrollView->setIdentifier("compose");
    root.addSubview(m_scrollView);
}

void SendMailDialog::viewDidLoad()
{
    // The callbacks hold the dialog weakly, so being observed doesn't keep it alive. Each one
    // locks the reference first, which keeps the dialog in place until the callback is done, or
    // does nothing when it has gone.
    pf::Weak<pf::Object> weak = weak_from_this();
    m_partialObservation = m_messageController->partialAddressObservable().observe(
        [weak](const std::u16string&, const std::u16string&) {
            if (pf::Ref<pf::Object> keep = weak.lock())
                static_cast<SendMailDialog&>(*keep).partialAddressChanged();
        });
    // Every change of a recipient list is one log line.
    for (const char* key : {EmailMessageViewController::kToAddressesKey, EmailMessageViewController::kCcAddressesKey,
                            EmailMessageViewController::kBccAddressesKey})
    {
        // The log name is the key up to the word "Addresses"; a key without that word would be
        // logged whole.
        const std::string name = std::string(key).substr(0, std::string(key).find("Addresses"));
        // The key is stored beside the observer's number because stopObserving needs both to
        // remove it. The list is read again at each change, so the line shows the whole list as it
        // stands then, or "none" when it is empty.
        m_listObservations.emplace_back(key, m_messageController->observeAddressesForKey(key, [weak, key, name] {
            if (pf::Ref<pf::Object> keep = weak.lock())
            {
                std::string line = "mail: " + name;
                const auto list = static_cast<SendMailDialog&>(*keep).m_messageController->addressesForKey(key);
                for (const std::u16string& a : list)
                    line += " " + sendLogField(a);
                compose_entry::logLine(list.empty() ? line + " none" : line);
            }
        }));
    }
    // The width is set before view() is first called, since that call loads the compose view.
    m_messageController->setPreferredWidth(m_scrollView->bounds().w);
    pf::View& compose = m_messageController->view();
    m_scrollView->addSubview(m_messageController->viewRef());
    if (EmailMessageView* mv = m_messageController->messageView())
    {
        // The compose view can change its height as fields fold or text grows; copying its frame
        // size to the content size keeps the whole of it reachable by scrolling.
        mv->setFrameObserver([weak] {
            if (pf::Ref<pf::Object> keep = weak.lock())
            {
                auto& self = static_cast<SendMailDialog&>(*keep);
                if (self.m_scrollView && self.m_messageController->isViewLoaded())
                    {
                    const pg::Rect f = self.m_messageController->view().frame();
                    self.m_scrollView->setContentSize(pf::Size{f.w, f.h});
                }
            }
        });
        m_observingFrame = true;
    }
    // Sets the starting size, as the observer above reports just the changes that come after it
    // was set.
    m_scrollView->setContentSize(pf::Size{compose.frame().w, compose.frame().h});
    if (!m_autoComplete)
    {
        m_autoComplete = pf::make<AutoCompleteViewController>();
        m_autoComplete->setDelegate(this);
        m_autoComplete->setAddressBook(m_book ? m_book : std::make_shared<pf::AddressBook>());
    }
    // The list stays hidden until there is something to offer. It is added after the scroll view,
    // and so lies above it.
    m_autoComplete->view().setHidden(true);
    view().addSubview(m_autoComplete->viewRef());
}

void SendMailDialog::setAddressBook(std::shared_ptr<pf::AddressBook> book)
{
    // Before viewDidLoad has made the completion list the book just waits in m_book and is handed
    // over there; afterwards it goes to the list at once.
    m_book = std::move(book);
    if (m_autoComplete)
        m_autoComplete->setAddressBook(m_book);
}

void SendMailDialog::fitComposeWidth()
{
    // Both views must be loaded, as asking for one here would load it too early.
    if (!isViewLoaded() || !m_messageController->isViewLoaded())
        return;
    pf::View& compose = m_messageController->view();
    const double width = m_scrollView->bounds().w;
    pg::Rect f = compose.frame();
    if (f.w == width)
        return;
    // A compose view made 768 wide in a 540 wide sheet is set to 540 and laid out at once. The
    // frame is then read again for the content size, because the new width may have changed the
    // height.
    f.w = width;
    compose.setFrame(f);
    compose.layoutIfNeeded();
    const pg::Rect now = compose.frame();
    m_scrollView->setContentSize(pf::Size{now.w, now.h});
}

void SendMailDialog::viewWillAppear(bool)
{
    fitComposeWidth();
}

void SendMailDialog::viewDidAppear(bool)
{
    // Runs again after viewWillAppear in case the sheet got its final width in between; with an
    // unchanged width it returns without a layout.
    fitComposeWidth();
    compose_entry::logLine("mail: dialog shown");
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    pf::Weak<pf::Object> weak = weak_from_this();
    // The token is tested first, so appearing twice without disappearing doesn't register a second
    // observer.
    if (!m_keyboardShow)
        m_keyboardShow = nc.addObserver(pf::KeyboardDidShowNotification, nullptr, [weak](const pf::Notification& n) {
            if (pf::Ref<pf::Object> keep = weak.lock())
                static_cast<SendMailDialog&>(*keep).keyboardDidShow(n);
        });
    if (!m_keyboardHide)
        m_keyboardHide = nc.addObserver(pf::KeyboardWillHideNotification, nullptr, [weak](const pf::Notification& n) {
            if (pf::Ref<pf::Object> keep = weak.lock())
                static_cast<SendMailDialog&>(*keep).keyboardWillHide(n);
        });
    // The line being typed in the message stays in view: the message moves
    // when Cc and Bcc fold away at its tap and grows as it is typed.
    if (pf::TextView* body = m_messageController->mailMessageView())
        for (auto* token : {&m_bodyBegan, &m_bodyChanged})
            if (!*token)
                *token = nc.addObserver(token == &m_bodyBegan ? pf::TextView::TextDidBeginEditingNotification
                                                              : pf::TextView::TextDidChangeNotification,
                                        body, [weak](const pf::Notification&) {
                                            if (pf::Ref<pf::Object> keep = weak.lock())
                                                static_cast<SendMailDialog&>(*keep).showMessageCaret();
                                        });
    // The compose screen takes the focus once on screen (its field could not
    // before it was in a window).
    if (!UIViewExtensions::findFirstResponder(view()))
        m_messageController->activateToAddressField();
    // The keyboard may have come up while the dialog slid in.
    if (pf::Keyboard::shared().isVisible())
    {
        // Builds the notification that was posted before the observer existed, with the keyboard's
        // present frame, so that keyboardDidShow handles both cases the same way.
        pf::Value::Dictionary info;
        info[pf::KeyboardFrameEndUserInfoKey] = pf::valueWithRect(pf::Keyboard::shared().frame());
        keyboardDidShow(pf::Notification{pf::KeyboardDidShowNotification, nullptr, pf::Value(info)});
    }
}

void SendMailDialog::viewDidDisappear(bool)
{
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    if (m_keyboardShow)
        nc.removeObserver(m_keyboardShow);
    if (m_keyboardHide)
        nc.removeObserver(m_keyboardHide);
    // Empty tokens let the next viewDidAppear register again, and let this method run twice
    // without harm, as it does when stopObserving follows a normal disappearance.
    m_keyboardShow.reset();
    m_keyboardHide.reset();
    for (auto* token : {&m_bodyBegan, &m_bodyChanged})
    {
        if (*token)
            nc.removeObserver(*token);
        token->reset();
    }
}

void SendMailDialog::showMessageCaret()
{
    pf::TextView* body = m_messageController->mailMessageView();
    pg::Rect caret;
    // Leaves the scroll position alone unless the message itself is being edited and can tell
    // where its caret is.
    if (!m_scrollView || !body || !body->isFirstResponder() || !body->caretRect(caret))
        return;
    // Where the fields have just been moved, at their final places.
    m_messageController->view().layoutIfNeeded();
    // The caret is in the message's own coordinates, so it is converted after the layout;
    // converted earlier, it would point to where the message was before the fields moved.
    m_scrollView->scrollRectToVisible(body->convertRectToView(caret, m_scrollView.get()), false);
}

void SendMailDialog::setMessageSubject(const std::u16string& subject)
{
    m_messageController->setSubject(subject);
}

void SendMailDialog::setAttachmentName(const std::u16string& name)
{
    m_messageController->setAttachmentName(name);
}

// Gives the lower limit for the scroll view and the completion list, in the dialog's coordinates.
// An empty m_keyboardFrame stands for no keyboard, and 0 is returned if there is no view yet.
double SendMailDialog::keyboardTop() const
{
    // Without the keyboard the list may reach the bottom of the dialog.
    if (m_keyboardFrame.w <= 0 || m_keyboardFrame.h <= 0)
        return isViewLoaded() ? const_cast<SendMailDialog*>(this)->view().bounds().h : 0;
    return m_keyboardFrame.y;
}

void SendMailDialog::keyboardDidShow(const pf::Notification& note)
{
    const auto& info = note.userInfo.dictionary();
    auto it = info.find(pf::KeyboardFrameEndUserInfoKey);
    if (it == info.end() || !isViewLoaded())
        return;
    pg::Rect frame = pf::rectValue(it->second);
    // Screen to window, then to the dialog's view.
    if (pf::Window* w = view().window())
    {
        frame.x -= w->frame().x;
        frame.y -= w->frame().y;
    }
    // With a null view the rectangle is taken as window coordinates. For example, a keyboard at
    // 700 on screen, a window at 20 and a dialog at 100 in that window give 700 - 20 - 100 = 580.
    m_keyboardFrame = view().convertRectFromView(frame, nullptr);
    pg::Rect s = static_cast<pf::View&>(*m_scrollView).frame();
    // With the keyboard at 580 and a 44 high bar the scroll view becomes 536 high. The lower bound
    // of 0 covers a keyboard that reaches above the bar.
    s.h = std::max(0.0, m_keyboardFrame.y - m_navBar->frame().h);
    static_cast<pf::View&>(*m_scrollView).setFrame(s);
}

void SendMailDialog::keyboardWillHide(const pf::Notification&)
{
    if (!isViewLoaded())
        return;
    pg::Rect s = static_cast<pf::View&>(*m_scrollView).frame();
    const pg::Rect b = view().bounds();
    // Stretches the scroll view from its present top down to the dialog's bottom edge.
    s.h = std::max(0.0, b.y + b.h - s.y);
    static_cast<pf::View&>(*m_scrollView).setFrame(s);
    // Emptied so that keyboardTop goes back to the dialog's bottom edge for completions shown
    // without a keyboard.
    m_keyboardFrame = pg::Rect{0, 0, 0, 0};
}

void SendMailDialog::partialAddressChanged()
{
    if (!m_autoComplete || !isViewLoaded())
        return;
    // The text is read from the controller and not from the observer's arguments. Empty text
    // closes the list without a search; otherwise the search runs first, since hasMatches speaks
    // of its result.
    const std::u16string& partial = m_messageController->partialAddress();
    if (partial.empty())
    {
        dismissAutoCompleteView();
        return;
    }
    m_autoComplete->searchByName(partial);
    if (m_autoComplete->hasMatches())
        presentAutoCompleteView();
    else
        dismissAutoCompleteView();
}

void SendMailDialog::presentAutoCompleteView()
{
    pg::Rect s = static_cast<pf::View&>(*m_scrollView).frame();
    // Shrinks the scroll view to one line and gives the list the space down to the keyboard. With
    // the top at 44 the line ends at 74, and a keyboard at 580 leaves the list 506. Calling this
    // again for the next typed letter gives the same frames.
    s.h = kCompletionLineHeight;
    static_cast<pf::View&>(*m_scrollView).setFrame(s);
    const double bottom = s.y + s.h;
    m_autoComplete->presentInFrame(pg::Rect{s.x, bottom, s.w, std::max(0.0, keyboardTop() - bottom)});
    view().bringSubviewToFront(&m_autoComplete->view());
}

void SendMailDialog::dismissAutoCompleteView()
{
    // A list that was not presented has taken no space, so the scroll view keeps its height.
    if (!m_autoComplete || !m_autoComplete->hasBeenPresented())
        return;
    m_autoComplete->dismiss();
    pg::Rect s = static_cast<pf::View&>(*m_scrollView).frame();
    // Undoes the shrinking: with the keyboard at 580 and the top at 44 the height is 536 again,
    // the value keyboardDidShow sets.
    s.h = std::max(0.0, keyboardTop() - s.y);
    static_cast<pf::View&>(*m_scrollView).setFrame(s);
}

void SendMailDialog::autoCompleteDidSelectContact(const pf::Ref<ContactItem>& contact)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // A null contact adds nothing but still closes the list.
    if (contact)
        m_messageController->addAddressFromAutocomplete(contact->email());
    dismissAutoCompleteView();
}

bool SendMailDialog::validateEmailAddress(const std::u16string& address)
{
    // The address travels into the relay's URL and a mail header.
    if (address.find_first_of(std::u16string(u"\r\n\0", 3)) != std::u16string::npos)
        return false;
    const size_t at = address.find(u'@');
    // "a@b" passes; "@b" has nothing before the sign, "a@" nothing after it, and "a@b@c" has a
    // second one. The domain itself isn't looked at, so a name without a dot passes too.
    return at != std::u16string::npos && at > 0 && at + 1 < address.size() &&
           address.find(u'@', at + 1) == std::u16string::npos;
}

std::u16string SendMailDialog::validateEmailAddresses(const std::vector<std::u16string>& list)
{
    for (const std::u16string& a : list)
        if (!validateEmailAddress(a))
            return a;
    return std::u16string();
}

std::u16string SendMailDialog::validateAllEmailAddresses() const
{
    const EmailMessageViewController& m = *m_messageController;
    for (const std::vector<std::u16string>* list : {&m.toAddresses(), &m.ccAddresses(), &m.bccAddresses()})
    {
        const std::u16string bad = validateEmailAddresses(*list);
        if (!bad.empty())
            return bad;
    }
    // The sender is checked last, as a list of one. sendMail turns away an empty sender
    // beforehand, because for that the result here would be the empty string, which means valid.
    return validateEmailAddresses({m.fromAddress()});
}

void SendMailDialog::showAlert(const std::u16string& title, const std::u16string& message,
                               const std::u16string& context)
{
    // This shared_ptr shares ownership with the dialog's own but points to its AlertViewDelegate
    // base, the type the alert takes.
    auto alert = pf::make<ZVAlertView>(title, message, std::shared_ptr<pf::AlertViewDelegate>(shared_from_this(), this),
                                       compose_entry::localized(u"OK"), std::vector<std::u16string>{});
    alert->setContext(context);
    compose_entry::logLine("alert: \"" + mail_text::utf8(title) + "\" \"" + mail_text::utf8(message) +
                           "\" buttons \"" + mail_text::utf8(compose_entry::localized(u"OK")) + "\"");
    m_lastAlert = alert;
    alert->show();
}

void SendMailDialog::sendMail()
{
    // The delegate may let go of the dialog from within mailSendTo; this reference keeps it alive
    // until the method returns. cancelDialog and dismissDialog do the same.
    pf::Ref<pf::Object> keep = shared_from_this();
    // A field being typed in takes its text.
    if (isViewLoaded())
        if (pf::View* first = UIViewExtensions::findFirstResponder(view()))
            first->resignFirstResponder();
    // The addresses are read after the field has given up the focus, or one still being typed
    // could be missed. The checks then run in order, To, From and the form of each address, and
    // the first to fail shows its alert and ends the attempt.
    const EmailMessageViewController& m = *m_messageController;
    if (m.toAddresses().empty())
    {
        showAlert(compose_entry::localized(u"To Address Required"),
                  compose_entry::localized(u"A valid email address must be entered in the To field."),
                  kMissingToAlertViewContext);
        return;
    }
    if (m.fromAddress().empty())
    {
        showAlert(compose_entry::localized(u"From Address Required"),
                  compose_entry::localized(u"A valid email address must be entered in the From field."),
                  kMissingFromAlertViewContext);
        return;
    }
    const std::u16string bad = validateAllEmailAddresses();
    if (!bad.empty())
    {
        // The alert names the first bad address. Its context is empty, so closing it moves the
        // focus to neither field.
        showAlert(compose_entry::localized(u"Invalid Address"),
                  compose_entry::format(compose_entry::localized(
                                            u"\"%@\" is not a valid email address. Please correct the address and try again."),
                                        bad),
                  std::u16string());
        return;
    }
    const std::u16string to = joinedAddresses(m.toAddresses()), cc = joinedAddresses(m.ccAddresses()),
                         bcc = joinedAddresses(m.bccAddresses());
    compose_entry::logLine("mail send to=" + sendLogField(to) + " cc=" + sendLogField(cc) + " bcc=" +
                           sendLogField(bcc) + " from=" + sendLogField(m.fromAddress()) +
                           " subject=" + sendLogField(m.subject()));
    // Nothing is closed here, so what was written is still there if the delegate reports a
    // failure; without a delegate the mail goes no further than the log line.
    if (m_delegate)
        m_delegate->mailSendTo(to, m.fromAddress(), cc, bcc, m.subject(), m.message());
}

void SendMailDialog::alertViewClickedButtonAtIndex(pf::AlertView& alert, int)
{
    // The context belongs to ZVAlertView, so another kind of alert is ignored. The button index
    // doesn't matter, as these alerts have just the OK button.
    auto* zv = dynamic_cast<ZVAlertView*>(&alert);
    if (!zv)
        return;
    if (zv->context() == kMissingToAlertViewContext)
        m_messageController->activateToAddressField();
    else if (zv->context() == kMissingFromAlertViewContext)
        m_messageController->activateFromAddressField();
}

void SendMailDialog::cancelDialog()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    compose_entry::logLine("mail cancel");
    if (m_delegate)
        m_delegate->mailCancelled();
}

// May be called more than once, as by dismissDialog and then the destructor: each number, list and
// flag is cleared after use, so a second call finds nothing to remove.
void SendMailDialog::stopObserving()
{
    if (m_partialObservation && m_messageController)
        m_messageController->partialAddressObservable().removeObserver(m_partialObservation);
    m_partialObservation = 0;
    if (m_messageController)
        for (const auto& o : m_listObservations)
            m_messageController->removeAddressesObserver(o.first, o.second);
    m_listObservations.clear();
    if (m_observingFrame && m_messageController)
        if (EmailMessageView* mv = m_messageController->messageView())
            mv->setFrameObserver(nullptr);
    m_observingFrame = false;
    // Drops the keyboard and message observers too, for a dialog that goes away without having
    // been told that it disappeared.
    viewDidDisappear(false);
}

void SendMailDialog::dismissDialog()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // The observers go first, so that closing the compose screen and giving up the focus don't
    // bring up completions or resize a dialog on its way out.
    stopObserving();
    m_messageController->dismiss();
    if (isViewLoaded())
        if (pf::View* first = UIViewExtensions::findFirstResponder(view()))
            first->resignFirstResponder();
    // A dialog that isn't being presented has nothing to dismiss, so this step is skipped.
    if (presentingViewController())
        dismissModalViewController(true);
}

// The dialog exists from the start, so the setters below can fill it before presentOn shows it.
SendMailComposer::SendMailComposer() : m_dialog(pf::make<SendMailDialog>()) {}

void SendMailComposer::setDelegate(EmailViewControllerDelegate* delegate)
{
    m_dialog->setDelegate(delegate);
}

void SendMailComposer::setMessageSubject(const std::u16string& subject)
{
    m_dialog->setMessageSubject(subject);
}

void SendMailComposer::setAttachmentName(const std::u16string& name)
{
    m_dialog->setAttachmentName(name);
}

void SendMailComposer::presentOn(pf::ViewController* screen)
{
    // Without a given screen the key window's root controller is used. From there topPresented
    // finds the controller on top, so the sheet opens above a modal screen already showing.
    pf::ViewController* presenter = screen;
    if (!presenter)
        if (pf::Window* w = pf::Window::keyWindow())
            presenter = pf::ViewController::rootViewController(*w);
    if (presenter)
        presenter = presenter->topPresented();
    m_dialog->setModalPresentationStyle(pf::ModalPresentationStyle::FormSheet);
    // Having no presenter and being refused by one end alike, in a log line; the delegate isn't
    // told.
    if (!presenter || !presenter->presentModalViewController(m_dialog, true))
        compose_entry::logLine("mail: the send-mail dialog cannot be shown");
}

void SendMailComposer::dismissDialog()
{
    m_dialog->dismissDialog();
}

void SendMailDialogFactory::installUnlessSet()
{
    // A factory set earlier stays in place, and so does this one when the method is called again.
    if (!EmailComposerFactory::current())
        EmailComposerFactory::setCurrent(std::make_shared<SendMailDialogFactory>());
}
