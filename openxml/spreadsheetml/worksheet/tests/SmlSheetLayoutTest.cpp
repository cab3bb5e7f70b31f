// Sheet properties, dimension, format defaults, columns, merged ranges, views
// with panes and selections, and pivot selections: attributes in table order
// whatever the document order, children in document order on reading and in
// schema order on writing, false flags and counts written as given, and bad
// enumeration texts or values refused after the earlier setters.
#include "openxml/spreadsheetml/SmlWsGenerators.h"
#include "openxml/spreadsheetml/SmlWsStates.h"
#include "openxml/spreadsheetml/SmlWsWriters.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/echo/SmlWsEcho.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"
#include "openxml/spreadsheetml/worksheet/tests/SmlWsTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_sheet_layout_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Journal;
using smltest::kRels;
using smltest::Ns;
using smltest::RoundTrip;

namespace {

// Expected at the head of written text. It has no newline of its own: the break after it belongs
// to the root element, so a writer that writes no element leaves this text alone.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// Puts the children ahead of the cell table whatever their place in the schema. Children that
// belong after it, such as mergeCells, are therefore read too early, and the expected text shows
// them moved behind sheetData.
std::string Sheet(const std::string& children)
{
    // The r prefix has to be bound here, since the pivot selection passed in later uses r:id
    // without declaring it. Input uses single quotes and output double ones, so an expected string
    // can't be pasted in as input by mistake.
    return "<worksheet" + Ns() + " xmlns:r='" + kRels + "'>" + children + "<sheetData/></worksheet>";
}

// What RoundTrip writes for a sheet of these children (given in schema
// order, as written), those before the cell table and those after it.
std::string Written(const std::string& before, const std::string& after = "")
{
    // The newlines are split between this helper and its callers. A break is added on both sides
    // of `before`, so it must be non-empty and carry none at its ends; `after` must bring its own
    // leading break, as "\n<sheetCalcPr" does. No break stands before a closing tag that follows a
    // child.
    return kDeclaration + "\n<worksheet xmlns=\"" + smltest::kMain + "\" xmlns:r=\"" + kRels + "\">\n" + before +
           "\n<sheetData></sheetData>" + after + "</worksheet>";
}

// Answers ySplit and state and leaves the other attributes to the base class, which gives nothing
// for them: the expected pane element carries these two alone.
class Pane : public iCT_Pane_Generator
{
public:
    // Takes a plain int so that a test can also ask for a state that has no enumerator.
    explicit Pane(int state) : m_state(state) {}
    ORX::ObjectOrNothing<double> Get_ySplit_Attribute() override { return 2.0; }
    ORX::ObjectOrNothing<ST_PaneState::Values> Get_state_Attribute() override
    {
        // The number goes to the writer unchecked, which leaves the refusal to the writer: 2 comes
        // out as frozenSplit, while 3 must make it throw.
        return static_cast<ST_PaneState::Values>(m_state);
    }

private:
    int m_state;
};

// Counterpart of the pane class for the selection's enumeration: 3 comes out as topLeft and 4 is
// the first number without a text.
class Selection : public iCT_Selection_Generator
{
public:
    explicit Selection(int pane) : m_pane(pane) {}
    ORX::ObjectOrNothing<ST_Pane::Values> Get_pane_Attribute() override { return static_cast<ST_Pane::Values>(m_pane); }

private:
    int m_pane;
};

// A view whose pane state and selection pane are given as numbers; it answers
// its selections before its pane is asked for, and a false flag.
class View : public iCT_SheetView_Generator
{
public:
    View(int state, int pane) : m_state(state), m_pane(pane) {}
    // Unlike the selections there is no counter, so this getter has no null answer. It suits a
    // child that is asked for once, not one that is asked for until null.
    iCT_Pane_Generator* Get_pane_Generator() override { return new Pane(m_state); }
    iCT_Selection_Generator* Get_selection_Generator() override
    {
        // The counter is compared before it is raised: calls one and two see 0 and 1 and hand out
        // a selection, call three sees 2 and returns null, which ends the list. Without that null
        // a repeated child would have no end.
        return m_selections++ < 2 ? new Selection(m_pane) : nullptr;
    }
    // An answered false differs from no answer: it must appear as showGridLines="0", whereas an
    // unanswered flag leaves no attribute.
    ORX::ObjectOrNothing<bool> Get_showGridLines_Attribute() override { return false; }

private:
    int m_state, m_pane;
    // Used up by one writing: the same view written again would have no selections left, so a new
    // view is needed per write.
    int m_selections = 0;
};

// Writes a fresh view and returns the text. An exception from the writer is not caught here, since
// the test for values outside the tables relies on it reaching the caller.
std::string WriteView(int state, int pane)
{
    CT_SheetView_Writer w(new View(state, pane));
    return smltest::Write(w, "sheetView");
}

class Range : public iCT_MergeCell_Generator
{
public:
    ORX::ObjectOrNothing<ORX::zvstring> Get_ref_Attribute() override { return ORX::zvstring(L"A1:B1"); }
};

// Three children against a stated count of 7: a writer that counted the children itself would
// write 3 and fail the comparison.
class Merged : public iCT_MergeCells_Generator
{
public:
    // Hands out a range while the old counter value is 0, 1 or 2, then null at 3.
    iCT_MergeCell_Generator* Get_mergeCell_Generator() override { return m_given++ < 3 ? new Range : nullptr; }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return 7u; }

private:
    int m_given = 0;
};

} // namespace

