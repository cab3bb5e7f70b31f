#include "foundation/engine/SaveBeside.h"

#include "foundation/engine/FileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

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

    // Ends the threads; the result is the errno of a sync that failed, 0
    // when none did.
    int stop()
    {
        finish();
        if (m_starter.joinable())
            m_starter.join();
        if (m_syncer.joinable())
            m_syncer.join();
        return m_error;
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
        m_error = errno;
        return false;
    }

    const int m_fd;
    bool m_done = false;
    int m_error = 0;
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

// The new file of a save: its descriptor and the first failure of its own.
// Its stream writes through the functions below, so that the errno of a
// failed write is kept (stdio drops it, and the writer's own error handling
// would overwrite it before the save sees it).
struct NewFile
{
    int fd = -1;
    // The writer gave up for a reason of its own: what stdio still holds
    // is dropped, the file being removed anyway.
    bool abandoned = false;
    std::mutex mutex; // the write-back threads note their failures too
    SaveFailure failure;

    void note(SaveFailure::Step step, int error)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure)
        {
            failure.step = step;
            failure.error = error != 0 ? error : EIO;
        }
    }
    bool failed()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<bool>(failure);
    }
};

ssize_t readNewFile(void* cookie, char* buffer, size_t size)
{
    const int fd = static_cast<NewFile*>(cookie)->fd;
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Less than size tells stdio the write failed.
ssize_t writeNewFile(void* cookie, const char* buffer, size_t size)
{
    NewFile& file = *static_cast<NewFile*>(cookie);
    if (file.abandoned)
        return static_cast<ssize_t>(size);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(file.fd, buffer + done, size - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
        {
            file.note(SaveFailure::Step::Write, n < 0 ? errno : ENOSPC);
            break;
        }
    }
    return static_cast<ssize_t>(done);
}

int seekNewFile(void* cookie, off64_t* offset, int whence)
{
    const off_t at = ::lseek(static_cast<NewFile*>(cookie)->fd, *offset, whence);
    if (at < 0)
        return -1;
    *offset = at;
    return 0;
}

// The descriptor is closed by the save, which checks it.
int closeNewFile(void*)
{
    return 0;
}

// The streams of the saves under way, for streamDescriptor.
std::mutex g_savesMutex;
std::vector<std::pair<FILE*, NewFile*>> g_saves;

class RegisteredSave
{
public:
    RegisteredSave(FILE* stream, NewFile& file) : m_stream(stream)
    {
        std::lock_guard<std::mutex> lock(g_savesMutex);
        g_saves.emplace_back(stream, &file);
    }
    ~RegisteredSave()
    {
        std::lock_guard<std::mutex> lock(g_savesMutex);
        g_saves.erase(std::find_if(g_saves.begin(), g_saves.end(),
                                   [this](const std::pair<FILE*, NewFile*>& s) { return s.first == m_stream; }));
    }
    RegisteredSave(const RegisteredSave&) = delete;
    RegisteredSave& operator=(const RegisteredSave&) = delete;

private:
    FILE* m_stream;
};

// The process's file-creation mask. Linux shows it in /proc/self/status;
// asking umask() means setting it for a moment, and another thread creating
// a file in that moment would get a mask of 0, so that is the last resort.
mode_t CurrentUmask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re"))
    {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return mode_t(mask & 0777);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

int streamDescriptor(FILE* stream)
{
    if (!stream)
        return -1;
    const int fd = fileno(stream);
    if (fd >= 0)
        return fd;
    std::lock_guard<std::mutex> lock(g_savesMutex);
    for (const auto& s : g_saves)
        if (s.first == stream)
            return s.second->fd;
    return -1;
}

std::string saveFailureReason(const SaveFailure& failure)
{
    if (failure.step == SaveFailure::Step::Target)
        return std::string(SaveTargetKind(failure.targetType)) + ", not a regular file";
    return std::strerror(failure.error);
}

std::string saveFailureLine(const std::string& out, const SaveFailure& failure)
{
    if (failure.step == SaveFailure::Step::Target)
        return out + ": " + saveFailureReason(failure) + ": not replaced";
    return out + ": cannot write" + (failure ? ": " + saveFailureReason(failure) : std::string());
}

namespace {

// The failure of a save whose destination is not a file it replaces.
void refuseTarget(unsigned type, SaveFailure* failure)
{
    if (!failure)
        return;
    failure->step = SaveFailure::Step::Target;
    failure->error = type == S_IFDIR ? EISDIR : type == S_IFLNK ? ELOOP : ENXIO;
    failure->targetType = type;
}

} // namespace

bool saveBeside(const std::string& given, const std::function<bool(FILE*)>& write, SaveFailure* failure, int newMode)
{
    using Step = SaveFailure::Step;
    const SaveTarget target = ResolveSaveTarget(given);
    if (!target.replaceable())
    {
        refuseTarget(target.type, failure);
        return false;
    }
    const std::string& dest = target.path;
    std::string tmp;
    NewFile file;
    file.fd = CreateDescriptorBeside(dest, tmp);
    if (file.fd < 0)
    {
        if (failure)
        {
            failure->step = Step::Create;
            failure->error = errno;
        }
        return false;
    }
    // A buffer larger than stdio's 4 KiB, so that a large file goes out in
    // a few hundred writes rather than thousands; it outlives the FILE.
    static const size_t kBufferBytes = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
    struct stat st;
    mode_t mode;
    const bool replacing = ::stat(dest.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (newMode >= 0)
        mode = mode_t(newMode & 07777);
    else if (replacing)
        mode = st.st_mode & 07777;
    else
    {
        mode = 0666 & ~CurrentUmask();
    }
    if (::fchmod(file.fd, mode) != 0)
        file.note(Step::Create, errno);
    FILE* f = nullptr;
    if (!file.failed())
    {
        f = ::fopencookie(&file, "w+", cookie_io_functions_t{readNewFile, writeNewFile, seekNewFile, closeNewFile});
        if (!f)
            file.note(Step::Create, errno);
    }
    bool ok = f != nullptr;
    if (f)
    {
        std::setvbuf(f, buffer.get(), _IOFBF, kBufferBytes);
        RegisteredSave registered(f, file);
        std::optional<EarlyWriteback> writeback;
        if (ok)
        {
            writeback.emplace(file.fd);
            ok = write(f);
        }
        // A writer that gave up with the file unharmed had its own reason;
        // what it left in the buffer is not written.
        file.abandoned = !ok && !file.failed();
        {
            DropCachedPages dropOld(ok && replacing ? &dest : nullptr);
            // A sync under way goes on beside the fsync, which writes what it
            // does not cover; its outcome counts once its thread is done.
            if (writeback)
                writeback->finish();
            if (std::fflush(f) != 0)
                file.note(Step::Flush, errno);
            if (std::ferror(f))
                file.note(Step::Write, EIO);
            if (ok && !file.failed() && ::fsync(file.fd) != 0)
                file.note(Step::Sync, errno);
            if (writeback)
                if (const int error = writeback->stop())
                    file.note(Step::Sync, error);
        }
        std::fclose(f);
    }
    if (::close(file.fd) != 0)
        file.note(Step::Close, errno);
    ok = ok && !file.failed();
    // What was put at the destination while the file was written is looked
    // at again: a pipe or a folder there now is not replaced either.
    unsigned now = 0;
    if (ok)
    {
        const SaveTarget again = ResolveSaveTarget(dest);
        if (!again.replaceable())
        {
            now = again.type;
            ok = false;
        }
    }
    if (ok && std::rename(tmp.c_str(), dest.c_str()) != 0)
    {
        file.note(Step::Rename, errno);
        ok = false;
    }
    if (!ok)
        ::unlink(tmp.c_str());
    if (now != 0)
        refuseTarget(now, failure);
    else if (failure && !file.abandoned)
        *failure = file.failure;
    return ok;
}

} // namespace ORX
