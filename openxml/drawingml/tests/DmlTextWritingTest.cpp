// Writing text: body and character properties, fonts, paragraphs, paragraph
// properties, tab stops and list styles from hand-made generators that count
// their calls, and fragments read and written back by the tree generators.
#include "openxml/drawingml/DmlChoice.h"
#include "openxml/drawingml/DmlGenerators.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/DmlWriters.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"

#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace dml_text_writing_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

namespace {

// Checks the text writers in two ways. First, hand-made generators that count themselves in g_live
// and their operations in g_calls are handed to a writer, and the test compares the text, the
// number of requests and that nothing stays alive. Then whole fragments are read into an EchoTree,
// written back by the tree generators and compared with their source in canonical form by a Python
// script. A writer owns its generator, so tests set a generator up first and don't touch it once
// its writer has gone.
typedef ORX::ObjectOrNothing<bool> Flag;
typedef ORX::ObjectOrNothing<int> Number;
typedef ORX::ObjectOrNothing<unsigned int> Unsigned;
typedef ORX::ObjectOrNothing<ORX::zvstring> Text;

// Copies each char to one character of the result without decoding, so it suits ASCII text only.
ORX::zvstring Z(const char* ascii)
{
    return ORX::zvstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// The declaration expected on the root element, with a leading space so that it can directly
// follow the element name. Child elements in the expected texts carry none.
const std::string kA = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

// A global, because the generators are made with a plain new and nested ones are created inside
// other generators. It must be back at 0 whenever the writers are gone, also after an exception.
int g_live = 0;   // generators and items alive
// Must be set to 0 before a write whose calls are to be counted. It is global so that the total
// can still be read after the writer has deleted the generator.
int g_calls = 0;  // generator operations asked

// Counts whatever is built on interface I, generator or choice item. The destructor overrides that
// of I, so an object deleted through its interface pointer is counted down as well.
template <class I>
struct Counted : I
{
    Counted() { ++g_live; }
    ~Counted() override { --g_live; }
};

// Each operation counts its call and answers nothing unless a member says.
#define ZV_NOTHING(T, op) \
    T op() override       \
    {                     \
        ++g_calls;        \
        return {};        \
    }

struct Font : Counted<iCT_TextFont_Generator>
{
    // The members start out as nothing, so a plain new Font gives no attribute and its element is
    // not written.
    Text typeface;
    Unsigned panose;
    Number pitchFamily, charset;
    Text Get_typeface_Attribute() override { ++g_calls; return typeface; }
    Unsigned Get_panose_Attribute() override { ++g_calls; return panose; }
    Number Get_pitchFamily_Attribute() override { ++g_calls; return pitchFamily; }
    Number Get_charset_Attribute() override { ++g_calls; return charset; }
};

// A fill written as a solid fill with a forced start: the fill group has no
// item in the binding, so a filter that wants one brings its own.
struct SolidItem : Counted<EG_FillProperties_Choice>
{
    void accept(EG_FillProperties_Visitor& v) override
    {
        // Overrides ForceStart alone and counts no call there, so a fill adds nothing to g_calls
        // and the total for its owner stays the same with or without it. Without the forced start
        // the empty solidFill would be left out.
        struct Solid : Counted<iCT_SolidColorFillProperties_Generator>
        {
            bool ForceStart() override { return true; }
        };
        // Local to accept, so the Solid it owns is deleted before the item that made it.
        CT_SolidColorFillProperties_Writer writer(new Solid);
        WriteChild(v.Handler(), writer, Z("solidFill"), false);
    }
};

struct Character : Counted<iCT_TextCharacterProperties_Generator>
{
    // Together with the flags on the next line, this is all that a case can vary; the other
    // operations count their call and answer nothing.
    Number sz;
    bool latin = false, fill = false, force = false;
    // Not counted, unlike the getters, so the expected totals don't depend on how often a writer
    // asks whether to force the start.
    bool ForceStart() override { return force; }
    iCT_LineProperties_Generator* Get_ln_Generator() override { ++g_calls; return nullptr; }
    EG_FillProperties_Choice* Get_EG_FillProperties_Choice_Generator() override
    {
        ++g_calls;
        return fill ? new SolidItem : nullptr;
    }
    ZV_NOTHING(EG_EffectProperties_Choice*, Get_EG_EffectProperties_Choice_Generator)
    iCT_Color_Generator* Get_highlight_Generator() override { ++g_calls; return nullptr; }
    ZV_NOTHING(EG_TextUnderlineLine_Choice*, Get_EG_TextUnderlineLine_Choice_Generator)
    ZV_NOTHING(EG_TextUnderlineFill_Choice*, Get_EG_TextUnderlineFill_Choice_Generator)
    iCT_TextFont_Generator* Get_latin_Generator() override
    {
        ++g_calls;
        if (!latin)
            return nullptr;
        // A new font for each request, with only its typeface set. The writer takes it over, and
        // its four getters then add 4 to the count.
        Font* f = new Font;
        f->typeface = Z("Arial");
        return f;
    }
    ZV_NOTHING(iCT_TextFont_Generator*, Get_ea_Generator)
    ZV_NOTHING(iCT_TextFont_Generator*, Get_cs_Generator)
    ZV_NOTHING(iCT_TextFont_Generator*, Get_sym_Generator)
    ZV_NOTHING(iCT_Hyperlink_Generator*, Get_hlinkClick_Generator)
    ZV_NOTHING(iCT_Hyperlink_Generator*, Get_hlinkMouseOver_Generator)
    ZV_NOTHING(iCT_OfficeArtExtensionList_Generator*, Get_extLst_Generator)
    ZV_NOTHING(Flag, Get_kumimoji_Attribute)
    ZV_NOTHING(Text, Get_lang_Attribute)
    ZV_NOTHING(Text, Get_altLang_Attribute)
    Number Get_sz_Attribute() override { ++g_calls; return sz; }
    ZV_NOTHING(Flag, Get_b_Attribute)
    ZV_NOTHING(Flag, Get_i_Attribute)
    ZV_NOTHING(ORX::ObjectOrNothing<ST_TextUnderlineType::Values>, Get_u_Attribute)
    ZV_NOTHING(ORX::ObjectOrNothing<ST_TextStrikeType::Values>, Get_strike_Attribute)
    ZV_NOTHING(Number, Get_kern_Attribute)
    ZV_NOTHING(ORX::ObjectOrNothing<ST_TextCapsType::Values>, Get_cap_Attribute)
    ZV_NOTHING(Number, Get_spc_Attribute)
    ZV_NOTHING(Flag, Get_normalizeH_Attribute)
    ZV_NOTHING(Number, Get_baseline_Attribute)
    ZV_NOTHING(Flag, Get_noProof_Attribute)
    ZV_NOTHING(Flag, Get_dirty_Attribute)
    ZV_NOTHING(Flag, Get_err_Attribute)
    ZV_NOTHING(Flag, Get_smtClean_Attribute)
    ZV_NOTHING(Unsigned, Get_smtId_Attribute)
    ZV_NOTHING(Text, Get_bmk_Attribute)
};

// The writer takes the generator and deletes it on return, so the caller's pointer is dead
// afterwards. This is why the tests read only the global counters after a call. When writing
// throws, unwinding destroys the writer and the generator with it.
template <class Writer, class Generator>
std::string WriteWith(Generator* generator, const char* name)
{
    Writer writer(generator);
    return dmltest::Write(writer, name);
}

} // namespace

// The first loop covers what makes rPr appear: a forced start, an attribute, a child element or a
// fill item. The second covers how a font's panose number is padded.
TEST(DmlTextWriting, CharacterPropertiesAndFonts)
{
    struct Case
    {
        const char* what;
        Number sz;
        bool latin, fill, force;
        std::string expected;
    } cases[] = {
        {"nothing given: no element", Number(), false, false, false, ""},
        {"nothing given but forced: the element empty", Number(), false, false, true, "<a:rPr" + kA + "></a:rPr>"},
        {"a size and a latin font", 1200, true, false, false,
         "<a:rPr" + kA + " sz=\"1200\"><a:latin typeface=\"Arial\"></a:latin></a:rPr>"},
        {"only a fill item: it starts the element", Number(), false, true, false,
         "<a:rPr" + kA + "><a:solidFill></a:solidFill></a:rPr>"},
    };
    for (const Case& c : cases)
    {
        // Each case starts from 0, since the check below is on the exact total: 32 for rPr alone
        // and 36 when the latin font is asked as well.
        g_calls = 0;
        Character* g = new Character;
        g->sz = c.sz;
        g->latin = c.latin;
        g->fill = c.fill;
        g->force = c.force;
        EXPECT_EQ(c.expected, (WriteWith<CT_TextCharacterProperties_Writer>(g, "rPr"))) << c.what;
        // Every operation asked once: 13 children and 19 attributes, and the
        // latin font's four.
        EXPECT_EQ(32 + (c.latin ? 4 : 0), g_calls) << c.what;
        EXPECT_EQ(0, g_live) << c.what;
    }

    struct FontCase
    {
        // The width depends on the value: up to 0xFFFF four hex digits, above it eight, padded
        // with zeros. So 0x020B gives 020B, while 0x10000, the first value past the limit, gives
        // 00010000.
        Unsigned panose;
        std::string expected;
    } fonts[] = {
        {0x020Bu, "<a:latin" + kA + " typeface=\"A\" panose=\"020B\" pitchFamily=\"34\" charset=\"-2\"></a:latin>"},
        {0xFFFFu, "<a:latin" + kA + " typeface=\"A\" panose=\"FFFF\" pitchFamily=\"34\" charset=\"-2\"></a:latin>"},
        {0x10000u, "<a:latin" + kA + " typeface=\"A\" panose=\"00010000\" pitchFamily=\"34\" charset=\"-2\"></a:latin>"},
        {0x020B0604u, "<a:latin" + kA + " typeface=\"A\" panose=\"020B0604\" pitchFamily=\"34\" charset=\"-2\"></a:latin>"},
    };
    for (const FontCase& c : fonts)
    {
        Font* f = new Font;
        f->typeface = Z("A");
        f->panose = c.panose;
        f->pitchFamily = 34;
        // A negative number shows that charset is written with its sign.
        f->charset = -2;
        EXPECT_EQ(c.expected, (WriteWith<CT_TextFont_Writer>(f, "latin")));
    }
    // No member is set, so no attribute is given and the result is empty text, not an empty
    // element.
    EXPECT_EQ("", (WriteWith<CT_TextFont_Writer>(new Font, "latin")));
    EXPECT_EQ(0, g_live);
}

namespace {

// Five child getters and nineteen attribute getters count their calls, which makes the 24 that a
// complete write must reach. ForceStart is left out of the count.
struct Body : Counted<iCT_TextBodyProperties_Generator>
{
    bool force = false;
    ORX::ObjectOrNothing<ST_TextAnchoringType::Values> anchor;
    Number rot, lIns;
    bool ForceStart() override { return force; }
    ZV_NOTHING(iCT_PresetTextShape_Generator*, Get_prstTxWarp_Generator)
    ZV_NOTHING(EG_TextAutofit_Choice*, Get_EG_TextAutofit_Choice_Generator)
    ZV_NOTHING(iCT_Scene3D_Generator*, Get_scene3d_Generator)
    ZV_NOTHING(EG_Text3D_Choice*, Get_EG_Text3D_Choice_Generator)
    ZV_NOTHING(iCT_OfficeArtExtensionList_Generator*, Get_extLst_Generator)
    Number Get_rot_Attribute() override { ++g_calls; return rot; }
    ZV_NOTHING(Flag, Get_spcFirstLastPara_Attribute)
    ZV_NOTHING(ORX::ObjectOrNothing<ST_TextVertOverflowType::Values>, Get_vertOverflow_Attribute)
    ZV_NOTHING(ORX::ObjectOrNothing<ST_TextHorzOverflowType::Values>, Get_horzOverflow_Attribute)
    ZV_NOTHING(ORX::ObjectOrNothing<ST_TextVerticalType::Values>, Get_vert_Attribute)
    ZV_NOTHING(ORX::ObjectOrNothing<ST_TextWrappingType::Values>, Get_wrap_Attribute)
    Number Get_lIns_Attribute() override { ++g_calls; return lIns; }
    ZV_NOTHING(Number, Get_tIns_Attribute)
    ZV_NOTHING(Number, Get_rIns_Attribute)
    ZV_NOTHING(Number, Get_bIns_Attribute)
    ZV_NOTHING(Number, Get_numCol_Attribute)
    ZV_NOTHING(Number, Get_spcCol_Attribute)
    ZV_NOTHING(Flag, Get_rtlCol_Attribute)
    ZV_NOTHING(Flag, Get_fromWordArt_Attribute)
    ORX::ObjectOrNothing<ST_TextAnchoringType::Values> Get_anchor_Attribute() override
    {
        ++g_calls;
        return anchor;
    }
    ZV_NOTHING(Flag, Get_anchorCtr_Attribute)
    ZV_NOTHING(Flag, Get_forceAA_Attribute)
    ZV_NOTHING(Flag, Get_upright_Attribute)
    ZV_NOTHING(Flag, Get_compatLnSpc_Attribute)
};

} // namespace

// Covers an absent, an empty and a filled bodyPr, and an enumeration value without a name, which
// must end in an exception and still leave no generator behind.
TEST(DmlTextWriting, BodyProperties)
{
    struct Case
    {
        const char* what;
        Number rot, lIns;
        // Held as an optional value so that a case can also carry the number 5, cast to the
        // enumeration, which has no text to be written as.
        ORX::ObjectOrNothing<ST_TextAnchoringType::Values> anchor;
        bool force;
        std::string expected;
    } cases[] = {
        {"nothing given: no element", Number(), Number(), {}, false, ""},
        {"forced: empty", Number(), Number(), {}, true, "<a:bodyPr" + kA + "></a:bodyPr>"},
        {"attributes in table order", 5400000, 91440, ST_TextAnchoringType::ctr, false,
         "<a:bodyPr" + kA + " rot=\"5400000\" lIns=\"91440\" anchor=\"ctr\"></a:bodyPr>"},
        {"an anchor that is no value throws", Number(), Number(),
         static_cast<ST_TextAnchoringType::Values>(5), false, "throws"},
    };
    for (const Case& c : cases)
    {
        g_calls = 0;
        Body* g = new Body;
        g->rot = c.rot;
        g->lIns = c.lIns;
        g->anchor = c.anchor;
        g->force = c.force;
        std::string written;
        try
        {
            written = WriteWith<CT_TextBodyProperties_Writer>(g, "bodyPr");
            // Inside the try block because only a complete write asks every operation; when the
            // anchor throws, this line is passed over.
            EXPECT_EQ(24, g_calls) << c.what;
        }
        catch (CsException& e)
        {
            // Turns the exception into text, so that one comparison below serves both outcomes. A
            // different error code gives "other" and fails the case.
            written = e.m_code == 1 ? "throws" : "other";
        }
        EXPECT_EQ(c.expected, written) << c.what;
        // In the throwing case this shows that the generator was deleted while the exception left
        // WriteWith.
        EXPECT_EQ(0, g_live) << c.what;
    }
}

namespace {

struct Tab : Counted<iCT_TextTabStop_Generator>
{
    Number pos;
    ORX::ObjectOrNothing<ST_TextTabAlignType::Values> algn;
    Number Get_pos_Attribute() override { ++g_calls; return pos; }
    ORX::ObjectOrNothing<ST_TextTabAlignType::Values> Get_algn_Attribute() override { ++g_calls; return algn; }
};

struct Tabs : Counted<iCT_TextTabStopList_Generator>
{
    // How many tabs to hand out and how many have gone out so far. With both at 0 the first
    // request already answers null, which is the empty list.
    int count = 0, given = 0;
    bool force = false;
    bool ForceStart() override { return force; }
    iCT_TextTabStop_Generator* Get_tab_Generator() override
    {
        ++g_calls;
        if (given == count)
            return nullptr;
        Tab* t = new Tab;
        // The counter is raised first, so the positions are 914400 and then 1828800, and it can
        // serve as the number of the current tab in the test that follows.
        t->pos = 914400 * ++given;
        // Only the second tab gets an alignment, so the output shows one tab without algn and one
        // with it.
        if (given == 2)
            t->algn = ST_TextTabAlignType::dec;
        return t;
    }
};

struct Paragraph : Counted<iCT_TextParagraphProperties_Generator>
{
    Number marL, lvl;
    ORX::ObjectOrNothing<ST_TextAlignType::Values> algn;
    ORX::ObjectOrNothing<ST_TextFontAlignType::Values> fontAlgn;
    // Switches for the two children that have content of their own. While they are off, tabLst and
    // defRPr are asked for but not written.
    bool tabs = false, defaults = false;
    ZV_NOTHING(iCT_TextSpacing_Generator*, Get_lnSpc_Generator)
    ZV_NOTHING(iCT_TextSpacing_Generator*, Get_spcBef_Generator)
    ZV_NOTHING(iCT_TextSpacing_Generator*, Get_spcAft_Generator)
    ZV_NOTHING(EG_TextBulletColor_Choice*, Get_EG_TextBulletColor_Choice_Generator)
    ZV_NOTHING(EG_TextBulletSize_Choice*, Get_EG_TextBulletSize_Choice_Generator)
    ZV_NOTHING(EG_TextBulletTypeface_Choice*, Get_EG_TextBulletTypeface_Choice_Generator)
    ZV_NOTHING(EG_TextBullet_Choice*, Get_EG_TextBullet_Choice_Generator)
    iCT_TextTabStopList_Generator* Get_tabLst_Generator() override
    {
        ++g_calls;
        if (!tabs)
            return nullptr;
        Tabs* t = new Tabs;
        // Two tabs are enough to show both a repeated child and the null that ends the list.
        t->count = 2;
        return t;
    }
    iCT_TextCharacterProperties_Generator* Get_defRPr_Generator() override
    {
        ++g_calls;
        if (!defaults)
            return nullptr;
        Character* c = new Character;
        c->sz = 1800;
        return c;
    }
    ZV_NOTHING(iCT_OfficeArtExtensionList_Generator*, Get_extLst_Generator)
    Number Get_marL_Attribute() override { ++g_calls; return marL; }
    ZV_NOTHING(Number, Get_marR_Attribute)
    Number Get_lvl_Attribute() override { ++g_calls; return lvl; }
    ZV_NOTHING(Number, Get_indent_Attribute)
    ORX::ObjectOrNothing<ST_TextAlignType::Values> Get_algn_Attribute() override { ++g_calls; return algn; }
    ZV_NOTHING(Number, Get_defTabSz_Attribute)
    ZV_NOTHING(Flag, Get_rtl_Attribute)
    ZV_NOTHING(Flag, Get_eaLnBrk_Attribute)
    ORX::ObjectOrNothing<ST_TextFontAlignType::Values> Get_fontAlgn_Attribute() override
    {
        ++g_calls;
        return fontAlgn;
    }
    ZV_NOTHING(Flag, Get_latinLnBrk_Attribute)
    ZV_NOTHING(Flag, Get_hangingPunct_Attribute)
};

// A run alternative written as an empty forced element named r: no run
// item exists in the binding, so the test brings its own.
struct RunItem : Counted<EG_TextRun_Choice>
{
    void accept(EG_TextRun_Visitor& v) override
    {
        // A tab stop generator with no attributes stands in for a run. The element name comes from
        // the WriteChild call below, so any writer that can produce an empty forced element would
        // serve. Its getters don't count, which keeps the paragraph's total free of them.
        struct Empty : Counted<iCT_TextTabStop_Generator>
        {
            Number Get_pos_Attribute() override { return Number(); }
            ORX::ObjectOrNothing<ST_TextTabAlignType::Values> Get_algn_Attribute() override { return {}; }
            bool ForceStart() override { return true; }
        };
        CT_TextTabStop_Writer writer(new Empty);
        WriteChild(v.Handler(), writer, Z("r"), false);
    }
};

struct Para : Counted<iCT_TextParagraph_Generator>
{
    // The number of run items still to be given; it is used up by the requests.
    int runs = 0;
    bool properties = false;
    iCT_TextParagraphProperties_Generator* Get_pPr_Generator() override
    {
        ++g_calls;
        if (!properties)
            return nullptr;
        Paragraph* p = new Paragraph;
        p->algn = ST_TextAlignType::ctr;
        return p;
    }
    EG_TextRun_Choice* Get_EG_TextRun_Choice_Generator() override
    {
        ++g_calls;
        // With 3 at the start, three requests get an item and the fourth gets null. The number
        // then goes below zero, so later requests would get null too.
        return runs-- > 0 ? new RunItem : nullptr;
    }
    ZV_NOTHING(iCT_TextCharacterProperties_Generator*, Get_endParaRPr_Generator)
};

// Gives the paragraph properties of the levels named in a text of digits
// ('0' the defaults), each aligned right.
struct Levels : Counted<iCT_TextListStyle_Generator>
{
    // The digits are looked up wherever they stand, so their order in this text has no effect on
    // what is written.
    std::string levels;
    // Grows by one character for each request and so records both the order and any repetition.
    std::string asked;
    iCT_TextParagraphProperties_Generator* Level(char digit)
    {
        ++g_calls;
        // Noted before the lookup, so that a level which isn't given still shows as asked.
        asked += digit;
        if (levels.find(digit) == std::string::npos)
            return nullptr;
        Paragraph* p = new Paragraph;
        p->algn = ST_TextAlignType::r;
        return p;
    }
    iCT_TextParagraphProperties_Generator* Get_defPPr_Generator() override { return Level('0'); }
    iCT_TextParagraphProperties_Generator* Get_lvl1pPr_Generator() override { return Level('1'); }
    iCT_TextParagraphProperties_Generator* Get_lvl2pPr_Generator() override { return Level('2'); }
    iCT_TextParagraphProperties_Generator* Get_lvl3pPr_Generator() override { return Level('3'); }
    iCT_TextParagraphProperties_Generator* Get_lvl4pPr_Generator() override { return Level('4'); }
    iCT_TextParagraphProperties_Generator* Get_lvl5pPr_Generator() override { return Level('5'); }
    iCT_TextParagraphProperties_Generator* Get_lvl6pPr_Generator() override { return Level('6'); }
    iCT_TextParagraphProperties_Generator* Get_lvl7pPr_Generator() override { return Level('7'); }
    iCT_TextParagraphProperties_Generator* Get_lvl8pPr_Generator() override { return Level('8'); }
    iCT_TextParagraphProperties_Generator* Get_lvl9pPr_Generator() override { return Level('9'); }
    iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override
    {
        // Marks the extension list with a letter that can't be taken for a level, and shows that
        // it is asked for last.
        asked += 'x';
        return nullptr;
    }
};

} // namespace

// Goes from a paragraph to its properties, its tab stops and the list style levels. Each part has
// its own generators, and the one check on g_live at the end covers them all.
TEST(DmlTextWriting, ParagraphsTabsAndListStyles)
{
    // Three run items and no properties: the first starts the paragraph
    // through its parent link; the run choice is asked until it gives none.
    g_calls = 0;
    Para* para = new Para;
    para->runs = 3;
    EXPECT_EQ("<a:p" + kA + "><a:r></a:r><a:r></a:r><a:r></a:r></a:p>",
              (WriteWith<CT_TextParagraph_Writer>(para, "p")));
    // One request for pPr, four for the run choice (three items and the null) and one for
    // endParaRPr, 6 in all.
    EXPECT_EQ(1 + 4 + 1, g_calls);
    para = new Para;
    // No runs this time, so the pPr child by itself must start the paragraph.
    para->properties = true;
    EXPECT_EQ("<a:p" + kA + "><a:pPr algn=\"ctr\"></a:pPr></a:p>", (WriteWith<CT_TextParagraph_Writer>(para, "p")));

    // Paragraph properties: attributes in table order, then the tab stops
    // and the default run properties.
    Paragraph* props = new Paragraph;
    // These four attributes are the only ones given, and they are set in the order in which they
    // are expected in the output. Those in between, such as marR and indent, are asked for and
    // left out.
    props->marL = 457200;
    props->lvl = 1;
    props->algn = ST_TextAlignType::just;
    props->fontAlgn = ST_TextFontAlignType::base;
    props->tabs = true;
    props->defaults = true;
    EXPECT_EQ("<a:pPr" + kA + " marL=\"457200\" lvl=\"1\" algn=\"just\" fontAlgn=\"base\"><a:tabLst>"
              "<a:tab pos=\"914400\"></a:tab><a:tab pos=\"1828800\" algn=\"dec\"></a:tab></a:tabLst>"
              "<a:defRPr sz=\"1800\"></a:defRPr></a:pPr>",
              (WriteWith<CT_TextParagraphProperties_Writer>(props, "pPr")));

    // An empty tab list: nothing, unless forced.
    EXPECT_EQ("", (WriteWith<CT_TextTabStopList_Writer>(new Tabs, "tabLst")));
    Tabs* forced = new Tabs;
    // Still no tab to give; the forced start alone makes the difference between no text and an
    // empty tabLst.
    forced->force = true;
    EXPECT_EQ("<a:tabLst" + kA + "></a:tabLst>", (WriteWith<CT_TextTabStopList_Writer>(forced, "tabLst")));

    // List styles: each getter asked once in table order.
    struct LevelCase
    {
        // The digits of the levels to give. The last case lists them from 9 down to 0 and still
        // expects defPPr first and lvl9pPr last, so the order must come from the writer.
        const char* levels;
        std::string expected;
    } levels[] = {
        {"", ""},
        {"3", "<a:lstStyle" + kA + "><a:lvl3pPr algn=\"r\"></a:lvl3pPr></a:lstStyle>"},
        {"9876543210",
         "<a:lstStyle" + kA + "><a:defPPr algn=\"r\"></a:defPPr><a:lvl1pPr algn=\"r\"></a:lvl1pPr>"
         "<a:lvl2pPr algn=\"r\"></a:lvl2pPr><a:lvl3pPr algn=\"r\"></a:lvl3pPr><a:lvl4pPr algn=\"r\"></a:lvl4pPr>"
         "<a:lvl5pPr algn=\"r\"></a:lvl5pPr><a:lvl6pPr algn=\"r\"></a:lvl6pPr><a:lvl7pPr algn=\"r\"></a:lvl7pPr>"
         "<a:lvl8pPr algn=\"r\"></a:lvl8pPr><a:lvl9pPr algn=\"r\"></a:lvl9pPr></a:lstStyle>"},
    };
    for (const LevelCase& c : levels)
    {
        Levels* g = new Levels;
        g->levels = c.levels;
        std::string asked;
        {
            // Made here and not through WriteWith, because the generator has to be alive when its
            // record is read.
            CT_TextListStyle_Writer writer(g);
            EXPECT_EQ(c.expected, dmltest::Write(writer, "lstStyle")) << c.levels;
            // Copied out while the writer still owns g; after the closing brace g is deleted.
            asked = g->asked;
        }
        // The same for every case: what a level answers, null or properties, must not change which
        // getters are asked or in what order.
        EXPECT_EQ("0123456789x", asked) << c.levels;
    }
    EXPECT_EQ(0, g_live);
}

namespace {

// Stands before the fragments that are built from it, since strings at namespace level in one
// source file are initialised in the order of their definitions. Single quotes are used here and
// double quotes in what the writers give, a difference the later comparison ignores.
const std::string kDeclareA = " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'";

// Body properties with every attribute and each writable child.
const std::string kBody =
    "<a:bodyPr" + kDeclareA + " rot='0' spcFirstLastPara='1' vertOverflow='clip' horzOverflow='overflow' vert='horz' "
    "wrap='square' lIns='91440' tIns='45720' rIns='91440' bIns='45720' numCol='2' spcCol='180000' rtlCol='0' "
    "fromWordArt='0' anchor='ctr' anchorCtr='0' forceAA='0' upright='1' compatLnSpc='1'><a:prstTxWarp "
    "prst='textNoShape'><a:avLst/></a:prstTxWarp><a:scene3d><a:camera prst='orthographicFront'/><a:lightRig "
    "rig='threePt' dir='t'/></a:scene3d></a:bodyPr>";

// Character properties with every attribute and each writable child.
const std::string kRun =
    "<a:rPr" + kDeclareA + " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' "
    "kumimoji='0' lang='en-US' altLang='ja-JP' sz='1800' b='1' i='0' u='dbl' strike='sngStrike' kern='1200' "
    "cap='small' spc='100' normalizeH='0' baseline='30000' noProof='1' dirty='0' err='0' smtClean='0' smtId='7' "
    "bmk='m1'><a:ln w='9525'/><a:highlight><a:schemeClr val='accent2'/></a:highlight><a:latin typeface='Arial' "
    "panose='020B0604' pitchFamily='34' charset='0'/><a:ea typeface='MS Gothic'/><a:cs typeface='Mangal'/>"
    "<a:sym typeface='Symbol'/><a:hlinkClick r:id='rId1'/><a:hlinkMouseOver r:id='rId2'/></a:rPr>";

// A list style: defaults, a level with every paragraph attribute, its tab
// stops and default run properties, and a level with one attribute.
const std::string kList =
    "<a:lstStyle" + kDeclareA + "><a:defPPr marL='0' algn='l'/><a:lvl1pPr marL='342900' marR='0' lvl='0' "
    "indent='-342900' algn='just' defTabSz='914400' rtl='0' eaLnBrk='1' fontAlgn='base' latinLnBrk='0' "
    "hangingPunct='1'><a:tabLst><a:tab pos='914400' algn='l'/><a:tab pos='1828800' algn='dec'/></a:tabLst>"
    "<a:defRPr sz='1800' b='1' u='sng'><a:latin typeface='Arial' pitchFamily='34' charset='0'/></a:defRPr>"
    "</a:lvl1pPr><a:lvl3pPr algn='r'/></a:lstStyle>";

// Reads xml as the given type and writes the result back under name. The generator function is
// passed in and makes the writer's generator from a tree node; its type also settles the Generator
// parameter, so callers name only the writer.
template <class Writer, class Generator>
std::string Echo(const std::string& xml, const BindingType& type, Generator* (*generator)(const EchoTree&),
                 const char* name)
{
    EchoContext context;
    // Declared before the writer, so that it is destroyed after it and the nodes behind the
    // generator stay valid during the write.
    EchoTree tree;
    dmltest::Read(xml, type, context, tree);
    // Read placed the document element in the tree as a new child, so child 0 is the whole
    // fragment.
    Writer writer(generator(tree.Children().at(0).Node()));
    return dmltest::Write(writer, name);
}

} // namespace

// Each fragment has to survive the way through reader, tree and writer with the same content. The
// fragments therefore hold only children that can be written back, since a lost one would make the
// two files differ.
TEST(DmlTextWriting, FragmentsReadAndWrittenBackValidate)
{
    const std::string dir = zvtest::makeTempDir("dmltext");
    struct Case
    {
        const char* name;
        // Refers to the fragment at namespace level, which outlives the array.
        const std::string& xml;
        // Filled by Echo while the array is being initialised, so the three fragments have all
        // been read and written before the first file is compared.
        std::string written;
    } cases[] = {
        {"bodyPr", kBody,
         Echo<CT_TextBodyProperties_Writer>(kBody, CT_TextBodyProperties_State::Type,
                                            EchoGeneratorCT_TextBodyProperties, "bodyPr")},
        {"rPr", kRun,
         Echo<CT_TextCharacterProperties_Writer>(kRun, CT_TextCharacterProperties_State::Type,
                                                 EchoGeneratorCT_TextCharacterProperties, "rPr")},
        {"lstStyle", kList,
         Echo<CT_TextListStyle_Writer>(kList, CT_TextListStyle_State::Type, EchoGeneratorCT_TextListStyle,
                                       "lstStyle")},
    };
    // Canonical form puts attributes in a fixed order, uses one kind of quotes and writes <a:p/>
    // as a start and an end tag, so these differences don't count. Element order is kept as it is,
    // so a child written in the wrong place still makes the script return 1.
    std::ofstream(dir + "/check.py") << "import sys, xml.etree.ElementTree as E\n"
                                        "a, b = [E.canonicalize(from_file=f, strip_text=True) for f in sys.argv[1:]]\n"
                                        "sys.exit(0 if a == b else 1)\n";
    for (const Case& c : cases)
    {
        const std::string in = dir + "/" + c.name + ".in.xml";
        const std::string out = dir + "/" + c.name + ".xml";
        // The unnamed streams close their files at the end of each statement, so both are complete
        // before the script reads them.
        std::ofstream(in) << c.xml;
        std::ofstream(out) << c.written;
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, dir + "/check.py", in, out})) << c.written;
    }
    // Placed after the loop, so the comparisons with the source are made before xmllint is needed.
    ZV_REQUIRE_TOOL("xmllint");
    const std::string tests = std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/";
    const std::string log = dir + "/xsd.log";
    // Passes the written files, not the inputs, for bodyPr and lstStyle. The rPr result is covered
    // by the comparison in the loop above.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, tests + "xsd_check.py", tests + "data/shapes.pptx", "text",
                                     dir + "/bodyPr.xml", dir + "/lstStyle.xml"},
                                    log))
        << zvtest::readFile(log);
}

}  // namespace dml_text_writing_test
