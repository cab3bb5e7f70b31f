// Hyperlinks, protection, scenarios, consolidation, watches, ignored errors,
// smart tags, custom properties, web publishing and what a sheet holds
// through relationships (drawings, comments, pictures, objects, controls,
// tables), and print settings, page breaks and custom views: attributes in
// table order, relationship ids under any prefix of their namespace and
// written under r, hexadecimal passwords, and every child of a worksheet.
#include "openxml/spreadsheetml/SmlWsStates.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/echo/SmlWsEcho.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"
#include "openxml/spreadsheetml/worksheet/tests/SmlWsTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sml_sheet_objects_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Journal;
using smltest::kRels;
using smltest::Ns;
using smltest::RoundTrip;

namespace {

// Carries no line break; the helper below adds the one that separates it from the root element.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// A worksheet with the relationships prefix declared, as producers write it.
std::string Sheet(const std::string& children)
{
    // All children follow the empty cell table here, and the elements used with this helper are
    // ones the expected text also places behind it. Their order among themselves is left to the
    // caller, which gives them nearly reversed.
    return "<worksheet" + Ns() + " xmlns:r='" + kRels + "'><sheetData/>" + children + "</worksheet>";
}

// Supplies the break before the first child, so the argument must be non-empty, start directly
// with a tag and hold its own breaks between siblings. The closing tag follows the last child
// without one.
std::string Written(const std::string& children)
{
    return kDeclaration + "\n<worksheet xmlns=\"" + smltest::kMain + "\" xmlns:r=\"" + kRels +
           "\">\n<sheetData></sheetData>\n" + children + "</worksheet>";
}

// The journal without its Contents lines (the layout white space that
// written parts carry).
std::string WithoutContents(const std::string& journal)
{
    // Works on whole lines and ends each kept line with a newline, so a last line that lacked one
    // gains it. Both journals being compared pass through here, which keeps that even.
    std::istringstream in(journal);
    std::string line, out;
    // Nine characters are compared, the word and its space, so a longer word with the same
    // beginning is kept. A line shorter than nine, even an empty one, is simply unequal and stays.
    while (std::getline(in, line))
        if (line.compare(0, 9, "Contents ") != 0)
            out += line + "\n";
    return out;
}

} // namespace

