/*
 * Runs the modal screen that turns Wi-Fi file transfers on and off and edits the login they
 * require. The shared receptionist holds the settings: each handler writes there first, then
 * changes the table, the footer and the Done button, or puts the stored value back if the write
 * fails. Two flags say which rows the table has and must change together with it. The table is
 * shortened while the keyboard is up, and m_needHideKeyboard says whether the next hide may
 * stretch it again. The cells are made once in loadView and live as long as the screen.
 */
#include "apps/shell/screens/FileTransferSettingsController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/browser/EmbeddedHelpController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/screens/ScreensText.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFooterHeight = 96;
constexpr double kAboutHeight = 52;

HTTPWebDavServerReceptionist& receptionist()
{
    return HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
}

} // namespace

// The return key is left to the action set by the controller. The field gives up the keys only
// when the action accepts, so a refused entry stays in editing; without an action, return does
// nothing.
bool ReturnActionTextTableCell::textFieldShouldReturn(pf::TextField& field)
{
    if (!m_action)
        return false;
    const bool yes = m_action(*this);
    if (yes)
        field.resignFirstResponder();
    return yes;
}

void ReturnActionTextTableCell::layoutSubviews()
{
    // The base class lays the cell out first; the fixed width is put on afterwards, or the base
    // layout would replace it. With a width of 0 the base layout stands as it is.
    KeptTextTableCell::layoutSubviews();
    if (m_labelWidth > 0)
    {
        pg::Rect label = labelView().frame();
        label.w = m_labelWidth;
        labelView().setFrame(label);
        labelView().setAdjustsFontSizeToFitWidth(false);
        labelView().setNeedsDisplay();
    }
}

FileTransferSettingsController::FileTransferSettingsController() : pf::ViewController("FileTransferSettings") {}

FileTransferSettingsController::~FileTransferSettingsController()
{
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    // The keyboard tokens may already be empty, as viewWillDisappear resets them; the network
    // token is held until here.
    for (auto* token : {&m_networkToken, &m_keyboardShowToken, &m_keyboardHideToken})
        if (*token)
            nc.removeObserver(*token);
}

pf::Ref<FileTransferSettingsController> FileTransferSettingsController::showFileTransferSettings(
    pf::ViewController& presenting)
{
    auto screen = pf::make<FileTransferSettingsController>();
    // Null tells the caller that the screen was not presented, so the result must be checked
    // before use.
    if (!presenting.presentModalViewController(screen, true))
        return nullptr;
    ShellLog::line("present FileTransferSettingsController");
    return screen;
}

std::u16string FileTransferSettingsController::addressInformationString()
{
    HTTPWebDavServerReceptionist& server = receptionist();
    // With transfers off, neither the network nor the password setting matters, so the text is
    // only the hint to turn them on.
    if (!server.transfersEnabled())
        return screens::text(u"Turn on File Transfers to connect to this device through the Wi-Fi network.");
    std::u16string text;
    if (NetworkAvailability::status() == NetworkAvailability::ReachableViaWiFi)
        text = screens::fill(screens::text(u"You may connect to this device at:\n http://%@:%d"),
                             {shell_text::utf16(NetworkAvailability::localWifiAddress()),
                              shell_text::utf16(std::to_string(server.serverPort()))});
    else
        text = screens::text(u"To perform file transfers, please connect your device to a Wi-Fi network.");
    // Without authentication every document is open to the whole network:
    // say so.
    if (!server.authenticationEnabled())
        text += u"\n" + screens::text(u"Anyone on this network can read and change your documents.");
    // Nothing is remembered between calls. Whoever changes transfers, authentication or the
    // network state has to call refreshFooter for the new text to show.
    return text;
}

