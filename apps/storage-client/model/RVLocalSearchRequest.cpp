/*
 * Searches a folder tree by name on a worker thread and hands the matching regular files to the
 * main run loop as it goes. The constructor prepares the keywords, start launches the worker, and
 * workerThreadProc opens the root for processDirectory, which recurses through folder descriptors.
 * The worker posts each folder's matches before it descends, and the outcome last. Results are
 * appended and the delegate is told in those posted steps, while cancel and abort raise a flag
 * that the walk polls.
 */
#include "apps/storage-client/model/RVLocalSearchRequest.h"

#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/storage-client/model/RVLocalRepository.h"
#include "platform/foundation/StringSearch.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/unistr.h>

const char* const RootDirectoryPath = "/";

namespace {

// Case-folded (full folding), for comparing without regard to case.
std::u16string folded(const std::u16string& text)
{
    // Full folding can change the length ("Straße" becomes "strasse"), so the result is sized by
    // the folded string, not by the input.
    icu::UnicodeString s(text.data(), int32_t(text.size()));
    s.foldCase();
    return std::u16string(s.getBuffer(), s.getBuffer() + s.length());
}

// The names of an open folder (without "." and ".."), sorted by their bytes;
// false with errno set when it cannot be read.
bool folderNames(int folderFd, std::vector<std::string>& names)
{
    // Reopening "." gives the listing a descriptor of its own for closedir to close, so folderFd
    // stays open for the caller's fstatat and openat calls.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        // close may overwrite errno, which the caller reads.
        const int e = errno;
        ::close(fd);
        errno = e;
        return false;
    }
    names.clear();
    errno = 0;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    // readdir promises no order; sorting makes the walk repeatable.
    std::sort(names.begin(), names.end());
    return true;
}

std::string childURI(const std::string& folderURI, const std::string& name)
{
    return folderURI == "/" ? "/" + name : folderURI + "/" + name;
}

} // namespace

