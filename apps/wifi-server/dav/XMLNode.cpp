/*
 * Holds the out-of-line parts of the WebDAV element tree and writes a tree back out as XML text.
 * The serializer begins with the declaration line and an empty prefix scope; then each node
 * appends itself to one shared string, and elements recurse into their children. The scope map
 * travels down with that recursion: an element puts its own declarations in before its tag and
 * takes them out after its end. The base node answers with shared empty values, so a caller can
 * question a text node as it would an element.
 */
#include "apps/wifi-server/dav/XMLNode.h"

namespace {

// The accessors return references, so the empty answer has to be an object that outlives every
// call.
const std::string& emptyDavText()
{
    static const std::string empty;
    return empty;
}

// Appends text with the markup characters escaped; characters that XML 1.0
// does not allow (and bytes that are not UTF-8) become U+FFFD.
void appendEscapedDavText(std::string& out, const std::string& text, bool attribute)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else if (c == '"' && attribute)
                out += "&quot;";
            else if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
                out += kReplacement;
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A length of 0 after the tests below marks a byte that cannot begin a sequence, such as a
        // stray continuation byte 0x80.
        size_t len = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        // The length is checked against the end first, so a sequence cut off by the end of the
        // text is refused before any byte behind it is read.
        bool ok = len != 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (d & 0x3F);
        }
        if (ok) {
            // The smallest value each length may carry. The bytes C0 AF decode to 0x2F, which is
            // below 0x80, so this overlong form of "/" is replaced. Surrogates and values above
            // 0x10FFFF are refused as well.
            const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            ok = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE &&
                 cp != 0xFFFF;
        }
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            out += kReplacement;
            // Only the leading byte is given up, so good text behind it survives: E2 41 becomes
            // U+FFFD followed by "A".
            ++i;
        }
    }
}

} // namespace

const std::string& XMLBaseNode::namespaceURI() const
{
    return emptyDavText();
}

const std::string& XMLBaseNode::prefix() const
{
    return emptyDavText();
}

const XMLAttributes& XMLBaseNode::attributes() const
{
    static const XMLAttributes empty;
    return empty;
}

const XMLNamespaces& XMLBaseNode::visibleNamespaces() const
{
    static const XMLNamespaces empty;
    return empty;
}

const XMLChildren& XMLBaseNode::children() const
{
    static const XMLChildren empty;
    return empty;
}

void XMLTextNode::serializeToString(std::string& text, XMLNamespaces&) const
{
    appendEscapedDavText(text, name(), false);
}

void XMLNode::addVisibleNamespaces(const XMLNamespaces& namespaces)
{
    for (const auto& entry : namespaces)
        m_visibleNamespaces[entry.first] = entry.second;
}

void XMLNode::addAttributes(const XMLAttributes& attributes)
{
    for (const auto& entry : attributes)
        m_attributes[entry.first] = entry.second;
}

XMLBaseNode* XMLNode::findNodeWithName(const std::string& wanted)
{
    if (name() == wanted)
        return this;
    // Only elements are looked for: a text that reads like an element's
    // name ("prop" as some property's value) is no such element.
    for (const XMLNodePtr& child : m_children)
        if (child->isElement())
            if (XMLBaseNode* found = child->findNodeWithName(wanted))
                return found;
    return nullptr;
}

XMLNodePtr XMLNode::copy() const
{
    auto node = std::make_shared<XMLNode>(name(), m_namespaceURI, m_prefix);
    node->m_visibleNamespaces = m_visibleNamespaces;
    node->m_attributes = m_attributes;
    node->m_children = m_children;
    return node;
}

void XMLNode::serializeToString(std::string& text, XMLNamespaces& scope) const
{
    // The element's own declarations must be in scope before its prefix is looked up below, or the
    // same prefix would be declared twice in one tag, which is not well-formed.
    for (const auto& entry : m_visibleNamespaces)
        scope[entry.first] = entry.second;
    text += '<';
    if (!m_prefix.empty())
        text += m_prefix + ':';
    text += name();
    for (const auto& entry : m_visibleNamespaces) {
        text += " xmlns";
        if (!entry.first.empty())
            text += ':' + entry.first;
        text += "=\"";
        appendEscapedDavText(text, entry.second, true);
        text += '"';
    }
    // A prefix nobody around has declared is declared on the spot, e.g. xmlns:D="DAV:" for prefix
    // D. It is not entered in the scope, so a child with the same prefix writes its own
    // declaration again.
    if (!m_prefix.empty() && scope.find(m_prefix) == scope.end()) {
        text += " xmlns:" + m_prefix + "=\"";
        appendEscapedDavText(text, m_namespaceURI, true);
        text += '"';
    }
    for (const auto& entry : m_attributes) {
        text += ' ' + entry.first + "=\"";
        appendEscapedDavText(text, entry.second, true);
        text += '"';
    }
    if (m_children.empty()) {
        text += " />";
    } else {
        text += '>';
        for (const XMLNodePtr& child : m_children)
            child->serializeToString(text, scope);
        text += "</";
        if (!m_prefix.empty())
            text += m_prefix + ':';
        text += name();
        text += '>';
    }
    for (const auto& entry : m_visibleNamespaces)
        scope.erase(entry.first);
}

std::string XMLSerializer::serializeXMlNode(const XMLBaseNode& node)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    XMLNamespaces scope;
    node.serializeToString(text, scope);
    return text;
}
