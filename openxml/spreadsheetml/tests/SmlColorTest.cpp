// Colours and palettes: what the states deliver, what the writers write, and
// carrying an element through unchanged.
#include "openxml/spreadsheetml/SmlBuilders.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/Opaque.h"
#include "foundation/xml/XmlNode.h"

#include <gtest/gtest.h>

#include <string>

namespace sml_color_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

// Stops before any line feed: the expected texts add one in front of each start tag, so a root
// element that writes nothing leaves exactly this string.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// The caller owns the context, so it can set refusals before the read. The tree is local and gone
// once the journal has been copied out; tests that need its nodes call smltest::Read themselves.
std::string Journal(const std::string& xml, const BindingType& type, EchoContext& context)
{
    EchoTree tree;
    smltest::Read(xml, type, context, tree);
    // Checked while the tree still exists, so the count covers the builders alone: each one made
    // during the read must be gone by the time Read returns.
    EXPECT_EQ(0, context.liveBuilders);
    return context.journal;
}

// A colour that gives what it was made with.
class Colour : public iCT_Color_Generator
{
public:
    // A member left unset stays "nothing", and the writer leaves that attribute out. The rgb +
    // tint case below sets two of the three and gets two attributes.
    ORX::ObjectOrNothing<unsigned int> rgb, theme;
    ORX::ObjectOrNothing<double> tint;
    // Decides the case where no attribute is set: false writes no element at all, true writes an
    // empty start and end tag.
    bool force = false;
    ORX::ObjectOrNothing<unsigned int> Get_rgb_Attribute() override { return rgb; }
    ORX::ObjectOrNothing<unsigned int> Get_theme_Attribute() override { return theme; }
    ORX::ObjectOrNothing<double> Get_tint_Attribute() override { return tint; }
    bool ForceStart() override { return force; }
};

class Entry : public iCT_RgbColor_Generator
{
public:
    explicit Entry(unsigned int v) : m_v(v) {}
    ORX::ObjectOrNothing<unsigned int> Get_rgb_Attribute() override { return m_v; }

private:
    unsigned int m_v;
};

// Hands out a new Entry per call until the count is used up; the null pointer then ends the
// writer's list.
class Palette : public iCT_IndexedColors_Generator
{
public:
    unsigned int left = 3;
    iCT_RgbColor_Generator* Get_rgbColor_Generator() override
    {
        // The old value of left goes into the colour before it is lowered, so three calls give
        // FF000003, FF000002 and FF000001, and the fourth gives null. Testing left first also
        // keeps the unsigned count from wrapping below zero.
        return left ? new Entry(0xFF000000u + left--) : nullptr;
    }
};

// Reads the document element through the given builder.
template <class B, class S>
class OneRoot : public ParsingState
{
public:
    // The null arguments make this the outermost state, with no parent to return to. The builder
    // is held just until the document element starts.
    explicit OneRoot(B* builder) : ParsingState(nullptr, nullptr), m_builder(builder) {}
    // Empty because this state stands for the document, not for an element with a name and
    // attributes of its own.
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // Passes the document element, with its name and attributes, to a state of type S that
        // works on the builder. The pointer is cleared afterwards because the builder has been
        // handed on; a document has one document element, so it is not needed again.
        ParsingState::changeState<B, S>(m_builder, *this, name, attributes);
        m_builder = nullptr;
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    B* m_builder;
};

} // namespace