std::vector<std::u16string> RVLocalSearchRequest::keywordsOfText(const std::u16string& text)
{
    std::vector<std::u16string> words;
    size_t start = 0;
    // Runs of spaces yield no empty words: "a  b" gives "a" at 0, nothing at 2 and "b" at 3, then
    // start becomes 5, past the size of 4, and the loop ends. Only the space character separates
    // words.
    while (start <= text.size())
    {
        size_t end = text.find(u' ', start);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

RVLocalSearchRequest::RVLocalSearchRequest(RVLocalRepository* repository, const pf::Ref<RVRequestDelegate>& delegate,
                                           const pf::Ref<pf::Object>& info, const std::u16string& keywordsString)
    : RVLocalRepositoryRequest(repository, delegate, info), m_results(pf::make<RVRepositoryItemList>()),
      m_rootPath(repository ? repository->rootDirectoryPath() : std::string())
{
    for (const std::u16string& word : keywordsOfText(keywordsString))
    {
        // Composed first and folded second, the same order fileNameMatches uses for names, so both
        // sides compare equal.
        m_keywords.push_back(RVPrecomposedForm(word));
        m_foldedKeywords.push_back(folded(m_keywords.back()));
    }
}

RVLocalSearchRequest::~RVLocalSearchRequest() = default;

const std::vector<pf::Ref<RVRepositoryItem>>& RVLocalSearchRequest::searchResults() const
{
    return m_results->items;
}

// Each keyword must occur somewhere in the name, in whatever order: "rep 20" matches "2020
// Report.pdf". Without keywords every name matches.
bool RVLocalSearchRequest::fileNameMatches(const std::u16string& name) const
{
    if (m_foldedKeywords.empty())
        return true;
    const std::u16string text = folded(RVPrecomposedForm(name));
    for (const std::u16string& word : m_foldedKeywords)
        if (text.find(word) == std::u16string::npos)
            return false;
    return true;
}

void RVLocalSearchRequest::start()
{
    if (m_workingThread || hasEnded())
        return;
    // The type table is made here, on the main thread, before the working
    // thread reads it.
    (void)ZVUniversalTypes::sharedTypes();
    // The thread holds the search until it hands its final report over.
    auto holder = std::make_shared<pf::Ref<RVLocalSearchRequest>>(
        std::static_pointer_cast<RVLocalSearchRequest>(shared_from_this()));
    // The search owns the thread and the thread owns this closure, so the reference is moved out
    // of the holder; left there, it would keep the search alive in a cycle.
    m_workingThread = pf::Thread::create([holder](pf::Thread&) {
        pf::Ref<RVLocalSearchRequest> self = std::move(*holder);
        holder->reset();
        RVLocalSearchRequest& search = *self;
        search.workerThreadProc(std::move(self));
    });
    m_workingThread->start();
}

void RVLocalSearchRequest::cancel()
{
    // The walk looks at the flag on entering a folder and before each subfolder, so a listing
    // already under way is completed first.
    m_stop = true;
    RVLocalRepositoryRequest::cancel();
}

void RVLocalSearchRequest::abort()
{
    m_stop = true;
    RVLocalRepositoryRequest::abort();
}

// When this returns the walk is over, but its final report may still be waiting in the main run
// loop.
void RVLocalSearchRequest::join()
{
    if (m_workingThread)
        m_workingThread->join();
}

void RVLocalSearchRequest::workerThreadProc(pf::Ref<RVLocalSearchRequest> self)
{
    ZVError error;
    Walk result = Walk::Failed;
    const int root = ::open(m_rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        error = RVPosixError(errno);
    else
    {
        result = processDirectory(root, RootDirectoryPath, 0, &error);
        ::close(root);
    }
    // The report goes to the main run loop with the last reference this
    // thread holds, so the search never ends on this thread.
    pf::RunLoop::main().perform([self = std::move(self), result, error] {
        // A search already ended, for instance by cancel, must not report a second end.
        if (self->hasEnded())
            return;
        if (result == Walk::Finished)
            self->notifyDelegateThatRequestSucceeded();
        else if (result == Walk::Stopped)
            self->notifyDelegateThatRequestCancelled();
        else
            self->notifyDelegateThatRequestFailedWithError(error);
    });
}

RVLocalSearchRequest::Walk RVLocalSearchRequest::processDirectory(int folderFd, const std::string& uri, int depth,
                                                                  ZVError* error)
{
    if (m_stop)
        return Walk::Stopped;
    struct stat self;
    // Device and inode identify a folder whatever path led to it, so a tree that loops back on
    // itself is walked once.
    if (::fstat(folderFd, &self) != 0 || !m_visited.insert({self.st_dev, self.st_ino}).second)
        return Walk::Finished; // a folder met before ends nothing
    std::vector<std::string> names;
    if (!folderNames(folderFd, names))
    {
        // Only an unreadable root fails the search; an unreadable subfolder is passed over and its
        // siblings are still searched.
        if (uri == RootDirectoryPath)
        {
            *error = RVPosixError(errno ? errno : EIO);
            return Walk::Failed;
        }
        return Walk::Finished;
    }
    auto* repo = localRepository();
    std::vector<std::string> folders;
    std::vector<pf::Ref<RVRepositoryItem>> found;
    for (const std::string& name : names)
    {
        if (name[0] == '.')
            continue;
        struct stat st;
        // Links are not followed, so they count neither as folder nor as regular file and drop out
        // below.
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            folders.push_back(name);
        else if (S_ISREG(st.st_mode) && fileNameMatches(RVUtf16(name)) && repo)
            if (pf::Ref<RVRepositoryItem> item = repo->itemAtRelativePath(childURI(uri, name), nullptr))
                found.push_back(std::move(item));
    }
    if (!found.empty())
    {
        pf::Ref<RVLocalSearchRequest> self = std::static_pointer_cast<RVLocalSearchRequest>(shared_from_this());
        pf::RunLoop::main().perform(
            [self, batch = std::move(found)]() mutable { self->notifyDelegateThatRequestFoundNewItems(std::move(batch)); });
    }
    // The root has depth 0, so files in a folder at depth kMaxDepth are still matched, but its
    // subfolders are not entered.
    if (depth >= kMaxDepth)
        return Walk::Finished;
    for (const std::string& name : folders)
    {
        if (m_stop)
            return Walk::Stopped;
        // O_NOFOLLOW also refuses an entry that was swapped for a link after the check above.
        const int child = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0)
            continue; // unreadable, or no longer a folder
        const Walk w = processDirectory(child, childURI(uri, name), depth + 1, error);
        ::close(child);
        // Failure is kept for the root, so what is passed up here is a stop.
        if (w != Walk::Finished)
            return w;
    }
    return Walk::Finished;
}

void RVLocalSearchRequest::notifyDelegateThatRequestFoundNewItems(std::vector<pf::Ref<RVRepositoryItem>> items)
{
    if (hasEnded())
        return;
    // The response is the whole list so far, while the delegate is handed just the new batch.
    m_results->items.insert(m_results->items.end(), items.begin(), items.end());
    setResponse(m_results);
    RVRequest::notifyDelegateThatRequestFoundNewItems(items);
}
