/*
 * Keeps the document sources in a map from category to an ordered vector and announces additions
 * and removals on the default notification centre. The constructor fills the list and then
 * registers as observer, after which the remote manager's calls keep the account sources at its
 * indexes. Additions create a missing category before the source goes in, and removing a source
 * drops its category once that is empty. Posts run observers in the middle of these methods, and
 * an observer may change the list, so map entries are looked up again after a post.
 */
#include "apps/shell/models/DocumentSourceList.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/neighbours/AttachmentsAccountPrefs.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "platform/runtime/PfNotificationCenter.h"

#include <algorithm>

const char* const DocumentSourceList::kDocumentSourceCategoryWasAddedNotification = "DocumentSourceCategoryWasAdded";
const char* const DocumentSourceList::kDocumentSourceCategoryWillBeRemovedNotification =
    "DocumentSourceCategoryWillBeRemoved";
const char* const DocumentSourceList::kDocumentSourceCategoryWasRemovedNotification = "DocumentSourceCategoryWasRemoved";
const char* const DocumentSourceList::kDocumentSourceItemWillBeAddedNotification = "DocumentSourceWillBeAdded";
const char* const DocumentSourceList::kDocumentSourceItemWasAddedNotification = "DocumentSourceWasAdded";
const char* const DocumentSourceList::kDocumentSourceItemWillBeRemovedNotification = "DocumentSourceWillBeRemoved";
const char* const DocumentSourceList::kDocumentSourceItemWasRemovedNotification = "DocumentSourceWasRemoved";
const char16_t* const DocumentSourceList::kInterestingDocumentSourceCategoryKey = u"InterestingDocumentSourceCategory";
const char16_t* const DocumentSourceList::kInterestingDocumentSourceItemKey = u"Interesting document source";

const std::vector<std::string>& documentSourceCategoryDisplayOrder()
{
    static const std::vector<std::string> order{
        kDocumentSourceCategory_Repositories,    kDocumentSourceCategory_EmailAttachments,
        kDocumentSourceCategory_AccountManagement, kDocumentSourceCategory_LocalRepository,
        kDocumentSourceCategory_Assets,          kDocumentSourceCategory_Utilities,
    };
    return order;
}

