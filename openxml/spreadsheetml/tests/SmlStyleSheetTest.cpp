// The styles part: the root takes only a styleSheet element, lists and
// differential formats are read in document order with every occurrence, and
// written in their fixed order with each positional entry kept; counts are
// what the generator says; only styleSheet declares namespaces.
#include "openxml/spreadsheetml/SmlBuilders.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/Opaque.h"
#include "foundation/xml/XmlNode.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_style_sheet_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
// Journal lines of an element without attributes. Where attributes are set their calls stand
// between these two lines, so such cases spell both out.
const std::string kOpen = "InitializeElement\nFinishAttributes\n";

std::string Journal(const std::string& xml)
{
    return ReadSpreadsheetMLPart(xml.data(), xml.size(), SmlPartKind::Styles);
}

// Reads one element by its own binding type, without a styleSheet around it, so the dxf rules can
// be tested alone. The journal is returned by value because the context ends with the function.
std::string FragmentJournal(const std::string& xml, const BindingType& type)
{
    EchoContext context;
    EchoTree tree;
    smltest::Read(xml, type, context, tree);
    EXPECT_EQ(0, context.liveBuilders);
    return context.journal;
}

std::string RoundTrip(const std::string& xml)
{
    EchoContext context;
    EchoTree root;
    ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), SmlPartKind::Styles, context, root);
    EXPECT_EQ(0, context.liveBuilders);
    return WriteSpreadsheetMLPart(SmlPartKind::Styles, root);
}

// A present value; a default-constructed ObjectOrNothing is the absent one. T is deduced from the
// argument, so the literal should have the getter's exact type: 9u for unsigned int, where a plain
// 9 would make an ObjectOrNothing of int.
template <class T> ORX::ObjectOrNothing<T> Some(T v) { return ORX::ObjectOrNothing<T>(v); }

// Overrides a single getter and inherits the rest; the expected text shows just wrapText="1", so
// the inherited answers are absent. The override is private by class default, which does no harm
// because the writer calls it through the base class.
class Alignment : public iCT_CellAlignment_Generator
{
    ORX::ObjectOrNothing<bool> Get_wrapText_Attribute() override { return Some(true); }
};

class Protection : public iCT_CellProtection_Generator
{
    ORX::ObjectOrNothing<bool> Get_hidden_Attribute() override { return Some(true); }
};

// A present false is a value of its own: it is written as outline="0", not left out as an absent
// one would be.
class Border : public iCT_Border_Generator
{
    ORX::ObjectOrNothing<bool> Get_outline_Attribute() override { return Some(false); }
};

class Font : public iCT_Font_Generator
{
    ORX::ObjectOrNothing<bool> Get_b_Leaf() override { return Some(true); }
};

// A differential format: its children given by the mask (font, numFmt, fill,
// alignment, border, protection, extLst from the lowest bit), each getter
// counted.
class Dxf : public iCT_Dxf_Generator
{
public:
    // asked must point at seven or more counters, one per bit, and outlive this object. The
    // counters belong to Dxfs, so the three formats add to the same totals.
    Dxf(unsigned mask, int* asked) : m_mask(mask), m_asked(asked) {}
    iCT_Font_Generator* Get_font_Generator() override { return Ask(0) ? new Font : nullptr; }
    // Returns null even when its bit is set, as do fill and extLst. With mask 0x7E that leaves
    // alignment, border and protection, bits 3 to 5, as the children written.
    iCT_NumFmt_Generator* Get_numFmt_Generator() override { Ask(1); return nullptr; }
    iCT_Fill_Generator* Get_fill_Generator() override { Ask(2); return nullptr; }
    iCT_CellAlignment_Generator* Get_alignment_Generator() override { return Ask(3) ? new Alignment : nullptr; }
    iCT_Border_Generator* Get_border_Generator() override { return Ask(4) ? new Border : nullptr; }
    iCT_CellProtection_Generator* Get_protection_Generator() override { return Ask(5) ? new Protection : nullptr; }
    iCT_ExtensionList_Generator* Get_extLst_Generator() override { Ask(6); return nullptr; }

private:
    // Counts the question before looking at the answer, so a getter that returns null is counted
    // too. For mask 0x7E, bit 0 gives 0 and bit 3 gives 1.
    bool Ask(int bit)
    {
        ++m_asked[bit];
        return (m_mask >> bit) & 1u;
    }
    unsigned m_mask;
    int* m_asked;
};

