/*
 * Builds the compose screen and owns the data behind it: three observable address lists, the From
 * address, the subject, the message and the attachment name. It is the data source of the To, Cc
 * and Bcc fields, each tied to its list by a key. A field's event reaches a handler here, the
 * handler replaces the list, and the list's observers make the field rebuild its tokens. Values
 * set before the views exist are kept and handed over in loadView and viewDidLoad, in that order.
 * The fields are detached from the controller before it lets them go.
 */
#include "apps/mail/compose/EmailMessageViewController.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/mail/compose/EmailAddressEntry.h"
#include "apps/mail/compose/EmailMessageView.h"
#include "apps/mail/compose/EmailSubjectView.h"
#include "apps/mail/compose/FromAddressView.h"
#include "apps/shell/helpers/ShellServices.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextView.h"
#include "platform/store/PfUserDefaults.h"

const char16_t* const EmailMessageViewController::kFromAddressPreferenceKey = u"kEmailViewFromAddressPreferenceKey";
const char* const EmailMessageViewController::kToAddressesKey = "toAddresses";
const char* const EmailMessageViewController::kCcAddressesKey = "ccAddresses";
const char* const EmailMessageViewController::kBccAddressesKey = "bccAddresses";

namespace {

// The shell's store is used when there is a current shell, otherwise the standard one; reading and
// writing the From address both go through here, so they meet in the same store.
pf::UserDefaults& composeDefaults()
{
    ShellServices* services = ShellServices::current();
    return services ? services->userDefaults() : pf::UserDefaults::standard();
}

pf::Ref<pf::Label> composeCaption(const std::u16string& text)
{
    auto label = pf::make<pf::Label>();
    label->setFont(EmailAddressEntryFont());
    label->setTextColor(pf::Color{0.5, 0.5, 0.5, 1});
    label->setText(text);
    // sizeToFit supplies the width for the text; the height is then replaced by the entry line's,
    // so the caption takes up exactly one address line.
    label->sizeToFit();
    pg::Rect f = label->frame();
    f.h = kAddressEntryLineHeight;
    label->setFrame(f);
    return label;
}

} // namespace

EmailMessageViewController::EmailMessageViewController() = default;

EmailMessageViewController::~EmailMessageViewController()
{
    // No shared reference to the controller can be made any more at this point, so nothing called
    // from here may use shared_from_this.
    releaseOwnedViews();
}

void EmailMessageViewController::loadView()
{
    // The screen's layout: the fields stacked at their own heights over the
    // width given, the message below them.
    const double w = m_width;
    m_messageView = pf::make<EmailMessageView>();
    // The starting height is the sum of the frames below: four fields of 38, then 33, 30 and 216
    // give 431. Only widths and heights matter for long, since awakeFromNib already restacks the
    // fields in their folded places.
    m_messageView->setFrame(pg::Rect{0, 0, w, 431});
    m_messageView->setBackgroundColor(pf::Color{1, 1, 1, 1});
    m_toView = EmailAddressView::create(pg::Rect{0, 0, w, 38});
    m_toView->setTitle(composeCaption(compose_entry::localized(u"To:")));
    m_toView->setIdentifier("to");
    m_ccView = EmailAddressView::create(pg::Rect{0, 38, w, 38});
    m_ccView->setTitle(composeCaption(compose_entry::localized(u"Cc:")));
    m_ccView->setIdentifier("cc");
    m_bccView = EmailAddressView::create(pg::Rect{0, 76, w, 38});
    m_bccView->setTitle(composeCaption(compose_entry::localized(u"Bcc:")));
    m_bccView->setIdentifier("bcc");
    m_fromView = FromAddressView::create(pg::Rect{0, 114, w, 38});
    m_fromView->setIdentifier("from");
    m_subjectView = EmailSubjectView::create(pg::Rect{0, 152, w, 33});
    m_subjectView->setIdentifier("subject");
    m_attachmentsView = EmailAttachmentsView::create(pg::Rect{0, 185, w, 30});
    m_attachmentsView->setIdentifier("attachment");
    m_bodyView = pf::make<pf::TextView>();
    m_bodyView->setFrame(pg::Rect{0, 215, w, 216});
    m_bodyView->setFont(EmailAddressEntryFont());
    m_bodyView->setIdentifier("message");
    // Hands over a message that was set before the text view existed.
    m_bodyView->setText(m_pendingMessage);
    // The fields must be given before awakeFromNib, which folds Cc and Bcc and registers observers
    // on the fields it finds.
    m_messageView->setFields(m_toView, m_ccView, m_bccView, m_fromView, m_subjectView, m_attachmentsView, m_bodyView);
    m_messageView->awakeFromNib();
    setView(m_messageView);
}

