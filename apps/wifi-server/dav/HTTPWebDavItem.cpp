#include "apps/wifi-server/dav/HTTPWebDavItem.h"

#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/wifi-server/dav/HTTPDate.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "platform/foundation/PlatformString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <unistd.h>

const char* const DefaultDAVNamespace = "DAV:";
const char* const DefaultDAVNamespacePrefix = "D";

HTTPWebDavItem::HTTPWebDavItem(const std::string& target, const std::string& rootFolder, ResourcesLockManager* locks,
                               const DavNameTable* table)
    : m_rootFolder(rootFolder), m_locks(locks), m_table(table)
{
    while (m_rootFolder.size() > 1 && m_rootFolder.back() == '/')
        m_rootFolder.pop_back();
    bool trailing = false;
    if (!DavPath::split(target, table, m_names, trailing)) {
        m_refused = true;
        m_names.clear();
        return;
    }
    m_trailingSlash = trailing;
    m_private = DavPath::isPrivate(m_names);
    for (const std::string& n : m_names)
        if (DavPath::isHiddenName(n))
            m_hidden = true;
    m_name = m_names.empty() ? std::string() : m_names.back();
    m_absolutePath = m_rootFolder;
    for (const std::string& n : m_names)
        m_absolutePath += "/" + n;
    if (!m_private && !m_hidden)
        m_parent = DavPath::openParent(m_rootFolder, m_names);
}

HTTPWebDavItem::HTTPWebDavItem(const HTTPWebDavItem& parent, const DavFdRef& folder, const std::string& name)
    : m_rootFolder(parent.m_rootFolder), m_locks(parent.m_locks), m_table(parent.m_table), m_names(parent.m_names),
      m_name(name), m_absolutePath(parent.m_absolutePath + "/" + name), m_parent(folder)
{
    m_names.push_back(name);
}

std::string HTTPWebDavItem::extension() const
{
    const size_t dot = m_name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : m_name.substr(dot + 1);
}

const struct stat* HTTPWebDavItem::attributes()
{
    if (!m_statRead) {
        m_statRead = true;
        m_statOk = false;
        if (m_refused || m_private || m_hidden || !m_parent)
            return nullptr;
        if (m_names.empty())
            m_statOk = ::fstat(m_parent->fd(), &m_stat) == 0;
        else
            m_statOk = ::fstatat(m_parent->fd(), m_name.c_str(), &m_stat, AT_SYMLINK_NOFOLLOW) == 0;
        // A link is no item, wherever it points; a file is not found as a
        // folder ("a.doc/").
        if (m_statOk && !S_ISREG(m_stat.st_mode) && !S_ISDIR(m_stat.st_mode))
            m_statOk = false;
        if (m_statOk && m_trailingSlash && !S_ISDIR(m_stat.st_mode))
            m_statOk = false;
    }
    return m_statOk ? &m_stat : nullptr;
}

bool HTTPWebDavItem::holdsPrivate()
{
    if (m_refused || !DavPath::holdsPrivate(m_names))
        return false;
    return !DavPath::isPrivateParent(m_names) || !isExists() || isDirectory();
}

bool HTTPWebDavItem::isPrivateFilePlace()
{
    return !m_refused && (m_private || (DavPath::isPrivateParent(m_names) && !isDirectory()));
}

bool HTTPWebDavItem::isExists()
{
    return attributes() != nullptr;
}

bool HTTPWebDavItem::isDirectory()
{
    const struct stat* st = attributes();
    return st && S_ISDIR(st->st_mode);
}

bool HTTPWebDavItem::isLocked() const
{
    return m_locks && !m_absolutePath.empty() && m_locks->resourceLockItemForAbsolutePath(m_absolutePath) != nullptr;
}

bool HTTPWebDavItem::isLockedForToken(const std::string* token) const
{
    if (!m_locks || m_absolutePath.empty())
        return false;
    return m_locks->isItemLockedAtAbsolutePath(m_absolutePath, token);
}

