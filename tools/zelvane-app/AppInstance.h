#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <map>

// One program per application folder. The first zelvane-app over a folder
// holds an exclusive lock on a file in it (flock: the kernel drops it when
// the process ends, however it ends, so a program that died never keeps the
// next launch out) and listens on a Unix socket named after the folder; a
// later launch over the same folder finds the lock taken and hands its URL
// to the running program over that socket instead of starting.
//
// The socket is in the abstract namespace (nothing left on disk); each side
// checks the other's credentials (SO_PEERCRED), so only a process of the
// same user is heard or spoken to, and the running program reads at most
// kMaxMessage bytes from a connection, for at most a few seconds.
class AppInstance
{
public:
    // The longest message a running program reads: "url " and a URL.
    static constexpr size_t kMaxMessage = 64 * 1024;

    AppInstance() = default;
    ~AppInstance();
    AppInstance(const AppInstance&) = delete;
    AppInstance& operator=(const AppInstance&) = delete;

    enum class Start
    {
        First,      // this program runs the folder: the lock is held
        HandedOver, // another program runs it and has the URL (or was told nothing)
        Failed,     // neither: error() says why
    };
    // Takes the folder's lock, or (when another program holds it and
    // listens) hands `url` over to it (an empty URL: nothing is sent). A
    // program that holds the lock without listening is starting or ending:
    // asked again until it listens or its lock goes (then this one is
    // first), for a few seconds. Main thread, before any other thread
    // starts.
    Start claim(const std::string& folder, const std::string& url);
    const std::string& error() const { return m_error; }

    // The first program: hears later launches on the main run loop; each URL
    // handed over goes to `open` on the main thread. Stops with stop() (at
    // the window's close: a program that is ending takes no document).
    void listen(std::function<void(const std::string& url)> open);
    void stop();

private:
    struct Reader
    {
        int fd = -1;
        int source = 0;
        std::string bytes;
    };
    void acceptPending();
    void readFrom(int id);
    void drop(int id);

    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_source = 0;
    std::string m_name; // the socket's abstract name (without its leading NUL)
    std::string m_error;
    std::function<void(const std::string&)> m_open;
    std::map<int, Reader> m_readers; // by an id never used again
    int m_lastReader = 0;
};
