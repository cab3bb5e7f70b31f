#include "apps/shell/screens/SettingsDialogController.h"

#include "apps/shell/app/ApplicationPasscode.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/RVServer.h"
#include "apps/shell/screens/CacheSettingsController.h"
#include "apps/shell/screens/CacheSettingsDialog.h"
#include "apps/shell/screens/FileTransferSettingsController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/screens/KeptTableCells.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <cmath>

const char16_t* const kNewSpreadsheetFileFormatPreferencesKey = u"NewXlsFileFormatPreferencesKey";
const char16_t* const kNewTextDocumentFileFormatPreferencesKey = u"NewWordFileFormatPreferencesKey";

namespace {

constexpr uint64_t kMegabyte = 1048576;
constexpr double kVersionFooterHeight = 74;

const char16_t* headerKey(int section)
{
    switch (section)
    {
    case 0: return u"File Transfer";
    case 1: return u"Format for New Documents:";
    case 2: return u"Security";
    }
    return nullptr;
}

std::u16string storedSpreadsheetFormat()
{
    const pf::Value v = ShellScope::defaults().objectForKey(kNewSpreadsheetFileFormatPreferencesKey);
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string(u"com.microsoft.excel.xls");
}

bool isStoredFormat(const char* type)
{
    return ZVUniversalTypes::sharedTypes().universalTypeIsEqualToType(shell_text::utf8(storedSpreadsheetFormat()),
                                                                       type);
}

pf::Ref<pf::TableViewCell> formatCell(pf::TableView& t, const std::u16string& label, bool checked)
{
    pf::Ref<pf::TableViewCell> cell = t.dequeueReusableCellWithIdentifier("NewFileFormatTableViewCell");
    if (!cell)
        cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "NewFileFormatTableViewCell");
    cell->textLabel().setText(label);
    cell->setAccessoryType(checked ? pf::TableViewCell::AccessoryType::Checkmark
                                   : pf::TableViewCell::AccessoryType::None);
    return cell;
}

void styleValueCell(LabelledTextTableCell& cell, const std::u16string& label)
{
    cell.labelView().setFont(cell.labelView().font().withSize(16));
    cell.setLabel(label);
    cell.textField().setTextAlignment(pf::TextAlignment::Right);
    cell.textField().setEnabled(false);
}

} // namespace

SettingsDialogController::SettingsDialogController() : pf::ViewController("SettingsDialog") {}

bool SettingsDialogController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    return ZelvaneAppDelegate::shouldAutorotateToOrientation(*this, int(o));
}

void SettingsDialogController::loadView()
{
    const double width = 320;
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, width, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_table = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    m_table->setFrame(view->bounds());
    m_table->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_table);
    // The footer: name and version, the build, the information button.
    m_versionInfoView = pf::View::create(pg::Rect{0, 0, width, kVersionFooterHeight});
    m_version = pf::View::create<pf::Label>(pg::Rect{20, 10, width - 80, 20});
    m_build = pf::View::create<pf::Label>(pg::Rect{20, 50, width - 80, 16});
    for (auto* l : {m_version.get(), m_build.get()})
    {
        l->setFont(pf::Font::systemFontOfSize(13));
        l->setTextColor(pf::Color{0.3, 0.34, 0.42, 1});
        l->setBackgroundColor(pf::Color::clear());
    }
    m_versionInfoView->addSubview(m_version);
    m_versionInfoView->addSubview(m_build);
    // The table gives its footer its own width: the labels grow with it and
    // the information button stays at its right end.
    m_version->setAutoresizingMask(pf::FlexibleWidth);
    m_build->setAutoresizingMask(pf::FlexibleWidth);
    m_learnAboutPocketryView = pf::View::create(pg::Rect{width - 56, 6, 36, 36});
    m_learnAboutPocketryView->setAutoresizingMask(pf::FlexibleLeftMargin);
    pf::Ref<pf::Button> info = pf::Button::buttonWithType(pf::Button::Type::InfoDark);
    info->setFrame(pg::Rect{3, 3, 30, 30});
    m_learnAboutPocketryView->addSubview(info);
    m_versionInfoView->addSubview(m_learnAboutPocketryView);
    m_disableSleepCell = KeptSwitchTableCell::make();
    m_disableSleepCell->setLabel(screens::text(u"Keep Device Awake"));
    m_passcodeCell = KeptSwitchTableCell::make();
    m_passcodeCell->setLabel(screens::text(u"Passcode Lock"));
    setView(view);
}

