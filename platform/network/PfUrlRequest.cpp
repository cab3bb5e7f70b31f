#include "platform/network/PfUrlRequest.h"

#include <strings.h>

namespace pf {

void UrlRequest::setValueForHttpHeaderField(const std::string& value, const std::string& field)
{
    for (auto it = m_headers.begin(); it != m_headers.end(); ++it)
        if (strcasecmp(it->first.c_str(), field.c_str()) == 0)
        {
            if (value.empty())
                m_headers.erase(it);
            else
                it->second = value;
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
    m_hasBody = true;
}

void UrlRequest::setHttpBodyFile(std::string path, int64_t length)
{
    m_body.clear();
    m_bodyFile = std::move(path);
    m_bodyFileLength = length < 0 ? 0 : length;
    m_hasBody = true;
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
        const size_t at = out.rfind('@', path == std::string::npos ? out.size() : path);
        if (at != std::string::npos && at >= authority)
            out.erase(authority, at + 1 - authority);
    }
    return out;
}

} // namespace pf
