#pragma once
// tools/imgdiff for the tests: one comparer per test program, started on
// the first comparison (tools/imgdiff --serve), answers every comparison as
// the command line with the same arguments would. A start of Python with
// numpy and PIL costs several times the comparison itself, and the tests
// compare thousands of pictures. Kept apart from TestTools.h so that a
// change here rebuilds only the tests that use it.
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace zvtest
{

struct ImageDiffResult
{
    int status = -1; // imgdiff's exit status: 0 alike, 1 different (or unreadable), 2 a usage error
    std::string out;
    std::string err;
};

namespace imagediff_detail
{

class Comparer
{
public:
    ~Comparer() { stop(); }

    ImageDiffResult compare(const std::vector<std::string>& args)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        char folder[PATH_MAX];
        const std::string here = ::getcwd(folder, sizeof folder) ? folder : "/";
        std::string request = std::to_string(args.size()) + " " + std::to_string(here.size()) + "\n" + here;
        for (const std::string& a : args)
            request += std::to_string(a.size()) + "\n" + a;
        ImageDiffResult r;
        // A comparer that has ended (killed, or it failed) is started again once.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            if (m_pid <= 0 && !start())
            {
                r.err = "tools/imgdiff --serve could not be started";
                return r;
            }
            if (writeAll(request) && readAnswer(r))
                return r;
            stop();
            r = ImageDiffResult();
            r.err = "tools/imgdiff --serve ended without an answer";
        }
        return r;
    }

private:
    bool start()
    {
        // One socket for both ways: a write to a comparer that has ended
        // fails (MSG_NOSIGNAL) instead of ending this program with SIGPIPE.
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        const std::string script = std::string(ZV_SOURCE_DIR) + "/tools/imgdiff";
        std::vector<char*> argv = {const_cast<char*>(ZV_PYTHON), const_cast<char*>(script.c_str()),
                                   const_cast<char*>("--serve"), nullptr};
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, ZV_PYTHON, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (spawned != 0)
        {
            ::close(ends[0]);
            return false;
        }
        m_pid = pid;
        m_socket = ends[0];
        return true;
    }

    void stop()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        if (m_pid > 0)
        {
            // Its socket closed, the comparer ends at once; a forked child
            // of this program (which shares the socket) leaves it to its parent.
            if (::getpid() == m_owner)
                ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    bool writeAll(const std::string& data) { return moveAll(const_cast<char*>(data.data()), data.size(), true); }

    bool readExactly(char* to, size_t size) { return moveAll(to, size, false); }

    // Sends or receives all of size bytes, over short transfers and signals.
    bool moveAll(char* data, size_t size, bool sending)
    {
        for (size_t done = 0; done < size;)
        {
            const ssize_t n = sending ? ::send(m_socket, data + done, size - done, MSG_NOSIGNAL)
                                      : ::recv(m_socket, data + done, size - done, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // One byte at a time up to the end of the answer's first line, then the
    // two texts by their lengths.
    bool readAnswer(ImageDiffResult& r)
    {
        std::string head;
        for (char c = 0; c != '\n';)
        {
            if (!readExactly(&c, 1) || head.size() > 64)
                return false;
            head += c;
        }
        long status = 0;
        unsigned long outLength = 0, errLength = 0;
        if (std::sscanf(head.c_str(), "%ld %lu %lu", &status, &outLength, &errLength) != 3)
            return false;
        r.out.resize(outLength);
        r.err.resize(errLength);
        if ((outLength && !readExactly(&r.out[0], outLength)) || (errLength && !readExactly(&r.err[0], errLength)))
            return false;
        r.status = static_cast<int>(status);
        return true;
    }

    std::mutex m_lock;
    pid_t m_owner = ::getpid();
    pid_t m_pid = -1;
    int m_socket = -1;
};

inline Comparer& comparer()
{
    static Comparer theComparer;
    return theComparer;
}

} // namespace imagediff_detail

// tools/imgdiff ARGS: the pictures compared as the command line compares
// them (its options, output and exit status), by this program's comparer.
inline ImageDiffResult imageDiff(const std::vector<std::string>& args)
{
    return imagediff_detail::comparer().compare(args);
}

// The same with the arguments as one text of words separated by blanks (no
// quoting: paths without blanks), as tests written for a shell give them.
inline ImageDiffResult imageDiff(const std::string& words)
{
    std::vector<std::string> args;
    size_t at = 0;
    while ((at = words.find_first_not_of(" \t\n", at)) != std::string::npos)
    {
        const size_t end = words.find_first_of(" \t\n", at);
        args.push_back(words.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return imageDiff(args);
}

// The same as runPythonScript("tools/imgdiff", words) gives it: the status
// and the standard output; the error output goes to this program's own.
inline PythonOutput imageDiffOutput(const std::string& words)
{
    const ImageDiffResult d = imageDiff(words);
    if (!d.err.empty())
        std::fputs(d.err.c_str(), stderr);
    PythonOutput r;
    r.status = d.status;
    r.out = d.out;
    return r;
}

} // namespace zvtest