// Feeds elements as roots to the reader and compares complete journals, so order counts as much as
// values. Each case shuffles its attributes or holds a child that needs special handling.
TEST(SmlSheetObjects, ReadingAsTheTablesSay)
{
    // Same namespace address as r under another prefix; the drawing case uses it to show that the
    // address decides and not the prefix.
    const std::string rel = std::string(" xmlns:rel='") + kRels + "'";
    // Each element is read without a worksheet around it, so whichever case uses r:id has to
    // declare the prefix on the element itself.
    const std::string r = std::string(" xmlns:r='") + kRels + "'";
    // A child that should occur once is not held to that when reading: the second, empty dataRefs
    // gets its own builder line and a journal without setters. The security descriptor is plain
    // text, so it shows as a Set_..._Leaf line between FinishAttributes and FinishChildren and not
    // as a builder. The password 0fff is journalled as 0FFF, which shows it is held as a number
    // and not as its text.
    struct Case { const char* what; std::string xml; const BindingType& type; std::string journal; } cases[] = {
        {"a hyperlink in table order, r:id under r",
         "<hyperlink" + Ns() + r + " display='D' tooltip='T' location='S!A1' r:id='rId1' ref='A1'/>",
         CT_Hyperlink_State::Type,
         "InitializeElement\nset_ref_Attribute \"A1\"\nset_r_id_Attribute \"rId1\"\nset_location_Attribute "
         "\"S!A1\"\nset_tooltip_Attribute \"T\"\nset_display_Attribute \"D\"\nFinishAttributes\nFinishChildren\n"},
        {"a drawing's r:id under another prefix of the relationships namespace",
         "<drawing" + Ns() + rel + " rel:id='rId7'/>", CT_Drawing_State::Type,
         "InitializeElement\nset_r_id_Attribute \"rId7\"\nFinishAttributes\nFinishChildren\n"},
        {"sheet protection: hexadecimal password, modern hash, flags in table order",
         "<sheetProtection" + Ns() + " selectUnlockedCells='1' sheet='1' password='0fff' spinCount='100000' "
         "algorithmName='SHA-512' objects='0'/>",
         CT_SheetProtection_State::Type,
         "InitializeElement\nset_password_Attribute 0FFF\nset_algorithmName_Attribute \"SHA-512\"\n"
         "set_spinCount_Attribute 100000\nset_sheet_Attribute 1\nset_objects_Attribute 0\n"
         "set_selectUnlockedCells_Attribute 1\nFinishAttributes\nFinishChildren\n"},
        {"an OLE object: enumerations in exact case, r:id last",
         "<oleObject" + Ns() + r + " r:id='rId3' shapeId='1025' oleUpdate='OLEUPDATE_ONCALL' "
         "dvAspect='DVASPECT_ICON' progId='Package'/>",
         CT_OleObject_State::Type,
         "InitializeElement\nset_progId_Attribute \"Package\"\nset_dvAspect_Attribute DVASPECT_ICON\n"
         "set_oleUpdate_Attribute OLEUPDATE_ONCALL\nset_shapeId_Attribute 1025\nset_r_id_Attribute \"rId3\"\n"
         "FinishAttributes\nFinishChildren\n"},
        {"consolidation: function, a second dataRefs dispatched again, dataRef in table order",
         "<dataConsolidate" + Ns() + r + " function='sum' topLabels='1'><dataRefs count='1'><dataRef r:id='rId2' "
         "sheet='S' ref='A1:B2'/></dataRefs><dataRefs/></dataConsolidate>",
         CT_DataConsolidate_State::Type,
         "InitializeElement\nset_function_Attribute sum\nset_topLabels_Attribute 1\nFinishAttributes\n"
         "GetdataRefsBuilder\nInitializeElement\nset_count_Attribute 1\nFinishAttributes\nGetdataRefBuilder\n"
         "InitializeElement\nset_ref_Attribute \"A1:B2\"\nset_sheet_Attribute \"S\"\nset_r_id_Attribute \"rId2\"\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\nGetdataRefsBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n"},
        {"an ignored error: sqref first, calculatedColumn last",
         "<ignoredError" + Ns() + " calculatedColumn='0' numberStoredAsText='1' sqref='A1:C3'/>",
         CT_IgnoredError_State::Type,
         "InitializeElement\nset_sqref_Attribute \"A1:C3\"\nset_numberStoredAsText_Attribute 1\n"
         "set_calculatedColumn_Attribute 0\nFinishAttributes\nFinishChildren\n"},
        {"a watched cell and a web publishing item skip their child elements",
         "<webPublishItem" + Ns() + " autoRepublish='1' sourceType='pivotTable' divId='d' id='4'><x/></webPublishItem>",
         CT_WebPublishItem_State::Type,
         "InitializeElement\nset_id_Attribute 4\nset_divId_Attribute \"d\"\nset_sourceType_Attribute pivotTable\n"
         "set_autoRepublish_Attribute 1\nFinishAttributes\nFinishChildren\n"},
        {"a protected range: its security descriptor text as a leaf",
         "<protectedRange" + Ns() + " name='R' sqref='A1:B2 D4' password='CC1A'><securityDescriptor>O:WD"
         "</securityDescriptor></protectedRange>",
         CT_ProtectedRange_State::Type,
         "InitializeElement\nset_password_Attribute CC1A\nset_sqref_Attribute \"A1:B2 D4\"\nset_name_Attribute "
         "\"R\"\nFinishAttributes\nSet_securityDescriptor_Leaf \"O:WD\"\nFinishChildren\n"},
        {"page setup in table order: scale unsigned, enumerations by text",
         "<pageSetup" + Ns() + r + " r:id='rId1' errors='NA' orientation='landscape' scale='85' paperSize='9' "
         "fitToHeight='0' cellComments='atEnd'/>",
         CT_PageSetup_State::Type,
         "InitializeElement\nset_paperSize_Attribute 9\nset_scale_Attribute 85\nset_fitToHeight_Attribute 0\n"
         "set_orientation_Attribute landscape\nset_cellComments_Attribute atEnd\nset_errors_Attribute NA\n"
         "set_r_id_Attribute \"rId1\"\nFinishAttributes\nFinishChildren\n"},
        {"the six margins in their order",
         "<pageMargins" + Ns() + " footer='0.3' header='0.3' bottom='0.75' top='0.75' right='0.7' left='0.7'/>",
         CT_PageMargins_State::Type,
         "InitializeElement\nset_left_Attribute 0.700000\nset_right_Attribute 0.700000\nset_top_Attribute 0.750000\n"
         "set_bottom_Attribute 0.750000\nset_header_Attribute 0.300000\nset_footer_Attribute 0.300000\n"
         "FinishAttributes\nFinishChildren\n"},
        {"a custom view: children in document order, both selections dispatched",
         "<customSheetView" + Ns() + " state='veryHidden' guid='{G}' view='pageBreakPreview'><selection "
         "activeCell='B2'/><pane state='frozen'/><selection activeCell='C3'/><rowBreaks count='1'><brk id='4' "
         "man='1' max='16383'/></rowBreaks></customSheetView>",
         CT_CustomSheetView_State::Type,
         "InitializeElement\nset_guid_Attribute \"{G}\"\nset_state_Attribute veryHidden\n"
         "set_view_Attribute pageBreakPreview\nFinishAttributes\nGetselectionBuilder\nInitializeElement\n"
         "set_activeCell_Attribute \"B2\"\nFinishAttributes\nFinishChildren\nGetpaneBuilder\nInitializeElement\n"
         "set_state_Attribute frozen\nFinishAttributes\nFinishChildren\nGetselectionBuilder\nInitializeElement\n"
         "set_activeCell_Attribute \"C3\"\nFinishAttributes\nFinishChildren\nGetrowBreaksBuilder\n"
         "InitializeElement\nset_count_Attribute 1\nFinishAttributes\nGetbrkBuilder\nInitializeElement\n"
         "set_id_Attribute 4\nset_max_Attribute 16383\nset_man_Attribute 1\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nFinishChildren\n"},
    };
    // The expected text comes first in the comparison, so a failure prints it as the expected
    // side.
    for (const Case& c : cases)
    {
        // Names the failing case; the assertion below is the same for all of them.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.journal, Journal(c.xml, c.type));
    }
}