void FileTransferSettingsController::loadView()
{
    const double width = 320;
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, width, 460});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->setBackgroundColor(screens::groupedBackground());
    m_navBar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 0, width, 44});
    m_navBar->setAutoresizingMask(pf::FlexibleWidth);
    view->addSubview(m_navBar);
    m_table = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    m_table->setFrame(pg::Rect{0, 44, width, 460 - 44});
    m_table->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_table);

    // The about view: a line of text with the information button.
    m_aboutView = pf::View::create(pg::Rect{0, 0, width, kAboutHeight});
    // The text ends at x 264 and the button starts at 272 in a view 320 wide, so the two keep a
    // gap of 8 as the width changes.
    pf::Ref<pf::Label> about = pf::View::create<pf::Label>(pg::Rect{20, 12, width - 76, 36});
    about->setText(screens::text(u"Copy documents to and from a computer over Wi-Fi."));
    about->setFont(pf::Font::systemFontOfSize(14));
    about->setNumberOfLines(2);
    about->setTextColor(pf::Color{0.3, 0.34, 0.42, 1});
    about->setBackgroundColor(pf::Color::clear());
    // The table gives its header its own width: the text grows with it and
    // the information button stays at its right end.
    about->setAutoresizingMask(pf::FlexibleWidth);
    m_aboutView->addSubview(about);
    pf::Ref<pf::Button> info = pf::Button::buttonWithType(pf::Button::Type::InfoDark);
    info->setFrame(pg::Rect{width - 48, 14, 30, 30});
    info->setAutoresizingMask(pf::FlexibleLeftMargin);
    // The button has to stay the last subview, because viewDidLoad finds it with back() and casts
    // it without a check.
    m_aboutView->addSubview(info);

    // The footer of the master switch: the address text, centred under the
    // section (the table gives the footer the section's width, the
    // screen's less the grouped margins).
    const double footerWidth = width - 20;
    m_footer = pf::View::create(pg::Rect{0, 0, footerWidth, kFooterHeight});
    // Inset by 10 at each side and 4 above and below: 280 by 88 in a footer of 300 by 96.
    m_footerLabel = pf::View::create<pf::Label>(pg::Rect{10, 4, footerWidth - 20, kFooterHeight - 8});
    m_footerLabel->setAutoresizingMask(pf::FlexibleWidth);
    m_footerLabel->setFont(pf::Font::systemFontOfSize(15));
    m_footerLabel->setNumberOfLines(0);
    m_footerLabel->setTextAlignment(pf::TextAlignment::Center);
    m_footerLabel->setTextColor(pf::Color{0.3, 0.34, 0.42, 1});
    m_footerLabel->setShadowColor(pf::Color::white(1));
    m_footerLabel->setShadowOffset(pf::Size{0, 1});
    m_footerLabel->setBackgroundColor(pf::Color::clear());
    m_footer->addSubview(m_footerLabel);

    m_masterCell = KeptSwitchTableCell::make();
    m_masterCell->setLabel(screens::text(u"File Transfers"));
    m_authCell = KeptSwitchTableCell::make();
    m_authCell->setLabel(screens::text(u"Require Password"));
    m_loginCell = pf::make<ReturnActionTextTableCell>();
    // Cells made directly with pf::make need this call before their label and field are used;
    // KeptSwitchTableCell::make is used for the switch cells above.
    attachCellParts(*m_loginCell);
    m_loginCell->setLabel(screens::text(u"User Name"));
    m_passwordCell = pf::make<ReturnActionTextTableCell>();
    attachCellParts(*m_passwordCell);
    m_passwordCell->setLabel(screens::text(u"Password"));
    m_passwordCell->setSecure(true);
    for (auto* cell : {m_loginCell.get(), m_passwordCell.get()})
    {
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        cell->textField().setReturnKeyType(pf::TextField::ReturnKeyType::Next);
        cell->textField().setAutocapitalizationType(pf::TextField::AutocapitalizationType::None);
        cell->textField().setAutocorrectionType(pf::TextField::AutocorrectionType::No);
    }
    // Comes after the loop, which gives both fields Next. Return in the name field moves on to the
    // password, and return in the password field finishes.
    m_passwordCell->textField().setReturnKeyType(pf::TextField::ReturnKeyType::Done);
    setView(view);
}

