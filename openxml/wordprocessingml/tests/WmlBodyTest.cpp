// The main document's story read through the recording builders: body,
// paragraphs, runs and their content, the run-level markers, revisions,
// hyperlinks, fields and form fields, rows, and input that must end the part
// or read cleanly.
#include "openxml/wordprocessingml/echo/WmlParts.h"
#include "openxml/wordprocessingml/tests/WmlFragment.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace wml_body_test {

using namespace ORX::OfficeOpenXML;

namespace {

// The four prefixes the fragments use without declaring them. Read hands this text to ReadFragment
// beside the fragment, and the 50 MB case below splices it into a start tag itself, so it has to
// stay a plain list of attributes. Any other prefix, such as q or x in the cases, is declared on
// the element that uses it. The w14 and wp14 in mc:Ignorable need no declaration here, since the
// journal shows them only as the text of a value.
const std::string kNs = "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
                        "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
                        "xmlns:v='urn:schemas-microsoft-com:vml' "
                        "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'";

// The journal of the fragment read with the namespaces above (WmlFragment.h).
std::string Read(const std::string& fragment, int32_t& code, EchoContext* shared = nullptr)
{
    // On an error the journal still comes back, holding the calls made before it. A w:fldChar with
    // the type end and then w:fldLock='yes' gives code 1 and "set_fldCharType_Attribute end|". The
    // cases that must fail rely on this to show how far reading got.
    return wml_test::ReadFragment(fragment, kNs, code, shared);
}

// What a child element with no attributes, text or children leaves after its Get...Builder line.
// It does not fit the fragment's own element: that one shows no closing FinishChildren, and apart
// from w:document no InitializeElement either, so its journal starts with its attributes or with
// FinishAttributes.
const std::string kEmpty = "InitializeElement|FinishAttributes|FinishChildren|";

// Counts plain substrings, not whole journal lines, so what has to be specific enough.
// "GetrBuilder" does not match "GetbrBuilder", but "rBuilder" would match both.
std::string Count(const std::string& journal, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = journal.find(what); at != std::string::npos; at = journal.find(what, at + 1))
        ++n;
    // Returned as text, so the expected counts in the tests are written as strings, "500" and not
    // 500.
    return std::to_string(n);
}

} // namespace

