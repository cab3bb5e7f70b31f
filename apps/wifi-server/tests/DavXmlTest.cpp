// The WebDAV body tree: parsing with namespaces, the exact serialized text,
// refused bodies, and Python's minidom reading every serialization back.
#include "apps/wifi-server/dav/XMLNode.h"
#include "foundation/base/tests/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

const char kDecl[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

std::shared_ptr<XMLNode> davElement(const std::string& name, const std::string& text = std::string())
{
    auto node = XMLNode::make(name, "DAV:", "D");
    if (!text.empty())
        node->addChild(std::make_shared<XMLTextNode>(text));
    return node;
}

// Runs Python's minidom over the text and answers what it printed: each
// element's namespace and local name and each text, one per line.
std::string minidomDavOutline(const std::string& xml)
{
    std::string path = zvtest::tempPattern("zv-davxml-");
    const int fd = mkstemp(&path[0]);
    if (fd < 0)
        return "no file";
    close(fd);
    std::ofstream(path, std::ios::binary) << xml;
    const std::string command =
        std::string("/usr/bin/python3 -c '\n"
                    "import sys, xml.dom.minidom as m\n"
                    "d = m.parse(sys.argv[1])\n"
                    "def walk(n):\n"
                    "    for c in n.childNodes:\n"
                    "        if c.nodeType == c.ELEMENT_NODE:\n"
                    "            print(\"E\", c.namespaceURI, c.localName); walk(c)\n"
                    "        elif c.nodeType == c.TEXT_NODE:\n"
                    "            print(\"T\", c.data)\n"
                    "walk(d)\n' ") +
        path;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        if (pclose(p) != 0)
            out += "FAILED";
    }
    unlink(path.c_str());
    return out;
}

std::string treeOutline(const XMLBaseNode& node)
{
    // Adjacent text nodes (one text reported in several pieces) are one
    // text for minidom.
    std::string out, text;
    bool inText = false;
    for (const XMLNodePtr& c : node.children()) {
        if (c->isElement()) {
            if (inText)
                out += "T " + text + "\n";
            inText = false;
            text.clear();
            out += "E " + c->namespaceURI() + " " + c->name() + "\n";
            out += treeOutline(*c);
        } else {
            inText = true;
            text += c->name();
        }
    }
    if (inText)
        out += "T " + text + "\n";
    return out;
}

TEST(DavXml, SerializesTheExactText)
{
    auto prop = davElement("prop");
    prop->addVisibleNamespace("DAV:", "D");
    prop->addChild(davElement("getcontenttype", "httpd/unix-directory"));
    prop->addChild(davElement("resourcetype"));
    EXPECT_EQ(XMLSerializer::serializeXMlNode(*prop),
              std::string(kDecl) + "<D:prop xmlns:D=\"DAV:\"><D:getcontenttype>httpd/unix-directory"
                                   "</D:getcontenttype><D:resourcetype /></D:prop>");

    // Without a declaration of its own an element declares its prefix where
    // it is written; that does not bring the prefix into scope, so each such
    // element declares it again.
    auto outer = davElement("multistatus");
    outer->addChild(davElement("href", "a & b < c > d"));
    EXPECT_EQ(XMLSerializer::serializeXMlNode(*outer),
              std::string(kDecl) + "<D:multistatus xmlns:D=\"DAV:\"><D:href xmlns:D=\"DAV:\">a &amp; b &lt; c &gt; d</D:href>"
                                   "</D:multistatus>");

    // An empty text child gives a start and an end tag; a text node alone
    // gives the declaration and the text.
    auto empty = XMLNode::make("owner", "", "");
    empty->addChild(std::make_shared<XMLTextNode>(""));
    EXPECT_EQ(XMLSerializer::serializeXMlNode(*empty), std::string(kDecl) + "<owner></owner>");
    EXPECT_EQ(XMLSerializer::serializeXMlNode(XMLTextNode("x<y")), std::string(kDecl) + "x&lt;y");

    // Attributes and namespace names escape the quote too; characters XML
    // does not allow become U+FFFD.
    auto attr = XMLNode::make("a", "", "");
    attr->addAttributes({{"v", "1\"2&"}});
    attr->addChild(std::make_shared<XMLTextNode>(std::string("x\x01y\xFFz", 5)));
    EXPECT_EQ(XMLSerializer::serializeXMlNode(*attr),
              std::string(kDecl) + "<a v=\"1&quot;2&amp;\">x\xEF\xBF\xBDy\xEF\xBF\xBDz</a>");
}

