// Geometry, gradient and line builders read from spPr snippets through the
// generated states: preset numbers and adjust guides with their formulas,
// gradient stops, shades and tile rectangles, line members with dashes,
// joins and ends; the formula parser on its own; deep copies of fills and
// lines; text bodies with their body, paragraph and character properties,
// bullets and list styles.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/GeometryBuilders.h"
#include "openxml/pptx/filter/GradientBuilders.h"
#include "openxml/pptx/filter/GuideFormula.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxColorReader.h"
#include "openxml/pptx/filter/PptxPropertyBuilders.h"
#include "openxml/pptx/filter/PptxPropertyText.h"
#include "openxml/pptx/filter/TextPropertyBuilders.h"
#include "openxml/pptx/filter/ShapeTreeBuilders.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TextBody.h"

namespace drawing_props_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Filter;
using namespace ORX::OfficeOpenXML;

// The reading needs a progress receiver behind its ProgressDivisor; this one drops the values.
struct NoProgress : ProgressUpdater
{
    void updateProgress(double) override {}
};

// Bottom state of the parser for these tests. It doesn't check the root element's name: whatever
// element opens the document is handed to the cSld state with a new slide data builder, and the
// generated states take over from there.
class SlideRoot : public ParsingState
{
public:
    SlideRoot(PZX_CommonSlide& slide, const TopLevelParameter& parameter)
        : ParsingState(nullptr, nullptr), m_slide(slide), m_parameter(parameter)
    {
    }
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        BindingTableState::changeState(new CT_CommonSlideData_Builder(m_slide, m_parameter), *this, name, attributes,
                                       PptX::PML::CT_CommonSlideData_State::Type);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const zvstring&) override {}

private:
    // Both are references, so the slide and the parameter have to outlive the parser that holds
    // this state; ReadProps declares the parameter before the parser for that reason.
    PZX_CommonSlide& m_slide;
    const TopLevelParameter& m_parameter;
};