void SettingsDialogController::viewDidLoad()
{
    auto self = std::static_pointer_cast<SettingsDialogController>(shared_from_this());
    m_versionInfoView->setBackgroundColor(screens::groupedBackground());
    ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate();
    const std::u16string fullName = app ? app->applicationFullName() : ShellScope::infoValue(u"ZVAppFullName");
    const std::u16string version = app ? app->versionString() : ShellScope::versionString();
    m_version->setText(screens::fill(u"%@ %@", {fullName, version}));

    setTitle(screens::text(u"Settings"));
    navigationItem().setRightBarButtonItem(pf::make<pf::BarButtonItem>(
        pf::BarButtonItem::SystemItem::Done, self,
        [](pf::Object& target, pf::BarButtonItem&) { static_cast<SettingsDialogController&>(target).closeView(); }));

    m_build->setText(u"");
    if (app && app->isServerSettingsManual())
    {
        const pg::Rect v = m_version->frame();
        m_serverName = pf::View::create<pf::Label>(pg::Rect{v.x, v.y + v.h, 290, v.h});
        m_serverName->setFont(pf::Font::systemFontOfSize(13));
        m_serverName->setBackgroundColor(screens::groupedBackground());
        m_serverName->setTextColor(m_version->textColor());
        std::u16string text = screens::fill(screens::text(u"Server name: %@"), {RVServer::defaultRVServer().hostname()});
        // Only the host's first label shows.
        const size_t dot = text.find(u'.');
        if (dot != std::u16string::npos)
            text.resize(dot);
        m_serverName->setText(text);
        m_versionInfoView->addSubview(m_serverName);
    }
    m_table->setTableFooterView(m_versionInfoView);

    static_cast<pf::Button&>(*m_learnAboutPocketryView->subviews().front())
        .addTarget(self, "learnAboutPocketry:",
                   [](pf::Object& t, pf::Control&, pf::Event*) {
                       static_cast<SettingsDialogController&>(t).learnAboutPocketry();
                   },
                   pf::ControlEventTouchUpInside);
    m_passcodeCell->setOn(ApplicationPasscode::hasPasscode());
    m_disableSleepCell->setOn(ShellScope::defaults().boolForKey(ZVDisableSleepPreferenceKey));
    m_disableSleepCell->switchView().addTarget(self, "disableSleepStatusChanged:",
                                               [](pf::Object& t, pf::Control&, pf::Event*) {
                                                   static_cast<SettingsDialogController&>(t).disableSleepStatusChanged();
                                               },
                                               pf::ControlEventValueChanged);
    m_passcodeCell->switchView().addTarget(self, "passcodeStatusChanged:",
                                           [](pf::Object& t, pf::Control&, pf::Event*) {
                                               static_cast<SettingsDialogController&>(t).passcodeStatusChanged();
                                           },
                                           pf::ControlEventValueChanged);
    m_table->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_table->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_table->reloadData();
}

std::u16string SettingsDialogController::cacheSummaryText()
{
    if (CacheManager::sharedCacheManager().size() >= kMegabyte)
        return screens::fill(u"%@/%@", {CacheSettingsController::currentCacheUsageString(),
                                        CacheSettingsController::currentCacheSettingString()});
    return CacheSettingsController::currentCacheSettingString();
}

void SettingsDialogController::viewWillAppear(bool animated)
{
    pf::ViewController::viewWillAppear(animated);
    LabelledTextTableCell& cell = cacheSettingsTableViewCell();
    cell.setText(cacheSummaryText());
    cell.adjustWidth();
}

void SettingsDialogController::viewDidAppear(bool animated)
{
    pf::ViewController::viewDidAppear(animated);
    if (m_revertPasscodeStatus)
    {
        m_passcodeCell->switchView().setOn(!m_passcodeCell->on(), true);
        m_revertPasscodeStatus = false;
        ShellLog::line(std::string("settings: passcode switch back ") + (m_passcodeCell->on() ? "on" : "off"));
    }
}

