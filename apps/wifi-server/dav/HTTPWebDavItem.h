#pragma once
// One file or folder below the served folder as a WebDAV client names it:
// its confined path, its properties, its listings and its "response"
// elements of a multistatus answer.
#include "apps/wifi-server/dav/DavPath.h"
#include "apps/wifi-server/dav/XMLNode.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

class ResourcesLockManager;

extern const char* const DefaultDAVNamespace;       // "DAV:"
extern const char* const DefaultDAVNamespacePrefix; // "D"

class HTTPWebDavItem
{
public:
    // At most this many items in a depth infinity listing; beyond it the
    // item is "too deep" (the handler answers 403, propfind-finite-depth).
    static constexpr size_t kMaxListedItems = 10000;

    // The item a request target names below the root folder.
    HTTPWebDavItem(const std::string& target, const std::string& rootFolder, ResourcesLockManager* locks,
                   const DavNameTable* table);

    // A target that is refused (the handler answers 400): no path.
    bool isRefused() const { return m_refused; }
    // The private settings folder or something in it: never an item.
    bool isPrivate() const { return m_private; }
    // The item is or holds the private folder (the root, the "Zelvane"
    // folder or the private folder itself): never copied, moved or removed.
    // A plain file named "Zelvane" holds nothing.
    bool holdsPrivate();
    // The target is the private folder's place or its parent's (whatever
    // stands there now): nothing is moved, copied or uploaded to it.
    bool isPrivatePlace() const { return !m_refused && DavPath::holdsPrivate(m_names); }
    // A file made at the target would stand where the private folder or its
    // parent belongs.
    bool isPrivateFilePlace();
    // The file path; empty for a refused target.
    const std::string& absolutePath() const { return m_absolutePath; }
    const std::string& rootFolder() const { return m_rootFolder; }
    // The folder holding the item, open, for *at() operations; -1 when a
    // component on the way is missing.
    int parentFd() const { return m_parent ? m_parent->fd() : -1; }
    // The target ended in "/": it names a folder, never a file.
    bool namesFolder() const { return m_trailingSlash; }
    // The decoded names of the path from the root.
    const std::vector<std::string>& names() const { return m_names; }
    // The last name ("" for the root).
    const std::string& fileName() const { return m_name; }
    std::string extension() const;
    std::string fileDisplayname() const { return m_names.empty() ? "/" : m_name; }

    bool isExists();
    bool isDirectory();
    bool isForked() const { return m_name.compare(0, 2, "._") == 0; }
    bool isLocked() const;
    bool isLockedForToken(const std::string* token) const;
    const struct stat* attributes();
    void resetAttributes() { m_statRead = false; }
    // The href: the names escaped for the client, "/" after a folder.
    std::string urlString();
    // A property's value by local name; none when the item has no such one.
    std::optional<std::string> propertyValue(const std::string& name);

    // Fills a multistatus element for PROPFIND; false when a depth
    // infinity answer would pass kMaxListedItems (nothing is added then).
    bool generatePropfindResponseXmlNode(XMLNode& multistatus, const XMLBaseNode* request,
                                         const std::optional<std::string>& depth);
    static void generateDavPropertiesList(std::vector<XMLNodePtr>& list, const XMLBaseNode* request);
    // The item and, by depth (0, 1 or -1 for infinity), what lies below it.
    bool generateHttpWebDavItemsList(std::vector<std::unique_ptr<HTTPWebDavItem>>& list, int depth);
    // The folder's entries (the front end's folder pages use it).
    bool generateHttpWebDavItemsList1(std::vector<std::unique_ptr<HTTPWebDavItem>>& list, int depth,
                                      bool addForkedFiles);
    void appendResponseXmlNode(XMLNode& multistatus, const std::vector<XMLNodePtr>& properties,
                               bool useDefaultPropertyList);
    static const std::vector<XMLNodePtr>& supportedPropertyList();
    // The name table for a client's User-Agent, or none.
    static const DavNameTable* itemNameEncodingDictionaryForUserAgent(const std::string& userAgent);
    // The depth a "Depth" field asks for: 0, its number, or -1 for "infinity".
    static int depthOfHeader(const std::optional<std::string>& depth);

private:
    HTTPWebDavItem(const HTTPWebDavItem& parent, const DavFdRef& folder, const std::string& name);
    // The open folder of this item (for listing), or none.
    DavFdRef openSelf();
    bool listEntries(std::vector<std::unique_ptr<HTTPWebDavItem>>& list, int depth, bool addForkedFiles, bool deeper);

    std::string m_rootFolder;
    ResourcesLockManager* m_locks;
    const DavNameTable* m_table;
    std::vector<std::string> m_names;
    std::string m_name;
    std::string m_absolutePath;
    DavFdRef m_parent;
    bool m_refused = false;
    bool m_private = false;
    bool m_hidden = false;
    bool m_trailingSlash = false;
    bool m_statRead = false;
    bool m_statOk = false;
    struct stat m_stat;
};
