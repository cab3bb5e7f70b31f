/*
 * Builds and runs the form in which the account of one storage service is entered or changed. An
 * init function fills the list of credential ids, the typed values and a private account object;
 * the table shows one row for each id and a last row for the description. Typed text goes to the
 * value map when a field ends editing, and secrets reach the account only on Save. Save checks a
 * copy of the account on a worker thread, and the answer comes back to the main thread, where the
 * editor closes or an alert asks what to do. Closing tells the delegate first, then wipes the
 * values.
 */
#include "apps/shell/browser/EditRVAccountController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/browser/EmbeddedHelpController.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/models/RemoteRepositoriesManager.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/screens/ShellTableCells.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "apps/shell/utils/gui/UIButtonView.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfResponder.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// These ids are both the entries of a service's required credentials and the keys of the value
// map, so a changed string would no longer match what a service lists or an account stores. An id
// outside this set still gets a row, labelled "Unknown".
const char* const Credentials_MemberName = "member";
const char* const Credentials_EmailAddress = "email";
const char* const Credentials_MemberEmailName = "member|email";
const char* const Credentials_Password = "password";
const char* const Credentials_OptionalPassword = "password.optional";
const char16_t* const LearnMore_Label = u"label";
const char16_t* const LearnMore_URL = u"href";

const char16_t* const EditRVAccountController::kCancelOperationTag = u"CancelAccountEditingOperation";
// Counts the checks still running across all editors. acceptDialog raises it, and the block that
// brings the answer to the main thread lowers it, even when the editor is already gone.
std::atomic<int> EditRVAccountController::s_inFlight{0};

namespace {

constexpr double kEditorWidth = 320;
constexpr double kEditorHeight = 460;
constexpr double kNavBarHeight = 44;
// Must hold the button (10 to 47) and the address label below it (52 to 88) laid out in loadView;
// the table takes its footer height from this view's frame.
constexpr double kFooterHeight = 96;

// How the editor shows one credential id.
struct CredentialLook
{
    const char16_t* label;    // a key of the bundle; null: "Unknown" as it is
    const char16_t* placeholder;
    bool secure;
    bool emailKeyboard;
    bool userName;            // not editable for an existing account
};

// Maps an id to its row's look by exact comparison. The id that accepts a member name or an e-mail
// address keeps the default keyboard, because either may be typed. A null placeholder leaves the
// field's placeholder empty, as for the optional password.
CredentialLook credentialLook(const std::string& id)
{
    if (id == Credentials_MemberName)
        return {u"Member", u"Sample member name", false, false, true};
    if (id == Credentials_EmailAddress)
        return {u"E-mail", u"Sample e-mail address", false, true, true};
    if (id == Credentials_MemberEmailName)
        return {u"Member or E-mail", u"Sample e-mail address", false, false, true};
    if (id == Credentials_Password)
        return {u"Password", u"Required", true, false, false};
    if (id == Credentials_OptionalPassword)
        return {u"Password", nullptr, true, false, false};
    return {nullptr, nullptr, false, false, false};
}

// Has to name the same ids that credentialLook marks as userName: those rows are locked for an
// existing account, and here they feed the description made up for a new one.
bool isUserNameID(const std::string& id)
{
    return id == Credentials_MemberName || id == Credentials_EmailAddress || id == Credentials_MemberEmailName;
}

// Only web pages are offered as learn-more pages.
bool isWebAddress(const std::u16string& url)
{
    // Eight characters are enough to tell either scheme. A character outside ASCII becomes '?', so
    // that narrowing it to char cannot turn it into a letter of the scheme.
    std::string head;
    for (size_t i = 0; i < url.size() && i < 8; ++i)
        head += url[i] < 0x80 ? char(std::tolower(int(url[i]))) : '?';
    return (head.compare(0, 7, "http://") == 0 && url.size() > 7) ||
           (head.compare(0, 8, "https://") == 0 && url.size() > 8);
}

// Cuts blanks, line ends and the no-break space from both ends and keeps those inside. For "  Work
// " a stops at 2 and b at 6, which gives "Work"; for blanks alone a reaches b and the result is
// empty.
std::u16string trimmed(const std::u16string& s)
{
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C ||
                                         c == 0x85 || c == 0xA0 || c == 0x2028 || c == 0x2029; };
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

} // namespace

