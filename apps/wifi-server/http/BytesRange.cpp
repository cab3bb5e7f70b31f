#include "apps/wifi-server/http/BytesRange.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

BytesRange::BytesRange(int64_t totalSize) : m_startOffset(0), m_endOffset(totalSize - 1), m_totalSize(totalSize) {}

BytesRange BytesRange::invalid()
{
    return BytesRange();
}

int64_t BytesRange::longLongValueFromString(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
        ++j;
    if (j >= text.size() || text[j] < '0' || text[j] > '9')
        return -1;
    errno = 0;
    const long long v = strtoll(text.c_str() + i, nullptr, 10); // saturates past 64 bits
    return v;
}

BytesRange::BytesRange(const std::string& rangeString, int64_t n) : m_totalSize(n)
{
    const size_t at = rangeString.find("bytes=");
    if (at == std::string::npos)
        return;
    const std::string ranges = rangeString.substr(at + 6);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;)
    {
        const size_t dash = ranges.find('-', start);
        pieces.push_back(ranges.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    if (pieces.size() != 2 || (pieces[0].empty() && pieces[1].empty()))
        return;
    const int64_t first = longLongValueFromString(pieces[0]);
    const int64_t last = longLongValueFromString(pieces[1]);
    if (first == -1 && last == -1)
        return;
    int64_t startOffset, endOffset;
    if (first == -1)
    {
        startOffset = last >= n ? 0 : n - last;
        endOffset = n - 1;
    }
    else if (last == -1)
    {
        startOffset = first;
        endOffset = n - 1;
    }
    else
    {
        startOffset = first;
        endOffset = last;
    }
    if (endOffset > n - 1)
        endOffset = n - 1;
    m_startOffset = startOffset;
    m_endOffset = endOffset;
}

bool BytesRange::isValid() const
{
    return m_startOffset >= 0 && m_startOffset <= m_endOffset && m_endOffset < m_totalSize;
}

std::string BytesRange::description() const
{
    return "bytes " + std::to_string(m_startOffset) + "-" + std::to_string(m_endOffset) + "/" + std::to_string(m_totalSize);
}