// Reads each element as a root of its own, with the binding type of that element, and compares the
// entire journal. A setter that is missing, added or moved therefore fails the case, not just a
// wrong value.
TEST(SmlSheetLayout, ReadingAsTheTablesSay)
{
    // Binds another prefix to the same namespace address as r, so a reader that matched the
    // literal text "r:id" would miss the attribute.
    const std::string rel = std::string(" xmlns:rel='") + kRels + "'";
    // A journal runs InitializeElement, a line for each attribute present, FinishAttributes, then
    // per child a Get...Builder line with the child's own journal nested behind it, and
    // FinishChildren. In the first case codeName, filterMode, syncHorizontal arrive in that order,
    // but syncHorizontal is set first. The unknown x is dropped with its content: its tabColor
    // FF000000 leaves no line, while the sibling FFFF0000 does.
    struct Case { const char* what; std::string xml; const BindingType& type; std::string journal; } cases[] = {
        {"sheet properties in table order; children in document order; another child skipped",
         "<sheetPr" + Ns() + " codeName='Sheet1' filterMode='1' syncHorizontal='0'><pageSetUpPr fitToPage='1'/>"
         "<x><tabColor rgb='FF000000'/></x><tabColor rgb='FFFF0000'/><outlinePr summaryRight='0' applyStyles='1'/>"
         "</sheetPr>",
         CT_SheetPr_State::Type,
         "InitializeElement\nset_syncHorizontal_Attribute 0\nset_codeName_Attribute \"Sheet1\"\n"
         "set_filterMode_Attribute 1\nFinishAttributes\nGetpageSetUpPrBuilder\nInitializeElement\n"
         "set_fitToPage_Attribute 1\nFinishAttributes\nFinishChildren\nGettabColorBuilder\nInitializeElement\n"
         "set_rgb_Attribute FFFF0000\nFinishAttributes\nFinishChildren\nGetoutlinePrBuilder\nInitializeElement\n"
         "set_applyStyles_Attribute 1\nset_summaryRight_Attribute 0\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n"},
        {"a column run: min 0 and max 16384 pass, width a double, outline level unchecked",
         "<col" + Ns() + " customWidth='1' style='3' width='12.5' max='16384' min='0' outlineLevel='300'/>",
         CT_Col_State::Type,
         "InitializeElement\nset_min_Attribute 0\nset_max_Attribute 16384\nset_width_Attribute 12.500000\n"
         "set_style_Attribute 3\nset_customWidth_Attribute 1\nset_outlineLevel_Attribute 300\nFinishAttributes\n"
         "FinishChildren\n"},
        {"merged ranges: count as it comes, ref raw",
         "<mergeCells" + Ns() + " count='5'><mergeCell ref='A1:B2'/><mergeCell ref=''/></mergeCells>",
         CT_MergeCells_State::Type,
         "InitializeElement\nset_count_Attribute 5\nFinishAttributes\nGetmergeCellBuilder\nInitializeElement\n"
         "set_ref_Attribute \"A1:B2\"\nFinishAttributes\nFinishChildren\nGetmergeCellBuilder\nInitializeElement\n"
         "set_ref_Attribute \"\"\nFinishAttributes\nFinishChildren\nFinishChildren\n"},
        {"a view: pane after its selection, read in document order; enumerations by text",
         "<sheetView" + Ns() + " workbookViewId='0' view='pageLayout' tabSelected='1'><selection sqref='A1 B2:C3' "
         "pane='bottomLeft'/><pane state='frozenSplit' activePane='topRight' ySplit='2.5'/></sheetView>",
         CT_SheetView_State::Type,
         "InitializeElement\nset_tabSelected_Attribute 1\nset_view_Attribute pageLayout\n"
         "set_workbookViewId_Attribute 0\nFinishAttributes\nGetselectionBuilder\nInitializeElement\n"
         "set_pane_Attribute bottomLeft\nset_sqref_Attribute \"A1 B2:C3\"\nFinishAttributes\nFinishChildren\n"
         "GetpaneBuilder\nInitializeElement\nset_ySplit_Attribute 2.500000\nset_activePane_Attribute topRight\n"
         "set_state_Attribute frozenSplit\nFinishAttributes\nFinishChildren\nFinishChildren\n"},
        {"a pivot selection: r:id under another prefix of the relationships namespace, a negative field, x with v",
         "<pivotSelection" + Ns() + rel + " rel:id='rId2' axis='axisCol' pane='topLeft'><pivotArea field='-2' "
         "type='topEnd'><references count='9'><reference field='4'><x v='3'/></reference></references>"
         "</pivotArea></pivotSelection>",
         CT_PivotSelection_State::Type,
         "InitializeElement\nset_pane_Attribute topLeft\nset_axis_Attribute axisCol\nset_r_id_Attribute \"rId2\"\n"
         "FinishAttributes\nGetpivotAreaBuilder\nInitializeElement\nset_field_Attribute -2\n"
         "set_type_Attribute topEnd\nFinishAttributes\nGetreferencesBuilder\nInitializeElement\n"
         "set_count_Attribute 9\nFinishAttributes\nGetreferenceBuilder\nInitializeElement\nset_field_Attribute 4\n"
         "FinishAttributes\nGetxBuilder\nInitializeElement\nset_v_Attribute 3\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\nFinishChildren\nFinishChildren\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        // The cases share one assertion, so this text is what tells which of them failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.journal, Journal(c.xml, c.type));
    }
}

// Covers writing from two sides: parts read and written back, where the order must be put right
// and values kept, and generators written directly, where no reader has had a chance to tidy the
// data. Repeated children keep their order among themselves: the column from 2 to 4 stays ahead of
// column 5.
TEST(SmlSheetLayout, WrittenInSchemaOrderWithValuesAsGiven)
{
    // Read out of order, written in schema order: sheet properties before
    // the dimension and views, the pane before the selections, the tab colour
    // before the outline settings; a false flag is written, doubles exactly.
    EXPECT_EQ(Written("<sheetPr published=\"0\" codeName=\"S\">\n<tabColor rgb=\"FF00FF00\"></tabColor>\n"
                      "<outlinePr summaryBelow=\"0\"></outlinePr>\n<pageSetUpPr fitToPage=\"1\"></pageSetUpPr>"
                      "</sheetPr>\n<dimension ref=\"A1:C9\"></dimension>\n<sheetViews>\n"
                      "<sheetView tabSelected=\"1\" workbookViewId=\"0\">\n"
                      "<pane xSplit=\"1.000000\" ySplit=\"2.500000\" topLeftCell=\"B3\" activePane=\"bottomRight\" "
                      "state=\"frozen\"></pane>\n<selection pane=\"topRight\" activeCell=\"B1\"></selection>\n"
                      "<selection pane=\"bottomRight\" sqref=\"B3 D4:E5\"></selection></sheetView></sheetViews>\n"
                      "<sheetFormatPr defaultRowHeight=\"15.000000\" outlineLevelCol=\"2\"></sheetFormatPr>\n"
                      "<cols>\n<col min=\"2\" max=\"4\" width=\"12.500000\" hidden=\"0\"></col>\n"
                      "<col min=\"5\" max=\"5\" outlineLevel=\"1\" collapsed=\"1\"></col></cols>",
                      "\n<sheetCalcPr fullCalcOnLoad=\"1\"></sheetCalcPr>\n<mergeCells count=\"5\">\n"
                      "<mergeCell ref=\"A1:B2\"></mergeCell></mergeCells>"),
              RoundTrip(Sheet("<mergeCells count='5'><mergeCell ref='A1:B2'/></mergeCells>"
                              "<sheetCalcPr fullCalcOnLoad='1'/><cols><col hidden='0' width='12.5' max='4' min='2'/>"
                              "<col min='5' max='5' collapsed='1' outlineLevel='1'/></cols>"
                              "<sheetFormatPr outlineLevelCol='2' defaultRowHeight='15'/><sheetViews>"
                              "<sheetView workbookViewId='0' tabSelected='1'><selection activeCell='B1' "
                              "pane='topRight'/><selection sqref='B3 D4:E5' pane='bottomRight'/><pane "
                              "state='frozen' activePane='bottomRight' topLeftCell='B3' ySplit='2.5' xSplit='1'/>"
                              "</sheetView></sheetViews><dimension ref='A1:C9'/><sheetPr codeName='S' "
                              "published='0'><pageSetUpPr fitToPage='1'/><outlinePr summaryBelow='0'/>"
                              "<tabColor rgb='FF00FF00'/></sheetPr>")));

    // A pivot selection keeps its relationship id under r and its references.
    EXPECT_EQ(Written("<sheetViews>\n<sheetView workbookViewId=\"0\">\n<pivotSelection pane=\"bottomRight\" "
                      "showHeader=\"1\" axis=\"axisRow\" activeRow=\"3\" r:id=\"rId1\">\n<pivotArea field=\"-2\" "
                      "type=\"data\" dataOnly=\"0\">\n<references count=\"2\">\n<reference field=\"0\" count=\"1\" "
                      "sumSubtotal=\"1\">\n<x v=\"1\"></x></reference></references></pivotArea></pivotSelection>"
                      "</sheetView></sheetViews>"),
              RoundTrip(Sheet("<sheetViews><sheetView workbookViewId='0'><pivotSelection r:id='rId1' "
                              "activeRow='3' axis='axisRow' showHeader='1' pane='bottomRight'><pivotArea "
                              "dataOnly='0' type='data' field='-2'><references count='2'><reference "
                              "sumSubtotal='1' count='1' field='0'><x v='1'/></reference></references>"
                              "</pivotArea></pivotSelection></sheetView></sheetViews>")));

    // Typed generators: count as given with three children; the pane written
    // before the selections the view gave first; nothing answered, no element.
    CT_MergeCells_Writer merged(new Merged);
    // An element written alone is the root, so it carries the main namespace itself, and no r
    // prefix is expected since nothing here uses one.
    EXPECT_EQ(kDeclaration + "\n<mergeCells xmlns=\"" + smltest::kMain + "\" count=\"7\">\n<mergeCell ref=\"A1:B1\">"
                  "</mergeCell>\n<mergeCell ref=\"A1:B1\"></mergeCell>\n<mergeCell ref=\"A1:B1\"></mergeCell>"
                  "</mergeCells>",
              smltest::Write(merged, "mergeCells"));
    // State 2 and pane 3 are the last entries of their tables. The next number up in either is
    // used below as a value to be refused, so a new enumerator means changing both tests.
    EXPECT_EQ(kDeclaration + "\n<sheetView xmlns=\"" + smltest::kMain + "\" showGridLines=\"0\">\n"
                  "<pane ySplit=\"2.000000\" state=\"frozenSplit\"></pane>\n<selection pane=\"topLeft\"></selection>\n"
                  "<selection pane=\"topLeft\"></selection></sheetView>",
              WriteView(2, 3));
    // The base generator is used as it is: its defaults answer neither attributes nor children.
    CT_Cols_Writer none(new iCT_Cols_Generator);
    EXPECT_EQ(kDeclaration, smltest::Write(none, "cols"));
}

// Three things are held together: the exception, its code, and how far the element had got. In the
// first case state stands first in the document, yet xSplit is already set when state fails, so
// the setters run in table order.
TEST(SmlSheetLayout, BadEnumerationsStopAfterTheEarlierSetters)
{
    // `before` ends at the last setter that ran, with no FinishAttributes, because the throw comes
    // during the attributes. Texts must match in exact case, so Frozen is refused; tabSelected='2'
    // shows that a flag with a bad text stops in the same way.
    struct Case { std::string xml; const BindingType& type; std::string before; } cases[] = {
        {"<pane" + Ns() + " state='Frozen' xSplit='1'/>", CT_Pane_State::Type,
         "InitializeElement\nset_xSplit_Attribute 1.000000\n"},
        {"<pane" + Ns() + " activePane='top' topLeftCell='A2'/>", CT_Pane_State::Type,
         "InitializeElement\nset_topLeftCell_Attribute \"A2\"\n"},
        {"<sheetView" + Ns() + " tabSelected='2' showZeros='0'/>", CT_SheetView_State::Type,
         "InitializeElement\nset_showZeros_Attribute 0\n"},
        {"<sheetView" + Ns() + " view='Normal'/>", CT_SheetView_State::Type, "InitializeElement\n"},
        {"<pivotArea" + Ns() + " axis='axisrow' field='1'/>", CT_PivotArea_State::Type,
         "InitializeElement\nset_field_Attribute 1\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        // Declared outside the try block so that the lines gathered before the throw can still be
        // read in the handler.
        std::string journal;
        try
        {
            // The journal goes through the pointer because a call that throws returns nothing.
            Journal(c.xml, c.type, &journal);
            // Reached when the bad text was accepted. Without this line such a case would pass
            // unnoticed.
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
            EXPECT_EQ(c.before, journal);
        }
    }
    // A value outside the table on writing throws: 3, the first pane state
    // past the table, and 4, the first pane past it.
    const int badValues[][2] = {{3, 0}, {0, 4}};
    // One number is bad per pair and the other is valid. {3, 0} must fail on the pane's state; {0,
    // 4} must get past a valid pane and fail on the selection.
    for (const auto& b : badValues)
    {
        try
        {
            // The returned text is dropped, as the throw alone is being tested.
            WriteView(b[0], b[1]);
            ADD_FAILURE() << "written: state " << b[0] << ", pane " << b[1];
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
    }
}

}  // namespace sml_sheet_layout_test