// Takes the form's ids, title and learn-more link from the service, which may be null; then there
// are no credential rows. It makes no account, so an editor is ready for use only after one of the
// two init functions has run.
EditRVAccountController::EditRVAccountController(const pf::Ref<RVStorageService>& service)
    : pf::ViewController("EditRVAccountView"), m_service(service)
{
    if (RepositoriesManager* repositories = RepositoriesManager::sharedIfMade())
        m_remoteRepositoriesManager = &repositories->remoteRepositoriesManager();
    if (service)
    {
        if (service->requiredCredentials())
            m_settingsBeingEdited = *service->requiredCredentials();
        m_titleLabel = service->name;
        m_selectedStorageServiceID = service->serviceID();
        if (service->learnMoreInfo)
        {
            const pf::Value::Dictionary& info = *service->learnMoreInfo;
            auto label = info.find(LearnMore_Label);
            auto url = info.find(LearnMore_URL);
            // The link is taken whole or not at all: both entries must be strings, the label must
            // have text and the address must be a web address. Otherwise both members stay as they
            // were, and the footer gets no height while either is empty.
            if (label != info.end() && url != info.end() && label->second.kind() == pf::Value::Kind::String &&
                url->second.kind() == pf::Value::Kind::String && !label->second.string().empty() &&
                isWebAddress(url->second.string()))
            {
                m_learnMoreLabel = label->second.string();
                m_learnMoreURL = url->second.string();
            }
        }
    }
    RemoteRepositoriesManager* remote = m_remoteRepositoriesManager;
    // The check captures the manager and not the editor, because it runs on the worker thread and
    // may outlast the editor. The manager is held as a bare pointer and so has to outlive a
    // running check.
    m_validator = [remote](const RVRemoteRepositoryAccount& account, ZVError* error) {
        if (!remote)
        {
            // Without a manager the check fails with code -1, which the user meets as the
            // "Validation failed" alert and can still answer with Save.
            if (error)
                *error = ZVError::errorWithDomain("ZelvaneFilesErrorDomain", -1, u"", u"");
            return false;
        }
        return remote->validateAccount(account, error);
    };
}

pf::Ref<EditRVAccountController> EditRVAccountController::initToEditNewAccountForService(
    const pf::Ref<RVStorageService>& service)
{
    pf::Ref<EditRVAccountController> editor = pf::make<EditRVAccountController>(service);
    // Each id gets an empty entry at once. The empty text is what the check on Save finds for a
    // row that was never filled in.
    for (const std::string& id : editor->m_settingsBeingEdited)
        editor->m_settingsValues[id] = std::u16string();
    const std::string serviceID = service ? service->serviceID() : std::string();
    std::unique_ptr<RVRemoteRepositoryAccount> account =
        editor->m_remoteRepositoriesManager ? editor->m_remoteRepositoriesManager->createAccountForStorageService(serviceID)
                                            : nullptr;
    // The manager may be absent or may return no account; a plain new account for the same service
    // id then takes its place, so m_account is set in either case.
    if (!account)
        account = std::make_unique<RVRemoteRepositoryAccount>(RVRemoteRepositoryAccount::newAccount(serviceID));
    account->setCredentials(editor->m_settingsValues);
    account->setDisplayName(std::u16string());
    editor->m_account = std::move(account);
    // For a new account the user name can be typed, and the description follows it until the
    // description row itself has been edited.
    editor->m_isNewAccount = editor->m_canEditUsername = editor->m_createSyntheticDescription = true;
    editor->m_learnMoreLinkVisible = true;
    return editor;
}

// Edits a copy, so the caller's account does not change while the user types. The rows come from
// the service; a credential that the account lacks starts as empty text.
pf::Ref<EditRVAccountController> EditRVAccountController::initToEditAccount(const RVRemoteRepositoryAccount& account,
                                                                            const pf::Ref<RVStorageService>& service)
{
    pf::Ref<EditRVAccountController> editor = pf::make<EditRVAccountController>(service);
    for (const std::string& id : editor->m_settingsBeingEdited)
    {
        std::u16string value;
        if (account.credentials())
        {
            auto it = account.credentials()->find(id);
            if (it != account.credentials()->end())
                value = it->second;
        }
        editor->m_settingsValues[id] = value;
    }
    editor->m_account = std::make_unique<RVRemoteRepositoryAccount>(account);
    editor->m_selectedStorageServiceID = account.storageServiceID();
    // The user name is locked, and the description the account already has is not replaced by one
    // made from the user name.
    editor->m_isNewAccount = editor->m_canEditUsername = editor->m_createSyntheticDescription = false;
    editor->m_learnMoreLinkVisible = true;
    return editor;
}

