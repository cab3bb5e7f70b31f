// Content controls, custom XML, smart tags, ruby, pictures, objects,
// controls, alternative chunks, drawings, VML shapes and W10 borders read
// through the recording builders.
#include "openxml/wordprocessingml/tests/WmlFragment.h"

#include "foundation/xml/EchoTree.h"
#include "foundation/xml/ParsingState.h"
#include "openxml/wordprocessingml/WmlStates.h"
#include "openxml/wordprocessingml/echo/WmlEcho.h"

#include <gtest/gtest.h>

#include <string>

namespace wml_controls_test {

using namespace ORX::OfficeOpenXML;

namespace {

// Declares the prefixes that element and attribute names in the fragments below use. A new
// fragment with another prefix needs its declaration here, because a name with an undeclared
// prefix is not namespace-well-formed XML. The literals join into one string, so each piece but
// the last ends with a space to keep the attributes apart.
const std::string kNs = "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
                        "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
                        "xmlns:v='urn:schemas-microsoft-com:vml' xmlns:o='urn:schemas-microsoft-com:office:office' "
                        "xmlns:w10='urn:schemas-microsoft-com:office:word' "
                        "xmlns:wp='http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing' "
                        "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'";

// The journal of the fragment read with the namespaces above (WmlFragment.h).
std::string Read(const std::string& fragment, int32_t& code)
{
    // The journal comes back as the result and the outcome through code. The rows below expect 0
    // for a fragment read to its end and 1 for one that was refused.
    return wml_test::ReadFragment(fragment, kNs, code);
}

// What a child builder records for an element with no attributes and no reported children. The
// parent's own GetxxxBuilder entry comes before it, so an empty w:richText reads as
// "GetrichTextBuilder|" + kEmpty. The fragment's outermost element never shows this full form in
// the table: its journal starts at its attributes or at FinishAttributes and has no closing
// FinishChildren.
const std::string kEmpty = "InitializeElement|FinishAttributes|FinishChildren|";

} // namespace

// Each row is one fragment with the exact calls its builders must receive, so a change in call
// order fails as surely as a wrong value. Attributes are expected in the builder's order, not the
// document's: w:value='a' w:displayText='A' is recorded as displayText, then value. Absent
// attributes leave no entry. A child with a single value becomes one Set_..._Leaf call, and an
// on/off leaf without w:val counts as 1, as with w:showingPlcHdr, while w:temporary w:val='0'
// gives 0.
TEST(WmlControls, ControlsWrappersPicturesAndShapes)
{
    // Where a control stands decides what its content may hold. In the body-level row w:p gets a
    // builder and w:r is offered as GetUnknownChildNode; in the paragraph-level row w:r gets a
    // builder and w:p is the unknown one. Skipped VML differs by parent too: v:rect in w:pict is
    // reported as unknown, while v:fill and v:textbox in v:shape leave no entry.
    struct Case
    {
        const char* what;
        // The picture row covers the spellings of a crop. A trailing f means 65536ths, so 10923f
        // gives 10923 / 65536 = 0.1666717529296875; 12% gives 0.12 and a plain 0.25 stays as it
        // is. Text that is no number, such as x, gives 0 and no error, and so does 1e400f, whose
        // number is beyond the range of a double.
        std::string xml;
        // Goes together with how far the journal gets, since calls made before a refusal stay
        // recorded. The lock SdtLocked fails in a child, after the root's FinishAttributes, so
        // that one entry remains. The shadow 'yes' fails among the root's own attributes, so its
        // journal is empty.
        int32_t code;
        // A std::string and not a pointer, because many rows are built with + kEmpty and the
        // joined text must outlive the initializer. Adjacent literals join before any + applies,
        // so a row may mix both forms freely.
        std::string journal;
    } cases[] = {
        {"a block-level control: properties, content with a paragraph, a run skipped",
         "<w:body><w:sdt><w:sdtPr><w:alias w:val='Title'/><w:tag w:val='t1'/><w:id w:val='-5'/><w:lock w:val='sdtLocked'/>"
         "<w:showingPlcHdr/><w:temporary w:val='0'/><w:placeholder><w:docPart w:val='DefaultPlaceholder'/>"
         "</w:placeholder><w:dataBinding w:xpath='/a' w:storeItemID='{1}'/><w:richText/><w:text w:multiLine='1'/>"
         "</w:sdtPr><w:sdtEndPr><w:rPr><w:b/></w:rPr></w:sdtEndPr><w:sdtContent><w:p/><w:r/></w:sdtContent></w:sdt>"
         "</w:body>",
         0,
         "FinishAttributes|GetsdtBuilder|InitializeElement|FinishAttributes|GetsdtPrBuilder|InitializeElement|FinishAttributes|Set_alias_Leaf \"Title\"|"
         "Set_tag_Leaf \"t1\"|Set_id_Leaf -5|Set_lock_Leaf sdtLocked|Set_showingPlcHdr_Leaf 1|Set_temporary_Leaf 0|"
         "GetplaceholderBuilder|InitializeElement|FinishAttributes|Set_docPart_Leaf \"DefaultPlaceholder\"|"
         "FinishChildren|GetdataBindingBuilder|InitializeElement|set_xpath_Attribute \"/a\"|"
         "set_storeItemID_Attribute \"{1}\"|FinishAttributes|FinishChildren|GetrichTextBuilder|" + kEmpty +
             "GettextBuilder|InitializeElement|set_multiLine_Attribute 1|FinishAttributes|FinishChildren|"
             "FinishChildren|GetsdtEndPrBuilder|InitializeElement|FinishAttributes|GetrPrBuilder|InitializeElement|"
             "FinishAttributes|Set_b_Leaf 1|FinishChildren|FinishChildren|GetsdtContentBuilder|InitializeElement|"
             "FinishAttributes|GetpBuilder|" + kEmpty + "GetUnknownChildNode w:r|FinishChildren|FinishChildren|"},
        {"a run-level control in a paragraph: list items, dates, document parts, nested controls",
         "<w:p><w:sdt><w:sdtPr><w:comboBox w:lastValue='b'><w:listItem w:value='a' w:displayText='A'/>"
         "<w:listItem w:displayText='B'/><w:listItem/></w:comboBox><w:date w:fullDate='2024-05-01T00:00:00Z'>"
         "<w:dateFormat w:val='d.M.yyyy'/><w:calendar w:val='gregorianUs'/><w:storeMappedDataAs w:val='dateTime'/>"
         "</w:date><w:docPartObj><w:docPartGallery w:val='Page Numbers'/><w:docPartUnique/></w:docPartObj>"
         "<w:docPartList/><w:dropDownList><w:listItem w:value='x'/></w:dropDownList></w:sdtPr><w:sdtContent>"
         "<w:sdt><w:sdtContent><w:r/></w:sdtContent></w:sdt><w:fldSimple/><w:p/></w:sdtContent></w:sdt></w:p>",
         0,
         "FinishAttributes|GetsdtBuilder|InitializeElement|FinishAttributes|GetsdtPrBuilder|InitializeElement|"
         "FinishAttributes|GetcomboBoxBuilder|InitializeElement|set_lastValue_Attribute \"b\"|FinishAttributes|"
         "GetlistItemBuilder|InitializeElement|set_displayText_Attribute \"A\"|set_value_Attribute \"a\"|"
         "FinishAttributes|FinishChildren|GetlistItemBuilder|InitializeElement|set_displayText_Attribute \"B\"|"
         "FinishAttributes|FinishChildren|GetlistItemBuilder|" + kEmpty + "FinishChildren|GetdateBuilder|"
             "InitializeElement|set_fullDate_Attribute \"2024-05-01T00:00:00Z\"|FinishAttributes|"
             "Set_dateFormat_Leaf \"d.M.yyyy\"|Set_calendar_Leaf gregorianUs|Set_storeMappedDataAs_Leaf dateTime|"
             "FinishChildren|GetdocPartObjBuilder|InitializeElement|FinishAttributes|"
             "Set_docPartGallery_Leaf \"Page Numbers\"|Set_docPartUnique_Leaf 1|FinishChildren|"
             "GetdocPartListBuilder|" + kEmpty + "GetdropDownListBuilder|InitializeElement|FinishAttributes|"
             "GetlistItemBuilder|InitializeElement|set_value_Attribute \"x\"|FinishAttributes|FinishChildren|"
             "FinishChildren|FinishChildren|GetsdtContentBuilder|InitializeElement|FinishAttributes|GetsdtBuilder|"
             "InitializeElement|FinishAttributes|GetsdtContentBuilder|InitializeElement|FinishAttributes|"
             "GetrBuilder|" + kEmpty + "FinishChildren|FinishChildren|GetfldSimpleBuilder|" + kEmpty +
             "GetUnknownChildNode w:p|FinishChildren|FinishChildren|"},
        {"row- and cell-level controls and custom XML",
         "<w:tr><w:sdt><w:sdtContent><w:tc/></w:sdtContent></w:sdt><w:customXml w:element='c' w:uri='u'>"
         "<w:tc/><w:customXml/></w:customXml></w:tr>",
         0,
         "FinishAttributes|GetsdtBuilder|InitializeElement|FinishAttributes|GetsdtContentBuilder|InitializeElement|"
         "FinishAttributes|GettcBuilder|" + kEmpty + "FinishChildren|FinishChildren|GetcustomXmlBuilder|"
             "InitializeElement|set_uri_Attribute \"u\"|set_element_Attribute \"c\"|FinishAttributes|GettcBuilder|" +
             kEmpty + "GetcustomXmlBuilder|" + kEmpty + "FinishChildren|"},
        {"nested custom XML with attributes, a smart tag in a smart tag, ruby",
         "<w:p><w:customXml w:element='e'><w:customXmlPr><w:placeholder w:val='ph'/><w:attr w:val='1' w:name='n'/>"
         "<w:attr w:uri='x'/></w:customXmlPr><w:customXml/><w:r/></w:customXml><w:smartTag w:element='place'>"
         "<w:smartTagPr><w:attr w:name='a'/></w:smartTagPr><w:smartTag><w:r/></w:smartTag></w:smartTag><w:r>"
         "<w:ruby><w:rubyPr><w:rubyAlign w:val='distributeSpace'/><w:hps w:val='24'/><w:dirty/></w:rubyPr><w:rt>"
         "<w:r/></w:rt><w:rubyBase><w:r/></w:rubyBase></w:ruby></w:r></w:p>",
         0,
         "FinishAttributes|GetcustomXmlBuilder|InitializeElement|set_element_Attribute \"e\"|FinishAttributes|"
         "GetcustomXmlPrBuilder|InitializeElement|FinishAttributes|Set_placeholder_Leaf \"ph\"|GetattrBuilder|"
         "InitializeElement|set_name_Attribute \"n\"|set_val_Attribute \"1\"|FinishAttributes|FinishChildren|"
         "GetattrBuilder|InitializeElement|set_uri_Attribute \"x\"|FinishAttributes|FinishChildren|FinishChildren|"
         "GetcustomXmlBuilder|" + kEmpty + "GetrBuilder|" + kEmpty + "FinishChildren|GetsmartTagBuilder|"
             "InitializeElement|set_element_Attribute \"place\"|FinishAttributes|GetsmartTagPrBuilder|"
             "InitializeElement|FinishAttributes|GetattrBuilder|InitializeElement|set_name_Attribute \"a\"|"
             "FinishAttributes|FinishChildren|FinishChildren|GetsmartTagBuilder|InitializeElement|FinishAttributes|"
             "GetrBuilder|" + kEmpty + "FinishChildren|FinishChildren|GetrBuilder|InitializeElement|"
             "FinishAttributes|GetrubyBuilder|InitializeElement|FinishAttributes|GetrubyPrBuilder|"
             "InitializeElement|FinishAttributes|Set_rubyAlign_Leaf distributeSpace|Set_hps_Leaf 24|"
             "Set_dirty_Leaf 1|FinishChildren|GetrtBuilder|InitializeElement|FinishAttributes|GetrBuilder|" +
             kEmpty + "FinishChildren|GetrubyBaseBuilder|InitializeElement|FinishAttributes|GetrBuilder|" + kEmpty +
             "FinishChildren|FinishChildren|FinishChildren|"},
        {"a VML picture: shape attributes in their order, image data with crops, W10 borders, other VML skipped",
         "<w:pict><v:shape o:borderrightcolor='red' style='width:1pt' id='s1'><v:fill/><v:textbox><w:p/></v:textbox>"
         "<v:imagedata r:id='rId3' o:title='pic' cropleft='10923f' croptop='0.25' cropright='12%' cropbottom='x'/>"
         "<w10:bordertop w:width='12'/><w10:borderleft type='dot' shadow='t'/></v:shape><v:rect/>"
         "<w:control r:id='rId4' w:name='C' w:shapeid='s1'/></w:pict>",
         0,
         "FinishAttributes|GetshapeBuilder|InitializeElement|set_id_Attribute \"s1\"|"
         "set_style_Attribute \"width:1pt\"|set_borderrightcolor_Attribute \"red\"|FinishAttributes|"
         "GetimagedataBuilder|InitializeElement|set_cropleft_Attribute 0.1666717529296875|set_croptop_Attribute 0.250000|"
         "set_cropright_Attribute 0.120000|set_cropbottom_Attribute 0.000000|set_title_Attribute \"pic\"|"
         "set_r_id_Attribute \"rId3\"|FinishAttributes|FinishChildren|GetbordertopBuilder|InitializeElement|"
         "set_width_Attribute 12|FinishAttributes|FinishChildren|GetborderleftBuilder|InitializeElement|"
         "set_type_Attribute dot|set_shadow_Attribute t|FinishAttributes|FinishChildren|FinishChildren|"
         "GetUnknownChildNode v:rect|GetcontrolBuilder|InitializeElement|set_name_Attribute \"C\"|"
         "set_shapeid_Attribute \"s1\"|set_r_id_Attribute \"rId4\"|FinishAttributes|FinishChildren|"},
        {"an embedded object: its shape, sizes, an OLE object offered whole",
         "<w:object w:dyaOrig='200' w:dxaOrig='300'><v:shape id='o1'/><o:OLEObject ProgID='Package'/></w:object>",
         0,
         "set_dxaOrig_Attribute 300|set_dyaOrig_Attribute 200|FinishAttributes|GetshapeBuilder|InitializeElement|"
         "set_id_Attribute \"o1\"|FinishAttributes|FinishChildren|GetUnknownChildNode o:OLEObject|"},
        {"an alternative chunk with matchSrc true without val",
         "<w:altChunk r:id='rId9'><w:altChunkPr><w:matchSrc/></w:altChunkPr></w:altChunk>", 0,
         "set_r_id_Attribute \"rId9\"|FinishAttributes|GetaltChunkPrBuilder|InitializeElement|FinishAttributes|"
         "Set_matchSrc_Leaf 1|FinishChildren|"},
        {"a drawing down to its placements", "<w:drawing><wp:inline/><wp:anchor/></w:drawing>", 0,
         "FinishAttributes|GetinlineBuilder|" + kEmpty + "GetanchorBuilder|" + kEmpty},
        {"a Word-style block around a drawing: the block, then the fallback's VML picture",
         "<w:r><mc:AlternateContent><mc:Choice Requires='wps'><w:drawing><wp:anchor/></w:drawing></mc:Choice>"
         "<mc:Fallback><w:pict><v:shape><v:imagedata r:id='rId2'/></v:shape></w:pict></mc:Fallback>"
         "</mc:AlternateContent></w:r>",
         0,
         "FinishAttributes|BeginFallback mc:AlternateContent|GetpictBuilder|InitializeElement|FinishAttributes|"
         "GetshapeBuilder|InitializeElement|FinishAttributes|GetimagedataBuilder|InitializeElement|"
         "set_r_id_Attribute \"rId2\"|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|EndFallback|"},
        {"a lock of the wrong case", "<w:sdtPr><w:lock w:val='SdtLocked'/></w:sdtPr>", 1, "FinishAttributes|"},
        // A W10 shadow reads every spelling of the boolean type.
        {"a W10 shadow 'true'", "<w10:bordertop type='single' shadow='true'/>", 0,
         "set_type_Attribute single|set_shadow_Attribute t|FinishAttributes|"},
        {"a W10 shadow 'off'", "<w10:bordertop shadow='off'/>", 0,
         "set_shadow_Attribute f|FinishAttributes|"},
        {"a W10 shadow '1'", "<w10:bordertop shadow='1'/>", 0, "set_shadow_Attribute t|FinishAttributes|"},
        {"a W10 shadow 'yes', no boolean", "<w10:bordertop shadow='yes'/>", 1, ""},
        {"showingPlcHdr of another text", "<w:sdtPr><w:showingPlcHdr w:val='yes'/></w:sdtPr>", 1,
         "FinishAttributes|"},
        {"a crop too large for a double", "<v:imagedata cropleft='1e400f'/>", 0,
         "set_cropleft_Attribute 0.000000|FinishAttributes|"},
    };
    for (const Case& c : cases)
    {
        // Adds the row's description to any failure reported in this pass of the loop; the
        // expectations alone would not tell which fragment was read.
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a refused row cannot pass its code on to the next one.
        int32_t code = 0;
        // Read runs here and fills in code, so this comparison has to stay ahead of the next.
        // EXPECT does not end the test on a mismatch, so the code is still checked when the
        // journal differs, and later rows still run.
        EXPECT_EQ(c.journal, Read(c.xml, code));
        EXPECT_EQ(c.code, code);
    }
}

// Covers two things the table of fragments does not: an element that can only be given by its
// code, which means driving the handler by hand without XML text, and nesting too deep to be read.
TEST(WmlControls, TheSixthPropertyByItsCodeAndDeepCustomXml)
{
    // sdtPr's sixth child has no known name: it is given by its code, as
    // the parser would give it.
    EchoContext context;
    EchoTree tree;
    // Root and handler need each other: the handler is built on the root, and the root is then
    // told its parser through SetParser. That call must come before the first StartElement. The
    // test keeps only a plain pointer and does not delete the root itself.
    EchoRootState* root = new EchoRootState(context, tree, ZavO::WML::CT_SdtPr_State::Type, ZavO::WML::NewEchoBuilder);
    {
        // The inner block ends the handler's life before the checks below, so whatever its
        // destructor releases is already gone when the live builders are counted.
        ParsingHandler handler(root);
        root->SetParser(&handler);
        const XmlName sdtPr(0, 0x5D7BEA14u, 0);  // any code: the root reads whatever it is given
        const XmlName sixth(0, 0x3927FFA9u, 0);
        // The one-character text 0, made from a count and a character, standing for val='0' in the
        // second element.
        const ORX::zvstring zero(1, '0');
        // The letters of the attribute's local name as 16-bit units. There is no terminator, so
        // NameCode is given the length 3 and the two must change together.
        static const unsigned short kVal[] = {'v', 'a', 'l'};
        handler.StartElement(sdtPr, AttributeList());
        // The first of two identical children comes without attributes, so the flag takes its
        // default and is recorded as 1.
        handler.StartElement(sixth, AttributeList());
        handler.EndElement(sixth);
        // The same child again, now with val='0', recorded as 0. The repeated element is neither
        // refused nor merged with the first: both calls appear in the journal, in document order.
        handler.StartElement(sixth, {{XmlName(0, NameCode(kVal, 3), 0), zero}});
        handler.EndElement(sixth);
        // Closes the outer element, which yields the final FinishChildren. Each StartElement above
        // has its EndElement, with the two children closed before their parent.
        handler.EndElement(sdtPr);
    }
    // The journal is taken straight from the context here, so its entries end in line breaks and
    // the outer element's InitializeElement and FinishChildren are present, unlike the '|' form
    // that Read returns.
    EXPECT_EQ("InitializeElement\nFinishAttributes\nSet_sdtFlag6_Leaf 1\nSet_sdtFlag6_Leaf 0\nFinishChildren\n",
              context.journal);
    // The context counts the builders still alive; zero means that those made for this element
    // were all deleted along with the handler's block.
    EXPECT_EQ(0, context.liveBuilders);

    // 5,000 nested custom XML elements pass the reader's depth limit: the
    // part ends with CsException 1, every state and builder deleted.
    std::string deep = "<w:body>";
    // Only start tags are appended, since the read is expected to end on the way down. The text
    // comes to 8 + 5000 * 13 = 65,008 characters.
    for (int i = 0; i < 5000; ++i)
        deep += "<w:customXml>";
    // Starts at 0 so that the 1 expected below can only have been set by the read.
    int32_t code = 0;
    // The journal is dropped on purpose: only the way the read ends matters here, not how many
    // levels were recorded before it.
    Read(deep, code);
    EXPECT_EQ(1, code);
}

}  // namespace wml_controls_test
