/*
 * Parses XML text with libxml2 and exposes the tree through small node wrappers. LXMLDocument owns
 * the tree, while LXMLDocumentNode only points into it. Text comes in as UTF-16 and is parsed as
 * UTF-8; names and content are converted back on the way out. Each step to a child, parent or
 * sibling makes a new wrapper, so two wrappers of one node are different objects and must be
 * compared by xmlNodePtr().
 */
#include "apps/shell/utils/LXMLDocument.h"

#include "platform/foundation/Utf.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>

namespace {

// A function-local static is initialised once even when several threads arrive together, so
// xmlInitParser runs a single time from here.
void initXmlParserOnce()
{
    static const bool done = [] {
        xmlInitParser();
        return true;
    }();
    (void)done;
}

// Bytes that do not convert give an empty string, just as a null pointer does, so callers cannot
// tell the two apart.
std::u16string fromUtf8(const xmlChar* s)
{
    std::u16string out;
    if (!s)
        return out;
    const char* c = reinterpret_cast<const char*>(s);
    if (!zvplatform::utf::Utf8ToUtf16(c, std::char_traits<char>::length(c), out))
        out.clear();
    return out;
}

std::shared_ptr<LXMLDocumentNode> wrap(xmlNode* n)
{
    return n ? std::make_shared<LXMLDocumentNode>(n) : nullptr;
}

// Depth-first along the siblings from `n`, each one's subtree first; an
// explicit stack keeps deep trees off the call stack.
xmlNode* findFrom(xmlNode* n, const std::string& name)
{
    std::vector<xmlNode*> pending; // siblings still to visit, innermost last
    while (n || !pending.empty())
    {
        // When a level runs out, the search resumes at the sibling put aside last. For a root a
        // with children b and d, and c inside b, the order is a, b, c, d: d is put aside on
        // entering b and taken up after c.
        if (!n)
        {
            n = pending.back();
            pending.pop_back();
            continue;
        }
        // For a declared namespace libxml2 keeps the prefix apart from the name, so x:item is
        // matched as "item".
        if (n->type == XML_ELEMENT_NODE && n->name && name == reinterpret_cast<const char*>(n->name))
            return n;
        if (n->children)
        {
            if (n->next)
                pending.push_back(n->next);
            n = n->children;
        }
        else
            n = n->next;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<LXMLDocumentNode> LXMLDocumentNode::nodeWithXmlNodePtr(xmlNode* node)
{
    return std::make_shared<LXMLDocumentNode>(node);
}

std::u16string LXMLDocumentNode::name() const
{
    return m_nodePtr ? fromUtf8(m_nodePtr->name) : std::u16string();
}

bool LXMLDocumentNode::isElementNode() const
{
    return m_nodePtr && m_nodePtr->type == XML_ELEMENT_NODE;
}

std::u16string LXMLDocumentNode::content() const
{
    if (!m_nodePtr)
        return std::u16string();
    // libxml2 allocates this text for the caller, who must release it with xmlFree; out holds a
    // converted copy by then.
    xmlChar* c = xmlNodeGetContent(m_nodePtr);
    std::u16string out = fromUtf8(c);
    xmlFree(c);
    return out;
}

std::vector<std::shared_ptr<LXMLDocumentNode>> LXMLDocumentNode::children() const
{
    std::vector<std::shared_ptr<LXMLDocumentNode>> out;
    if (!m_nodePtr)
        return out;
    for (xmlNode* c = m_nodePtr->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            out.push_back(wrap(c));
    return out;
}

std::shared_ptr<LXMLDocumentNode> LXMLDocumentNode::childNode() const
{
    // Unlike children(), this can give a text node, such as the white space before the first
    // element.
    return m_nodePtr ? wrap(m_nodePtr->children) : nullptr;
}

std::shared_ptr<LXMLDocumentNode> LXMLDocumentNode::parent() const
{
    // The root element's parent is the document node, so a walk upwards takes one step beyond the
    // root, where isElementNode() is false.
    return m_nodePtr ? wrap(m_nodePtr->parent) : nullptr;
}

std::shared_ptr<LXMLDocumentNode> LXMLDocumentNode::next() const
{
    return m_nodePtr ? wrap(m_nodePtr->next) : nullptr;
}

std::shared_ptr<LXMLDocumentNode> LXMLDocumentNode::previous() const
{
    return m_nodePtr ? wrap(m_nodePtr->prev) : nullptr;
}

std::vector<std::u16string> LXMLDocumentNode::properties() const
{
    std::vector<std::u16string> out;
    // The type must be tested before the field is read: the document and attribute nodes are other
    // structs in libxml2, with no attribute list at that place.
    if (!m_nodePtr || m_nodePtr->type != XML_ELEMENT_NODE)
        return out;
    for (xmlAttr* a = m_nodePtr->properties; a; a = a->next)
        out.push_back(fromUtf8(a->name));
    return out;
}

LXMLDocument::LXMLDocument() : m_root(std::make_shared<LXMLDocumentNode>(nullptr))
{
    initXmlParserOnce();
}

LXMLDocument::~LXMLDocument()
{
    freeTree();
}

void LXMLDocument::freeTree()
{
    if (m_documentPtr)
        xmlFreeDoc(m_documentPtr);
    // Reset so that the destructor does not free the same tree again when a later parse fails.
    m_documentPtr = nullptr;
}

std::unique_ptr<LXMLDocument> LXMLDocument::xmlDocumentWithXML(const std::u16string& text)
{
    auto d = std::make_unique<LXMLDocument>();
    d->parse(text);
    return d;
}

bool LXMLDocument::parse(const std::u16string& text)
{
    freeTree();
    // Replaced before anything can fail, so that an early return leaves a wrapper of no node in
    // m_root and not one that points into the freed tree.
    m_root = std::make_shared<LXMLDocumentNode>(nullptr);
    const std::string bytes = zvplatform::utf::Utf16ToUtf8(text);
    // xmlReadMemory takes its length as an int, so a longer text is refused before the cast.
    if (bytes.size() > size_t(INT_MAX))
        return false;
    // No network, no entity substitution, no DTD, no messages on stderr;
    // libxml2's limits on depth and sizes stay on.
    m_documentPtr = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!m_documentPtr)
        return false;
    m_root = std::make_shared<LXMLDocumentNode>(xmlDocGetRootElement(m_documentPtr));
    return true;
}

std::shared_ptr<LXMLDocumentNode> LXMLDocument::findElement(const std::u16string& name,
                                                            const std::shared_ptr<LXMLDocumentNode>& startNode) const
{
    xmlNode* start = startNode ? startNode->xmlNodePtr() : (m_root ? m_root->xmlNodePtr() : nullptr);
    if (!start)
        return nullptr;
    return wrap(findFrom(start, zvplatform::utf::Utf16ToUtf8(name)));
}
