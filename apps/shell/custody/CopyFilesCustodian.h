#pragma once
// One copy or move of a list of repository items into one destination
// folder, whatever the repositories: lists the destination, asks about
// every name clash (one question per name: skip, replace or stop), then
// transfers the items one at a time from the end of the lists with the
// request that fits the pair of repositories, counts progress in bytes,
// holds a background task while it works and reports every step to its
// delegate. Main thread.
#include <string>
#include <vector>

#include "apps/shell/neighbours/RVRepository.h"
#include "platform/controls/PfAlertView.h"
#include "platform/ui/PfApplication.h"

class CopyFilesCustodian;
class ZVAlertView;

// What the custodian tells its owner; every report is optional.
class CopyFilesCustodianDelegate
{
public:
    virtual ~CopyFilesCustodianDelegate() = default;
    virtual void copyFilesCustodianDidBeginCopyOperation(CopyFilesCustodian&) {}
    virtual void copyFilesCustodianWillCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                                const pf::Ref<RVRepositoryItem>& destination)
    {
        (void)item, (void)destination;
    }
    virtual void copyFilesCustodianCopyOperationProgressed(CopyFilesCustodian&, float fraction) { (void)fraction; }
    virtual void copyFilesCustodianDidCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                               const pf::Ref<RVRepositoryItem>& destination, bool replacing,
                                               const pf::Ref<RVRepositoryItem>& dstItem)
    {
        (void)item, (void)destination, (void)replacing, (void)dstItem;
    }
    // item is null when listing the destination failed.
    virtual void copyFilesCustodianFailedToCopyItem(CopyFilesCustodian&, const pf::Ref<RVRepositoryItem>& item,
                                                    const ZVError& error)
    {
        (void)item, (void)error;
    }
    virtual void copyFilesCustodianFinishedCopyOperation(CopyFilesCustodian&) {}
    virtual void copyFilesCustodianCancelledCopyOperation(CopyFilesCustodian&) {}
};

// The info of every request the custodian sends.
class CopyFilesRequestInfo : public pf::Object
{
public:
    static const char* const kDestinationContentContext; // "RequestDestinationContentContext"
    static const char* const kCopyFileContext;           // "RequestCopyFileContextKey"
    std::string context;
    pf::Ref<RVRepositoryItem> itemBeingCopied;
    bool isReplacing = false;
};

// Keeps, in place, the first item of every base file name: an item is
// removed when an earlier one has its name and is another item.
void UniqueFilterItemsByFileName(std::vector<pf::Ref<RVRepositoryItem>>& items);

class CopyFilesCustodian : public pf::Object, public RVRequestDelegate, public pf::AlertViewDelegate
{
public:
    // Hears every request report.
    bool responds(const char*) const override { return true; }
    using Items = std::vector<pf::Ref<RVRepositoryItem>>;
    // Alert contexts.
    static const char16_t* const kConflictedDirectoryContext;      // u"ConflictedDirectoryContext"
    static const char16_t* const kSimpleNameConflictContext;       // u"SimpleNameConflictContext"
    static const char16_t* const kMultipleReplacementsAlertContext; // u"MultipleReplacementsAlertContext"

    explicit CopyFilesCustodian(Items itemsToCopy);
    ~CopyFilesCustodian() override;

    const pf::Ref<RVRepositoryItem>& destination() const { return m_destination; }
    void setDestination(const pf::Ref<RVRepositoryItem>& d) { m_destination = d; }
    void setDelegate(const pf::Weak<CopyFilesCustodianDelegate>& d) { m_delegate = d; }
    const std::u16string& description() const { return m_description; }
    const pf::Ref<RVRequest>& currentRequest() const { return m_currentRequest; }
    const pf::Ref<ZVAlertView>& currentAlert() const { return m_currentAlert; }
    bool isCopyingOperation() const { return m_isCopyingOperation; }
    bool isCancelled() const { return m_isCancelled; }
    bool isPaused() const { return m_isPaused; }
    float percentComplete() const;
    const Items& itemsToCopy() const { return m_itemsToCopy; }
    const Items& itemsToReplace() const { return m_itemsToReplace; }
    uint64_t totalBytesToCopy() const { return m_totalBytesToCopy; }
    bool holdsBackgroundTask() const { return m_bgTask != pf::Application::kInvalidBackgroundTask; }

    // False (and nothing done) without a destination or items.
    bool beginCopyOperation();
    void pauseCopyOperation();
    void resumeCopyOperation();
    // After a failure: on with the next item.
    void continueCopyOperation();
    void cancelCopyOperation();
    void abortCopyOperation();
    // Cancel from outside, with a question perhaps on screen.
    void externCancelCopyOperation();

    // Reports of the requests.
    void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    // Answers of the questions.
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;

    // The progress verb of a transfer between the two items' repositories.
    static std::u16string verbForTransfer(const RVRepositoryItem& item, const RVRepositoryItem& destination);

private:
    // The info of a report, checked: the request in flight, a request info.
    const CopyFilesRequestInfo& checkedInfo(RVRequest& request, const pf::Ref<pf::Object>& info) const;
    void findClashes();
    void askAboutNextClash();
    void startCopyingFiles();
    void copyNextFile();
    void finishCopyOperation();
    void copyItemToDestination(const pf::Ref<RVRepositoryItem>& item);
    void copyItemReplacing(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& destinationItem);
    void transfer(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& target, bool replacing);
    void willCopyItem(const pf::Ref<RVRepositoryItem>& item);
    void showAlert(const std::u16string& context, const std::u16string& title, const std::u16string& message,
                   const std::vector<std::u16string>& others, const pf::Ref<RVRepositoryItem>& item);
    void sendProgress();
    void beginBackgroundTask();
    void endBackgroundTask();
    pf::Ref<RVRepositoryItem> itemOfAlert(const ZVAlertView& alert) const;

    Items m_itemsToCopy;
    Items m_itemsToReplace;
    pf::Ref<RVRepositoryItem> m_destination;
    pf::Ref<RVRequest> m_currentRequest;
    pf::Weak<CopyFilesCustodianDelegate> m_delegate;
    Items m_contentsAtDestination;
    Items m_uniqueConflictedItems;
    std::u16string m_description;
    uint64_t m_totalBytesToCopy = 0;
    uint64_t m_bytesFromCopiedFiles = 0;
    uint64_t m_bytesFromFileBeingCopied = 0;
    int m_numberOfItemsToCopy = 0;
    int m_numberOfItemsCopiedSoFar = 0;
    bool m_isCopyingOperation = false;
    bool m_isCancelled = false;
    bool m_isPaused = false;
    bool m_isFinished = false; // the finish is told once
    pf::Application::BackgroundTaskIdentifier m_bgTask = pf::Application::kInvalidBackgroundTask;
    pf::Ref<ZVAlertView> m_currentAlert;
    // The item each question is about, by alert.
    pf::Ref<RVRepositoryItem> m_alertItem;
};