// The journal records each builder call as a line, so comparing whole journals checks the setters,
// their order, and that nothing else was called.
TEST(SmlColours, StatesDeliverTheAttributesInTableOrder)
{
    std::string many = "<indexedColors" + Ns() + ">";
    std::string manyJournal = "InitializeElement\nFinishAttributes\n";
    for (int i = 0; i < 64; ++i)
    {
        char rgb[16];
        // Each step adds 1 to red, green and blue alike: i = 1 gives FF010101 and i = 63 gives
        // FF3F3F3F. The values all differ, so a lost or swapped entry shows in the journal. Eight
        // digits and the terminator fit easily in the buffer.
        std::snprintf(rgb, sizeof rgb, "%08X", 0xFF000000u + static_cast<unsigned>(i) * 0x10101u);
        many += std::string("<rgbColor rgb='") + rgb + "'/>";
        // The same upper-case, eight-digit text serves as input and as expected output, since that
        // is the form in which the journal prints an rgb.
        manyJournal += std::string("GetrgbColorBuilder\nInitializeElement\nset_rgb_Attribute ") + rgb +
                       "\nFinishAttributes\nFinishChildren\n";
    }
    many += "</indexedColors>";
    manyJournal += "FinishChildren\n";
    // In the table-order case the document gives tint, x, indexed, auto, while the journal shows
    // auto, indexed, tint: the state looks up its known attributes one after another, and x
    // matches none. The rgbColor child has no getter on a colour, so it leaves no line.
    struct Case { const char* what; std::string xml; const BindingType& type; std::string journal; } cases[] = {
        {"rgb in lower case, eight digits", "<color" + Ns() + " rgb='ff00b050'/>", CT_Color_State::Type,
         "InitializeElement\nset_rgb_Attribute FF00B050\nFinishAttributes\nFinishChildren\n"},
        {"a small rgb keeps eight digits", "<color" + Ns() + " rgb='FF'/>", CT_Color_State::Type,
         "InitializeElement\nset_rgb_Attribute 000000FF\nFinishAttributes\nFinishChildren\n"},
        {"theme and a tint of fifteen decimals", "<color" + Ns() + " theme='1' tint='-0.249977111117893'/>",
         CT_Color_State::Type,
         "InitializeElement\nset_theme_Attribute 1\nset_tint_Attribute -0.249977111117893\nFinishAttributes\n"
         "FinishChildren\n"},
        {"table order, not document order; unknown attributes and children ignored",
         "<color" + Ns() + " tint='0.5' x='1' indexed='64' auto='true'><rgbColor rgb='00FF0000'/></color>",
         CT_Color_State::Type,
         "InitializeElement\nset_auto_Attribute 1\nset_indexed_Attribute 64\nset_tint_Attribute 0.500000\n"
         "FinishAttributes\nFinishChildren\n"},
        {"no attributes", "<color" + Ns() + "/>", CT_Color_State::Type,
         "InitializeElement\nFinishAttributes\nFinishChildren\n"},
        {"an rgb of 4,000 digits is read as the converter reads it",
         "<rgbColor" + Ns() + " rgb='" + std::string(4000, 'F') + "'/>", CT_RgbColor_State::Type,
         "InitializeElement\nset_rgb_Attribute 00000000\nFinishAttributes\nFinishChildren\n"},
        {"64 palette entries in document order", many, CT_IndexedColors_State::Type, manyJournal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A context per case keeps one case's journal and settings out of the next.
        EchoContext context;
        EXPECT_EQ(c.journal, Journal(c.xml, c.type, context));
    }

    // A list whose getter gives no builder is skipped with its subtree.
    EchoContext context;
    // Must be set before the read. The getter is still called and journalled, but the next line is
    // the FinishChildren of colors itself: neither mruColors nor the color inside it reaches a
    // builder.
    context.refusedGetters.insert("GetmruColorsBuilder");
    EXPECT_EQ("InitializeElement\nFinishAttributes\nGetindexedColorsBuilder\nInitializeElement\nFinishAttributes\n"
              "FinishChildren\nGetmruColorsBuilder\nFinishChildren\n",
              Journal("<colors" + Ns() + "><indexedColors/><mruColors><color rgb='FF000000'/></mruColors></colors>",
                      CT_Colors_State::Type, context));
}

TEST(SmlColours, BadBooleanStopsTheParseAfterWhatCameBefore)
{
    // Declared outside the try block so that the journal can still be examined after the
    // exception.
    EchoContext context;
    EchoTree tree;
    try
    {
        smltest::Read("<mruColors" + Ns() + "><color theme='1'/><color theme='2' auto='yes'/><color theme='3'/>"
                      "</mruColors>", CT_MRUColors_State::Type, context, tree);
        FAIL() << "auto='yes' was taken";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1, e.m_code);
    }
    // The second colour has InitializeElement and no set_theme_Attribute, although theme stands
    // first in the document: auto is converted before theme, so its failure comes first. The third
    // colour is not reached, and no Finish call is made for the elements still open.
    EXPECT_EQ("InitializeElement\nFinishAttributes\n"
              "GetcolorBuilder\nInitializeElement\nset_theme_Attribute 1\nFinishAttributes\nFinishChildren\n"
              "GetcolorBuilder\nInitializeElement\n",
              context.journal);
    // The exception left the second colour and its list unfinished, yet their builders must be
    // released as well.
    EXPECT_EQ(0, context.liveBuilders);
}