// Each case compares the whole journal, so the order of the calls is checked as much as their
// values. Children and leaves come in document order. Attributes come in an order fixed for the
// element, whatever the XML has: w:themeTint stands before w:color in the first case, yet
// set_color_Attribute is expected first. A change to the order in which a state passes on its
// attributes therefore breaks cases here even when every value is right.
TEST(WmlBody, StoryMarkersFieldsAndFormFields)
{
    // Journal values in quotes are texts, bare ones are numbers, on/off values or names. So
    // w:id='12' is "12" on w:permStart but 12 on w:bookmarkEnd, and w:id='12ab' on w:bookmarkStart
    // is read as 12, up to the first character that is no digit. On/off values are shown as 1 or
    // 0, with 'on' giving 1, while rsid values keep eight hexadecimal digits.
    struct Case
    {
        const char* what;
        // Which namespace counts depends on the attribute. For w:bookmarkStart an x:id='5' before
        // w:id='6' is taken, so there the local name alone decides and the first one wins. The
        // relationship id of w:hyperlink is stricter: q:id is taken because q is bound to the
        // relationships namespace, while x:id and w:id on the third hyperlink give no call.
        std::string xml;
        // 0 for a clean read, 1 for a value the converters refuse. Names are matched with their
        // case, so 'Begin', 'Page', 'Text' and 'Number' are refused where 'begin', 'page', 'text'
        // and 'number' are read.
        int32_t code;
        // For a failing case this shows which conversion came first. In w:dirty='1'
        // w:fldCharType='Begin' the type is converted before dirty, so nothing is journalled
        // although dirty is valid and written first. Leaves follow the document instead: the
        // w:textInput case keeps Set_default_Leaf "x" from before the bad w:type. A leaf without
        // w:val depends on its kind: w:enabled and w:checked give 1, while w:maxLength and the
        // list's w:default give no call.
        std::string journal;
    } cases[] = {
        {"the document: mc:Ignorable, the background's setters then its shape, the body",
         "<w:document mc:Ignorable='w14 wp14'><w:background w:themeTint='BF' w:color='FF0000'><v:shape/>"
         "</w:background><w:body><w:p/><w:sectPr/></w:body></w:document>",
         0,
         "GetdocumentBuilder|InitializeElement|set_mc_Ignorable_Attribute \"w14 wp14\"|FinishAttributes|"
         "GetbackgroundBuilder|InitializeElement|"
         "set_color_Attribute \"FF0000\"|set_themeTint_Attribute BF|FinishAttributes|GetshapeBuilder|" + kEmpty +
             "FinishChildren|GetbodyBuilder|InitializeElement|FinishAttributes|GetpBuilder|" + kEmpty +
             "GetsectPrBuilder|" + kEmpty + "FinishChildren|"},
        {"every kind of marker between runs; ids as numbers, permission ids as texts",
         "<w:p><w:proofErr w:type='spellStart'/><w:permStart w:edGrp='everyone' w:id='12'/><w:permEnd w:id='12'/>"
         "<w:bookmarkStart w:name='B' w:id='12ab'/><w:bookmarkEnd w:id='12'/>"
         "<w:moveFromRangeStart w:id='1' w:name='m' w:author='A' w:date='d'/><w:moveFromRangeEnd w:id='1'/>"
         "<w:moveToRangeStart w:id='2'/><w:moveToRangeEnd w:id='2' w:displacedByCustomXml='prev'/>"
         "<w:commentRangeStart w:id='3'/><w:commentRangeEnd w:id='3'/><w:customXmlInsRangeStart w:id='4' "
         "w:author='A'/><w:customXmlInsRangeEnd w:id='4'/><w:customXmlDelRangeStart/><w:customXmlDelRangeEnd/>"
         "<w:customXmlMoveFromRangeStart/><w:customXmlMoveFromRangeEnd/><w:customXmlMoveToRangeStart/>"
         "<w:customXmlMoveToRangeEnd/></w:p>",
         0,
         "FinishAttributes|GetproofErrBuilder|InitializeElement|set_type_Attribute spellStart|FinishAttributes|"
         "FinishChildren|GetpermStartBuilder|InitializeElement|set_id_Attribute \"12\"|set_edGrp_Attribute everyone|"
         "FinishAttributes|FinishChildren|GetpermEndBuilder|InitializeElement|set_id_Attribute \"12\"|"
         "FinishAttributes|FinishChildren|GetbookmarkStartBuilder|InitializeElement|set_id_Attribute 12|"
         "set_name_Attribute \"B\"|FinishAttributes|FinishChildren|GetbookmarkEndBuilder|InitializeElement|"
         "set_id_Attribute 12|FinishAttributes|FinishChildren|GetmoveFromRangeStartBuilder|InitializeElement|"
         "set_id_Attribute 1|set_name_Attribute \"m\"|set_author_Attribute \"A\"|set_date_Attribute \"d\"|"
         "FinishAttributes|FinishChildren|GetmoveFromRangeEndBuilder|InitializeElement|set_id_Attribute 1|"
         "FinishAttributes|FinishChildren|GetmoveToRangeStartBuilder|InitializeElement|set_id_Attribute 2|"
         "FinishAttributes|FinishChildren|GetmoveToRangeEndBuilder|InitializeElement|set_id_Attribute 2|"
         "set_displacedByCustomXml_Attribute prev|FinishAttributes|FinishChildren|GetcommentRangeStartBuilder|"
         "InitializeElement|set_id_Attribute 3|FinishAttributes|FinishChildren|GetcommentRangeEndBuilder|"
         "InitializeElement|set_id_Attribute 3|FinishAttributes|FinishChildren|GetcustomXmlInsRangeStartBuilder|"
         "InitializeElement|set_id_Attribute 4|set_author_Attribute \"A\"|FinishAttributes|FinishChildren|"
         "GetcustomXmlInsRangeEndBuilder|InitializeElement|set_id_Attribute 4|FinishAttributes|FinishChildren|"
         "GetcustomXmlDelRangeStartBuilder|" + kEmpty + "GetcustomXmlDelRangeEndBuilder|" + kEmpty +
             "GetcustomXmlMoveFromRangeStartBuilder|" + kEmpty + "GetcustomXmlMoveFromRangeEndBuilder|" + kEmpty +
             "GetcustomXmlMoveToRangeStartBuilder|" + kEmpty + "GetcustomXmlMoveToRangeEndBuilder|" + kEmpty},
        {"a revision inside a revision, runs with deleted text",
         "<w:p><w:ins w:id='1' w:author='A'><w:del w:id='2'><w:r w:rsidDel='00FF0000'><w:delText>x</w:delText>"
         "</w:r></w:del><w:r><w:t>y</w:t></w:r></w:ins></w:p>",
         0,
         "FinishAttributes|GetinsBuilder|InitializeElement|set_id_Attribute 1|set_author_Attribute \"A\"|"
         "FinishAttributes|GetdelBuilder|InitializeElement|set_id_Attribute 2|FinishAttributes|GetrBuilder|"
         "InitializeElement|set_rsidDel_Attribute 00FF0000|FinishAttributes|GetdelTextBuilder|InitializeElement|"
         "FinishAttributes|Contents \"x\"|FinishChildren|FinishChildren|FinishChildren|GetrBuilder|"
         "InitializeElement|FinishAttributes|GettBuilder|InitializeElement|FinishAttributes|Contents \"y\"|"
         "FinishChildren|FinishChildren|FinishChildren|"},
        {"empty run elements under several names, a break's attributes in their order, a positional tab",
         "<w:r><w:tab/><w:cr/><w:softHyphen/><w:lastRenderedPageBreak/><w:br w:clear='all' w:type='page'/><w:br/>"
         "<w:ptab w:leader='dot' w:alignment='right' w:relativeTo='margin'/><w:footnoteReference w:id='1'/>"
         "<w:commentReference w:id='3'/></w:r>",
         0,
         "FinishAttributes|GettabBuilder|" + kEmpty + "GetcrBuilder|" + kEmpty + "GetsoftHyphenBuilder|" + kEmpty +
             "GetlastRenderedPageBreakBuilder|" + kEmpty + "GetbrBuilder|InitializeElement|set_type_Attribute page|"
             "set_clear_Attribute all|FinishAttributes|FinishChildren|GetbrBuilder|" + kEmpty + "GetptabBuilder|"
             "InitializeElement|set_alignment_Attribute right|set_relativeTo_Attribute margin|"
             "set_leader_Attribute dot|FinishAttributes|FinishChildren|GetfootnoteReferenceBuilder|"
             "InitializeElement|set_id_Attribute 1|FinishAttributes|FinishChildren|GetcommentReferenceBuilder|"
             "InitializeElement|set_id_Attribute 3|FinishAttributes|FinishChildren|"},
        {"a hyperlink's relationship id by the prefix r or the relationships namespace, not another",
         "<w:p><w:hyperlink w:anchor='B' r:id='rId4' w:history='1'><w:r/></w:hyperlink>"
         "<w:hyperlink q:id='rId5' xmlns:q='http://schemas.openxmlformats.org/officeDocument/2006/relationships'/>"
         "<w:hyperlink x:id='rId6' w:id='rId7' xmlns:x='urn:x'/><w:subDoc r:id='rId8'/></w:p>",
         0,
         "FinishAttributes|GethyperlinkBuilder|InitializeElement|set_history_Attribute 1|"
         "set_anchor_Attribute \"B\"|set_r_id_Attribute \"rId4\"|FinishAttributes|GetrBuilder|" + kEmpty +
             "FinishChildren|GethyperlinkBuilder|InitializeElement|set_r_id_Attribute \"rId5\"|FinishAttributes|"
             "FinishChildren|GethyperlinkBuilder|" + kEmpty + "GetsubDocBuilder|InitializeElement|"
             "set_r_id_Attribute \"rId8\"|FinishAttributes|FinishChildren|"},
        {"the first of two ids in document order", "<w:bookmarkStart x:id='5' w:id='6' xmlns:x='urn:x'/>", 0,
         "set_id_Attribute 5|FinishAttributes|"},
        {"a simple field holding a run and a field inside a field",
         "<w:fldSimple w:instr=' PAGE ' w:fldLock='on'><w:fldSimple w:instr='X'/><w:r><w:t>1</w:t></w:r>"
         "</w:fldSimple>",
         0,
         "set_instr_Attribute \" PAGE \"|set_fldLock_Attribute 1|FinishAttributes|GetfldSimpleBuilder|"
         "InitializeElement|set_instr_Attribute \"X\"|FinishAttributes|FinishChildren|GetrBuilder|"
         "InitializeElement|FinishAttributes|GettBuilder|InitializeElement|FinishAttributes|Contents \"1\"|"
         "FinishChildren|FinishChildren|"},
        {"field characters of the three types",
         "<w:p><w:r><w:fldChar w:fldLock='on' w:fldCharType='begin'/></w:r><w:r><w:instrText xml:space='preserve'>"
         " DATE </w:instrText></w:r><w:r><w:fldChar w:fldCharType='separate' w:dirty='0'/></w:r><w:r>"
         "<w:fldChar w:fldCharType='end'/></w:r></w:p>",
         0,
         "FinishAttributes|GetrBuilder|InitializeElement|FinishAttributes|GetfldCharBuilder|InitializeElement|"
         "set_fldCharType_Attribute begin|set_fldLock_Attribute 1|FinishAttributes|FinishChildren|FinishChildren|"
         "GetrBuilder|InitializeElement|FinishAttributes|GetinstrTextBuilder|InitializeElement|"
         "set_space_Attribute \"preserve\"|FinishAttributes|Contents \" DATE \"|FinishChildren|FinishChildren|"
         "GetrBuilder|InitializeElement|FinishAttributes|GetfldCharBuilder|InitializeElement|"
         "set_fldCharType_Attribute separate|set_dirty_Attribute 0|FinishAttributes|FinishChildren|"
         "FinishChildren|GetrBuilder|InitializeElement|FinishAttributes|GetfldCharBuilder|InitializeElement|"
         "set_fldCharType_Attribute end|FinishAttributes|FinishChildren|FinishChildren|"},
        {"form fields: a check box, a drop-down list of three entries, a text input, in document order",
         "<w:fldChar w:fldCharType='begin'><w:ffData><w:enabled/><w:name w:val='Check1'/><w:calcOnExit w:val='0'/>"
         "<w:helpText w:val='help' w:type='text'/><w:statusText w:type='autoText' w:val='s'/><w:checkBox>"
         "<w:sizeAuto/><w:size w:val='20'/><w:default w:val='1'/><w:checked w:val='0'/><w:checked/></w:checkBox>"
         "<w:ddList><w:listEntry w:val='one'/><w:listEntry w:val='two'/><w:listEntry w:val='three'/>"
         "<w:result w:val='2'/><w:default/></w:ddList><w:textInput><w:type w:val='number'/>"
         "<w:default w:val='0'/><w:maxLength/><w:format w:val='0.00'/></w:textInput><w:entryMacro w:val='M'/>"
         "</w:ffData><w:numberingChange w:id='1'/></w:fldChar>",
         0,
         "set_fldCharType_Attribute begin|FinishAttributes|GetffDataBuilder|InitializeElement|FinishAttributes|"
         "Set_enabled_Leaf 1|Set_name_Leaf \"Check1\"|Set_calcOnExit_Leaf 0|GethelpTextBuilder|InitializeElement|"
         "set_type_Attribute text|set_val_Attribute \"help\"|FinishAttributes|FinishChildren|"
         "GetstatusTextBuilder|InitializeElement|set_type_Attribute autoText|set_val_Attribute \"s\"|"
         "FinishAttributes|FinishChildren|GetcheckBoxBuilder|InitializeElement|FinishAttributes|"
         "Set_sizeAuto_Leaf 1|Set_size_Leaf 20|Set_default_Leaf 1|Set_checked_Leaf 0|Set_checked_Leaf 1|"
         "FinishChildren|GetddListBuilder|InitializeElement|FinishAttributes|Set_listEntry_Leaf \"one\"|"
         "Set_listEntry_Leaf \"two\"|Set_listEntry_Leaf \"three\"|Set_result_Leaf 2|FinishChildren|"
         "GettextInputBuilder|InitializeElement|FinishAttributes|Set_type_Leaf number|Set_default_Leaf \"0\"|"
         "Set_format_Leaf \"0.00\"|FinishChildren|Set_entryMacro_Leaf \"M\"|FinishChildren|"
         "GetnumberingChangeBuilder|InitializeElement|set_id_Attribute 1|FinishAttributes|FinishChildren|"},
        {"a drawing as Word writes it: the run gets the block, then the fallback's picture",
         "<w:r><w:rPr/><mc:AlternateContent><mc:Choice Requires='wps'><w:drawing/></mc:Choice><mc:Fallback>"
         "<w:pict><v:shape/></w:pict></mc:Fallback></mc:AlternateContent><w:t>a</w:t></w:r>",
         0,
         "FinishAttributes|GetrPrBuilder|" + kEmpty + "BeginFallback mc:AlternateContent|GetpictBuilder|"
         "InitializeElement|FinishAttributes|GetshapeBuilder|" + kEmpty + "FinishChildren|EndFallback|GettBuilder|"
         "InitializeElement|FinishAttributes|Contents \"a\"|FinishChildren|"},
        {"a row: revision ids, properties, cells, a marker; a row height",
         "<w:tr w:rsidTr='0000ABCD' w:rsidR='00AB0000'><w:tblPrEx/><w:trPr/><w:tc/><w:bookmarkStart w:id='1'/>"
         "</w:tr>",
         0,
         "set_rsidR_Attribute 00AB0000|set_rsidTr_Attribute 0000ABCD|FinishAttributes|GettblPrExBuilder|" + kEmpty +
             "GettrPrBuilder|" + kEmpty + "GettcBuilder|" + kEmpty + "GetbookmarkStartBuilder|InitializeElement|"
             "set_id_Attribute 1|FinishAttributes|FinishChildren|"},
        {"a row height", "<w:trHeight w:hRule='exact' w:val='300'/>", 0,
         "set_val_Attribute 300|set_hRule_Attribute exact|FinishAttributes|"},
        {"a field character type of the wrong case", "<w:fldChar w:dirty='1' w:fldCharType='Begin'/>", 1, ""},
        {"an on/off attribute outside its texts", "<w:fldChar w:fldCharType='end' w:fldLock='yes'/>", 1,
         "set_fldCharType_Attribute end|"},
        {"a help text type of the wrong case", "<w:ffData><w:helpText w:val='h' w:type='Text'/></w:ffData>", 1,
         "FinishAttributes|GethelpTextBuilder|InitializeElement|"},
        {"a text input type of the wrong case, from its leaf",
         "<w:textInput><w:default w:val='x'/><w:type w:val='Number'/></w:textInput>", 1,
         "FinishAttributes|Set_default_Leaf \"x\"|"},
        {"a break type of the wrong case", "<w:br w:type='Page'/>", 1, ""},
    };
    for (const Case& c : cases)
    {
        // Neither check below names its case, so the trace adds it to the message when one fails.
        SCOPED_TRACE(c.what);
        int32_t code = 0;
        // This has to stay a statement before the check of code, because Read fills code while the
        // journal is being made. Both are EXPECT checks, so one failing case does not hide the
        // later ones.
        EXPECT_EQ(c.journal, Read(c.xml, code));
        EXPECT_EQ(c.code, code);
    }
}