void FileTransferSettingsController::viewDidLoad()
{
    auto self = std::static_pointer_cast<FileTransferSettingsController>(shared_from_this());
    pf::Weak<FileTransferSettingsController> weak = self;
    HTTPWebDavServerReceptionist& server = receptionist();
    // Both flags are taken from the stored settings before reloadData, because the section and row
    // counts are computed from them.
    m_authenticationSectionShowing = server.transfersEnabled();
    m_usernameAndPasswordShowing = server.authenticationEnabled();

    pf::Ref<pf::NavigationItem> item = pf::make<pf::NavigationItem>(screens::text(u"Wi-Fi File Transfer"));
    m_doneButton = pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Done, self,
                                               [](pf::Object& target, pf::BarButtonItem&) {
                                                   // The cast holds because the target handed over with
                                                   // this action is this controller itself; the same
                                                   // goes for the other actions below.
                                                   static_cast<FileTransferSettingsController&>(target)
                                                       .dismissFileTransfers();
                                               });
    item->setRightBarButtonItem(m_doneButton);
    m_navBar->pushNavigationItem(item, false);

    m_aboutView->setBackgroundColor(screens::groupedBackground());
    m_table->setTableHeaderView(m_aboutView);
    static_cast<pf::Button&>(*m_aboutView->subviews().back())
        .addTarget(self, "showFileTransfersHelp:",
                   [](pf::Object& t, pf::Control&, pf::Event*) {
                       static_cast<FileTransferSettingsController&>(t).showFileTransfersHelp();
                   },
                   pf::ControlEventTouchUpInside);
    m_footer->setBackgroundColor(screens::groupedBackground());
    m_footer->setAlpha(1);
    m_footerLabel->setText(addressInformationString());

    m_masterCell->setOn(server.transfersEnabled());
    m_authCell->setOn(server.authenticationEnabled());
    m_masterCell->switchView().addTarget(self, "fileTransferSwitchToggled:",
                                         [](pf::Object& t, pf::Control&, pf::Event*) {
                                             static_cast<FileTransferSettingsController&>(t).fileTransferSwitchToggled();
                                         },
                                         pf::ControlEventValueChanged);
    m_authCell->switchView().addTarget(self, "authenticationSwitchToggled:",
                                       [](pf::Object& t, pf::Control&, pf::Event*) {
                                           static_cast<FileTransferSettingsController&>(t)
                                               .authenticationSwitchToggled();
                                       },
                                       pf::ControlEventValueChanged);

    // Filled from the stored login before the editing handlers are attached further down.
    m_loginCell->setText(server.username());
    m_passwordCell->setText(server.password());
    for (auto* cell : {m_loginCell.get(), m_passwordCell.get()})
    {
        cell->textField().setDelegate(
            pf::Weak<pf::TextFieldDelegate>(std::shared_ptr<pf::TextFieldDelegate>(
                std::static_pointer_cast<ReturnActionTextTableCell>(cell->shared_from_this()))));
        cell->setAdjustingEnabled(false);
        // Fixed from here on: the label as wide as its text.
        cell->labelView().setAdjustsFontSizeToFitWidth(false);
        // The font is set before the width is measured, since the measurement uses the label's own
        // font.
        cell->labelView().setFont(pf::Font::boldSystemFontOfSize(LabelledTextTableCell::kLabelFontSize));
        // A label gets at least 120 so that short ones line up; a longer text gets its width
        // rounded down plus 10, so 131.6 becomes 141.
        cell->setFixedLabelWidth(
            std::max(120.0, std::floor(pf::TextDrawing::width(cell->label(), cell->labelView().font())) + 10));
        // Runs on every edit and only refreshes the Done button. Storing waits until editing ends,
        // through changeUsername and changePassword.
        cell->textField().addTarget(self, "authenticationInfoChanged:",
                                    [](pf::Object& t, pf::Control&, pf::Event*) {
                                        static_cast<FileTransferSettingsController&>(t).authenticationInfoChanged();
                                    },
                                    pf::ControlEventEditingChanged);
    }
    // The controller owns the cell and the cell owns this action, so the controller is captured
    // weakly. If it is gone, the action answers false and the field keeps the keys.
    m_loginCell->setReturnAction([weak](ReturnActionTextTableCell& cell) {
        auto me = weak.lock();
        return me && me->loginTextFieldShouldReturn(cell);
    });
    m_passwordCell->setReturnAction([weak](ReturnActionTextTableCell& cell) {
        auto me = weak.lock();
        return me && me->passwordTextFieldShouldReturn(cell);
    });
    // Both ways of ending an edit are covered, so the name is stored whether the field loses the
    // keys or return closes it. The password below works the same way.
    m_loginCell->textField().addTarget(self, "changeUsername:",
                                       [](pf::Object& t, pf::Control&, pf::Event*) {
                                           static_cast<FileTransferSettingsController&>(t).changeUsername();
                                       },
                                       pf::ControlEventEditingDidEnd | pf::ControlEventEditingDidEndOnExit);
    m_passwordCell->textField().addTarget(self, "changePassword:",
                                          [](pf::Object& t, pf::Control&, pf::Event*) {
                                              static_cast<FileTransferSettingsController&>(t).changePassword();
                                          },
                                          pf::ControlEventEditingDidEnd | pf::ControlEventEditingDidEndOnExit);

    m_table->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_table->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_table->reloadData();

    m_networkToken = pf::NotificationCenter::defaultCenter().addObserver(
        kNetworkReachabilityChangedNotification, nullptr, [weak](const pf::Notification&) {
            // With transfers off the footer doesn't depend on the network, so there is nothing to
            // refresh.
            if (auto me = weak.lock())
                if (me->m_masterCell->on())
                    me->refreshFooter();
        });
    if (m_masterCell->on())
        refreshFooter();
}