// Reads one sheet whose children stand nearly in reverse and compares the complete text written
// back, so order, values and layout are checked at once. A child added to the input must be placed
// in the expected text by schema order, not where it was inserted.
TEST(SmlSheetObjects, WrittenBackWithTheirIdsAndPasswords)
{
    // Relationship ids come back under r whatever prefix they were read
    // under; passwords as four hexadecimal digits below 0x10000, eight above;
    // header and footer codes keep their ampersands and quotes; breaks under
    // both names; a picture without r:id is not written.
    const std::string rel = std::string(" xmlns:rel='") + kRels + "'";
    // Passwords show the width rule: FFF becomes 0FFF and ffff becomes FFFF, while 10000 is the
    // first value past four digits and becomes 00010000. The count of 3 on tableParts stays
    // although one part is given. The footer ends in a space and so gains xml:space="preserve";
    // the header has no space at its ends and gets none. Apostrophes in an attribute and quotes in
    // text come back as entities. The tablePart uses rel before declaring it in the same tag,
    // which XML allows.
    EXPECT_EQ(Written("<sheetProtection password=\"0FFF\" sheet=\"1\" objects=\"0\"></sheetProtection>\n"
                      "<protectedRanges>\n<protectedRange password=\"FFFF\" sqref=\"A1\" name=\"a\">"
                      "</protectedRange>\n<protectedRange password=\"00010000\" sqref=\"B1\" name=\"b\">"
                      "</protectedRange></protectedRanges>\n<hyperlinks>\n<hyperlink ref=\"A1\" r:id=\"rId1\" "
                      "tooltip=\"t\"></hyperlink>\n<hyperlink ref=\"B1\" location=\"&apos;S 2&apos;!A1\" display=\"x\">"
                      "</hyperlink></hyperlinks>\n<printOptions gridLines=\"1\"></printOptions>\n"
                      "<pageMargins left=\"0.700000\" right=\"0.700000\" top=\"0.750000\" bottom=\"0.750000\" "
                      "header=\"0.300000\" footer=\"0.300000\"></pageMargins>\n<pageSetup paperSize=\"9\" "
                      "orientation=\"landscape\" r:id=\"rId2\"></pageSetup>\n<headerFooter differentFirst=\"1\">\n"
                      "<oddHeader>&amp;L&amp;&quot;Arial,Bold&quot;&amp;12Top</oddHeader>\n"
                      "<firstFooter xml:space=\"preserve\">Page &amp;P </firstFooter></headerFooter>\n"
                      "<rowBreaks count=\"2\" manualBreakCount=\"1\">\n<brk id=\"9\" max=\"16383\" man=\"1\"></brk>"
                      "</rowBreaks>\n<colBreaks count=\"1\">\n<brk id=\"3\" man=\"1\"></brk></colBreaks>\n"
                      "<drawing r:id=\"rId3\"></drawing>\n<legacyDrawing r:id=\"rId4\"></legacyDrawing>\n"
                      "<legacyDrawingHF r:id=\"rId5\"></legacyDrawingHF>\n<oleObjects>\n<oleObject "
                      "progId=\"Package\" dvAspect=\"DVASPECT_CONTENT\" shapeId=\"1025\" r:id=\"rId6\">"
                      "</oleObject></oleObjects>\n<tableParts count=\"3\">\n<tablePart r:id=\"rId8\"></tablePart>"
                      "</tableParts>"),
              RoundTrip(Sheet("<tableParts count='3'><tablePart rel:id='rId8'" + rel + "/></tableParts><picture/>"
                              "<oleObjects><oleObject r:id='rId6' shapeId='1025' dvAspect='DVASPECT_CONTENT' "
                              "progId='Package'/></oleObjects><legacyDrawingHF r:id='rId5'/><legacyDrawing "
                              "r:id='rId4'/><drawing r:id='rId3'/><colBreaks count='1'><brk man='1' id='3'/>"
                              "</colBreaks><rowBreaks manualBreakCount='1' count='2'><brk man='1' max='16383' "
                              "id='9'/></rowBreaks><headerFooter differentFirst='1'><firstFooter>Page &amp;P "
                              "</firstFooter><oddHeader>&amp;L&amp;\"Arial,Bold\"&amp;12Top</oddHeader>"
                              "</headerFooter><pageSetup r:id='rId2' orientation='landscape' paperSize='9'/>"
                              "<pageMargins left='0.7' right='0.7' top='0.75' bottom='0.75' header='0.3' "
                              "footer='0.3'/><printOptions gridLines='1'/><hyperlinks><hyperlink tooltip='t' "
                              "r:id='rId1' ref='A1'/><hyperlink display='x' location=\"'S 2'!A1\" ref='B1'/>"
                              "</hyperlinks><protectedRanges><protectedRange name='a' sqref='A1' "
                              "password='ffff'/><protectedRange name='b' sqref='B1' password='10000'/>"
                              "</protectedRanges><sheetProtection objects='0' sheet='1' password='FFF'/>")));
}

