/*
 * Shows the document sources in a grouped table, one section per category in use. Loading the view
 * makes the table and then the source list; the data source methods read that list afresh on each
 * call, turning a section number into a category and a row into a source within it. Nothing about
 * sections is cached, so the section numbers shift as soon as the list's categories do. Choosing a
 * row fetches the repository's root folder and passes it to the navigation delegate, or raises an
 * alert. Subclasses change the cells, the listening and the selection by overriding the virtual
 * methods.
 */
#include "apps/shell/browser/DocumentSourcesBaseController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/DocumentSourceTableCell.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/store/PfBundle.h"

#include <algorithm>

namespace {

constexpr double kSectionGap = 8;

// The view draws nothing; it stands in as the header and footer so that the gap of kSectionGap is
// plain empty space.
pf::Ref<pf::View> hiddenGapView()
{
    pf::Ref<pf::View> v = pf::View::create(pg::Rect{0, 0, 320, kSectionGap});
    v->setBackgroundColor(pf::Color::clear());
    v->setHidden(true);
    return v;
}

} // namespace

std::u16string documentSourcesText(const char16_t* key)
{
    // Without the resource bundle the key itself is shown, which works because the keys are the
    // English texts.
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : std::u16string(key);
}

DocumentSourcesBaseController::DocumentSourcesBaseController() : pf::ViewController("DocumentSources") {}

DocumentSourcesBaseController::~DocumentSourcesBaseController() = default;

void DocumentSourcesBaseController::loadView()
{
    m_table = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    m_table->setFrame(pg::Rect{0, 0, 320, 416});
    m_table->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    // shared_from_this needs the controller to be owned by a shared pointer already. The table
    // gets weak references to it, since the controller owns the table and strong ones would form a
    // cycle that keeps both alive.
    auto self = std::static_pointer_cast<DocumentSourcesBaseController>(shared_from_this());
    m_table->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_table->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    setView(m_table);
}

void DocumentSourcesBaseController::viewDidLoad()
{
    pf::ViewController::viewDidLoad();
    RepositoriesManager& manager = RepositoriesManager::sharedRepositoriesManager();
    m_repositoriesManager = &manager;
    m_remoteRepositoriesManager = &manager.remoteRepositoriesManager();
    // This goes through the virtual setter, so a subclass can start listening to the list at the
    // moment it is installed.
    setDocumentSourceList(pf::make<DocumentSourceList>(manager));
}

bool DocumentSourcesBaseController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    return o == pf::InterfaceOrientation::Portrait;
}

pf::TableView& DocumentSourcesBaseController::tableView()
{
    // Asking for the view makes loadView run if it has not yet; before that m_table is null and
    // could not be dereferenced.
    view();
    return *m_table;
}

void DocumentSourcesBaseController::setDocumentSourceList(const pf::Ref<DocumentSourceList>& list)
{
    m_documentSourceList = list;
}

std::vector<std::string> DocumentSourcesBaseController::categoriesInUse() const
{
    if (!m_documentSourceList)
        return {};
    std::vector<std::string> found = m_documentSourceList->categoriesFoundInList();
    // The list's own order is replaced by the order SortCategories gives, and categories that
    // compare equal keep their relative places. Section numbers are positions in this sorted
    // result, so the lookups in both directions have to go through this method.
    std::stable_sort(found.begin(), found.end(),
                     [](const std::string& a, const std::string& b) { return SortCategories(a, b, nullptr) < 0; });
    return found;
}

std::string DocumentSourcesBaseController::categoryInSection(int section) const
{
    const std::vector<std::string> categories = categoriesInUse();
    // With two categories in use, sections 0 and 1 give their names, while -1 and 2 give the
    // Unknown category instead of reading outside the vector.
    return section >= 0 && size_t(section) < categories.size() ? categories[size_t(section)]
                                                               : std::string(kDocumentSourceCategory_Unknown);
}

pf::Ref<DocumentSource> DocumentSourcesBaseController::listItemAtIndexPath(const pf::IndexPath& path) const
{
    // A negative row is refused here because the conversion to size_t below would turn it into a
    // huge index.
    if (!m_documentSourceList || path.row < 0)
        return nullptr;
    return m_documentSourceList->itemInCategoryAtIndex(categoryInSection(path.section), size_t(path.row));
}

int DocumentSourcesBaseController::sectionWithFileSourceCategory(const std::string& category) const
{
    const std::vector<std::string> categories = categoriesInUse();
    auto it = std::find(categories.begin(), categories.end(), category);
    // kNotFound is narrowed to int here, so callers must compare the result with
    // int(DocumentSourceList::kNotFound) and not with the constant itself.
    return it == categories.end() ? int(DocumentSourceList::kNotFound) : int(it - categories.begin());
}

void DocumentSourcesBaseController::refreshDocumentSourceListing(pf::Object*)
{
    // Listening ends before the reload, and nothing here starts it again: later list changes reach
    // the table only through another reload or after a list is set again.
    stopObservingList();
    if (isViewLoaded())
        m_table->reloadData();
}

