// The XML wrapper over libxml2: names, content, children, attributes and
// the depth-first search; a failed parse's empty root; texts that try to
// reach outside or to blow up.
#include "apps/shell/utils/LXMLDocument.h"
#include "foundation/base/tests/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lxml_document_test {

// One document object is parsed twice here, so the second half also shows that parse replaces the
// tree behind root().
TEST(LXMLDocument, NamesContentChildrenAndProperties)
{
    auto doc = LXMLDocument::xmlDocumentWithXML(u"<r>\u00e9</r>");
    ASSERT_TRUE(doc->root()->isElementNode());
    EXPECT_EQ(doc->root()->name(), u"r");
    // Text is compared as UTF-16: the single unit 00E9 goes in and comes out as one unit, not as
    // two UTF-8 bytes.
    EXPECT_EQ(doc->root()->content(), u"\u00e9");
    EXPECT_TRUE(doc->root()->hasContent());

    ASSERT_TRUE(doc->parse(u"<list a=\"1\" b=\"2\">text<one/><!-- c --><two>2</two>tail<?pi x?></list>"));
    auto root = doc->root();
    // Only the attribute names are listed, in the order written, without the values 1 and 2.
    EXPECT_EQ(root->properties(), (std::vector<std::u16string>{u"a", u"b"}));
    const auto kids = root->children();
    // The list has six child nodes (text, element, comment, element, text, processing
    // instruction), and children() keeps just the two elements.
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->name(), u"one");
    EXPECT_EQ(kids[1]->name(), u"two");
    // The content joins the text of the whole subtree: "text", the 2 inside the second element and
    // "tail". The comment and the instruction add nothing.
    EXPECT_EQ(root->content(), u"text2tail");
    // Any kind through childNode, next and previous.
    auto first = root->childNode();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isElementNode());
    EXPECT_EQ(first->content(), u"text");
    EXPECT_EQ(first->next()->name(), u"one");
    // libxml2 gives comment nodes the fixed name "comment", so previous() is shown not to skip to
    // the element before.
    EXPECT_EQ(kids[1]->previous()->name(), u"comment");
    EXPECT_EQ(kids[1]->parent()->name(), u"list");
    EXPECT_FALSE(kids[0]->childNode());
    EXPECT_FALSE(root->previous());
    EXPECT_FALSE(kids[0]->hasContent());
}

TEST(LXMLDocument, FindIsDepthFirstInDocumentOrder)
{
    auto doc = LXMLDocument::xmlDocumentWithXML(
        u"<a><b><x id=\"nested\"/></b><x id=\"later\"/><c><d><x id=\"deep\"/></d></c></a>");
    auto hit = doc->findElement(u"x", nullptr);
    ASSERT_TRUE(hit);
    // Values are not compared, so the id alone cannot tell the three x elements apart; the
    // parent's name does.
    EXPECT_EQ(hit->properties(), std::vector<std::u16string>{u"id"});
    EXPECT_EQ(hit->parent()->name(), u"b");
    // From a later node: along its siblings and their subtrees.
    auto c = doc->findElement(u"c", nullptr);
    ASSERT_TRUE(c);
    // The x with id "later" stands before c and is passed over; the search goes down through c to
    // d.
    EXPECT_EQ(doc->findElement(u"x", c)->parent()->name(), u"d");
    // The starting node itself is a candidate, not just what lies below it.
    EXPECT_EQ(doc->findElement(u"a", nullptr)->name(), u"a");
    EXPECT_FALSE(doc->findElement(u"none", nullptr));
}

TEST(LXMLDocument, FailedParseGivesAnEmptyRoot)
{
    auto doc = LXMLDocument::xmlDocumentWithXML(u"<a><b></a>");
    auto root = doc->root();
    // The root is an object even after a failure, so callers test its node pointer or its empty
    // answers.
    ASSERT_TRUE(root);
    EXPECT_EQ(root->xmlNodePtr(), nullptr);
    EXPECT_EQ(root->name(), u"");
    EXPECT_EQ(root->content(), u"");
    EXPECT_FALSE(root->isElementNode());
    EXPECT_FALSE(root->hasContent());
    EXPECT_TRUE(root->children().empty());
    EXPECT_TRUE(root->properties().empty());
    EXPECT_FALSE(root->childNode());
    EXPECT_FALSE(root->parent());
    EXPECT_FALSE(doc->findElement(u"a", nullptr));
    // A good text after a bad one.
    EXPECT_TRUE(doc->parse(u"<ok/>"));
    EXPECT_EQ(doc->root()->name(), u"ok");
    // The failed parse also drops the tree of the good one before it.
    EXPECT_FALSE(doc->parse(u""));
    EXPECT_EQ(doc->root()->xmlNodePtr(), nullptr);
    LXMLDocument empty;
    EXPECT_EQ(empty.root()->name(), u"");
}

// An outside entity is not loaded, an expansion bomb not expanded, nesting
// past libxml2's limit refused.
TEST(LXMLDocument, HostileTextsStayInside)
{
    std::string dir = zvtest::tempPattern("zv-lxml-");
    // mkdtemp writes the final name into the buffer it is given, so the later paths must be built
    // after it.
    ASSERT_TRUE(mkdtemp(&dir[0]));
    const std::string secret = std::string(dir) + "/secret.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // parser could read it.
    std::ofstream(secret) << "SECRET";
    const std::string xxe = "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secret + "\">]><r>&e;</r>";
    auto doc = LXMLDocument::xmlDocumentWithXML(std::u16string(xxe.begin(), xxe.end()));
    EXPECT_EQ(doc->root()->content().find(u"SECRET"), std::u16string::npos);

    std::u16string bomb = u"<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity names the one before it ten times: a is 10 characters, b 100, and j would be
    // 10^10.
    for (char16_t e = u'b'; e <= u'j'; ++e)
    {
        bomb += std::u16string(u"<!ENTITY ") + e + u" \"";
        for (int i = 0; i < 10; ++i)
            bomb += std::u16string(u"&") + char16_t(e - 1) + u";";
        bomb += u"\">";
    }
    bomb += u"]><r>&j;</r>";
    doc = LXMLDocument::xmlDocumentWithXML(bomb);
    EXPECT_LT(doc->root()->content().size(), 100000u);

    std::u16string deep;
    for (int i = 0; i < 10000; ++i)
        deep += u"<d>";
    for (int i = 0; i < 10000; ++i)
        deep += u"</d>";
    EXPECT_FALSE(doc->parse(deep));
    EXPECT_FALSE(doc->findElement(u"d", nullptr));
    // Checks after the folder is made are EXPECTs, which go on after a failure, so the removal is
    // still reached.
    std::filesystem::remove_all(dir);
}

} // namespace lxml_document_test