class Dxfs : public iCT_Dxfs_Generator
{
public:
    int asked[7] = {};
    int next = 0;
    iCT_Dxf_Generator* Get_dxf_Generator() override
    {
        // All but the font of the first, nothing in the second, a font in the third.
        static const unsigned kMasks[] = {0x7Eu, 0u, 1u};
        // A null generator ends the list, while mask 0 gives a real generator with no children,
        // which is written as an empty dxf.
        return next < 3 ? new Dxf(kMasks[next++], asked) : nullptr;
    }
    // Three formats are handed out, yet 9 is what gets written: the writer takes the generator's
    // count and does not count children itself.
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return Some(9u); }
};

class Style : public iCT_CellStyle_Generator
{
public:
    explicit Style(const wchar_t* name) : m_name(name) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_name_Attribute() override
    {
        return m_name ? Some(ORX::zvstring(m_name)) : ORX::ObjectOrNothing<ORX::zvstring>();
    }

private:
    const wchar_t* m_name;
};

// The null name in the middle makes a style without any attribute. Such a style is dropped from
// the output, unlike an empty dxf, so only Normal and Good appear. No count is overridden, and
// cellStyles is written without one.
class Styles : public iCT_CellStyles_Generator
{
public:
    int next = 0;
    iCT_CellStyle_Generator* Get_cellStyle_Generator() override
    {
        static const wchar_t* const kNames[] = {L"Normal", nullptr, L"Good"};
        return next < 3 ? new Style(kNames[next++]) : nullptr;
    }
};

// Counts every getter; gives cellStyles and dxfs, and one namespace pair.
class Sheet : public iCT_Stylesheet_Generator
{
public:
    // Not owned; needs eleven counters, one for each index passed to Count, 0 to 10.
    int* asked;
    int pairs = 0;
    explicit Sheet(int* a) : asked(a) {}
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        // Static, so the character pointers handed to NamespaceDecl stay valid after the getter
        // returns.
        static const ORX::zvstring kPrefix(L"x14ac");
        static const ORX::zvstring kUri(L"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac");
        // The same pair twice: declared once.
        if (pairs++ < 2)
            return Some(NamespaceDecl(kPrefix.c_str(), kUri.c_str()));
        return {};
    }
    iCT_NumFmts_Generator* Get_numFmts_Generator() override { return Count(0); }
    iCT_Fonts_Generator* Get_fonts_Generator() override { return Count(1); }
    iCT_Fills_Generator* Get_fills_Generator() override { return Count(2); }
    iCT_Borders_Generator* Get_borders_Generator() override { return Count(3); }
    iCT_CellStyleXfs_Generator* Get_cellStyleXfs_Generator() override { return Count(4); }
    iCT_CellXfs_Generator* Get_cellXfs_Generator() override { return Count(5); }
    iCT_CellStyles_Generator* Get_cellStyles_Generator() override { Count(6); return new Styles; }
    iCT_Dxfs_Generator* Get_dxfs_Generator() override { Count(7); return new Dxfs; }
    iCT_TableStyles_Generator* Get_tableStyles_Generator() override { return Count(8); }
    iCT_Colors_Generator* Get_colors_Generator() override { return Count(9); }
    iCT_ExtensionList_Generator* Get_extLst_Generator() override { return Count(10); }

private:
    // Returning std::nullptr_t lets one helper serve getters with nine different return types,
    // since it converts to any pointer. A returned int or void pointer would not convert.
    std::nullptr_t Count(int i)
    {
        ++asked[i];
        return nullptr;
    }
};

class Root : public istyleSheet_Generator
{
public:
    // Left null, it makes the root answer without a stylesheet, which is the empty-document case;
    // set, it is passed on to the new Sheet.
    int* asked = nullptr;
    iCT_Stylesheet_Generator* Get_styleSheet_Generator() override { return asked ? new Sheet(asked) : nullptr; }
};

} // namespace

