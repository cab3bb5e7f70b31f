#pragma once
// The confined path walk: a request target split into decoded names and
// opened from the served folder one component at a time, never following a
// symbolic link, so that no target reaches outside the folder.
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A client's name table: a device character and the two characters that
// stand for it in the names the client sees.
using DavNameTable = std::vector<std::pair<char, std::string>>;

// An open folder descriptor, closed with its last holder.
class DavFd
{
public:
    explicit DavFd(int fd) : m_fd(fd) {}
    ~DavFd();
    DavFd(const DavFd&) = delete;
    DavFd& operator=(const DavFd&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};
using DavFdRef = std::shared_ptr<DavFd>;

class DavPath
{
public:
    // The names of the target's path ("?" ends it), each percent-decoded
    // once and then name-decoded; false for a target that is refused: not
    // absolute, an empty segment (other than a trailing "/"), ".", "..", a
    // "/", "\" or NUL after decoding, or escapes that are not UTF-8.
    static bool split(const std::string& target, const DavNameTable* table, std::vector<std::string>& names,
                      bool& trailingSlash);
    // "#" escapes of the table replaced by their characters ("##" is "#").
    static std::string decodeName(const std::string& name, const DavNameTable* table);
    // The table's characters replaced by their escapes, then every byte
    // outside the unreserved set percent-escaped.
    static std::string encodeName(const std::string& name, const DavNameTable* table);
    // The first two names are "Zelvane" and "Private" in any letter case.
    static bool isPrivate(const std::vector<std::string>& names);
    // The root, "Zelvane" or the private folder or something in it: a path
    // whose copy, move or removal would reach the private folder, and where
    // nothing else may be put.
    static bool holdsPrivate(const std::vector<std::string>& names);
    // "Zelvane" at the root, in any letter case: the private folder's parent,
    // a folder or nothing.
    static bool isPrivateParent(const std::vector<std::string>& names);
    // A name that is never an item: the application's part files (uploads,
    // downloads and copies in progress), never listed, and answered for as
    // for nothing.
    static bool isHiddenName(const std::string& name);
    // Opens the folder of the last name: from the root, each folder with
    // O_NOFOLLOW. None when a component is missing, not a folder or a link.
    static DavFdRef openParent(const std::string& root, const std::vector<std::string>& names);
};
