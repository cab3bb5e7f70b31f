/*
 * Reads whole files into memory for the web view: a document by its own path, or a picture by a
 * reference that must resolve inside a folder. Both ways end in one reader that accepts regular
 * files up to a fixed size, and both report the outcome to the log. The log sink is the only
 * shared state. A mutex guards it and stays held while the sink runs, so a sink must not read
 * files through this class or set another sink.
 */
#include "platform/web/PfWebFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

namespace pf {

namespace {

std::mutex& webLogLock()
{
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& webLogSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

void webLog(const std::string& line)
{
    std::lock_guard<std::mutex> guard(webLogLock());
    if (webLogSink())
        webLogSink()(line);
}

std::string realPath(const std::string& path)
{
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// Reads from the descriptor to its end; the caller opens and closes it. After false, bytes may
// hold part of the file.
bool readOpenFile(int fd, std::vector<unsigned char>& bytes)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > WebFiles::kMaxFileBytes)
        return false;
    bytes.clear();
    bytes.reserve(size_t(st.st_size));
    unsigned char buf[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // Counts what was really read, because the file can grow after fstat. Exactly
        // kMaxFileBytes still passes.
        if (bytes.size() + size_t(n) > WebFiles::kMaxFileBytes)
            return false;
        bytes.insert(bytes.end(), buf, buf + n);
    }
}

bool readPath(const std::string& path, std::vector<unsigned char>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = readOpenFile(fd, bytes);
    ::close(fd);
    return ok;
}

} // namespace

void WebFiles::setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> guard(webLogLock());
    webLogSink() = std::move(sink);
}

bool WebFiles::readDocument(const std::string& path, std::vector<unsigned char>& bytes)
{
    const bool ok = !path.empty() && readPath(path, bytes);
    webLog(std::string(ok ? "read " : "unreadable ") + path);
    return ok;
}

// Checks the text alone, segment by segment: "img/a.png" passes, while "a//b", "a/" and "../a"
// fail. Percent escapes are not decoded.
bool WebFiles::isPlainRelativePath(const std::string& reference)
{
    if (reference.empty() || reference[0] == '/')
        return false;
    if (reference.find('\\') != std::string::npos || reference.find('\0') != std::string::npos ||
        reference.find(':') != std::string::npos || reference.find('?') != std::string::npos ||
        reference.find('#') != std::string::npos)
        return false;
    size_t from = 0;
    for (;;)
    {
        const size_t slash = reference.find('/', from);
        const std::string segment = reference.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        from = slash + 1;
    }
}

bool WebFiles::readRelative(const std::string& folder, const std::string& reference, std::vector<unsigned char>& bytes)
{
    if (folder.empty() || !isPlainRelativePath(reference))
    {
        webLog("refused " + reference);
        return false;
    }
    // realpath fails for a missing file, so that is logged as refused. The comparison below
    // includes the slash after the root, so /docs does not match /docs2/a.png.
    const std::string root = realPath(folder);
    const std::string target = realPath(folder + "/" + reference);
    // Links inside the folder may not lead out of it.
    if (root.empty() || target.empty() || target.compare(0, root.size() + 1, root + "/") != 0)
    {
        webLog("refused " + reference);
        return false;
    }
    const bool ok = readPath(target, bytes);
    webLog(std::string(ok ? "read " : "unreadable ") + target);
    return ok;
}

} // namespace pf