EditRVAccountController::~EditRVAccountController()
{
    wipeSecrets();
    // An editor made by the constructor alone has no account, and an account may carry no
    // credentials, so both are tested before the wipe.
    if (m_account && m_account->credentials())
    {
        RVCredentials c = *m_account->credentials();
        m_account->setCredentials(std::nullopt);
        for (auto& e : c)
            shell_text::wipe(e.second);
    }
}

// Wipes every typed value, not only the secret ones, and empties the secure fields on screen. It
// runs both on closing and from the destructor, so it has to work when the view was never loaded,
// and it may run twice.
void EditRVAccountController::wipeSecrets()
{
    for (auto& e : m_settingsValues)
        shell_text::wipe(e.second);
    if (!m_settingsTable)
        return;
    for (int row = 0; row < int(m_settingsBeingEdited.size()); ++row)
        if (LabelledTextTableCell* cell = visibleCell(row))
            if (cell->secure())
                cell->setText(u"");
}

// Asks for the view first, so that loadView has filled the member before it is dereferenced.
pf::TableView& EditRVAccountController::settingsTable()
{
    view();
    return *m_settingsTable;
}

pf::NavigationBar& EditRVAccountController::navBar()
{
    view();
    return *m_navBar;
}

void EditRVAccountController::loadView()
{
    // The layout "EditRVAccountView": the bar over the form, the footer
    // with the learn-more button, and the cover shown while checking.
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, kEditorWidth, kEditorHeight});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->setBackgroundColor(screens::groupedBackground());
    m_navBar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 0, kEditorWidth, kNavBarHeight});
    m_navBar->setAutoresizingMask(pf::FlexibleWidth);
    m_settingsTable = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    // The table takes what the bar leaves: it starts at 44 and is 460 - 44 = 416 high. Both it and
    // the cover stretch with the view.
    m_settingsTable->setFrame(pg::Rect{0, kNavBarHeight, kEditorWidth, kEditorHeight - kNavBarHeight});
    m_settingsTable->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_settingsTable);
    view->addSubview(m_navBar);

    m_learnMoreFooter = pf::View::create<UIButtonView>(pg::Rect{0, 0, kEditorWidth, kFooterHeight});
    m_learnMoreFooter->setBackgroundColor(pf::Color::clear());
    pf::Ref<pf::Button> button = pf::Button::buttonWithType(pf::Button::Type::RoundedRect);
    button->setFrame(pg::Rect{20, 10, kEditorWidth - 40, 37});
    button->setAutoresizingMask(pf::FlexibleWidth);
    m_learnMoreFooter->addSubview(button);
    m_learnMoreFooter->setUiButton(button);
    // Where the button leads, so that the user sees it before the tap.
    pf::Ref<pf::Label> address = pf::View::create<pf::Label>(pg::Rect{20, 52, kEditorWidth - 40, 36});
    address->setFont(pf::Font::systemFontOfSize(12));
    address->setNumberOfLines(2);
    address->setTextAlignment(pf::TextAlignment::Center);
    address->setTextColor(pf::Color{0.3, 0.34, 0.42, 1});
    address->setBackgroundColor(pf::Color::clear());
    address->setAutoresizingMask(pf::FlexibleWidth);
    // The address has to remain the last subview of the footer: viewDidLoad finds it with
    // subviews().back() and casts it to a label without a check.
    m_learnMoreFooter->addSubview(address);

    // The cover is only prepared here. acceptDialog puts it over the form for the length of a
    // check, and validationFinished takes it off again. The spinner has to be its first subview,
    // since acceptDialog looks for it at the front.
    m_progressView = pf::View::create(pg::Rect{0, 0, kEditorWidth, kEditorHeight});
    m_progressView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_progressView->setBackgroundColor(pf::Color{0, 0, 0, 0.4});
    pf::Ref<ZVSpinnerView> spinner = ZVSpinnerView::createWithFrame(m_progressView->bounds());
    spinner->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_progressView->addSubview(spinner);
    setView(view);
}