void FileTransferSettingsController::viewWillAppear(bool animated)
{
    pf::ViewController::viewWillAppear(animated);
    pf::Weak<FileTransferSettingsController> weak =
        std::static_pointer_cast<FileTransferSettingsController>(shared_from_this());
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    // The token check keeps a second appearance without a disappearance between them from
    // registering the observer twice, which would shorten the table twice for one keyboard.
    if (!m_keyboardShowToken)
        m_keyboardShowToken = nc.addObserver(pf::KeyboardDidShowNotification, nullptr, [weak](const pf::Notification& n) {
            if (auto me = weak.lock())
                me->keyboardDidShow(n);
        });
    if (!m_keyboardHideToken)
        m_keyboardHideToken = nc.addObserver(pf::KeyboardWillHideNotification, nullptr, [weak](const pf::Notification&) {
            if (auto me = weak.lock())
                me->keyboardWillHide();
        });
}

void FileTransferSettingsController::viewDidAppear(bool animated)
{
    pf::ViewController::viewDidAppear(animated);
    // On appearing, an empty name or password field gets the keys at once if a password is
    // required.
    refreshDone(true);
}

void FileTransferSettingsController::viewWillDisappear(bool animated)
{
    pf::ViewController::viewWillDisappear(animated);
    pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
    for (auto* token : {&m_keyboardShowToken, &m_keyboardHideToken})
        if (*token)
        {
            nc.removeObserver(*token);
            // Emptied so that viewWillAppear registers again when the screen comes back, for
            // example after the help screen, and so that the destructor doesn't remove it a second
            // time.
            token->reset();
        }
}

int FileTransferSettingsController::numberOfSectionsInTableView(pf::TableView&)
{
    // The login section exists only while transfers are on; the master switch in section 0 is
    // always there.
    return m_authenticationSectionShowing ? 2 : 1;
}

int FileTransferSettingsController::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    if (section == 0)
        return 1;
    // The password switch alone, or the switch with the name and password rows below it.
    return m_usernameAndPasswordShowing ? 3 : 1;
}

pf::Ref<pf::TableViewCell> FileTransferSettingsController::tableViewCellForRowAtIndexPath(pf::TableView&,
                                                                                         const pf::IndexPath& p)
{
    // The screen's own cells are returned instead of cells from the table's reuse pool, so typed
    // text and switch positions survive while rows are removed and inserted.
    if (p.section == 0)
        return m_masterCell;
    switch (p.row)
    {
    case 0: return m_authCell;
    case 1: return m_loginCell;
    default: return m_passwordCell;
    }
}

double FileTransferSettingsController::tableViewHeightForFooterInSection(pf::TableView&, int section)
{
    return section == 0 ? m_footer->frame().h : -1;
}

pf::Ref<pf::View> FileTransferSettingsController::tableViewViewForFooterInSection(pf::TableView&, int section)
{
    return section == 0 ? m_footer : nullptr;
}

void FileTransferSettingsController::endEditing()
{
    // Giving up the keys ends the edit, which runs changeUsername or changePassword, so text typed
    // so far is stored before the caller goes on.
    for (auto* cell : {m_loginCell.get(), m_passwordCell.get()})
        if (cell->textField().isFirstResponder())
            cell->textField().resignFirstResponder();
}

void FileTransferSettingsController::refreshFooter()
{
    m_footerLabel->setText(addressInformationString());
}