void EmailMessageViewController::viewDidLoad()
{
    pf::Ref<pf::Object> self = shared_from_this();
    // The keys decide which list a field shows, and the handlers read them back from the field to
    // know which list to change.
    m_toView->setDataSource(this, kToAddressesKey);
    m_ccView->setDataSource(this, kCcAddressesKey);
    m_bccView->setDataSource(this, kBccAddressesKey);
    // The three fields share the same handlers. The casts to EmailAddressView hold because these
    // actions are registered on address fields only.
    for (EmailAddressView* field : {m_toView.get(), m_ccView.get(), m_bccView.get()})
    {
        field->addTarget(
            self, "newAddressEntered:",
            [](pf::Object& t, pf::Control& c, pf::Event*) {
                static_cast<EmailMessageViewController&>(t).newAddressEntered(static_cast<EmailAddressView&>(c));
            },
            ZVControlEventAddressAccepted);
        field->addTarget(
            self, "removeSelectedAddress:",
            [](pf::Object& t, pf::Control& c, pf::Event*) {
                static_cast<EmailMessageViewController&>(t).removeSelectedAddress(static_cast<EmailAddressView&>(c));
            },
            ZVControlEventDeleteSelectedAddress);
        field->addTarget(
            self, "addContactEmailAddress:",
            [](pf::Object& t, pf::Control& c, pf::Event*) {
                static_cast<EmailMessageViewController&>(t).addContactEmailAddress(static_cast<EmailAddressView&>(c));
            },
            ZVControlEventAddContact);
        field->addTarget(
            self, "partialAddressEntered:",
            [](pf::Object& t, pf::Control& c, pf::Event*) {
                static_cast<EmailMessageViewController&>(t).partialAddressEntered(c);
            },
            pf::ControlEventEditingChanged);
    }
    m_fromView->addTarget(
        self, "takeFromAddressFrom:",
        [](pf::Object& t, pf::Control& c, pf::Event*) {
            static_cast<EmailMessageViewController&>(t).takeFromAddressFrom(static_cast<FromAddressView&>(c));
        },
        ZVControlEventAddressAccepted);
    // An address set earlier wins over the remembered one. The remembered one goes through
    // setFromAddress, which also fills the field; the earlier one is written to the field
    // directly, because setFromAddress would return at once for an equal address.
    if (m_fromAddress.empty())
    {
        const std::u16string remembered = composeDefaults().stringForKey(kFromAddressPreferenceKey);
        if (!remembered.empty())
            setFromAddress(remembered);
    }
    else
        m_fromView->setEnteredAddress(m_fromAddress);
    m_subjectView->addTarget(
        self, "takeSubjectFrom:",
        [](pf::Object& t, pf::Control& c, pf::Event*) {
            static_cast<EmailMessageViewController&>(t).takeSubjectFrom(static_cast<EmailSubjectView&>(c));
        },
        pf::ControlEventEditingDidEnd);
    m_subjectView->setEnteredSubject(m_subject);
    m_attachmentsView->setInformativeText(m_attachmentName);
    // Comes last, so the lists and targets are connected before the To field takes the key focus.
    activateToAddressField();
}

// An empty address clears the field but leaves the remembered one in the defaults, so a later
// screen that starts without an address still gets it.
void EmailMessageViewController::setFromAddress(const std::u16string& address)
{
    if (address == m_fromAddress)
        return;
    m_fromAddress = address;
    if (m_fromView)
        m_fromView->setEnteredAddress(address);
    if (!address.empty())
        composeDefaults().setString(address, kFromAddressPreferenceKey);
}

void EmailMessageViewController::setSubject(const std::u16string& subject)
{
    // Equal text ends here, so a subject taken from the field and already stored is not written
    // back to it.
    if (subject == m_subject)
        return;
    m_subject = subject;
    if (m_subjectView)
        m_subjectView->setEnteredSubject(subject);
}