void EditRVAccountController::viewDidLoad()
{
    const pf::Ref<pf::Object> self = shared_from_this();
    auto me = std::static_pointer_cast<EditRVAccountController>(self);
    pf::Ref<pf::NavigationItem> item = pf::make<pf::NavigationItem>(m_titleLabel);
    m_cancelButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Cancel, self,
                                                 [](pf::Object& t, pf::BarButtonItem&) {
                                                     static_cast<EditRVAccountController&>(t).cancelDialog();
                                                 });
    m_saveButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Save, self,
                                               [](pf::Object& t, pf::BarButtonItem&) {
                                                   static_cast<EditRVAccountController&>(t).acceptDialog();
                                               });
    item->setLeftBarButtonItem(m_cancelButton);
    item->setRightBarButtonItem(m_saveButton);
    m_navBar->pushNavigationItem(item, false);

    if (!m_learnMoreLabel.empty() && !m_learnMoreURL.empty())
    {
        pf::Button& button = *m_learnMoreFooter->uiButton();
        for (unsigned state : {unsigned(pf::ControlStateNormal), unsigned(pf::ControlStateHighlighted),
                               unsigned(pf::ControlStateDisabled), unsigned(pf::ControlStateSelected)})
            button.setTitle(m_learnMoreLabel, state);
        button.addTarget(self, "learnMore:",
                         [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<EditRVAccountController&>(t).learnMore(); },
                         pf::ControlEventTouchUpInside);
        // Only the shown text is shortened; learnMore opens the full address. The cut leaves room
        // for the ellipsis: with a limit of 80, an address of 100 characters would show its first
        // 79 and the ellipsis, 80 in all.
        std::u16string shown = m_learnMoreURL;
        if (shown.size() > kShownAddressLength)
            shown = shown.substr(0, kShownAddressLength - 1) + u"\u2026";
        static_cast<pf::Label&>(*m_learnMoreFooter->subviews().back()).setText(shown);
    }
    // The init functions set this flag before there is a button, so it is applied again now that
    // the footer exists.
    setLearnMoreLinkVisible(m_learnMoreLinkVisible);

    // The editor owns the table, so the table gets weak references back; strong ones would form a
    // cycle and keep both alive.
    m_settingsTable->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(me)));
    m_settingsTable->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(me)));
    m_settingsTable->reloadData();
}

// Can be called before the view is loaded: the flag is kept and viewDidLoad applies it. It hides
// only the button; the footer's height depends on the label and address alone.
void EditRVAccountController::setLearnMoreLinkVisible(bool visible)
{
    m_learnMoreLinkVisible = visible;
    if (m_learnMoreFooter && m_learnMoreFooter->uiButton())
        m_learnMoreFooter->uiButton()->setHidden(!visible);
}

void EditRVAccountController::viewWillAppear(bool animated)
{
    pf::ViewController::viewWillAppear(animated);
    // The cells are laid out first, as otherwise visibleCell(0) may find no cell to give the
    // keyboard to. A locked user name in the first row leaves the keyboard closed.
    m_settingsTable->layoutIfNeeded();
    if (LabelledTextTableCell* first = visibleCell(0))
        if (first->textField().isEnabled())
            first->textField().becomeFirstResponder();
    // The view can appear more than once, for instance after the help page closes, but the
    // operation may be started only once; dismissDialogWithAcceptance finishes it and clears the
    // flag.
    if (!m_operationRegistered)
    {
        m_operationRegistered = true;
        OperationsStack::defaultStack().startOperationWithData(pf::make<CancelOperationData>(
            shared_from_this(),
            [](pf::Object& owner, CancelOperationData::Completion completion) {
                static_cast<EditRVAccountController&>(owner).cancelAccountEditingOperation(completion);
            },
            kCancelOperationTag));
    }
}

// Answers null before the view is loaded and for a row that has no cell on screen, so callers have
// to test the result. What was typed is therefore kept in the value map and the account, not read
// back from cells.
LabelledTextTableCell* EditRVAccountController::visibleCell(int row)
{
    if (!m_settingsTable)
        return nullptr;
    return dynamic_cast<LabelledTextTableCell*>(m_settingsTable->cellForRowAtIndexPath(pf::IndexPath{0, row}));
}