int SettingsDialogController::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    switch (section)
    {
    case 0: return 2;
    case 1: return 2;
    case 2: return 1;
    }
    ZVAssert(__func__, __FILE__, "An unrecognized section was passed in");
}

std::u16string SettingsDialogController::tableViewTitleForHeaderInSection(pf::TableView&, int section)
{
    const char16_t* key = headerKey(section);
    return key ? screens::text(key) : std::u16string();
}

double SettingsDialogController::headerTextHeightInSection(int section)
{
    const char16_t* key = headerKey(section);
    if (!key)
        return 0;
    const double width = m_table->bounds().w - 38;
    return std::ceil(pf::TextDrawing::measure(screens::text(key), pf::Font::boldSystemFontOfSize(17), width,
                                              pf::LineBreakMode::WordWrap)
                         .h);
}

double SettingsDialogController::tableViewHeightForHeaderInSection(pf::TableView&, int section)
{
    return headerTextHeightInSection(section) + 20;
}

LabelledTextTableCell& SettingsDialogController::cacheSettingsTableViewCell()
{
    if (!m_cacheCell)
    {
        m_cacheCell = KeptTextTableCell::make();
        styleValueCell(*m_cacheCell, screens::text(u"File Cache"));
        m_cacheCell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
        m_cacheCell->setText(cacheSummaryText());
        m_cacheCell->adjustWidth();
    }
    return *m_cacheCell;
}

LabelledTextTableCell& SettingsDialogController::fileTransfersTableViewCell()
{
    if (!m_fileTransfersCell)
    {
        m_fileTransfersCell = KeptTextTableCell::make();
        styleValueCell(*m_fileTransfersCell, screens::text(u"File Transfers"));
        m_fileTransfersCell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    const bool on = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().transfersEnabled();
    m_fileTransfersCell->setText(screens::text(on ? u"On" : u"Off"));
    m_fileTransfersCell->adjustWidth();
    return *m_fileTransfersCell;
}

pf::Ref<pf::TableViewCell> SettingsDialogController::newFileMSOffice2004FormatTableViewCell(pf::TableView& t)
{
    return formatCell(t, screens::text(u"MS Office 97-2004, XP"), isStoredFormat(kZVMSExcelSpreadsheetType));
}

pf::Ref<pf::TableViewCell> SettingsDialogController::newFileMSOffice2007FormatTableViewCell(pf::TableView& t)
{
    return formatCell(t, screens::text(u"MS Office 2007"), isStoredFormat(kZVMSExcel2007SpreadsheetType));
}

pf::Ref<pf::TableViewCell> SettingsDialogController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                   const pf::IndexPath& p)
{
    if (p.section == 0)
    {
        if (p.row == 0)
            return std::static_pointer_cast<pf::TableViewCell>(cacheSettingsTableViewCell().shared_from_this());
        m_disableSleepCell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        return m_disableSleepCell;
    }
    if (p.section == 1)
        return p.row == 0 ? newFileMSOffice2004FormatTableViewCell(t) : newFileMSOffice2007FormatTableViewCell(t);
    m_passcodeCell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
    return m_passcodeCell;
}

void SettingsDialogController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, true);
    if (p.section == 0 && p.row == 0)
        changeCacheSettings();
    else if (p.section == 1 && (p.row == 0 || p.row == 1))
        selectNewFileFormatForIndexPath(p);
    else if ((p.section == 0 && p.row == 1) || (p.section == 2 && p.row == 0))
        return;
    else
        ZVAssert(__func__, __FILE__, "Did you forget to add a handler for a row?");
}

void SettingsDialogController::selectNewFileFormatForIndexPath(const pf::IndexPath& p)
{
    const bool modern = p.row == 1;
    pf::UserDefaults& d = ShellScope::defaults();
    if (!d.storeObjects(
            {{kNewSpreadsheetFileFormatPreferencesKey,
              pf::Value(shell_text::utf16(modern ? kZVMSExcel2007SpreadsheetType : kZVMSExcelSpreadsheetType))},
             {kNewTextDocumentFileFormatPreferencesKey,
              pf::Value(shell_text::utf16(modern ? kZVMSWord2007DocType : kZVMSWordDocType))}}))
    {
        settingNotSaved();
        return;
    }
    for (int row = 0; row < 2; ++row)
        if (pf::TableViewCell* cell = m_table->cellForRowAtIndexPath(pf::IndexPath{1, row}))
            cell->setAccessoryType(row == p.row ? pf::TableViewCell::AccessoryType::Checkmark
                                                : pf::TableViewCell::AccessoryType::None);
    ShellLog::line(std::string("settings: new documents ") + (modern ? "MS Office 2007" : "MS Office 97-2004"));
}