TEST(DavXml, InnerRedeclarationEndsThePrefix)
{
    // The scope is one dictionary: an inner element redeclaring D removes it
    // at its end, so a later sibling declares D again.
    auto root = davElement("a");
    root->addVisibleNamespace("DAV:", "D");
    auto inner = davElement("b");
    inner->addVisibleNamespace("DAV:", "D");
    root->addChild(inner);
    root->addChild(davElement("c"));
    const std::string text = XMLSerializer::serializeXMlNode(*root);
    EXPECT_EQ(text, std::string(kDecl) + "<D:a xmlns:D=\"DAV:\"><D:b xmlns:D=\"DAV:\" /><D:c xmlns:D=\"DAV:\" />"
                                         "</D:a>");
    EXPECT_EQ(minidomDavOutline(text), "E DAV: a\nE DAV: b\nE DAV: c\n");
}

TEST(DavXml, ParsesNamespacesPrefixesAndTexts)
{
    const std::string body = "<?xml version=\"1.0\"?>\n<D:propfind xmlns:D=\"DAV:\">\n  <D:prop>\n"
                             "    <D:getetag/>\n    <x:color xmlns:x=\"urn:x\" x:kind=\"a\">red &amp; blue</x:color>\n"
                             "  </D:prop>\n</D:propfind>\n";
    std::shared_ptr<XMLNode> root = parseDavXml(body);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "propfind");
    EXPECT_EQ(root->namespaceURI(), "DAV:");
    EXPECT_EQ(root->prefix(), "D");
    EXPECT_EQ(root->visibleNamespaces(), (XMLNamespaces{{"D", "DAV:"}}));
    // Indentation gives no text nodes.
    ASSERT_EQ(root->children().size(), 1u);
    XMLBaseNode* prop = root->findNodeWithName("prop");
    ASSERT_TRUE(prop);
    ASSERT_EQ(prop->children().size(), 2u);
    const XMLBaseNode& color = *prop->children()[1];
    EXPECT_EQ(color.namespaceURI(), "urn:x");
    EXPECT_EQ(color.prefix(), "x");
    EXPECT_EQ(color.attributes(), (XMLAttributes{{"x:kind", "a"}}));
    std::string text;
    for (const XMLNodePtr& c : color.children())
        text += c->name();
    EXPECT_EQ(text, "red & blue");
    // Depth first; only elements match, never a text that reads like a name.
    EXPECT_EQ(root->findNodeWithName("getetag"), prop->children()[0].get());
    EXPECT_FALSE(root->children().empty());
    EXPECT_EQ(root->findNodeWithName("red & blue"), nullptr);
    EXPECT_EQ(root->findNodeWithName("nothing"), nullptr);
    std::shared_ptr<XMLNode> decoy =
        parseDavXml("<D:propfind xmlns:D=\"DAV:\"><D:x>prop</D:x><D:prop><D:getetag/></D:prop></D:propfind>");
    ASSERT_TRUE(decoy);
    XMLBaseNode* found = decoy->findNodeWithName("prop");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isElement());
    EXPECT_EQ(found, decoy->children()[1].get());

    // DAV: as the default namespace: no prefix, the declaration under "".
    std::shared_ptr<XMLNode> plain = parseDavXml("<propfind xmlns=\"DAV:\"><allprop/></propfind>");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->prefix(), "");
    EXPECT_EQ(plain->namespaceURI(), "DAV:");
    EXPECT_EQ(plain->visibleNamespaces(), (XMLNamespaces{{"", "DAV:"}}));

    // Texts keep white space inside them and non-ASCII characters arrive
    // whole (a BMP letter and one outside the BMP).
    std::shared_ptr<XMLNode> owner = parseDavXml("<owner>  J\xC3\xB6rg \xF0\x9F\x98\x80 </owner>");
    ASSERT_TRUE(owner);
    std::string all;
    for (const XMLNodePtr& c : owner->children())
        all += c->name();
    EXPECT_EQ(all, "  J\xC3\xB6rg \xF0\x9F\x98\x80 ");
    // A blank between two references is text too; indentation around
    // elements stays none.
    struct Case
    {
        const char* body;
        const char* text;
        size_t elements;
    } cases[] = {
        {"<owner>John &amp; &lt;Jane&gt;</owner>", "John & <Jane>", 0},
        {"<owner>&amp; &amp;</owner>", "& &", 0},
        {"<owner>&#65; <b/> &#66;</owner>", "A  B", 1},
        {"<owner>\n  <b/>\n  <c/>\n</owner>", "", 2},
    };
    for (const Case& c : cases) {
        std::shared_ptr<XMLNode> root = parseDavXml(c.body);
        ASSERT_TRUE(root) << c.body;
        std::string got;
        size_t elements = 0;
        for (const XMLNodePtr& child : root->children())
            if (child->isElement())
                ++elements;
            else
                got += child->name();
        EXPECT_EQ(got, c.text) << c.body;
        EXPECT_EQ(elements, c.elements) << c.body;
        std::shared_ptr<XMLNode> again = parseDavXml(XMLSerializer::serializeXMlNode(*root));
        ASSERT_TRUE(again) << c.body;
        EXPECT_EQ(treeOutline(*again), treeOutline(*root)) << c.body;
    }
}

