// Cell formats: thirteen attributes in table order, children in any order on
// reading and in one order on writing, the one signed alignment value, and
// every format of a table kept in its place.
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_cell_format_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

// The line break after the declaration is not part of this text; each expected document adds it
// itself.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// Reads one element and returns its journal, also checking that no builder outlived the read. The
// context comes from the caller, so that getters can be refused beforehand. The check is an EXPECT
// because a fatal ASSERT cannot be used in a function that returns a value.
std::string Journal(const std::string& xml, const BindingType& type, EchoContext& context)
{
    EchoTree tree;
    smltest::Read(xml, type, context, tree);
    EXPECT_EQ(0, context.liveBuilders);
    return context.journal;
}

// Gives the next format only while the previous one is gone, so at most two
// generators of the table are alive; the first format gives nothing.
class Format : public iCT_Xf_Generator
{
public:
    // Counts itself in a counter that belongs to the Formats object, which must therefore outlive
    // every Format it hands out.
    Format(int& alive, bool empty) : m_alive(alive), m_empty(empty) { ++m_alive; }
    ~Format() override { --m_alive; }
    ORX::ObjectOrNothing<unsigned int> Get_fontId_Attribute() override
    {
        // An empty result means the attribute is absent, not zero: the first format is written as
        // a bare xf element, which must still appear.
        return m_empty ? ORX::ObjectOrNothing<unsigned int>() : ORX::ObjectOrNothing<unsigned int>(3u);
    }

private:
    int& m_alive;
    bool m_empty;
};

// Hands out three formats and then null, which ends the table, while counting the calls and the
// formats alive. It keeps no pointer to what it returns; whoever asked must delete it.
class Formats : public iCT_CellXfs_Generator
{
public:
    int next = 0, alive = 0, most = 0, asked = 0;
    iCT_Xf_Generator* Get_xf_Generator() override
    {
        ++asked;
        if (next == 3)
            return nullptr;
        // The comparison uses the value before the increment: the first call sees 0 and makes the
        // empty format, the next two see 1 and 2 and make formats with fontId 3.
        Format* f = new Format(alive, next++ == 0);
        // The new format is already in the count, so a peak of 2 means the previous one was still
        // alive when the next was made.
        most = std::max(most, alive);
        return f;
    }
};

} // namespace

