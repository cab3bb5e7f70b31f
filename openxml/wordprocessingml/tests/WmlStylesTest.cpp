// Styles, numbering definitions and the extended properties read through the
// recording builders: row order against document order, absent vals,
// hexadecimal values above 2^31, level texts, overrides, a level format in a
// markup-compatibility block, texts that end the part, and both ways of
// reading docProps/app.xml.
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace wml_styles_test {

using namespace ORX::OfficeOpenXML;
using ZavO::WML::WmlPartKind;

namespace {

// Both prefixes are declared together since Read puts this text into every document element it
// handles, whether or not the case uses mc. There is no space at the ends; Read adds the one in
// front.
const std::string kNs = "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
                        "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'";

// One per reading. The context collects the journal and can be prepared before the call, as the
// test of the extended properties does with its capture types; the tree receives the values.
struct Reading
{
    EchoContext context;
    EchoTree tree;
    // Remains 0 when the part was read to its end.
    int32_t code = 0;
};

// Reads the part of the kind whose document element is <w:NAME ...> (the
// namespaces declared on it); the journal separated by '|'.
std::string Read(Reading& r, const std::string& part, WmlPartKind kind)
{
    // Finds the end of the element name: the first space, slash or '>'. For "<w:styles>" that is
    // index 9, and for "<w:numbering mc:Ignorable='w14'>" it is index 12. The text must contain
    // one of the three, otherwise substr throws std::out_of_range.
    const std::size_t space = part.find_first_of(" />");
    // Inserts the declarations straight after the name, so attributes already there stay behind
    // them. "<w:styles><w:style/>" becomes "<w:styles " + kNs + "><w:style/>", and the rest of the
    // text is untouched.
    const std::string xml = part.substr(0, space) + " " + kNs + part.substr(space);
    try
    {
        // The source is given a pointer into xml, a local that lives past the end of the call.
        ZavO::WML::ReadWordprocessingMLPart(new XmlMemorySource(xml.data(), xml.size()), kind, r.context, r.tree);
    }
    catch (const CsException& e)
    {
        // The journal up to the failure is still returned, so a failing case compares both the
        // code and the point reached.
        r.code = e.m_code;
    }
    // Placed here so that each reading through this function is checked, failing ones included. A
    // builder left alive after an exception shows up under the trace of its case.
    EXPECT_EQ(0, r.context.liveBuilders);
    std::string j = r.context.journal;
    // Gives one-line journals that can be joined from the prefixes below. Callers that compare the
    // context's own journal see line feeds instead.
    for (char& c : j)
        if (c == '\n')
            c = '|';
    return j;
}

// How a journal starts when the document element has no attributes. A root with mc:Ignorable gets
// a line between InitializeElement and FinishAttributes, so that case spells out its start.
const std::string kStyles = "GetstylesBuilder|InitializeElement|FinishAttributes|";
const std::string kNumbering = "GetnumberingBuilder|InitializeElement|FinishAttributes|";
// The lines of an element without attributes or content. The parent's getter is not part of it and
// is written in front, as in "GetstyleBuilder|" + kEmpty.
const std::string kEmpty = "InitializeElement|FinishAttributes|FinishChildren|";

} // namespace

// Attributes follow the reader's order, children the document's. In the first case customStyle
// stands first in the text but is set after type and styleId, while uiPriority, semiHidden and
// name keep their places. A missing val depends on the leaf: uiPriority without one gives no line,
// semiHidden without one gives 1. An empty val on basedOn is a value and is set as "".
TEST(WmlStyles, StylesAndNumbering)
{
    // The kinds are stored by value in this table, since every case reads a part and no null is
    // needed.
    const WmlPartKind styles = WmlPartKind::Styles;
    const WmlPartKind numbering = WmlPartKind::Numbering;
    struct Case
    {
        const char* what;
        std::string xml;
        WmlPartKind kind;
        // With 1 the journal breaks off before the item that could not be converted. For 'Decimal'
        // the level is opened and its attributes are finished, but there is no Set_numFmt_Leaf,
        // and neither the level nor its parents reach FinishChildren.
        int32_t code;
        // Values appear in their normal form and not as typed: an rsid of A1 is shown as 000000A1,
        // a tentative of false as 0, and an lvlJc of start as left. An unknown child gives one
        // GetUnknownChildNode line; the abstractNum inside w:x leaves no trace.
        std::string journal;
    } cases[] = {
        {"a style: type before customStyle, leaves in document order",
         "<w:styles><w:style w:customStyle='1' w:styleId='Code' w:type='numbering'><w:uiPriority w:val='99'/>"
         "<w:uiPriority/><w:semiHidden/><w:name w:val='Code Block'/><w:rsid w:val='A1'/><w:basedOn w:val=''/>"
         "</w:style><w:style/></w:styles>",
         styles, 0,
         kStyles + "GetstyleBuilder|InitializeElement|set_type_Attribute numbering|set_styleId_Attribute \"Code\"|"
                   "set_customStyle_Attribute 1|FinishAttributes|Set_uiPriority_Leaf 99|Set_semiHidden_Leaf 1|"
                   "Set_name_Leaf \"Code Block\"|Set_rsid_Leaf 000000A1|Set_basedOn_Leaf \"\"|FinishChildren|"
                   "GetstyleBuilder|" + kEmpty + "FinishChildren|"},
        {"a table style: its properties and three conditional sets",
         "<w:styles><w:style w:type='table'><w:pPr><w:jc w:val='center'/></w:pPr><w:rPr><w:b/></w:rPr><w:tblPr/>"
         "<w:tblStylePr w:type='firstRow'/><w:tblStylePr/><w:tblStylePr/></w:style></w:styles>",
         styles, 0,
         kStyles + "GetstyleBuilder|InitializeElement|set_type_Attribute table|FinishAttributes|GetpPrBuilder|"
                   "InitializeElement|FinishAttributes|Set_jc_Leaf center|FinishChildren|GetrPrBuilder|"
                   "InitializeElement|FinishAttributes|Set_b_Leaf 1|FinishChildren|GettblPrBuilder|" + kEmpty +
             "GettblStylePrBuilder|InitializeElement|set_type_Attribute firstRow|FinishAttributes|FinishChildren|"
             "GettblStylePrBuilder|" + kEmpty + "GettblStylePrBuilder|" + kEmpty +
             "FinishChildren|FinishChildren|"},
        {"document defaults in document order; latent styles with their exceptions",
         "<w:styles><w:docDefaults><w:pPrDefault><w:pPr/></w:pPrDefault><w:rPrDefault><w:rPr><w:sz w:val='22'/>"
         "</w:rPr></w:rPrDefault></w:docDefaults><w:latentStyles w:count='2' w:defQFormat='0' w:defUIPriority='99'>"
         "<w:lsdException w:name='heading 1' w:qFormat='1' w:uiPriority='9'/><w:lsdException w:name=' x '>"
         "<w:y/></w:lsdException></w:latentStyles></w:styles>",
         styles, 0,
         kStyles + "GetdocDefaultsBuilder|InitializeElement|FinishAttributes|GetpPrDefaultBuilder|"
                   "InitializeElement|FinishAttributes|GetpPrBuilder|" + kEmpty + "FinishChildren|"
                   "GetrPrDefaultBuilder|InitializeElement|FinishAttributes|GetrPrBuilder|InitializeElement|"
                   "FinishAttributes|Set_sz_Leaf 22|FinishChildren|FinishChildren|FinishChildren|"
                   "GetlatentStylesBuilder|InitializeElement|set_defUIPriority_Attribute 99|"
                   "set_defQFormat_Attribute 0|set_count_Attribute 2|FinishAttributes|GetlsdExceptionBuilder|"
                   "InitializeElement|set_name_Attribute \"heading 1\"|set_uiPriority_Attribute 9|"
                   "set_qFormat_Attribute 1|FinishAttributes|FinishChildren|GetlsdExceptionBuilder|"
                   "InitializeElement|set_name_Attribute \" x \"|FinishAttributes|GetUnknownChildNode w:y|"
                   "FinishChildren|FinishChildren|FinishChildren|"},
        {"a style type of the wrong case", "<w:styles><w:style w:type='Paragraph' w:styleId='x'/></w:styles>",
         styles, 1, kStyles + "GetstyleBuilder|InitializeElement|"},
        {"a level: ilvl before tentative, hexadecimal above 2^31, level text, leaves",
         "<w:numbering><w:abstractNum w:abstractNumId='3'><w:nsid w:val='FFFFFFFF'/>"
         "<w:multiLevelType w:val='hybridMultilevel'/><w:tmpl w:val='8A2C3B1E'/>"
         "<w:lvl w:tentative='1' w:tplc='04090019' w:ilvl='0'><w:start w:val='1'/><w:numFmt w:val='lowerLetter'/>"
         "<w:isLgl/><w:suff w:val='nothing'/><w:lvlText w:val='%1.%2)'/><w:lvlText/><w:lvlJc w:val='start'/>"
         "<w:legacy w:legacy='1' w:legacyIndent='-360'/><w:pPr><w:ind w:left='720' w:hanging='360'/></w:pPr>"
         "</w:lvl><w:lvl w:ilvl='1' w:tentative='false'/></w:abstractNum></w:numbering>",
         numbering, 0,
         kNumbering + "GetabstractNumBuilder|InitializeElement|set_abstractNumId_Attribute 3|FinishAttributes|"
                      "Set_nsid_Leaf FFFFFFFF|Set_multiLevelType_Leaf hybridMultilevel|Set_tmpl_Leaf 8A2C3B1E|"
                      "GetlvlBuilder|InitializeElement|set_ilvl_Attribute 0|set_tplc_Attribute 04090019|"
                      "set_tentative_Attribute 1|FinishAttributes|Set_start_Leaf 1|Set_numFmt_Leaf lowerLetter|"
                      "Set_isLgl_Leaf 1|Set_suff_Leaf nothing|GetlvlTextBuilder|InitializeElement|"
                      "set_val_Attribute \"%1.%2)\"|FinishAttributes|FinishChildren|GetlvlTextBuilder|" + kEmpty +
             "Set_lvlJc_Leaf left|GetlegacyBuilder|InitializeElement|set_legacy_Attribute 1|"
             "set_legacyIndent_Attribute -360|FinishAttributes|FinishChildren|GetpPrBuilder|InitializeElement|"
             "FinishAttributes|GetindBuilder|InitializeElement|set_left_Attribute 720|set_hanging_Attribute 360|"
             "FinishAttributes|FinishChildren|FinishChildren|FinishChildren|GetlvlBuilder|InitializeElement|"
             "set_ilvl_Attribute 1|set_tentative_Attribute 0|FinishAttributes|FinishChildren|FinishChildren|"
             "FinishChildren|"},
        {"instances: overrides with a start and a whole level; an unknown child between definitions",
         "<w:numbering mc:Ignorable='w14'><w:abstractNum/><w:x><w:abstractNum/></w:x><w:abstractNum/>"
         "<w:num w:numId='1'><w:abstractNumId w:val='0'/><w:lvlOverride w:ilvl='0'><w:startOverride w:val='5'/>"
         "<w:lvl w:ilvl='0'><w:start w:val='5'/></w:lvl></w:lvlOverride></w:num><w:numIdMacAtCleanup w:val='2'/>"
         "</w:numbering>",
         numbering, 0,
         "GetnumberingBuilder|InitializeElement|set_mc_Ignorable_Attribute \"w14\"|FinishAttributes|"
         "GetabstractNumBuilder|" + kEmpty + "GetUnknownChildNode w:x|GetabstractNumBuilder|" + kEmpty +
             "GetnumBuilder|InitializeElement|set_numId_Attribute 1|FinishAttributes|Set_abstractNumId_Leaf 0|"
             "GetlvlOverrideBuilder|InitializeElement|set_ilvl_Attribute 0|FinishAttributes|"
             "Set_startOverride_Leaf 5|GetlvlBuilder|InitializeElement|set_ilvl_Attribute 0|FinishAttributes|"
             "Set_start_Leaf 5|FinishChildren|FinishChildren|FinishChildren|Set_numIdMacAtCleanup_Leaf 2|"
             "FinishChildren|"},
        {"a level format Word writes in a markup-compatibility block: the level gets the block, then decimal",
         "<w:numbering><w:abstractNum><w:lvl w:ilvl='0'><mc:AlternateContent><mc:Choice Requires='w14'>"
         "<w:numFmt w:val='custom' w:format='001, 002, 003, ...'/></mc:Choice><mc:Fallback>"
         "<w:numFmt w:val='decimal'/></mc:Fallback></mc:AlternateContent></w:lvl></w:abstractNum></w:numbering>",
         numbering, 0,
         kNumbering + "GetabstractNumBuilder|InitializeElement|FinishAttributes|GetlvlBuilder|InitializeElement|"
                      "set_ilvl_Attribute 0|FinishAttributes|BeginFallback mc:AlternateContent|"
                      "Set_numFmt_Leaf decimal|EndFallback|FinishChildren|FinishChildren|FinishChildren|"},
        {"numbering picture bullets", "<w:numbering><w:numPicBullet w:numPicBulletId='0'><w:pict/></w:numPicBullet>"
                                      "</w:numbering>",
         numbering, 0,
         kNumbering + "GetnumPicBulletBuilder|InitializeElement|set_numPicBulletId_Attribute 0|FinishAttributes|"
                      "GetpictBuilder|" + kEmpty + "FinishChildren|FinishChildren|"},
        {"a number format of the wrong case",
         "<w:numbering><w:abstractNum><w:lvl><w:numFmt w:val='Decimal'/></w:lvl></w:abstractNum></w:numbering>",
         numbering, 1,
         kNumbering + "GetabstractNumBuilder|InitializeElement|FinishAttributes|GetlvlBuilder|InitializeElement|"
                      "FinishAttributes|"},
        {"a suffix outside its table",
         "<w:numbering><w:abstractNum><w:lvl><w:suff w:val='none'/></w:lvl></w:abstractNum></w:numbering>",
         numbering, 1,
         kNumbering + "GetabstractNumBuilder|InitializeElement|FinishAttributes|GetlvlBuilder|InitializeElement|"
                      "FinishAttributes|"},
    };
    for (const Case& c : cases)
    {
        // Names the case in messages, including those of the builder check inside Read.
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that no journal or code carries over to the next case.
        Reading r;
        // Has to run before the code is compared, because Read sets it.
        EXPECT_EQ(c.journal, Read(r, c.xml, c.kind));
        EXPECT_EQ(c.code, r.code);
    }
}

// Covers what the journals above leave open: the width of the stored number, the absence of a
// limit on levels, and a numbering reference read as a fragment.
TEST(WmlStyles, ValuesAndLevelCounts)
{
    Reading r;
    Read(r, "<w:numbering><w:abstractNum><w:nsid w:val='FFFFFFFF'/></w:abstractNum></w:numbering>",
         WmlPartKind::Numbering);
    // The next line goes down two levels of the tree with at(0), which needs a reading that
    // succeeded.
    ASSERT_EQ(0, r.code);
    // The first step leads to the numbering element, the second to its abstractNum. The nsid is a
    // leaf there, so its value is taken from the child entry itself and not from a node below it.
    const EchoTree& abstractNum = r.tree.Children().at(0).Node().Children().at(0).Node();
    // FFFFFFFF is 2^32 - 1. It has to come out positive, so the stored number must be wider than
    // 32 signed bits; in such a type it would read as -1.
    EXPECT_EQ(4294967295, abstractNum.Children().at(0).Value().number);

    // A thousand levels read like the first: nothing counts them.
    std::string levels = "<w:numbering><w:abstractNum>";
    // The indexes run from 0 to 999, so both the number of levels and the ilvl values go far past
    // the nine levels a document normally has.
    for (int i = 0; i < 1000; ++i)
        levels += "<w:lvl w:ilvl='" + std::to_string(i) + "'/>";
    levels += "</w:abstractNum></w:numbering>";
    Reading many;
    // Kept for the two searches that follow, one for the count and one for the last index.
    const std::string journal = Read(many, levels, WmlPartKind::Numbering);
    EXPECT_EQ(0, many.code);
    // Counts by searching. The name is specific enough, as GetlvlTextBuilder and
    // GetlvlOverrideBuilder do not contain "GetlvlBuilder".
    std::size_t getters = 0;
    for (std::size_t at = journal.find("GetlvlBuilder"); at != std::string::npos;
         at = journal.find("GetlvlBuilder", at + 1))
        ++getters;
    // One getter for each level written, so none was dropped or merged.
    EXPECT_EQ(1000u, getters);
    // The closing bar makes 999 the whole number. Finding it shows that the last index was passed
    // on as written, without being cut to a range.
    EXPECT_NE(std::string::npos, journal.find("set_ilvl_Attribute 999|"));

    // A paragraph's numbering reference: ilvl without val, numId 0, a change.
    Reading numPr;
    // Read is meant for parts, so the namespaces are put in by hand. They must stand on the
    // outermost element, because the prefix w is already used in its name.
    const std::string fragment = "<w:numPr " + kNs + "><w:ilvl/><w:numId w:val='0'/><w:numberingChange w:id='1'/>"
                                 "<w:ins w:author='A'/></w:numPr>";
    // Not wrapped in a try: an exception here is a failure of the test, and gtest reports it as
    // such.
    ZavO::WML::ReadWordprocessingMLAny(new XmlMemorySource(fragment.data(), fragment.size()), numPr.context,
                                       numPr.tree);
    // This is the journal as the context keeps it, with line feeds. The w:ilvl without val leaves
    // no line, while numId 0 does: zero is a value and must not be confused with an absent one.
    EXPECT_EQ("InitializeElement\nFinishAttributes\nSet_numId_Leaf 0\nGetnumberingChangeBuilder\n"
              "InitializeElement\nset_id_Attribute 1\nFinishAttributes\nFinishChildren\nGetinsBuilder\n"
              "InitializeElement\nset_author_Attribute \"A\"\nFinishAttributes\nFinishChildren\nFinishChildren\n",
              numPr.context.journal);
}

// The same document is read twice, once with its type listed for capture and once without, to show
// that the choice lies in the context. The capture keeps the elements inside for writing them out
// again; the plain reading passes on the text directly inside the root and drops the elements.
TEST(WmlStyles, ExtendedPropertiesCapturedOrPlain)
{
    // The white space between the elements is deliberate: four times a line feed with a space,
    // then one line feed alone. Both readings report it, so a change to the layout of this text
    // changes both expected results.
    const std::string app = "<Properties xmlns='http://schemas.openxmlformats.org/officeDocument/2006/extended-properties' "
                            "xmlns:vt='http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes'>\n "
                            "<Application>Zelvane</Application>\n <Pages>2</Pages>\n <TotalTime>0</TotalTime>\n "
                            "<HeadingPairs><vt:vector size='2' baseType='variant'><vt:variant><vt:lpstr>Title</vt:lpstr>"
                            "</vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>\n"
                            "</Properties>";
    // Captured: the whole element in the node, the builder told only of its start and end.
    Reading captured;
    // Must be entered before the reading starts, as the decision is taken when the builder for the
    // element is obtained.
    captured.context.captureTypes.insert("CT_Properties");
    ZavO::WML::ReadWordprocessingMLPart(new XmlMemorySource(app.data(), app.size()), WmlPartKind::Properties,
                                        captured.context, captured.tree);
    // GetOpaqueOverride stands between the getter and InitializeElement, so the capture is settled
    // before any attribute or content. No Contents line follows, though the element has text.
    EXPECT_EQ("GetPropertiesBuilder\nGetOpaqueOverride\nInitializeElement\nFinishAttributes\nFinishChildren\n",
              captured.context.journal);
    const EchoTree& node = captured.tree.Children().at(0).Node();
    // The pointer is followed in the next line, so the test stops here when nothing was captured.
    ASSERT_TRUE(node.Captured());
    // Counts elements alone: Application, Pages, TotalTime and HeadingPairs. The white space is
    // kept apart from them.
    ASSERT_EQ(4u, node.Captured()->Children().size());
    // The text comes out in front of the children, gathered into one run, with line feeds as
    // &#10;. So the capture keeps the order of the elements and the full text, but not where the
    // text stood between them. Attribute values come back in double quotes.
    EXPECT_EQ("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
              "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">&#10; &#10; &#10; "
              "&#10; &#10;<Application>Zelvane</Application><Pages>2</Pages><TotalTime>0</TotalTime><HeadingPairs>"
              "<vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Title</vt:lpstr></vt:variant>"
              "<vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs></Properties>",
              ZavO::WML::CapturedElementText(node.name, *node.Captured()));

    // Plain: the text directly inside, nothing of the children (no unknown hook here).
    Reading plain;
    // The capture set of this context is empty, so the builder gets the content itself.
    ZavO::WML::ReadWordprocessingMLPart(new XmlMemorySource(app.data(), app.size()), WmlPartKind::Properties,
                                        plain.context, plain.tree);
    // The reader delivers a line feed and the space after it as two pieces, so the four gaps give
    // eight Contents lines. The fifth gap is a line feed alone and is added at the comparison.
    std::string pieces;
    for (int i = 0; i < 4; ++i)
        pieces += "Contents \"\\n\"\nContents \" \"\n";
    EXPECT_EQ("GetPropertiesBuilder\nInitializeElement\nFinishAttributes\n" + pieces + "Contents \"\\n\"\nFinishChildren\n",
              plain.context.journal);

    // Any namespace or none; another document element reads nothing; many children.
    std::string big = "<Properties>";
    // No white space between the elements here, so the expected journal is the same short one as
    // for an empty element. A hundred thousand children that are skipped must leave no lines and
    // no builders.
    for (int i = 0; i < 100000; ++i)
        big += "<Pages>1</Pages>";
    big += "</Properties>";
    // The first entry is made a std::string explicitly, because the element type of a braced list
    // in a range-for is deduced and a bare literal would disagree with the other two.
    for (const std::string& xml : {std::string("<Properties/>"), "<w:document " + kNs + "><Properties/></w:document>",
                                   big})
    {
        Reading r;
        ZavO::WML::ReadWordprocessingMLPart(new XmlMemorySource(xml.data(), xml.size()), WmlPartKind::Properties,
                                            r.context, r.tree);
        // Recognises the w:document text by its first four characters; it expects an empty
        // journal, since the Properties inside is not the document element. The other two have no
        // namespace at all and are still read.
        EXPECT_EQ(xml.compare(0, 4, "<w:d") == 0 ? ""
                                                  : "GetPropertiesBuilder\nInitializeElement\nFinishAttributes\n"
                                                    "FinishChildren\n",
                  r.context.journal);
        // Checked here because this loop reads without the helper that normally does it.
        EXPECT_EQ(0, r.context.liveBuilders);
    }
}

}  // namespace wml_styles_test
