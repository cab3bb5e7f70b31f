// The workbook's children: defined names with their formula text in pieces,
// relationship ids by prefix or by namespace, enumerations, signed and
// fractional values, and kept lists carried through whole.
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

namespace sml_workbook_children_test {

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;
using smltest::Ns;

namespace {

// Tests children of the workbook element on their own, each read as a document element of its
// binding type or written by its own writer. Reading is judged by the journal of builder calls,
// and for bad values also by the point where that journal ends. Writing is judged by the text of
// the document. The last block takes another path: an opaque builder stores a list in an XmlNode,
// and an opaque generator feeds the writer from the same node.
const std::string kDeclaration = "<?xml version=\"1.0\" standalone=\"yes\" ?>";
// The transitional relationships namespace, which the writers also use. The strict one is spelled
// out in the one case that needs it and leads to the same set_r_id_Attribute call.
const char* const kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Returns the builder calls as text. An exception from the read passes straight through, so this
// helper suits input that must be accepted; the test of bad values calls smltest::Read itself in
// order to look at the journal after the failure.
std::string Journal(const std::string& xml, const BindingType& type)
{
    EchoContext context;
    EchoTree tree;
    smltest::Read(xml, type, context, tree);
    EXPECT_EQ(0, context.liveBuilders);
    return context.journal;
}

// Gives the text, name and localSheetId. The other attributes return an empty value, for which the
// writer puts out nothing.
class Name : public iCT_DefinedName_Generator
{
public:
    // The text mixes plain letters with characters that need an escape. The CR matters most: an
    // XML parser turns a raw one into a line feed, so it survives only as a character reference.
    ORX::ObjectOrNothing<ORX::zvstring> Get_ST_Formula_CharData() override { return ORX::zvstring(L"a<b&\"c'\r"); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_name_Attribute() override { return ORX::zvstring(L"n"); }
    ORX::ObjectOrNothing<ORX::zvstring> Get_comment_Attribute() override { return {}; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_customMenu_Attribute() override { return {}; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_description_Attribute() override { return {}; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_help_Attribute() override { return {}; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_statusBar_Attribute() override { return {}; }
    ORX::ObjectOrNothing<unsigned int> Get_localSheetId_Attribute() override { return 1u; }
    // Empty is not the same as false: false is a value and would be written as 0.
    ORX::ObjectOrNothing<bool> Get_hidden_Attribute() override { return {}; }
    ORX::ObjectOrNothing<bool> Get_function_Attribute() override { return {}; }
    ORX::ObjectOrNothing<bool> Get_vbProcedure_Attribute() override { return {}; }
    ORX::ObjectOrNothing<bool> Get_xlm_Attribute() override { return {}; }
    ORX::ObjectOrNothing<unsigned int> Get_functionGroupId_Attribute() override { return {}; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_shortcutKey_Attribute() override { return {}; }
    ORX::ObjectOrNothing<bool> Get_publishToServer_Attribute() override { return {}; }
    ORX::ObjectOrNothing<bool> Get_workbookParameter_Attribute() override { return {}; }
};

class Reference : public iCT_ExternalReference_Generator
{
public:
    // Gives only the id; the prefix r and its declaration come from the writer.
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_id_Attribute() override { return ORX::zvstring(L"rId9"); }
};

} // namespace

TEST(SmlWorkbookChildren, ReadingAsTheTablesSay)
{
    const std::string rels = std::string(" xmlns:r='") + kRels + "'";
    // The type is held by reference, so it must be an object that outlives the table, as the
    // static Type members do. Attributes appear in the journal in the order of the type's table:
    // in the calcPr case refMode comes first in the document, but calcMode is reported first.
    struct Case { const char* what; std::string xml; const BindingType& type; std::string journal; } cases[] = {
        {"formula text in pieces around the escapes; a child skipped, the text around it kept",
         "<definedName" + Ns() + " name='x' hidden='1'>A&amp;B<x>in</x>&lt;C</definedName>",
         CT_DefinedName_State::Type,
         "InitializeElement\nset_name_Attribute \"x\"\nset_hidden_Attribute 1\nFinishAttributes\nContents \"A\"\n"
         "Contents \"&\"\nContents \"B\"\nContents \"<\"\nContents \"C\"\nFinishChildren\n"},
        {"r:id under r", "<externalReference" + Ns() + rels + " r:id='rId1'/>", CT_ExternalReference_State::Type,
         "InitializeElement\nset_r_id_Attribute \"rId1\"\nFinishAttributes\nFinishChildren\n"},
        {"r:id under another prefix of the relationships namespace",
         "<externalReference" + Ns() + " xmlns:rel='" + kRels + "' rel:id='rId2'/>", CT_ExternalReference_State::Type,
         "InitializeElement\nset_r_id_Attribute \"rId2\"\nFinishAttributes\nFinishChildren\n"},
        {"r:id under the strict relationships namespace",
         "<pivotCache" + Ns() + " xmlns:s='http://purl.oclc.org/ooxml/officeDocument/relationships' cacheId='2' "
                                "s:id='rId3'/>",
         CT_PivotCache_State::Type,
         "InitializeElement\nset_cacheId_Attribute 2\nset_r_id_Attribute \"rId3\"\nFinishAttributes\n"
         "FinishChildren\n"},
        {"id under an unrelated namespace, and without prefix, is not a relationship",
         "<externalReference" + Ns() + " xmlns:x='urn:x' x:id='rId4' id='rId5'/>", CT_ExternalReference_State::Type,
         "InitializeElement\nFinishAttributes\nFinishChildren\n"},
        {"webPublishObject takes id by local name, the first in document order",
         "<webPublishObject" + Ns() + rels + " r:id='7' id='8' title='t'/>", CT_WebPublishObject_State::Type,
         "InitializeElement\nset_id_Attribute 7\nset_title_Attribute \"t\"\nFinishAttributes\nFinishChildren\n"},
        {"a count that differs from the children",
         "<webPublishObjects" + Ns() + " count='3'><webPublishObject id='1'/></webPublishObjects>",
         CT_WebPublishObjects_State::Type,
         "InitializeElement\nset_count_Attribute 3\nFinishAttributes\nGetwebPublishObjectBuilder\n"
         "InitializeElement\nset_id_Attribute 1\nFinishAttributes\nFinishChildren\nFinishChildren\n"},
        {"enumerations and a fractional delta",
         "<calcPr" + Ns() + " refMode='R1C1' calcMode='manual' iterateDelta='0.0001'/>", CT_CalcPr_State::Type,
         "InitializeElement\nset_calcMode_Attribute manual\nset_refMode_Attribute R1C1\n"
         "set_iterateDelta_Attribute 0.000100\nFinishAttributes\nFinishChildren\n"},
        {"a signed window position", "<customWorkbookView" + Ns() + " xWindow='-120' showStatusbar='0'/>",
         CT_CustomWorkbookView_State::Type,
         "InitializeElement\nset_xWindow_Attribute -120\nset_showStatusbar_Attribute 0\nFinishAttributes\n"
         "FinishChildren\n"},
        {"smart tags and web publishing", "<smartTagPr" + Ns() + " show='noIndicator'/>", CT_SmartTagPr_State::Type,
         "InitializeElement\nset_show_Attribute noIndicator\nFinishAttributes\nFinishChildren\n"},
        {"target screen size", "<webPublishing" + Ns() + " targetScreenSize='800x600'/>", CT_WebPublishing_State::Type,
         "InitializeElement\nset_targetScreenSize_Attribute 800x600\nFinishAttributes\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The whole journal is compared, so something ignored shows by having no line, such as the
        // ids rId4 and rId5 that do not belong to the relationships namespace.
        EXPECT_EQ(c.journal, Journal(c.xml, c.type));
    }
}

TEST(SmlWorkbookChildren, BadEnumerationsStopTheAttributes)
{
    // In each fragment a good attribute comes before the bad one, and the expected journal ends
    // with it, without FinishAttributes. The names are matched exactly: 800X600 fails by its
    // capital X alone, since 800x600 is accepted in the test above.
    struct Case { std::string xml; const BindingType& type; std::string journal; } cases[] = {
        {"<webPublishing" + Ns() + " css='1' targetScreenSize='800X600' dpi='96'/>", CT_WebPublishing_State::Type,
         "InitializeElement\nset_css_Attribute 1\n"},
        {"<calcPr" + Ns() + " calcId='1' calcMode='automatic' fullCalcOnLoad='1'/>", CT_CalcPr_State::Type,
         "InitializeElement\nset_calcId_Attribute 1\n"},
        {"<smartTagPr" + Ns() + " embed='1' show='None'/>", CT_SmartTagPr_State::Type,
         "InitializeElement\nset_embed_Attribute 1\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        // Declared outside the try block because the journal and the builder count are examined
        // after the exception has left the read.
        EchoContext context;
        EchoTree tree;
        try
        {
            smltest::Read(c.xml, c.type, context, tree);
            // Reached only when the read returns, which means that the bad value was accepted.
            ADD_FAILURE() << "taken";
        }
        catch (const CsException& e)
        {
            // The code is checked as well as the type, so a CsException raised with another code
            // fails the test.
            EXPECT_EQ(1, e.m_code);
        }
        EXPECT_EQ(c.journal, context.journal);
        // The builder was created before its attributes were read, so it must be released although
        // the element was never finished.
        EXPECT_EQ(0, context.liveBuilders);
    }
}

TEST(SmlWorkbookChildren, WritingTextAndRelationshipIds)
{
    const std::string ns = " xmlns=\"" + std::string(smltest::kMain) + "\"";
    {
        // Attributes, then the text with its escapes; a CR stays a reference.
        CT_DefinedName_Writer w(new Name);
        // Only name and localSheetId appear; the empty attributes between and after them leave no
        // gap. The text follows the start tag directly, without the line break that precedes a
        // child element.
        EXPECT_EQ(kDeclaration + "\n<definedName" + ns + " name=\"n\" localSheetId=\"1\">a&lt;b&amp;&quot;c&apos;&#13;"
                  "</definedName>",
                  smltest::Write(w, "definedName"));
    }
    {
        // Written alone, the element declares the prefix it uses.
        CT_ExternalReference_Writer w(new Reference);
        // No enclosing workbook element declares r here, so the declaration stands on the element
        // itself, after the default namespace and before the attribute that uses it.
        EXPECT_EQ(kDeclaration + "\n<externalReference" + ns + " xmlns:r=\"" + kRels + "\" r:id=\"rId9\">"
                  "</externalReference>",
                  smltest::Write(w, "externalReference"));
    }
    {
        // A list kept whole by an opaque builder comes back through the
        // opaque generator, whatever the generator's defaults say.
        const std::string xml = "<definedNames" + Ns() + "><definedName name='a'>1+1</definedName><z/></definedNames>";
        // Filled by the read and used again by the write, so it is declared outside the objects of
        // both.
        XmlNode node;
        // A minimal root state that passes the document element on to the state for definedNames.
        // The name is not checked, so this root would take any document element as such a list.
        // Its other callbacks do nothing.
        struct Root : ParsingState
        {
            // A reference, so that the builder fills the node of the test and not a copy inside
            // this state.
            XmlNode& node;
            explicit Root(XmlNode& n) : ParsingState(nullptr, nullptr), node(n) {}
            void Initialize(const XmlName&, const AttributeList&) override {}
            void StartElement(const XmlName& name, const AttributeList& attributes) override
            {
                // The state class chooses how the content is parsed, the builder where it ends up:
                // here in node, in place of one typed call for each attribute and child.
                ParsingState::changeState<iCT_DefinedNames_Builder, CT_DefinedNames_State>(
                    new OpaqueBuilder<iCT_DefinedNames_Builder_Default>(node), *this, name, attributes);
            }
            void EndElement(const XmlName&) override {}
            void CharacterData(const ORX::zvstring&) override {}
        };
        // Called directly because smltest::Read installs the echo root state, which would bring in
        // the recording builders.
        ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), new Root(node));
        CT_DefinedNames_Writer w(new OpaqueGenerator<iCT_DefinedNames_Generator>(node));
        // The child z is unknown to the list, yet it is written back in its place. With the echo
        // builders an unlisted child of a list such as numFmts would be dropped.
        EXPECT_EQ(kDeclaration + "\n<definedNames" + ns + ">\n<definedName name=\"a\">1+1</definedName>\n<z></z>"
                  "</definedNames>",
                  smltest::Write(w, "definedNames"));
    }
}

}  // namespace sml_workbook_children_test