TEST(SmlStyleSheet, ReadingInDocumentOrderWithEveryOccurrence)
{
    const std::string sheet = "GetstyleSheetBuilder\n" + kOpen;
    // An unlisted element is skipped with its content: the numFmts inside x leaves no line, only
    // the one after it does. The count of 5 over two cell styles is passed on as it stands.
    // Booleans may be spelled 'false' or 'on', journaled as 0 and 1. A tableStyleElement without a
    // size gets no set_size_Attribute call.
    struct Case { const char* what; std::string xml; std::string journal; } cases[] = {
        {"another document element is skipped whole", "<styles" + Ns() + "><fonts count='1'/></styles>", ""},
        {"lists out of order, an unlisted child skipped",
         "<styleSheet" + Ns() + "><fonts count='0'/><x><numFmts/></x><numFmts count='0'/></styleSheet>",
         sheet + "GetfontsBuilder\nInitializeElement\nset_count_Attribute 0\nFinishAttributes\nFinishChildren\n"
                 "GetnumFmtsBuilder\nInitializeElement\nset_count_Attribute 0\nFinishAttributes\nFinishChildren\n"
                 "FinishChildren\n"},
        {"a count that differs from the children; every attribute of a cell style",
         "<styleSheet" + Ns() + "><cellStyles count='5'><cellStyle name='Normal' xfId='0' builtinId='0' "
                                "iLevel='1' hidden='false' customBuiltin='on'/><cellStyle xfId='1'/></cellStyles>"
                                "</styleSheet>",
         sheet + "GetcellStylesBuilder\nInitializeElement\nset_count_Attribute 5\nFinishAttributes\n"
                 "GetcellStyleBuilder\nInitializeElement\nset_name_Attribute \"Normal\"\nset_xfId_Attribute 0\n"
                 "set_builtinId_Attribute 0\nset_iLevel_Attribute 1\nset_hidden_Attribute 0\n"
                 "set_customBuiltin_Attribute 1\nFinishAttributes\nFinishChildren\n"
                 "GetcellStyleBuilder\nInitializeElement\nset_xfId_Attribute 1\nFinishAttributes\nFinishChildren\n"
                 "FinishChildren\nFinishChildren\n"},
        {"table styles: no default for absent pivot, table or size; child of an element skipped",
         "<styleSheet" + Ns() + "><tableStyles count='1' defaultTableStyle='T' defaultPivotStyle='P'>"
                                "<tableStyle name='S' count='2'><tableStyleElement type='firstHeaderCell'>"
                                "<dxf/></tableStyleElement><tableStyleElement type='wholeTable' size='2' "
                                "dxfId='3'/></tableStyle></tableStyles></styleSheet>",
         sheet + "GettableStylesBuilder\nInitializeElement\nset_count_Attribute 1\n"
                 "set_defaultTableStyle_Attribute \"T\"\nset_defaultPivotStyle_Attribute \"P\"\nFinishAttributes\n"
                 "GettableStyleBuilder\nInitializeElement\nset_name_Attribute \"S\"\nset_count_Attribute 2\n"
                 "FinishAttributes\nGettableStyleElementBuilder\nInitializeElement\n"
                 "set_type_Attribute firstHeaderCell\nFinishAttributes\nFinishChildren\n"
                 "GettableStyleElementBuilder\nInitializeElement\nset_type_Attribute wholeTable\n"
                 "set_size_Attribute 2\nset_dxfId_Attribute 3\nFinishAttributes\nFinishChildren\nFinishChildren\n"
                 "FinishChildren\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.journal, Journal(c.xml));
    }

    // A differential format takes its children in any order, each occurrence.
    EXPECT_EQ(kOpen + "GetborderBuilder\n" + kOpen + "FinishChildren\nGetalignmentBuilder\nInitializeElement\n"
                      "set_horizontal_Attribute left\nFinishAttributes\nFinishChildren\nGetfontBuilder\n" + kOpen +
                      "Set_b_Leaf 1\nFinishChildren\nGetfontBuilder\n" + kOpen + "Set_i_Leaf 1\nFinishChildren\n"
                      "GetprotectionBuilder\nInitializeElement\nset_locked_Attribute 0\nFinishAttributes\n"
                      "FinishChildren\nGetnumFmtBuilder\nInitializeElement\nset_numFmtId_Attribute 5\n"
                      "FinishAttributes\nFinishChildren\nFinishChildren\n",
              FragmentJournal("<dxf" + Ns() + "><border/><alignment horizontal='left'/><font><b/></font>"
                              "<font><i/></font><protection locked='0'/><numFmt numFmtId='5'/></dxf>",
                              CT_Dxf_State::Type));
}

TEST(SmlStyleSheet, MalformedPartsThrow)
{
    // Each journal stops at the failure, with no FinishChildren for the elements still open. In
    // the first case size='1' stands before the bad type but is not journaled, so type is taken
    // first whatever the order in the text. In the second, name is set before hidden fails. The
    // cut-off part reports everything up to the b element before it throws.
    struct Case { const char* what; std::string xml; std::string journal; } cases[] = {
        {"a table-style type in the wrong case stops the attributes",
         "<styleSheet><tableStyles><tableStyle><tableStyleElement size='1' type='headerrow' dxfId='0'/>"
         "</tableStyle></tableStyles></styleSheet>",
         "GetstyleSheetBuilder\n" + kOpen + "GettableStylesBuilder\n" + kOpen + "GettableStyleBuilder\n" + kOpen +
             "GettableStyleElementBuilder\nInitializeElement\n"},
        {"a flag that is not a boolean", "<styleSheet><cellStyles><cellStyle name='a' hidden='maybe'/></cellStyles>"
                                         "</styleSheet>",
         "GetstyleSheetBuilder\n" + kOpen + "GetcellStylesBuilder\n" + kOpen +
             "GetcellStyleBuilder\nInitializeElement\nset_name_Attribute \"a\"\n"},
        {"a truncated part", "<styleSheet><dxfs count='1'><dxf><font><b/>",
         "GetstyleSheetBuilder\n" + kOpen + "GetdxfsBuilder\nInitializeElement\nset_count_Attribute 1\n"
                                            "FinishAttributes\nGetdxfBuilder\n" + kOpen + "GetfontBuilder\n" + kOpen +
             "Set_b_Leaf 1\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both are declared outside the try block so that they outlive the exception; Journal
        // would lose the partial record, as it returns nothing when reading throws.
        EchoContext context;
        EchoTree root;
        try
        {
            ReadSpreadsheetMLPart(new XmlMemorySource(c.xml.data(), c.xml.size()), SmlPartKind::Styles, context,
                                  root);
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
        EXPECT_EQ(c.journal, context.journal);
        // Elements were still open when reading stopped, so this shows that their builders are
        // released on a failure too.
        EXPECT_EQ(0, context.liveBuilders);
    }
}

// Of the two fonts in the first dxf the first one wins: b is written and i is not. Attributes
// follow a fixed order as well: size='2' type='headerRow' comes back with type ahead of size. The
// tableStyle read without a count is written without one.
TEST(SmlStyleSheet, WrittenInTableOrder)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // Read out of order, written in the table's order: numFmts before fonts,
    // and in a dxf alignment, border, protection; a dxf with nothing read
    // keeps its place; two fonts in one dxf give one.
    EXPECT_EQ(kDeclaration + "\n<styleSheet" + ns + ">\n<numFmts count=\"0\"></numFmts>\n<fonts count=\"0\"></fonts>"
              "\n<dxfs count=\"2\">\n<dxf>\n<font>\n<b val=\"1\"></b></font>\n<alignment horizontal=\"left\">"
              "</alignment>\n<border>\n<left style=\"thin\"></left></border>\n<protection locked=\"0\"></protection></dxf>"
              "\n<dxf></dxf></dxfs>"
              "\n<tableStyles count=\"1\">\n<tableStyle name=\"S\">\n<tableStyleElement type=\"headerRow\" "
              "size=\"2\"></tableStyleElement></tableStyle></tableStyles></styleSheet>",
              RoundTrip("<styleSheet" + Ns() + "><tableStyles count='1'><tableStyle name='S'>"
                        "<tableStyleElement size='2' type='headerRow'/></tableStyle></tableStyles>"
                        "<dxfs count='2'><dxf><protection locked='0'/><border><left style='thin'/></border>"
                        "<alignment horizontal='left'/><font><b/></font><font><i/></font></dxf><dxf/></dxfs>"
                        "<fonts count='0'/><numFmts count='0'/></styleSheet>"));
}

TEST(SmlStyleSheet, WrittenFromGenerators)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    {
        // Each stylesheet getter asked once; namespaces declared on
        // styleSheet only, each once; the count is the generator's; a cell
        // style with nothing is not written; an empty dxf is.
        int asked[11] = {};
        Root* root = new Root;
        // The root keeps a raw pointer to this local array, so asked must stay in scope until the
        // writer is done.
        root->asked = asked;
        styleSheet_Writer w(root);
        EXPECT_EQ(kDeclaration + "\n<styleSheet" + ns + " xmlns:x14ac=\"http://schemas.microsoft.com/office/"
                  "spreadsheetml/2009/9/ac\">\n<cellStyles>\n<cellStyle name=\"Normal\"></cellStyle>\n"
                  "<cellStyle name=\"Good\"></cellStyle></cellStyles>\n<dxfs count=\"9\">\n<dxf>\n"
                  "<alignment wrapText=\"1\"></alignment>\n<border outline=\"0\"></border>\n"
                  "<protection hidden=\"1\"></protection></dxf>\n<dxf></dxf>\n<dxf>\n<font>\n<b val=\"1\"></b>"
                  "</font></dxf></dxfs></styleSheet>",
                  WriteEchoDocument(w));
        // Exactly one matters because getters such as Get_dxfs_Generator allocate on each call, so
        // a second question would make a second object.
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(1, asked[i]) << "getter " << i;
    }
    {
        // No stylesheet: still a document with its element.
        styleSheet_Writer w(new Root);
        EXPECT_EQ(kDeclaration + "\n<styleSheet" + ns + "></styleSheet>", WriteEchoDocument(w));
    }
    {
        // Every dxf getter asked once per dxf.
        Dxfs* dxfs = new Dxfs;
        // The pointer is kept to read the counters afterwards, while w is still in scope.
        CT_Dxfs_Writer w(dxfs);
        // The text is ignored; the writing is run for the counters alone. Three formats times one
        // question gives 3 for each getter, also for the format with mask 0.
        smltest::Write(w, "dxfs");
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(3, dxfs->asked[i]) << "getter " << i;
    }
}

TEST(SmlStyleSheet, KeptDifferentialFormatsComeBackWhole)
{
    // The filter's way: dxfs captured by a builder derived from the
    // do-nothing one, written back through the opaque generator although
    // every operation of its interface answers absent.
    const std::string xml = "<styleSheet" + Ns() + "><dxfs count='2'><dxf><font><b/></font><q>t</q></dxf>"
                            "<dxf/></dxfs></styleSheet>";
    // The builder fills this node and the generator reads it, so it is declared before both and
    // must outlive them.
    XmlNode node;
    // Hides the generator class Sheet of the enclosing namespace within this test. The input holds
    // only dxfs, so the null answers of the other getters have no effect on the result.
    class Sheet : public iCT_Stylesheet_Builder
    {
    public:
        explicit Sheet(XmlNode& n) : m_node(n) {}
        iCT_Dxfs_Builder* GetdxfsBuilder() override { return new OpaqueBuilder<iCT_Dxfs_Builder_Default>(m_node); }
        iCT_NumFmts_Builder* GetnumFmtsBuilder() override { return nullptr; }
        iCT_Fonts_Builder* GetfontsBuilder() override { return nullptr; }
        iCT_Fills_Builder* GetfillsBuilder() override { return nullptr; }
        iCT_Borders_Builder* GetbordersBuilder() override { return nullptr; }
        iCT_CellStyleXfs_Builder* GetcellStyleXfsBuilder() override { return nullptr; }
        iCT_CellXfs_Builder* GetcellXfsBuilder() override { return nullptr; }
        iCT_CellStyles_Builder* GetcellStylesBuilder() override { return nullptr; }
        iCT_TableStyles_Builder* GettableStylesBuilder() override { return nullptr; }
        iCT_Colors_Builder* GetcolorsBuilder() override { return nullptr; }
        iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

    private:
        XmlNode& m_node;
    };
    class Part : public istyleSheet_Builder
    {
    public:
        explicit Part(XmlNode& n) : m_node(n) {}
        iCT_Stylesheet_Builder* GetstyleSheetBuilder() override { return new Sheet(m_node); }

    private:
        XmlNode& m_node;
    };
    styleSheet_State* state = new styleSheet_State(nullptr, nullptr);
    // Has to come before ReadXmlPart, which reports what it finds through the builder held by the
    // state.
    state->SetBuilder(new Part(node));
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), state);

    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    CT_Dxfs_Writer w(new OpaqueGenerator<iCT_Dxfs_Generator>(node));
    // Shows what sets the kept path apart from the modelled one: b still has no val, where the
    // round trip above writes val="1", and the unlisted q survives with its text instead of being
    // skipped. count="2" comes from the kept attribute.
    EXPECT_EQ(kDeclaration + "\n<dxfs" + ns + " count=\"2\">\n<dxf>\n<font>\n<b></b></font>\n<q>t</q></dxf>\n<dxf>"
              "</dxf></dxfs>",
              smltest::Write(w, "dxfs"));
}

}  // namespace sml_style_sheet_test
