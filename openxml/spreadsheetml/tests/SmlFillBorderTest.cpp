// Fills and borders: reading does not enforce the fill's choice, sides are
// written in one fixed order, gradients are written back, and every entry of
// a positional table keeps its place.
#include "openxml/spreadsheetml/SmlChoice.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_fill_border_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
// The journal's opening for an element that sets no attribute; the fill cases start with it.
const std::string kOpen = "InitializeElement\nFinishAttributes\n";

// Refusals have to be in the context before the call. The builder count is checked for each
// caller.
std::string Journal(const std::string& xml, const BindingType& type, EchoContext& context)
{
    EchoTree tree;
    smltest::Read(xml, type, context, tree);
    EXPECT_EQ(0, context.liveBuilders);
    return context.journal;
}

// Reads into a tree and writes the document element from it while the tree is still in scope. The
// writer class depends on the element, so it comes in as a function, and that function must fit
// the given type. The name is used for the output only; the input carries its own.
std::string WrittenBack(const std::string& xml, const BindingType& type, const char* name,
                        std::string (*write)(const EchoTree&, const char*))
{
    EchoContext context;
    EchoTree tree;
    smltest::Read(xml, type, context, tree);
    return write(tree.Children().at(0).Node(), name);
}

std::string WriteFills(const EchoTree& n, const char* name)
{
    CT_Fills_Writer w(EchoGeneratorCT_Fills(n));
    return smltest::Write(w, name);
}

std::string WriteBorder(const EchoTree& n, const char* name)
{
    CT_Border_Writer w(EchoGeneratorCT_Border(n));
    return smltest::Write(w, name);
}

// A table of borders whose first entry gives nothing at all.
class Side : public iCT_BorderPr_Generator
{
public:
    // A fixed style is enough: the test has to see merely that a side was written, and where.
    ORX::ObjectOrNothing<ST_BorderStyle::Values> Get_style_Attribute() override { return ST_BorderStyle::thick; }
};

class Border : public iCT_Border_Generator
{
public:
    // Set by Borders after construction; true withholds even the top side, so the border has
    // nothing to write.
    bool empty = false;
    iCT_BorderPr_Generator* Get_top_Generator() override { return empty ? nullptr : new Side; }
};

class Borders : public iCT_Borders_Generator
{
public:
    int next = 0;
    int alive = 0;
    // Gives two borders and then null, which ends the table.
    iCT_Border_Generator* Get_border_Generator() override
    {
        if (next == 2)
            return nullptr;
        Border* b = new Border;
        // The comparison uses next before it is raised. The first call sees 0 and makes an empty
        // border, the second sees 1 and makes one with a top side, and next is then 2.
        b->empty = next++ == 0;
        return b;
    }
};

class Fill : public iCT_Fill_Generator
{
public:
    // A null choice means that neither a pattern nor a gradient is given.
    CT_Fill_Choice* Get_CT_Fill_Choice_Generator() override { return nullptr; }
};

class Fills : public iCT_Fills_Generator
{
public:
    // Makes the generator give exactly one fill: the first call sets it, and the next call ends
    // the list.
    bool given = false;
    iCT_Fill_Generator* Get_fill_Generator() override
    {
        if (given)
            return nullptr;
        given = true;
        return new Fill;
    }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return 1u; }
};

} // namespace

