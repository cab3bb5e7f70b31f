// The shared-strings part: the root takes only an sst element, texts arrive
// whole and exactly as read, items are written in their fixed order with
// every item kept in its place, and only sst declares the namespace.
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_shared_strings_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// Uses the overload that hands back the recorded builder calls as text, one call per line, so a
// case can compare the exact sequence. An exception from reading passes through to the caller,
// which MalformedPartsThrow depends on.
std::string Journal(const std::string& xml)
{
    return ReadSpreadsheetMLPart(xml.data(), xml.size(), SmlPartKind::SharedStrings);
}

// Reads into an echo tree and writes that same tree back. The source gets only a pointer and a
// length, so xml has to stay alive until the read returns.
std::string RoundTrip(const std::string& xml)
{
    EchoContext context;
    EchoTree root;
    ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), SmlPartKind::SharedStrings, context, root);
    // Checked once reading is over, so a builder left unreleased shows up here. It has to be an
    // EXPECT, since an ASSERT returns without a value and would not compile in a function
    // returning a string.
    EXPECT_EQ(0, context.liveBuilders);
    return WriteSpreadsheetMLPart(SmlPartKind::SharedStrings, root);
}

// A null text makes the leaf absent, which is not the same as an empty text: absent leaves si
// without a t element, while empty writes a t with nothing in it.
class Item : public iCT_Rst_Generator
{
public:
    explicit Item(const wchar_t* text) : m_text(text) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_t_Leaf() override
    {
        return m_text ? ORX::ObjectOrNothing<ORX::zvstring>(ORX::zvstring(m_text))
                      : ORX::ObjectOrNothing<ORX::zvstring>();
    }

private:
    // Borrowed, not copied; the callers pass string literals, which live as long as the program.
    const wchar_t* m_text;
};

class Table : public iCT_Sst_Generator
{
public:
    int next = 0;
    iCT_Rst_Generator* Get_si_Generator() override
    {
        // The null in the middle is an item without a text, not the end: the list ends when the
        // getter itself returns null, on the fourth call.
        static const wchar_t* const kTexts[] = {L"first", nullptr, L"third"};
        return next < 3 ? new Item(kTexts[next++]) : nullptr;
    }
};

class Root : public isst_Generator
{
public:
    // Must be set before the root goes to the writer, because it decides whether there is an sst
    // generator at all.
    bool none = false;
    iCT_Sst_Generator* Get_sst_Generator() override { return none ? nullptr : new Table; }
};

} // namespace

