#include "tools/zelvane-app/AppInstance.h"

#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfPaths.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// How long a later launch waits for the running program: to start
// listening (it may be starting too) and to answer.
constexpr int kConnectSeconds = 10;
constexpr int kAnswerSeconds = 10;
// How long the running program gives a connection to send its message, and
// how many it hears at once.
constexpr double kReadSeconds = 5;
constexpr size_t kMaxReaders = 8;

const char* const kLockName = "/Library/zelvane-app.lock";
const char kAnswer[] = "ok\n";

sockaddr_un abstractAddress(const std::string& name, socklen_t& length)
{
    sockaddr_un address;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A leading NUL: the abstract namespace.
    const size_t n = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), n);
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return address;
}

bool sameUser(int fd)
{
    ucred peer;
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::getuid();
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

AppInstance::~AppInstance()
{
    stop();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

AppInstance::Start AppInstance::claim(const std::string& folder, const std::string& url)
{
    struct stat st;
    const int statResult = ::stat(folder.c_str(), &st);
    if (statResult != 0 || !S_ISDIR(st.st_mode))
    {
        m_error = "cannot use the application folder " + folder + ": " + std::strerror(statResult != 0 ? errno : ENOTDIR);
        return Start::Failed;
    }
    // The folder itself names the socket (its device and inode), with the
    // user, whatever path leads to it.
    m_name = "zelvane-app/" + std::to_string(::getuid()) + "/" + std::to_string(uint64_t(st.st_dev)) + "/" +
             std::to_string(uint64_t(st.st_ino));
    const std::string lockPath = folder + kLockName;
    // A folder where no lock can be taken (read-only, a file system without
    // locks) runs the program as before, unguarded, with a warning.
    try
    {
        pf::Paths::makeFolder(folder + "/Library");
    }
    catch (const std::exception&)
    {
        m_error = "cannot make " + folder + "/Library; later launches are not kept out";
        return Start::First;
    }
    m_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
    {
        m_error = "cannot open " + lockPath + ": " + std::strerror(errno) + "; later launches are not kept out";
        return Start::First;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kConnectSeconds);
    for (;;)
    {
        if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0)
        {
            // Listening at once: a later launch's URL waits in the queue
            // while this program starts.
            m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            socklen_t length = 0;
            const sockaddr_un address = abstractAddress(m_name, length);
            if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
                ::listen(m_listenFd, 8) != 0)
            {
                // Another user's program holds the name: this program runs,
                // without hearing later launches.
                m_error = std::string("later launches cannot hand over their URL: ") + std::strerror(errno);
                if (m_listenFd >= 0)
                    ::close(m_listenFd);
                m_listenFd = -1;
            }
            return Start::First;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
        {
            m_error = "cannot lock " + lockPath + ": " + std::strerror(errno) + "; later launches are not kept out";
            return Start::First;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        socklen_t length = 0;
        const sockaddr_un address = abstractAddress(m_name, length);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
        {
            if (!sameUser(fd))
            {
                ::close(fd);
                m_error = "the program listening for this folder is not yours; the URL is not handed over";
                return Start::Failed;
            }
            if (url.empty())
            {
                // Nothing to hand over: the running program is there.
                ::close(fd);
                return Start::HandedOver;
            }
            timeval wait{kAnswerSeconds, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            const bool sent = writeAll(fd, "url " + url + "\n");
            char answer[sizeof kAnswer] = {};
            size_t got = 0;
            if (sent)
            {
                pollfd p{fd, POLLIN, 0};
                const auto answerBy = std::chrono::steady_clock::now() + std::chrono::seconds(kAnswerSeconds);
                while (got < sizeof kAnswer - 1)
                {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        answerBy - std::chrono::steady_clock::now());
                    if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
                        break;
                    const ssize_t n = ::read(fd, answer + got, sizeof kAnswer - 1 - got);
                    if (n <= 0)
                        break;
                    got += size_t(n);
                }
            }
            ::close(fd);
            if (!sent)
            {
                m_error = "the running application did not take the URL";
                return Start::Failed;
            }
            if (std::strcmp(answer, kAnswer) != 0)
                m_error = "the running application has not answered yet; it opens the URL when it does";
            return Start::HandedOver;
        }
        if (fd >= 0)
            ::close(fd);
        // The running program is starting (not listening yet) or ending
        // (listening no more): again, until it listens or its lock goes.
        if (std::chrono::steady_clock::now() >= deadline)
        {
            m_error = "the application runs over this folder but does not answer";
            return Start::Failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void AppInstance::listen(std::function<void(const std::string&)> open)
{
    if (m_listenFd < 0 || m_source)
        return;
    m_open = std::move(open);
    m_source = pf::RunLoop::main().addSource(m_listenFd, POLLIN, [this](short) { acceptPending(); });
}

void AppInstance::stop()
{
    while (!m_readers.empty())
        drop(m_readers.begin()->first);
    if (m_source)
        pf::RunLoop::main().removeSource(m_source);
    m_source = 0;
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
    m_open = nullptr;
}

void AppInstance::acceptPending()
{
    for (;;)
    {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!sameUser(fd) || m_readers.size() >= kMaxReaders)
        {
            ::close(fd);
            continue;
        }
        const int id = ++m_lastReader;
        Reader& reader = m_readers[id];
        reader.fd = fd;
        reader.source = pf::RunLoop::main().addSource(fd, POLLIN, [this, id](short) { readFrom(id); });
        // A connection that does not finish its message in time goes (the
        // id is never used again, so a later connection is not taken for it).
        pf::RunLoop::main().performAfter(kReadSeconds, [this, id] { drop(id); });
    }
}

void AppInstance::readFrom(int id)
{
    const auto it = m_readers.find(id);
    if (it == m_readers.end())
        return;
    Reader* reader = &it->second;
    char buffer[4096];
    for (;;)
    {
        const size_t room = kMaxMessage - reader->bytes.size();
        const ssize_t n = ::read(reader->fd, buffer, std::min(sizeof buffer, room));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && room > 0)
            return;
        if (n <= 0)
        {
            // Ended before its line, or longer than any message.
            drop(id);
            return;
        }
        reader->bytes.append(buffer, size_t(n));
        const size_t end = reader->bytes.find('\n');
        if (end != std::string::npos)
        {
            const std::string line = reader->bytes.substr(0, end);
            if (line.compare(0, 4, "url ") == 0 && line.size() > 4 && m_open)
            {
                // On a later turn: not inside the loop's poll of its sources.
                auto open = m_open;
                const std::string url = line.substr(4);
                pf::RunLoop::main().perform([open, url] { open(url); });
                writeAll(reader->fd, kAnswer);
            }
            drop(id);
            return;
        }
    }
}

void AppInstance::drop(int id)
{
    const auto it = m_readers.find(id);
    if (it == m_readers.end())
        return;
    pf::RunLoop::main().removeSource(it->second.source);
    ::close(it->second.fd);
    m_readers.erase(it);
}