// Works without a written-down expected text: the source journal is compared with the journal of
// the rewritten part, and the rewritten part with its own round trip. The data file must keep at
// least one of each child named below.
TEST(SmlSheetObjects, EveryChildOfAWorksheet)
{
    // One part with all 38 children the binding knows, out of schema order:
    // each is offered to its getter, and the part written back reads the same.
    std::ifstream file(ZV_SOURCE_DIR "/openxml/spreadsheetml/worksheet/tests/data/children.xml");
    // Stops the test here, because an unreadable file would give an empty string and a row of
    // misleading failures further down.
    ASSERT_TRUE(file.good());
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function and not a string. Stream buffer iterators also keep white space, which
    // formatted reading would skip.
    const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string written = RoundTrip(xml);
    // Index 0 is the source and index 1 the part written from it. Both are read as whole worksheet
    // parts, not as single elements with a binding type.
    const std::string journals[] = {ReadSpreadsheetMLPart(xml.data(), xml.size(), SmlPartKind::Worksheet),
                                    ReadSpreadsheetMLPart(written.data(), written.size(), SmlPartKind::Worksheet)};
    // The search text has a newline at both ends, so it matches a whole journal line: "drawing" is
    // found as GetdrawingBuilder, and the line for legacyDrawing or legacyDrawingHF can't stand in
    // for it. Looking in both journals tells a child that was not read from one that was lost in
    // writing. The child's name is added to the message because the position alone says nothing.
    for (const std::string& journal : journals)
        for (const char* child :
             {"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
              "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
              "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks",
              "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks",
              "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing",
              "legacyDrawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"})
            EXPECT_NE(std::string::npos, journal.find("\nGet" + std::string(child) + "Builder\n")) << child;
    // The same lines in another order: as many of each.
    auto sorted = [](const std::string& journal) {
        // Layout lines go first: the writer puts breaks between elements that the source need not
        // have, and these would make the lists differ though the data is the same.
        std::istringstream in(WithoutContents(journal));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Sorting removes the order but keeps duplicates, so the lists are equal just when each
        // line occurs equally often in both. A set would hide the loss of one of two identical
        // setters.
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    // A value changed in writing shows up here too, since the setter lines hold their values.
    // Order is left out because the source is deliberately out of schema order.
    EXPECT_EQ(sorted(journals[0]), sorted(journals[1]));
    // Once in schema order, the text must come back byte for byte. The source itself can't be used
    // for this, as its order changes on the first writing.
    EXPECT_EQ(written, RoundTrip(written));
}

// Enumeration texts are matched in exact case, and the setters that ran earlier in table order
// stay in the journal. The last part tries a password far too long for the eight digits the writer
// uses at most.
TEST(SmlSheetObjects, BadValues)
{
    // The refused texts are wrong in letter case alone, so a reader that ignored case would accept
    // them. `before` holds what ran up to that point: for cellComments='atEnd' errors='na' the
    // first setter is there and the second is not, while function='Sum' is the first attribute and
    // leaves just InitializeElement.
    struct Case { std::string xml; const BindingType& type; std::string before; } cases[] = {
        {"<oleObject" + Ns() + " progId='P' dvAspect='dvaspect_icon'/>", CT_OleObject_State::Type,
         "InitializeElement\nset_progId_Attribute \"P\"\n"},
        {"<dataConsolidate" + Ns() + " function='Sum'/>", CT_DataConsolidate_State::Type, "InitializeElement\n"},
        {"<webPublishItem" + Ns() + " id='1' sourceType='PivotTable'/>", CT_WebPublishItem_State::Type,
         "InitializeElement\nset_id_Attribute 1\n"},
        {"<pageSetup" + Ns() + " paperSize='9' orientation='Landscape'/>", CT_PageSetup_State::Type,
         "InitializeElement\nset_paperSize_Attribute 9\n"},
        {"<pageSetup" + Ns() + " cellComments='atEnd' errors='na'/>", CT_PageSetup_State::Type,
         "InitializeElement\nset_cellComments_Attribute atEnd\n"},
        {"<customSheetView" + Ns() + " guid='{G}' state='Hidden'/>", CT_CustomSheetView_State::Type,
         "InitializeElement\nset_guid_Attribute \"{G}\"\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        // Lives outside the try block, as the handler needs the part gathered before the throw.
        std::string journal;
        try
        {
            // Filled through the pointer, since the return value is lost when the call throws.
            Journal(c.xml, c.type, &journal);
            // Marks a bad text that was accepted; the loop goes on, so the remaining cases are
            // still tried.
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
            // Checks that the throw came at the right attribute: an earlier stop would lack a line
            // and a later one would have too many.
            EXPECT_EQ(c.before, journal);
        }
    }
    // A password of 40 hexadecimal digits: refused or taken as some value,
    // never more.
    try
    {
        // Forty digits are 160 bits. The returned journal is not looked at, because either outcome
        // is accepted; what fails the test is another kind of exception or another code.
        Journal("<sheetProtection" + Ns() + " password='0123456789ABCDEF0123456789ABCDEF01234567'/>",
                CT_SheetProtection_State::Type);
    }
    catch (const CsException& e)
    {
        // Runs just when the value is refused, and then asks for the same code as the enumeration
        // cases above.
        EXPECT_EQ(1, e.m_code);
    }
}

}  // namespace sml_sheet_objects_test
