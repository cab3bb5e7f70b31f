#pragma once
#include <atomic>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/storage-client/model/RVRepositoryRequest.h"

namespace pf {
class Thread;
}

// Where a local search starts: the repository's root.
extern const char* const RootDirectoryPath; // "/"

// A search of a local repository's folder tree by name, on a thread of its
// own. Every folder that holds matching regular files gives one batch
// (requestProgressedWithNewItems) on the main run loop, where the final
// report comes too (succeeded, cancelled or failed; no "began"). Names
// beginning with "." are skipped, folders never match but are searched,
// symbolic links are never followed (folders are opened below their parent
// with O_NOFOLLOW, and a visited set of device and inode ends any loop),
// and nothing outside the repository's root is read. A missing root fails
// the search; a folder that cannot be read below it is skipped. A cancel
// takes effect at the next folder. The thread keeps the search alive
// while it runs; the repository waits for it when it goes.
class RVLocalSearchRequest : public RVLocalRepositoryRequest
{
public:
    // Folders deeper than this below the root are not searched.
    static constexpr int kMaxDepth = 256;

    RVLocalSearchRequest(RVLocalRepository* repository, const pf::Ref<RVRequestDelegate>& delegate,
                         const pf::Ref<pf::Object>& info, const std::u16string& keywordsString);
    ~RVLocalSearchRequest() override;

    // The words of a text: split at every blank (U+0020), empty pieces
    // dropped.
    static std::vector<std::u16string> keywordsOfText(const std::u16string& text);
    const std::vector<std::u16string>& keywords() const { return m_keywords; }
    // Every keyword occurs in the name, letter case and the Unicode form
    // (precomposed or decomposed) aside; with no keywords every name.
    bool fileNameMatches(const std::u16string& name) const;
    const std::vector<pf::Ref<RVRepositoryItem>>& searchResults() const;

    void start();
    void cancel() override;
    void abort() override;
    // Waits until the working thread has ended (its reports may still be
    // queued for the main run loop).
    void join();

private:
    enum class Walk
    {
        Finished,
        Stopped,
        Failed,
    };
    void workerThreadProc(pf::Ref<RVLocalSearchRequest> self);
    Walk processDirectory(int folderFd, const std::string& uri, int depth, ZVError* error);
    void notifyDelegateThatRequestFoundNewItems(std::vector<pf::Ref<RVRepositoryItem>> items);
    std::vector<std::u16string> m_keywords;      // precomposed, as typed
    std::vector<std::u16string> m_foldedKeywords; // precomposed and case-folded
    pf::Ref<RVRepositoryItemList> m_results;
    pf::Ref<pf::Thread> m_workingThread;
    std::string m_rootPath;
    std::atomic<bool> m_stop{false};
    std::set<std::pair<unsigned long, unsigned long>> m_visited; // the working thread's
};