// An identifier outside the order gets the rank kNotFound, 0x7FFFFFFF, above every real index.
// Repositories (0) against Utilities (5) gives -1, and two unlisted identifiers give 0.
int SortCategories(const std::string& a, const std::string& b, void*)
{
    const std::vector<std::string>& order = documentSourceCategoryDisplayOrder();
    auto rank = [&](const std::string& c) {
        auto it = std::find(order.begin(), order.end(), c);
        return it == order.end() ? DocumentSourceList::kNotFound : size_t(it - order.begin());
    };
    const size_t ra = rank(a), rb = rank(b);
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

DocumentSourceList::DocumentSourceList(RepositoriesManager& repositoriesManager)
    : m_repositoriesManager(&repositoriesManager),
      m_remoteRepositoriesManager(&repositoriesManager.remoteRepositoriesManager()),
      m_managerAlive(m_remoteRepositoriesManager->lifeToken())
{
    // Filling comes before registering, so the list already matches the manager's indexes when the
    // first callback uses one.
    setupDefaultRepositories();
    m_remoteRepositoriesManager->addObserver(this);
}

DocumentSourceList::~DocumentSourceList()
{
    // The manager may have ended first (at the end of the process).
    if (!m_managerAlive.expired())
        m_remoteRepositoriesManager->removeObserver(this);
}

void DocumentSourceList::setupDefaultRepositories()
{
    // Adding in the manager's order gives each account source the index its repository has there,
    // which the remove and move callbacks depend on.
    for (const auto& repository : m_remoteRepositoriesManager->repositories())
        addListItem(pf::make<AccountDocumentSource>(repository.get(), kDocumentSourceCategory_Repositories));
    // The source is made even when it is not listed, so documentSourceForRepositoryID can still
    // find it.
    m_emailAttachmentsDocumentSource = pf::make<RepositoryDocumentSource>(
        &m_repositoriesManager->attachmentsRepository(), kDocumentSourceCategory_EmailAttachments);
    if (AttachmentsAccountPrefs::isAvailable())
        addListItem(m_emailAttachmentsDocumentSource);
    m_localDocumentsSource = pf::make<RepositoryDocumentSource>(&m_repositoriesManager->localRepository(),
                                                                kDocumentSourceCategory_LocalRepository);
    addListItem(m_localDocumentsSource);
}

// The posted dictionary carries just the category text; observers get the source itself from
// interestingDocumentSource(). Posts can nest: if an observer of source A's notice adds source B,
// the interesting source is B during the inner post and A again after it. The restorer's
// destructor puts the earlier value back, also when the post throws.
void DocumentSourceList::postItem(const char* name, DocumentSource& source)
{
    DocumentSource* before = m_interesting;
    m_interesting = &source;
    struct Restore
    {
        DocumentSource*& field;
        DocumentSource* value;
        ~Restore() { field = value; }
    } restore{m_interesting, before};
    pf::NotificationCenter::defaultCenter().post(
        name, this,
        pf::Value(pf::Value::Dictionary{
            {kInterestingDocumentSourceItemKey, pf::Value(shell_text::utf16(source.category()))}}));
}

void DocumentSourceList::postCategory(const char* name, const std::string& category)
{
    pf::NotificationCenter::defaultCenter().post(
        name, this,
        pf::Value(pf::Value::Dictionary{{kInterestingDocumentSourceCategoryKey, pf::Value(shell_text::utf16(category))}}));
}

void DocumentSourceList::addListItem(const pf::Ref<DocumentSource>& source)
{
    if (!source)
        return;
    // The source stays alive while it is told about, whatever an observer does.
    const pf::Ref<DocumentSource> keep = source;
    if (!m_categories.count(source->category()))
        addDocumentSourceCategory(source->category());
    std::vector<pf::Ref<DocumentSource>>& items = m_categories[source->category()];
    if (std::find(items.begin(), items.end(), source) != items.end())
        return;
    postItem(kDocumentSourceItemWillBeAddedNotification, *source);
    // An observer may have changed the list meanwhile: look the array up again.
    std::vector<pf::Ref<DocumentSource>>& now = m_categories[source->category()];
    // If an observer added the same source during the post, the inner call has done the work, and
    // a second entry must not follow.
    if (std::find(now.begin(), now.end(), source) != now.end())
        return;
    now.push_back(source);
    postItem(kDocumentSourceItemWasAddedNotification, *source);
}

// Unlike addListItem, this posts no notice before the insertion, so no observer runs between the
// lookup and the insert and the reference to the vector stays valid. With three sources listed,
// index 1 puts the new one second and index 5 puts it last.
void DocumentSourceList::insertItemAtCategoryIndex(const pf::Ref<DocumentSource>& source, size_t index)
{
    if (!source)
        return;
    const pf::Ref<DocumentSource> keep = source;
    if (!m_categories.count(source->category()))
        addDocumentSourceCategory(source->category());
    std::vector<pf::Ref<DocumentSource>>& items = m_categories[source->category()];
    if (std::find(items.begin(), items.end(), source) != items.end())
        return;
    if (index < items.size())
        items.insert(items.begin() + std::ptrdiff_t(index), source);
    else
        items.push_back(source);
    postItem(kDocumentSourceItemWasAddedNotification, *source);
}

void DocumentSourceList::removeListItem(const pf::Ref<DocumentSource>& source)
{
    if (!source)
        return;
    const pf::Ref<DocumentSource> keep = source;
    const std::string category = source->category();
    auto found = m_categories.find(category);
    if (found != m_categories.end() &&
        std::find(found->second.begin(), found->second.end(), source) != found->second.end())
    {
        postItem(kDocumentSourceItemWillBeRemovedNotification, *source);
        // Observers of the first notice may have removed the source or its whole category, which
        // would leave the old iterator dangling, so both are searched for again.
        found = m_categories.find(category);
        if (found != m_categories.end())
        {
            auto it = std::find(found->second.begin(), found->second.end(), source);
            if (it != found->second.end())
            {
                found->second.erase(it);
                postItem(kDocumentSourceItemWasRemovedNotification, *source);
            }
        }
    }
    // Reached even when the source was not listed, so a category that is merely empty goes as
    // well. The fresh lookup is needed because the last notice may also have changed the map.
    found = m_categories.find(category);
    if (found == m_categories.end() || found->second.empty())
        removeDocumentSourceCategory(category);
}

void DocumentSourceList::addDocumentSourceCategory(const std::string& category)
{
    if (m_categories.count(category))
        return;
    // The subscript alone creates the empty vector, so observers of the notice find the category
    // present.
    m_categories[category];
    postCategory(kDocumentSourceCategoryWasAddedNotification, category);
}

// Sources still in the category go with it, and no item notices are posted for them. The first
// notice runs while the category can still be read, the second after it is gone. Erasing by key
// does nothing if an observer has already removed it.
void DocumentSourceList::removeDocumentSourceCategory(const std::string& category)
{
    if (!m_categories.count(category))
        return;
    postCategory(kDocumentSourceCategoryWillBeRemovedNotification, category);
    m_categories.erase(category);
    postCategory(kDocumentSourceCategoryWasRemovedNotification, category);
}

// The pointer leads into the map's own entry: it shows later additions and removals, and it
// dangles once the category is erased.
const std::vector<pf::Ref<DocumentSource>>* DocumentSourceList::documentSourcesInCategory(
    const std::string& category) const
{
    auto it = m_categories.find(category);
    return it == m_categories.end() ? nullptr : &it->second;
}

pf::Ref<DocumentSource> DocumentSourceList::itemInCategoryAtIndex(const std::string& category, size_t index) const
{
    const std::vector<pf::Ref<DocumentSource>>* items = documentSourcesInCategory(category);
    return items && index < items->size() ? (*items)[index] : nullptr;
}

size_t DocumentSourceList::countItemsInCategory(const std::string& category) const
{
    const std::vector<pf::Ref<DocumentSource>>* items = documentSourcesInCategory(category);
    return items ? items->size() : 0;
}

// Looks just in the source's own category and compares addresses, so another source with the same
// name does not match.
size_t DocumentSourceList::indexOfItem(const DocumentSource& source) const
{
    if (const std::vector<pf::Ref<DocumentSource>>* items = documentSourcesInCategory(source.category()))
        for (size_t i = 0; i < items->size(); ++i)
            if ((*items)[i].get() == &source)
                return i;
    return kNotFound;
}

// The order is the map's, by identifier text, not the display order: Assets comes before
// Repositories here, while SortCategories puts Repositories first. allListItems follows the same
// category order.
std::vector<std::string> DocumentSourceList::categoriesFoundInList() const
{
    std::vector<std::string> found;
    for (const auto& entry : m_categories)
        found.push_back(entry.first);
    return found;
}

std::vector<pf::Ref<DocumentSource>> DocumentSourceList::allListItems() const
{
    std::vector<pf::Ref<DocumentSource>> all;
    for (const auto& entry : m_categories)
        all.insert(all.end(), entry.second.begin(), entry.second.end());
    return all;
}

pf::Ref<RepositoryDocumentSource> DocumentSourceList::documentSourceForRepositoryID(
    const std::string& repositoryID) const
{
    for (const pf::Ref<RepositoryDocumentSource>& fixed : {m_localDocumentsSource, m_emailAttachmentsDocumentSource})
        if (fixed && fixed->repository() && fixed->repository()->repositoryID() == repositoryID)
            return fixed;
    // Sources that stand for actions fail the cast and are passed over.
    for (const auto& entry : m_categories)
        for (const pf::Ref<DocumentSource>& source : entry.second)
            if (auto repositorySource = std::dynamic_pointer_cast<RepositoryDocumentSource>(source))
                if (repositorySource->repository() && repositorySource->repository()->repositoryID() == repositoryID)
                    return repositorySource;
    return nullptr;
}

RVRepository* DocumentSourceList::localDocumentsRepository() const
{
    return m_localDocumentsSource ? m_localDocumentsSource->repository() : nullptr;
}

void DocumentSourceList::remoteRepositoryAdded(RVRemoteRepository& repository, size_t index)
{
    insertItemAtCategoryIndex(pf::make<AccountDocumentSource>(&repository, kDocumentSourceCategory_Repositories),
                              index);
}

void DocumentSourceList::remoteRepositoryRemoved(RVRemoteRepository&, size_t index)
{
    // The index alone finds the source, so the list must still have the order the manager had
    // before the removal. An index past the end gives null, which also fails the cast, and a
    // source of another kind is left in place.
    const pf::Ref<DocumentSource> source = itemInCategoryAtIndex(kDocumentSourceCategory_Repositories, index);
    if (std::dynamic_pointer_cast<AccountDocumentSource>(source))
        removeListItem(source);
}

void DocumentSourceList::remoteRepositoryMoved(RVRemoteRepository&, size_t fromIndex, size_t toIndex)
{
    auto found = m_categories.find(kDocumentSourceCategory_Repositories);
    if (found == m_categories.end() || fromIndex >= found->second.size())
        return;
    std::vector<pf::Ref<DocumentSource>>& items = found->second;
    const pf::Ref<DocumentSource> moved = items[fromIndex];
    items.erase(items.begin() + std::ptrdiff_t(fromIndex));
    // toIndex counts places after the erase: moving 0 to 2 in A, B, C first leaves B, C, then puts
    // A at 2 for B, C, A. A larger index is cut to the end. No notice is posted.
    items.insert(items.begin() + std::ptrdiff_t(std::min(toIndex, items.size())), moved);
}
