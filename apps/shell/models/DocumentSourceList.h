#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/models/DocumentSource.h"
#include "apps/shell/models/RemoteRepositoriesManager.h"

class RepositoriesManager;

// The category identifiers in display order (Unknown left out).
const std::vector<std::string>& documentSourceCategoryDisplayOrder();
// Compares two category identifiers by their place in the display order:
// -1, 0 or 1; an identifier not in the order sorts after every known one.
// The context is ignored.
int SortCategories(const std::string& a, const std::string& b, void* context);

// The document sources grouped by category, each category's sources in
// display order: the accounts of the remote repositories manager (kept at
// the manager's indexes as accounts come, go and move), the mail
// attachments (listed only while their account is stored), the local
// documents, and whatever a screen adds ("Add Account"). A category is
// present exactly while it holds a source. Every change but a move is
// announced on the default notification centre with the list as object:
// the category's identifier under kInterestingDocumentSourceCategoryKey,
// and for the item notifications the source's category under
// kInterestingDocumentSourceItemKey with the source itself as
// interestingDocumentSource() while the post runs. Main thread.
class DocumentSourceList : public pf::Object, private RemoteRepositoriesManagerObserver
{
public:
    static const char* const kDocumentSourceCategoryWasAddedNotification;     // "DocumentSourceCategoryWasAdded"
    static const char* const kDocumentSourceCategoryWillBeRemovedNotification; // "DocumentSourceCategoryWillBeRemoved"
    static const char* const kDocumentSourceCategoryWasRemovedNotification;   // "DocumentSourceCategoryWasRemoved"
    static const char* const kDocumentSourceItemWillBeAddedNotification;      // "DocumentSourceWillBeAdded"
    static const char* const kDocumentSourceItemWasAddedNotification;         // "DocumentSourceWasAdded"
    static const char* const kDocumentSourceItemWillBeRemovedNotification;    // "DocumentSourceWillBeRemoved"
    static const char* const kDocumentSourceItemWasRemovedNotification;       // "DocumentSourceWasRemoved"
    static const char16_t* const kInterestingDocumentSourceCategoryKey;       // "InterestingDocumentSourceCategory"
    static const char16_t* const kInterestingDocumentSourceItemKey;           // "Interesting document source"

    // Fills itself from the manager, then follows its remote manager. The
    // manager is not owned and must outlive the list, or be reset first
    // (the list then no longer unregisters).
    explicit DocumentSourceList(RepositoriesManager& repositoriesManager);
    ~DocumentSourceList() override;
    DocumentSourceList(const DocumentSourceList&) = delete;
    DocumentSourceList& operator=(const DocumentSourceList&) = delete;

    void addListItem(const pf::Ref<DocumentSource>& source);
    // At the index, or at the end when the index is not below the count.
    void insertItemAtCategoryIndex(const pf::Ref<DocumentSource>& source, size_t index);
    void removeListItem(const pf::Ref<DocumentSource>& source);
    void addDocumentSourceCategory(const std::string& category);
    void removeDocumentSourceCategory(const std::string& category);

    // The category's sources; null when the category is absent.
    const std::vector<pf::Ref<DocumentSource>>* documentSourcesInCategory(const std::string& category) const;
    const std::vector<pf::Ref<DocumentSource>>* itemsInCategory(const std::string& category) const
    {
        return documentSourcesInCategory(category);
    }
    // None when the category is absent or the index past its sources.
    pf::Ref<DocumentSource> itemInCategoryAtIndex(const std::string& category, size_t index) const;
    size_t countItemsInCategory(const std::string& category) const;
    // kNotFound when absent.
    size_t indexOfItem(const DocumentSource& source) const;
    std::vector<std::string> categoriesFoundInList() const;
    std::vector<pf::Ref<DocumentSource>> allListItems() const;
    pf::Ref<RepositoryDocumentSource> documentSourceForRepositoryID(const std::string& repositoryID) const;

    const pf::Ref<RepositoryDocumentSource>& localDocumentsSource() const { return m_localDocumentsSource; }
    const pf::Ref<RepositoryDocumentSource>& emailAttachmentsDocumentSource() const
    {
        return m_emailAttachmentsDocumentSource;
    }
    RVRepository* localDocumentsRepository() const;
    // The source of the item notification being posted; null otherwise.
    DocumentSource* interestingDocumentSource() const { return m_interesting; }

    // The remote repositories manager's changes (indexes of its list).
    void remoteRepositoryAdded(RVRemoteRepository& repository, size_t index) override;
    void remoteRepositoryRemoved(RVRemoteRepository& repository, size_t index) override;
    void remoteRepositoryMoved(RVRemoteRepository& repository, size_t fromIndex, size_t toIndex) override;

    static constexpr size_t kNotFound = 0x7FFFFFFF;

private:
    void setupDefaultRepositories();
    void postItem(const char* name, DocumentSource& source);
    void postCategory(const char* name, const std::string& category);

    RepositoriesManager* m_repositoriesManager;
    RemoteRepositoriesManager* m_remoteRepositoriesManager;
    std::weak_ptr<const bool> m_managerAlive;
    std::map<std::string, std::vector<pf::Ref<DocumentSource>>> m_categories;
    pf::Ref<RepositoryDocumentSource> m_localDocumentsSource;
    pf::Ref<RepositoryDocumentSource> m_emailAttachmentsDocumentSource;
    DocumentSource* m_interesting = nullptr;
};