TEST(SmlFills, ReadingTakesEveryAlternativeInDocumentOrder)
{
    // The complete journal of one solid pattern. It is used twice in the first case because both
    // patterns must be delivered, one on each side of the gradient.
    const std::string pattern = "GetpatternFillBuilder\nInitializeElement\nset_patternType_Attribute solid\n"
                                "FinishAttributes\nFinishChildren\n";
    // The unknown element at the end of the first fill leaves no line. In the second case the
    // refused gradient leaves only its getter's line, so its type attribute and its stop are not
    // delivered, and reading goes on with the pattern.
    struct Case { const char* what; std::string xml; const char* refused; std::string journal; } cases[] = {
        {"pattern and gradient, and two patterns, all delivered",
         "<fill" + Ns() + "><patternFill patternType='solid'/><gradientFill degree='90'><stop position='0'>"
                          "<color theme='1'/></stop><stop position='1'><color theme='4'/></stop></gradientFill>"
                          "<patternFill patternType='solid'/><other/></fill>",
         nullptr,
         kOpen + pattern + "GetgradientFillBuilder\nInitializeElement\nset_degree_Attribute 90.000000\n"
                           "FinishAttributes\nGetstopBuilder\nInitializeElement\nset_position_Attribute 0.000000\n"
                           "FinishAttributes\nGetcolorBuilder\nInitializeElement\nset_theme_Attribute 1\n"
                           "FinishAttributes\nFinishChildren\nFinishChildren\nGetstopBuilder\nInitializeElement\n"
                           "set_position_Attribute 1.000000\nFinishAttributes\nGetcolorBuilder\nInitializeElement\n"
                           "set_theme_Attribute 4\nFinishAttributes\nFinishChildren\nFinishChildren\n"
                           "FinishChildren\n" +
             pattern + "FinishChildren\n"},
        {"a refused gradient is skipped with its stops; the pattern after it is read",
         "<fill" + Ns() + "><gradientFill type='path'><stop position='0'><color theme='1'/></stop></gradientFill>"
                          "<patternFill patternType='solid'><fgColor rgb='FFFF0000'/><x/></patternFill></fill>",
         "GetgradientFillBuilder",
         kOpen + "GetgradientFillBuilder\nGetpatternFillBuilder\nInitializeElement\n"
                 "set_patternType_Attribute solid\nFinishAttributes\nGetfgColorBuilder\nInitializeElement\n"
                 "set_rgb_Attribute FFFF0000\nFinishAttributes\nFinishChildren\nFinishChildren\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EchoContext context;
        // Null means that the case refuses nothing; a null pointer must not be turned into a
        // string for the set.
        if (c.refused)
            context.refusedGetters.insert(c.refused);
        EXPECT_EQ(c.journal, Journal(c.xml, CT_Fill_State::Type, context));
    }
}

// The input has four fills under count='3', and the output keeps both: the count is carried
// through as read, not worked out from the entries. In the gradient, type is written before left
// although it was read after it, and 0.5 comes back as 0.500000.
TEST(SmlFills, WritingKeepsGradientsAndEveryEntry)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // The chosen alternative stays even when it holds nothing (an empty
    // patternFill is a fill of its own to readers).
    EXPECT_EQ(kDeclaration + "\n<fills" + ns + " count=\"3\">\n<fill>\n<gradientFill type=\"path\" left=\"0.500000\">"
              "\n<stop position=\"0.000000\">\n<color theme=\"1\"></color></stop>\n<stop position=\"1.000000\">"
              "\n<color rgb=\"FF4472C4\"></color></stop></gradientFill></fill>\n<fill></fill>\n<fill>"
              "\n<patternFill patternType=\"darkGrid\">\n<fgColor indexed=\"10\"></fgColor></patternFill></fill>"
              "\n<fill>\n<patternFill></patternFill></fill></fills>",
              WrittenBack("<fills" + Ns() + " count='3'><fill><gradientFill left='0.5' type='path'>"
                          "<stop position='0'><color theme='1'/></stop><stop position='1'><color rgb='FF4472C4'/>"
                          "</stop></gradientFill></fill><fill/><fill><patternFill patternType='darkGrid'>"
                          "<fgColor indexed='10'/></patternFill></fill><fill><patternFill/></fill></fills>",
                          CT_Fills_State::Type, "fills", WriteFills));
    // A fill whose generator gives no alternative still holds its place.
    CT_Fills_Writer w(new Fills);
    // The fill is written although it has neither attribute nor child. Cells refer to fills
    // through their position, so a dropped entry would shift those behind it. The count comes from
    // the generator's own getter.
    EXPECT_EQ(kDeclaration + "\n<fills" + ns + " count=\"1\">\n<fill></fill></fills>", smltest::Write(w, "fills"));
}

// The left side is read from another namespace by its local name and written in the main one.
// Flags written as words return as digits: true becomes 1 and false becomes 0. The vertical side,
// absent from the input, stays absent, while the empty top side is kept.
TEST(SmlBorders, SidesInFixedOrderAndEveryEntryKept)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // Read in any order and namespace; written flags first, then the sides
    // left, right, top, bottom, diagonal, vertical, horizontal. A side read
    // with nothing in it comes back empty, as current writers write the
    // sides of their default border.
    EXPECT_EQ(kDeclaration + "\n<border" + ns + " diagonalUp=\"1\" outline=\"0\">\n<left style=\"thin\"></left>"
              "\n<right style=\"mediumDashDotDot\"></right>\n<top></top>\n<bottom>\n<color auto=\"1\"></color></bottom>"
              "\n<diagonal style=\"hair\"></diagonal>\n<horizontal style=\"double\"></horizontal></border>",
              WrittenBack("<border" + Ns() + " outline='false' diagonalUp='true'><horizontal style='double'/>"
                          "<diagonal style='hair'/><top/><bottom><color auto='1'/></bottom>"
                          "<x:left xmlns:x='urn:x' style='thin'/><right style='mediumDashDotDot'/></border>",
                          CT_Border_State::Type, "border", WriteBorder));
    CT_Borders_Writer w(new Borders);
    // The empty first border must hold position 0 so that the one with the thick top stays at
    // position 1. No count is written, since the generator does not supply one.
    EXPECT_EQ(kDeclaration + "\n<borders" + ns + ">\n<border></border>\n<border>\n<top style=\"thick\"></top>"
              "</border></borders>",
              smltest::Write(w, "borders"));
}

TEST(SmlFillsBorders, BadValuesStopAfterTheEarlierSetters)
{
    // The setters seen before the failure show the order of conversion. In the border diagonalUp
    // comes before outline, so it is delivered and then outline stops the parse. In the gradient
    // type is converted before degree, so degree is not delivered although it stands first in the
    // document.
    struct Case { std::string xml; const BindingType& type; std::string journal; } cases[] = {
        {"<patternFill" + Ns() + " patternType='Solid'/>", CT_PatternFill_State::Type, "InitializeElement\n"},
        {"<borderPr" + Ns() + " style='hairline'/>", CT_BorderPr_State::Type, "InitializeElement\n"},
        {"<border" + Ns() + " diagonalUp='1' outline='yes'/>", CT_Border_State::Type,
         "InitializeElement\nset_diagonalUp_Attribute 1\n"},
        {"<gradientFill" + Ns() + " degree='45' type='radial'/>", CT_GradientFill_State::Type, "InitializeElement\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        // Outside the try block, because both the journal and the builder count are checked after
        // the exception.
        EchoContext context;
        EchoTree tree;
        try
        {
            smltest::Read(c.xml, c.type, context, tree);
            // Records the failure without leaving the loop, so the other cases still run.
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
        EXPECT_EQ(c.journal, context.journal);
        // Holds after an aborted parse too: the builder whose attribute failed must have been
        // released.
        EXPECT_EQ(0, context.liveBuilders);
    }
}

}  // namespace sml_fill_border_test