std::string HTTPWebDavItem::urlString()
{
    std::string href;
    for (const std::string& n : m_names)
        href += "/" + DavPath::encodeName(n, m_table);
    if (href.empty())
        return "/";
    if (isDirectory())
        href += "/";
    return href;
}

std::optional<std::string> HTTPWebDavItem::propertyValue(const std::string& name)
{
    const struct stat* st = attributes();
    const bool folder = st && S_ISDIR(st->st_mode);
    if (name == "getcontentlength") {
        if (folder || !st)
            return std::nullopt;
        return std::to_string(static_cast<long long>(st->st_size));
    }
    if (name == "getcontenttype") {
        if (folder)
            return std::string("httpd/unix-directory");
        const std::string ext = extension();
        if (ext.empty())
            return std::string();
        ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
        const std::string type = types.preferredTypeForTag(ext, kUTTagClassFilenameExtension);
        return type.empty() ? std::string() : types.preferredTagForType(type, kUTTagClassMIMEType);
    }
    if (name == "getlastmodified")
        return st ? httpDateString(static_cast<double>(st->st_mtime)) : std::string();
    if (name == "getetag") {
        if (!st)
            return std::string();
        // Changes whenever the content may have: a program that rewrites or
        // appends in place keeps the inode, not the size and time.
        const unsigned long long changed = static_cast<unsigned long long>(st->st_mtim.tv_sec) * 1000000000ull +
                                           static_cast<unsigned long long>(st->st_mtim.tv_nsec);
        char tag[64];
        std::snprintf(tag, sizeof tag, "\"%llx-%llx-%llx\"", static_cast<unsigned long long>(st->st_ino),
                      static_cast<unsigned long long>(st->st_size), changed);
        return std::string(tag);
    }
    if (name == "resourcetype")
        return folder ? std::string("collection") : std::string();
    return std::nullopt;
}

const std::vector<XMLNodePtr>& HTTPWebDavItem::supportedPropertyList()
{
    static const std::vector<XMLNodePtr> list = [] {
        std::vector<XMLNodePtr> l;
        for (const char* n : {"getcontentlength", "getcontenttype", "getlastmodified", "getetag", "resourcetype"})
            l.push_back(XMLNode::make(n, DefaultDAVNamespace, DefaultDAVNamespacePrefix));
        return l;
    }();
    return list;
}

const DavNameTable* HTTPWebDavItem::itemNameEncodingDictionaryForUserAgent(const std::string& userAgent)
{
    static const DavNameTable miniRedir = {{'?', "#!"}, {'"', "#'"}, {'*', "#+"}, {'\\', "#-"}, {'<', "#["},
                                           {'>', "#]"}, {'|', "#$"}, {'%', "#^"}, {'#', "##"}};
    static const DavNameTable publishing = {{'?', "#!"}, {'"', "#'"}, {'*', "#+"}, {'\\', "#-"},
                                            {'<', "#["}, {'>', "#]"}, {'|', "#$"}, {'#', "##"}};
    static const DavNameTable gvfs = {{'&', "#?"}, {'#', "##"}};
    if (userAgent.find("Microsoft-WebDAV-MiniRedir") != std::string::npos)
        return &miniRedir;
    if (userAgent.find("Microsoft Data Access Internet Publishing Provider DAV") != std::string::npos)
        return &publishing;
    if (userAgent.find("gvfs") != std::string::npos)
        return &gvfs;
    return nullptr;
}

int HTTPWebDavItem::depthOfHeader(const std::optional<std::string>& depth)
{
    if (!depth)
        return 0;
    if (*depth == "infinity")
        return -1;
    int64_t value = 0;
    const zvplatform::PlatformString text = zvplatform::PlatformString::stringWithSTLString(*depth);
    if (text.isInteger() && text.tryConvertToLongLong(&value) && value <= 0x7FFFFFFF)
        return static_cast<int>(value);
    return 0;
}

