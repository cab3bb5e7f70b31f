/*
 * Turns a "Range" value and a file size into inclusive start and end offsets, and formats the
 * "Content-Range" texts for the answer. Parsing has three outcomes: offsets that pass isValid(), a
 * value to be ignored, or neither, which is the 416 case. An ignored value fails isValid() too, so
 * isIgnored() has to be asked before an invalid range is taken as a refusal.
 */
#include "apps/wifi-server/http/BytesRange.h"

#include <cerrno>
#include <cstdint>
#include <strings.h>
#include <cstdlib>

// An empty file gives 0 to -1, which isValid() rejects.
BytesRange::BytesRange(int64_t totalSize) : m_startOffset(0), m_endOffset(totalSize - 1), m_totalSize(totalSize) {}

BytesRange BytesRange::invalid()
{
    return BytesRange();
}

// A digit must follow the optional sign, so text without a number cannot come back as strtoll's 0:
// " -12x" gives -12, "abc" and "+" give -1. The text "-1" gives -1 as well.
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

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string trimmedBlanks(const std::string& text, size_t from, size_t to)
{
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// Decimal digits only, saturating past 63 bits; -1 for no digits or
// anything else.
int64_t digitsValue(const std::string& text)
{
    if (text.empty())
        return -1;
    int64_t v = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return -1;
        // The limit leaves room for a last digit of 9, so the multiplication cannot overflow. Once
        // at INT64_MAX the value stays there, but a later non-digit still returns -1.
        v = v > (INT64_MAX - 9) / 10 ? INT64_MAX : v * 10 + (c - '0');
    }
    return v;
}

} // namespace

// The offsets keep their default of -1 unless exactly one range is found and can be served.
BytesRange::BytesRange(const std::string& rangeString, int64_t n) : m_totalSize(n)
{
    // The unit, letter case aside, then one range or a list of them.
    size_t at = 0;
    while (at < rangeString.size() && isBlank(rangeString[at]))
        ++at;
    if (rangeString.size() - at < 6 || strncasecmp(rangeString.c_str() + at, "bytes=", 6) != 0)
    {
        m_ignored = true;
        return;
    }
    at += 6;
    int ranges = 0, served = 0;
    int64_t firstStart = -1, firstEnd = -1;
    while (at <= rangeString.size())
    {
        size_t comma = rangeString.find(',', at);
        if (comma == std::string::npos)
            comma = rangeString.size();
        const std::string item = trimmedBlanks(rangeString, at, comma);
        at = comma + 1;
        if (item.empty())
            continue; // empty list elements are allowed
        // Only the first dash splits: "1-2-3" leaves "2-3" as the end, which digitsValue()
        // rejects.
        const size_t dash = item.find('-');
        if (dash == std::string::npos)
        {
            m_ignored = true;
            return;
        }
        const std::string a = trimmedBlanks(item, 0, dash), b = trimmedBlanks(item, dash + 1, item.size());
        const int64_t first = a.empty() ? -1 : digitsValue(a);
        const int64_t last = b.empty() ? -1 : digitsValue(b);
        if ((!a.empty() && first < 0) || (!b.empty() && last < 0) || (a.empty() && b.empty()) ||
            (first >= 0 && last >= 0 && last < first))
        {
            m_ignored = true;
            return;
        }
        int64_t startOffset, endOffset;
        if (first < 0)
        {
            // With n = 1000, "-200" gives 800 to 999 and "-5000" the whole file; "-0" gives 1000
            // to 999, which is not served.
            startOffset = last >= n ? 0 : n - last;
            endOffset = n - 1;
        }
        else
        {
            startOffset = first;
            endOffset = last < 0 || last > n - 1 ? n - 1 : last;
        }
        ++ranges;
        if (startOffset <= endOffset && startOffset < n)
        {
            if (++served == 1)
            {
                firstStart = startOffset;
                firstEnd = endOffset;
            }
        }
    }
    if (ranges == 0)
    {
        m_ignored = true;
        return;
    }
    // One answer carries one range: of a list, only one that cannot be
    // served at all is refused.
    if (ranges > 1)
    {
        // With n = 1000, "0-99,2000-" is ignored, while "2000-,3000-" stays invalid and not
        // ignored.
        m_ignored = served > 0;
        return;
    }
    if (served == 1)
    {
        m_startOffset = firstStart;
        m_endOffset = firstEnd;
    }
}

bool BytesRange::isValid() const
{
    return m_startOffset >= 0 && m_startOffset <= m_endOffset && m_endOffset < m_totalSize;
}

std::string BytesRange::description() const
{
    return "bytes " + std::to_string(m_startOffset) + "-" + std::to_string(m_endOffset) + "/" + std::to_string(m_totalSize);
}

std::string BytesRange::unsatisfiedDescription() const
{
    return "bytes */" + std::to_string(m_totalSize);
}