TEST(DavXml, RoundTripsThroughMinidom)
{
    const char* bodies[] = {
        "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getcontentlength/><D:displayname/></D:prop></D:propfind>",
        ("<D:lockinfo xmlns:D=\"DAV:\"><D:lockscope><D:shared/></D:lockscope><D:owner><D:href>mailto:a&amp;b"
         "</D:href></D:owner></D:lockinfo>"),
        "<a xmlns=\"urn:one\"><b xmlns:z=\"urn:z\"><z:c>1 &lt; 2</z:c></b><d>text</d></a>",
    };
    for (const char* body : bodies) {
        std::shared_ptr<XMLNode> root = parseDavXml(body);
        ASSERT_TRUE(root) << body;
        const std::string text = XMLSerializer::serializeXMlNode(*root);
        const std::string expected = "E " + root->namespaceURI() + " " + root->name() + "\n" + treeOutline(*root);
        EXPECT_EQ(minidomDavOutline(text), expected) << text;
        // Parsing the serialization gives the same outline again.
        std::shared_ptr<XMLNode> again = parseDavXml(text);
        ASSERT_TRUE(again);
        EXPECT_EQ(treeOutline(*again), treeOutline(*root));
    }
}

TEST(DavXml, RefusesHostileBodies)
{
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i)
    {
        const std::string previous = "&" + std::string(1, char('a' + i - 1)) + ";";
        std::string value;
        for (int k = 0; k < 10; ++k)
            value += previous;
        laughs += "<!ENTITY " + std::string(1, char('a' + i)) + " \"" + value + "\">";
    }
    laughs += "]><l>&j;</l>";
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    std::string many = "<r>";
    for (int i = 0; i < 10001; ++i)
        many += "<e/>";
    many += "</r>";
    const struct
    {
        std::string body;
        const char* why;
    } cases[] = {
        {laughs, "billion laughs"},
        {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>", "external"},
        {"<!DOCTYPE r><r/>", "any doctype"},
        {deep, "100,000 nested elements"},
        {many, "too many nodes"},
        {"<r>" + std::string(70 * 1024, 'x') + "</r>", "above 64 KiB"},
        {"<r><a></r>", "mismatched"},
        {"<D:r/>", "unbound prefix"},
        {"", "empty"},
        {"<r>", "truncated"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseDavXml(c.body, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    // The limits themselves are accepted.
    std::string sixtyFour;
    for (int i = 0; i < 64; ++i)
        sixtyFour += "<a>";
    for (int i = 0; i < 64; ++i)
        sixtyFour += "</a>";
    EXPECT_TRUE(parseDavXml(sixtyFour));
}

} // namespace