int EditRVAccountController::tableViewNumberOfRowsInSection(pf::TableView&, int)
{
    // The description row follows the credentials: with two ids, rows 0 and 1 are credentials and
    // row 2 is the description.
    return int(m_settingsBeingEdited.size()) + 1;
}

pf::Ref<pf::TableViewCell> EditRVAccountController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                   const pf::IndexPath& p)
{
    pf::Ref<LabelledTextTableCell> cell = LabelledTextTableCell::labelledTextTableCellForTableView(t);
    const pf::Ref<pf::Object> self = shared_from_this();
    // The cell may be one used before for another row, so the keyboard, the enabled state and the
    // placeholder are set back to plain values before the row's own are applied.
    cell->setAdjustingEnabled(false);
    cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(pf::Color::white(1));
    pf::TextField& field = cell->textField();
    // The tag is the only link from a field back to its row; both editing handlers read it to find
    // the credential.
    field.setTag(p.row);
    field.setAutocapitalizationType(pf::TextField::AutocapitalizationType::None);
    field.setAutocorrectionType(pf::TextField::AutocorrectionType::No);
    field.setKeyboardType(pf::TextField::KeyboardType::Default);
    field.setEnabled(true);
    field.setPlaceholder(u"");
    // The label keeps its place at 260 wide; the field starts at 160 and
    // ends 10 before the row's end.
    pg::Rect labelFrame = cell->labelView().frame();
    labelFrame.w = 260;
    labelFrame.h = field.frame().h;
    cell->labelView().setFrame(labelFrame);
    pg::Rect fieldFrame = field.frame();
    fieldFrame.x = 160;
    // A content width of 320 gives 320 - 170 = 150, so the field runs from 160 to 310. A content
    // narrower than 170 gives 0 and not a negative width.
    fieldFrame.w = std::max(0.0, cell->contentView().frame().w - 170);
    field.setFrame(fieldFrame);
    const size_t count = m_settingsBeingEdited.size();
    if (size_t(p.row) < count)
    {
        const std::string& id = m_settingsBeingEdited[size_t(p.row)];
        const CredentialLook look = credentialLook(id);
        cell->setLabel(look.label ? screens::text(look.label) : u"Unknown");
        if (look.placeholder)
            field.setPlaceholder(screens::text(look.placeholder));
        cell->setSecure(look.secure);
        if (look.emailKeyboard)
            field.setKeyboardType(pf::TextField::KeyboardType::EmailAddress);
        if (look.userName && !m_canEditUsername)
            field.setEnabled(false);
        auto value = m_settingsValues.find(id);
        cell->setText(value == m_settingsValues.end() ? std::u16string() : value->second);
    }
    else
    {
        cell->setLabel(screens::text(u"Description"));
        cell->setSecure(false);
        field.setPlaceholder(screens::text(u"Sample member name") + u" Files");
        cell->setText(m_account && m_account->displayName() ? *m_account->displayName() : std::u16string());
    }
    cell->adjustWidth();
    field.addTarget(self, "credentialsAttributeChanged:",
                    [](pf::Object& t, pf::Control& c, pf::Event*) {
                        static_cast<EditRVAccountController&>(t).credentialsAttributeChanged(static_cast<pf::TextField&>(c));
                    },
                    pf::ControlEventEditingChanged);
    field.addTarget(self, "credentialsAttributeFinishedEditing:",
                    [](pf::Object& t, pf::Control& c, pf::Event*) {
                        static_cast<EditRVAccountController&>(t).credentialsAttributeFinishedEditing(
                            static_cast<pf::TextField&>(c));
                    },
                    pf::ControlEventEditingDidEnd | pf::ControlEventEditingDidEndOnExit);
    return cell;
}

double EditRVAccountController::tableViewHeightForFooterInSection(pf::TableView&, int)
{
    // Uses the same test as the footer view below, so that the height and the view appear or
    // vanish together.
    return !m_learnMoreLabel.empty() && !m_learnMoreURL.empty() ? m_learnMoreFooter->frame().h : 0;
}