// Reads one shape whose spPr holds the content into the slide; the
// failure's code, 0 when it read.
int ReadProps(PZX_CommonSlide& slide, const std::string& spPr, const std::string& txBody = "")
{
    // The smallest slide with one shape: the group's own properties, then an sp with id 2 that
    // takes the two snippets. Only the prefixes p and a are declared, so a snippet that uses r:
    // has to declare it itself, as the hlinkClick and blip rows do.
    const std::string xml =
        "<p:cSld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main' "
        "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'><p:spTree><p:nvGrpSpPr>"
        "<p:cNvPr id='1' name=''/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/><p:sp><p:nvSpPr>"
        "<p:cNvPr id='2' name=''/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" +
        spPr + "</p:spPr>" + txBody + "</p:sp></p:spTree></p:cSld>";
    NoProgress progress;
    ProgressDivisor divisor = {&progress, 1, 0, 100};
    // No relationships are given, so a snippet naming one finds nothing; the bullet row with
    // r:embed='rId1' expects "blip:none".
    const MsoxRelationshipList rels;
    const TopLevelParameter parameter = {nullptr, &rels, &divisor};
    ChAutoPtr<XmlByteSource> source(new XmlMemorySource(xml.data(), xml.size()));
    XmlBaseParser parser(new SlideRoot(slide, parameter));
    // releaseValue gives up this function's hold on the source, which the parser has from here on;
    // keeping it in the ChAutoPtr as well would give it two owners.
    parser.openSource(source.releaseValue());
    try {
        // A CsException is turned into its code so that refusals can stand in the tables as
        // numbers. Any other exception passes through and fails the running test.
        parser.Parse();
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

// The result points into the slide, so the slide must stay alive while it is used. Null means the
// tree is missing, holds another number of children than one, or holds something other than a
// shape. Tests that use the result without a check do so after asserting that the read gave 0.
const PZX_Shape* Shape(const PZX_CommonSlide& slide)
{
    if (!slide.spTree || slide.spTree->children.GetCount() != 1)
        return nullptr;
    return dynamic_cast<const PZX_Shape*>(&slide.spTree->children.Get(0));
}

struct Outcome
{
    // 0 for a successful read. In the tables below 1003 goes with a required attribute or child
    // that is missing (and with a second gsLst), 1004 with a number out of range or a formula that
    // can't be read, 1 with a name outside its enumeration, 23558 with no colour where one is
    // needed and 23559 with a second colour.
    int code;
    std::string text;
};

// The shape's geometry, fill or line text after reading the spPr; the code
// alone when the read failed.
Outcome Geometry(const std::string& spPr)
{
    // A slide master serves as the concrete slide here; the reading needs no more than its
    // PZX_CommonSlide part.
    PZX_SlideMaster slide;
    const int code = ReadProps(slide, spPr);
    const PZX_Shape* shape = Shape(slide);
    // After a failure the shape may be half filled, so its text isn't looked at; that is why
    // refusal rows expect "".
    return {code, code || !shape ? std::string() : PptxGeometryModelText(shape->spPr.geometry.get())};
}
Outcome Fill(const std::string& fill)
{
    PZX_SlideMaster slide;
    // The argument is the whole content of spPr, so a row can hold two fills and show which one is
    // kept.
    const int code = ReadProps(slide, fill);
    const PZX_Shape* shape = Shape(slide);
    return {code, code || !shape ? std::string() : PptxFillModelText(shape->spPr.fill.get())};
}
Outcome Line(const std::string& ln)
{
    PZX_SlideMaster slide;
    const int code = ReadProps(slide, ln);
    const PZX_Shape* shape = Shape(slide);
    // A shape without any ln gives an empty text, while a line with nothing set prints "empty";
    // the two stay distinguishable in the rows.
    return {code, code || !shape || !shape->spPr.ln ? std::string() : PptxLineModelText(*shape->spPr.ln)};
}

// "OP A B C" of a parsed formula: constants as numbers, names as n:NAME.
std::string FormulaText(const PZ_Types::PZ_Formula& f)
{
    // OperatorName can return null, which must not be put into a std::string; "?" stands in for
    // it.
    const char* op = PZ_Types::PZ_Formula::OperatorName(f.op);
    std::string out = op ? op : "?";
    // Every argument slot is printed, used or not, so "abs -7" comes out as "abs -7 0 0". A slot
    // the operator doesn't take must therefore hold 0 for the row to match.
    for (const auto& a : f.args)
        out += " " + (a.kind == 1 ? "n:" + ToUtf8(a.name) : std::to_string(a.value));
    return out;
}

// Drives the formula parser without any XML. The rows fix how many arguments each operator reads,
// how a token is told apart as number or name, and which texts are refused.
TEST(GuideFormula, TextsAsATable)
{
    // Surplus text is ignored: "max 1 2 3" keeps 1 and 2, and "pin 0 adj 50000 extra" drops the
    // fourth word. The separator is a single space. "val  5" has an empty first argument and is
    // refused, while "val\t5" is one long unknown operator without an argument. A number past the
    // int range, such as 2147483648, is refused and doesn't turn into a name, though "1a" does.
    const struct
    {
        const char* text;
        const char* parsed; // null: refused with 1004
    } cases[] = {
        // Every operator with the arguments it takes.
        {"*/ w adj 100000", "*/ n:w n:adj 100000"},
        {"+- 0 -5 +3", "+- 0 -5 3"},
        {"+/ a b 2", "+/ n:a n:b 2"},
        {"?: x 1 2", "?: n:x 1 2"},
        {"abs -7", "abs -7 0 0"},
        {"at2 w h", "at2 n:w n:h 0"},
        {"cat2 r 10 20", "cat2 n:r 10 20"},
        {"cos r 5400000", "cos n:r 5400000 0"},
        {"max 1 2 3", "max 1 2 0"},
        {"min a 0", "min n:a 0 0"},
        {"mod a b c", "mod n:a n:b n:c"},
        {"pin 0 adj 50000 extra", "pin 0 n:adj 50000"},
        {"sat2 a b c", "sat2 n:a n:b n:c"},
        {"sin r 60", "sin n:r 60 0"},
        {"sqrt 4", "sqrt 4 0 0"},
        {"tan r a", "tan n:r n:a 0"},
        {"val 50000", "val 50000 0 0"},
        // Numbers as a stream reads them; names kept as written.
        {"val 007", "val 7 0 0"},
        {"val +7", "val 7 0 0"},
        {"val -2147483648", "val -2147483648 0 0"},
        {"val 2147483647", "val 2147483647 0 0"},
        {"val 1a", "val n:1a 0 0"},
        {"val 5 ", "val 5 0 0"},
        {"val a\tb", "val n:a\tb 0 0"},
        // An unknown operator reads one argument and keeps "val"; so does a
        // leading space, whose empty operator takes the name as argument.
        {"foo 7", "val 7 0 0"},
        {"VAL 7", "val 7 0 0"},
        {" val 5", "val n:val 0 0"},
        // Texts that do not hold what their operator takes.
        {"sqrt", nullptr},
        {"max 1", nullptr},
        {"val  5", nullptr},
        {"val", nullptr},
        {"", nullptr},
        {"val\t5", nullptr},
        {"val ", nullptr},
        {"*/ a b", nullptr},
        {"val -", nullptr},
        {"val +", nullptr},
        {"val 2147483648", nullptr},
        {"val -2147483649", nullptr},
        {"val 99999999999999999999", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PZ_Types::PZ_Formula formula;
        try {
            // A new formula for each row, so that arguments left from an earlier row can't hide a
            // slot the parser failed to set.
            PptXFormulaBuilder().Parse(formula, FromUtf8(std::string(c.text)));
            // Reaching this line means the text was accepted. The assertion also keeps a null
            // expectation away from the next comparison, which would build on a null C string;
            // since it is fatal, the remaining rows are then not run.
            ASSERT_NE(nullptr, c.parsed) << FormulaText(formula);
            EXPECT_EQ(c.parsed, FormulaText(formula));
        } catch (const CsException& e) {
            // The counterpart for a refusal: a row that expected a parsed text fails here, and the
            // loop goes on.
            EXPECT_EQ(nullptr, c.parsed);
            EXPECT_EQ(1004, e.m_code);
        }
    }
    // A sign counts as part of a number only in front, and an empty text is no number.
    EXPECT_TRUE(PptXTokenParse::IsDigital(FromUtf8("-12")));
    EXPECT_FALSE(PptXTokenParse::IsDigital(FromUtf8("1-2")));
    EXPECT_FALSE(PptXTokenParse::IsDigital(FromUtf8("")));
    // A copy takes the kind and only the member it selects.
    PZ_Types::PZ_VarArgument<int> named, copy;
    named.kind = 1;
    named.name = FromUtf8("adj");
    named.value = 5;
    // Set to a value unlike named's 5, so that an assignment copying both members would be seen:
    // the copy must still hold 9 afterwards, with only kind and name taken over.
    copy.value = 9;
    copy = named;
    EXPECT_EQ(9, copy.value);
    EXPECT_EQ("adj", ToUtf8(copy.name));
}

// Reads prstGeom and custGeom through the whole parser and compares the model's text: the preset's
// number followed by the guides as NAME=FORMULA.
TEST(GeometryBuilders, PresetsAndGuides)
{
    // The numbers are the model's own numbering for the presets. Two avLst elements don't add up:
    // the row with guides a and b ends with b alone. The order of checks shows in the rows without
    // prst: with the bad formula "max 1" inside they fail with 1004, with a good guide they get as
    // far as the missing prst and give 1003.
    const struct
    {
        const char* spPr;
        int code;
        const char* text;
    } cases[] = {
        {"<a:prstGeom prst='rect'/>", 0, "prst 88"},
        {"<a:prstGeom prst='roundRect'><a:avLst><a:gd name='adj' fmla='val 16667'/></a:avLst></a:prstGeom>", 0,
         "prst 166 adj=val 16667"},
        {"<a:prstGeom prst='line'><a:avLst/></a:prstGeom>", 0, "prst 131"},
        {"<a:prstGeom prst='smileyFace'/>", 0, "prst 0"},
        {"<a:prstGeom prst='plaque'/>", 0, "prst 186"},
        // Guides in document order, names unchecked; the last avLst counts.
        {"<a:prstGeom prst='star5'><a:avLst><a:gd name='zz' fmla='*/ w adj 2'/><a:gd name='adj' fmla='pin 0 a 5'/>"
         "</a:avLst></a:prstGeom>",
         0, "prst 139 zz=*/ w adj 2 adj=pin 0 a 5"},
        {"<a:prstGeom prst='rect'><a:avLst><a:gd name='a' fmla='val 1'/></a:avLst><a:avLst><a:gd name='b' "
         "fmla='val 2'/></a:avLst></a:prstGeom>",
         0, "prst 88 b=val 2"},
        // A preset wins over a custom geometry; the last preset counts.
        {"<a:custGeom/><a:prstGeom prst='diamond'/>", 0, "prst 124"},
        {"<a:prstGeom prst='diamond'/><a:prstGeom prst='ellipse'/>", 0, "prst 109"},
        {"<a:custGeom/>", 0, "custom"},
        {"", 0, "-"},
        // Refusals: a missing prst only after the children (a bad guide
        // inside fails first), guide attributes, formulas, unknown names.
        {"<a:prstGeom/>", 1003, ""},
        {"<a:prstGeom><a:avLst><a:gd name='a' fmla='val 1'/></a:avLst></a:prstGeom>", 1003, ""},
        {"<a:prstGeom><a:avLst><a:gd name='a'/></a:avLst></a:prstGeom>", 1003, ""},
        {"<a:prstGeom prst='rect'><a:avLst><a:gd fmla='val 1'/></a:avLst></a:prstGeom>", 1003, ""},
        {"<a:prstGeom prst='rect'><a:avLst><a:gd name='a' fmla='val'/></a:avLst></a:prstGeom>", 1004, ""},
        {"<a:prstGeom prst='rect'><a:avLst><a:gd name='a' fmla='max 1'/></a:avLst></a:prstGeom>", 1004, ""},
        {"<a:prstGeom><a:avLst><a:gd name='a' fmla='max 1'/></a:avLst></a:prstGeom>", 1004, ""},
        {"<a:prstGeom prst='Rect'/>", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spPr);
        // A new slide is read for each row, so no geometry is carried from one to the next.
        const Outcome o = Geometry(c.spPr);
        EXPECT_EQ(c.code, o.code);
        EXPECT_EQ(c.text, o.text);
    }
    // An empty avLst is a list without guides; none leaves no list.
    PZX_SlideMaster empty, none;
    // Both slides stay in scope to the end of the test, as the two geometry pointers below point
    // into them.
    ASSERT_EQ(0, ReadProps(empty, "<a:prstGeom prst='rect'><a:avLst/></a:prstGeom>"));
    ASSERT_EQ(0, ReadProps(none, "<a:prstGeom prst='rect'/>"));
    const auto* withList = dynamic_cast<const PZX_PresetGeometry*>(Shape(empty)->spPr.geometry.get());
    const auto* without = dynamic_cast<const PZX_PresetGeometry*>(Shape(none)->spPr.geometry.get());
    // Checks both casts and the list itself before anything is dereferenced; a wrong geometry type
    // gives null here.
    ASSERT_TRUE(withList && withList->avLst && without);
    EXPECT_EQ(0u, withList->avLst->guides.GetCount());
    EXPECT_FALSE(without->avLst);
    // A geometry built without a document has the same number as the rect row above.
    EXPECT_EQ(88u, PZX_PresetGeometry().prst);
}

// A custom geometry's guides, text rectangle and paths as "av N gd N [rect
// L T R B] | path W H FILL S E:
// CMD ARGS; ...", coordinates as numbers or n:NAME.
std::string CustomText(const std::string& content)
{
    PZX_SlideMaster slide;
    const int code = ReadProps(slide, "<a:custGeom>" + content + "</a:custGeom>");
    // The error text takes the place of the geometry, so one string column is enough for both
    // results in the table below.
    if (code)
        return "error " + std::to_string(code);
    const PZX_Shape* shape = Shape(slide);
    // A null shape is carried through the cast as null and reported by the next check.
    const auto* custom = dynamic_cast<const PZX_CustomGeometry*>(shape ? shape->spPr.geometry.get() : nullptr);
    if (!custom)
        return "no custom geometry";
    auto value = [](const PZ_Types::PZ_VarArgument<int>& a) {
        return a.kind == 1 ? "n:" + ToUtf8(a.name) : std::to_string(a.value);
    };
    // "-" is a list that isn't there and "0" a list without guides, so the two can be told apart.
    std::string out = "av " + (custom->avLst ? std::to_string(custom->avLst->guides.GetCount()) : "-") + " gd " +
                      (custom->gdLst ? std::to_string(custom->gdLst->guides.GetCount()) : "-");
    // The sides are printed in the order left, top, right, bottom, which is the order of the rect
    // array.
    if (custom->hasRect)
        out += " rect " + value(custom->rect[0]) + " " + value(custom->rect[1]) + " " + value(custom->rect[2]) + " " +
               value(custom->rect[3]);
    // Indexed by the command's kind, so the letters must keep the order of the kinds in
    // PZX_PathCommand: move, line, arc, quadratic, cubic, close. A kind added there needs a letter
    // here, or the lookup below runs past the array.
    static const char* const kinds[] = {"M", "L", "A", "Q", "C", "Z"};
    for (const PZX_Path& path : custom->paths) {
        out += " | path " + std::to_string(path.w) + " " + std::to_string(path.h) + " " + std::to_string(path.fill) +
               " " + std::to_string(path.stroke) + " " + std::to_string(path.extrusionOk) + ":";
        for (const PZX_PathCommand& c : path.commands) {
            out += std::string(" ") + kinds[c.kind];
            // An arc carries two radii and two angles in place of points. The loop after it then
            // adds nothing for an arc, nor for a close, which the expected text "A n:wd2 100 n:cd2
            // -5400000 ... Z" relies on.
            if (c.kind == PZX_PathCommand::kArcTo)
                out += " " + value(c.wR) + " " + value(c.hR) + " " + value(c.stAng) + " " + value(c.swAng);
            for (const PZX_AdjPoint& p : c.pts)
                out += " " + value(p.x) + "," + value(p.y);
        }
    }
    return out;
}

// Reads custom geometries and compares the text CustomText makes of them, covering each path
// command, the guide lists, the text rectangle and the refusals.
TEST(GeometryBuilders, CustomPathsAndGuides)
{
    // A path without attributes prints "0 0 1 1 1": no size, fill 1, stroked and extrudable. With
    // fill='none' stroke='0' extrusionOk='false' it prints three zeros, so both spellings of a
    // false value are covered. In a coordinate '+10' becomes 10 and 'x1' stays a name, but
    // 4294967296 is refused with 1004 instead of being kept as a name or wrapped to 0. An empty
    // pathLst leaves no path in the text, whereas an empty path element does.
    const struct
    {
        const char* content;
        const char* text;
    } cases[] = {
        {"", "av - gd -"},
        {"<a:pathLst/>", "av - gd -"},
        // Every command with numbers and guide names; the path's defaults.
        {"<a:avLst><a:gd name='adj' fmla='val 10'/></a:avLst><a:gdLst><a:gd name='x1' fmla='*/ w adj 100'/>"
         "<a:gd name='y1' fmla='+- 0 h 5'/></a:gdLst><a:ahLst/><a:cxnLst/><a:rect l='l' t='t' r='r' b='b'/>"
         "<a:pathLst><a:path><a:moveTo><a:pt x='0' y='-5'/></a:moveTo><a:lnTo><a:pt x='x1' y='y1'/></a:lnTo>"
         "<a:arcTo wR='wd2' hR='100' stAng='cd2' swAng='-5400000'/><a:quadBezTo><a:pt x='1' y='2'/>"
         "<a:pt x='3' y='4'/></a:quadBezTo><a:cubicBezTo><a:pt x='5' y='6'/><a:pt x='7' y='8'/><a:pt x='9' "
         "y='+10'/></a:cubicBezTo><a:close/></a:path></a:pathLst>",
         "av 1 gd 2 rect n:l n:t n:r n:b | path 0 0 1 1 1: M 0,-5 L n:x1,n:y1 A n:wd2 100 n:cd2 -5400000 Q 1,2 3,4 "
         "C 5,6 7,8 9,10 Z"},
        // The text rectangle's sides as numbers or names; the last rect.
        {"<a:rect l='10' t='-5' r='x1' b='b'/><a:rect l='f1' t='20' r='r' b='f2'/>", "av - gd - rect n:f1 20 n:r n:f2"},
        // Attributes of each path; several paths in order; extra points kept.
        {"<a:pathLst><a:path w='21600' h='100' fill='none' stroke='0' extrusionOk='false'><a:moveTo><a:pt x='1' "
         "y='1'/><a:pt x='2' y='2'/></a:moveTo></a:path><a:path fill='darkenLess'/></a:pathLst>",
         "av - gd - | path 21600 100 0 0 0: M 1,1 2,2 | path 0 0 5 1 1:"},
        // Refusals: missing points, attributes and radii; bad numbers.
        {"<a:pathLst><a:path><a:moveTo/></a:path></a:pathLst>", "error 1003"},
        {"<a:pathLst><a:path><a:cubicBezTo><a:pt x='1' y='1'/><a:pt x='1' y='1'/></a:cubicBezTo></a:path>"
         "</a:pathLst>",
         "error 1003"},
        {"<a:pathLst><a:path><a:lnTo><a:pt x='1'/></a:lnTo></a:path></a:pathLst>", "error 1003"},
        {"<a:pathLst><a:path><a:arcTo wR='1' hR='1' stAng='0'/></a:path></a:pathLst>", "error 1003"},
        {"<a:pathLst><a:path><a:lnTo><a:pt x='' y='1'/></a:lnTo></a:path></a:pathLst>", "error 1004"},
        {"<a:pathLst><a:path><a:lnTo><a:pt x='-' y='1'/></a:lnTo></a:path></a:pathLst>", "error 1004"},
        {"<a:pathLst><a:path><a:lnTo><a:pt x='4294967296' y='1'/></a:lnTo></a:path></a:pathLst>", "error 1004"},
        {"<a:pathLst><a:path w='-1'/></a:pathLst>", "error 1004"},
        {"<a:rect l='0' t='0' r='10'/>", "error 1003"},
        {"<a:rect l='0' t='' r='10' b='10'/>", "error 1004"},
        {"<a:gdLst><a:gd name='a' fmla='max 1'/></a:gdLst>", "error 1004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(c.text, CustomText(c.content));
    }
}

// Every preset name of the binding has its own number, and the number gives
// the name back.
TEST(GeometryBuilders, PresetTableCoversTheBinding)
{
    // ST is the generated binding's enumeration, whose Strings array is indexed by the same values
    // the loop counts through.
    typedef DML::DrawMain::ST_ShapeType ST;
    std::set<uint32_t> codes;
    for (int value = 0; value < int(kPresetGeometryCount); ++value) {
        const uint32_t code = PresetGeometryCode(ST::Values(value));
        // Fatal, since the number is used for a lookup next. Together with the uniqueness check it
        // proves a one-to-one mapping: kPresetGeometryCount different numbers, all below that
        // count, leave no gap.
        ASSERT_LT(code, kPresetGeometryCount);
        // insert reports false for a number already in the set, so two presets sharing one are
        // caught at the second, with its name in the message.
        EXPECT_TRUE(codes.insert(code).second) << ToUtf8(zvstring(ST::Strings[value]));
        // Both sides are wrapped in zvstring so that the characters are compared and not the
        // pointers.
        EXPECT_EQ(zvstring(ST::Strings[value]), zvstring(PresetGeometryName(code)));
    }
    // One past the last number gives null, not an exception; the opposite direction, tested next,
    // throws.
    EXPECT_EQ(nullptr, PresetGeometryName(kPresetGeometryCount));
    try {
        PresetGeometryCode(ST::Values(kPresetGeometryCount));
        // Reached only when the call above didn't throw; without it a silently accepted value
        // would pass the test.
        ADD_FAILURE() << "a value past the binding's list has no number";
    } catch (const CsException& e) {
        EXPECT_EQ(-1, e.m_code);
    }
}

// The attributes go straight behind the tag name, so a non-empty text must begin with a space, as
// in " flip='none'".
std::string Grad(const std::string& content, const std::string& attributes = "")
{
    return "<a:gradFill" + attributes + ">" + content + "</a:gradFill>";
}
// The position is a plain int, so that rows can ask for values outside the valid range, such as -1
// or 100001.
std::string Gs(int pos, const std::string& hex)
{
    return "<a:gs pos='" + std::to_string(pos) + "'><a:srgbClr val='" + hex + "'/></a:gs>";
}

// Covers the order of stops, the choice between linear and path shade, the optional attributes and
// the refusals, all read through a shape's spPr.
TEST(GradientBuilders, StopsShadesAndRefusals)
{
    // The shortest stop list that is accepted: a list with one stop is refused with 1003, as the
    // rows for stop lists show.
    const std::string two = "<a:gsLst>" + Gs(0, "000000") + Gs(100000, "FFFFFF") + "</a:gsLst>";
    // In the first row the input order is 100000, 0, 50000 (green), 50000 (111111); sorting moves
    // 0 to the front and keeps green before 111111. A second fillToRect replaces the first as a
    // whole: l='1' followed by t='2' prints "-/2/-/-". rotWithShape prints 1 for false and 2 for
    // true, and nothing when absent. The angle 21600000 itself is still accepted. A stop with
    // neither colour nor position reports the missing colour, 23558; with a colour it reports the
    // missing position, 1003.
    const struct
    {
        std::string fill;
        int code;
        const char* text;
    } cases[] = {
        // Stops stable-sorted by position.
        {Grad("<a:gsLst>" + Gs(100000, "0000FF") + Gs(0, "FF0000") + Gs(50000, "00FF00") + Gs(50000, "111111") +
              "</a:gsLst>"),
         0, "grad stops 0 srgb FF0000 50000 srgb 00FF00 50000 srgb 111111 100000 srgb 0000FF"},
        {Grad("<a:gsLst><a:gs pos='30000'><a:schemeClr val='accent1'><a:lumMod val='75000'/></a:schemeClr></a:gs>" +
              Gs(0, "FFFFFF") + "</a:gsLst>"),
         0, "grad stops 0 srgb FFFFFF 30000 scheme accent1 lumMod=75000"},
        // Shades: the last of lin and path; angle range; path with its
        // rectangle; flip and rotate-with-shape; the tile rectangle.
        {Grad(two + "<a:lin ang='21600000' scaled='1'/>"), 0, "grad lin 21600000 scaled stops 0 srgb 000000 100000 srgb FFFFFF"},
        {Grad(two + "<a:lin/>"), 0, "grad lin - stops 0 srgb 000000 100000 srgb FFFFFF"},
        {Grad(two + "<a:path path='circle'><a:fillToRect l='50000' t='50000' r='50000' b='50000'/></a:path><a:lin "
                    "ang='5400000' scaled='0'/>"),
         0, "grad lin 5400000 stops 0 srgb 000000 100000 srgb FFFFFF"},
        {Grad(two + "<a:lin ang='0'/><a:path path='rect'><a:fillToRect l='1'/><a:fillToRect t='2'/></a:path>"), 0,
         "grad path 2 to -/2/-/- stops 0 srgb 000000 100000 srgb FFFFFF"},
        {Grad(two + "<a:path/><a:tileRect r='-5' b='7'/>", " flip='xy' rotWithShape='0'"), 0,
         "grad flip=3 rot=1 path - tile -/-/-5/7 stops 0 srgb 000000 100000 srgb FFFFFF"},
        {Grad(two, " flip='y' rotWithShape='1'"), 0, "grad flip=0 rot=2 stops 0 srgb 000000 100000 srgb FFFFFF"},
        {Grad("", " flip='none'"), 0, "grad flip=2 stops"},
        {Grad(two + "<a:lin ang='21600001'/>"), 1004, ""},
        {Grad(two + "<a:lin ang='-1'/>"), 1004, ""},
        // Stop lists and stops.
        {Grad("<a:gsLst>" + Gs(0, "000000") + "</a:gsLst>"), 1003, ""},
        {Grad("<a:gsLst/>"), 1003, ""},
        {Grad(two + two), 1003, ""},
        {Grad("<a:gsLst>" + Gs(0, "000000") + Gs(100001, "000000") + "</a:gsLst>"), 1004, ""},
        {Grad("<a:gsLst>" + Gs(-1, "000000") + Gs(0, "000000") + "</a:gsLst>"), 1004, ""},
        {Grad("<a:gsLst><a:gs pos='0'/>" + Gs(0, "000000") + "</a:gsLst>"), 23558, ""},
        {Grad("<a:gsLst><a:gs/>" + Gs(0, "000000") + "</a:gsLst>"), 23558, ""},
        {Grad("<a:gsLst><a:gs><a:srgbClr val='000000'/></a:gs>" + Gs(0, "000000") + "</a:gsLst>"), 1003, ""},
        {Grad("<a:gsLst><a:gs pos='0'><a:srgbClr val='000000'/><a:schemeClr val='bg1'/></a:gs>" + Gs(0, "000000") +
              "</a:gsLst>"),
         23559, ""},
        // The first fill counts; a gradient after a solid fill is read and
        // dropped.
        {"<a:solidFill><a:srgbClr val='123456'/></a:solidFill>" + Grad(two), 0, "solid srgb 123456"},
        {"<a:pattFill prst='pct5'><a:fgClr><a:srgbClr val='FF0000'/></a:fgClr></a:pattFill>", 0, "pattern"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        // The rows hold built strings, so the trace above names the exact fill that failed.
        const Outcome o = Fill(c.fill);
        EXPECT_EQ(c.code, o.code);
        EXPECT_EQ(c.text, o.text);
    }
    // A gradient without a shade leaves it empty; the converter's default
    // is linear at 0, not scaled.
    PZX_SlideMaster slide;
    ASSERT_EQ(0, ReadProps(slide, Grad(two)));
    // The pointer stays valid for the rest of the test because slide owns the fill.
    const auto* gradient = dynamic_cast<const PZX_GradientFillProperty*>(Shape(slide)->spPr.fill.get());
    ASSERT_TRUE(gradient);
    EXPECT_FALSE(gradient->shade);
    // An attribute not given is left unset, which differs from both a given true and a given
    // false.
    EXPECT_FALSE(gradient->rotWithShape.IsSet());
    // Held in a variable of its own, as linear points into the object and must not outlive it.
    const auto shade = PZX_GradientFillProperty::GetDefaultShadeProperties();
    const auto* linear = dynamic_cast<const PZX_LineShadeProperties*>(shade.get());
    ASSERT_TRUE(linear && linear->ang.IsSet() && linear->scaled.IsSet());
    // The outer Get opens the optional and the inner one the ranged angle, hence the ASSERT on
    // IsSet before it.
    EXPECT_EQ(0u, linear->ang.Get().Get());
    EXPECT_FALSE(linear->scaled.Get());
}

// Calls the tile builder's setters directly, without a document, to check how binding values are
// turned into the model's numbers.
TEST(GradientBuilders, TileAndRectangleMappings)
{
    PZX_TileFillModeProperty tile;
    CT_TileInfoProperties_Builder builder(tile);
    // Making the builder must not give the tile any defaults; an absent attribute has to stay
    // unset in the model.
    EXPECT_FALSE(tile.algn.IsSet() || tile.flip.IsSet() || tile.sx.IsSet() || tile.tx.IsSet());
    typedef DML::DrawMain::ST_RectAlignment RA;
    // The model numbers the alignments in its own order, so every value is listed with its number.
    // The nine codes 0 to 8 appear once each, and a mix-up of two therefore fails.
    const struct
    {
        RA::Values value;
        int code;
    } alignments[] = {{RA::b, 0}, {RA::ctr, 1}, {RA::bl, 2}, {RA::tr, 3}, {RA::l, 4},
                      {RA::tl, 5}, {RA::r, 6},   {RA::t, 7},  {RA::br, 8}};
    for (const auto& a : alignments) {
        // The same builder is used for all values, so each call also has to overwrite the one
        // before.
        builder.set_algn_Attribute(a.value);
        EXPECT_EQ(a.code, int(tile.algn.Get())) << ToUtf8(zvstring(RA::Strings[a.value]));
    }
    typedef DML::DrawMain::ST_TileFlipMode TF;
    // The same four numbers appear in the gradient rows, where flip='xy' prints 3 and flip='none'
    // prints 2.
    const struct
    {
        TF::Values value;
        int code;
    } flips[] = {{TF::y, 0}, {TF::x, 1}, {TF::none, 2}, {TF::xy, 3}};
    for (const auto& f : flips) {
        builder.set_flip_Attribute(f.value);
        EXPECT_EQ(f.code, int(tile.flip.Get()));
    }
    // Written as a subtraction because 2147483648 doesn't fit an int, so a negated literal would
    // have a wider type. The smallest and the largest int must both pass unchanged, and a negative
    // scale is accepted.
    builder.set_tx_Attribute(-2147483647 - 1);
    builder.set_ty_Attribute(2147483647);
    builder.set_sx_Attribute(-5);
    EXPECT_EQ(-2147483648LL, tile.tx.Get().Get());
    EXPECT_EQ(2147483647LL, tile.ty.Get().Get());
    EXPECT_EQ(-5, tile.sx.Get());
    // sx was set just before; sy was not, and must not follow it.
    EXPECT_FALSE(tile.sy.IsSet());
}

// As with Grad, the attribute text needs its leading space.
std::string Ln(const std::string& attributes, const std::string& content = "")
{
    return "<a:ln" + attributes + ">" + content + "</a:ln>";
}

// Reads ln elements and compares the line's text, then looks at the member map directly for what
// the text can't show: whether a member is absent or present but empty.
TEST(LineBuilders, MembersDashesJoinsAndEnds)
{
    // The width may be 0 to 20116800, both ends included. Ends print as type/width/length, where
    // med is 0, sm 1 and lg 2, so a triangle with w='lg' len='sm' gives "2/2/1". A fill that isn't
    // kept is still read and checked: after a solid fill, a gradient with one stop fails with
    // 1003, whereas an empty gradFill passes and is dropped. A pattern's colours aren't read, so
    // val='1' there is no error.
    const struct
    {
        std::string ln;
        int code;
        const char* text;
    } cases[] = {
        {Ln(" w='12700'"), 0, "w=12700"},
        {Ln(""), 0, "empty"},
        {Ln(" w='20116800' cap='rnd' cmpd='dbl' algn='in'"), 0, "w=20116800 cap=2 cmpd=3 algn=1"},
        {Ln(" w='0' cap='flat' cmpd='tri' algn='ctr'"), 0, "w=0 cap=0 cmpd=0 algn=0"},
        {Ln(" cap='sq' cmpd='thickThin'"), 0, "cap=1 cmpd=4"},
        {Ln(" cmpd='sng'"), 0, "cmpd=1"},
        {Ln(" cmpd='thinThick'"), 0, "cmpd=2"},
        {Ln(" w='20116801'"), 1004, ""},
        {Ln(" w='-1'"), 1004, ""},
        // Dashes: the last of either kind.
        {Ln("", "<a:prstDash val='sysDot'/>"), 0, "dash prst 7"},
        {Ln("", "<a:prstDash val='solid'/><a:custDash><a:ds d='800000' sp='400000'/><a:ds d='100000' "
                "sp='400000'/></a:custDash>"),
         0, "dash custom 800000/400000 100000/400000"},
        {Ln("", "<a:custDash/><a:prstDash val='lgDashDot'/>"), 0, "dash prst 9"},
        {Ln("", "<a:custDash/>"), 0, "dash custom"},
        {Ln("", "<a:custDash><a:ds d='0' sp='0'/></a:custDash>"), 0, "dash custom 0/0"},
        {Ln("", "<a:custDash><a:ds d='100'/></a:custDash>"), 1003, ""},
        {Ln("", "<a:custDash><a:ds sp='100'/></a:custDash>"), 1003, ""},
        {Ln("", "<a:custDash><a:ds d='-1' sp='100'/></a:custDash>"), 1004, ""},
        {Ln("", "<a:custDash><a:ds d='1' sp='-1'/></a:custDash>"), 1004, ""},
        // Joins: the last one.
        {Ln("", "<a:miter/>"), 0, "join miter"},
        {Ln("", "<a:round/><a:miter lim='800000'/>"), 0, "join miter=800000"},
        {Ln("", "<a:miter lim='0'/><a:bevel/>"), 0, "join bevel"},
        {Ln("", "<a:bevel/><a:round/>"), 0, "join round"},
        {Ln("", "<a:miter lim='-1'/>"), 1004, ""},
        // Line ends: the last of each.
        {Ln("", "<a:headEnd type='triangle' w='lg' len='sm'/>"), 0, "head 2/2/1"},
        {Ln("", "<a:headEnd/>"), 0, "head -/-/-"},
        {Ln("", "<a:tailEnd type='oval'/><a:tailEnd type='stealth' w='med' len='med'/>"), 0, "tail 3/0/0"},
        {Ln("", "<a:headEnd type='diamond' w='sm' len='lg'/><a:tailEnd type='arrow'/>"), 0, "head 1/1/2 tail 4/-/-"},
        {Ln("", "<a:headEnd type='none'/>"), 0, "head 0/-/-"},
        // Fills: the first; a pattern's content unread; extLst skipped.
        {Ln("", "<a:solidFill><a:srgbClr val='FF0000'/></a:solidFill>" + Grad("<a:gsLst>" + Gs(0, "000000") +
                                                                                "</a:gsLst>")),
         1003, ""},
        {Ln("", "<a:solidFill><a:srgbClr val='FF0000'/></a:solidFill><a:gradFill/>"), 0, "fill solid srgb FF0000"},
        {Ln("", "<a:noFill/><a:solidFill/>"), 0, "fill none"},
        {Ln("", "<a:pattFill prst='cross'><a:fgClr><a:srgbClr val='1'/></a:fgClr></a:pattFill>"), 0,
         "fill pattern"},
        {Ln(" w='9525'", "<a:gradFill><a:gsLst>" + Gs(0, "FF0000") + Gs(100000, "0000FF") +
                             "</a:gsLst><a:lin ang='0'/></a:gradFill><a:prstDash val='dash'/><a:round/><a:extLst><a:ext "
                             "uri='x'><x/></a:ext></a:extLst>"),
         0, "w=9525 fill grad lin 0 stops 0 srgb FF0000 100000 srgb 0000FF dash prst 6 join round"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ln);
        // The width limit and the other refusals come back through the code, with an empty text
        // beside it.
        const Outcome o = Line(c.ln);
        EXPECT_EQ(c.code, o.code);
        EXPECT_EQ(c.text, o.text);
    }
    // Each preset dash, end type and end size by its binding value.
    const char* const dashes[] = {"dashDot", "solid",  "sysDashDotDot", "lgDash",    "sysDashDot", "lgDashDotDot",
                                  "dash",    "sysDot", "sysDash",       "lgDashDot", "dot"};
    // The position in the array is the expected number: dashes[7] is "sysDot", which must give
    // "dash prst 7", as in the table above.
    for (int code = 0; code < 11; ++code)
        EXPECT_EQ("dash prst " + std::to_string(code),
                  Line(Ln("", std::string("<a:prstDash val='") + dashes[code] + "'/>")).text);
    const char* const ends[] = {"none", "diamond", "triangle", "stealth", "arrow", "oval"};
    // Works the same way for the end types. Width and length are not given and print as "-", so
    // ends[4], "arrow", must give "tail 4/-/-".
    for (int code = 0; code < 6; ++code)
        EXPECT_EQ("tail " + std::to_string(code) + "/-/-",
                  Line(Ln("", std::string("<a:tailEnd type='") + ends[code] + "'/>")).text);
    // A line's members 0 to 4 are present (empty when absent); 5 to 8 only
    // when given.
    PZX_SlideMaster slide;
    ASSERT_EQ(0, ReadProps(slide, Ln(" w='12700'")));
    // A reference into slide, which therefore has to stay in scope for the checks below.
    const PZX_LineProps& line = *Shape(slide)->spPr.ln;
    // PrvGet returns a pointer to the stored member, null when the map has no entry. These five
    // entries must exist even though the ln has no children.
    ASSERT_TRUE(line.members.PrvGet<0>() && line.members.PrvGet<1>() && line.members.PrvGet<2>() &&
                line.members.PrvGet<3>() && line.members.PrvGet<4>());
    // One level further in: the entries exist, but the pointers they hold are empty.
    EXPECT_FALSE(*line.members.PrvGet<0>() || *line.members.PrvGet<1>() || *line.members.PrvGet<2>() ||
                 *line.members.PrvGet<3>() || *line.members.PrvGet<4>());
    // Member 5 holds the width, the one attribute given; 6 to 8 have no entry at all.
    EXPECT_EQ(12700u, line.members.PrvGet<5>()->Get());
    EXPECT_FALSE(line.members.PrvGet<6>() || line.members.PrvGet<7>() || line.members.PrvGet<8>());
    // A failure leaves members 0 to 4 unwritten and keeps an attribute
    // already read.
    PZX_LineProps failed;
    const MsoxRelationshipList rels;
    // Called without a document, the builder gets no progress divisor, as nothing here reports
    // progress.
    const TopLevelParameter parameter = {nullptr, &rels, nullptr};
    {
        // The inner block ends the builder's life before the checks, so they see what is left in
        // the line once reading has broken off without the closing call.
        CT_LineProperties_Builder builder(failed, parameter);
        builder.set_w_Attribute(5);
        // The getter returns a builder made with new, and outside the parser the caller has to
        // delete it.
        std::unique_ptr<DML::DrawMain::iCT_LineJoinMiterProperties_Builder> miter(builder.GetmiterBuilder());
        EXPECT_THROW(miter->set_lim_Attribute(-1), CsException);
    }
    // The attribute went to the model as soon as it was set, so the later failure doesn't take it
    // back.
    EXPECT_EQ(5u, failed.members.PrvGet<5>()->Get());
    // The child members are written when the element ends, which didn't happen here; there is no
    // entry, in contrast to the present but empty ones above.
    EXPECT_FALSE(failed.members.PrvGet<0>() || failed.members.PrvGet<1>() || failed.members.PrvGet<2>());
}

// Copies share nothing with their source: changing a copy's colours, stops,
// shade, dash stops, join or ends leaves the source as it was.
TEST(DeepCopies, FillsAndLinesShareNothing)
{
    PZX_SlideMaster slide;
    // One shape with everything that is held by pointer: a scheme colour with a transform, a
    // gradient line with a path shade, two rectangles and two stops, a custom dash, a miter join
    // and both line ends.
    ASSERT_EQ(0, ReadProps(slide, "<a:solidFill><a:schemeClr val='accent1'><a:lumMod val='75000'/></a:schemeClr>"
                                  "</a:solidFill>" +
                                      Ln(" w='12700'",
                                         Grad("<a:gsLst>" + Gs(0, "FF0000") + Gs(100000, "0000FF") +
                                              "</a:gsLst><a:path path='circle'><a:fillToRect l='1'/></a:path>"
                                              "<a:tileRect b='3'/>") +
                                             "<a:custDash><a:ds d='1' sp='2'/></a:custDash><a:miter lim='5'/>"
                                             "<a:headEnd type='arrow'/><a:tailEnd w='lg'/>")));
    const PZX_Shape& shape = *Shape(slide);
    // The texts are taken before any change; comparing them again later shows whether a change to
    // a copy has reached the source.
    const std::string fillBefore = PptxFillModelText(shape.spPr.fill.get());
    const std::string lineBefore = PptxLineModelText(*shape.spPr.ln);

    // The solid fill: its colour and transforms are the clone's own.
    boost::shared_ptr<PZX_FillProperty> fill = shape.spPr.fill->CloneSp();
    // The clone must keep the derived type, or the cast gives null.
    auto* solid = dynamic_cast<PZX_SolidFillProperty*>(fill.get());
    ASSERT_TRUE(solid);
    // Different pointers show that the colour object was copied and isn't shared between the two
    // fills.
    EXPECT_NE(solid->GetColorSpec().get(), PZX_FillProperty::GetColor(*shape.spPr.fill).get());
    dynamic_cast<PZX_SchemeColor&>(*solid->GetColorSpec()).val = PZX_SchemeColor::bg2;
    // Removes the copied lumMod, so that the transform list is tested as well as the colour: the
    // clone prints no transform while the source keeps its 75000.
    solid->GetColorSpec()->GetTransforms().GetList().Remove(0);
    EXPECT_EQ("solid scheme bg2", PptxFillModelText(fill.get()));
    EXPECT_EQ(fillBefore, PptxFillModelText(shape.spPr.fill.get()));

    // The line by copy: fill stops, shade rectangle, tile, dash, join, ends.
    PZX_LineProps copy(*shape.spPr.ln);
    // The first step gives the entry in the map, the get after it the fill object inside.
    auto* gradient = dynamic_cast<PZX_GradientFillProperty*>(copy.members.PrvGet<0>()->get());
    ASSERT_TRUE(gradient);
    // This stop is removed two lines further down, so 70000 doesn't show in the copy's text; it
    // would show in the source's if the stops were shared.
    gradient->gsLst.Get(0).pos = 70000;
    dynamic_cast<PZX_RgbColorHex&>(*gradient->gsLst.Get(1).GetColorSpec()).val = 0x00FF00;
    // The stop with the changed colour moves to the front, which leaves "stops 100000 srgb
    // 00FF00".
    gradient->gsLst.Remove(0);
    dynamic_cast<PZX_PathShadeProperties&>(*gradient->shade).fillToRect->l = 9;
    gradient->tileRect->b = 9;
    // The entries hold smart pointers, hence the double dereference: first the entry, then the
    // object. The first dash stop goes from 1/2 to 9/2.
    dynamic_cast<PZX_CustomLineDashPropertiesList&>(**copy.members.PrvGet<1>()).stops.Get(0).d = 9;
    dynamic_cast<PZX_MiterLineJoin&>(**copy.members.PrvGet<2>()).lim = PZ_Utils::PositivePercentage(9u);
    (*copy.members.PrvGet<3>())->type = PZX_LineEndProps::oval;
    (*copy.members.PrvGet<4>())->w = PZX_LineEndProps::wSm;
    // Each change appears once in this text: rectangle side 9, tile side 9, dash 9/2, miter 9,
    // head type 5 and tail width 1. The tail's type was not given in the document and stays "-".
    EXPECT_EQ("w=12700 fill grad path 1 to 9/-/-/- tile -/-/-/9 stops 100000 srgb 00FF00 dash custom 9/2 join "
              "miter=9 head 5/-/- tail -/1/-",
              PptxLineModelText(copy));
    EXPECT_EQ(lineBefore, PptxLineModelText(*shape.spPr.ln));

    // A cloned path shade without a rectangle has none.
    PZX_PathShadeProperties bare;
    // Cloning has to cope with the empty rectangle pointer and must not make a rectangle of its
    // own.
    EXPECT_FALSE(dynamic_cast<PZX_PathShadeProperties&>(*bare.CloneSp()).fillToRect);
    // A pattern's colours are cloned too.
    PZX_PatternFillProperty pattern(PZ_Utils::OptionalImpl<PZX_PatternFillProperty::Type>(PZX_PatternFillProperty::cross),
                                    boost::shared_ptr<PZX_ColorSpec>(new PZX_RgbColorHex),
                                    boost::shared_ptr<PZX_ColorSpec>(new PZX_RgbColorHex));
    // Built in code because the reader doesn't read a pattern's colours, so no snippet could
    // supply them.
    boost::shared_ptr<PZX_FillProperty> patternCopy = pattern.CloneSp();
    auto& copied = dynamic_cast<PZX_PatternFillProperty&>(*patternCopy);
    EXPECT_NE(copied.fgClr.get(), pattern.fgClr.get());
    EXPECT_NE(copied.bgClr.get(), pattern.bgClr.get());
    // The optional preset has to survive the cloning along with the two colours.
    EXPECT_TRUE(copied.prst.IsSet());
}

// Character properties: attributes in the model's numbering and ranges,
// accumulating over a run's rPr elements, children at the end (last font,
// highlight and underline fill; first text fill), refusals.
TEST(TextBodyBuilders, CharacterProperties)
{
    // sz runs from 100 to 400000, kern from 0 to 400000 and spc from -400000 to 400000, with rows
    // at the ends and one step outside. Caps print small 0, none 1, all 2; strikes print double 0,
    // single 1, none 2. With two rPr elements the later sz='2400' replaces 1200 while b='1' from
    // the first stays. For charset='300' the low byte is 44, and the expected 11264 is 44 * 256.
    // uFillTx after uFill clears the underline fill; before it, it has no effect.
    const struct
    {
        std::string rPr;
        int code;
        const char* props;
    } cases[] = {
        {"<a:rPr sz='1800' b='1'/>", 0, "{b=1 sz=1800}"},
        {"<a:rPr b='0' err='1' i='1' kumimoji='0' smtClean='1' dirty='0' normalizeH='1' noProof='0' lang='en-GB' "
         "sz='100' baseline='-25000' cap='all' kern='0' smtId='4294967295' u='wavyDbl' altLang='de-DE' bmk='m' "
         "strike='sngStrike' spc='-400000'/>",
         0,
         "{b=0 err=1 i=1 kumimoji=0 smtClean=1 dirty=0 normalizeH=1 noProof=0 lang=\"en-GB\" sz=100 baseline=-25000 "
         "cap=2 kern=0 smtId=4294967295 u=9 altLang=\"de-DE\" bmk=\"m\" strike=1 spc=-400000}"},
        {"<a:rPr sz='400000' kern='400000' spc='400000' baseline='30000' cap='small' u='none' strike='dblStrike'/>", 0,
         "{sz=400000 baseline=30000 cap=0 kern=400000 u=2 strike=0 spc=400000}"},
        {"<a:rPr cap='none' u='sng' strike='noStrike'/>", 0, "{cap=1 u=1 strike=2}"},
        // A run's rPr elements build into one object.
        {"<a:rPr b='1' sz='1200'/><a:rPr sz='2400' i='1'/>", 0, "{b=1 i=1 sz=2400}"},
        // Children: the last font of a kind, charset by its low byte, the
        // first fill, the last highlight, uFill then uFillTx empties.
        {"<a:rPr><a:noFill/><a:solidFill><a:srgbClr val='FF0000'/></a:solidFill><a:latin typeface='A'/>"
         "<a:latin typeface='B' charset='-128' pitchFamily='34'/><a:ea typeface=''/><a:cs typeface='C' charset='77'/>"
         "<a:sym typeface='Wingdings' charset='2'/><a:highlight><a:srgbClr val='FFFF00'/></a:highlight>"
         "<a:uFill><a:solidFill><a:schemeClr val='accent1'/></a:solidFill></a:uFill><a:ln w='9525'/>"
         "<a:effectLst/><a:hlinkClick r:id='x' xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships'/><a:extLst/></a:rPr>",
         0,
         "{cs=\"C\"/3/0 ea=\"\"/0/0 latin=\"B\"/6/34 sym=\"Wingdings\"/2/0 highlight={srgb FFFF00} fill={none} "
         "uFill={solid scheme accent1} shadow=0}"},
        // An effect list's outer shadow shadows the text; a later list, or a
        // later rPr's, decides.
        {"<a:rPr><a:effectLst><a:outerShdw blurRad='0' dist='38100' dir='2700000'><a:srgbClr val='FF0000'/>"
         "</a:outerShdw></a:effectLst></a:rPr>",
         0, "{shadow=1}"},
        {"<a:rPr><a:effectLst><a:outerShdw/></a:effectLst><a:effectLst><a:glow/></a:effectLst></a:rPr>", 0,
         "{shadow=0}"},
        {"<a:rPr><a:effectLst/></a:rPr><a:rPr><a:effectLst><a:outerShdw/></a:effectLst></a:rPr>", 0, "{shadow=1}"},
        {"<a:rPr><a:uFill><a:noFill/></a:uFill><a:uFillTx/></a:rPr>", 0, "{}"},
        {"<a:rPr><a:uFillTx/><a:uFill><a:gradFill><a:gsLst><a:gs pos='0'><a:srgbClr val='000000'/></a:gs>"
         "<a:gs pos='100000'><a:srgbClr val='FFFFFF'/></a:gs></a:gsLst></a:gradFill></a:uFill></a:rPr>",
         0, "{uFill={grad stops 0 srgb 000000 100000 srgb FFFFFF}}"},
        {"<a:rPr lang='en-US'><a:latin typeface='X' charset='300'/></a:rPr>", 0, "{lang=\"en-US\" latin=\"X\"/11264/0}"},
        // Refusals.
        {"<a:rPr sz='99'/>", 1004, ""},
        {"<a:rPr sz='400001'/>", 1004, ""},
        {"<a:rPr kern='-1'/>", 1004, ""},
        {"<a:rPr kern='400001'/>", 1004, ""},
        {"<a:rPr spc='-400001'/>", 1004, ""},
        {"<a:rPr spc='400001'/>", 1004, ""},
        {"<a:rPr><a:latin/></a:rPr>", 1003, ""},
        {"<a:rPr><a:highlight/></a:rPr>", 23558, ""},
        {"<a:rPr><a:highlight><a:srgbClr val='FFFF00'/><a:prstClr val='red'/></a:highlight></a:rPr>", 23559, ""},
        {"<a:rPr u='single'/>", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rPr);
        PZX_SlideMaster slide;
        // The run needs its t element, since a run without one is refused; the bodyPr is required
        // as well.
        const int code = ReadProps(slide, "", "<p:txBody><a:bodyPr/><a:p><a:r>" + c.rPr + "<a:t>x</a:t></a:r></a:p></p:txBody>");
        EXPECT_EQ(c.code, code);
        // After a refusal the text body may be incomplete, so only the code is compared.
        if (c.code == 0) {
            const PZX_Shape* shape = Shape(slide);
            ASSERT_TRUE(shape && shape->txBody);
            // The expected text frames the properties with what the fixed snippet gives: an empty
            // body, one paragraph, the run "x" and an end without properties of its own.
            EXPECT_EQ("body\np\n  r \"x\" " + std::string(c.props) + "\n  end\n",
                      PptxTextBodyModelLines(*shape->txBody, ""));
        }
    }
    // Members 19 to 25 are present and empty after an rPr without
    // children; the others only when given.
    PZX_SlideMaster slide;
    ASSERT_EQ(0, ReadProps(slide, "", "<p:txBody><a:bodyPr/><a:p><a:r><a:rPr sz='1800' b='1'/><a:t/></a:r></a:p></p:txBody>"));
    // The cast to a reference throws when the element isn't a text run, which fails the test
    // without a separate check.
    const auto& run = dynamic_cast<const PZX_TextRun&>(Shape(slide)->txBody->paragraphs.Get(0).elements.Get(0));
    // Two entries for sz and b plus the seven child members 19 to 25 make nine.
    EXPECT_EQ(9u, run.rPr.members.GetEntryCount());
    // The first and the last of the seven are checked: the entry is there, the pointer in it is
    // empty.
    EXPECT_TRUE(run.rPr.members.PrvGet<19>() && !*run.rPr.members.PrvGet<19>() && run.rPr.members.PrvGet<25>() &&
                !*run.rPr.members.PrvGet<25>());
    // Each underline, strike and caps value by its binding value.
    typedef DML::DrawMain::ST_TextUnderlineType U;
    // The index is the binding's value and the entry the model's number. The eighteen entries hold
    // 0 to 17 once each, so two swapped values can't pass.
    const int underline[] = {2, 12, 1, 4, 0, 5, 7, 8, 6, 15, 11, 17, 14, 16, 3, 10, 13, 9};
    for (int v = 0; v < 18; ++v) {
        PZX_SlideMaster one;
        // The attribute text comes from the binding's own string table, so the test runs through
        // the same name lookup as a document.
        ASSERT_EQ(0, ReadProps(one, "", "<p:txBody><a:bodyPr/><a:p><a:r><a:rPr u='" + ToUtf8(zvstring(U::Strings[v])) +
                                          "'/><a:t/></a:r></a:p></p:txBody>"));
        EXPECT_EQ("body\np\n  r \"\" {u=" + std::to_string(underline[v]) + "}\n  end\n",
                  PptxTextBodyModelLines(*Shape(one)->txBody, ""))
            << ToUtf8(zvstring(U::Strings[v]));
    }
}

// Text bodies: body properties accumulating over bodyPr elements, the
// autofit choice, paragraphs with runs, breaks and fields in document order,
// the objects made for properties, and the refusals.
TEST(TextBodyBuilders, BodiesParagraphsAndElements)
{
    // numCol may be 1 to 16, fontScale 1000 to 100000 and lnSpcReduction 0 to 13200000. Several
    // bodyPr elements write to one object: anchor='dist' from the first stays, while its vert is
    // replaced by the second's. A run or break prints "{}" even without an rPr, but a field
    // without rPr and pPr prints "- -", and "end" gains "{}" only with an endParaRPr. The list
    // style is printed before the paragraphs.
    const struct
    {
        std::string txBody;
        int code;
        const char* lines;
    } cases[] = {
        {"<a:bodyPr/>", 0, "body\n"},
        {"<a:bodyPr lIns='91440' tIns='45720' anchor='ctr'/><a:p/>", 0, "body anchor=4 lIns=91440 tIns=45720\np\n  end\n"},
        // Every attribute once, in the model's order; spcCol dropped.
        {"<a:bodyPr rot='-60000' spcFirstLastPara='1' vertOverflow='overflow' horzOverflow='clip' vert='horz' "
         "wrap='none' lIns='-1' tIns='2' rIns='3' bIns='4' numCol='16' spcCol='91440' rtlCol='0' fromWordArt='1' "
         "anchor='t' anchorCtr='0' forceAA='1' upright='0' compatLnSpc='1'/>",
         0,
         "body anchor=3 anchorCtr=0 bIns=4 compatLnSpc=1 forceAA=1 fromWordArt=1 horzOverflow=1 lIns=-1 numCol=16 "
         "rIns=3 rot=-60000 rtlCol=0 spcFirstLastPara=1 tIns=2 upright=0 vert=5 vertOverflow=1 wrap=0\n"},
        // A later bodyPr adds to the same properties; the last autofit
        // child counts.
        {"<a:bodyPr anchor='b' numCol='1'><a:normAutofit fontScale='62500' lnSpcReduction='20000'/></a:bodyPr>"
         "<a:bodyPr vert='eaVert'><a:noAutofit/><a:spAutoFit/></a:bodyPr>",
         0, "body anchor=1 numCol=1 vert=4 autofit=shape\n"},
        {"<a:bodyPr><a:spAutoFit/><a:normAutofit/><a:scene3d/><a:flatTx/></a:bodyPr>", 0, "body autofit=norm/-/-\n"},
        {"<a:bodyPr><a:normAutofit fontScale='1000' lnSpcReduction='13200000'/></a:bodyPr>", 0,
         "body autofit=norm/1000/13200000\n"},
        {"<a:bodyPr vert='vert270' vertOverflow='ellipsis' wrap='square' anchor='just' horzOverflow='overflow'/>", 0,
         "body anchor=0 horzOverflow=0 vert=0 vertOverflow=0 wrap=1\n"},
        {"<a:bodyPr vert='mongolianVert' anchor='dist'/><a:bodyPr vert='wordArtVertRtl'/>", 0,
         "body anchor=2 vert=3\n"},
        {"<a:bodyPr vert='wordArtVert' vertOverflow='clip'/><a:bodyPr vert='vert'/>", 0, "body vert=1 vertOverflow=2\n"},
        // Paragraphs and their elements; the last t of a run counts, texts
        // untrimmed; properties objects where pPr, rPr and endParaRPr stand.
        {"<a:p><a:r><a:t> a  b </a:t><a:t>last</a:t></a:r><a:br><a:rPr/></a:br><a:fld id='{9}' type='slidenum'>"
         "<a:rPr/><a:pPr/><a:t>&lt;#&gt;</a:t></a:fld><a:fld id='x'/><a:r><a:rPr b='1'/><a:t/></a:r>"
         "<a:endParaRPr/><a:pPr/></a:p><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>&quot;\\&#9;</a:t></a:r></a:p>",
         0,
         "body\nlist\np {}\n  r \"last\" {}\n  br {}\n  fld {9} slidenum \"<#>\" rPr{} pPr{}\n  fld x - -\n"
         "  r \"\" {b=1}\n  end {}\np\n  r \"\\\"\\\\\\u0009\" {}\n  end\n"},
        // Refusals.
        {"<a:p><a:r><a:t>x</a:t></a:r></a:p>", 1003, ""},
        {"<a:bodyPr/><a:p><a:r/></a:p>", 1003, ""},
        {"<a:bodyPr/><a:p><a:fld type='slidenum'/></a:p>", 1003, ""},
        {"<a:bodyPr numCol='17'/>", 1004, ""},
        {"<a:bodyPr numCol='0'/>", 1004, ""},
        {"<a:bodyPr><a:normAutofit fontScale='999'/></a:bodyPr>", 1004, ""},
        {"<a:bodyPr><a:normAutofit fontScale='100001'/></a:bodyPr>", 1004, ""},
        {"<a:bodyPr><a:normAutofit lnSpcReduction='-1'/></a:bodyPr>", 1004, ""},
        {"<a:bodyPr><a:normAutofit lnSpcReduction='13200001'/></a:bodyPr>", 1004, ""},
        {"<a:bodyPr anchor='middle'/>", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.txBody);
        PZX_SlideMaster slide;
        // A row supplies the complete content of txBody, including bodyPr, so that the refusal of
        // a body without one can be tested.
        const int code = ReadProps(slide, "", "<p:txBody>" + c.txBody + "</p:txBody>");
        EXPECT_EQ(c.code, code);
        if (c.code == 0) {
            const PZX_Shape* shape = Shape(slide);
            // Fatal, because the next line dereferences the text body.
            ASSERT_TRUE(shape && shape->txBody);
            EXPECT_EQ(c.lines, PptxTextBodyModelLines(*shape->txBody, ""));
        }
    }
    // A shape without txBody has no text body; a run always has its own
    // character properties, a field only with rPr.
    PZX_SlideMaster none;
    ASSERT_EQ(0, ReadProps(none, ""));
    // The pointer stays empty, so code that uses a shape's text has to expect null.
    EXPECT_FALSE(Shape(none)->txBody);
    // Copies of body properties clone the autofit choice.
    PZX_TextBodyProps props;
    // A norm autofit without values is enough, as only the identity and the type of the copy are
    // looked at.
    props.autofit.reset(new PZX_NormAutofit);
    PZX_TextBodyProps copy(props);
    ASSERT_TRUE(copy.autofit);
    // A shared pointer would make this fail; the line after it checks that the clone kept its
    // derived type.
    EXPECT_NE(copy.autofit.get(), props.autofit.get());
    EXPECT_TRUE(dynamic_cast<PZX_NormAutofit*>(copy.autofit.get()));
}

// The lines of a body holding one paragraph with the given pPr content, or
// the failure's code.
Outcome Paragraph(const std::string& pPr)
{
    PZX_SlideMaster slide;
    // The paragraph has no other content, so a read that succeeds gives "body", one "p" line with
    // the properties and "end". Several pPr elements may be passed to see how they combine.
    const int code = ReadProps(slide, "", "<p:txBody><a:bodyPr/><a:p>" + pPr + "</a:p></p:txBody>");
    const PZX_Shape* shape = Shape(slide);
    // The code decides first, so a failed read gives an empty text whatever the slide holds by
    // then.
    return {code, code || !shape || !shape->txBody ? std::string() : PptxTextBodyModelLines(*shape->txBody, "")};
}

// Paragraph properties: members by attribute with their range ends, the
// bullet, size and spacing choices (the last of a group counts), default
// run properties, and the refusals.
TEST(TextBodyBuilders, ParagraphProperties)
{
    // The accepted ends include indent at plus and minus 51206400, lvl 8, buSzPct 25000 and
    // 400000, buSzPts 100 and 400000, spcPts 158400 and startAt 1 and 32767; the refusals sit one
    // step outside. defTabSz takes -5. In a group the later element decides: buClr then buClrTx
    // prints "tx", and the reverse order prints the colour. A second pPr starts anew, so lvl='2'
    // and buNone are lost and only algn=6 remains, unlike the rPr elements of a run.
    const struct
    {
        std::string pPr;
        int code;
        const char* props;
    } cases[] = {
        {"<a:pPr/>", 0, "{}"},
        {"<a:pPr marL='51206400' marR='0' lvl='8' indent='-51206400' algn='just' defTabSz='-5' rtl='1' eaLnBrk='0' "
         "fontAlgn='base' latinLnBrk='1' hangingPunct='0'/>",
         0,
         "{indent=-51206400 defTabSz=-5 marL=51206400 fontAlgn=1 algn=4 marR=0 lvl=8 rtl=1 hangingPunct=0 "
         "latinLnBrk=1 eaLnBrk=0}"},
        {"<a:pPr indent='51206400' algn='l' fontAlgn='auto'/>", 0, "{indent=51206400 fontAlgn=0 algn=5}"},
        {"<a:pPr algn='ctr' fontAlgn='t'/>", 0, "{fontAlgn=3 algn=3}"},
        {"<a:pPr algn='r' fontAlgn='ctr'/>", 0, "{fontAlgn=4 algn=6}"},
        {"<a:pPr algn='justLow' fontAlgn='b'/>", 0, "{fontAlgn=2 algn=1}"},
        {"<a:pPr algn='dist'/><a:pPr algn='thaiDist'/>", 0, "{algn=0}"},
        // Bullets: the last of each group; size and spacings at once.
        {"<a:pPr><a:buNone/><a:buChar char='\xe2\x80\xa2'/></a:pPr>", 0, "{bu=char:\"\xe2\x80\xa2\"}"},
        {"<a:pPr><a:buChar char='x'/><a:buNone/></a:pPr>", 0, "{bu=none}"},
        {"<a:pPr><a:buChar char=''/></a:pPr>", 0, "{bu=char:\"\"}"},
        {"<a:pPr><a:buAutoNum type='arabicPeriod'/></a:pPr>", 0, "{bu=auto:21/-}"},
        {"<a:pPr><a:buAutoNum type='romanUcParenR' startAt='32767'/></a:pPr>", 0, "{bu=auto:35/32767}"},
        {"<a:pPr><a:buAutoNum type='alphaLcParenBoth' startAt='1'/></a:pPr>", 0, "{bu=auto:25/1}"},
        {"<a:pPr><a:buBlip><a:blip/></a:buBlip></a:pPr>", 0, "{bu=blip:none}"},
        {"<a:pPr><a:buBlip><a:blip xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
         "r:embed='rId1'><a:grayscl/></a:blip></a:buBlip></a:pPr>", 0,
         "{bu=blip:none effects grayscl}"},
        {"<a:pPr><a:buClr><a:schemeClr val='accent2'/></a:buClr><a:buSzPct val='25000'/><a:buFont typeface='Symbol' "
         "charset='2' pitchFamily='18'/><a:buChar char='-'/></a:pPr>",
         0, "{bu=char:\"-\" buFont=\"Symbol\"/2/18 buClr={scheme accent2} buSz=pct:25000}"},
        {"<a:pPr><a:buClr><a:srgbClr val='FF0000'/></a:buClr><a:buClrTx/><a:buFont typeface='A'/><a:buFontTx/>"
         "<a:buSzPct val='400000'/><a:buSzTx/></a:pPr>",
         0, "{buFont=tx buClr=tx buSz=tx}"},
        {"<a:pPr><a:buClrTx/><a:buClr><a:prstClr val='red'/></a:buClr><a:buFontTx/><a:buFont typeface=''/>"
         "<a:buSzTx/><a:buSzPts val='100'/></a:pPr>",
         0, "{buFont=\"\"/0/0 buClr={prst red} buSz=pts:100}"},
        {"<a:pPr><a:buSzPts val='400000'/></a:pPr>", 0, "{buSz=pts:400000}"},
        {"<a:pPr><a:lnSpc><a:spcPct val='13200000'/></a:lnSpc><a:spcBef><a:spcPts val='600'/></a:spcBef>"
         "<a:spcBef><a:spcPts val='158400'/></a:spcBef><a:spcAft><a:spcPct val='0'/></a:spcAft></a:pPr>",
         0, "{lnSpc=pct:13200000 spcAft=pct:0 spcBef=pts:158400}"},
        {"<a:pPr><a:defRPr sz='3200' b='1'><a:latin typeface='+mj-lt'/></a:defRPr><a:tabLst><a:tab pos='914400'/>"
         "<a:tab pos='2743200' algn='r'/><a:tab pos='0' algn='dec'/></a:tabLst><a:extLst/></a:pPr>",
         0, "{defRPr={b=1 sz=3200 latin=\"+mj-lt\"/0/0} tabs=914400/0,2743200/2,0/3}"},
        {"<a:pPr><a:tabLst/></a:pPr>", 0, "{tabs=}"},
        {"<a:pPr><a:tabLst><a:tab algn='r'/></a:tabLst></a:pPr>", 0, "{tabs=0/2}"},
        // A paragraph's pPr elements each make fresh properties.
        {"<a:pPr lvl='2'><a:buNone/></a:pPr><a:pPr algn='r'/>", 0, "{algn=6}"},
        // Refusals.
        {"<a:pPr lvl='9'/>", 1004, ""},
        {"<a:pPr lvl='-1'/>", 1004, ""},
        {"<a:pPr marL='51206401'/>", 1004, ""},
        {"<a:pPr marR='-1'/>", 1004, ""},
        {"<a:pPr indent='-51206401'/>", 1004, ""},
        {"<a:pPr indent='51206401'/>", 1004, ""},
        {"<a:pPr><a:buSzPct val='24999'/></a:pPr>", 1004, ""},
        {"<a:pPr><a:buSzPct val='400001'/></a:pPr>", 1004, ""},
        {"<a:pPr><a:buSzPts val='99'/></a:pPr>", 1004, ""},
        {"<a:pPr><a:buSzPts val='400001'/></a:pPr>", 1004, ""},
        {"<a:pPr><a:lnSpc><a:spcPct val='13200001'/></a:lnSpc></a:pPr>", 1004, ""},
        {"<a:pPr><a:lnSpc><a:spcPct val='-1'/></a:lnSpc></a:pPr>", 1004, ""},
        {"<a:pPr><a:spcAft><a:spcPts val='158401'/></a:spcAft></a:pPr>", 1004, ""},
        {"<a:pPr><a:lnSpc/></a:pPr>", 1003, ""},
        {"<a:pPr><a:spcBef/></a:pPr>", 1003, ""},
        {"<a:pPr><a:buChar/></a:pPr>", 1003, ""},
        {"<a:pPr><a:buBlip/></a:pPr>", 1003, ""},
        {"<a:pPr><a:buFont/></a:pPr>", 1003, ""},
        {"<a:pPr><a:buAutoNum startAt='2'/></a:pPr>", 1003, ""},
        {"<a:pPr><a:buAutoNum type='arabicPeriod' startAt='0'/></a:pPr>", 1004, ""},
        {"<a:pPr><a:buAutoNum type='arabicPeriod' startAt='32768'/></a:pPr>", 1004, ""},
        {"<a:pPr><a:buClr/></a:pPr>", 23558, ""},
        {"<a:pPr><a:buClr><a:srgbClr val='FF0000'/><a:prstClr val='red'/></a:buClr></a:pPr>", 23559, ""},
        {"<a:pPr><a:defRPr sz='99'/></a:pPr>", 1004, ""},
        {"<a:pPr algn='left'/>", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pPr);
        const Outcome out = Paragraph(c.pPr);
        EXPECT_EQ(c.code, out.code);
        if (c.code == 0) {
            // Paragraph returns the whole body's text, so the expected properties are set into the
            // same frame for every row.
            EXPECT_EQ("body\np " + std::string(c.props) + "\n  end\n", out.text);
        }
    }
    // An empty pPr holds exactly the four members written at the end, each
    // empty; a field's pPr is read the same way.
    PZX_SlideMaster slide;
    // Two property objects from one document: an empty one on the paragraph and one with a level
    // and a font on the field.
    ASSERT_EQ(0, ReadProps(slide, "", "<p:txBody><a:bodyPr/><a:p><a:pPr/><a:fld id='1'><a:pPr lvl='1'>"
                                      "<a:buFont typeface='A'/></a:pPr></a:fld></a:p></p:txBody>"));
    const PZX_TextPara& para = Shape(slide)->txBody->paragraphs.Get(0);
    const PZX_TextParaProps::Map& m = para.pPr->members;
    // The count rules out further entries: an empty pPr must not leave, say, a default level or
    // alignment in the map.
    EXPECT_EQ(4u, m.GetEntryCount());
    // Members 11, 12, 13 and 15 are the four. Each is looked up first and then checked for an
    // empty pointer inside.
    EXPECT_TRUE(m.PrvGet<11>() && !*m.PrvGet<11>() && m.PrvGet<12>() && !*m.PrvGet<12>() && m.PrvGet<13>() &&
                !*m.PrvGet<13>() && m.PrvGet<15>() && !*m.PrvGet<15>());
    EXPECT_EQ("body\np {}\n  fld 1 - - pPr{lvl=1 buFont=\"A\"/0/0}\n  end\n",
              PptxTextBodyModelLines(*Shape(slide)->txBody, ""));
    // A bullet font copied with its properties is a copy of its own.
    const auto& field = dynamic_cast<const PZX_TextField&>(para.elements.Get(0));
    const auto font = *field.pPr->members.PrvGet<12>();
    std::unique_ptr<PZX_TextBulletPropChoice<PZX_TextFont>> clone;
    // Clone hands its result over through the argument, and the unique_ptr owns it afterwards.
    font->Clone(clone);
    ASSERT_TRUE(clone && clone->GetValue());
    // The choice object and the font in it are separate allocations; comparing the fonts shows
    // that the clone went down to the inner one, and the typeface shows that its content came
    // along.
    EXPECT_NE(font->GetValue().get(), clone->GetValue().get());
    EXPECT_EQ("A", ToUtf8(clone->GetValue()->typeface));
}

// Each alignment, font alignment and numbering scheme by its binding value.
TEST(TextBodyBuilders, AlignmentAndSchemeTables)
{
    typedef DML::DrawMain::ST_TextAlignType A;
    // Indexed by the binding's value, with the model's number as entry, and each number from 0 to
    // 6 used once. The same numbers appear in the ParagraphProperties rows.
    const int align[] = {5, 3, 6, 4, 1, 2, 0};
    for (int v = 0; v < 7; ++v) {
        // Here the name is looked up again by the reader, so the binding's string table and the
        // mapping to the model are tested together.
        const Outcome out = Paragraph("<a:pPr algn='" + ToUtf8(zvstring(A::Strings[v])) + "'/>");
        EXPECT_EQ("body\np {algn=" + std::to_string(align[v]) + "}\n  end\n", out.text) << ToUtf8(zvstring(A::Strings[v]));
    }
    typedef DML::DrawMain::ST_TextFontAlignType F;
    // Laid out like align, for the five font alignments.
    const int fontAlign[] = {0, 3, 4, 1, 2};
    for (int v = 0; v < 5; ++v) {
        const Outcome out = Paragraph("<a:pPr fontAlgn='" + ToUtf8(zvstring(F::Strings[v])) + "'/>");
        EXPECT_EQ("body\np {fontAlgn=" + std::to_string(fontAlign[v]) + "}\n  end\n", out.text)
            << ToUtf8(zvstring(F::Strings[v]));
    }
    // The schemes in the model's numbering, written out independently of
    // the reader's table.
    const char* const schemes[] = {
        "alphaUcParenBoth", "thaiNumParenBoth", "hindiNumPeriod", "alphaUcPeriod", "thaiNumPeriod", "ea1ChsPeriod",
        "arabicDbPeriod", "thaiAlphaPeriod", "ea1JpnKorPlain", "ea1ChtPlain", "romanUcParenBoth", "ea1ChtPeriod",
        "circleNumDbPlain", "romanLcParenBoth", "circleNumWdWhitePlain", "alphaLcParenR", "arabicDbPlain",
        "ea1ChsPlain", "thaiNumParenR", "ea1JpnChsDbPeriod", "hebrew2Minus", "arabicPeriod", "thaiAlphaParenBoth",
        "arabicParenBoth", "arabic1Minus", "alphaLcParenBoth", "romanLcPeriod", "hindiAlphaPeriod", "arabicPlain",
        "hindiAlpha1Period", "romanUcPeriod", "arabicParenR", "ea1JpnKorPeriod", "romanLcParenR", "alphaLcPeriod",
        "romanUcParenR", "alphaUcParenR", "thaiAlphaParenR", "hindiNumParenR", "arabic2Minus",
        "circleNumWdBlackPlain"};
    typedef DML::DrawMain::ST_TextAutonumberScheme S;
    // Collects the codes met so far, to find two schemes that are given the same one.
    std::set<int> seen;
    for (int v = 0; v < 41; ++v) {
        const std::string name = ToUtf8(zvstring(S::Strings[v]));
        // Calls the mapping directly, without a document; the rows of ParagraphProperties cover
        // the way through the parser, for example arabicPeriod with 21.
        const int code = int(CT_TextAutonumberBullet_Builder::Scheme(S::Values(v)));
        // Both bounds are fatal checks because the code is used as an index into schemes just
        // below.
        ASSERT_GE(code, 0);
        ASSERT_LT(code, 41);
        // The array is ordered by the model's number: schemes[21] is "arabicPeriod" and
        // schemes[35] "romanUcParenR", in line with "auto:21/-" and "auto:35/32767".
        EXPECT_EQ(name, schemes[code]);
        // With 41 schemes and codes from 0 to 40, no repetition means that every code is taken.
        EXPECT_TRUE(seen.insert(code).second) << name;
    }
    try {
        // 41 is the first value past the binding's list; the cast makes it reach the mapping,
        // which must throw.
        CT_TextAutonumberBullet_Builder::Scheme(S::Values(41));
        ADD_FAILURE() << "a value past the binding's list has no code";
    } catch (const CsException& e) {
        // The same code that PresetGeometryCode gives for a value past its list.
        EXPECT_EQ(-1, e.m_code);
    }
}

// List styles: levels made on their first element, committed together,
// empty where not given.
TEST(TextBodyBuilders, ListStyles)
{
    // The levels print in a fixed order, default first and then by number, even when lvl9pPr
    // stands before lvl1pPr. In the row with two lvl1pPr elements marL goes from 1 to 3 and
    // indent='2' stays, but the bullet disappears: the end of the second element writes the bullet
    // member again, empty this time. A second lstStyle starts anew, so the third level of the
    // first is gone.
    const struct
    {
        std::string lstStyle;
        int code;
        const char* lines;
    } cases[] = {
        {"<a:lstStyle/>", 0, "list\n"},
        {"<a:lstStyle><a:lvl2pPr marL='457200'/></a:lstStyle>", 0, "list 2 {marL=457200}\n"},
        {"<a:lstStyle><a:defPPr algn='l'/><a:lvl9pPr lvl='8'/><a:lvl1pPr><a:buNone/></a:lvl1pPr><a:extLst/>"
         "</a:lstStyle>",
         0, "list def {algn=5}\nlist 1 {bu=none}\nlist 9 {lvl=8}\n"},
        // A second element of a level fills the same object.
        {"<a:lstStyle><a:lvl1pPr marL='1' indent='2'><a:buChar char='a'/></a:lvl1pPr><a:lvl1pPr marL='3'/>"
         "</a:lstStyle>",
         0, "list 1 {indent=2 marL=3}\n"},
        // The last lstStyle counts.
        {"<a:lstStyle><a:lvl3pPr/></a:lstStyle><a:lstStyle><a:lvl4pPr rtl='1'/></a:lstStyle>", 0,
         "list 4 {rtl=1}\n"},
        {"<a:lstStyle><a:lvl5pPr lvl='9'/></a:lstStyle>", 1004, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lstStyle);
        PZX_SlideMaster slide;
        const int code = ReadProps(slide, "", "<p:txBody><a:bodyPr/>" + c.lstStyle + "</p:txBody>");
        EXPECT_EQ(c.code, code);
        if (c.code == 0) {
            const PZX_Shape* shape = Shape(slide);
            // The list style must exist even for an empty lstStyle, which is different from a body
            // without one.
            ASSERT_TRUE(shape && shape->txBody && shape->txBody->lstStyle);
            EXPECT_EQ("body\n" + std::string(c.lines), PptxTextBodyModelLines(*shape->txBody, ""));
            // Counts the levels that really hold properties, so that a level made without being
            // printed can't go unnoticed.
            int given = 0;
            for (const auto& level : shape->txBody->lstStyle->levels)
                given += level ? 1 : 0;
            const std::string lines = c.lines;
            // Each level given prints one line, so the line breaks in the expected text are the
            // number of levels: three for the row with def, 1 and 9. An empty list still prints
            // the line "list", which stands for no level and is counted as 0.
            EXPECT_EQ(lines == "list\n" ? 0 : int(std::count(lines.begin(), lines.end(), '\n')), given);
        }
    }
}

} // namespace drawing_props_test