void SettingsDialogController::settingNotSaved()
{
    ShellLog::line("settings: the change could not be stored");
    screens::showNotSaved(screens::text(u"Setting Not Saved"),
                          screens::text(u"The change could not be written to this device's storage. The setting "
                                        u"keeps its earlier value."));
}

void SettingsDialogController::changeCacheSettings()
{
    if (pf::NavigationController* nav = navigationController())
        CacheSettingsDialog::pushCacheSettingsDialogOnNavController(*nav);
}

void SettingsDialogController::changeFileTransferSettings()
{
    FileTransferSettingsController::showFileTransferSettings(*this);
}

void SettingsDialogController::disableSleepStatusChanged()
{
    const bool on = m_disableSleepCell->on();
    if (!ShellScope::defaults().storeObject(pf::Value(on), ZVDisableSleepPreferenceKey))
    {
        m_disableSleepCell->setOn(!on);
        settingNotSaved();
        return;
    }
    pf::Application::shared().setIdleTimerDisabled(on);
    ShellLog::line(std::string("settings: keep awake ") + (on ? "on" : "off"));
}

void SettingsDialogController::passcodeStatusChanged()
{
    const bool on = m_passcodeCell->on();
    if (on == ApplicationPasscode::hasPasscode())
        return;
    pf::Ref<PasscodeLockViewController> lock = pf::make<PasscodeLockViewController>();
    auto self = std::static_pointer_cast<SettingsDialogController>(shared_from_this());
    lock->setDelegate(pf::Weak<PasscodeLockDelegate>(std::shared_ptr<PasscodeLockDelegate>(self)));
    lock->setVerifyPasscode(on);
    lock->setTitleText(screens::text(on ? u"Set Passcode" : u"Confirm Passcode"));
    pf::ViewController* presenter = navigationController() ? static_cast<pf::ViewController*>(navigationController())
                                                           : this;
    presenter->presentModalViewController(lock, true);
    ShellLog::line(std::string("settings: passcode screen, ") + (on ? "set" : "confirm"));
}

bool SettingsDialogController::passcodeLockShouldClose(const std::u16string& text)
{
    if (ApplicationPasscode::hasPasscode())
    {
        if (!ApplicationPasscode::passcodeIsCorrect(text))
            return false;
        if (ApplicationPasscode::deletePasscode())
            ShellLog::line("settings: passcode removed");
        else
            passcodeNotSaved(u"Passcode Not Removed",
                             u"The change could not be written to this device's storage. The passcode stays set.");
    }
    else if (m_passcodeCell->on())
    {
        if (ApplicationPasscode::setPasscode(text))
            ShellLog::line("settings: passcode set");
        else
            passcodeNotSaved(u"Passcode Not Set",
                             u"The passcode could not be written to this device's storage. No passcode is set.");
    }
    return true;
}

void SettingsDialogController::passcodeNotSaved(const char16_t* title, const char16_t* message)
{
    ShellLog::line("settings: the passcode could not be stored");
    // The switch goes back once the passcode screen has gone, as after a
    // cancel, and the alert comes over the settings.
    m_revertPasscodeStatus = true;
    screens::showNotSaved(screens::text(title), screens::text(message));
}

void SettingsDialogController::passcodeLockDidCancel()
{
    m_revertPasscodeStatus = true;
}

void SettingsDialogController::learnAboutPocketry()
{
    if (ZelvaneAppDelegate* app = ZelvaneAppDelegate::appDelegate())
        app->learnAboutZelvane(navigationController() ? static_cast<pf::ViewController&>(*navigationController())
                                                      : static_cast<pf::ViewController&>(*this));
}

void SettingsDialogController::closeView()
{
    ShellLog::line("settings: closed");
    pf::ViewController* self = navigationController() ? static_cast<pf::ViewController*>(navigationController()) : this;
    if (pf::ViewController* presenter = self->presentingViewController())
        presenter->dismissModalViewController(true);
}
