// Extension lists: only the uri of an extension is read; its content is
// skipped, or captured whole when the builder asks, and written back.
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_extension_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// Gives a fixed uri, so entries written from it are alike and a test can tell them apart by number
// alone.
class Extension : public iCT_Extension_Generator
{
public:
    ORX::ObjectOrNothing<ORX::zvstring> Get_uri_Attribute() override { return ORX::zvstring(L"urn:e"); }
};

class List : public iCT_ExtensionList_Generator
{
public:
    // Zero by default, which makes an untouched List an empty one.
    int left = 0;
    // With left = 2, two calls give an extension and the third gives null, which ends the list.
    // Further calls keep giving null, because the count then stays below zero.
    iCT_Extension_Generator* Get_ext_Generator() override { return left-- > 0 ? new Extension : nullptr; }
};

} // namespace

TEST(SmlExtensions, ReadingKeepsTheUriAndSkipsTheContent)
{
    // Stops after FinishAttributes, so that each case can add what happens between the start and
    // end tags of the first extension.
    const std::string ext = "GetextBuilder\nInitializeElement\nset_uri_Attribute \"u1\"\nFinishAttributes\n";
    // In the first case "a" and "b" arrive as two separate Contents calls because an element
    // stands between them; "in" belongs to that skipped element and does not arrive. In the
    // second, the ext with uri u8 lies inside a skipped element and is passed over with it.
    struct Case { const char* what; std::string xml; bool capture; std::string journal; } cases[] = {
        {"two extensions; nested elements of other namespaces skipped; text to Contents",
         "<extLst" + Ns() + "><ext uri='u1'>a<x:f xmlns:x='urn:x'><x:g/>in</x:f>b</ext><ext uri='u2'/></extLst>", false,
         "InitializeElement\nFinishAttributes\n" + ext + "Contents \"a\"\nContents \"b\"\nFinishChildren\n"
         "GetextBuilder\nInitializeElement\nset_uri_Attribute \"u2\"\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n"},
        {"ext is known by its local name in any namespace; other children skipped",
         "<extLst" + Ns() + "><x:ext xmlns:x='urn:x' uri='u1'/><other uri='u9'><ext uri='u8'/></other></extLst>", false,
         "InitializeElement\nFinishAttributes\n" + ext + "FinishChildren\nFinishChildren\n"},
        {"a captured extension gets no uri setter",
         "<extLst" + Ns() + "><ext uri='u1'><x:f xmlns:x='urn:x'/></ext></extLst>", true,
         "InitializeElement\nFinishAttributes\nGetextBuilder\nGetOpaqueOverride\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EchoContext context;
        // Naming just CT_Extension leaves the list around it to be read the ordinary way, which is
        // why GetOpaqueOverride appears in the journal after GetextBuilder and not at the top.
        if (c.capture)
            context.captureTypes.insert("CT_Extension");
        EchoTree tree;
        smltest::Read(c.xml, CT_ExtensionList_State::Type, context, tree);
        EXPECT_EQ(c.journal, context.journal);
        EXPECT_EQ(0, context.liveBuilders);
    }
}

TEST(SmlExtensions, WritingWritesOnlyWhatIsGiven)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    {
        // With no extension to give, the list does not even write its own tags.
        CT_ExtensionList_Writer w(new List);
        EXPECT_EQ(kDeclaration, smltest::Write(w, "extLst"));
    }
    {
        List* list = new List;
        list->left = 2;
        CT_ExtensionList_Writer w(list);
        EXPECT_EQ(kDeclaration + "\n<extLst" + ns + ">\n<ext uri=\"urn:e\"></ext>\n<ext uri=\"urn:e\"></ext></extLst>",
                  smltest::Write(w, "extLst"));
    }
    {
        // Read without capture: the content is gone, the uri stays.
        EchoContext context;
        // Kept in scope until the write is done, since the generator is made from one of its
        // nodes.
        EchoTree tree;
        smltest::Read("<extLst" + Ns() + "><ext uri='u&amp;1'><x:f xmlns:x='urn:x'/></ext></extLst>",
                      CT_ExtensionList_State::Type, context, tree);
        CT_ExtensionList_Writer w(EchoGeneratorCT_ExtensionList(tree.Children().at(0).Node()));
        // The uri is unescaped on reading and escaped again on writing, so the ampersand must come
        // back as one entity, not as a doubly escaped one.
        EXPECT_EQ(kDeclaration + "\n<extLst" + ns + ">\n<ext uri=\"u&amp;1\"></ext></extLst>", smltest::Write(w, "extLst"));
    }
}

// Each round reads what the round before wrote. If line feeds were added on every pass, the text
// would grow from round to round.
TEST(SmlExtensions, CapturedContentIsStableAcrossRewrites)
{
    // Layout at the end of a captured element's text is not written again on
    // top of the writer's own line feeds; the text itself is kept, and so is
    // every element's namespace.
    std::string xml = "<extLst" + Ns() + ">\n  <ext uri='u'>\n    <x:a xmlns:x='urn:x'>text\n      <x:b> kept </x:b>\n"
                                         "    <n xmlns=''/></x:a>\n  </ext>\n</extLst>";
    std::string previous;
    for (int round = 0; round < 3; ++round)
    {
        EchoContext context;
        // Without the capture the content would be dropped in the first round, and the later
        // rounds would agree on an empty extension.
        context.captureTypes.insert("CT_Extension");
        EchoTree tree;
        smltest::Read(xml, CT_ExtensionList_State::Type, context, tree);
        CT_ExtensionList_Writer w(EchoGeneratorCT_ExtensionList(tree.Children().at(0).Node()));
        xml = smltest::Write(w, "extLst");
        // The first output cannot be compared with the source, whose indentation the writer does
        // not reproduce. From the second round on, input and output come from the same writer and
        // must agree.
        if (round > 0)
        {
            EXPECT_EQ(previous, xml);
        }
        previous = xml;
    }
    // In the source a line feed and six blanks follow "text". One line feed remains, while the
    // blanks around "kept" are content and stay.
    EXPECT_NE(std::string::npos, previous.find(">text\n<x:b> kept </x:b>")) << previous;
    // An element in no namespace stays in none under the default namespace.
    EXPECT_NE(std::string::npos, previous.find("<n xmlns=\"\"></n>")) << previous;
}

}  // namespace sml_extension_test
