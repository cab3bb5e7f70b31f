#pragma once
// The element tree of WebDAV bodies: elements with their namespace, prefix,
// declarations, attributes and children, and text runs. Texts are UTF-8.
#include <map>
#include <memory>
#include <string>
#include <vector>

class XMLBaseNode;
using XMLNodePtr = std::shared_ptr<XMLBaseNode>;
using XMLNamespaces = std::map<std::string, std::string>; // prefix -> namespace name
using XMLAttributes = std::map<std::string, std::string>;
using XMLChildren = std::vector<XMLNodePtr>;

// The common node: a name (an element's local name, a text node's text).
// Every other operation answers nothing and ignores changes.
class XMLBaseNode
{
public:
    explicit XMLBaseNode(std::string name = std::string()) : m_name(std::move(name)) {}
    virtual ~XMLBaseNode() = default;

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    virtual bool isElement() const { return false; }
    virtual const std::string& namespaceURI() const;
    virtual void setNamespaceURI(const std::string&) {}
    virtual const std::string& prefix() const;
    virtual void setPrefix(const std::string&) {}
    virtual bool hasChildren() const { return false; }
    virtual const XMLAttributes& attributes() const;
    virtual const XMLNamespaces& visibleNamespaces() const;
    virtual const XMLChildren& children() const;
    virtual void removeAllChildren() {}
    virtual void addVisibleNamespace(const std::string&, const std::string&) {}
    virtual void addChild(const XMLNodePtr&) {}
    virtual XMLBaseNode* findNodeWithName(const std::string&) { return nullptr; }
    // A copy: the same children (shared), copies of the dictionaries.
    virtual XMLNodePtr copy() const { return std::make_shared<XMLBaseNode>(m_name); }
    // Appends the node's text; scope holds the prefixes declared around it.
    virtual void serializeToString(std::string&, XMLNamespaces&) const {}

private:
    std::string m_name;
};

// A run of character data; its text is its name.
class XMLTextNode : public XMLBaseNode
{
public:
    explicit XMLTextNode(std::string text) : XMLBaseNode(std::move(text)) {}
    XMLNodePtr copy() const override { return std::make_shared<XMLTextNode>(name()); }
    void serializeToString(std::string& text, XMLNamespaces& scope) const override;
};

// An element.
class XMLNode : public XMLBaseNode
{
public:
    XMLNode(std::string name, std::string namespaceURI, std::string prefix)
        : XMLBaseNode(std::move(name)), m_namespaceURI(std::move(namespaceURI)), m_prefix(std::move(prefix))
    {
    }
    static std::shared_ptr<XMLNode> make(const std::string& name, const std::string& namespaceURI,
                                         const std::string& prefix)
    {
        return std::make_shared<XMLNode>(name, namespaceURI, prefix);
    }

    bool isElement() const override { return true; }
    const std::string& namespaceURI() const override { return m_namespaceURI; }
    void setNamespaceURI(const std::string& uri) override { m_namespaceURI = uri; }
    const std::string& prefix() const override { return m_prefix; }
    void setPrefix(const std::string& prefix) override { m_prefix = prefix; }
    bool hasChildren() const override { return !m_children.empty(); }
    const XMLAttributes& attributes() const override { return m_attributes; }
    const XMLNamespaces& visibleNamespaces() const override { return m_visibleNamespaces; }
    const XMLChildren& children() const override { return m_children; }
    void removeAllChildren() override { m_children.clear(); }
    void addVisibleNamespace(const std::string& namespaceURI, const std::string& prefix) override
    {
        m_visibleNamespaces[prefix] = namespaceURI;
    }
    void addVisibleNamespaces(const XMLNamespaces& namespaces);
    void addAttributes(const XMLAttributes& attributes);
    void addChild(const XMLNodePtr& child) override
    {
        if (child)
            m_children.push_back(child);
    }
    // The element of that name: this one, else depth first in document
    // order; text nodes are never matched.
    XMLBaseNode* findNodeWithName(const std::string& name) override;
    XMLNodePtr copy() const override;
    void serializeToString(std::string& text, XMLNamespaces& scope) const override;

private:
    std::string m_namespaceURI;
    std::string m_prefix;
    XMLNamespaces m_visibleNamespaces;
    XMLAttributes m_attributes;
    XMLChildren m_children;
};

// Writes a tree as UTF-8 text after the XML declaration line.
class XMLSerializer
{
public:
    static std::string serializeXMlNode(const XMLBaseNode& node);
};

// Reads one body into a tree. Refused (no root): a body above kMaxBody
// bytes, a DOCTYPE (so no entity is ever declared), nesting deeper than
// kMaxDepth, more than kMaxNodes nodes, or any error of well-formedness.
class XMLParser
{
public:
    static constexpr size_t kMaxBody = 64 * 1024;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 10000;

    std::shared_ptr<XMLNode> parseData(const std::string& data);
    // Why the last parse gave no root ("" after a success).
    const std::string& error() const { return m_error; }

private:
    std::string m_error;
};

// The reader's one entry: the root of the body, or none.
std::shared_ptr<XMLNode> parseDavXml(const std::string& data, std::string* error = nullptr);
