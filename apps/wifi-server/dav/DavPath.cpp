#include "apps/wifi-server/dav/DavPath.h"

#include "apps/shell/helpers/PartFiles.h"

#include "platform/foundation/PlatformString.h"

#include <cctype>
#include <fcntl.h>
#include <unistd.h>

DavFd::~DavFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string DavPath::decodeName(const std::string& name, const DavNameTable* table)
{
    if (!table)
        return name;
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '#' || i + 1 >= name.size()) {
            out += name[i];
            continue;
        }
        const std::string escape = name.substr(i, 2);
        bool found = false;
        for (const auto& entry : *table)
            if (entry.second == escape) {
                out += entry.first;
                found = true;
                break;
            }
        if (!found)
            out += escape;
        ++i;
    }
    return out;
}

std::string DavPath::encodeName(const std::string& name, const DavNameTable* table)
{
    std::string named;
    for (char c : name) {
        bool replaced = false;
        if (table)
            for (const auto& entry : *table)
                if (entry.first == c) {
                    named += entry.second;
                    replaced = true;
                    break;
                }
        if (!replaced)
            named += c;
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : named) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ':' || c == '@' || c == '!' ||
            c == '$' || c == '\'' || c == '(' || c == ')' || c == '*' || c == ',') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool DavPath::split(const std::string& target, const DavNameTable* table, std::vector<std::string>& names,
                    bool& trailingSlash)
{
    names.clear();
    trailingSlash = false;
    const std::string path = target.substr(0, target.find('?'));
    if (path.empty() || path[0] != '/')
        return false;
    size_t start = 1;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        const bool last = end >= path.size();
        if (segment.empty()) {
            // Only the root itself or a trailing "/" may end empty.
            if (!last)
                return false;
            trailingSlash = !names.empty();
            break;
        }
        const zvplatform::PlatformString decoded =
            zvplatform::PlatformString::stringWithSTLString(segment).stringByReplacingPercentEscapesUsingUTF8Encoding();
        if (decoded.isNone())
            return false;
        // A NUL escape ends the converted text early: check the units.
        for (char16_t u : decoded.units())
            if (u == 0)
                return false;
        const std::string name = decodeName(decoded.STLString(), table);
        if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
            return false;
        names.push_back(name);
        start = end + 1;
    }
    return true;
}

namespace {

bool sameNoCase(const std::string& a, const char* lowered)
{
    size_t i = 0;
    for (; lowered[i]; ++i)
        if (i >= a.size() || std::tolower(static_cast<unsigned char>(a[i])) != lowered[i])
            return false;
    return i == a.size();
}

} // namespace

bool DavPath::isPrivate(const std::vector<std::string>& names)
{
    return names.size() >= 2 && sameNoCase(names[0], "zelvane") && sameNoCase(names[1], "private");
}

bool DavPath::holdsPrivate(const std::vector<std::string>& names)
{
    if (names.empty())
        return true;
    return sameNoCase(names[0], "zelvane") && (names.size() == 1 || sameNoCase(names[1], "private"));
}

bool DavPath::isPrivateParent(const std::vector<std::string>& names)
{
    return names.size() == 1 && sameNoCase(names[0], "zelvane");
}

bool DavPath::isHiddenName(const std::string& name)
{
    return part_files::isPartFileName(name);
}

DavFdRef DavPath::openParent(const std::string& root, const std::vector<std::string>& names)
{
    const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return nullptr;
    auto current = std::make_shared<DavFd>(rootFd);
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const int fd = ::openat(current->fd(), names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        current = std::make_shared<DavFd>(fd);
    }
    return current;
}