// Attributes are journaled in table order whatever the XML says: applyProtection stands before
// numFmtId in the second case, yet 164 is set first. Children keep document order, so extLst comes
// before protection and alignment. A count of 3 over a single xf is passed on as it is, not
// checked.
TEST(SmlCellFormats, ReadingInTableAndDocumentOrder)
{
    // A non-null refused names a getter that yields no builder; its journal line still appears,
    // but nothing of that child follows.
    struct Case { const char* what; std::string xml; const BindingType& type; const char* refused; std::string journal; }
    cases[] = {
        {"only applyFont", "<xf" + Ns() + " applyFont='1'/>", CT_Xf_State::Type, nullptr,
         "InitializeElement\nset_applyFont_Attribute 1\nFinishAttributes\nFinishChildren\n"},
        {"children in reverse order, each delivered; the children of alignment and protection skipped",
         "<xf" + Ns() + " applyProtection='0' numFmtId='164'><extLst/><protection hidden='1'><x/></protection>"
                        "<alignment relativeIndent='-1' mergeCell='1' textRotation='255' horizontal='centerContinuous'"
                        " vertical='distributed'><y/></alignment></xf>",
         CT_Xf_State::Type, nullptr,
         "InitializeElement\nset_numFmtId_Attribute 164\nset_applyProtection_Attribute 0\nFinishAttributes\n"
         "GetextLstBuilder\nInitializeElement\nFinishAttributes\nFinishChildren\nGetprotectionBuilder\n"
         "InitializeElement\nset_hidden_Attribute 1\nFinishAttributes\nFinishChildren\nGetalignmentBuilder\n"
         "InitializeElement\nset_horizontal_Attribute centerContinuous\nset_vertical_Attribute distributed\n"
         "set_textRotation_Attribute 255\nset_relativeIndent_Attribute -1\nset_mergeCell_Attribute 1\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n"},
        {"a count that differs from the formats", "<cellXfs" + Ns() + " count='3'><xf/></cellXfs>",
         CT_CellXfs_State::Type, nullptr,
         "InitializeElement\nset_count_Attribute 3\nFinishAttributes\nGetxfBuilder\nInitializeElement\n"
         "FinishAttributes\nFinishChildren\nFinishChildren\n"},
        {"a refused format is skipped and the next one read",
         "<cellStyleXfs" + Ns() + "><xf fontId='1'><alignment/></xf><xf fontId='2'/></cellStyleXfs>",
         CT_CellStyleXfs_State::Type, "GetalignmentBuilder",
         "InitializeElement\nFinishAttributes\nGetxfBuilder\nInitializeElement\nset_fontId_Attribute 1\n"
         "FinishAttributes\nGetalignmentBuilder\nFinishChildren\nGetxfBuilder\nInitializeElement\n"
         "set_fontId_Attribute 2\nFinishAttributes\nFinishChildren\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new context for each case, since both the journal and the refused getters would
        // otherwise carry over into the next one.
        EchoContext context;
        if (c.refused)
            context.refusedGetters.insert(c.refused);
        EXPECT_EQ(c.journal, Journal(c.xml, c.type, context));
    }
}

// The first block is a round trip: applyFont 'true' comes back as 1 and after fontId, and
// alignment is written before protection although it was read after it. The second feeds the
// writer from a generator made by hand, where an empty format must keep its place because cells
// refer to formats by index.
TEST(SmlCellFormats, WritingInFixedOrderWithEveryFormatKept)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    {
        EchoContext context;
        EchoTree tree;
        smltest::Read("<xf" + Ns() + " applyFont='true' fontId='2'><protection locked='0'/>"
                      "<alignment indent='3' relativeIndent='-1'/></xf>",
                      CT_Xf_State::Type, context, tree);
        CT_Xf_Writer w(EchoGeneratorCT_Xf(tree.Children().at(0).Node()));
        EXPECT_EQ(kDeclaration + "\n<xf" + ns + " fontId=\"2\" applyFont=\"1\">\n<alignment indent=\"3\" "
                  "relativeIndent=\"-1\"></alignment>\n<protection locked=\"0\"></protection></xf>",
                  smltest::Write(w, "xf"));
    }
    // Not deleted here, because the writer takes it over. The counters are therefore read inside
    // the block, while the writer still lives.
    Formats* formats = new Formats;
    {
        CT_CellXfs_Writer w(formats);
        EXPECT_EQ(kDeclaration + "\n<cellXfs" + ns + ">\n<xf></xf>\n<xf fontId=\"3\"></xf>\n<xf fontId=\"3\"></xf>"
                  "</cellXfs>",
                  smltest::Write(w, "cellXfs"));
        // Three formats and the final null make four calls, so the writer asks for each format
        // once and does not count them beforehand.
        EXPECT_EQ(4, formats->asked);
        EXPECT_EQ(2, formats->most);
        EXPECT_EQ(0, formats->alive);
    }
}

// Values are converted one at a time in table order, each just before its setter. A bad one throws
// in between, so the journal holds the earlier setters and no FinishAttributes: with textRotation
// 90 and wrapText 'yes', only the 90 arrives.
TEST(SmlCellFormats, BadValuesStopAfterTheEarlierSetters)
{
    struct Case { std::string xml; std::string journal; } cases[] = {
        {"<alignment" + Ns() + " horizontal=''/>", "InitializeElement\n"},
        {"<alignment" + Ns() + " horizontal='left' vertical='middle'/>",
         "InitializeElement\nset_horizontal_Attribute left\n"},
        {"<alignment" + Ns() + " textRotation='90' wrapText='yes'/>",
         "InitializeElement\nset_textRotation_Attribute 90\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        EchoContext context;
        EchoTree tree;
        try
        {
            smltest::Read(c.xml, CT_CellAlignment_State::Type, context, tree);
            // Reached only if the read did not throw, which means the bad value was accepted.
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
        // The context is declared outside the try, so what was journaled before the throw can
        // still be read. No live builders shows that unwinding released them all.
        EXPECT_EQ(c.journal, context.journal);
        EXPECT_EQ(0, context.liveBuilders);
    }
}

}  // namespace sml_cell_format_test
