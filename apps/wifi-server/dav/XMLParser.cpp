// The body reader over Expat's 16-bit build. This is the one file of the
// folder that includes expat.h; it is compiled with XML_UNICODE (see
// component.cmake), so XML_Char is a 16-bit unit.
#include "apps/wifi-server/dav/XMLNode.h"

#include "platform/foundation/PlatformString.h"

#include <expat.h>

#include <type_traits>

// The conversions below read Expat's units as char16_t; with the 8-bit build they would read the
// wrong width.
static_assert(std::is_same<XML_Char, unsigned short>::value,
              "the WebDAV body reader needs the 16-bit build of Expat (XML_UNICODE, libexpatw)");

namespace {

// Expat puts this unit between the parts of a name. It has to stay the '\n' that splitDavName
// looks for.
constexpr XML_Char kDavNameSeparator = 0x0A;

std::string davUtf8(const XML_Char* units, size_t length)
{
    return zvplatform::PlatformString(std::u16string(reinterpret_cast<const char16_t*>(units), length)).STLString();
}

std::string davUtf8(const XML_Char* units)
{
    size_t n = 0;
    while (units && units[n])
        ++n;
    return davUtf8(units, n);
}

// A name of the form namespace \n local \n prefix (or just local).
struct DavSplitName
{
    std::string namespaceURI, local, prefix;
};

// With triplets switched on, "DAV:\nprop\nD" gives namespace "DAV:", local name "prop" and prefix
// "D". "DAV:\nprop" comes from an element under a default namespace and leaves the prefix empty;
// "prop" alone has no namespace.
DavSplitName splitDavName(const XML_Char* name)
{
    const std::string text = davUtf8(name);
    DavSplitName out;
    const size_t first = text.find('\n');
    if (first == std::string::npos) {
        out.local = text;
        return out;
    }
    out.namespaceURI = text.substr(0, first);
    const size_t second = text.find('\n', first + 1);
    if (second == std::string::npos) {
        out.local = text.substr(first + 1);
    } else {
        out.local = text.substr(first + 1, second - first - 1);
        out.prefix = text.substr(second + 1);
    }
    return out;
}

// What the Expat callbacks share during one parse. Expat hands them a plain pointer to it, so it
// has to live until XML_Parse has returned.
struct DavParseState
{
    XML_Parser parser = nullptr;
    XMLNamespaces namespacesInfo;
    // The declarations reported since the last start tag. Expat reports them ahead of the element
    // that carries them, so they wait here for start() to collect them.
    XMLNamespaces visibleNamespacesInfo;
    // The elements still open, innermost last. New text and closed children go to the last one.
    std::vector<std::shared_ptr<XMLNode>> nodeStackToParse;
    std::shared_ptr<XMLNode> rootXMLNode;
    int nodes = 0;
    std::string error;
    // The character data since the last tag, in the chunks it came in: a
    // run of white space alone (indentation) gives no text; in a run with
    // other text every chunk counts, so that the blank between two
    // references ("a &amp; &lt;b&gt;") stays.
    std::vector<std::string> pendingText;
    bool pendingHasText = false;

    // Runs at each tag before the stack changes, so the text lands in the element it was written
    // in and keeps its place among the child elements.
    void flushText()
    {
        if (pendingHasText && error.empty() && !nodeStackToParse.empty())
            for (std::string& chunk : pendingText) {
                if (!countNode())
                    break;
                nodeStackToParse.back()->addChild(std::make_shared<XMLTextNode>(std::move(chunk)));
            }
        pendingText.clear();
        pendingHasText = false;
    }

    // The first reason is kept. Expat may still deliver a few callbacks after being stopped, which
    // is why the handlers test the error before they touch the tree.
    void fail(const char* why)
    {
        if (error.empty())
            error = why;
        XML_StopParser(parser, XML_FALSE);
    }
    // Elements and text chunks share one count: the 10000th node is accepted, the next one ends
    // the parse.
    bool countNode()
    {
        if (++nodes > XMLParser::kMaxNodes) {
            fail("too many nodes");
            return false;
        }
        return true;
    }

