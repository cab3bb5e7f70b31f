/*
 * Keeps a request's header list free of names that differ only in case, holds its body in memory
 * or as a file, and trims URLs for display. Setting either kind of body clears the other, so the
 * last setter wins, and even an empty body counts as one. A body file's identity is taken when it
 * is set, so that it can be compared with a descriptor opened later.
 */
#include "platform/network/PfUrlRequest.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

void UrlRequest::setValueForHttpHeaderField(const std::string& value, const std::string& field)
{
    // A match is changed in place, keeping its position and first spelling.
    for (auto it = m_headers.begin(); it != m_headers.end(); ++it)
        if (strcasecmp(it->first.c_str(), field.c_str()) == 0)
        {
            if (value.empty())
                m_headers.erase(it);
            else
                it->second = value;
            // The erase has invalidated the iterator, so the loop must not go on.
            return;
        }
    if (!value.empty())
        m_headers.emplace_back(field, value);
}

std::string UrlRequest::valueForHttpHeaderField(const std::string& field) const
{
    for (const Header& h : m_headers)
        if (strcasecmp(h.first.c_str(), field.c_str()) == 0)
            return h.second;
    return std::string();
}

void UrlRequest::setHttpBody(std::vector<uint8_t> body)
{
    m_body = std::move(body);
    m_bodyFile.clear();
    m_bodyFileLength = 0;
    m_bodyFileIdentity = FileIdentity();
    m_hasBody = true;
}

void UrlRequest::setHttpBodyFile(std::string path, int64_t length)
{
    m_body.clear();
    m_bodyFile = std::move(path);
    m_bodyFileLength = length < 0 ? 0 : length;
    m_hasBody = true;
    const int fd = ::open(m_bodyFile.c_str(), O_RDONLY | O_CLOEXEC);
    // A failed open passes -1, which leaves the identity not known.
    m_bodyFileIdentity = FileIdentity::ofDescriptor(fd);
    if (fd >= 0)
        ::close(fd);
}

UrlRequest::FileIdentity UrlRequest::FileIdentity::ofDescriptor(int fd)
{
    FileIdentity id;
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return id;
    id.known = true;
    id.device = uint64_t(st.st_dev);
    id.inode = uint64_t(st.st_ino);
    id.size = int64_t(st.st_size);
    id.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    id.modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
    return id;
}

std::string UrlRequest::description() const
{
    return m_method + " " + urlWithoutQuery(m_url);
}

std::string urlWithoutQuery(const std::string& url)
{
    std::string out = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = out.find("://");
    if (scheme != std::string::npos)
    {
        const size_t authority = scheme + 3;
        const size_t path = out.find('/', authority);
        // Searching back from the path's slash spares an @ in the path: u:p@h/x@y becomes h/x@y.
        const size_t at = out.rfind('@', path == std::string::npos ? out.size() : path);
        if (at != std::string::npos && at >= authority)
            out.erase(authority, at + 1 - authority);
    }
    return out;
}

} // namespace pf
