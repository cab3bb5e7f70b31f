// Conditional formats, data validations, sort states and AutoFilters: rule
// attributes in table order, formulas delivered whole and written as given
// (up to three per rule, formula1 before formula2), filter values as leaves
// at their start tags, a column's filter kind written only through a choice
// object, and bad enumeration texts refused.
#include "openxml/spreadsheetml/SmlWsChoice.h"
#include "openxml/spreadsheetml/SmlWsGenerators.h"
#include "openxml/spreadsheetml/SmlWsStates.h"
#include "openxml/spreadsheetml/SmlWsWriters.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/echo/SmlWsEcho.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"
#include "openxml/spreadsheetml/worksheet/tests/SmlWsTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/WritingState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sml_sheet_rules_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Journal;
using smltest::kRels;
using smltest::Ns;
using smltest::RoundTrip;

namespace {

// Expected texts are compared character by character, so this must match what the writer puts out,
// down to the blank before the closing question mark. It has no line break at its end; the
// expectations add that themselves.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// Answers its formulas one by one, then nothing; counts the questions.
class Rule : public iCT_CfRule_Generator
{
public:
    // Only the pointers are kept, so the texts must outlive the rule; the tests pass literals. The
    // count is a reference because the rule is handed to a writer, and the test keeps no pointer
    // through which to ask it afterwards.
    Rule(std::vector<const wchar_t*> formulas, int& asked) : m_formulas(std::move(formulas)), m_asked(asked) {}
    // Given by number: the expected texts show it as cellIs. Renumbering the enumeration would
    // change the written text and fail the comparison.
    ORX::ObjectOrNothing<ST_CfType::Values> Get_type_Attribute() override { return ST_CfType::Values(1); }
    ORX::ObjectOrNothing<ST_ConditionalFormattingOperator::Values> Get_operator_Attribute() override
    {
        // Shown as between in the expected texts. The type is answered as well, so both attributes
        // appear, type first.
        return ST_ConditionalFormattingOperator::Values(6);
    }
    // Hands out one formula per call and moves on, so the order of the list is the order of the
    // written elements. An empty text in the list is still an answer.
    ORX::ObjectOrNothing<ORX::zvstring> Get_formula_Leaf() override
    {
        // Counted before the list is checked, so the question that gets nothing counts too: with
        // two formulas the third call raises the count to 3 and ends the sequence.
        ++m_asked;
        if (m_next < m_formulas.size())
            return ORX::zvstring(m_formulas[m_next++]);
        // Nothing is not the same as an empty string: this ends the formulas, while an empty
        // string gives a formula element without text.
        return {};
    }

private:
    std::vector<const wchar_t*> m_formulas;
    // Index of the next formula to give. It stops at the size of the list, so asking again after
    // the end still gives nothing.
    std::size_t m_next = 0;
    int& m_asked;
};

// Writes one rule as a document of its own. The count is added to and not reset, so a caller that
// writes twice must set it to zero in between.
std::string WriteRule(std::vector<const wchar_t*> formulas, int& asked)
{
    CT_CfRule_Writer w(new Rule(std::move(formulas), asked));
    return smltest::Write(w, "cfRule");
}

class Validation : public iCT_DataValidation_Generator
{
public:
    // Present but empty, so an element without text is expected. The attribute getters are left as
    // inherited, and the start tag is expected to carry nothing but the namespace.
    ORX::ObjectOrNothing<ORX::zvstring> Get_formula1_Leaf() override { return ORX::zvstring(); }
    // The less-than sign must come out escaped in the element's text; the generator itself gives
    // it raw.
    ORX::ObjectOrNothing<ORX::zvstring> Get_formula2_Leaf() override { return ORX::zvstring(L"A1<B1"); }
};

// A filter kind that writes itself: a top-10 element with one attribute.
class TopTen : public CT_FilterColumn_Choice
{
public:
    // Takes the output handler from the visitor and writes a child element directly, so the choice
    // alone decides which element appears in the column. The column's writer learns nothing about
    // the kind beyond what lands in the output.
    void accept(CT_FilterColumn_Visitor& v) override
    {
        // Lives on the stack only for this call, which is enough because the element is written
        // before the method returns.
        Element writer;
        WriteChild(v.Handler(), writer, ORX::zvstring(L"top10"), false);
    }

private:
    class Element : public WritingState
    {
    public:
        Element() : WritingState(false, 0, 0) {}
        // Produces the start tag and one attribute and no end tag; the closing tag in the expected
        // text is added outside this method.
        void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declare) override
        {
            // The element has to be started first, since an attribute can only be added to a start
            // tag that is still open.
            StartElement(handler, name, declare);
            handler.Generator().SetAttributeL(ORX::zvstring(L"val"), ORX::zvstring(L"5"));
        }
    };
};