void HTTPWebDavItem::generateDavPropertiesList(std::vector<XMLNodePtr>& list, const XMLBaseNode* request)
{
    if (!request)
        return;
    XMLBaseNode* prop = const_cast<XMLBaseNode*>(request)->findNodeWithName("prop");
    if (prop && prop->isElement() && prop->hasChildren())
        for (const XMLNodePtr& c : prop->children())
            list.push_back(c);
}

bool HTTPWebDavItem::generatePropfindResponseXmlNode(XMLNode& multistatus, const XMLBaseNode* request,
                                                     const std::optional<std::string>& depthText)
{
    const int depth = depthOfHeader(depthText);
    std::vector<XMLNodePtr> properties;
    generateDavPropertiesList(properties, request);
    // Only elements name properties; a body without any asks for the defaults.
    properties.erase(std::remove_if(properties.begin(), properties.end(),
                                    [](const XMLNodePtr& p) { return !p->isElement(); }),
                     properties.end());
    const bool useDefault = properties.empty();
    if (useDefault)
        properties = supportedPropertyList();
    std::vector<std::unique_ptr<HTTPWebDavItem>> items;
    if (!generateHttpWebDavItemsList(items, depth))
        return false;
    for (auto& item : items)
        item->appendResponseXmlNode(multistatus, properties, useDefault);
    return true;
}

bool HTTPWebDavItem::generateHttpWebDavItemsList(std::vector<std::unique_ptr<HTTPWebDavItem>>& list, int depth)
{
    list.push_back(std::make_unique<HTTPWebDavItem>(*this));
    if (depth == 1)
        return generateHttpWebDavItemsList1(list, 1, true);
    if (depth == -1 && isDirectory())
        return generateHttpWebDavItemsList1(list, -1, true);
    return true;
}

bool HTTPWebDavItem::generateHttpWebDavItemsList1(std::vector<std::unique_ptr<HTTPWebDavItem>>& list, int depth,
                                                  bool addForkedFiles)
{
    return listEntries(list, depth, addForkedFiles, false);
}

DavFdRef HTTPWebDavItem::openSelf()
{
    if (!isDirectory())
        return nullptr;
    const int fd = m_names.empty() ? ::dup(m_parent->fd())
                                   : ::openat(m_parent->fd(), m_name.c_str(),
                                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd < 0 ? nullptr : std::make_shared<DavFd>(fd);
}

bool HTTPWebDavItem::listEntries(std::vector<std::unique_ptr<HTTPWebDavItem>>& list, int depth, bool addForkedFiles,
                                 bool deeper)
{
    DavFdRef folder = openSelf();
    if (!folder)
        return true;
    // The listing reads its own descriptor: the kept one stays at its place.
    const int listFd = ::dup(folder->fd());
    if (listFd < 0)
        return true;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return true;
    }
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || DavPath::isHiddenName(name))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::set<std::string> companions;
    for (const std::string& name : names) {
        auto entry = std::unique_ptr<HTTPWebDavItem>(new HTTPWebDavItem(*this, folder, name));
        // Links, other kinds of files and the private folder are not listed.
        if (!entry->isExists() || DavPath::isPrivate(entry->m_names))
            continue;
        const bool forked = entry->isForked();
        if (!deeper) {
            if (forked && !addForkedFiles)
                continue;
        } else if (forked) {
            if (addForkedFiles && entry->isLocked())
                companions.insert(name);
            continue;
        } else if (addForkedFiles && !entry->isDirectory() && entry->isLocked()) {
            companions.insert("._" + name);
        }
        const bool descend = depth == -1 && entry->isDirectory();
        if (depth == -1 && list.size() >= kMaxListedItems)
            return false;
        HTTPWebDavItem* added = entry.get();
        list.push_back(std::move(entry));
        if (descend && !added->listEntries(list, -1, addForkedFiles, true))
            return false;
    }
    for (const std::string& name : companions) {
        auto entry = std::unique_ptr<HTTPWebDavItem>(new HTTPWebDavItem(*this, folder, name));
        if (!entry->isExists())
            continue;
        if (depth == -1 && list.size() >= kMaxListedItems)
            return false;
        list.push_back(std::move(entry));
    }
    return true;
}