void FileTransferSettingsController::refreshDone(bool focus)
{
    // Despite its name, the method returns true when the login is complete or not needed, so the
    // value can enable Done directly.
    const bool enabled = isAuthenticationInfoInvalid(false);
    // An empty field takes the keys once the table has settled (rows just
    // inserted are placed at the end of this turn).
    if (focus && !enabled)
    {
        pf::Weak<FileTransferSettingsController> weak =
            std::static_pointer_cast<FileTransferSettingsController>(shared_from_this());
        // Only a weak reference waits in the run loop; if the screen is gone by the next turn,
        // nothing happens. The fields are checked again then, so one filled meanwhile isn't
        // focused.
        pf::RunLoop::main().perform([weak] {
            if (auto me = weak.lock())
                me->isAuthenticationInfoInvalid(true);
        });
    }
    m_doneButton->setEnabled(enabled);
    // The bar may show the item as a button of its own, which is kept in step with the item here.
    if (auto* shown = dynamic_cast<pf::Button*>(m_navBar->rightView()))
        shown->setEnabled(enabled);
}

void FileTransferSettingsController::authenticationSectionShowing(bool show)
{
    if (show == m_authenticationSectionShowing)
        return;
    // The flag changes before the update block, because the table asks numberOfSectionsInTableView
    // for the new count, which must agree with the inserted or deleted section. The early return
    // above keeps a repeated call from inserting it twice.
    m_authenticationSectionShowing = show;
    m_table->beginUpdates();
    if (show)
        m_table->insertSections({1}, pf::TableViewRowAnimation::Fade);
    else
        m_table->deleteSections({1}, pf::TableViewRowAnimation::Fade);
    m_table->endUpdates();
}

void FileTransferSettingsController::usernameAndPasswordShowing(bool show)
{
    // Without the login section there are no rows to insert or delete, so the flag stays as it was
    // too.
    if (!m_authenticationSectionShowing || show == m_usernameAndPasswordShowing)
        return;
    m_usernameAndPasswordShowing = show;
    // Rows 1 and 2 of section 1, the name and the password. Row 0 holds the switch and stays, so
    // these positions are the same for inserting and deleting.
    const std::vector<pf::IndexPath> rows{pf::IndexPath{1, 1}, pf::IndexPath{1, 2}};
    m_table->beginUpdates();
    if (show)
        m_table->insertRowsAtIndexPaths(rows, pf::TableViewRowAnimation::Fade);
    else
        m_table->deleteRowsAtIndexPaths(rows, pf::TableViewRowAnimation::Fade);
    m_table->endUpdates();
}

void FileTransferSettingsController::settingNotKept()
{
    ShellLog::line("transfer settings: the change could not be stored");
    showAlert(screens::text(u"Setting Not Saved"),
              screens::text(u"The change could not be written to this device's storage. The setting keeps its "
                            u"earlier value."));
}

void FileTransferSettingsController::fileTransferSwitchToggled()
{
    // Set before endEditing, because the hide notification may come while the field gives up the
    // keys, and keyboardWillHide stretches the table only if the flag is already set.
    m_needHideKeyboard = true;
    // Done before the section can go, so that no field is being edited in a row that is removed.
    endEditing();
    const bool on = m_masterCell->on();
    ShellLog::line(std::string("transfer settings: transfers ") + (on ? "on" : "off"));
    if (!receptionist().setTransfersEnabled(on))
    {
        // The switch shows what is stored.
        m_masterCell->setOn(!on);
        settingNotKept();
        // The table, the footer and the Done button are left alone, since they still match the
        // stored setting.
        return;
    }
    // The section comes or goes with one row or three, depending on whether a password is
    // required.
    authenticationSectionShowing(on);
    refreshFooter();
    refreshDone(true);
}

void FileTransferSettingsController::authenticationSwitchToggled()
{
    m_needHideKeyboard = true;
    // An edit in progress is stored before the name and password rows can be removed.
    endEditing();
    const bool on = m_authCell->on();
    ShellLog::line(std::string("transfer settings: authentication ") + (on ? "on" : "off"));
    if (!receptionist().setAuthenticationEnabled(on))
    {
        m_authCell->setOn(!on);
        settingNotKept();
        return;
    }
    // The rows are inserted before refreshDone, which then finds them showing and can put the keys
    // into an empty field.
    usernameAndPasswordShowing(on);
    refreshFooter();
    refreshDone(true);
}

void FileTransferSettingsController::changeUsername()
{
    HTTPWebDavServerReceptionist& server = receptionist();
    // An unchanged name isn't written again, and a successful write needs nothing more; only a
    // failed write goes on below.
    if (m_loginCell->text() == server.username() || server.setUsername(m_loginCell->text()))
        return;
    // The field shows the name that is stored.
    m_loginCell->setText(server.username());
    // The text was replaced in code, so Done is brought into line here. No field is focused, as
    // the alert comes next.
    refreshDone(false);
    settingNotKept();
}