int DocumentSourcesBaseController::numberOfSectionsInTableView(pf::TableView&)
{
    // An empty list still yields one section. categoryInSection(0) then answers Unknown, and the
    // row count is asked for that category.
    return std::max<int>(1, int(categoriesInUse().size()));
}

int DocumentSourcesBaseController::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    return m_documentSourceList ? int(m_documentSourceList->countItemsInCategory(categoryInSection(section))) : 0;
}

pf::Ref<pf::TableViewCell> DocumentSourcesBaseController::sourceCell(pf::TableView& t,
                                                                     const pf::Ref<DocumentSource>& source)
{
    pf::Ref<pf::TableViewCell> reused = t.dequeueReusableCellWithIdentifier(DocumentSourceTableCell::kDocumentSourcesTableCell);
    // The cast gives null both when no cell was waiting and when the waiting one is of another
    // class, so either case leads to a new cell.
    pf::Ref<DocumentSourceTableCell> cell = std::dynamic_pointer_cast<DocumentSourceTableCell>(reused);
    if (cell)
        cell->setDocumentSource(source);
    else
        cell = DocumentSourceTableCell::initWithDocumentSource(source);
    return cell;
}

pf::Ref<pf::TableViewCell> DocumentSourcesBaseController::plainCell(pf::TableView& t,
                                                                    const pf::Ref<DocumentSource>& source,
                                                                    const char* reuseIdentifier)
{
    pf::Ref<pf::TableViewCell> cell = t.dequeueReusableCellWithIdentifier(reuseIdentifier);
    if (!cell)
        cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, reuseIdentifier);
    // A reused plain cell still carries the previous row's text and image, so both are set even
    // when there is no source.
    cell->textLabel().setText(source ? source->name() : std::u16string());
    cell->imageView().setImage(source ? source->icon() : nullptr);
    return cell;
}

pf::Ref<pf::TableViewCell> DocumentSourcesBaseController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                        const pf::IndexPath& p)
{
    const pf::Ref<DocumentSource> source = listItemAtIndexPath(p);
    const std::string category = categoryInSection(p.section);
    pf::Ref<pf::TableViewCell> cell;
    if (category == kDocumentSourceCategory_Repositories || category == kDocumentSourceCategory_LocalRepository ||
        category == kDocumentSourceCategory_EmailAttachments)
        cell = sourceCell(t, source);
    else
        cell = plainCell(t, source, "PlainSourceCell");
    // The image has to be set here for source cells: neither making one nor giving it a source
    // puts the icon in, and the cell itself sets it only when the source reports an icon change.
    cell->textLabel().setText(source ? source->name() : std::u16string());
    cell->imageView().setImage(source ? source->icon() : nullptr);
    cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

double DocumentSourcesBaseController::tableViewHeightForHeaderInSection(pf::TableView&, int)
{
    return kSectionGap;
}

double DocumentSourcesBaseController::tableViewHeightForFooterInSection(pf::TableView&, int)
{
    return kSectionGap;
}

pf::Ref<pf::View> DocumentSourcesBaseController::tableViewViewForHeaderInSection(pf::TableView&, int)
{
    return hiddenGapView();
}

pf::Ref<pf::View> DocumentSourcesBaseController::tableViewViewForFooterInSection(pf::TableView&, int)
{
    return hiddenGapView();
}

void DocumentSourcesBaseController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    t.deselectRowAtIndexPath(p, true);
    // The cast also filters out a null item and sources that have no repository behind them; a tap
    // on such a row just loses its highlight.
    auto source = std::dynamic_pointer_cast<RepositoryDocumentSource>(listItemAtIndexPath(p));
    if (!source || !source->repository())
        return;
    ZVError error;
    // The request is synchronous, so the main thread waits in this method until the root folder or
    // an error comes back.
    pf::Ref<RVRepositoryItem> root = source->repository()->requestRootItemSyncReturningError(&error);
    // Success needs both a root item and an empty error domain. A root that arrives together with
    // an error is treated as a failure and leads to the alert.
    if (root && error.domain.empty())
    {
        if (m_navigationDelegate)
            m_navigationDelegate->navigateToDirectory(root);
        return;
    }
    const std::u16string title = documentSourcesText(u"Validation failed");
    const std::u16string message = documentSourcesText(
        u"The account settings for this service were not recognized by the server.  Please check the account "
        u"settings and try again.");
    auto alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(), documentSourcesText(u"OK"),
                                       std::vector<std::u16string>{});
    ShellLog::line("alert: \"" + shell_text::utf8(title) + "\" \"" + shell_text::utf8(message) + "\" buttons \"" +
                   shell_text::utf8(documentSourcesText(u"OK")) + "\"");
    // The member holds on to the alert after this method returns. A later failure replaces it.
    m_alert = alert;
    alert->show();
}