// These inputs are too big to spell out a journal for, so the test checks error codes, counts of
// calls and the length of the text.
TEST(WmlBody, LargeAndDeepInput)
{
    // Revisions nested past the reader's depth limit end the part; within it
    // they read, each its own state.
    std::string deep = "<w:p>";
    for (int i = 0; i < 10000; ++i)
        deep += "<w:ins>";
    int32_t code = 0;
    // The journal is ignored, since how many w:ins get in before the error depends on the reader's
    // depth limit, which this test does not fix.
    Read(deep, code);
    EXPECT_EQ(1, code);
    std::string nested = "<w:p>";
    // With the paragraph, the run and its text this makes 503 open elements at the deepest point,
    // so the depth limit may not be lowered below that.
    for (int i = 0; i < 500; ++i)
        nested += "<w:ins w:id='" + std::to_string(i) + "'>";
    nested += "<w:r><w:t>x</w:t></w:r>";
    for (int i = 0; i < 500; ++i)
        nested += "</w:ins>";
    nested += "</w:p>";
    // code still holds 1 from the read before, so the 0 expected next also shows that a successful
    // read overwrites it.
    const std::string journal = Read(nested, code);
    EXPECT_EQ(0, code);
    // One call for each w:ins, so no level was skipped or read twice.
    EXPECT_EQ("500", Count(journal, "GetinsBuilder"));

    // A body of 100,000 empty paragraphs.
    std::string body = "<w:body>";
    // Here the elements are siblings, so the depth stays at two and only their number is large.
    for (int i = 0; i < 100000; ++i)
        body += "<w:p/>";
    body += "</w:body>";
    EXPECT_EQ("100000", Count(Read(body, code), "GetpBuilder"));
    EXPECT_EQ(0, code);

    // A run of 50 MB of text reaches Contents whole, in pieces.
    const std::size_t size = 50u << 20;
    std::string text = "<w:t>" + std::string(size, 'a') + "</w:t>";
    // A context of its own instead of Read, because the journal must be off and the builder count
    // is looked at afterwards.
    EchoContext quiet;
    // The journal quotes the text given to Contents, as in Contents "x", so leaving it on would
    // put the 50 MB into the journal as well.
    quiet.journaling = false;
    const std::size_t space = text.find('>');
    // ReadWordprocessingMLAny gets the element as the document element, so the prefixes must be
    // declared on it. The first '>' is at index 4, right after "<w:t", and the result starts "<w:t
    // xmlns:w=...". This works only while the start tag is not self-closing.
    const std::string xml = text.substr(0, space) + " " + kNs + text.substr(space);
    text.clear();
    EchoTree root;
    // The source is not deleted here because the call takes it. True means that w:t was recognised
    // as a type that can be read on its own.
    EXPECT_TRUE(ZavO::WML::ReadWordprocessingMLAny(new XmlMemorySource(xml.data(), xml.size()), quiet, root));
    // w:t is read into a new child of root, hence the first child and not root itself. The length
    // must be exactly 52,428,800, so a piece lost or passed on twice would show.
    EXPECT_EQ(size, root.Children().at(0).Node().contentsLength);
    // Checked while root is still alive: the tree keeps what was read, but no builder may outlive
    // the read.
    EXPECT_EQ(0, quiet.liveBuilders);
}

}  // namespace wml_body_test