TEST(SmlColours, WritersWriteWhatTheGeneratorGives)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    {
        // The pointer is kept just to fill in the fields. The test does not delete the generator
        // after giving it to the writer.
        Colour* c = new Colour;
        c->rgb = 255u;
        c->tint = -0.249977111117893;
        CT_Color_Writer w(c);
        // The value 255 is padded to 000000FF, and the tint comes out with all its fifteen
        // decimals.
        EXPECT_EQ(kDeclaration + "\n<color" + ns + " rgb=\"000000FF\" tint=\"-0.249977111117893\"></color>",
                  smltest::Write(w, "color"));
    }
    {
        CT_Color_Writer w(new Colour);
        EXPECT_EQ(kDeclaration, smltest::Write(w, "color"));
    }
    {
        Colour* c = new Colour;
        c->force = true;
        CT_Color_Writer w(c);
        // The element name comes from the call, not from the writer: the same writer class gives
        // color above and fgColor here.
        EXPECT_EQ(kDeclaration + "\n<fgColor" + ns + "></fgColor>", smltest::Write(w, "fgColor"));
    }
    {
        CT_IndexedColors_Writer w(new Palette);
        EXPECT_EQ(kDeclaration + "\n<indexedColors" + ns + ">\n<rgbColor rgb=\"FF000003\"></rgbColor>"
                  "\n<rgbColor rgb=\"FF000002\"></rgbColor>\n<rgbColor rgb=\"FF000001\"></rgbColor></indexedColors>",
                  smltest::Write(w, "indexedColors"));
    }
}

TEST(SmlColours, CapturedElementsAreWrittenBackWhole)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    // A do-nothing builder made opaque keeps the list whole; a generator
    // answering the node writes it back.
    const std::string list = "<extLst" + Ns() + " a='1'><ext uri='u'><x:y xmlns:x='urn:x'>t</x:y></ext></extLst>";
    // Must outlive the writer below, because the generator keeps a plain pointer to it.
    XmlNode kept;
    ReadXmlPart(new XmlMemorySource(list.data(), list.size()),
                new OneRoot<iCT_ExtensionList_Builder, CT_ExtensionList_State>(
                    new OpaqueBuilder<iCT_ExtensionList_Builder_Default>(kept)));
    // The one attribute is a='1'; the namespace declaration is not counted among them. ASSERT is
    // used because the rest of the test is pointless without the captured content.
    ASSERT_EQ(1u, kept.Attributes().size());
    ASSERT_EQ(1u, kept.Children().size());
    // Get_ext_Generator gives nothing, so the ext element in the output can have come only from
    // the node that GetOpaqueOverride returns.
    struct KeptList : iCT_ExtensionList_Generator
    {
        const XmlNode* node;
        const XmlNode* GetOpaqueOverride() override { return node; }
        bool ForceStart() override { return true; }
        iCT_Extension_Generator* Get_ext_Generator() override { return nullptr; }
    };
    KeptList* generator = new KeptList;
    generator->node = &kept;
    CT_ExtensionList_Writer listWriter(generator);
    EXPECT_EQ(kDeclaration + "\n<extLst" + ns + " a=\"1\">\n<ext uri=\"u\">\n<x:y xmlns:x=\"urn:x\">t</x:y></ext>"
              "</extLst>", smltest::Write(listWriter, "extLst"));

    // The opaque generator over a colour interface with default bodies.
    EchoContext context;
    context.captureTypes.insert("CT_Color");
    EchoTree tree;
    smltest::Read("<color" + Ns() + " theme='4' tint='0.25' extra='kept'/>", CT_Color_State::Type, context, tree);
    // A captured colour gets no setter calls: theme and tint go into the node with the rest of the
    // element.
    EXPECT_EQ("GetOpaqueOverride\nInitializeElement\nFinishAttributes\nFinishChildren\n", context.journal);
    // Node 0 of the tree is the document element. Captured() is dereferenced at once, so this line
    // relies on the capture set up above. The tint returns as 0.25, not 0.250000, because the
    // attribute's text is kept and no number is converted; the unknown attribute extra survives
    // for the same reason.
    CT_Color_Writer colourWriter(new OpaqueGenerator<iCT_Color_Generator>(*tree.Children().at(0).Node().Captured()));
    EXPECT_EQ(kDeclaration + "\n<color" + ns + " theme=\"4\" tint=\"0.25\" extra=\"kept\"></color>",
              smltest::Write(colourWriter, "color"));
}

}  // namespace sml_color_test