void HTTPWebDavItem::appendResponseXmlNode(XMLNode& multistatus, const std::vector<XMLNodePtr>& properties,
                                           bool useDefaultPropertyList)
{
    const std::string ns = multistatus.namespaceURI();
    const std::string prefix = multistatus.prefix();
    auto make = [&](const char* name) { return XMLNode::make(name, ns, prefix); };
    auto response = make("response");
    auto href = make("href");
    href->addChild(std::make_shared<XMLTextNode>(urlString()));
    response->addChild(href);
    auto found = make("prop");
    auto missing = make("prop");
    for (const XMLNodePtr& property : properties) {
        XMLNodePtr copy = property->copy();
        const std::string& own = copy->namespaceURI();
        if (!own.empty() && own != DefaultDAVNamespace) {
            // Another vocabulary's property: none here, and answered in its
            // own namespace, never as the DAV: property of that name.
            copy->removeAllChildren();
            if (copy->prefix().empty())
                copy->addVisibleNamespace(own, std::string());
            missing->addChild(copy);
            continue;
        }
        if (copy->prefix().empty())
            copy->setPrefix(prefix);
        if (copy->namespaceURI().empty())
            copy->setNamespaceURI(ns);
        if (copy->name() == "lockdiscovery" || copy->name() == "supportedlock") {
            // Answered from the lock table: the lock on this file, and the
            // kinds of lock a file takes (folders take none here).
            if (copy->name() == "lockdiscovery") {
                auto lock = m_locks && !isDirectory() ? m_locks->resourceLockItemForAbsolutePath(m_absolutePath) : nullptr;
                if (lock)
                    lock->appendXmlNodeWithInfo(*found);
                else
                    found->addChild(make("lockdiscovery"));
            } else {
                auto supported = make("supportedlock");
                if (!isDirectory())
                    for (const char* scope : {"exclusive", "shared"}) {
                        auto entry = make("lockentry");
                        auto lockscope = make("lockscope");
                        lockscope->addChild(make(scope));
                        entry->addChild(lockscope);
                        auto locktype = make("locktype");
                        locktype->addChild(make("write"));
                        entry->addChild(locktype);
                        supported->addChild(entry);
                    }
                found->addChild(supported);
            }
            continue;
        }
        // A folder's page carries no entity tag, so its listing shows none
        // unless asked.
        if (useDefaultPropertyList && copy->name() == "getetag" && isDirectory())
            continue;
        const std::optional<std::string> value = propertyValue(copy->name());
        if (!value) {
            missing->addChild(copy);
            continue;
        }
        if (!value->empty()) {
            // The copy shares the request's children: give it its own.
            copy->removeAllChildren();
            if (copy->name() == "resourcetype")
                copy->addChild(XMLNode::make(*value, ns, prefix));
            else
                copy->addChild(std::make_shared<XMLTextNode>(*value));
        }
        found->addChild(copy);
    }
    auto propstat = [&](const std::shared_ptr<XMLNode>& prop, const char* status) {
        auto ps = make("propstat");
        ps->addChild(prop);
        auto st = make("status");
        st->addChild(std::make_shared<XMLTextNode>(status));
        ps->addChild(st);
        response->addChild(ps);
    };
    if (found->hasChildren())
        propstat(found, "HTTP/1.1 200 OK");
    if (missing->hasChildren() && !useDefaultPropertyList)
        propstat(missing, "HTTP/1.1 404 NOT FOUND");
    multistatus.addChild(response);
}
