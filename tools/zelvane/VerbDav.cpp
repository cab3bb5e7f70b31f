// zelvane dav-xml FILE: a WebDAV body read into the element tree, printed
// with its serialization. zelvane dav-propfind --root DIR PATH [--depth D]
// [--body FILE] [--agent UA]: the multistatus answer of PROPFIND.
#include "tools/zelvane/Verb.h"

#include "apps/wifi-server/dav/HTTPWebDavItem.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "apps/wifi-server/dav/XMLNode.h"

#include <iostream>
#include <optional>

namespace {

void printDavTree(const XMLBaseNode& node, int level)
{
    const std::string indent(static_cast<size_t>(level) * 2, ' ');
    if (!node.isElement()) {
        std::cout << indent << "text \"" << node.name() << "\"\n";
        return;
    }
    std::cout << indent << "element " << node.name() << " namespace \"" << node.namespaceURI() << "\" prefix \""
              << node.prefix() << "\"\n";
    for (const auto& d : node.visibleNamespaces())
        std::cout << indent << "  declares \"" << d.first << "\" = \"" << d.second << "\"\n";
    for (const auto& a : node.attributes())
        std::cout << indent << "  attribute " << a.first << " = \"" << a.second << "\"\n";
    for (const XMLNodePtr& c : node.children())
        printDavTree(*c, level + 1);
}

int runDavXml(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return zelvane::fail("dav-xml: usage: zelvane dav-xml FILE");
    std::string body, why;
    if (!zelvane::readSmallFile(args[0], body, 1, &why))
        return zelvane::fail("dav-xml: " + args[0] + ": " + why);
    std::string error;
    std::shared_ptr<XMLNode> root = parseDavXml(body, &error);
    if (!root)
        return zelvane::fail("dav-xml: " + args[0] + ": " + error);
    printDavTree(*root, 0);
    std::cout << "serialization:\n" << XMLSerializer::serializeXMlNode(*root) << "\n";
    if (!zelvane::outputWritten())
        return zelvane::fail("dav-xml: cannot write the output");
    return zelvane::endVerb(0);
}

int runDavPropfind(const std::vector<std::string>& args)
{
    std::string root, path, bodyFile, agent;
    std::optional<std::string> depth;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--root" || a == "--depth" || a == "--body" || a == "--agent") {
            if (i + 1 >= args.size())
                return zelvane::fail("dav-propfind: " + a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--root")
                root = v;
            else if (a == "--depth")
                depth = v;
            else if (a == "--body")
                bodyFile = v;
            else
                agent = v;
        } else if (!a.empty() && a[0] == '-') {
            return zelvane::fail("dav-propfind: unknown option " + a);
        } else if (path.empty()) {
            path = a;
        } else {
            return zelvane::fail("dav-propfind: one PATH only");
        }
    }
    if (root.empty() || path.empty())
        return zelvane::fail("dav-propfind: usage: zelvane dav-propfind --root DIR PATH [--depth D] [--body FILE] "
                             "[--agent UA]");
    std::shared_ptr<XMLNode> request;
    if (!bodyFile.empty()) {
        std::string body, why;
        if (!zelvane::readSmallFile(bodyFile, body, 1, &why))
            return zelvane::fail("dav-propfind: " + bodyFile + ": " + why);
        if (!body.empty()) {
            std::string error;
            request = parseDavXml(body, &error);
            if (!request)
                return zelvane::fail("dav-propfind: " + bodyFile + ": " + error);
        }
    }
    ResourcesLockManager locks;
    HTTPWebDavItem item(path, root, &locks, HTTPWebDavItem::itemNameEncodingDictionaryForUserAgent(agent));
    if (item.isRefused())
        return zelvane::fail("dav-propfind: " + path + ": bad path");
    if (item.isPrivate() || !item.isExists())
        return zelvane::fail("dav-propfind: " + path + ": not found");
    auto multistatus = XMLNode::make("multistatus", DefaultDAVNamespace, DefaultDAVNamespacePrefix);
    multistatus->addVisibleNamespace(DefaultDAVNamespace, DefaultDAVNamespacePrefix);
    if (!item.generatePropfindResponseXmlNode(*multistatus, request.get(), depth))
        return zelvane::fail("dav-propfind: " + path + ": too deep for depth infinity");
    std::cout << XMLSerializer::serializeXMlNode(*multistatus) << "\n";
    if (!zelvane::outputWritten())
        return zelvane::fail("dav-propfind: cannot write the output");
    return zelvane::endVerb(0);
}

zelvane::VerbRegistrar davXml({"dav-xml", "FILE", "reads a WebDAV request body into the element tree", runDavXml});
zelvane::VerbRegistrar davPropfind({"dav-propfind", "--root DIR PATH [--depth D] [--body FILE] [--agent UA]",
                                    "prints the multistatus answer of a WebDAV PROPFIND", runDavPropfind});

} // namespace