pf::Ref<pf::View> EditRVAccountController::tableViewViewForFooterInSection(pf::TableView&, int)
{
    if (m_learnMoreLabel.empty() || m_learnMoreURL.empty())
        return nullptr;
    return m_learnMoreFooter;
}

// A tap anywhere in the row moves the keyboard to its field if the field is enabled. The empty
// answer refuses the selection, so no row is ever left selected.
std::optional<pf::IndexPath> EditRVAccountController::tableViewWillSelectRowAtIndexPath(pf::TableView&,
                                                                                         const pf::IndexPath& p)
{
    if (LabelledTextTableCell* cell = visibleCell(p.row))
        if (cell->textField().isEnabled())
            cell->textField().becomeFirstResponder();
    return std::nullopt;
}

// Runs at each keystroke and only renews the made-up description; the value itself is stored when
// editing ends. Typing "ann" as the user name of a new account gives "ann Files" where the text is
// not translated. The name goes into the account as well, because the description row may be off
// screen.
void EditRVAccountController::credentialsAttributeChanged(pf::TextField& field)
{
    // A negative tag is raised to 0 before the cast, which would otherwise turn it into a huge row
    // number.
    const size_t row = size_t(std::max(0, field.tag()));
    if (row >= m_settingsBeingEdited.size() || !m_createSyntheticDescription ||
        !isUserNameID(m_settingsBeingEdited[row]) || !m_account)
        return;
    const std::u16string name = screens::fill(screens::text(u"%@ Files"), {field.text()});
    m_account->setDisplayName(name);
    if (LabelledTextTableCell* description = visibleCell(int(m_settingsBeingEdited.size())))
        description->setText(name);
}

void EditRVAccountController::credentialsAttributeFinishedEditing(pf::TextField& field)
{
    if (!m_account)
        return;
    const size_t row = size_t(std::max(0, field.tag()));
    if (row < m_settingsBeingEdited.size())
    {
        const std::string& id = m_settingsBeingEdited[row];
        std::u16string& slot = m_settingsValues[id];
        shell_text::wipe(slot);
        slot = field.text();
        // Secrets reach the account only on Save.
        RVCredentials plain;
        // The non-secret values are passed on as typed, and a secret key gets empty text unless
        // the account already holds a secret for it. With "ann" and a new password typed into a
        // new account, the account has "ann" and an empty password until Save.
        for (const auto& e : m_settingsValues)
            plain[e.first] = RemoteRepositoriesManager::credentialsKeyIsSecure(e.first) ? std::u16string() : e.second;
        if (m_account->credentials())
            for (const auto& e : *m_account->credentials())
                if (RemoteRepositoriesManager::credentialsKeyIsSecure(e.first))
                    plain[e.first] = e.second;
        RVCredentials old = m_account->credentials() ? *m_account->credentials() : RVCredentials();
        m_account->setCredentials(plain);
        for (auto& e : old)
            shell_text::wipe(e.second);
        // Both working copies can hold secrets, so they are wiped, but only after the account has
        // been given its new set.
        for (auto& e : plain)
            shell_text::wipe(e.second);
    }
    else if (row == m_settingsBeingEdited.size())
    {
        const std::u16string text = trimmed(field.text());
        field.setText(text);
        m_account->setDisplayName(text);
        // From now on the user name no longer changes the description. Leaving the description row
        // is enough for this, even if its text is unchanged.
        m_createSyntheticDescription = false;
    }
}

// Giving up the keyboard ends the field's editing, which runs credentialsAttributeFinishedEditing
// and stores the last typed text. A field outside this editor is left alone, and isViewLoaded
// keeps the test from loading the view.
void EditRVAccountController::endEditing()
{
    pf::Responder* first = pf::Responder::firstResponder();
    auto* field = dynamic_cast<pf::TextField*>(first);
    if (field && isViewLoaded() && field->isDescendantOfView(&view()))
        field->resignFirstResponder();
}

void EditRVAccountController::setButtonsEnabled(bool enabled)
{
    for (pf::BarButtonItem* item : {m_cancelButton.get(), m_saveButton.get()})
    {
        item->setEnabled(enabled);
        // The bar shows controls of its own for the two items, so these are switched along with
        // the items. The cast passes over a bar view that is not a control.
        if (auto* control = dynamic_cast<pf::Control*>(
                item == m_cancelButton.get() ? m_navBar->leftView() : m_navBar->rightView()))
            control->setEnabled(enabled);
    }
}

