#include "foundation/engine/SaveBeside.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ORX {

namespace {

// While a file is being written, two threads look at it every two
// milliseconds: one asks the kernel to start writing the bytes added since
// its last look, the other forces the file to the disk once a few MB have
// been added since its last sync (waiting meanwhile, which is why the first
// keeps the writes going). So the disk writes the data, and empties its own
// cache of it, while the rest is still being made, and the fsync at the end
// waits for the tail only. A failure of these syncs fails the save: the
// kernel reports a write error once per open file, so the final fsync would
// no longer see it. A file system that cannot start writes ignores the
// request; one that cannot sync a file refuses the final fsync as well.
// Without the threads the file is written as before.
class EarlyWriteback
{
public:
    explicit EarlyWriteback(int fd) : m_fd(fd)
    {
        try
        {
            m_starter = std::thread([this] { run(&EarlyWriteback::startWrites); });
            m_syncer = std::thread([this] { run(&EarlyWriteback::syncWritten); });
        }
        catch (const std::system_error&)
        {
        }
    }
    ~EarlyWriteback() { stop(); }
    EarlyWriteback(const EarlyWriteback&) = delete;
    EarlyWriteback& operator=(const EarlyWriteback&) = delete;

    // Lets the threads end after what they are doing.
    void finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
    }

    // Ends the threads; the result is false when one of the syncs failed.
    bool stop()
    {
        finish();
        if (m_starter.joinable())
            m_starter.join();
        if (m_syncer.joinable())
            m_syncer.join();
        return !m_failed;
    }

private:
    // Calls `look` with the file's size every two milliseconds until the
    // end, or until it returns false.
    void run(bool (EarlyWriteback::*look)(off_t, off_t&))
    {
        off_t done = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_done; }))
        {
            lock.unlock();
            struct stat st;
            if (::fstat(m_fd, &st) == 0 && !(this->*look)(st.st_size, done))
                return;
            lock.lock();
        }
    }

    bool startWrites(off_t size, off_t& started)
    {
        if (size > started)
        {
            ::sync_file_range(m_fd, started, size - started, SYNC_FILE_RANGE_WRITE);
            started = size;
        }
        return true;
    }

    bool syncWritten(off_t size, off_t& synced)
    {
        static const off_t kSyncBytes = 4 << 20;
        if (size - synced < kSyncBytes)
            return true;
        synced = size;
        if (::fdatasync(m_fd) == 0)
            return true;
        m_failed = true;
        return false;
    }

    const int m_fd;
    bool m_done = false;
    bool m_failed = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_starter;
    std::thread m_syncer;
};

// The rename frees the file it replaces, and with it every page of that
// file the kernel still holds in memory (all of them when it was written or
// read lately), which made the rename a large part of a save. Those pages
// are dropped on a thread of its own while the new file is forced to the
// disk, so the rename finds little left to free. Only the copies in memory
// go: the old file stays whole on the disk until the rename. It starts once
// the new file is written, since the save may have been reading the old
// file (a document saved over itself).
class DropCachedPages
{
public:
    // Nothing is dropped for a null path, or without a thread.
    explicit DropCachedPages(const std::string* path)
    {
        if (!path)
            return;
        try
        {
            m_thread = std::thread([copy = *path] { drop(copy); });
        }
        catch (...)
        {
        }
    }
    ~DropCachedPages()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    DropCachedPages(const DropCachedPages&) = delete;
    DropCachedPages& operator=(const DropCachedPages&) = delete;

private:
    static void drop(const std::string& path)
    {
        // A link is replaced by the rename, not the file it names; opening
        // never waits (a pipe put there meanwhile).
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }

    std::thread m_thread;
};

} // namespace

bool saveBeside(const std::string& dest, const std::function<bool(FILE*)>& write)
{
    std::string tmp;
    // A buffer larger than stdio's 4 KiB, so that a large file goes out in
    // a few hundred writes rather than thousands; it outlives the FILE.
    static const size_t kBufferBytes = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
    FILE* f = nullptr;
    try
    {
        f = ORX::CreateFileBeside(dest, tmp);
    }
    catch (const CsException&)
    {
        return false;
    }
    struct stat st;
    mode_t mode;
    const bool replacing = ::stat(dest.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (replacing)
        mode = st.st_mode & 07777;
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = std::setvbuf(f, buffer.get(), _IOFBF, kBufferBytes) == 0;
    ok = ok && ::fchmod(fileno(f), mode) == 0;
    std::optional<EarlyWriteback> writeback;
    if (ok)
    {
        writeback.emplace(fileno(f));
        ok = write(f);
    }
    {
        DropCachedPages dropOld(ok && replacing ? &dest : nullptr);
        // A sync under way goes on beside the fsync, which writes what it
        // does not cover; its outcome counts once its thread is done.
        if (writeback)
            writeback->finish();
        ok = std::fflush(f) == 0 && ok;
        ok = !std::ferror(f) && ok;
        ok = ::fsync(fileno(f)) == 0 && ok;
        if (writeback)
            ok = writeback->stop() && ok;
    }
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), dest.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

} // namespace ORX
