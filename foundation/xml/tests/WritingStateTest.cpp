#include "foundation/base/CsException.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/WritingState.h"
#include "foundation/xml/tests/XmlWriterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace writing_state_test {

using namespace xwtest;
using ORX::zvstring;

namespace {

const char* const kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
const char* const kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPkg = "http://schemas.openxmlformats.org/package/2006/relationships";

std::string Doc(WritingState& root, const char* rootName)
{
    DocumentWriter top;
    top.root = &root;
    top.rootName = Z(rootName);
    return WriteDocument(top);
}

TEST(WritingState, ElementStartsOnlyWhenItHasSomethingOrIsForced)
{
    TestWriter quiet(nullptr, nullptr);
    TestWriter child(nullptr, nullptr); // writes nothing either
    quiet.children.push_back({&child, Z("c"), false});
    EXPECT_EQ(Doc(quiet, "a"), kDecl);

    TestWriter forced(nullptr, nullptr);
    forced.force = true;
    // In no namespace with none in force: nothing to declare.
    EXPECT_EQ(Doc(forced, "a"), std::string(kDecl) + "\n<a></a>");

    // The document of a top-level writer that writes nothing.
    DocumentWriter empty;
    EXPECT_EQ(WriteDocument(empty), kDecl);
}

TEST(WritingState, ChildStartsMissingAncestorsOutermostFirst)
{
    TestWriter grandparent(nullptr, kPkg), parent(nullptr, kPkg), child(nullptr, kPkg), later(nullptr, kPkg);
    grandparent.children.push_back({&parent, Z("p"), false});
    parent.children.push_back({&child, Z("c"), false});
    parent.children.push_back({&later, Z("l"), false});
    child.attributes.push_back({Z("x"), Z("1")});
    later.text = Z("t");
    EXPECT_EQ(Doc(grandparent, "g"), std::string(kDecl) + "\n<g xmlns=\"" + kPkg + "\">\n<p>\n<c x=\"1\"></c>\n<l>t</l></p></g>");
}

TEST(WritingState, PrefixDeclaredOnceAndOnlyWhileItsElementIsOpen)
{
    ExtendedSyOutputHandler* seen = nullptr;
    bool knownInside = false;
    TestWriter root("w", kW), body("w", kW), para("w", kW);
    root.children.push_back({&body, Z("body"), false});
    body.children.push_back({&para, Z("p"), true}); // declare flag true, but "w" is in force
    para.text = Z("x");
    para.after = [&](ExtendedSyOutputHandler& h) {
        seen = &h;
        knownInside = h.IsKnownNamespace(Z("w"));
    };
    DocumentWriter top;
    top.root = &root;
    top.rootName = Z("document");
    bool knownAfter = true;
    top.body = [&](ExtendedSyOutputHandler& h) { knownAfter = h.IsKnownNamespace(Z("w")); };
    EXPECT_EQ(WriteDocument(top), std::string(kDecl) + "\n<w:document xmlns:w=\"" + kW +
                                      "\">\n<w:body>\n<w:p>x</w:p></w:body></w:document>");
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(knownInside);
    EXPECT_FALSE(knownAfter);
}

TEST(WritingState, DefaultNamespaceAndExtraDeclarations)
{
    // Unprefixed root declares its default namespace; children in it declare
    // nothing; a recorded grandchild in that namespace under a parent written
    // with the flag false (no declaration of its own) finds it still in force.
    XmlNode recorded;
    XmlName recordedName;
    RecordXml(std::string("<n xmlns=\"") + kPkg + "\"><g/></n>", recorded, recordedName);
    TestWriter root(nullptr, kPkg), child(nullptr, kPkg), holder(nullptr, kPkg);
    root.children.push_back({&child, Z("c"), true}); // same default: no declaration
    child.children.push_back({&holder, Z("n"), false});
    holder.force = true;
    holder.node = &recorded;
    // Extra declarations: the same pair twice, then an ancestor's prefix.
    root.decls = {{Z("r"), Z(kRel)}, {Z("r"), Z(kRel)}};
    child.force = true;
    child.decls = {{Z("r"), Z("urn:other")}};
    EXPECT_EQ(Doc(root, "root"), std::string(kDecl) + "\n<root xmlns=\"" + kPkg + "\" xmlns:r=\"" + kRel +
                                     "\">\n<c>\n<n>\n<g></g></n></c></root>");
}

TEST(WritingState, RecordedSubtreeIsWrittenBackInOrder)
{
    XmlNode node;
    XmlName name;
    RecordXml(std::string("<x:top xmlns:x=\"urn:zelvane:rec\" xmlns:r=\"") + kRel +
                  "\" b=\"2\" r:id=\"rId1\" a=\"1\">one<x:first k=\"v\">in</x:first> two "
                  "<second xmlns=\"urn:zelvane:def\"><x:deep/></second>three</x:top>",
              node, name);
    TestWriter holder("x", "urn:zelvane:rec");
    holder.force = true;
    holder.node = &node;
    // "r" is not in force: the recorded r:id brings its declaration along.
    EXPECT_EQ(Doc(holder, "top"),
              std::string(kDecl) + "\n<x:top xmlns:x=\"urn:zelvane:rec\" b=\"2\" xmlns:r=\"" + kRel +
                  "\" r:id=\"rId1\" a=\"1\">one two three\n<x:first k=\"v\">in</x:first>"
                  "\n<second xmlns=\"urn:zelvane:def\">\n<x:deep></x:deep></second></x:top>");
}

// Namespaces whose URIs hold markup characters, read from a document: the
// part written back is well-formed and reads again with the same names.
TEST(WritingState, RecordedNamespacesWithMarkupCharactersReadBackTheSame)
{
    XmlNode node;
    XmlName name;
    RecordXml("<x:top xmlns:x=\"urn:a&amp;b\"><c xmlns='urn:\"q\"&lt;' x:k=\"1\"/></x:top>", node, name);
    TestWriter holder("x", "urn:a&b");
    holder.force = true;
    holder.node = &node;
    const std::string written = Doc(holder, "top");
    EXPECT_EQ(written, std::string(kDecl) + "\n<x:top xmlns:x=\"urn:a&amp;b\">\n<c xmlns=\"urn:&quot;q&quot;&lt;\" "
                                            "x:k=\"1\"></c></x:top>");
    XmlNode again;
    XmlName againName;
    RecordXml(written.substr(written.find('\n') + 1), again, againName);
    EXPECT_EQ(againName.GetNamespace(), name.GetNamespace());
    ASSERT_EQ(again.Children().size(), 1u);
    EXPECT_EQ(again.Children()[0].first.GetNamespace(), node.Children()[0].first.GetNamespace());
    ASSERT_EQ(again.Children()[0].second.Attributes().size(), 1u);
    EXPECT_EQ(again.Children()[0].second.Attributes()[0].first.GetNamespace(),
              node.Children()[0].second.Attributes()[0].first.GetNamespace());
}

TEST(WritingState, XmlPrefixOfRecordedAttributeIsNeverDeclared)
{
    XmlNode node;
    XmlName name;
    RecordXml("<t xml:space=\"preserve\"> a </t>", node, name);
    TestWriter holder(nullptr, nullptr);
    holder.force = true;
    holder.node = &node;
    EXPECT_EQ(Doc(holder, "t"), std::string(kDecl) + "\n<t xml:space=\"preserve\"> a </t>");
}

TEST(WritingState, RecordedNameKnownNowhereThrowsItsCode)
{
    XmlNode node;
    node.Children().push_back(XmlNode::Child(XmlName(0, 0x7f00beefu, 0), XmlNode()));
    ASSERT_EQ(Literals::FindInTable(0x7f00beefu), nullptr);
    TestWriter holder(nullptr, nullptr);
    holder.force = true;
    holder.node = &node;
    try
    {
        Doc(holder, "a");
        FAIL() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(static_cast<uint32_t>(e.m_code), 0x7f00beefu);
    }
}

TEST(WritingState, ChoiceAndOverrideStartTheRightElement)
{
    // A choice member starts the writer that set itself as the choice's parent.
    TestWriter parent(nullptr, nullptr), member(nullptr, nullptr);
    member.text = Z("m");
    const zvstring parentName = Z("p");
    ChoiceBase choice;
    choice.SetParent(&parent, &parentName, false);
    parent.after = [&](ExtendedSyOutputHandler& h) { choice.WriteChild(h, member, Z("m"), false); };
    EXPECT_EQ(Doc(parent, "p"), std::string(kDecl) + "\n<p>\n<m>m</m></p>");

    // An override writes the start tag (and its declarations) in its place;
    // they end with the overridden element.
    TestWriter overridden(nullptr, nullptr), replacement("r", kRel);
    overridden.SetOverride(&replacement);
    overridden.text = Z("t");
    bool knownAfter = true;
    DocumentWriter top;
    top.root = &overridden;
    top.rootName = Z("id");
    top.body = [&](ExtendedSyOutputHandler& h) { knownAfter = h.IsKnownNamespace(Z("r")); };
    EXPECT_EQ(WriteDocument(top), std::string(kDecl) + "\n<r:id xmlns:r=\"" + kRel + "\">t</r:id>");
    EXPECT_FALSE(knownAfter);
}

// Gives the markup it holds (none: leaves the element to its writer) and
// counts how often it was asked.
struct MarkupGenerator : GeneratorBase
{
    std::string markup;
    bool gives = true;
    int asked = 0;
    bool AppendMarkup(std::string& out) override
    {
        ++asked;
        if (!gives)
            return false;
        out += markup;
        return true;
    }
};

TEST(WritingState, GeneratorMarkupTakesTheElementsPlace)
{
    // Under a started parent in its namespace, without a prefix: the markup
    // goes in after the parent's start tag is completed, in child order; a
    // generator that declines leaves the writer's own content.
    TestWriter root(nullptr, kPkg), given(nullptr, kPkg), declined(nullptr, kPkg), prefixed("w", kW),
        elsewhere(nullptr, kW), unstarted(nullptr, kPkg), inner(nullptr, kPkg);
    root.attributes.push_back({Z("a"), Z("1")});
    MarkupGenerator g1, g2, g3, g4, g5;
    // Already UTF-8: its bytes go out as they are.
    g1.markup = "\n<x y=\"&amp;\">\xC3\xA9</x>";
    given.generator = &g1;
    g2.gives = false;
    declined.generator = &g2;
    declined.text = Z("own");
    // A prefixed element, one in another namespace and one under a parent
    // not yet started are written by their writers; their generators are
    // not asked.
    prefixed.generator = &g3;
    prefixed.text = Z("p");
    elsewhere.generator = &g4;
    elsewhere.text = Z("e");
    unstarted.children.push_back({&inner, Z("i"), false});
    inner.generator = &g5;
    inner.text = Z("in");
    root.children = {{&given, Z("x"), false},      {&declined, Z("d"), false}, {&prefixed, Z("p"), true},
                     {&elsewhere, Z("e"), true},   {&unstarted, Z("u"), false}};
    EXPECT_EQ(Doc(root, "root"), std::string(kDecl) + "\n<root xmlns=\"" + kPkg + "\" a=\"1\">\n<x y=\"&amp;\">\xC3\xA9</x>" +
                                     "\n<d>own</d>\n<w:p xmlns:w=\"" + kW + "\">p</w:p>\n<e xmlns=\"" + kW +
                                     "\">e</e>\n<u>\n<i>in</i></u></root>");
    EXPECT_EQ(1, g1.asked);
    EXPECT_EQ(1, g2.asked);
    EXPECT_EQ(0, g3.asked);
    EXPECT_EQ(0, g4.asked);
    EXPECT_EQ(0, g5.asked);
}

// --- ExtendedSyOutputHandler::WriteL, fed directly ---------------------------

std::string WriteChunks(const std::vector<zvstring>& chunks, ExtendedSyOutputHandler** keep = nullptr)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&data, &size);
    std::string result;
    {
        ExtendedSyOutputHandler handler(*stream);
        if (keep)
            *keep = &handler;
        for (const zvstring& c : chunks)
            handler.WriteL(c, false);
        if (keep)
            *keep = nullptr;
    }
    std::fflush(stream);
    result.assign(data, size);
    std::fclose(stream);
    std::free(data);
    return result;
}