// Starts the check of what was typed and returns at once; validationFinished goes on from there. A
// second call while a check runs does nothing.
void EditRVAccountController::acceptDialog()
{
    if (m_validating || !m_account)
        return;
    // Has to come before the values are read, or the text of the field still being edited would be
    // missing from the account.
    endEditing();
    // Every value typed, the secret ones too, goes into the account now.
    RVCredentials all = m_settingsValues;
    RVCredentials old = m_account->credentials() ? *m_account->credentials() : RVCredentials();
    m_account->setCredentials(all);
    for (auto& e : old)
        shell_text::wipe(e.second);
    for (auto& e : all)
        shell_text::wipe(e.second);
    setButtonsEnabled(false);
    // The view may have changed size since loadView, so the cover is fitted to it each time.
    m_progressView->setFrame(view().bounds());
    view().addSubview(m_progressView);
    if (auto* spinner = dynamic_cast<ZVSpinnerView*>(m_progressView->subviews().front().get()))
        spinner->spinner().startAnimating();
    m_validating = true;
    ++s_inFlight;
    // The worker reads its own copy of the account.
    auto copy = std::make_shared<RVRemoteRepositoryAccount>(*m_account);
    const Validator validator = m_validator;
    // The worker holds the editor weakly: the editor can close and go away during a slow check
    // without waiting for the answer.
    pf::Weak<EditRVAccountController> weak = std::static_pointer_cast<EditRVAccountController>(shared_from_this());
    // The thread object lives until its answer is on the main thread (set
    // before it starts, taken over at its end).
    auto holder = std::make_shared<pf::Ref<pf::Thread>>();
    pf::Ref<pf::Thread> thread = pf::Thread::create([copy, validator, weak, holder](pf::Thread&) {
        // The description and each credential must have text, except the optional password. "ann"
        // with an empty "password" is not filled; "ann" with an empty "password.optional" is.
        bool filled = copy->displayName() && !copy->displayName()->empty();
        if (copy->credentials())
            for (const auto& e : *copy->credentials())
                if (e.second.empty() && e.first != Credentials_OptionalPassword)
                    filled = false;
        bool valid = false;
        ZVError error;
        // An unfilled form is not sent to the validator; valid stays false, and filled tells the
        // two outcomes apart.
        if (filled)
            valid = validator(*copy, &error);
        if (copy->credentials())
        {
            RVCredentials c = *copy->credentials();
            copy->setCredentials(std::nullopt);
            for (auto& e : c)
                shell_text::wipe(e.second);
        }
        // The thread's closure owns the holder and the holder owns the thread. Moving the
        // reference out breaks that cycle, and handing it to the block below lets the main thread
        // release it, not the thread itself.
        pf::Ref<pf::Thread> keepThread = std::move(*holder);
        pf::RunLoop::main().perform([weak, filled, valid, error, keepThread] {
            --s_inFlight;
            // If the editor is gone, the answer is dropped and only the counter changes.
            if (auto me = weak.lock())
                me->validationFinished(filled, valid, error);
        });
    });
    *holder = thread;
    thread->start();
}

// Takes the check's two results on the main thread. Filled and valid closes the editor, filled but
// not valid asks whether to edit or save anyway, and not filled only informs the user.
void EditRVAccountController::validationFinished(bool filled, bool valid, const ZVError& error)
{
    m_validating = false;
    // Cancelled meanwhile: the answer changes nothing.
    if (m_isDialogCancelled)
        return;
    // The log gets the error's domain and code, not the account or its credentials.
    if (filled)
        ShellLog::line(valid ? std::string("validate ok")
                             : "validate failed " + error.domain + " " + std::to_string(error.code));
    if (filled && !valid)
    {
        auto self = std::static_pointer_cast<EditRVAccountController>(shared_from_this());
        const std::u16string title = screens::text(u"Validation failed");
        const std::u16string message = screens::text(
            u"The account settings you have provided could not be validated with the server.  Would you like to "
            u"edit the settings, or save them anyway?");
        // "Edit" is the button at index 0 and "Save" the one at index 1;
        // alertViewClickedButtonAtIndex depends on this order.
        auto alert = pf::make<ZVAlertView>(title, message,
                                           pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(self)),
                                           screens::text(u"Edit"), std::vector<std::u16string>{screens::text(u"Save")});
        alert->setContext(u"ValidationFailedAlertContext");
        showAlert(alert, title, message);
    }
    else if (!filled)
    {
        const std::u16string title = screens::text(u"Invalid Account Settings");
        const std::u16string message = screens::text(u"A required account setting is empty.");
        // This alert has no delegate and no Save button, so an account with a missing value cannot
        // be saved from here.
        auto alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(), screens::text(u"Edit"),
                                           std::vector<std::u16string>());
        alert->setContext(u"InvalidFieldsAlertContext");
        showAlert(alert, title, message);
    }
    setButtonsEnabled(true);
    m_progressView->removeFromSuperview();
    // Closing comes last, after the buttons and the cover are back in their normal state, because
    // it hands the editor to the delegate and then wipes the values.
    if (filled && valid)
        dismissDialogWithAcceptance(true);
}