class Column : public iCT_FilterColumn_Generator
{
public:
    explicit Column(bool withId) : m_withId(withId) {}
    // Makes a new choice on each call and keeps no pointer to it, so whoever asks receives the
    // object.
    CT_FilterColumn_Choice* Get_CT_FilterColumn_Choice_Generator() override { return new TopTen; }
    // Answers 2 or nothing. This is the column's only attribute, so the flag decides whether
    // anything was written for the column before the choice gets its turn.
    ORX::ObjectOrNothing<unsigned int> Get_colId_Attribute() override
    {
        return m_withId ? ORX::ObjectOrNothing<unsigned int>(2u) : ORX::ObjectOrNothing<unsigned int>();
    }

private:
    bool m_withId;
};

} // namespace

TEST(SmlSheetRules, ReadingAsTheTablesSay)
{
    // Each case names the state that reads its document element, so a lone rule or filter can be
    // read without a worksheet around it. The journal is the expected list of builder calls, one
    // to a line. The type is held by reference and must outlive the table.
    struct Case { const char* what; std::string xml; const BindingType& type; std::string journal; } cases[] = {
        {"a rule in table order; its formula whole though split around an escape",
         "<cfRule" + Ns() + " stdDev='-1' operator='between' priority='-3' dxfId='2' type='cellIs'>"
         "<formula>A1&lt;2</formula><formula>9</formula></cfRule>",
         CT_CfRule_State::Type,
         "InitializeElement\nset_type_Attribute cellIs\nset_dxfId_Attribute 2\nset_priority_Attribute -3\n"
         "set_operator_Attribute between\nset_stdDev_Attribute -1\nFinishAttributes\nSet_formula_Leaf \"A1<2\"\n"
         "Set_formula_Leaf \"9\"\nFinishChildren\n"},
        {"a rule's row flag delivered fourth, after type, dxfId and priority, whatever the document's order",
         "<cfRule" + Ns() + " equalAverage='1' type='expression' formatRow='true' priority='4'/>",
         CT_CfRule_State::Type,
         "InitializeElement\nset_type_Attribute expression\nset_priority_Attribute 4\nset_formatRow_Attribute 1\n"
         "set_equalAverage_Attribute 1\nFinishAttributes\nFinishChildren\n"},
        {"an icon set: its attribute named iconSet; thresholds hold numbers or formulas as text",
         "<iconSet" + Ns() + " reverse='1' iconSet='3Arrows'><cfvo type='percent' val='=$A$1'/><cfvo gte='0' "
         "type='num' val='5'/></iconSet>",
         CT_IconSet_State::Type,
         "InitializeElement\nset_iconSet_Attribute 3Arrows\nset_reverse_Attribute 1\nFinishAttributes\n"
         "GetcfvoBuilder\nInitializeElement\nset_type_Attribute percent\nset_val_Attribute \"=$A$1\"\n"
         "FinishAttributes\nFinishChildren\nGetcfvoBuilder\nInitializeElement\nset_type_Attribute num\n"
         "set_val_Attribute \"5\"\nset_gte_Attribute 0\nFinishAttributes\nFinishChildren\nFinishChildren\n"},
        {"a validation: formula2 before formula1 read in document order; enumerations by text",
         "<dataValidation" + Ns() + " sqref='A1 B2' imeMode='halfHangul' type='textLength' operator='lessThan'>"
         "<formula2>9</formula2><formula1></formula1></dataValidation>",
         CT_DataValidation_State::Type,
         "InitializeElement\nset_type_Attribute textLength\nset_imeMode_Attribute halfHangul\n"
         "set_operator_Attribute lessThan\nset_sqref_Attribute \"A1 B2\"\nFinishAttributes\nSet_formula2_Leaf \"9\"\n"
         "Set_formula1_Leaf \"\"\nFinishChildren\n"},
        {"filter values at their start tags: with val, without, empty; text and elements inside skipped",
         "<filters" + Ns() + " blank='1'><filter val='10'/><filter>x</filter><dateGroupItem year='2024' "
         "dateTimeGrouping='month'/><filter val=''><q/></filter></filters>",
         CT_Filters_State::Type,
         "InitializeElement\nset_blank_Attribute 1\nFinishAttributes\nSet_filter_Leaf \"10\"\n"
         "GetdateGroupItemBuilder\nInitializeElement\nset_year_Attribute 2024\nset_dateTimeGrouping_Attribute month\n"
         "FinishAttributes\nFinishChildren\nSet_filter_Leaf \"\"\nFinishChildren\n"},
        {"a column with two filter kinds: both dispatched in document order",
         "<filterColumn" + Ns() + " colId='1'><top10 val='5' top='0'/><dynamicFilter type='M12'/></filterColumn>",
         CT_FilterColumn_State::Type,
         "InitializeElement\nset_colId_Attribute 1\nFinishAttributes\nGettop10Builder\nInitializeElement\n"
         "set_top_Attribute 0\nset_val_Attribute 5.000000\nFinishAttributes\nFinishChildren\n"
         "GetdynamicFilterBuilder\nInitializeElement\nset_type_Attribute M12\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n"},
        {"a sort state: method none is a value",
         "<sortState" + Ns() + " ref='A1:B9' sortMethod='none'><sortCondition sortBy='cellColor' ref='A1:A9' "
         "dxfId='0'/></sortState>",
         CT_SortState_State::Type,
         "InitializeElement\nset_sortMethod_Attribute none\nset_ref_Attribute \"A1:B9\"\nFinishAttributes\n"
         "GetsortConditionBuilder\nInitializeElement\nset_sortBy_Attribute cellColor\nset_ref_Attribute \"A1:A9\"\n"
         "set_dxfId_Attribute 0\nFinishAttributes\nFinishChildren\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The whole journal is compared, so a missing, extra or moved call fails. In the filters
        // case the filter without val leaves no line at all, while the one with an empty val
        // leaves a leaf call with an empty text.
        EXPECT_EQ(c.journal, Journal(c.xml, c.type));
    }
}

TEST(SmlSheetRules, WrittenBack)
{
    // Formulas written as read, two of a between rule, never with xml:space;
    // formula1 before formula2; a colour scale's thresholds before its
    // colours; a column's filter kind kept whole and written back, its
    // children in the namespace in force (the column's start tag was out
    // before the choice was written).
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // The input gives its blocks in the opposite order to the one expected back: validations,
    // conditional formatting, AutoFilter. Inside them formula2 comes before formula1, and the
    // colours stand on both sides of the thresholds, so a writer that merely repeated the reading
    // order would fail.
    const std::string written = RoundTrip(
        "<worksheet" + Ns() + "><sheetData/><dataValidations count='1'><dataValidation type='whole' "
        "sqref='C1'><formula2> 9 </formula2><formula1>1</formula1></dataValidation></dataValidations>"
        "<conditionalFormatting sqref='A1:A9'><cfRule type='colorScale' priority='2'><colorScale><color "
        "rgb='FFFF0000'/><cfvo type='min'/><cfvo type='max'/><color rgb='FF00FF00'/></colorScale></cfRule>"
        "<cfRule operator='between' type='cellIs' formatRow='1' priority='1' dxfId='0'><formula>A1&lt;2</formula>"
        "<formula>\"x y\"</formula></cfRule></conditionalFormatting><autoFilter ref='A1:B9'><filterColumn "
        "colId='0'><customFilters and='1'><customFilter operator='greaterThan' val='3'/></customFilters>"
        "</filterColumn></autoFilter></worksheet>");
    // Searches for one unbroken stretch, from the AutoFilter to the end of the validations; the
    // root's start tag and the cell table before it are not compared. The rule with priority 2
    // stays ahead of the one with priority 1: rules keep the order read and are not sorted by
    // priority.
    EXPECT_NE(std::string::npos,
              written.find("<autoFilter ref=\"A1:B9\">\n<filterColumn colId=\"0\">\n<customFilters and=\"1\">\n"
                           "<customFilter operator=\"greaterThan\" "
                           "val=\"3\"></customFilter></customFilters>"
                           "</filterColumn></autoFilter>\n<conditionalFormatting sqref=\"A1:A9\">\n"
                           "<cfRule type=\"colorScale\" priority=\"2\">\n<colorScale>\n<cfvo type=\"min\"></cfvo>\n"
                           "<cfvo type=\"max\"></cfvo>\n<color rgb=\"FFFF0000\"></color>\n"
                           "<color rgb=\"FF00FF00\"></color></colorScale></cfRule>\n<cfRule type=\"cellIs\" "
                           "dxfId=\"0\" priority=\"1\" formatRow=\"1\" operator=\"between\">\n<formula>A1&lt;2</formula>\n"
                           "<formula>&quot;x y&quot;</formula></cfRule></conditionalFormatting>\n"
                           "<dataValidations count=\"1\">\n<dataValidation type=\"whole\" sqref=\"C1\">\n"
                           "<formula1>1</formula1>\n<formula2> 9 </formula2></dataValidation></dataValidations>"))
        << written;

    // Typed generators: every formula answered is written, the getter asked
    // after each answer, at most three; an empty formula is an element.
    int asked = 0;
    EXPECT_EQ(kDeclaration + "\n<cfRule" + ns + " type=\"cellIs\" operator=\"between\">\n<formula>1</formula>\n"
                  "<formula>10</formula></cfRule>",
              WriteRule({L"1", L"10"}, asked));
    // Two formulas answered and one question that got nothing.
    EXPECT_EQ(3, asked);
    // The helper only adds to the count, so without this the next check would see 6.
    asked = 0;
    // Four formulas are on offer and the last, 4, must not appear. The first is empty and still
    // takes one of the three places.
    EXPECT_EQ(kDeclaration + "\n<cfRule" + ns + " type=\"cellIs\" operator=\"between\">\n<formula></formula>\n"
                  "<formula>2</formula>\n<formula>3</formula></cfRule>",
              WriteRule({L"", L"2", L"3", L"4"}, asked));
    // The same number as before for another reason: the writer stops after its third answer and
    // does not ask a fourth time.
    EXPECT_EQ(3, asked);
    CT_DataValidation_Writer validation(new Validation);
    EXPECT_EQ(kDeclaration + "\n<dataValidation" + ns + ">\n<formula1></formula1>\n<formula2>A1&lt;B1</formula2>"
                  "</dataValidation>",
              smltest::Write(validation, "dataValidation"));

    // The choice object writes the column's one filter kind: after the start
    // tag when the column had an attribute, else starting the column first.
    for (bool withId : {true, false})
    {
        CT_FilterColumn_Writer column(new Column(withId));
        EXPECT_EQ(kDeclaration + "\n<filterColumn" + ns + (withId ? " colId=\"2\"" : "") +
                      ">\n<top10 val=\"5\"></top10></filterColumn>",
                  smltest::Write(column, "filterColumn"));
    }
}

TEST(SmlSheetRules, BadInput)
{
    // The third member is the journal up to the refusal. Attributes arrive in table order, so in
    // the first case the good type is already delivered when Between, with a capital, is refused;
    // a bad type leaves only the initializing call. The text none is refused for sortBy although
    // sortMethod takes it in the reading test.
    struct Case { std::string xml; const BindingType& type; std::string before; } cases[] = {
        {"<cfRule" + Ns() + " type='cellIs' operator='Between'/>", CT_CfRule_State::Type,
         "InitializeElement\nset_type_Attribute cellIs\n"},
        {"<cfRule" + Ns() + " type='nothing'/>", CT_CfRule_State::Type, "InitializeElement\n"},
        {"<cfvo" + Ns() + " type='num' gte='yes'/>", CT_Cfvo_State::Type, "InitializeElement\nset_type_Attribute num\n"},
        {"<sortCondition" + Ns() + " sortBy='none'/>", CT_SortCondition_State::Type, "InitializeElement\n"},
        {"<dynamicFilter" + Ns() + " type='q1'/>", CT_DynamicFilter_State::Type, "InitializeElement\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        std::string journal;
        try
        {
            // The journal goes to a string of the test's own, because an exception leaves no
            // return value to look at.
            Journal(c.xml, c.type, &journal);
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
            // An exact match, so it also proves that FinishAttributes was not called after the
            // refusal.
            EXPECT_EQ(c.before, journal);
        }
    }
    // Many rules in one range read one after another.
    std::string many = "<conditionalFormatting" + Ns() + " sqref='A1'>";
    // Siblings and not nested elements: the part grows long while its depth stays the same, which
    // tests repetition apart from any limit on nesting.
    for (int i = 0; i < 50000; ++i)
        many += "<cfRule type='expression' priority='1'><formula>A1</formula></cfRule>";
    many += "</conditionalFormatting>";
    const std::string journal = Journal(many, CT_ConditionalFormatting_State::Type);
    std::size_t rules = 0;
    // Counts the calls by name. Starting one past the last match finds the next one, and the name
    // cannot overlap itself, so each call counts once.
    for (std::size_t at = journal.find("GetcfRuleBuilder"); at != std::string::npos;
         at = journal.find("GetcfRuleBuilder", at + 1))
        ++rules;
    EXPECT_EQ(50000u, rules);
}

}  // namespace sml_sheet_rules_test