TEST(ExtendedSyOutputHandler, WritesUtf8UpToTheFirstZero)
{
    EXPECT_EQ(WriteChunks({zvstring{'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00, 'z'}}),
              "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(WriteChunks({zvstring{'a', 'b', 0, 'c'}, zvstring(), zvstring{'d'}}), "abd");
}

TEST(ExtendedSyOutputHandler, UnpairedSurrogateThrowsAndWritesNothingOfTheChunk)
{
    const zvstring bad[] = {{'a', 0xD800}, {0xDC00, 'b'}, {'x', 0xD800, 'y'}};
    for (const zvstring& chunk : bad)
    {
        char* data = nullptr;
        std::size_t size = 0;
        FILE* stream = open_memstream(&data, &size);
        {
            ExtendedSyOutputHandler handler(*stream);
            handler.WriteL(Z("ok"), false);
            try
            {
                handler.WriteL(chunk, false);
                ADD_FAILURE() << "no exception";
            }
            catch (const CsException& e)
            {
                EXPECT_EQ(e.m_code, 1);
            }
        }
        std::fflush(stream);
        EXPECT_EQ(std::string(data, size), "ok");
        std::fclose(stream);
        std::free(data);
    }
}

TEST(ExtendedSyOutputHandler, ByteBufferGrowsToThreeBytesPerUnitPlusOne)
{
    FILE* stream = std::fopen("/dev/null", "w");
    ASSERT_NE(stream, nullptr);
    {
        ExtendedSyOutputHandler handler(*stream);
        EXPECT_EQ(handler.BufferCapacity(), 0);
        handler.WriteL(zvstring(10, 'a'), false);
        EXPECT_EQ(handler.BufferCapacity(), 2048); // 31 is below the minimum
        handler.WriteL(zvstring(682, 'a'), false); // 2047 fits
        EXPECT_EQ(handler.BufferCapacity(), 2048);
        handler.WriteL(zvstring(1000, 0x20AC), false);
        EXPECT_EQ(handler.BufferCapacity(), 3001);
        handler.WriteL(zvstring(5, 'a'), false); // a smaller chunk reuses it
        EXPECT_EQ(handler.BufferCapacity(), 3001);
        handler.ResizeBuffer(100);
        EXPECT_EQ(handler.BufferCapacity(), 3001);

        // The generator comes on first use, with 1024 units reserved.
        ORX::CSyGenerator& generator = handler.Generator();
        EXPECT_EQ(&generator, &handler.Generator());
        EXPECT_GE(generator.GetBufferL(-1).capacity(), 1024u);

        handler.AddNamespace(Z("w"));
        handler.AddNamespace(Z("w"));
        EXPECT_TRUE(handler.IsKnownNamespace(Z("w")));
        handler.RemoveNamespace(Z("w"));
        handler.RemoveNamespace(Z("w"));
        EXPECT_FALSE(handler.IsKnownNamespace(Z("w")));
    }
    std::fclose(stream);
}

TEST(ExtendedSyOutputHandler, ShortWriteThrows)
{
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    {
        // Small chunks wait in the handler and fail when they go out; a
        // chunk too large to wait fails at once.
        ExtendedSyOutputHandler handler(*full);
        handler.WriteL(Z("<a/>"), false);
        try
        {
            handler.Flush();
            ADD_FAILURE() << "no exception";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(e.m_code, 1);
        }
        try
        {
            handler.WriteL(zvstring(std::size_t(40000), 'a'), true);
            ADD_FAILURE() << "no exception";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(e.m_code, 1);
        }
    }
    std::fclose(full);
}

} // namespace

}  // namespace writing_state_test