void FileTransferSettingsController::changePassword()
{
    HTTPWebDavServerReceptionist& server = receptionist();
    std::u16string password = m_passwordCell->text();
    std::u16string stored = server.password();
    // An unchanged password counts as kept and isn't written again.
    const bool kept = password == stored || server.setPassword(password);
    // The local copy is wiped as soon as it has been compared and written, before either outcome
    // is handled.
    shell_text::wipe(password);
    if (!kept)
    {
        ShellLog::line("transfer settings: the password could not be stored");
        // The field shows the password the server checks logins against.
        m_passwordCell->setText(stored);
        refreshDone(false);
        showAlert(screens::text(u"Password Not Saved"),
                  screens::text(u"The password could not be written to this device's storage. The password stored "
                                u"before is kept."));
    }
    // Wiped last, because the failure branch above still needs it to refill the field.
    shell_text::wipe(stored);
}

void FileTransferSettingsController::authenticationInfoChanged()
{
    refreshDone(false);
}

bool FileTransferSettingsController::isAuthenticationCellValid(LabelledTextTableCell& cell,
                                                               bool becomeFirstResponderIfInvalid)
{
    const bool valid = !cell.text().empty();
    // Any text at all counts as valid, even a single blank. The field takes the keys only if the
    // caller asked for it, so the check can also run quietly.
    if (!valid && becomeFirstResponderIfInvalid)
        cell.textField().becomeFirstResponder();
    return valid;
}

bool FileTransferSettingsController::isAuthenticationInfoInvalid(bool focusEmptyField)
{
    // With the login rows hidden there is nothing to fill in, so the screen can be left with Done.
    if (!m_authenticationSectionShowing || !m_usernameAndPasswordShowing)
        return true;
    // The name is checked first and the second check is skipped if it fails, so when both fields
    // are empty the name field gets the keys.
    return isAuthenticationCellValid(*m_loginCell, focusEmptyField) &&
           isAuthenticationCellValid(*m_passwordCell, focusEmptyField);
}

void FileTransferSettingsController::showAlert(const std::u16string& title, const std::u16string& message)
{
    auto self = std::static_pointer_cast<FileTransferSettingsController>(shared_from_this());
    auto alert = pf::make<ZVAlertView>(title, message,
                                       pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(self)),
                                       screens::text(u"OK"), std::vector<std::u16string>{});
    // The alert knows this screen only as a weak delegate, while this ref holds the alert until it
    // is answered. A newer alert takes its place.
    m_alert = alert;
    screens::logPanel(*alert, title, message, false);
    alert->show();
}

void FileTransferSettingsController::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    ShellLog::line("alert answered: " + std::to_string(index));
    // Keeps the alert alive until the method returns. If a newer alert has replaced this one,
    // m_alert is left as it is.
    pf::Ref<pf::Object> keep = m_alert;
    if (m_alert.get() == &alert)
        m_alert.reset();
}

bool FileTransferSettingsController::loginTextFieldShouldReturn(ReturnActionTextTableCell& cell)
{
    if (isAuthenticationCellValid(cell, false))
    {
        // The password field takes the keys before the answer is given; on true, the cell then
        // makes the name field give them up.
        m_passwordCell->textField().becomeFirstResponder();
        return true;
    }
    showAlert(screens::text(u"Username required"),
              screens::text(u"When authentication is enabled, you must provide a username"));
    return false;
}

bool FileTransferSettingsController::passwordTextFieldShouldReturn(ReturnActionTextTableCell& cell)
{
    if (!isAuthenticationCellValid(cell, false))
    {
        showAlert(screens::text(u"Password required"),
                  screens::text(u"When authentication is enabled, you must provide a password"));
        return false;
    }
    // With a name present the edit is finished, so the flag lets the coming hide stretch the
    // table. With an empty name its field takes the keys instead, the flag is false and the table
    // stays short.
    m_needHideKeyboard = isAuthenticationCellValid(*m_loginCell, true);
    if (!m_needHideKeyboard)
        showAlert(screens::text(u"Username required"),
                  screens::text(u"When authentication is enabled, you must provide a username"));
    // True even when the name is missing, because the password itself was accepted and the keys
    // have moved to the name field.
    return true;
}

