/*
 * Feeds small XML documents, relationship targets and single calls to parts of the presentation
 * reader, and compares the filled model or the numeric failure code with the expected one. One
 * helper turns a failure into its code and success into 0, so good and bad input can be checked in
 * the same way. View cases pass from string pieces through a wrapper that adds the root element
 * and namespaces, then through the reader, and are checked on the presentation's view properties.
 * The view tables take a fresh presentation for each row; one presentation is read into twice
 * where the effect of a second read matters.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/Mapping.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PptxPresentationBuilders.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Presentation.h"

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Filter;

namespace {

// Adds nothing but a constructor that passes on the number of required fields, so the flag checks
// can be tried without a real builder.
struct Tracker : PptxValidateObject
{
    explicit Tracker(unsigned n) : PptxValidateObject(n) {}
};

// Runs the call and gives the code of the CsException it throws, or 0 when it returns. An
// exception of another type is not caught here and ends the test. An exception carrying code 0
// would look like success, so the tables use 0 for success alone.
int Code(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

// The children strings use both prefixes without declaring them, so the root element has to. The
// attribute values are in single quotes, which need no escaping in a C++ literal.
const char* const kNs = "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
                        "xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main'";

// Reads a viewPr part holding the children into the presentation; the code
// of its failure, 0 when it read.
int ReadView(PZX_Presentation& p, const std::string& attributes, const std::string& children)
{
    // The pieces are joined without escaping: attributes must be finished name='value' pairs or
    // empty, and children may be broken XML where a case wants that.
    const std::string xml = std::string("<p:viewPr ") + kNs + " " + attributes + ">" + children + "</p:viewPr>";
    return Code([&] {
        ReadPptxViewProperties(new OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), p);
    });
}

// Each part is passed as finished XML, so a case leaves one out by passing an empty string. The
// defaults are complete: with sx given as "<a:sx n='3'/>" alone, the missing d is the one fault in
// the element.
std::string CView(const std::string& sx, const std::string& sy = "<a:sy n='1' d='1'/>",
                  const std::string& origin = "<p:origin x='1' y='2'/>")
{
    return "<p:cViewPr><p:scale>" + sx + sy + "</p:scale>" + origin + "</p:cViewPr>";
}

} // namespace

TEST(PptxValidateObject, FlagsAndRangeChecks)
{
    Tracker two(2);
    // Flag 1 of the two flags 0 and 1 is set, so flag 0 is still missing and the check fails with
    // 1003.
    two.SetValidField(1);
    EXPECT_EQ(1003, Code([&] { two.ValidateRequiredFields(); }));
    two.SetValidField(5);   // beyond the flags: ignored
    EXPECT_FALSE(two.IsFieldValid(0));
    // Asking for an index beyond the flags answers false and does not throw.
    EXPECT_FALSE(two.IsFieldValid(5));
    // Flag 1 is still set from before, so this completes the pair; the order of setting does not
    // matter.
    two.SetValidField(0);
    EXPECT_EQ(0, Code([&] { two.ValidateRequiredFields(); }));
    // With no required fields nothing can be missing, so the check passes although no flag was
    // set.
    Tracker none(0);
    EXPECT_EQ(0, Code([&] { none.ValidateRequiredFields(); }));
    EXPECT_EQ(1004, Code([] { PptxTypesRangeChecker::Error(); }));
    // 8 lies just outside the range 0 to 7.
    EXPECT_EQ(1004, Code([] { PptxTypesRangeChecker::Check(8, 0, 7); }));

    enum Model { M0, M1 };
    // The value 5 stands in two pairs, with M1 first although M0 is the smaller enum value. A
    // lookup that kept the last pair, or sorted by enum, would answer M0.
    const Mapping<Model, int>::Pair pairs[] = {{M1, 5}, {M0, 5}, {M0, 9}};
    const Mapping<Model, int> mapping(pairs);
    EXPECT_EQ(M1, mapping.map(5));   // the first pair in table order
    EXPECT_EQ(M0, mapping.map(9));
    // 3 is in no pair; the lookup fails with -1 and gives no default.
    EXPECT_EQ(-1, Code([&] { mapping.map(3); }));
}

// A relative target starts from the folder of its source: "../slideLayouts/slideLayout1.xml" in
// ppt/slides/slide1.xml drops "slides" and gives ppt/slideLayouts/slideLayout1.xml. A leading
// slash starts from the package root, and a backslash counts as a slash. The resulting names have
// no leading slash.
TEST(PptxOpen, TargetsResolveAsPartNames)
{
    // The refused rows are a climb above the root (two steps up from ppt/), an empty segment in
    // "a//b.xml", and targets that leave no part name. Dots inside a name, as in "a..b.png", are
    // not a step up and are accepted.
    const struct
    {
        const char* source;
        const char* target;
        const char* part;   // null: refused with 1
    } cases[] = {
        {"ppt/presentation.xml", "viewProps.xml", "ppt/viewProps.xml"},
        {"ppt/slides/slide1.xml", "../slideLayouts/slideLayout1.xml", "ppt/slideLayouts/slideLayout1.xml"},
        {"ppt/presentation.xml", "/ppt/props/view.xml", "ppt/props/view.xml"},
        {"ppt/presentation.xml", "./media/a..b.png", "ppt/media/a..b.png"},
        {"ppt/presentation.xml", "media\\image1.png", "ppt/media/image1.png"},
        {"", "ppt/presentation.xml", "ppt/presentation.xml"},
        {"ppt/presentation.xml", "../../x.xml", nullptr},
        {"ppt/presentation.xml", "a//b.xml", nullptr},
        {"ppt/presentation.xml", "..", nullptr},
        {"ppt/presentation.xml", "/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        zvstring part;
        const int code = Code([&] { part = ResolvePptxTarget(FromUtf8(std::string(c.source)), FromUtf8(std::string(c.target))); });
        if (c.part) {
            EXPECT_EQ(0, code);
            EXPECT_EQ(std::string(c.part), ToUtf8(part));
        } else {
            EXPECT_EQ(1, code);
        }
    }
    // The zero is inserted after the conversion, as the second character. A name cut at that point
    // would be a valid "a", so the target has to be refused as a whole.
    zvstring withNul = FromUtf8(std::string("a.xml"));
    withNul.insert(withNul.begin() + 1, 0);
    EXPECT_EQ(1, Code([&] { ResolvePptxTarget(zvstring(), withNul); }));
}

TEST(PptxViewBuilders, ValuesAsTheModelKeepsThem)
{
    PZX_Presentation p;
    // This refers into p, so the reads further down show through v without fetching it again.
    const PZX_PresentationViewProps& v = p.GetViewProps();
    // These values are in place before any read.
    EXPECT_EQ(PZX_PresentationViewProps::sldView, v.lastView);
    EXPECT_TRUE(v.showComments);
    EXPECT_EQ(PZX_NormalViewProps::restored, v.normalViewPr.horzBarState);
    EXPECT_EQ(PZX_NormalViewProps::restored, v.normalViewPr.vertBarState);

    const struct
    {
        const char* xml;
        PZX_PresentationViewProps::ViewType model;
    } views[] = {{"sldView", PZX_PresentationViewProps::sldView},
                 {"handoutView", PZX_PresentationViewProps::handoutView},
                 {"sldThumbnailView", PZX_PresentationViewProps::sldThumbnailView},
                 {"notesMasterView", PZX_PresentationViewProps::notesMasterView},
                 {"outlineView", PZX_PresentationViewProps::outlineView},
                 {"sldSorterView", PZX_PresentationViewProps::sldSorterView},
                 {"notesView", PZX_PresentationViewProps::notesView},
                 {"sldMasterView", PZX_PresentationViewProps::sldMasterView}};
    for (const auto& c : views) {
        // With a fresh presentation, a name that was not taken over cannot pass on the value of
        // the row before. The sldView row equals the default, so it shows just that the name is
        // accepted.
        PZX_Presentation one;
        ASSERT_EQ(0, ReadView(one, std::string("lastView='") + c.xml + "'", ""));
        EXPECT_EQ(c.model, one.GetViewProps().lastView) << c.xml;
    }

    // A scale kept as written (3/4, a negative numerator widened with its
    // sign), guides passed over, the grid spacing read.
    ASSERT_EQ(0, ReadView(p, "showComments='0'",
                          "<p:normalViewPr vertBarState='minimized' horzBarState='maximized'>"
                          "<p:restoredLeft sz='100000'/><p:restoredTop sz='0' autoAdjust='0'/></p:normalViewPr>"
                          "<p:slideViewPr><p:cSldViewPr snapToGrid='0'>" +
                              CView("<a:sx n='3' d='4'/>", "<a:sy n='-2147483648' d='7'/>") +
                              "<p:guideLst><p:guide pos='5'/></p:guideLst></p:cSldViewPr></p:slideViewPr>"
                              "<p:gridSpacing cx='27273042' cy='0'/>"));
    EXPECT_FALSE(v.showComments);
    EXPECT_EQ(PZX_NormalViewProps::minimized, v.normalViewPr.vertBarState);
    EXPECT_EQ(PZX_NormalViewProps::maximized, v.normalViewPr.horzBarState);
    // 100000 is the highest size accepted; 100001 fails with 1004 in the next test.
    EXPECT_EQ(100000, v.normalViewPr.restoredLeft.sz);
    EXPECT_FALSE(v.normalViewPr.restoredTop.autoAdjust);
    EXPECT_FALSE(v.slideViewPr.snapToGrid);
    EXPECT_EQ(3, v.slideViewPr.scale.sx.n);
    EXPECT_EQ(4, v.slideViewPr.scale.sx.d);
    // This is the lowest 32-bit value. Widened without its sign it would come back as 2147483648.
    EXPECT_EQ(-2147483648LL, v.slideViewPr.scale.sy.n);
    EXPECT_EQ(1, v.slideViewPr.origin.x);
    EXPECT_EQ(2, v.slideViewPr.origin.y);
    EXPECT_EQ(27273042u, v.gridSpacing.cx);

    // Without gridSpacing the spacing is copied all the same: back to 0.
    ASSERT_EQ(0, ReadView(p, "", ""));
    // The spacing was 27273042 after the read before, so 0 shows that it was overwritten.
    EXPECT_EQ(0u, v.gridSpacing.cx);
}

// Code 1003 stands for a missing child or attribute and 1004 for a number out of range. Code 1
// comes from an unknown name, such as the bar state "open", and from XML whose elements are not
// closed.
TEST(PptxViewBuilders, MissingAndOutOfRangeContentFails)
{
    // Both portions are valid, so the rows that use them fail for what stands around them.
    const std::string portions = "<p:restoredLeft sz='1'/><p:restoredTop sz='2'/>";
    const struct
    {
        std::string children;
        int code;
    } cases[] = {
        {"<p:normalViewPr><p:restoredLeft sz='100001'/><p:restoredTop sz='1'/></p:normalViewPr>", 1004},
        {"<p:normalViewPr><p:restoredLeft sz='-1'/><p:restoredTop sz='1'/></p:normalViewPr>", 1004},
        {"<p:normalViewPr><p:restoredLeft sz='1'/></p:normalViewPr>", 1003},
        {"<p:normalViewPr><p:restoredTop sz='1'/></p:normalViewPr>", 1003},
        {"<p:normalViewPr><p:restoredLeft/><p:restoredTop sz='1'/></p:normalViewPr>", 1003},
        {"<p:slideViewPr/>", 1003},
        {"<p:notesViewPr/>", 1003},
        {"<p:slideViewPr><p:cSldViewPr/></p:slideViewPr>", 1003},
        {"<p:notesTextViewPr/>", 1003},
        {"<p:outlineViewPr/>", 1003},
        {"<p:sorterViewPr/>", 1003},
        {"<p:sorterViewPr>" + CView("<a:sx n='3'/>") + "</p:sorterViewPr>", 1003},
        {"<p:sorterViewPr>" + CView("<a:sx d='3'/>") + "</p:sorterViewPr>", 1003},
        {"<p:sorterViewPr>" + CView("", "<a:sy n='1' d='1'/>") + "</p:sorterViewPr>", 1003},
        {"<p:sorterViewPr>" + CView("<a:sx n='1' d='1'/>", "") + "</p:sorterViewPr>", 1003},
        {"<p:sorterViewPr>" + CView("<a:sx n='1' d='1'/>", "<a:sy n='1' d='1'/>", "") + "</p:sorterViewPr>", 1003},
        {"<p:sorterViewPr><p:cViewPr><p:origin x='1' y='2'/></p:cViewPr></p:sorterViewPr>", 1003},
        {"<p:sorterViewPr>" + CView("<a:sx n='1' d='1'/>", "<a:sy n='1' d='1'/>", "<p:origin x='1'/>") +
             "</p:sorterViewPr>",
         1003},
        {"<p:gridSpacing cx='-1' cy='1'/>", 1004},
        {"<p:gridSpacing cx='1'/>", 1003},
        {"<p:normalViewPr horzBarState='open'>" + portions + "</p:normalViewPr>", 1},
        {"<p:normalViewPr>" + portions + "</p:normalViewPr><p:slideViewPr>", 1},
    };
    for (const auto& c : cases) {
        PZX_Presentation p;
        EXPECT_EQ(c.code, ReadView(p, "", c.children)) << c.children;
    }
    // What was read before the failure stays (the package reader then
    // resets the whole view to its defaults).
    PZX_Presentation p;
    // lastView is an attribute of the root element and is taken in before the empty slideViewPr
    // fails for its missing child.
    EXPECT_EQ(1003, ReadView(p, "lastView='outlineView'", "<p:slideViewPr/>"));
    EXPECT_EQ(PZX_PresentationViewProps::outlineView, p.GetViewProps().lastView);
}

// Properties are looked up by slot number, which gives null for a slot that is not set. The entry
// counts catch properties set beyond those read here.
TEST(PptxPresentationBuilders, BuiltInDefaultTextStyle)
{
    // The references taken below point into this style, so it has to live until the end of the
    // test.
    boost::shared_ptr<PZX_TextListStyle> style = PptXPresentationBuilder::BuildDefaultTextListStyle();
    // The default level names the language alone.
    ASSERT_TRUE(style->levels[0]);
    // Level 0 holds one entry, the run properties in slot 15, and these hold one entry themselves,
    // the language in slot 8.
    EXPECT_EQ(1u, style->levels[0]->members.GetEntryCount());
    const boost::shared_ptr<PZX_TextCharProps>& defRun = *style->levels[0]->members.PrvGet<15>();
    EXPECT_EQ("en-US", ToUtf8(*defRun->members.PrvGet<8>()));
    EXPECT_EQ(1u, defRun->members.GetEntryCount());
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE(level);
        const PZX_TextParaProps& p = *style->levels[level];
        // The margin grows by 457200 for each level from 0 at level 1, so level 3 has 914400.
        EXPECT_EQ(457200u * (level - 1), p.members.PrvGet<2>()->Get());
        EXPECT_EQ(PZX_TextParaProps::l, *p.members.PrvGet<4>());
        EXPECT_EQ(914400, *p.members.PrvGet<1>());
        EXPECT_EQ(nullptr, p.members.PrvGet<16>());   // no line spacing
        const PZX_TextCharProps& run = **p.members.PrvGet<15>();
        EXPECT_EQ(1800u, run.members.PrvGet<9>()->Get());
        EXPECT_EQ("+mn-lt", ToUtf8((*run.members.PrvGet<21>())->typeface));
        EXPECT_EQ(6u, run.members.GetEntryCount());
    }
    EXPECT_EQ(914400u, style->levels[3]->members.PrvGet<2>()->Get());
    // Each call builds its own levels, so a change to one style cannot reach another. The first
    // style is still alive here, so the second cannot reuse its address.
    EXPECT_NE(style->levels[1].get(), PptXPresentationBuilder::BuildDefaultTextListStyle()->levels[1].get());
    // The limit itself is accepted and the next number is refused.
    EXPECT_EQ(0, Code([] { PptXPresentationBuilder::BuildDefaultLevelTextParaprops(51206400); }));
    EXPECT_EQ(1004, Code([] { PptXPresentationBuilder::BuildDefaultLevelTextParaprops(51206401); }));
}