void EditRVAccountController::showAlert(const pf::Ref<pf::AlertView>& alert, const std::u16string& title,
                                        const std::u16string& message)
{
    // Keeps a reference to the alert while it is on screen; the click handler gives it up.
    m_alert = alert;
    screens::logPanel(*alert, title, message, false);
    if (auto* zv = dynamic_cast<ZVAlertView*>(alert.get()))
        zv->show();
}

void EditRVAccountController::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    // The reset may release the alert, so it must not be used after this point.
    if (&alert == m_alert.get())
        m_alert.reset();
    // Save accepts the account although the check failed. With Edit, at index 0, the editor simply
    // stays open with its values.
    if (index == 1)
        dismissDialogWithAcceptance(true);
}

bool EditRVAccountController::responds(const char* selector) const
{
    // Names the one optional delegate method implemented here; a further one has to be added, or a
    // caller that asks first will not call it.
    return std::strcmp(selector, "alertView:clickedButtonAtIndex:") == 0;
}

// The Cancel button leads here and is disabled during a check, so unlike the operation's cancel
// this path does not mark the dialog as cancelled.
void EditRVAccountController::cancelDialog()
{
    endEditing();
    dismissDialogWithAcceptance(false);
}

// Every way of closing ends here. The delegate is told first, while the account and values are
// still in place, and the wipe comes last. The local reference keeps the editor alive if the
// delegate lets go of it.
void EditRVAccountController::dismissDialogWithAcceptance(bool accepted)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    ShellLog::line(std::string("account editor ") + (accepted ? "accepted" : "cancelled"));
    if (m_delegate && m_delegate->responds("editRVAccountWillEnd:wihtAcceptance:animated:"))
        m_delegate->editRVAccountWillEndWihtAcceptance(*this, accepted, true);
    if (m_operationRegistered)
    {
        // Cleared before the call, so that closing again from within it does not finish the
        // operation twice.
        m_operationRegistered = false;
        OperationsStack::defaultStack().finishOperation(this);
    }
    wipeSecrets();
}

// Called through the operations stack to close the editor from outside, possibly in the middle of
// a check. The flag is set first, so a late answer shows no alert and does not close the editor
// again. The completion may be empty and runs only after the closing is done.
void EditRVAccountController::cancelAccountEditingOperation(const std::function<void()>& completion)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    m_isDialogCancelled = true;
    endEditing();
    dismissDialogWithAcceptance(false);
    if (completion)
        completion();
}

// With a network the service's page is handed to the application. Without one the bundled help
// page is shown inside the app, and if that page is not found nothing happens.
void EditRVAccountController::learnMore()
{
    std::u16string page;
    if (NetworkAvailability::status() == NetworkAvailability::NotReachable)
    {
        const std::string path = SWPathForResource("about", "html", "hlp");
        if (path.empty())
            return;
        page = u"file://" + shell_text::utf16(path);
    }
    else
    {
        // The service's page is a web page: handed over, as a link is.
        ShellLog::line("account editor: learn more");
        pf::Application::shared().openURL(m_learnMoreURL);
        return;
    }
    pf::Ref<EmbeddedHelpController> help = pf::make<EmbeddedHelpController>();
    presentModalViewController(help, false);
    help->loadURL(page);
}