void FileTransferSettingsController::keyboardDidShow(const pf::Notification& n)
{
    // The field being edited keeps the keys even when its row leaves the
    // shortened table for a moment.
    pf::TextField* editing = nullptr;
    for (auto* cell : {m_loginCell.get(), m_passwordCell.get()})
        if (cell->textField().isFirstResponder())
            editing = &cell->textField();
    const pg::Rect end = pf::rectValue(n.userInfo[pf::KeyboardFrameEndUserInfoKey]);
    const pg::Rect screen = pf::Screen::main().bounds();
    // The keyboard's bounds at the bottom of the main screen, in the
    // table's coordinates.
    const pg::Rect placed{0, screen.h - end.h, end.w, end.h};
    const pg::Rect inTable = m_table->convertRectFromView(placed, nullptr);
    pg::Rect frame = m_table->pf::View::frame();
    // Converting into the table and back out to the screen's view gives the keyboard's top in the
    // same coordinates as the table's frame, whatever the scroll position.
    const double top = m_table->convertRectToView(pg::Rect{0, inTable.y, 0, 0}, &view()).y;
    // If the view starts 20 below the top of the screen, a keyboard at 264 is at 244 in the view;
    // less the table's y of 44, a height of 200 is left. The lower limit of 0 prevents a negative
    // height.
    frame.h = std::max(0.0, top - frame.y);
    if (m_authenticationSectionShowing && m_usernameAndPasswordShowing)
    {
        // The password row comes into view before the table shortens, so
        // that the row being edited never leaves the table.
        const pg::Rect row = m_table->rectForRowAtIndexPath(pf::IndexPath{1, 2});
        pg::Point offset = m_table->contentOffset();
        // Scrolls only as far as needed: a row ending at 330 with 200 visible moves an offset of 0
        // to 130, while a row already in view leaves it alone.
        if (row.y + row.h > offset.y + frame.h)
            offset.y = row.y + row.h - frame.h;
        m_table->setContentOffset(offset, false);
    }
    m_table->setFrame(frame);
    if (m_authenticationSectionShowing && m_usernameAndPasswordShowing)
        m_table->scrollToRowAtIndexPath(pf::IndexPath{1, 2}, pf::TableViewScrollPosition::None, true);
    // Gives the keys back if the field lost them during the resizing and scrolling above.
    if (editing && !editing->isFirstResponder())
        editing->becomeFirstResponder();
    // From here on, a hide leaves the table short until a switch, the password's return key or
    // Done sets the flag again.
    m_needHideKeyboard = false;
    ShellLog::line("transfer settings: table shortened to " + std::to_string(int(frame.h)));
}

void FileTransferSettingsController::keyboardWillHide()
{
    // Hides that the screen didn't ask for are ignored, so the table doesn't jump when the keys
    // only move from one field to the other.
    if (!m_needHideKeyboard)
        return;
    pg::Rect frame = m_table->pf::View::frame();
    // Everything below the navigation bar: 416 for a view 460 high with the table at y 44.
    frame.h = view().bounds().h - frame.y;
    m_table->setFrame(frame);
    m_needHideKeyboard = false;
    ShellLog::line("transfer settings: table stretched to " + std::to_string(int(frame.h)));
}

void FileTransferSettingsController::dismissFileTransfers()
{
    m_needHideKeyboard = true;
    // Ending the edit stores a name or password still being typed before the screen goes away.
    endEditing();
    ShellLog::line("dismiss FileTransferSettingsController");
    if (pf::ViewController* presenter = presentingViewController())
        presenter->dismissModalViewController(true);
}

void FileTransferSettingsController::showFileTransfersHelp()
{
    std::u16string url;
    // Without a network the help page comes from the app's resources; otherwise its address is
    // built with the app's request parameters.
    if (NetworkAvailability::status() == NetworkAvailability::NotReachable)
    {
        const std::string path = gStowboxResBundle ? gStowboxResBundle->pathForResource("filesharing", "html", "hlp")
                                                   : std::string();
        url = u"file://" + shell_text::utf16(path);
    }
    else if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        url = EmbeddedHelpController::getZelvaneHelpURL(u"wifi", app->zelvaneWebRequestParametersString());
    pf::Ref<EmbeddedHelpController> help = pf::make<EmbeddedHelpController>();
    // The help screen is presented first and given its address afterwards; keep this order when
    // changing either step.
    presentModalViewController(help, true);
    help->loadURL(url);
}