    // A null prefix stands for the default namespace and is stored under the empty key; a null
    // name takes a default namespace back and is stored as empty.
    static void XMLCALL prefixStart(void* data, const XML_Char* prefix, const XML_Char* uri)
    {
        auto* s = static_cast<DavParseState*>(data);
        const std::string p = prefix ? davUtf8(prefix) : std::string();
        const std::string u = uri ? davUtf8(uri) : std::string();
        s->namespacesInfo[p] = u;
        s->visibleNamespacesInfo[p] = u;
    }
    static void XMLCALL prefixEnd(void* data, const XML_Char* prefix)
    {
        auto* s = static_cast<DavParseState*>(data);
        const std::string p = prefix ? davUtf8(prefix) : std::string();
        s->namespacesInfo.erase(p);
        s->visibleNamespacesInfo.erase(p);
    }
    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* s = static_cast<DavParseState*>(data);
        s->flushText();
        // flushText() may itself have run into the node limit.
        if (!s->error.empty())
            return;
        // The stack holds the open ancestors, so 64 nested elements pass and a 65th inside them is
        // refused.
        if (static_cast<int>(s->nodeStackToParse.size()) >= XMLParser::kMaxDepth) {
            s->fail("too deep");
            return;
        }
        if (!s->countNode())
            return;
        const DavSplitName split = splitDavName(name);
        // The prefix the element was written with maps to its namespace;
        // without one, any prefix in scope that maps to it.
        std::string prefix = split.prefix;
        // The map is sorted and the empty key comes first, so an element written under the default
        // namespace finds that declaration first and stays without a prefix.
        if (prefix.empty() && !split.namespaceURI.empty()) {
            for (const auto& entry : s->namespacesInfo)
                if (entry.second == split.namespaceURI) {
                    prefix = entry.first;
                    break;
                }
        }
        auto node = XMLNode::make(split.local, split.namespaceURI, prefix);
        XMLAttributes attrs;
        // Expat passes names and values alternately, ended by a null pointer.
        for (const XML_Char** a = attributes; a && a[0] && a[1]; a += 2) {
            const DavSplitName an = splitDavName(a[0]);
            attrs[an.prefix.empty() ? an.local : an.prefix + ":" + an.local] = davUtf8(a[1]);
        }
        node->addAttributes(attrs);
        node->addVisibleNamespaces(s->visibleNamespacesInfo);
        // Cleared so that the next element carries only the declarations written on itself.
        s->visibleNamespacesInfo.clear();
        s->nodeStackToParse.push_back(node);
    }
    static void XMLCALL end(void* data, const XML_Char*)
    {
        auto* s = static_cast<DavParseState*>(data);
        s->flushText();
        if (!s->error.empty() || s->nodeStackToParse.empty())
            return;
        // An element joins its parent only when it closes. With an empty stack after the pop it
        // was the outermost one and becomes the root.
        std::shared_ptr<XMLNode> node = s->nodeStackToParse.back();
        s->nodeStackToParse.pop_back();
        if (!s->nodeStackToParse.empty())
            s->nodeStackToParse.back()->addChild(node);
        else
            s->rootXMLNode = node;
    }
    static void XMLCALL characters(void* data, const XML_Char* text, int length)
    {
        auto* s = static_cast<DavParseState*>(data);
        if (!s->error.empty() || s->nodeStackToParse.empty() || length <= 0)
            return;
        // Expat may cut one run of text into several calls, so white space is judged per chunk
        // here and for the whole run in flushText().
        bool blank = true;
        for (int i = 0; i < length && blank; ++i)
            blank = text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r';
        // Bounded as the nodes they may become.
        if (static_cast<int>(s->pendingText.size()) >= XMLParser::kMaxNodes) {
            s->fail("too many nodes");
            return;
        }
        s->pendingText.push_back(davUtf8(text, static_cast<size_t>(length)));
        s->pendingHasText = s->pendingHasText || !blank;
    }
    static void XMLCALL doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<DavParseState*>(data)->fail("a document type declaration is not accepted");
    }
    static void XMLCALL entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                               const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<DavParseState*>(data)->fail("an entity declaration is not accepted");
    }
};

struct DavParserFree
{
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

} // namespace

std::shared_ptr<XMLNode> XMLParser::parseData(const std::string& data)
{
    m_error.clear();
    // This limit also keeps the size well inside the int that XML_Parse takes.
    if (data.size() > kMaxBody) {
        m_error = "the body is larger than 64 KiB";
        return nullptr;
    }
    std::unique_ptr<XML_ParserStruct, DavParserFree> parser(XML_ParserCreateNS(nullptr, kDavNameSeparator));
    if (!parser) {
        m_error = "no parser";
        return nullptr;
    }
    DavParseState state;
    state.parser = parser.get();
    // Makes Expat add the prefix as a third part of each name; without it the prefix an element
    // was written with would be lost.
    XML_SetReturnNSTriplet(parser.get(), 1);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUserData(parser.get(), &state);
    XML_SetNamespaceDeclHandler(parser.get(), &DavParseState::prefixStart, &DavParseState::prefixEnd);
    XML_SetElementHandler(parser.get(), &DavParseState::start, &DavParseState::end);
    XML_SetCharacterDataHandler(parser.get(), &DavParseState::characters);
    XML_SetStartDoctypeDeclHandler(parser.get(), &DavParseState::doctype);
    XML_SetEntityDeclHandler(parser.get(), &DavParseState::entity);
    // The whole body goes in as the final piece, so one that breaks off in the middle of an
    // element is an error and not a wait for more.
    const XML_Status status =
        XML_Parse(parser.get(), data.data(), static_cast<int>(data.size()), XML_TRUE);
    // The handlers' own reason goes first: after fail() Expat could only report that the parse was
    // aborted.
    if (status != XML_STATUS_OK || !state.error.empty() || !state.rootXMLNode) {
        if (!state.error.empty())
            m_error = state.error;
        else if (status != XML_STATUS_OK)
            m_error = XML_ErrorString(XML_GetErrorCode(parser.get()));
        else
            m_error = "no element";
        return nullptr;
    }
    return state.rootXMLNode;
}

std::shared_ptr<XMLNode> parseDavXml(const std::string& data, std::string* error)
{
    XMLParser parser;
    std::shared_ptr<XMLNode> root = parser.parseData(data);
    // Written on success too, so an old message in the caller's string is cleared.
    if (error)
        *error = parser.error();
    return root;
}