TEST(SmlSharedStrings, TheRootTakesOnlySst)
{
    const std::string sst = "GetsstBuilder\nInitializeElement\nFinishAttributes\n";
    // Attributes are journaled in a fixed order, not the one in the text: the phonetic run has
    // eb='4' before sb='0', yet sb is set first, and fontId comes before type. Children do follow
    // the document. A text split by CDATA and a character reference still arrives in one call, as
    // c&d and a carriage return.
    struct Case { const char* what; std::string xml; std::string journal; } cases[] = {
        {"another root element is skipped whole", "<table" + Ns() + "><si><t>x</t></si></table>", ""},
        {"sst in another namespace is read like one in the main namespace",
         "<x:sst xmlns:x='urn:other' count='2'><x:si><x:t>x</x:t></x:si></x:sst>",
         "GetsstBuilder\nInitializeElement\nset_count_Attribute 2\nFinishAttributes\nGetsiBuilder\n"
         "InitializeElement\nFinishAttributes\nSet_t_Leaf \"x\"\nFinishChildren\nFinishChildren\n"},
        {"texts whole and exactly as read; xml:space ignored; <t/> is the empty text",
         "<sst" + Ns() + "><si><t xml:space='preserve'> a</t></si><si><t>b </t></si><si><t/></si>"
                         "<si><t>c<![CDATA[&]]>d&#13;</t></si></sst>",
         sst + "GetsiBuilder\nInitializeElement\nFinishAttributes\nSet_t_Leaf \" a\"\nFinishChildren\n"
               "GetsiBuilder\nInitializeElement\nFinishAttributes\nSet_t_Leaf \"b \"\nFinishChildren\n"
               "GetsiBuilder\nInitializeElement\nFinishAttributes\nSet_t_Leaf \"\"\nFinishChildren\n"
               "GetsiBuilder\nInitializeElement\nFinishAttributes\nSet_t_Leaf \"c&d\\r\"\nFinishChildren\n"
               "FinishChildren\n"},
        {"a rich item: runs with properties, a phonetic run, phonetic settings with a child skipped",
         "<sst" + Ns() + "><si><r><rPr><b/><sz val='14'/><rFont val='Arial'/><color rgb='FFFF0000'/></rPr>"
                         "<t>Bold</t></r><rPh eb='4' sb='0'><t>yomi</t></rPh>"
                         "<phoneticPr type='Hiragana' fontId='1'><x/></phoneticPr></si></sst>",
         sst + "GetsiBuilder\nInitializeElement\nFinishAttributes\nGetrBuilder\nInitializeElement\n"
               "FinishAttributes\nGetrPrBuilder\nInitializeElement\nFinishAttributes\nSet_b_Leaf 1\n"
               "Set_sz_Leaf 14.000000\nSet_rFont_Leaf \"Arial\"\nGetcolorBuilder\nInitializeElement\n"
               "set_rgb_Attribute FFFF0000\nFinishAttributes\nFinishChildren\nFinishChildren\nSet_t_Leaf \"Bold\"\n"
               "FinishChildren\nGetrPhBuilder\nInitializeElement\nset_sb_Attribute 0\nset_eb_Attribute 4\n"
               "FinishAttributes\nSet_t_Leaf \"yomi\"\nFinishChildren\nGetphoneticPrBuilder\nInitializeElement\n"
               "set_fontId_Attribute 1\nset_type_Attribute Hiragana\nFinishAttributes\nFinishChildren\n"
               "FinishChildren\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.journal, Journal(c.xml));
    }
}

TEST(SmlSharedStrings, MalformedPartsThrow)
{
    // One cut-off part and three bad values. Enumerations are matched by case: 'Hiragana' is read
    // in the test above, while 'hiragana' throws here, as does 'Single' for an underline.
    const char* const parts[] = {
        "<sst xmlns='urn:x'><si><t>cut",
        "<sst><si><r><rPr><b val='2'/></rPr></r></si></sst>",
        "<sst><si><r><rPr><u val='Single'/></rPr></r></si></sst>",
        "<sst><si><phoneticPr type='hiragana'/></si></sst>",
    };
    for (const char* part : parts)
    {
        SCOPED_TRACE(part);
        try
        {
            Journal(part);
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
    }
}

// xml:space is written only where a text starts or ends with white space: 'a ' and the one with a
// leading tab get it, while 'in  side' with its inner blanks does not. The i element read without
// val comes back with val 1.
TEST(SmlSharedStrings, WrittenInOrderWithTheNamespaceOnSstOnly)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // Whatever the order read: t first, the runs, the phonetic runs, the settings.
    EXPECT_EQ(kDeclaration + "\n<sst" + ns + ">\n<si>\n<t xml:space=\"preserve\">a </t>\n<r>\n<rPr>\n<i val=\"1\"></i>"
              "</rPr>\n<t>x</t></r>\n<rPh sb=\"1\" eb=\"2\">\n<t xml:space=\"preserve\">\tk</t></rPh>"
              "\n<phoneticPr alignment=\"left\"></phoneticPr></si>\n<si>\n<t>in  side</t></si>\n<si>\n<t></t></si></sst>",
              RoundTrip("<sst" + Ns() + "><si><phoneticPr alignment='left'/><rPh sb='1' eb='2'><t>\tk</t></rPh>"
                        "<r><t>x</t><rPr><i/></rPr></r><t>a </t></si><si><t>in  side</t></si><si><t/></si></sst>"));

    // Every item is started, so an item with nothing to write keeps the
    // places of the later ones.
    {
        sst_Writer w(new Root);
        EXPECT_EQ(kDeclaration + "\n<sst" + ns + ">\n<si>\n<t>first</t></si>\n<si></si>\n<si>\n<t>third</t></si></sst>",
                  WriteEchoDocument(w));
    }
    // No table at all still gives a document with its element.
    {
        Root* root = new Root;
        root->none = true;
        sst_Writer w(root);
        EXPECT_EQ(kDeclaration + "\n<sst" + ns + "></sst>", WriteEchoDocument(w));
    }
}

// A long table written with its items cut into batches on other threads is
// the same text as written one by one: plain, space-keeping, escaped and
// non-ASCII texts, rich runs, phonetic runs and settings, empty items, and
// the extension list after them.
TEST(SmlSharedStrings, LongTableWrittenOnThreadsIsTheSameText)
{
    std::string xml = "<sst" + Ns() + " count='900' uniqueCount='900'>";
    for (int i = 0; i < 900; ++i)
    {
        const std::string n = std::to_string(i);
        // Six kinds take turns, 150 of each, so neighbouring items always differ in kind.
        switch (i % 6)
        {
        case 0: xml += "<si><t>item " + n + "</t></si>"; break;
        case 1: xml += "<si><t xml:space='preserve'> " + n + " &amp; &lt;x&gt; </t></si>"; break;
        // The second run holds a two-byte and a four-byte UTF-8 character, so byte length and
        // character count differ.
        case 2: xml += "<si><r><rPr><b/><sz val='11'/><rFont val='Calibri'/></rPr><t>r" + n + "</t></r><r><t>\xc3\xa9\xf0\x9f\x98\x80</t></r></si>"; break;
        case 3: xml += "<si><t>" + n + "</t><rPh sb='0' eb='1'><t>k</t></rPh><phoneticPr fontId='1'/></si>"; break;
        case 4: xml += "<si/>"; break;
        default: xml += "<si><t/></si>"; break;
        }
    }
    xml += "<extLst><ext uri='{X}' xmlns:x='urn:x'><x:y/></ext></extLst></sst>";
    EchoContext context;
    context.journaling = false;
    EchoTree root;
    ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), SmlPartKind::SharedStrings, context, root);
    ParallelRunSettings settings;
    // Limits far below the table's 900 items, so the run is divided among threads rather than
    // written one by one.
    settings.threads = 3;
    settings.serialChildren = 10;
    settings.batchBytes = 2000;
    const std::string serial = WriteSpreadsheetMLPart(SmlPartKind::SharedStrings, root);
    // Guards the comparison below: two texts cut short in the same way would be equal, so the
    // reference must first be shown to reach its end.
    EXPECT_NE(serial.find("</extLst></sst>"), std::string::npos);
    EXPECT_EQ(serial, WriteSpreadsheetMLPart(SmlPartKind::SharedStrings, root, &settings));
}

}  // namespace sml_shared_strings_test