// Once the text view exists its text is the message, including what the user has typed since;
// before that, the text last given to setMessage.
std::u16string EmailMessageViewController::message() const
{
    return m_bodyView ? m_bodyView->text() : m_pendingMessage;
}

void EmailMessageViewController::setMessage(const std::u16string& message)
{
    m_pendingMessage = message;
    if (m_bodyView)
        m_bodyView->setText(message);
}

void EmailMessageViewController::setAttachmentName(const std::u16string& name)
{
    m_attachmentName = name;
    if (m_attachmentsView)
        m_attachmentsView->setInformativeText(name);
}

// The label belongs to the attachment view, so the pointer is good only while that view lives; it
// is null before loadView.
pf::Label* EmailMessageViewController::attachmentNameLabel() const
{
    return m_attachmentsView ? &m_attachmentsView->labelView() : nullptr;
}

void EmailMessageViewController::activateToAddressField()
{
    if (m_toView)
        m_toView->takeKeyFocus();
}

void EmailMessageViewController::activateFromAddressField()
{
    if (!m_fromView)
        return;
    // The From line stands for Cc and Bcc too while they are folded away.
    m_fromView->handleTouchUp();
}

// Maps a key to its list by comparing the text of the key. Other keys give null, which the callers
// take as nothing to do.
pf::Observable<EmailMessageViewController::AddressList>* EmailMessageViewController::listForKey(const std::string& key)
{
    if (key == kToAddressesKey)
        return &m_to;
    if (key == kCcAddressesKey)
        return &m_cc;
    if (key == kBccAddressesKey)
        return &m_bcc;
    return nullptr;
}

const pf::Observable<EmailMessageViewController::AddressList>*
EmailMessageViewController::listForKey(const std::string& key) const
{
    // The cast only lets both forms share one lookup; the result goes out as a pointer to const,
    // so a const caller cannot change the list.
    return const_cast<EmailMessageViewController*>(this)->listForKey(key);
}

// The list is copied, extended and set as a whole, since it is set that tells the observers; an
// address already in the list is added again. Empty addresses and unknown keys are dropped.
void EmailMessageViewController::appendToList(const std::string& key, const std::u16string& address)
{
    pf::Observable<AddressList>* list = listForKey(key);
    if (!list || address.empty())
        return;
    AddressList next = list->get();
    next.push_back(address);
    list->set(std::move(next));
}

std::vector<std::u16string> EmailMessageViewController::addressesForKey(const std::string& key) const
{
    const pf::Observable<AddressList>* list = listForKey(key);
    return list ? list->get() : AddressList();
}

// Answers 0 for an unknown key, where nothing was registered; removeAddressesObserver ignores such
// a key in turn.
int EmailMessageViewController::observeAddressesForKey(const std::string& key, std::function<void()> changed)
{
    pf::Observable<AddressList>* list = listForKey(key);
    return list ? list->observe([changed](const AddressList&, const AddressList&) { changed(); }) : 0;
}

void EmailMessageViewController::removeAddressesObserver(const std::string& key, int token)
{
    if (pf::Observable<AddressList>* list = listForKey(key))
        list->removeObserver(token);
}

// Goes to the field last typed in, whose key partialAddressEntered stored.
void EmailMessageViewController::addAddressFromAutocomplete(const std::u16string& address)
{
    appendToList(m_autocompleteKey, address);
}

void EmailMessageViewController::newAddressEntered(EmailAddressView& field)
{
    // Changing the list runs observers, so the controller holds on to itself until the handler is
    // done.
    pf::Ref<pf::Object> keep = shared_from_this();
    // The partial address is cleared before the list changes, and also when the entry turns out to
    // be empty.
    setPartialAddress(std::u16string());
    const std::u16string address = field.enteredAddress();
    if (address.empty())
        return;
    appendToList(field.dataSourceAddressKey(), address);
}

// The index comes from the field's tokens, so it is checked against the list before use. With
// three addresses and index 1, the first and third remain and the third moves to index 1.
void EmailMessageViewController::removeSelectedAddress(EmailAddressView& field)
{
    const uint32_t index = field.selectedAddressIndex();
    if (index == kAddressNotFound)
        return;
    pf::Observable<AddressList>* list = listForKey(field.dataSourceAddressKey());
    if (!list || index >= list->get().size())
        return;
    AddressList next = list->get();
    next.erase(next.begin() + long(index));
    list->set(std::move(next));
}

