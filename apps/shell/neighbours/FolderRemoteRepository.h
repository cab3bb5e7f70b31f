#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/storage-client/model/RVLocalRepository.h"

// A "storage service" served from a local folder, for the shell's custody,
// transfers and app-run before the remote repository exists: remote items
// (no local path), downloads that copy the file to the wanted path, moves
// and copies between folders, with the progress steps, the delay and the
// failure a test sets.
class FolderRemoteRepository : public RVLocalRepository
{
public:
    FolderRemoteRepository(std::string repositoryID, const std::string& folder, std::string serviceID)
        : RVLocalRepository(std::move(repositoryID), folder), m_serviceID(std::move(serviceID))
    {
    }
    bool isLocal() const override { return false; }
    std::string serviceID() const override { return m_serviceID; }
    std::u16string displayName() const override { return RVUtf16(m_serviceID); }

    void setProgressSteps(std::vector<float> steps) { m_behaviour.progress = std::move(steps); }
    // Requests answer after the delay; with beginsAtOnce they report their
    // beginning on the next turn, else only when the delay is over.
    void setDelay(double seconds, bool beginsAtOnce = false)
    {
        m_behaviour.delay = seconds;
        m_behaviour.beginsAtOnce = beginsAtOnce;
    }
    // The next times requests fail with the error (every later one until
    // cleared when times is below 0); each request sent counts.
    void setFailure(const ZVError& error, int times = -1)
    {
        m_behaviour.fail = times != 0, m_behaviour.error = error, m_behaviour.failuresLeft = times;
    }
    void clearFailure() { m_behaviour.fail = false, m_behaviour.failuresLeft = -1; }
    // The listing of the folder also shows an item of that name backed by
    // the item at itemURI, as a service may list names that no folder of
    // this machine can hold ("..", "a/b", 300 characters).
    void addListedItem(const std::string& folderURI, const std::u16string& displayName, const std::string& itemURI)
    {
        m_listedItems.push_back(ListedItem{folderURI, displayName, itemURI});
    }
    void clearListedItems() { m_listedItems.clear(); }

    // Copies the file to localPath (saved beside, renamed over it); the
    // response is the item.
    pf::Ref<RVRequest> requestDownloadItem(const pf::Ref<RVRepositoryItem>& item, const std::string& localPath,
                                           const Delegate& d, const Info& info) override;
    // Adding never overwrites: a service refuses a taken name.
    pf::Ref<RVRequest> requestAddFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                            const std::u16string& name, const std::string& type, const Delegate& d,
                                            const Info& info) override;
    pf::Ref<RVRequest> requestMoveItem(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& folder,
                                       const Delegate& d, const Info& info) override;
    // Into another served folder too (another service).
    pf::Ref<RVRequest> requestCopyItem(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& folder,
                                       const Delegate& d, const Info& info) override;
    // As a service answers a search: the served folder is searched by the
    // local search's rules when asked, then each folder's matches come as
    // one batch, one batch per delay (on the next turn without a delay,
    // always after what other threads posted before), then the end (or the
    // failure set). Cancelled, it reports so at its next step.
    pf::Ref<RVRequest> requestSearchForKeywordsInName(const std::u16string& keywords, const Delegate& d,
                                                      const Info& info) override;

protected:
    void scheduleRun(const pf::Ref<RVLocalRepositoryRequest>& record, Work work) override;
    void addListedItems(const std::string& folderURI, RVRepositoryItemList& list) const override;

private:
    struct Behaviour
    {
        std::vector<float> progress;
        double delay = 0;
        bool beginsAtOnce = false;
        bool fail = false;
        ZVError error;
        // Requests still to fail; below 0: every one until cleared.
        int failuresLeft = -1;
    };
    struct ListedItem
    {
        std::string folderURI;
        std::u16string displayName;
        std::string itemURI;
    };
    pf::Ref<RVRepositoryItem> listedItem(const ListedItem& entry) const;
    using Batches = std::vector<std::vector<pf::Ref<RVRepositoryItem>>>;
    void searchFolder(const std::string& path, const std::string& uri, int depth, const class RVLocalSearchRequest& rule,
                      Batches& batches) const;
    static void searchStep(std::weak_ptr<const bool> alive, pf::Ref<RVRequest> request,
                           std::shared_ptr<Batches> batches, size_t next, Behaviour behaviour);

    std::string m_serviceID;
    Behaviour m_behaviour;
    std::vector<ListedItem> m_listedItems;
};
