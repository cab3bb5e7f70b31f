#pragma once
#include <memory>
#include <string>
#include <vector>

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

// A thin object layer over libxml2's tree: a node wrapper does not own its
// node and is valid while its document lives and has not parsed another
// text. A wrapper of no node (the root of a failed parse) answers empty
// values.
class LXMLDocumentNode
{
public:
    static constexpr int kElementNode = 1; // libxml2's numbering

    static std::shared_ptr<LXMLDocumentNode> nodeWithXmlNodePtr(xmlNode* node);
    explicit LXMLDocumentNode(xmlNode* node = nullptr) : m_nodePtr(node) {}

    xmlNode* xmlNodePtr() const { return m_nodePtr; }
    // The name, decoded from UTF-8; empty without one.
    std::u16string name() const;
    bool isElementNode() const;
    // The text libxml2 computes for the node (an element's: its
    // descendants' text), decoded from UTF-8; empty without any.
    std::u16string content() const;
    bool hasContent() const { return !content().empty(); }
    // The element children in document order (other kinds skipped).
    std::vector<std::shared_ptr<LXMLDocumentNode>> children() const;
    // The first child of any kind, the parent and the siblings of any kind;
    // null where there is none.
    std::shared_ptr<LXMLDocumentNode> childNode() const;
    std::shared_ptr<LXMLDocumentNode> parent() const;
    std::shared_ptr<LXMLDocumentNode> next() const;
    std::shared_ptr<LXMLDocumentNode> previous() const;
    // The attribute names in document order.
    std::vector<std::u16string> properties() const;

private:
    xmlNode* m_nodePtr; // not owned
};

// A parsed XML text (libxml2, from memory, no network, no entity
// substitution, no DTD loading, no huge-document option): the root
// element's wrapper and a depth-first search by element name. The parser
// library is initialised on first use and its global state is never
// released before the process ends.
class LXMLDocument
{
public:
    LXMLDocument();
    ~LXMLDocument();
    LXMLDocument(const LXMLDocument&) = delete;
    LXMLDocument& operator=(const LXMLDocument&) = delete;

    // A document that has parsed the text, returned also when parsing
    // failed.
    static std::unique_ptr<LXMLDocument> xmlDocumentWithXML(const std::u16string& text);
    // Frees any previous tree and parses the text's UTF-8 bytes; whether a
    // tree came of it.
    bool parse(const std::u16string& text);
    const std::shared_ptr<LXMLDocumentNode>& root() const { return m_root; }
    // The first element of that name from the start node (the root when
    // null) along its following siblings, each one's descendants before the
    // next sibling; null when there is none.
    std::shared_ptr<LXMLDocumentNode> findElement(const std::u16string& name,
                                                  const std::shared_ptr<LXMLDocumentNode>& startNode) const;

private:
    void freeTree();
    xmlDoc* m_documentPtr = nullptr; // owned
    std::shared_ptr<LXMLDocumentNode> m_root;
};