void EmailMessageViewController::addContactEmailAddress(EmailAddressView& field)
{
    // The picker answers later and without naming a field, so the key is stored now to tell which
    // list gets the address.
    m_peoplePickerKey = field.dataSourceAddressKey();
    m_picker = pf::PeoplePicker::create();
    m_picker->setDisplayedProperty(pf::kPersonEmailProperty);
    // This pointer shares the controller's own reference count but points at its delegate base, so
    // no second owner is created.
    m_picker->setPeoplePickerDelegate(
        std::shared_ptr<pf::PeoplePickerNavigationControllerDelegate>(shared_from_this(), this));
    m_picker->setModalPresentationStyle(pf::ModalPresentationStyle::FormSheet);
    // Without a parent controller the picker is made but not shown.
    if (pf::ViewController* parent = parentViewController())
        parent->presentModalViewController(m_picker, true);
}

void EmailMessageViewController::partialAddressEntered(pf::Control& field)
{
    if (auto* address = dynamic_cast<EmailAddressView*>(&field))
    {
        // The key is stored before the text, so anything setPartialAddress sets off already finds
        // the right list.
        m_autocompleteKey = address->dataSourceAddressKey();
        setPartialAddress(address->enteredAddress());
    }
}

void EmailMessageViewController::takeFromAddressFrom(FromAddressView& field)
{
    setFromAddress(field.enteredAddress());
}

void EmailMessageViewController::takeSubjectFrom(EmailSubjectView& field)
{
    setSubject(field.enteredSubject());
}

bool EmailMessageViewController::peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
    pf::PeoplePicker&, const pf::AddressBook::Person&)
{
    // Choosing a person is not enough, as one may have several email addresses; the picker goes on
    // so that one of them can be chosen.
    return true;
}

bool EmailMessageViewController::peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
    pf::PeoplePicker& picker, const pf::AddressBook::Person& person, int, int32_t identifier)
{
    // Dismissing the picker may release other references to the controller, so one is held here
    // until the method returns.
    pf::Ref<pf::Object> keep = shared_from_this();
    // The identifier, not the position, picks the address. For emails with identifiers 3 and 7, a
    // choice of 7 adds the second; when none matches, the list is unchanged and the picker still
    // closes.
    for (const pf::AddressBook::EmailValue& e : person.emails)
        if (e.identifier == identifier)
        {
            // Dropped when the picker was opened for no list.
            appendToList(m_peoplePickerKey, e.value);
            break;
        }
    // Text input inside the picker is ended before the picker is dismissed.
    if (picker.isViewLoaded())
        if (pf::View* first = UIViewExtensions::findFirstResponder(picker.view()))
            first->resignFirstResponder();
    if (pf::ViewController* parent = parentViewController())
        parent->dismissModalViewController(false);
    // This may destroy the picker passed in as the argument, so it is not used after this line.
    m_picker.reset();
    m_peoplePickerKey.clear();
    // False tells the picker not to carry out its own action for the chosen address, such as
    // starting a mail.
    return false;
}

void EmailMessageViewController::peoplePickerNavigationControllerDidCancel(pf::PeoplePicker&)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (pf::ViewController* parent = parentViewController())
        parent->dismissModalViewController(false);
    m_picker.reset();
}

// The fields keep the controller as a plain pointer, so they must be cut off from it before it
// goes away. Fields not yet created or already released are skipped, so it may be called more than
// once.
void EmailMessageViewController::dismiss()
{
    for (EmailAddressView* field : {m_toView.get(), m_ccView.get(), m_bccView.get()})
        if (field)
            field->setDataSource(nullptr, std::string());
}

void EmailMessageViewController::releaseOwnedViews()
{
    // Must run before the resets, as it can reach the fields only through these references. The
    // message view holds references of its own, so the fields may live on after the lines below.
    dismiss();
    m_toView.reset();
    m_ccView.reset();
    m_bccView.reset();
    m_fromView.reset();
    m_subjectView.reset();
    m_attachmentsView.reset();
    m_bodyView.reset();
}
