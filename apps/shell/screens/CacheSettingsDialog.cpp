/*
 * Shows the cache size setting and the space in use in a two-row table with a clear button as its
 * footer. The dialog builds the cells and hands them to a CacheSettingsController, which later
 * rewrites their texts and asks before clearing. Tapping the size row pushes the size picker; when
 * this screen appears again, viewWillAppear refreshes the cells, so a newly chosen size shows.
 */
#include "apps/shell/screens/CacheSettingsDialog.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/screens/CacheSettingsController.h"
#include "apps/shell/screens/CacheSizePickerViewController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/screens/KeptTableCells.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfFont.h"

CacheSettingsDialog::CacheSettingsDialog()
    : pf::ViewController("CacheSettingsDialog"), m_picker(pf::make<CacheSizePickerViewController>())
{
}

pf::Ref<CacheSettingsDialog> CacheSettingsDialog::pushCacheSettingsDialogOnNavController(pf::NavigationController& nav)
{
    auto dialog = pf::make<CacheSettingsDialog>();
    // Set before the push so that the size row can reach the navigation controller from the start.
    // The ref is weak, so the dialog doesn't keep the controller that shows it alive.
    dialog->m_navController = std::static_pointer_cast<pf::NavigationController>(nav.shared_from_this());
    nav.pushViewController(dialog, true);
    ShellLog::line("push CacheSettingsDialog");
    return dialog;
}

void CacheSettingsDialog::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_table = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    m_table->setFrame(view->bounds());
    m_table->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_table);
    // The clear button's view, laid out as the nib has it.
    m_clearView = pf::View::create(pg::Rect{0, 0, 320, 64});
    pf::Ref<pf::Button> clear = pf::Button::buttonWithType(pf::Button::Type::RoundedRect);
    clear->setFrame(pg::Rect{10, 10, 300, 44});
    clear->setTitle(screens::text(u"Clear Cache"), pf::ControlStateNormal);
    clear->setAutoresizingMask(pf::FlexibleWidth);
    // The button has to stay the first subview, because viewDidLoad finds it with front() and
    // casts it without a check.
    m_clearView->addSubview(clear);
    setView(view);
}

void CacheSettingsDialog::viewDidLoad()
{
    setTitle(screens::text(u"File Cache"));
    // Must exist before reloadData, since building the rows stores their cells in it.
    m_cacheSettings = pf::make<CacheSettingsController>();
    auto self = std::static_pointer_cast<CacheSettingsDialog>(shared_from_this());
    m_table->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_table->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_clearView->setBackgroundColor(screens::groupedBackground());
    m_table->setTableFooterView(m_clearView);
    auto* clear = static_cast<pf::Button*>(m_clearView->subviews().front().get());
    // The button belongs to a view this dialog owns, so the action holds the dialog weakly; a
    // strong capture would close a ring of references.
    pf::Weak<CacheSettingsDialog> weak = self;
    clear->addTarget(self, "clearCache:", [weak](pf::Object&, pf::Control&, pf::Event*) {
        if (auto me = weak.lock())
            me->clearCache();
    },
                     pf::ControlEventTouchUpInside);
    m_table->reloadData();
}

void CacheSettingsDialog::viewWillAppear(bool animated)
{
    pf::ViewController::viewWillAppear(animated);
    m_cacheSettings->updateCacheInfoCells();
}

pf::Ref<pf::TableViewCell> CacheSettingsDialog::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                              const pf::IndexPath& p)
{
    // The cell comes from the table, so everything below is set again each time, and the
    // controller's ref is replaced with the cell now in use for that row.
    pf::Ref<LabelledTextTableCell> cell = LabelledTextTableCell::labelledTextTableCellForTableView(t);
    attachCellParts(*cell);
    cell->setBackgroundColor(pf::Color::white(1));
    cell->labelView().setFont(cell->labelView().font().withSize(16));
    cell->textField().setTextAlignment(pf::TextAlignment::Right);
    // The field only displays the value; the size is changed through the picker.
    cell->textField().setEnabled(false);
    if (p.row == 0)
    {
        cell->setLabel(screens::text(u"Cache Size"));
        cell->setText(CacheSettingsController::currentCacheSettingString());
        cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
        m_cacheSettings->cacheSizeCell = cell;
    }
    else
    {
        cell->setLabel(screens::text(u"Current Usage"));
        cell->setText(CacheSettingsController::currentCacheUsageString());
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        m_cacheSettings->currentlyUsedCell = cell;
    }
    // Runs after the label and text are in place, as updateCacheInfoCells also does after each new
    // text.
    cell->adjustWidth();
    return cell;
}

void CacheSettingsDialog::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, true);
    // The usage row has nothing to open and is just deselected. The size row does nothing more
    // either if the navigation controller is gone.
    if (p.row == 0)
        if (auto nav = m_navController.lock())
        {
            // The same picker, made in the constructor, is pushed every time.
            nav->pushViewController(m_picker, true);
            ShellLog::line("push CacheSizePickerViewController");
        }
}

void CacheSettingsDialog::clearCache()
{
    m_cacheSettings->clearCache(view());
}
