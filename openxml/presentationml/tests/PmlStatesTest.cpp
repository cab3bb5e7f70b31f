// The PresentationML states of the view-properties and presentation-
// properties parts, read through the shared interpreter with the generated
// recording builders journaling every call; the enumerations; builders that
// throw or whose state cannot be made.
#include "openxml/presentationml/PmlBuilders.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/presentationml/PmlTypes.h"
#include "openxml/presentationml/echo/PmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace pml_states_test {

using namespace ORX::OfficeOpenXML;
using namespace PptX::PML;

namespace {

// Begins with a space because it is put straight after an element name: "<p:viewPr" + kNs is a
// start tag with its declarations. It binds p, a and r for the documents built below, so a case
// declares a prefix only when it needs another one or another meaning for one of these.
const std::string kNs = " xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'"
                        " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'"
                        " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'";
// The outline-view case binds this to the prefix rel instead of r. rel:id='rId2' is then journaled
// as set_r_id_Attribute, so the namespace alone is enough to make an id a relationship id.
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The second accepted name of the relationships namespace. The same case binds it to s and expects
// s:id='rId3' to arrive like an r:id, while q:id under urn:other gives no call.
const std::string kStrictRel = "http://purl.oclc.org/ooxml/officeDocument/relationships";

// What one read needs and leaves. A new one is made for each case, so that journal, switches and
// count of live builders start afresh and no case sees the calls of another.
struct Reading
{
    // Works in both directions: refusedGetters and captureTypes are filled before the read and
    // steer the builders, while journal and liveBuilders are looked at after it.
    EchoContext context;
    // The reader needs a tree to hang its results on. The checks in these tests go by the journal
    // and do not look into it.
    EchoTree tree;
};

// Reads a whole part as the kind; returns the CsException code, or 0.
int32_t Read(Reading& r, PmlPartKind kind, const std::string& xml)
{
    // Only CsException is turned into a code; another exception, such as a failed allocation,
    // leaves this function and fails the running test. The calls journaled before a failure stay
    // in r.context.journal, which is what the failing cases compare.
    try
    {
        // The reader takes the source over. The source is built on the bytes of xml, which exist
        // until this function returns, so the whole parse runs while they are there.
        ReadPresentationMLPart(new XmlMemorySource(xml.data(), xml.size()), kind, r.context, r.tree);
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    // Also the result when the document element has another name and is skipped whole; the empty
    // journal then tells the difference.
    return 0;
}

// The journal with its lines separated by '|'.
std::string Lines(const std::string& journal)
{
    // Each journal line ends with a line break, so the last one turns into '|' too: two lines a
    // and b give "a|b|". The expected texts therefore end with '|', and an empty journal gives an
    // empty text.
    std::string j = journal;
    for (char& c : j)
        if (c == '\n')
            c = '|';
    return j;
}

// A view-properties part whose document element has the attributes and body.
std::string View(const std::string& attributes, const std::string& body)
{
    // Nothing is put between the declarations and attributes, so attributes must begin with a
    // space or be empty. View(" lastView='sldView'", "") gives a viewPr element with that one
    // attribute and no content.
    return "<p:viewPr" + kNs + attributes + ">" + body + "</p:viewPr>";
}

std::string Props(const std::string& body)
{
    // Takes a body only. No case here needs attributes on presentationPr itself, which is why
    // those built with this function can start from kPropsHead.
    return "<p:presentationPr" + kNs + ">" + body + "</p:presentationPr>";
}

// The calls that open a document element without attributes: the getter on the root builder, then
// InitializeElement and FinishAttributes on the builder it gave. A case with attributes on viewPr
// cannot use it, because the setters fall between the last two calls, so it writes them out in
// full.
const char* const kViewHead = "GetviewPrBuilder|InitializeElement|FinishAttributes|";
// FinishChildren is not part of the head: the children are read before it, and a read that fails
// never gets that far.
const char* const kPropsHead = "GetpresentationPrBuilder|InitializeElement|FinishAttributes|";

} // namespace

// Each row is read as its own kind and its full list of builder calls compared. An element that
// has a builder follows one pattern: the parent's getter, InitializeElement, a setter for each
// known attribute present, FinishAttributes, the calls of children and text, then FinishChildren.
// The journal is flat, so nesting is followed by matching each FinishChildren with the latest
// getter that gave a builder and is still open.
TEST(PmlStates, JournalsOfTheFamilysCases)
{
    // Rows are filled by position, so a field added or moved here shifts the meaning of all rows.
    // Capturing and refusing are separate switches: a refused getter leaves its own line and
    // nothing of the element, whereas a captured type leaves the getter, GetOpaqueOverride and
    // three plain calls without setters.
    struct Case
    {
        // Printed by gtest beside a failed check. It is the only thing that identifies the row, as
        // the loop gives no index.
        const char* what;
        // Chooses the root state, which accepts one document element. Reading presentationPr as
        // ViewProperties gives code 0 and an empty journal, and the loop='yes' inside it is never
        // converted.
        PmlPartKind kind;
        // The attributes of several rows stand in another order than the type's, to tell the two
        // orders apart: showComments comes before lastView in the text and after it in the
        // journal. Children keep the order of the document, so restoredTop is delivered before
        // restoredLeft when it is written first.
        std::string xml;
        const char* capture;  // type whose builder captures, or null
        const char* refuse;   // getter that gives null, or null
        // 0, or the code of the exception. Integer texts cannot cause one: 4294967296 is one more
        // than 32 unsigned bits hold, 99999999999 is beyond the signed limit 2147483647, and -5 is
        // no unsigned number, so all three are delivered as 0, while 12px is delivered as 12.
        int32_t code;
        // Compared as one text, so an extra call fails a row just as a lacking one does. In a
        // failing row it ends with the last call before the failure: for showComments='yes'
        // lastView='sldView' that is the setter of lastView, which comes first in the type's order
        // although it stands second in the text.
        std::string journal;
    } cases[] = {
        {"setters in the type's order, not the document's; an absent attribute makes no call",
         PmlPartKind::ViewProperties, View(" showComments='on' lastView='notesView'", ""), nullptr, nullptr, 0,
         "GetviewPrBuilder|InitializeElement|set_lastView_Attribute notesView|set_showComments_Attribute 1|"
         "FinishAttributes|FinishChildren|"},
        {"restoredTop and restoredLeft: one getter each, in document order; an absent horzBarState",
         PmlPartKind::ViewProperties,
         View("", "<p:normalViewPr vertBarState='maximized'><p:restoredTop sz='900'/>"
                  "<p:restoredLeft autoAdjust='off' sz='-15'/></p:normalViewPr>"),
         nullptr, nullptr, 0,
         std::string(kViewHead) +
             "GetnormalViewPrBuilder|InitializeElement|set_vertBarState_Attribute maximized|FinishAttributes|"
             "GetrestoredTopBuilder|InitializeElement|set_sz_Attribute 900|FinishAttributes|FinishChildren|"
             "GetrestoredLeftBuilder|InitializeElement|set_sz_Attribute -15|set_autoAdjust_Attribute 0|"
             "FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"a guide delivers its orientation, then its position, whatever the document order",
         PmlPartKind::ViewProperties,
         View("", "<p:slideViewPr><p:cSldViewPr><p:guideLst><p:guide pos='1234' orient='vert'/><p:guide/>"
                  "</p:guideLst></p:cSldViewPr></p:slideViewPr>"),
         nullptr, nullptr, 0,
         std::string(kViewHead) +
             "GetslideViewPrBuilder|InitializeElement|FinishAttributes|GetcSldViewPrBuilder|InitializeElement|"
             "FinishAttributes|GetguideLstBuilder|InitializeElement|FinishAttributes|GetguideBuilder|"
             "InitializeElement|set_orient_Attribute vert|set_pos_Attribute 1234|FinishAttributes|FinishChildren|"
             "GetguideBuilder|InitializeElement|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"
             "FinishChildren|FinishChildren|"},
        // Relationship ids are found under the prefix r and under any prefix
        // bound to the relationships namespace, transitional or strict; an
        // unprefixed id, or another prefix of another namespace, is no r:id.
        {"relationship ids of outline-view entries", PmlPartKind::ViewProperties,
         View("", "<p:outlineViewPr><p:sldLst><p:sld id='plain' r:id='rId1' collapse='1'/>"
                  "<p:sld xmlns:rel='" + kRel + "' rel:id='rId2'/><p:sld xmlns:s='" + kStrictRel + "' s:id='rId3'/>"
                  "<p:sld xmlns:q='urn:other' q:id='rId4' collapse='0'/><p:sld id='rId5'/>"
                  "<p:sld xmlns:r='urn:other' r:id='rId6'/></p:sldLst></p:outlineViewPr>"),
         nullptr, nullptr, 0,
         std::string(kViewHead) +
             "GetoutlineViewPrBuilder|InitializeElement|FinishAttributes|GetsldLstBuilder|InitializeElement|"
             "FinishAttributes|"
             "GetsldBuilder|InitializeElement|set_r_id_Attribute \"rId1\"|set_collapse_Attribute 1|"
             "FinishAttributes|FinishChildren|"
             "GetsldBuilder|InitializeElement|set_r_id_Attribute \"rId2\"|FinishAttributes|FinishChildren|"
             "GetsldBuilder|InitializeElement|set_r_id_Attribute \"rId3\"|FinishAttributes|FinishChildren|"
             "GetsldBuilder|InitializeElement|set_collapse_Attribute 0|FinishAttributes|FinishChildren|"
             "GetsldBuilder|InitializeElement|FinishAttributes|FinishChildren|"
             "GetsldBuilder|InitializeElement|set_r_id_Attribute \"rId6\"|FinishAttributes|FinishChildren|"
             "FinishChildren|FinishChildren|FinishChildren|"},
        // Names are matched by their local names, whatever the namespace.
        {"a known local name in another namespace is read; an unknown child is skipped with its subtree",
         PmlPartKind::ViewProperties,
         View("", "<x:normalViewPr xmlns:x='urn:x' showOutlineIcons='1'/><p:later><p:slideViewPr/></p:later>"
                  "<p:notesViewPr/>"),
         nullptr, nullptr, 0,
         std::string(kViewHead) +
             "GetnormalViewPrBuilder|InitializeElement|set_showOutlineIcons_Attribute 1|FinishAttributes|"
             "FinishChildren|GetnotesViewPrBuilder|InitializeElement|FinishAttributes|FinishChildren|"
             "FinishChildren|"},
        {"a null getter skips the element whole, a bad value inside it too", PmlPartKind::ViewProperties,
         View("", "<p:slideViewPr><p:cSldViewPr showGuides='yes'><p:cViewPr/></p:cSldViewPr><p:extLst/>"
                  "</p:slideViewPr>"),
         nullptr, "GetcSldViewPrBuilder", 0,
         std::string(kViewHead) +
             "GetslideViewPrBuilder|InitializeElement|FinishAttributes|GetcSldViewPrBuilder|GetextLstBuilder|"
             "InitializeElement|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"a captured element: its builder sees three calls, after the whole subtree",
         PmlPartKind::ViewProperties,
         View("", "<p:extLst a='1'>x<p:ext uri='u'><y/></p:ext></p:extLst><p:gridSpacing cy='2' cx='1'/>"),
         "CT_ExtensionList", nullptr, 0,
         std::string(kViewHead) +
             "GetextLstBuilder|GetOpaqueOverride|InitializeElement|FinishAttributes|FinishChildren|"
             "GetgridSpacingBuilder|InitializeElement|set_cx_Attribute 1|set_cy_Attribute 2|FinishAttributes|"
             "FinishChildren|FinishChildren|"},
        {"an extension: its uri, its content skipped", PmlPartKind::ViewProperties,
         View("", "<p:extLst><p:ext uri='{X}'><p:normalViewPr/></p:ext></p:extLst>"), nullptr, nullptr, 0,
         std::string(kViewHead) +
             "GetextLstBuilder|InitializeElement|FinishAttributes|GetextBuilder|InitializeElement|"
             "set_uri_Attribute \"{X}\"|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"text split by the reader gives one Contents call per piece", PmlPartKind::ViewProperties,
         View("", "a&amp;b<p:notesViewPr/> c"), nullptr, nullptr, 0,
         std::string(kViewHead) +
             "Contents \"a\"|Contents \"&\"|Contents \"b\"|GetnotesViewPrBuilder|InitializeElement|"
             "FinishAttributes|FinishChildren|Contents \" c\"|FinishChildren|"},
        // Integer attributes never fail: a number in range is read with any
        // text after it, anything else gives 0.
        {"integer texts that are no number in range give 0", PmlPartKind::ViewProperties,
         View("", "<p:normalViewPr><p:restoredLeft sz='abc'/><p:restoredTop sz='12px'/>"
                  "<p:restoredTop sz='99999999999'/></p:normalViewPr>"),
         nullptr, nullptr, 0,
         std::string(kViewHead) +
             "GetnormalViewPrBuilder|InitializeElement|FinishAttributes|"
             "GetrestoredLeftBuilder|InitializeElement|set_sz_Attribute 0|FinishAttributes|FinishChildren|"
             "GetrestoredTopBuilder|InitializeElement|set_sz_Attribute 12|FinishAttributes|FinishChildren|"
             "GetrestoredTopBuilder|InitializeElement|set_sz_Attribute 0|FinishAttributes|FinishChildren|"
             "FinishChildren|FinishChildren|"},
        {"unsigned texts that are no number in range give 0", PmlPartKind::PresentationProperties,
         Props("<p:showPr><p:kiosk restart='-5'/><p:sldRg st='x' end='4294967296'/></p:showPr>"), nullptr,
         nullptr, 0,
         std::string(kPropsHead) +
             "GetshowPrBuilder|InitializeElement|FinishAttributes|GetkioskBuilder|InitializeElement|"
             "set_restart_Attribute 0|FinishAttributes|FinishChildren|GetsldRgBuilder|InitializeElement|"
             "set_st_Attribute 0|set_end_Attribute 0|FinishAttributes|FinishChildren|FinishChildren|"
             "FinishChildren|"},
        // A bad boolean or enumeration text ends the part's parse with code 1,
        // after the setters before it and before FinishAttributes.
        {"\"yes\" is no boolean", PmlPartKind::ViewProperties, View(" showComments='yes' lastView='sldView'", ""),
         nullptr, nullptr, 1, "GetviewPrBuilder|InitializeElement|set_lastView_Attribute sldView|"},
        {"an enumeration in another case", PmlPartKind::ViewProperties, View(" lastView='SldView'", ""), nullptr,
         nullptr, 1, "GetviewPrBuilder|InitializeElement|"},
        {"a value of another enumeration", PmlPartKind::ViewProperties,
         View("", "<p:normalViewPr showOutlineIcons='1' vertBarState='onBegin'/>"), nullptr, nullptr, 1,
         std::string(kViewHead) + "GetnormalViewPrBuilder|InitializeElement|set_showOutlineIcons_Attribute 1|"},
        {"the show settings", PmlPartKind::PresentationProperties,
         Props("<p:showPr useTimings='0' loop='1'><p:kiosk restart='300000'/></p:showPr>"), nullptr, nullptr, 0,
         std::string(kPropsHead) +
             "GetshowPrBuilder|InitializeElement|set_loop_Attribute 1|set_useTimings_Attribute 0|"
             "FinishAttributes|GetkioskBuilder|InitializeElement|set_restart_Attribute 300000|FinishAttributes|"
             "FinishChildren|FinishChildren|FinishChildren|"},
        {"choices are not enforced: present and browse both, a range with its start only",
         PmlPartKind::PresentationProperties,
         Props("<p:showPr><p:present/><p:browse showScrollbar='false'/><p:sldRg st='3'/>"
               "<p:penClr><a:prstClr val='red'/></p:penClr></p:showPr>"),
         nullptr, nullptr, 0,
         std::string(kPropsHead) +
             "GetshowPrBuilder|InitializeElement|FinishAttributes|GetpresentBuilder|InitializeElement|"
             "FinishAttributes|FinishChildren|GetbrowseBuilder|InitializeElement|set_showScrollbar_Attribute 0|"
             "FinishAttributes|FinishChildren|GetsldRgBuilder|InitializeElement|set_st_Attribute 3|"
             "FinishAttributes|FinishChildren|GetpenClrBuilder|InitializeElement|FinishAttributes|"
             "GetprstClrBuilder|InitializeElement|set_val_Attribute red|FinishAttributes|FinishChildren|"
             "FinishChildren|FinishChildren|FinishChildren|"},
        {"web publishing: a title under any prefix; no unprefixed id, nor one of another namespace",
         PmlPartKind::PresentationProperties,
         Props("<p:htmlPubPr xmlns:x='urn:x' x:title='T' id='plain' x:id='rId1' pubBrowser='v3v4'>"
               "<p:custShow id='2'/></p:htmlPubPr>"),
         nullptr, nullptr, 0,
         std::string(kPropsHead) +
             "GethtmlPubPrBuilder|InitializeElement|set_pubBrowser_Attribute v3v4|set_title_Attribute \"T\"|"
             "FinishAttributes|GetcustShowBuilder|InitializeElement|set_id_Attribute 2|FinishAttributes|"
             "FinishChildren|FinishChildren|FinishChildren|"},
        {"print settings", PmlPartKind::PresentationProperties,
         Props("<p:prnPr clrMode='gray' prnWhat='handouts6' frameSlides='true'/>"), nullptr, nullptr, 0,
         std::string(kPropsHead) +
             "GetprnPrBuilder|InitializeElement|set_prnWhat_Attribute handouts6|set_clrMode_Attribute gray|"
             "set_frameSlides_Attribute 1|FinishAttributes|FinishChildren|FinishChildren|"},
        {"a print value of another enumeration", PmlPartKind::PresentationProperties,
         Props("<p:prnPr prnWhat='l'/>"), nullptr, nullptr, 1, std::string(kPropsHead) +
         "GetprnPrBuilder|InitializeElement|"},
        {"web properties: the encoding by value, two enumerations", PmlPartKind::PresentationProperties,
         Props("<p:webPr encoding='utf-8' clr='browser' imgSz='800x600' allowPng='1'/>"), nullptr, nullptr, 0,
         std::string(kPropsHead) +
             "GetwebPrBuilder|InitializeElement|set_allowPng_Attribute 1|set_imgSz_Attribute 800x600|"
             "set_encoding_Attribute \"utf-8\"|set_clr_Attribute browser|FinishAttributes|FinishChildren|"
             "FinishChildren|"},
        {"recently used colours through the DrawingML states", PmlPartKind::PresentationProperties,
         Props("<p:clrMru><a:srgbClr val='FF0000'/><a:schemeClr val='accent1'><a:lumMod val='75000'/>"
               "</a:schemeClr></p:clrMru>"),
         nullptr, nullptr, 0,
         std::string(kPropsHead) +
             "GetclrMruBuilder|InitializeElement|FinishAttributes|GetsrgbClrBuilder|InitializeElement|"
             "set_val_Attribute 00FF0000|FinishAttributes|FinishChildren|GetschemeClrBuilder|InitializeElement|"
             "set_val_Attribute accent1|FinishAttributes|Set_lumMod_Leaf 75000|FinishChildren|FinishChildren|"
             "FinishChildren|"},
        {"a type without children skips every child", PmlPartKind::Slide,
         "<p:sld" + kNs + "><p:transition><p:wheel spokes='4'><p:wheel spokes='8'/></p:wheel></p:transition>"
         "</p:sld>",
         nullptr, nullptr, 0,
         "GetsldBuilder|InitializeElement|FinishAttributes|GettransitionBuilder|InitializeElement|FinishAttributes|"
         "GetwheelBuilder|InitializeElement|set_spokes_Attribute 4|FinishAttributes|FinishChildren|FinishChildren|"
         "FinishChildren|"},
        {"a document element of another name is skipped whole", PmlPartKind::ViewProperties,
         "<p:presentationPr" + kNs + "><p:showPr loop='yes'/></p:presentationPr>", nullptr, nullptr, 0, ""},
        // Markup compatibility: a block is read by its fallback (never its
        // choices), the builder told of the whole block first; a block
        // without fallback gives only the two calls.
        {"a markup-compatibility block read by its fallback", PmlPartKind::PresentationProperties,
         Props("<mc:AlternateContent xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'>"
               "<mc:Choice Requires='p14'><p:showPr loop='1'/></mc:Choice><mc:Fallback><p:showPr loop='0'/>"
               "</mc:Fallback></mc:AlternateContent><x:AlternateContent xmlns:x='urn:x'><p:prnPr/>"
               "</x:AlternateContent><m:AlternateContent "
               "xmlns:m='http://schemas.openxmlformats.org/markup-compatibility/2006'><m:Choice Requires='x'>"
               "<p:webPr/></m:Choice></m:AlternateContent>"),
         nullptr, nullptr, 0,
         std::string(kPropsHead) +
             "BeginFallback mc:AlternateContent|GetshowPrBuilder|InitializeElement|set_loop_Attribute 0|"
             "FinishAttributes|FinishChildren|EndFallback|BeginFallback m:AlternateContent|EndFallback|"
             "FinishChildren|"},
        {"malformed XML", PmlPartKind::ViewProperties, View("", "<p:normalViewPr></p:slideViewPr>"), nullptr,
         nullptr, 1, std::string(kViewHead) + "GetnormalViewPrBuilder|InitializeElement|FinishAttributes|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reading r;
        // Null means that the row captures nothing, and a null must not reach the set. With
        // CT_ExtensionList captured, nothing is delivered until the end tag of extLst, so the
        // attribute a, the text x and the ext child have no lines of their own.
        if (c.capture)
            r.context.captureTypes.insert(c.capture);
        // The refused getter is still called and journaled; the null it returns makes the reader
        // skip the element. With GetcSldViewPrBuilder refused, the showGuides='yes' on that
        // element is not converted and the read ends with 0.
        if (c.refuse)
            r.context.refusedGetters.insert(c.refuse);
        // The checks do not end the test, so a wrong code still shows the journal of the same row,
        // and the later rows still run.
        EXPECT_EQ(c.code, Read(r, c.kind, c.xml));
        EXPECT_EQ(c.journal, Lines(r.context.journal));
        // The parser is local to ReadPresentationMLPart and is destroyed by now, also after a
        // failure halfway. A count above 0 would mean a builder that nobody deleted.
        EXPECT_EQ(0, r.context.liveBuilders);
    }
}

// Follows the same scheme for presentation, slide, layout, master and notes documents. Two kinds
// of id meet here: one without a prefix is a number, one under r is a text, and an element may
// have both. Texts are delivered as written, so the name ' Short show ' keeps its spaces and
// name='' still gives a setter call with an empty text.
TEST(PmlStates, JournalsOfThePresentationAndSlideParts)
{
    // Builds a document element of the given name with the end tag to match. It needs no capture,
    // as kNs is at namespace scope, and like View it expects attributes to begin with a space:
    // part("sldLayout", " type='secHead'", "") gives an empty layout of that type.
    const auto part = [](const char* element, const std::string& attributes, const std::string& body) {
        return std::string("<p:") + element + kNs + attributes + ">" + body + "</p:" + element + ">";
    };
    // Opens a presentation element without attributes. The first row has two attributes on it, so
    // their setters come before FinishAttributes and that row writes the opening out.
    const std::string pres = "GetpresentationBuilder|InitializeElement|FinishAttributes|";
    // The two photo-album rows belong together: the bad layout '9pic' passes unseen when
    // GetphotoAlbumBuilder gives null, and ends the read with 1 once a builder takes the element.
    struct Case
    {
        const char* what;
        PmlPartKind kind;
        // The master id 2147483648 is one more than the largest signed 32-bit number and must
        // still come out as written, so the ids have to be read as unsigned. The first row also
        // swaps attributes: r:id stands before id and type before cy and cx, yet the calls are id,
        // r:id and cx, cy, type.
        std::string xml;
        const char* refuse;  // getter that gives null, or null
        // A type text is compared with the names of that attribute's own enumeration. 'custom' is
        // a slide size and no layout type, and 'Title' is no layout type either, so both rows end
        // with 1 right after InitializeElement.
        int32_t code;
        // An empty list is just its getter, InitializeElement, FinishAttributes and
        // FinishChildren. Repeated elements are not merged: two sldIdLst give two getter calls,
        // and so do two cSld. A builder therefore has to cope with being asked twice for something
        // that a document normally has once.
        std::string journal;
    } cases[] = {
        {"the presentation: setters, then each list and size in document order", PmlPartKind::Presentation,
         part("presentation", " bookmarkIdSeed='4' saveSubsetFonts='1'",
              "<p:sldMasterIdLst><p:sldMasterId r:id='rId1' id='2147483648'/></p:sldMasterIdLst>"
              "<p:sldSz type='screen16x9' cy='5143500' cx='9144000'/>"),
         nullptr, 0,
         "GetpresentationBuilder|InitializeElement|set_saveSubsetFonts_Attribute 1|set_bookmarkIdSeed_Attribute 4|"
         "FinishAttributes|GetsldMasterIdLstBuilder|InitializeElement|FinishAttributes|GetsldMasterIdBuilder|"
         "InitializeElement|set_id_Attribute 2147483648|set_r_id_Attribute \"rId1\"|FinishAttributes|"
         "FinishChildren|FinishChildren|GetsldSzBuilder|InitializeElement|set_cx_Attribute 9144000|"
         "set_cy_Attribute 5143500|set_type_Attribute screen16x9|FinishAttributes|FinishChildren|FinishChildren|"},
        // An id is read only without a prefix; the r:id beside it under the
        // prefix r or the relationships namespace.
        {"id list entries: an empty list, a prefixed id, an id alone", PmlPartKind::Presentation,
         part("presentation", "",
              "<p:sldIdLst/><p:sldIdLst><p:sldId xmlns:x='urn:x' x:id='300' r:id='rId2'/><p:sldId id='301'/>"
              "</p:sldIdLst><p:notesMasterIdLst><p:notesMasterId id='5' r:id='rId3'/></p:notesMasterIdLst>"),
         nullptr, 0,
         pres + "GetsldIdLstBuilder|InitializeElement|FinishAttributes|FinishChildren|GetsldIdLstBuilder|"
                "InitializeElement|FinishAttributes|GetsldIdBuilder|InitializeElement|set_r_id_Attribute \"rId2\"|"
                "FinishAttributes|FinishChildren|GetsldIdBuilder|InitializeElement|set_id_Attribute 301|"
                "FinishAttributes|FinishChildren|FinishChildren|GetnotesMasterIdLstBuilder|InitializeElement|"
                "FinishAttributes|GetnotesMasterIdBuilder|InitializeElement|set_r_id_Attribute \"rId3\"|"
                "FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"a slide size of another enumeration's name", PmlPartKind::Presentation,
         part("presentation", "", "<p:sldSz cx='1' type='onBegin'/>"), nullptr, 1,
         pres + "GetsldSzBuilder|InitializeElement|set_cx_Attribute 1|"},
        {"embedded fonts: the font, then bold and italic, each with its own builder", PmlPartKind::Presentation,
         part("presentation", "",
              "<p:embeddedFontLst><p:embeddedFont><p:font typeface='Gentium' pitchFamily='2'/>"
              "<p:bold r:id='rId7'/><p:italic r:id='rId8'/></p:embeddedFont></p:embeddedFontLst>"),
         nullptr, 0,
         pres + "GetembeddedFontLstBuilder|InitializeElement|FinishAttributes|GetembeddedFontBuilder|"
                "InitializeElement|FinishAttributes|GetfontBuilder|InitializeElement|"
                "set_typeface_Attribute \"Gentium\"|set_pitchFamily_Attribute 2|FinishAttributes|FinishChildren|"
                "GetboldBuilder|InitializeElement|set_r_id_Attribute \"rId7\"|FinishAttributes|FinishChildren|"
                "GetitalicBuilder|InitializeElement|set_r_id_Attribute \"rId8\"|FinishAttributes|FinishChildren|"
                "FinishChildren|FinishChildren|FinishChildren|"},
        {"a photo album without builder is not read, a bad layout in it neither", PmlPartKind::Presentation,
         part("presentation", "", "<p:photoAlbum layout='9pic'/><p:kinsoku lang='ja-JP' invalEndChars='x'/>"),
         "GetphotoAlbumBuilder", 0,
         pres + "GetphotoAlbumBuilder|GetkinsokuBuilder|InitializeElement|set_lang_Attribute \"ja-JP\"|"
                "set_invalEndChars_Attribute \"x\"|FinishAttributes|FinishChildren|FinishChildren|"},
        {"a photo album with a builder and a bad layout", PmlPartKind::Presentation,
         part("presentation", "", "<p:photoAlbum bw='1' layout='9pic'/>"), nullptr, 1,
         pres + "GetphotoAlbumBuilder|InitializeElement|set_bw_Attribute 1|"},
        // The verifier is passed on as written; its numbers as the integer
        // converters give them (0 for a text that is no number).
        {"the modify verifier", PmlPartKind::Presentation,
         part("presentation", "",
              "<p:modifyVerifier spinCount='many' cryptAlgorithmType='typeAny' cryptAlgorithmClass='hash' "
              "cryptProviderType='rsaAES' saltData='c2FsdA==' cryptAlgorithmSid='14' algIdExt='0'/>"),
         nullptr, 0,
         pres + "GetmodifyVerifierBuilder|InitializeElement|set_cryptProviderType_Attribute rsaAES|"
                "set_cryptAlgorithmClass_Attribute hash|set_cryptAlgorithmType_Attribute typeAny|"
                "set_cryptAlgorithmSid_Attribute 14|set_spinCount_Attribute 0|set_saltData_Attribute \"c2FsdA==\"|"
                "set_algIdExt_Attribute 0|FinishAttributes|FinishChildren|FinishChildren|"},
        {"a custom show: its name as written, its slide entries without their children", PmlPartKind::Presentation,
         part("presentation", "",
              "<p:custShowLst><p:custShow id='3' name=' Short show '><p:sldLst><p:sld r:id='rId4'>"
              "<p:extLst/></p:sld></p:sldLst></p:custShow></p:custShowLst>"),
         nullptr, 0,
         pres + "GetcustShowLstBuilder|InitializeElement|FinishAttributes|GetcustShowBuilder|InitializeElement|"
                "set_name_Attribute \" Short show \"|set_id_Attribute 3|FinishAttributes|GetsldLstBuilder|"
                "InitializeElement|FinishAttributes|GetsldBuilder|InitializeElement|set_r_id_Attribute \"rId4\"|"
                "FinishAttributes|FinishChildren|FinishChildren|FinishChildren|FinishChildren|FinishChildren|"},
        {"a slide: no show attribute, two cSld, names as read, the colour map override", PmlPartKind::Slide,
         part("sld", " showMasterSp='0'",
              "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr><p:cSld name=''/><p:cSld name=' two  '>"
              "<p:bg bwMode='gray'><p:bgPr shadeToTitle='1'><a:solidFill><a:srgbClr val='00FF00'/></a:solidFill>"
              "</p:bgPr></p:bg></p:cSld>"),
         nullptr, 0,
         "GetsldBuilder|InitializeElement|set_showMasterSp_Attribute 0|FinishAttributes|GetclrMapOvrBuilder|"
         "InitializeElement|FinishAttributes|GetmasterClrMappingBuilder|InitializeElement|FinishAttributes|"
         "FinishChildren|FinishChildren|GetcSldBuilder|InitializeElement|set_name_Attribute \"\"|FinishAttributes|"
         "FinishChildren|GetcSldBuilder|InitializeElement|set_name_Attribute \" two  \"|FinishAttributes|"
         "GetbgBuilder|InitializeElement|set_bwMode_Attribute gray|FinishAttributes|GetbgPrBuilder|"
         "InitializeElement|set_shadeToTitle_Attribute 1|FinishAttributes|GetsolidFillBuilder|InitializeElement|"
         "FinishAttributes|GetsrgbClrBuilder|InitializeElement|set_val_Attribute FF00|FinishAttributes|"
         "FinishChildren|FinishChildren|FinishChildren|FinishChildren|FinishChildren|FinishChildren|"},
        {"a layout of type secHead", PmlPartKind::SlideLayout, part("sldLayout", " type='secHead' preserve='1'", ""),
         nullptr, 0,
         "GetsldLayoutBuilder|InitializeElement|set_type_Attribute secHead|set_preserve_Attribute 1|"
         "FinishAttributes|FinishChildren|"},
        {"a layout of type \"Title\"", PmlPartKind::SlideLayout, part("sldLayout", " type='Title'", ""), nullptr, 1,
         "GetsldLayoutBuilder|InitializeElement|"},
        {"a layout of type \"custom\" (a slide-size name)", PmlPartKind::SlideLayout,
         part("sldLayout", " type='custom'", ""), nullptr, 1, "GetsldLayoutBuilder|InitializeElement|"},
        {"a master: an empty layout list, an entry, header and footer flags, the text styles",
         PmlPartKind::SlideMaster,
         part("sldMaster", "",
              "<p:sldLayoutIdLst/><p:sldLayoutIdLst><p:sldLayoutId r:id='rId1' id='2147483649'/></p:sldLayoutIdLst>"
              "<p:hf sldNum='0' dt='on'/><p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/></p:txStyles>"),
         nullptr, 0,
         "GetsldMasterBuilder|InitializeElement|FinishAttributes|GetsldLayoutIdLstBuilder|InitializeElement|"
         "FinishAttributes|FinishChildren|GetsldLayoutIdLstBuilder|InitializeElement|FinishAttributes|"
         "GetsldLayoutIdBuilder|InitializeElement|set_id_Attribute 2147483649|set_r_id_Attribute \"rId1\"|"
         "FinishAttributes|FinishChildren|FinishChildren|GethfBuilder|InitializeElement|set_sldNum_Attribute 0|"
         "set_dt_Attribute 1|FinishAttributes|FinishChildren|GettxStylesBuilder|InitializeElement|"
         "FinishAttributes|GettitleStyleBuilder|InitializeElement|FinishAttributes|FinishChildren|"
         "GetbodyStyleBuilder|InitializeElement|FinishAttributes|FinishChildren|GetotherStyleBuilder|"
         "InitializeElement|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"\"no\" for the slide number flag", PmlPartKind::NotesMaster,
         part("notesMaster", "", "<p:hf hdr='1' sldNum='no'/>"), nullptr, 1,
         "GetnotesMasterBuilder|InitializeElement|FinishAttributes|GethfBuilder|InitializeElement|"},
        {"controls: the shape id by value, the relationship id under the prefix r", PmlPartKind::NotesSlide,
         part("notes", "",
              "<p:cSld><p:controls><p:control imgW='10' r:id='rId2' spid='_x0000_s1' name='Box'/></p:controls>"
              "</p:cSld>"),
         nullptr, 0,
         "GetnotesBuilder|InitializeElement|FinishAttributes|GetcSldBuilder|InitializeElement|FinishAttributes|"
         "GetcontrolsBuilder|InitializeElement|FinishAttributes|GetcontrolBuilder|InitializeElement|"
         "set_spid_Attribute \"_x0000_s1\"|set_name_Attribute \"Box\"|set_r_id_Attribute \"rId2\"|"
         "set_imgW_Attribute 10|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|FinishChildren|"},
        {"a slide part whose document element is another is skipped", PmlPartKind::Slide,
         part("notes", "", "<p:cSld name='x'/>"), nullptr, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reading r;
        // The getter's own line is then the only trace of the element, so GetphotoAlbumBuilder is
        // followed directly by GetkinsokuBuilder.
        if (c.refuse)
            r.context.refusedGetters.insert(c.refuse);
        // Skipping a document element of another name is no failure and gives 0, so for the last
        // row it is the journal check that shows nothing was read.
        EXPECT_EQ(c.code, Read(r, c.kind, c.xml));
        EXPECT_EQ(c.journal, Lines(r.context.journal));
        // Matters above all for the failing rows: at the bad slide size the builders of both
        // presentation and sldSz are still open.
        EXPECT_EQ(0, r.context.liveBuilders);
    }
}

// Element -> journal of a slide's transitions, timing and shape trees, the
// lines after the slide's own three (its getter, InitializeElement,
// FinishAttributes) and before its FinishChildren.
TEST(PmlStates, JournalsOfShapeTreesTransitionsAndTiming)
{
    // Opens the two elements around the shapes, cSld and spTree, both without attributes. The
    // slide's own opening calls are added in the loop and do not belong here.
    const std::string tree = "GetcSldBuilder|InitializeElement|FinishAttributes|GetspTreeBuilder|InitializeElement|"
                             "FinishAttributes|";
    // Closes what tree opened, spTree first and then cSld. Failing rows leave it out, because no
    // end tag is reached.
    const std::string treeEnd = "FinishChildren|FinishChildren|";
    // What follows the getter of an element without attributes, text or children that are read:
    // "GetfadeBuilder|" + empty is a whole fade transition.
    const std::string empty = "InitializeElement|FinishAttributes|FinishChildren|";
    // A row gives only what is inside the slide, as XML in body and as calls in journal; the loop
    // puts the slide itself around both. This keeps the rows short but means that none of them can
    // test attributes of sld.
    struct Case
    {
        const char* what;
        // In a failing row the body may leave elements open. The placeholder with type='Title'
        // ends right after ph, because reading stops at the bad value before the end tags are
        // needed.
        std::string body;
        const char* refuse;  // getter that gives null, or null
        // Code 1 alone cannot tell a refused value from unfinished XML, since both give it. The
        // journal can: had type='Title' been accepted, the setter and FinishAttributes of ph would
        // follow InitializeElement.
        int32_t code;
        // Quotes mark a value handed on as text. push converts dir to an enumeration and refuses
        // 'ru', while cover passes the same 'ru' on as a string, which the builder has to
        // interpret itself. Text inside a shape reaches that shape's builder in its place among
        // the children: a, spPr, b give Contents, the calls of spPr, Contents.
        std::string journal;
    } cases[] = {
        {"a transition: speed, then the kind", "<p:transition advTm='500' spd='med'><p:fade thruBlk='1'/></p:transition>",
         nullptr, 0,
         "GettransitionBuilder|InitializeElement|set_spd_Attribute med|set_advTm_Attribute 500|FinishAttributes|"
         "GetfadeBuilder|InitializeElement|set_thruBlk_Attribute 1|FinishAttributes|FinishChildren|FinishChildren|"},
        {"two kinds, each asked for; a union direction as written",
         "<p:transition><p:push dir='d'/><p:wipe/><p:cover dir='ru'/><p:strips dir='ld'/><p:zoom dir='in'/>"
         "<p:split orient='vert' dir='out'/><p:circle/><p:wheel spokes='4'/><p:randomBar dir='vert'/></p:transition>",
         nullptr, 0,
         "GettransitionBuilder|InitializeElement|FinishAttributes|GetpushBuilder|InitializeElement|"
         "set_dir_Attribute d|FinishAttributes|FinishChildren|GetwipeBuilder|" + empty +
             "GetcoverBuilder|InitializeElement|set_dir_Attribute \"ru\"|FinishAttributes|FinishChildren|"
             "GetstripsBuilder|InitializeElement|set_dir_Attribute ld|FinishAttributes|FinishChildren|"
             "GetzoomBuilder|InitializeElement|set_dir_Attribute in|FinishAttributes|FinishChildren|"
             "GetsplitBuilder|InitializeElement|set_orient_Attribute vert|set_dir_Attribute out|FinishAttributes|"
             "FinishChildren|GetcircleBuilder|" + empty +
             "GetwheelBuilder|InitializeElement|set_spokes_Attribute 4|FinishAttributes|FinishChildren|"
             "GetrandomBarBuilder|InitializeElement|set_dir_Attribute vert|FinishAttributes|FinishChildren|"
             "FinishChildren|"},
        {"a corner direction for a side transition", "<p:transition><p:push dir='ru'/></p:transition>", nullptr, 1,
         "GettransitionBuilder|InitializeElement|FinishAttributes|GetpushBuilder|InitializeElement|"},
        {"a speed of another enumeration", "<p:transition advClick='0' spd='none'/>", nullptr, 1,
         "GettransitionBuilder|InitializeElement|"},
        // Markup compatibility: a later transition in a block is read by the
        // block's fallback.
        {"a later transition in a block, read by its fallback",
         "<mc:AlternateContent xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'>"
         "<mc:Choice xmlns:p14='http://schemas.microsoft.com/office/powerpoint/2010/main' Requires='p14'>"
         "<p:transition spd='slow' p14:dur='2000'><p14:vortex/></p:transition></mc:Choice><mc:Fallback>"
         "<p:transition spd='slow'><p:fade/></p:transition></mc:Fallback></mc:AlternateContent>",
         nullptr, 0,
         "BeginFallback mc:AlternateContent|GettransitionBuilder|InitializeElement|set_spd_Attribute slow|"
         "FinishAttributes|GetfadeBuilder|" + empty + "FinishChildren|EndFallback|"},
        {"a slide without transition builder skips it whole", "<p:transition spd='bad'><p:fade/></p:transition>",
         "GettransitionBuilder", 0, "GettransitionBuilder|"},
        {"time nodes in document order, builds by kind",
         "<p:timing><p:tnLst><p:par/><p:seq/><p:par/></p:tnLst><p:bldLst><p:bldP spid='2'/><p:bldGraphic/>"
         "</p:bldLst></p:timing>",
         nullptr, 0,
         "GettimingBuilder|InitializeElement|FinishAttributes|GettnLstBuilder|InitializeElement|FinishAttributes|"
         "GetparBuilder|" + empty + "GetseqBuilder|" + empty + "GetparBuilder|" + empty + "FinishChildren|"
         "GetbldLstBuilder|InitializeElement|FinishAttributes|GetbldPBuilder|InitializeElement|"
         "set_spid_Attribute \"2\"|FinishAttributes|FinishChildren|GetbldGraphicBuilder|" +
             empty + "FinishChildren|FinishChildren|"},
        {"a shape tree in document order: a picture before the group's properties",
         "<p:cSld><p:spTree><p:pic><p:nvPicPr><p:cNvPr id='4' name='Picture'/><p:cNvPicPr/><p:nvPr isPhoto='1'/>"
         "</p:nvPicPr></p:pic><p:nvGrpSpPr/><p:grpSpPr/></p:spTree></p:cSld>",
         nullptr, 0,
         tree + "GetpicBuilder|InitializeElement|FinishAttributes|GetnvPicPrBuilder|InitializeElement|"
                "FinishAttributes|GetcNvPrBuilder|InitializeElement|set_id_Attribute 4|"
                "set_name_Attribute \"Picture\"|FinishAttributes|FinishChildren|GetcNvPicPrBuilder|" + empty +
             "GetnvPrBuilder|InitializeElement|set_isPhoto_Attribute 1|FinishAttributes|FinishChildren|"
             "FinishChildren|FinishChildren|GetnvGrpSpPrBuilder|" + empty + "GetgrpSpPrBuilder|" + empty + treeEnd},
        {"placeholders: no attributes, then every kind of value",
         "<p:cSld><p:spTree><p:sp><p:nvSpPr><p:nvPr><p:ph/></p:nvPr></p:nvSpPr></p:sp>"
         "<p:sp useBgFill='on'><p:nvSpPr><p:nvPr><p:ph idx='3' sz='quarter' orient='vert' type='sldImg'/>"
         "</p:nvPr></p:nvSpPr></p:sp></p:spTree></p:cSld>",
         nullptr, 0,
         tree + "GetspBuilder|InitializeElement|FinishAttributes|GetnvSpPrBuilder|InitializeElement|"
                "FinishAttributes|GetnvPrBuilder|InitializeElement|FinishAttributes|GetphBuilder|" + empty +
             "FinishChildren|FinishChildren|FinishChildren|GetspBuilder|InitializeElement|"
             "set_useBgFill_Attribute 1|FinishAttributes|GetnvSpPrBuilder|InitializeElement|FinishAttributes|"
             "GetnvPrBuilder|InitializeElement|FinishAttributes|GetphBuilder|InitializeElement|"
             "set_type_Attribute sldImg|set_orient_Attribute vert|set_sz_Attribute quarter|set_idx_Attribute 3|"
             "FinishAttributes|FinishChildren|FinishChildren|FinishChildren|FinishChildren|" + treeEnd},
        {"a placeholder type in another case", "<p:cSld><p:spTree><p:sp><p:nvSpPr><p:nvPr><p:ph type='Title'/>",
         nullptr, 1,
         tree + "GetspBuilder|InitializeElement|FinishAttributes|GetnvSpPrBuilder|InitializeElement|"
                "FinishAttributes|GetnvPrBuilder|InitializeElement|FinishAttributes|GetphBuilder|InitializeElement|"},
        {"\"yes\" for useBgFill", "<p:cSld><p:spTree><p:sp useBgFill='yes'/></p:spTree></p:cSld>", nullptr, 1,
         tree + "GetspBuilder|InitializeElement|"},
        {"a null shape getter skips that shape; the next sibling is read; a foreign sp; text reaches the shape",
         "<p:cSld><p:spTree><p:sp useBgFill='yes'><p:nvSpPr/></p:sp><x:cxnSp xmlns:x='urn:x'>a<p:spPr/>b</x:cxnSp>"
         "<p:contentPart r:id='rId9'/></p:spTree></p:cSld>",
         "GetspBuilder", 0,
         tree + "GetspBuilder|GetcxnSpBuilder|InitializeElement|FinishAttributes|Contents \"a\"|GetspPrBuilder|" +
             empty + "Contents \"b\"|FinishChildren|" + treeEnd},
        {"groups in groups, a graphic frame with its table, media of a shape",
         "<p:cSld><p:spTree><p:grpSp><p:grpSp><p:graphicFrame><p:xfrm><a:off x='1' y='2'/></p:xfrm>"
         "<a:graphic><a:graphicData uri='u'/></a:graphic></p:graphicFrame></p:grpSp></p:grpSp>"
         "<p:sp><p:nvSpPr><p:nvPr><a:audioCd><a:end track='2' time='3'/><a:st track='1'/></a:audioCd>"
         "<a:videoFile r:link='rId3'/><a:audioFile xmlns:q='urn:q' q:link='rId4'/></p:nvPr></p:nvSpPr></p:sp>"
         "</p:spTree></p:cSld>",
         nullptr, 0,
         tree + "GetgrpSpBuilder|InitializeElement|FinishAttributes|GetgrpSpBuilder|InitializeElement|"
                "FinishAttributes|GetgraphicFrameBuilder|InitializeElement|FinishAttributes|GetxfrmBuilder|"
                "InitializeElement|FinishAttributes|GetoffBuilder|InitializeElement|set_x_Attribute 1|"
                "set_y_Attribute 2|FinishAttributes|FinishChildren|FinishChildren|GetgraphicBuilder|"
                "InitializeElement|FinishAttributes|GetgraphicDataBuilder|InitializeElement|"
                "set_uri_Attribute \"u\"|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"
                "FinishChildren|FinishChildren|"
                "GetspBuilder|InitializeElement|FinishAttributes|GetnvSpPrBuilder|InitializeElement|"
                "FinishAttributes|GetnvPrBuilder|InitializeElement|FinishAttributes|GetaudioCdBuilder|"
                "InitializeElement|FinishAttributes|GetendBuilder|InitializeElement|set_track_Attribute 2|"
                "set_time_Attribute 3|FinishAttributes|FinishChildren|GetstBuilder|InitializeElement|"
                "set_track_Attribute 1|FinishAttributes|FinishChildren|FinishChildren|GetvideoFileBuilder|"
                "InitializeElement|set_link_Attribute \"rId3\"|FinishAttributes|FinishChildren|"
                "GetaudioFileBuilder|InitializeElement|set_link_Attribute \"rId4\"|FinishAttributes|"
                "FinishChildren|FinishChildren|FinishChildren|FinishChildren|" + treeEnd},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reading r;
        if (c.refuse)
            r.context.refusedGetters.insert(c.refuse);
        // A failing row has its bad value inside the body and is never read past it, so its end
        // tag is left off.
        const std::string xml = "<p:sld" + kNs + ">" + c.body + (c.code ? "" : "</p:sld>");
        EXPECT_EQ(c.code, Read(r, PmlPartKind::Slide, xml));
        // The slide's start tag has only namespace declarations, so its three opening calls are
        // the same in each row. Its FinishChildren is expected only if the end tag was read. With
        // advClick='0' spd='none' the journal stops at InitializeElement of the transition,
        // because spd is converted before advClick.
        EXPECT_EQ("GetsldBuilder|InitializeElement|FinishAttributes|" + c.journal + (c.code ? "" : "FinishChildren|"),
                  Lines(r.context.journal));
        // When ph is refused, seven elements from sld down to ph are open at once, and the builder
        // of each has to be deleted on the way out.
        EXPECT_EQ(0, r.context.liveBuilders);
    }
}

// Element -> journal of the timing tree: the lines after the slide's timing
// getter and its two calls, before the timing's FinishChildren.
TEST(PmlStates, JournalsOfTheTimingTree)
{
    const std::string empty = "InitializeElement|FinishAttributes|FinishChildren|";
    // Opens the list of time nodes. The row about builds starts with bldLst instead and does
    // without it.
    const std::string list = "GettnLstBuilder|InitializeElement|FinishAttributes|";
    // Two ways of delivering a child meet here. An element with a builder gives the full run from
    // its getter to FinishChildren; a simple value such as strVal, attrName or tmPct gives one
    // Set_..._Leaf call on its parent's builder and no getter. Without a val attribute, intVal,
    // rtn and tmAbs give no call at all, while boolVal is delivered as 1.
    struct Case
    {
        const char* what;
        // The text 'indefinite' becomes 4294967295, the largest unsigned 32-bit number, for dur,
        // delay and advAuto alike; delay='500' stays 500. A builder has to treat that number as a
        // mark and not as a length of time.
        std::string body;
        // The refused restart also shows the order of conversion: fill='freeze' is valid and
        // stands first in the text, but the journal has only the id, so restart is converted after
        // id and before fill.
        int32_t code;
        // Choices are passed on as they stand. The text target has both a character range and a
        // paragraph range, and each gets its own builder, in document order. For rgb the child x
        // is skipped, but the three numbers are delivered, the negative one included.
        std::string journal;
    } cases[] = {
        {"time-node data in the type's order; indefinite times",
         "<p:tnLst><p:par><p:cTn nodeType='clickEffect' fill='hold' presetClass='entr' id='5' dur='indefinite' "
         "repeatCount='2' presetID='-1'/></p:par></p:tnLst>",
         0,
         list + "GetparBuilder|InitializeElement|FinishAttributes|GetcTnBuilder|InitializeElement|set_id_Attribute 5|"
                "set_presetID_Attribute -1|set_presetClass_Attribute entr|set_dur_Attribute 4294967295|"
                "set_repeatCount_Attribute 2|set_fill_Attribute hold|set_nodeType_Attribute clickEffect|"
                "FinishAttributes|FinishChildren|FinishChildren|FinishChildren|"},
        {"a restart of another enumeration", "<p:tnLst><p:par><p:cTn fill='freeze' restart='hold' id='1'/>", 1,
         list + "GetparBuilder|InitializeElement|FinishAttributes|GetcTnBuilder|InitializeElement|"
                "set_id_Attribute 1|"},
        {"a behaviour: a foreign by is the schema's, attribute names as text leaves",
         "<p:tnLst><p:anim xmlns:x='urn:x' x:by='5' calcmode='lin'><p:cBhvr><p:attrNameLst>"
         "<p:attrName>ppt_&amp;x</p:attrName><p:attrName> y </p:attrName></p:attrNameLst></p:cBhvr></p:anim>"
         "</p:tnLst>",
         0,
         list + "GetanimBuilder|InitializeElement|set_by_Attribute \"5\"|set_calcmode_Attribute lin|"
                "FinishAttributes|GetcBhvrBuilder|InitializeElement|FinishAttributes|GetattrNameLstBuilder|"
                "InitializeElement|FinishAttributes|Set_attrName_Leaf \"ppt_&x\"|Set_attrName_Leaf \" y \"|"
                "FinishChildren|FinishChildren|FinishChildren|FinishChildren|"},
        {"a calculation mode in another case", "<p:tnLst><p:anim calcmode='Lin'>", 1,
         list + "GetanimBuilder|InitializeElement|"},
        {"values: a text, a boolean without val, an integer without val",
         "<p:tnLst><p:set><p:to><p:strVal val='visible'/><p:boolVal/><p:intVal/></p:to></p:set></p:tnLst>", 0,
         list + "GetsetBuilder|InitializeElement|FinishAttributes|GettoBuilder|InitializeElement|FinishAttributes|"
                "Set_strVal_Leaf \"visible\"|Set_boolVal_Leaf 1|FinishChildren|FinishChildren|FinishChildren|"},
        {"conditions: event, delay, a node id leaf; a runtime node without val",
         "<p:tnLst><p:par><p:cTn><p:stCondLst><p:cond delay='500' evt='onClick'><p:tn val='4'/><p:rtn/></p:cond>"
         "<p:cond delay='indefinite'/></p:stCondLst></p:cTn></p:par></p:tnLst>",
         0,
         list + "GetparBuilder|InitializeElement|FinishAttributes|GetcTnBuilder|InitializeElement|FinishAttributes|"
                "GetstCondLstBuilder|InitializeElement|FinishAttributes|GetcondBuilder|InitializeElement|"
                "set_evt_Attribute onClick|set_delay_Attribute 500|FinishAttributes|Set_tn_Leaf 4|FinishChildren|"
                "GetcondBuilder|InitializeElement|set_delay_Attribute 4294967295|FinishAttributes|FinishChildren|"
                "FinishChildren|FinishChildren|FinishChildren|FinishChildren|"},
        {"a text target: both ranges handed on",
         "<p:tnLst><p:set><p:cBhvr><p:tgtEl><p:spTgt spid='3'><p:txEl><p:charRg st='0' end='4'/>"
         "<p:pRg st='1' end='1'/></p:txEl></p:spTgt></p:tgtEl></p:cBhvr></p:set></p:tnLst>",
         0,
         list + "GetsetBuilder|InitializeElement|FinishAttributes|GetcBhvrBuilder|InitializeElement|"
                "FinishAttributes|GettgtElBuilder|InitializeElement|FinishAttributes|GetspTgtBuilder|"
                "InitializeElement|set_spid_Attribute \"3\"|FinishAttributes|GettxElBuilder|InitializeElement|"
                "FinishAttributes|GetcharRgBuilder|InitializeElement|set_st_Attribute 0|set_end_Attribute 4|"
                "FinishAttributes|FinishChildren|GetpRgBuilder|InitializeElement|set_st_Attribute 1|"
                "set_end_Attribute 1|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|FinishChildren|"
                "FinishChildren|FinishChildren|FinishChildren|"},
        {"iteration: a percentage leaf, a time leaf without val",
         "<p:tnLst><p:par><p:cTn><p:iterate type='wd'><p:tmAbs/><p:tmPct val='10000'/></p:iterate></p:cTn>"
         "</p:par></p:tnLst>",
         0,
         list + "GetparBuilder|InitializeElement|FinishAttributes|GetcTnBuilder|InitializeElement|FinishAttributes|"
                "GetiterateBuilder|InitializeElement|set_type_Attribute wd|FinishAttributes|Set_tmPct_Leaf 10000|"
                "FinishChildren|FinishChildren|FinishChildren|FinishChildren|"},
        {"a colour delta: its children skipped, its values read",
         "<p:tnLst><p:animClr><p:by><p:rgb r='1' g='-2' b='3'><p:x/></p:rgb></p:by></p:animClr></p:tnLst>", 0,
         list + "GetanimClrBuilder|InitializeElement|FinishAttributes|GetbyBuilder|InitializeElement|"
                "FinishAttributes|GetrgbBuilder|InitializeElement|set_r_Attribute 1|set_g_Attribute -2|"
                "set_b_Attribute 3|FinishAttributes|FinishChildren|FinishChildren|FinishChildren|FinishChildren|"},
        {"builds by their own names: whole is 3 for a paragraph, 0 for a diagram",
         "<p:bldLst><p:bldP build='whole' advAuto='indefinite' spid='4' grpId='0'/><p:bldDgm bld='whole'/>"
         "</p:bldLst>",
         0,
         "GetbldLstBuilder|InitializeElement|FinishAttributes|GetbldPBuilder|InitializeElement|"
         "set_spid_Attribute \"4\"|set_grpId_Attribute 0|set_build_Attribute whole|"
         "set_advAuto_Attribute 4294967295|FinishAttributes|FinishChildren|GetbldDgmBuilder|InitializeElement|"
         "set_bld_Attribute whole|FinishAttributes|FinishChildren|FinishChildren|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reading r;
        // Adds the end tags of timing and sld, or neither for a failing row. The journal check
        // below adds the two matching FinishChildren by the same condition, so the two places must
        // change together.
        const std::string xml = "<p:sld" + kNs + "><p:timing>" + c.body + (c.code ? "" : "</p:timing></p:sld>");
        EXPECT_EQ(c.code, Read(r, PmlPartKind::Slide, xml));
        EXPECT_EQ("GetsldBuilder|InitializeElement|FinishAttributes|GettimingBuilder|InitializeElement|"
                  "FinishAttributes|" + c.journal + (c.code ? "" : "FinishChildren|FinishChildren|"),
                  Lines(r.context.journal));
        EXPECT_EQ(0, r.context.liveBuilders);
    }
    // The journal shows an enumeration by its text, so whole looks the same for bldP and bldDgm.
    // The numbers given to the builders differ, 3 and 0, which only a check like this one can
    // show.
    EXPECT_EQ(3, ST_TLParaBuildType::whole);
    EXPECT_EQ(0, ST_TLDiagramBuildType::whole);
    // These two appear above as texts as well; their numbers are their places in their own tables,
    // counted from 0.
    EXPECT_EQ(1, ST_TLAnimateBehaviorCalcMode::lin);
    EXPECT_EQ(4, ST_TLTriggerEvent::onClick);
}

// The common part and its calls are written once and placed inside each parent, so a parent that
// treated cViewPr in its own way would fail under its own name. The readings differ only in the
// tags around it, the calls that open those and the number of calls that close them.
TEST(PmlStates, CommonViewPropertiesReadAlikeUnderEveryParent)
{
    // The origin has y before x in the text and is still delivered x first. The pair -1 and 3 is
    // passed on just like 66 and 100: a scale is two plain integers here, neither divided nor
    // checked for their sign.
    const std::string common = "<p:cViewPr varScale='1'><p:scale><a:sx n='66' d='100'/><a:sy n='-1' d='3'/>"
                               "</p:scale><p:origin y='-96' x='-2904'/></p:cViewPr>";
    // Runs from the getter of cViewPr to its own FinishChildren, so it can follow the head of any
    // parent unchanged. The two FinishChildren after the 3 close sy and then scale; the last two
    // in the text close origin and cViewPr.
    const std::string calls =
        "GetcViewPrBuilder|InitializeElement|set_varScale_Attribute 1|FinishAttributes|GetscaleBuilder|"
        "InitializeElement|FinishAttributes|GetsxBuilder|InitializeElement|set_n_Attribute 66|"
        "set_d_Attribute 100|FinishAttributes|FinishChildren|GetsyBuilder|InitializeElement|set_n_Attribute -1|"
        "set_d_Attribute 3|FinishAttributes|FinishChildren|FinishChildren|GetoriginBuilder|InitializeElement|"
        "set_x_Attribute -2904|set_y_Attribute -96|FinishAttributes|FinishChildren|FinishChildren|";
    // One row for each parent. In the slide view the common part sits a level deeper, inside
    // cSldViewPr, so that row's head has two getters and its depth is 2.
    const struct
    {
        const char* open;
        const char* close;
        const char* head;
        int depth;  // FinishChildren after the common part
    } parents[] = {
        {"<p:slideViewPr><p:cSldViewPr>", "</p:cSldViewPr></p:slideViewPr>",
         "GetslideViewPrBuilder|InitializeElement|FinishAttributes|GetcSldViewPrBuilder|InitializeElement|"
         "FinishAttributes|",
         2},
        {"<p:notesTextViewPr>", "</p:notesTextViewPr>",
         "GetnotesTextViewPrBuilder|InitializeElement|FinishAttributes|", 1},
        {"<p:outlineViewPr>", "</p:outlineViewPr>", "GetoutlineViewPrBuilder|InitializeElement|FinishAttributes|",
         1},
        {"<p:sorterViewPr>", "</p:sorterViewPr>", "GetsorterViewPrBuilder|InitializeElement|FinishAttributes|", 1},
    };
    for (const auto& p : parents)
    {
        SCOPED_TRACE(p.open);
        Reading r;
        // ASSERT_EQ leaves the whole test at the first parent that cannot be read; the parents
        // after it are then not tried.
        ASSERT_EQ(0, Read(r, PmlPartKind::ViewProperties, View("", p.open + common + p.close)));
        std::string expected = std::string(kViewHead) + p.head + calls;
        // The bound is inclusive, because depth counts the elements between viewPr and the common
        // part and viewPr itself needs one more. The slide view gets three, for cSldViewPr,
        // slideViewPr and viewPr; the sorter view gets two.
        for (int i = 0; i <= p.depth; ++i)
            expected += "FinishChildren|";
        EXPECT_EQ(expected, Lines(r.context.journal));
    }
}

// A value is the place of its text in the table, so one walk through each table checks both
// directions. The fixed numbers after the loop tie the C++ constants to those places; without them
// a table and its constants could drift apart while each walk still passed.
TEST(PmlStates, EnumerationsByTheirOwnNamesBothWays)
{
    // The loop trusts this count as its bound, so a wrong one ends the test here. An enumeration
    // added to or dropped from the family has to be matched by this number.
    ASSERT_EQ(48u, EnumTableCount);
    for (unsigned int i = 0; i < EnumTableCount; ++i)
    {
        SCOPED_TRACE(EnumTables[i].name);
        // The list of texts ends with a null pointer. n runs up to it, so after the inner loop n
        // is the number of values.
        const wchar_t* const* texts = EnumTables[i].table->texts;
        int32_t n = 0;
        for (; texts[n]; ++n)
        {
            // The converter takes the library's own string type, so the wide text is copied into
            // one, without its terminating zero.
            const ORX::zvstring text(texts[n], texts[n] + std::wcslen(texts[n]));
            // n is both the index and the expected value. A text standing twice in one table would
            // fail at one of its two places, as a text can give only one number.
            EXPECT_EQ(n, EnumValueFromText(*EnumTables[i].table, text));
            EXPECT_TRUE(EnumTextFromValue(texts, n) == text);
            // The same text in another case names no value (every value name
            // has a letter).
            ORX::zvstring other = text;
            // Changes the first letter only. Digits and signs before it are passed over, so
            // 800x600 becomes 800X600 and notesView becomes NotesView. A value name without a
            // letter would stay as it is, and the check below would then fail although the table
            // is right.
            for (auto& c : other)
                if (c >= 'a' && c <= 'z')
                {
                    // The sum is an int, so the cast brings it back to the width of one unit.
                    c = static_cast<unsigned short>(c - 'a' + 'A');
                    break;
                }
                else if (c >= 'A' && c <= 'Z')
                {
                    c = static_cast<unsigned short>(c - 'A' + 'a');
                    break;
                }
            // The altered text has to be refused with an exception; a default value or a match
            // that ignores case would let a wrong attribute through.
            EXPECT_THROW(EnumValueFromText(*EnumTables[i].table, other), CsException);
        }
        // Also catches a table whose first text is already null, for which the inner loop would
        // have checked nothing.
        EXPECT_GE(n, 2);
        // n is now one past the last value, the place of the null pointer. Asking for its text
        // must throw and not hand out the null.
        EXPECT_THROW(EnumTextFromValue(texts, n), CsException);
    }
    // The numbering is the order of the value names.
    EXPECT_EQ(14, ST_SlideSizeType::screen16x9);
    EXPECT_EQ(6, ST_SlideSizeType::custom);
    EXPECT_EQ(2, ST_SplitterBarState::maximized);
    EXPECT_EQ(1, ST_Direction::vert);
    EXPECT_EQ(5, ST_PrintWhat::handouts6);
    EXPECT_EQ(8, ST_PrintWhat::outline);
    EXPECT_EQ(1, ST_PrintColorMode::gray);
    EXPECT_EQ(6, ST_ViewType::sldSorterView);
    // The constant begins with an underscore because a C++ name cannot begin with a digit; an
    // attribute text of this enumeration, such as 800x600 in the web-properties case, has none.
    EXPECT_EQ(0, ST_WebScreenSize::_544x376);
    EXPECT_EQ(32, ST_SlideLayoutType::secHead);
    EXPECT_EQ(35, ST_SlideLayoutType::picTx);
    // Each type converts by its own names only.
    const char16_t kOnBegin[] = u"onBegin";
    // Seven units, leaving out the zero that ends the array. With the zero included, the text
    // would be one unit longer than the name.
    const ORX::zvstring onBegin(kOnBegin, kOnBegin + 7);
    // onBegin stands first in its own table, hence 0. The refusal by the slide sizes in the next
    // check shows that 0 is a real match and not what an unknown text gives.
    EXPECT_EQ(0, EnumValueFromText(ST_TLTriggerEvent::Table, onBegin));
    EXPECT_THROW(EnumValueFromText(ST_SlideSizeType::Table, onBegin), CsException);
}

namespace {

// Counts the builders defined below, which the recording context does not know of. Constructors
// add one and destructors take one off. Each part of the test has to bring it back to 0, or the
// check of the next part would be wrong as well.
int g_live = 0;

// A builder of the view properties that journals its calls and throws from
// one getter; every builder here counts itself.
class ViewBuilder : public iCT_ViewProperties_Builder
{
public:
    // The vector belongs to the test and is only referred to here: the builder is deleted during
    // the read, and what it recorded must still be there afterwards.
    explicit ViewBuilder(std::vector<std::string>& calls) : m_calls(calls) { ++g_live; }
    ~ViewBuilder() override { --g_live; }
    void InitializeElement(const XmlName&) override { m_calls.push_back("InitializeElement"); }
    void FinishAttributes() override { m_calls.push_back("FinishAttributes"); }
    void FinishChildren(const XmlName&) override { m_calls.push_back("FinishChildren"); }
    void set_lastView_Attribute(ST_ViewType::Values v) override
    {
        // The document of this test has no lastView, so an entry from here would show a setter
        // called for an absent attribute.
        m_calls.push_back("lastView " + std::to_string(v));
    }
    void set_showComments_Attribute(bool v) override { m_calls.push_back(v ? "showComments 1" : "showComments 0"); }
    iCT_NormalViewProperties_Builder* GetnormalViewPrBuilder() override
    {
        // Recorded before the throw, so that the test can see the getter was reached.
        m_calls.push_back("GetnormalViewPrBuilder");
        // Differs from the 1 that malformed XML and refused values give, so the test can tell that
        // this very exception came out and was not replaced on the way.
        throw CsException(1004);
    }
    // This getter and the ones below give null without recording anything. The reader skips such
    // an element and goes on, which lets the document have a notesViewPr before the child that
    // throws.
    iCT_SlideViewProperties_Builder* GetslideViewPrBuilder() override { return nullptr; }
    iCT_OutlineViewProperties_Builder* GetoutlineViewPrBuilder() override { return nullptr; }
    iCT_NotesTextViewProperties_Builder* GetnotesTextViewPrBuilder() override { return nullptr; }
    iCT_SlideSorterViewProperties_Builder* GetsorterViewPrBuilder() override { return nullptr; }
    iCT_NotesViewProperties_Builder* GetnotesViewPrBuilder() override { return nullptr; }
    ::DML::DrawMain::iCT_PositiveSize2D_Builder* GetgridSpacingBuilder() override { return nullptr; }
    iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    std::vector<std::string>& m_calls;
};

// The level above the document element: the root state asks this builder for the one of viewPr.
class ViewRoot : public iviewPr_Builder
{
public:
    explicit ViewRoot(std::vector<std::string>& calls) : m_calls(calls) { ++g_live; }
    ~ViewRoot() override { --g_live; }
    // Makes a new builder and hands it over; the caller has to delete it, also when a later call
    // on it throws.
    iCT_ViewProperties_Builder* GetviewPrBuilder() override { return new ViewBuilder(m_calls); }

private:
    std::vector<std::string>& m_calls;
};

// Exists to be counted. The state that would call its setters is never made in this test, so
// neither of them runs.
class GuideBuilder : public iCT_Guide_Builder
{
public:
    GuideBuilder() { ++g_live; }
    ~GuideBuilder() override { --g_live; }
    void set_orient_Attribute(ST_Direction::Values) override {}
    void set_pos_Attribute(int) override {}
};

BindingTableState* NoState(ParsingHandler*, ParsingState*)
{
    // The exception that a failed new would give, thrown before there is a state that could own
    // the builder.
    throw std::bad_alloc();
}

// The document element enters the guide state with a new guide builder,
// through a descriptor whose factory fails as an allocation would.
class FailingRoot : public ParsingState
{
public:
    // The failing factory goes into a copy of the guide's descriptor, so CT_Guide_State::Type
    // stays as it is for other tests in the same process.
    FailingRoot() : ParsingState(nullptr, nullptr), m_type(CT_Guide_State::Type) { m_type.factory = NoState; }
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // The builder is made before the call and is already counted when the factory throws. No
        // state owns it at that moment, so deleting it is up to changeState.
        BindingTableState::changeState(new GuideBuilder, *this, name, attributes, m_type);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    BindingType m_type;
};

} // namespace

// Failures at three points: a builder's getter throws, a state cannot be allocated, an attribute
// value is refused. Each has to come out as its own exception or code, and no builder may be left
// alive.
TEST(PmlStates, FailingBuildersAndStatesLeaveNothingBehind)
{
    // A getter that throws: its exception leaves the parse, and every state
    // and builder on the chain is deleted.
    std::vector<std::string> calls;
    // Of the three children, the first is skipped because its getter gives null, the second has
    // the getter that throws, and the third is never asked for.
    const std::string xml = View(" showComments='1'", "<p:notesViewPr/><p:normalViewPr/><p:slideViewPr/>");
    // Built by hand with neither handler nor parent, as suits the first state of a part.
    viewPr_State* root = new viewPr_State(nullptr, nullptr);
    // Has to be set before the read, since the state asks it for the viewPr builder as soon as the
    // start tag arrives. The state takes it over, so the test does not delete it.
    root->SetBuilder(new ViewRoot(calls));
    int32_t code = 0;
    try
    {
        // Takes both the source and the root state. A root left behind would keep its ViewRoot,
        // and the count below would show it.
        ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), root);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    EXPECT_EQ(1004, code);
    // The list ends at the throwing getter. No FinishChildren is called while the exception
    // passes, so a builder cannot rely on that call for its clean-up and has to use its
    // destructor.
    EXPECT_EQ((std::vector<std::string>{"InitializeElement", "showComments 1", "FinishAttributes",
                                        "GetnormalViewPrBuilder"}),
              calls);
    // ViewRoot and ViewBuilder were both alive when the getter threw, so this covers the whole
    // chain.
    EXPECT_EQ(0, g_live);

    // A state that cannot be made: the builder meant for it is deleted and
    // the failure passes out.
    const std::string guide = "<p:guide" + kNs + " orient='vert'/>";
    // std::bad_alloc is no CsException and has to reach the caller in its own type, not turned
    // into a failure of the document.
    EXPECT_THROW(ReadXmlPart(new XmlMemorySource(guide.data(), guide.size()), new FailingRoot), std::bad_alloc);
    // GuideBuilder was the only one made here; the count went to 1 and back without the builder
    // ever belonging to a state.
    EXPECT_EQ(0, g_live);

    // A bad boolean in the middle of the attributes, read by the recording
    // builders: the setters before it, no FinishAttributes, nothing left.
    Reading r;
    // loop and showNarration are converted before showAnimation, so their two setters are called;
    // 'yes' is then refused, and useTimings='1', though valid, is never delivered.
    EXPECT_EQ(1, Read(r, PmlPartKind::PresentationProperties,
                      Props("<p:showPr loop='1' showNarration='0' showAnimation='yes' useTimings='1'/>")));
    EXPECT_EQ(std::string(kPropsHead) + "GetshowPrBuilder|InitializeElement|set_loop_Attribute 1|"
                                        "set_showNarration_Attribute 0|",
              Lines(r.context.journal));
    EXPECT_EQ(0, r.context.liveBuilders);
}

// The description is put together after the read from the exception's code, the refused value
// remembered for the thread and the line. It has to be asked for before another read on the same
// thread, which clears the remembered value.
TEST(PmlStates, FailuresAreDescribed)
{
    const struct
    {
        std::string xml;
        const char* text;
    } cases[] = {
        {View(" showComments='yes'", ""), "bad value 'yes' for boolean"},
        {View(" lastView='onBegin'", ""), "bad value 'onBegin' for ST_ViewType"},
        {View("", "<p:normalViewPr>\n</p:viewPr>"), "malformed XML at line 2"},
        {"", "malformed XML at line 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        Reading r;
        // The reader sets it back to 0 itself and writes the line only on a failure, so 0 stands
        // for no line.
        int32_t line = 0;
        try
        {
            // The helper Read cannot be used for this, as it keeps only the code and drops the
            // exception and the line that the description needs.
            ReadPresentationMLPart(new XmlMemorySource(c.xml.data(), c.xml.size()), PmlPartKind::ViewProperties,
                                   r.context, r.tree, &line);
            // Reached only when nothing was thrown; without it, a document that was read to its
            // end would pass with its text never compared.
            ADD_FAILURE() << "read";
        }
        catch (const CsException& e)
        {
            // The two malformed documents come after two refused values. That neither is described
            // as a bad value shows that each read forgets the one remembered before it. The line
            // is passed for the refused values too, but has no part in their text.
            EXPECT_EQ(c.text, DescribePresentationMLFailure(e, line));
        }
    }
}

} // namespace pml_states_test
