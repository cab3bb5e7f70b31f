// Table styles: the registry's rules, what the builders read and skip, and
// what a repeated element does, on small table-styles parts; the 74
// predefined styles read through the same builders with their family facts.
#include <string>

#include <gtest/gtest.h>

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace pptx_table_style_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Filter;
// The tests cast loop counters to this enum, so they depend on the thirteen cell parts being
// numbered 0 to 12 without a gap. wholeTbl is 12: a style holding just that part gives null for 0
// to 11.
typedef PZX_TableStyle::OptionalMembers M;

// Binds the a prefix for a whole snippet. It goes on the root element, so a root written by hand
// has to splice it in as List does, or its elements would carry an unbound prefix.
const char* const kNs = "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'";

// Reads the part (its root element written whole) into the list through the
// registry; the code of its failure, 0 when it read.
int ReadPart(const std::string& xml, PZX_TableStyleList& list, const boost::shared_ptr<PptXTableStyleHelper>& registry)
{
    // The archive lives for one call, but the registry belongs to the caller. Styles registered by
    // one part can therefore be found while a later part is read with the same registry.
    PptXTableStyleArchive archive(registry);
    const OfficeOpenXML::MsoxRelationshipList rels;
    ProgressDivisor divisor = {nullptr, 1, 0, 1};
    // The parameter holds plain addresses of the three locals, so they have to be declared before
    // it and stay alive until the read returns.
    const TopLevelParameter parameter = {&archive, &rels, &divisor};
    try
    {
        // The source is made over the string's own bytes, and xml outlives the read. Nothing here
        // deletes the source; the reader is relied on to take it over.
        ReadPptxTableStyles(new OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), list, parameter);
    }
    catch (const CsException& e)
    {
        // The list was filled by reference, so what was read before the failure is still in it and
        // the caller can count it. An exception of another type is not caught here and fails the
        // test.
        return e.m_code;
    }
    return 0;
}

// The default def, {D}, matches no style id used in these tests, so a caller who leaves it out
// gets a list whose def finds no style, which is not an error. Values are put between single
// quotes as they are, so they must not hold an apostrophe or an ampersand.
std::string List(const std::string& styles, const std::string& def = "{D}")
{
    // The first literal is wrapped in a string because adding it to kNs directly would add two
    // char pointers, which does not compile.
    return std::string("<a:tblStyleLst ") + kNs + " def='" + def + "'>" + styles + "</a:tblStyleLst>";
}

// Both attributes are written in any case, even when empty. The rows that test a missing styleId
// or styleName have to write the element by hand.
std::string Style(const std::string& id, const std::string& name, const std::string& body = "")
{
    return "<a:tblStyle styleId='" + id + "' styleName='" + name + "'>" + body + "</a:tblStyle>";
}

// A part of one style read alone; the style is its first.
struct One
{
    // A new registry for each One lets all of them use the id {S}; with a shared registry the
    // second {S} would not be found. EXPECT is used because gtest's ASSERT macros return from the
    // function and cannot stand in a constructor.
    explicit One(const std::string& body) : list(new PZX_TableStyleList)
    {
        EXPECT_EQ(0, ReadPart(List(Style("{S}", "S", body)), *list,
                              boost::shared_ptr<PptXTableStyleHelper>(new PptXTableStyleHelper)));
    }
    // Makes style->GetPart(...) read as if One were a pointer to the style. The pointer goes into
    // the list, so it is good while some One still shares that list.
    const PZX_TableStyle* operator->() const { return &list->styles.Get(0); }
    // Shared so that style = One(...) can take over the list of a temporary. The assignment also
    // lets go of the previous list, and references taken from the old style must not be used after
    // it.
    boost::shared_ptr<PZX_TableStyleList> list;
};

// Turns a fill into a short text, so a test compares one string and a failure prints what was
// found. A reference gives its index, as in "ref 2"; a direct fill gives its kind.
std::string Fill(const PZX_ThemeableFillStyle* fill)
{
    // Two empty results are kept apart: "-" means no fill was stored at all, while "fill -" below
    // means a fill element was read but held no fill.
    if (!fill)
        return "-";
    if (const auto* ref = dynamic_cast<const PZX_ThemeableFillPropsStyleRef*>(fill))
        return "ref " + std::to_string(ref->ref->idx);
    const auto* direct = dynamic_cast<const PZX_ThemeableFillProperty*>(fill);
    if (!direct->fill)
        return "fill -";
    if (dynamic_cast<const PZX_NoFillProperty*>(direct->fill.get()))
        return "noFill";
    // The value is printed in decimal, so srgbClr 0000FF reads "solid 255". A solid fill with
    // another kind of colour drops through to "other".
    if (const auto* solid = dynamic_cast<const PZX_SolidFillProperty*>(direct->fill.get()))
        if (const auto* rgb = dynamic_cast<const PZX_RgbColorHex*>(solid->GetColorSpec().get()))
            return "solid " + std::to_string(rgb->val);
    return "other";
}

// Takes the address of the slot because PrvGet gives a pointer that is null for an unset member. A
// null pointer and an empty slot both read "-", so callers can pass the result of PrvGet
// unchecked.
std::string Side(const PZX_TableCellBorderStyle::Side* side)
{
    if (!side || !*side)
        return "-";
    if (const auto* ref = dynamic_cast<const PZX_ThemeableLinePropsStyleRef*>(side->get()))
        return "ref " + std::to_string(ref->ref->idx);
    const auto* line = dynamic_cast<const PZX_ThemeableLineProperty*>(side->get());
    // Member 5 of a line is where its w attribute ends up: w='12700' gives "ln 12700". A line
    // without w has no such member and gives "ln -".
    const auto* w = line->line->members.PrvGet<5>();
    return "ln " + (w ? std::to_string(w->Get()) : std::string("-"));
}

TEST(PptxTableStyleBuilders, RegistryKeepsTheFirstOfExactTexts)
{
    PptXTableStyleHelper registry;
    boost::shared_ptr<PZX_TableStyle> first(new PZX_TableStyle), second(new PZX_TableStyle);
    // Both objects carry the same id, so just their addresses can tell which one the registry
    // kept. The check below compares the pointers.
    first->id = FromUtf8("{A-b}");
    second->id = FromUtf8("{A-b}");
    registry.AppendTableStyle(first);
    registry.AppendTableStyle(second);
    EXPECT_EQ(first, registry.GetTableStyleByGuid(FromUtf8("{A-b}")));
    // Each text differs from {A-b} in one respect: case, missing braces, a space before or after,
    // or nothing at all. A lookup that normalised GUIDs would wrongly find some of them.
    for (const char* other : {"{A-B}", "{a-b}", "A-b", " {A-b}", "{A-b} ", ""})
        EXPECT_FALSE(registry.GetTableStyleByGuid(FromUtf8(other))) << other;
    // The second append was dropped without an exception and without being counted.
    EXPECT_EQ(1u, registry.Count());
}

TEST(PptxTableStyleBuilders, ListRegistrationAndDefault)
{
    // One registry serves the whole test, so the order of the blocks matters: {X} and {Y} from the
    // first part are what the later parts collide with or refer to.
    const boost::shared_ptr<PptXTableStyleHelper> registry(new PptXTableStyleHelper);
    // Two styles with one GUID: both listed, the first found; def names a
    // later style.
    PZX_TableStyleList list;
    // def stands on the root's start tag, ahead of the styles in the text. Finding the third style
    // shows that it is looked up after the styles have been registered.
    ASSERT_EQ(0, ReadPart(List(Style("{X}", "first") + Style("{X}", "second") + Style("{Y}", "later"), "{Y}"), list,
                          registry));
    ASSERT_EQ(3u, list.styles.GetCount());
    EXPECT_EQ("second", ToUtf8(list.styles.Get(1).name));
    // Comparing addresses shows that the registry shares the very object in the list and holds no
    // copy, so a change to one would be seen through the other.
    EXPECT_EQ(&list.styles.Get(0), registry->GetTableStyleByGuid(FromUtf8("{X}")).get());
    const auto* def = dynamic_cast<const PZX_TableStyleId*>(list.def.get());
    ASSERT_NE(nullptr, def);
    EXPECT_EQ(&list.styles.Get(2), def->style.get());

    // A later part's copy of a registered GUID stays in its list, never found;
    // its def finds the first.
    PZX_TableStyleList again;
    // The part defines {Y} itself, yet its def leads to the object in the first list. The lookup
    // goes through the registry, not through the list being read.
    ASSERT_EQ(0, ReadPart(List(Style("{Y}", "redefined"), "{Y}"), again, registry));
    ASSERT_EQ(1u, again.styles.GetCount());
    EXPECT_EQ(&list.styles.Get(2), registry->GetTableStyleByGuid(FromUtf8("{Y}")).get());
    EXPECT_EQ(&list.styles.Get(2), dynamic_cast<const PZX_TableStyleId*>(again.def.get())->style.get());

    // def naming nothing known (or in other case): a reference without style.
    PZX_TableStyleList unknown;
    ASSERT_EQ(0, ReadPart(List("", "{y}"), unknown, registry));
    // def is set even though its lookup found nothing. A null def is what a failed read or an
    // unknown root leaves, as the checks further down show.
    ASSERT_TRUE(unknown.def);
    EXPECT_FALSE(dynamic_cast<const PZX_TableStyleId*>(unknown.def.get())->style);

    // Failures: the style stays listed and is not registered.
    const struct
    {
        const char* what;
        std::string xml;
        // The code ReadPart should return. In these rows 1003 goes with a missing attribute or
        // child, 23559 with a second colour where one is allowed, and 1 with an unreadable value
        // or an unclosed document.
        int code;
        // The count is 1 even for the style without a styleId, so a style joins its list before
        // its own checks are finished.
        unsigned listed;
    } failures[] = {
        {"no def", std::string("<a:tblStyleLst ") + kNs + ">" + Style("{N1}", "n") + "</a:tblStyleLst>", 1003, 1},
        {"no styleId", List("<a:tblStyle styleName='n'/>"), 1003, 1},
        {"no styleName", List("<a:tblStyle styleId='{N2}'/>"), 1003, 1},
        {"b yes", List(Style("{N3}", "n", "<a:wholeTbl><a:tcTxStyle b='yes'/></a:wholeTbl>")), 1, 1},
        {"two colours", List(Style("{N4}", "n", "<a:wholeTbl><a:tcTxStyle><a:schemeClr val='accent1'/>"
                                                "<a:srgbClr val='FF0000'/></a:tcTxStyle></a:wholeTbl>")),
         23559, 1},
        {"fillRef without idx", List(Style("{N5}", "n", "<a:wholeTbl><a:tcStyle><a:fillRef/></a:tcStyle></a:wholeTbl>")),
         1003, 1},
        {"fontRef without idx", List(Style("{N6}", "n", "<a:wholeTbl><a:tcTxStyle><a:fontRef/></a:tcTxStyle>"
                                                        "</a:wholeTbl>")),
         1003, 1},
        {"font without cs", List(Style("{N7}", "n", "<a:wholeTbl><a:tcTxStyle><a:font><a:latin typeface='A'/>"
                                                    "<a:ea typeface=''/></a:font></a:tcTxStyle></a:wholeTbl>")),
         1003, 1},
        {"unclosed", std::string("<a:tblStyleLst ") + kNs + " def='{N8}'><a:tblStyle styleId='{N8}' styleName='n'>"
                                                         "<a:wholeTbl>", 1, 1},
    };
    // The rows share the registry with the blocks above. That is why their ids run from {N1} to
    // {N8}: a repeated id would be dropped as a duplicate and hide whether the failing style had
    // been registered.
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.what);
        // A new list for each row, so the count covers that row's part alone.
        PZX_TableStyleList failed;
        EXPECT_EQ(f.code, ReadPart(f.xml, failed, registry));
        EXPECT_EQ(f.listed, failed.styles.GetCount());
        // def stays null, also in the unclosed row, where it names the style being read.
        EXPECT_FALSE(failed.def);
    }
    // {N1} is left out because its failure belongs to the list and not to the style. The row
    // without a styleId has no id to look up.
    for (const char* id : {"{N2}", "{N3}", "{N4}", "{N5}", "{N6}", "{N7}", "{N8}"})
        EXPECT_FALSE(registry->GetTableStyleByGuid(FromUtf8(id))) << id;
    // A whole style registered before its list failed stays registered.
    EXPECT_TRUE(registry->GetTableStyleByGuid(FromUtf8("{N1}")));

    // A root of another name: an empty list, no error.
    PZX_TableStyleList misspelt;
    EXPECT_EQ(0, ReadPart(std::string("<a:tblStyleList ") + kNs + " def='{X}'>" + Style("{Z}", "z") +
                              "</a:tblStyleList>",
                          misspelt, registry));
    EXPECT_EQ(0u, misspelt.styles.GetCount());
    // {X} is registered, and even an unknown id would have given a reference without a style. A
    // null def therefore shows that the root's attributes were not read at all.
    EXPECT_FALSE(misspelt.def);
    EXPECT_FALSE(registry->GetTableStyleByGuid(FromUtf8("{Z}")));
}

TEST(PptxTableStyleBuilders, PartsAndRepeatedElements)
{
    // All fourteen parts, and a repeated part replacing the earlier.
    std::string all = "<a:tblBg/>";
    // With tblBg these make fourteen. The background has its own getter and is not part of the
    // enum, so the loops over M stop at thirteen.
    for (const char* part : {"wholeTbl", "band1H", "band2H", "band1V", "band2V", "lastCol", "firstCol", "lastRow",
                             "seCell", "swCell", "firstRow", "neCell", "nwCell"})
        all += std::string("<a:") + part + "/>";
    // The first wholeTbl is empty and the second holds a tcStyle. A cell style on the part,
    // checked below, can come just from the second.
    One style(all + "<a:wholeTbl><a:tcStyle/></a:wholeTbl>");
    for (int m = 0; m < 13; ++m)
        EXPECT_NE(nullptr, style->GetPart(M(m))) << m;
    EXPECT_NE(nullptr, style->GetBackground());
    EXPECT_TRUE(style->GetPart(M::wholeTbl)->cell);
    style = One("<a:wholeTbl/>");
    // Stops before 12, the number of wholeTbl itself, the one part this style has.
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(nullptr, style->GetPart(M(m))) << m;
    EXPECT_EQ(nullptr, style->GetBackground());

    // Builds a style around the given tcStyle content and returns text, so nothing points into the
    // local One once it is gone.
    const auto cellFill = [](const std::string& inside) {
        One s("<a:wholeTbl><a:tcStyle>" + inside + "</a:tcStyle></a:wholeTbl>");
        return Fill(s->GetPart(M::wholeTbl)->cell->fill.get());
    };
    const std::string solid = "<a:fill><a:solidFill><a:srgbClr val='0000FF'/></a:solidFill></a:fill>";
    const std::string none = "<a:fill><a:noFill/></a:fill>";
    // fill and fillRef share one slot. A fillRef replaces whatever is there, so idx 2 then 3 gives
    // "ref 3". A fill replaces a reference, but after another fill it is skipped: solid then none
    // stays "solid 255".
    const struct
    {
        std::string inside;
        const char* fill;
    } fills[] = {
        {solid + "<a:fillRef idx='2'/>", "ref 2"},
        {"<a:fillRef idx='2'/>" + solid, "solid 255"},
        {solid + none, "solid 255"},
        {"<a:fillRef idx='2'/><a:fillRef idx='3'/>", "ref 3"},
        {"<a:fill/>", "fill -"},
        {"<a:cell3D><a:bevel/></a:cell3D>", "-"},
    };
    for (const auto& f : fills)
        EXPECT_EQ(f.fill, cellFill(f.inside)) << f.inside;

    // Background: fill and fillRef as in a cell; effects leave no trace.
    style = One("<a:tblBg><a:fillRef idx='1001'><a:schemeClr val='accent2'/></a:fillRef>" + solid +
                "<a:effectRef idx='1'/></a:tblBg>");
    // The reference with idx 1001 came first and was replaced, like the second row of the table
    // above.
    EXPECT_EQ("solid 255", Fill(style->GetBackground()->fill.get()));

    // Borders: a repeated side is skipped, within a side the last stays, a
    // repeated tcBdr replaces the earlier; extLst leaves nothing.
    style = One("<a:wholeTbl><a:tcStyle><a:tcBdr><a:top><a:ln w='1'/></a:top></a:tcBdr><a:tcBdr>"
                "<a:left><a:ln w='12700'/></a:left><a:left><a:ln w='25400'/></a:left>"
                "<a:right><a:ln w='3'/><a:lnRef idx='2'/></a:right><a:bottom><a:lnRef idx='2'/><a:ln w='4'/></a:bottom>"
                "<a:tl2br><a:lnRef idx='1'/></a:tl2br><a:extLst><a:ext uri='x'/></a:extLst></a:tcBdr>"
                "</a:tcStyle></a:wholeTbl>");
    // A reference into the current style; it must not be used once style is assigned again below.
    const PZX_TableCellBorderStyle& border = *style->GetPart(M::wholeTbl)->cell->border;
    // Slot 3 is the left side, and the second left with 25400 was skipped. Inside one side the
    // rule is the reverse: right has ln then lnRef and gives "ref 2", bottom has lnRef then ln and
    // gives "ln 4".
    EXPECT_EQ("ln 12700", Side(border.members.PrvGet<3>()));
    EXPECT_EQ("ref 2", Side(border.members.PrvGet<4>()));
    EXPECT_EQ("ln 4", Side(border.members.PrvGet<0>()));
    // The second tcBdr names left, right, bottom and tl2br. The top of width 1 in the first tcBdr
    // is not merged in, so this slot is empty.
    EXPECT_EQ("-", Side(border.members.PrvGet<6>()));
    EXPECT_EQ("ref 1", Side(border.members.PrvGet<5>()));
    EXPECT_EQ("-", Side(border.members.PrvGet<7>()));

    // Text: on/off/def, a later tcTxStyle replaces, font and fontRef replace
    // each other, the colour optional.
    style = One("<a:firstRow><a:tcTxStyle i='on'/><a:tcTxStyle b='on'/></a:firstRow>"
                "<a:lastRow><a:tcTxStyle b='off' i='def'><a:fontRef idx='major'><a:prstClr val='black'/></a:fontRef>"
                "<a:font><a:latin typeface='L'/><a:ea typeface=''/><a:cs typeface=''/></a:font>"
                "<a:schemeClr val='accent3'/><a:extLst/></a:tcTxStyle></a:lastRow>"
                "<a:lastCol><a:tcTxStyle><a:font><a:latin typeface='L'/><a:ea typeface=''/><a:cs typeface=''/>"
                "</a:font><a:fontRef idx='none'/></a:tcTxStyle></a:lastCol>");
    const PZX_TableStyleTextStyle& first = *style->GetPart(M::firstRow)->text;
    ASSERT_TRUE(first.b.IsSet());
    EXPECT_EQ(PZX_TableStyleTextStyle::on, first.b.Get());
    // The first tcTxStyle had i='on' and the second just b='on'. An unset i shows that the later
    // element replaces the whole text style and does not add to it.
    EXPECT_FALSE(first.i.IsSet());
    EXPECT_FALSE(first.color);
    EXPECT_FALSE(first.font);
    const PZX_TableStyleTextStyle& last = *style->GetPart(M::lastRow)->text;
    EXPECT_EQ(PZX_TableStyleTextStyle::off, last.b.Get());
    // def is a stored value, different from an absent attribute, which leaves the member unset as
    // for i in the first row.
    EXPECT_EQ(PZX_TableStyleTextStyle::def, last.i.Get());
    // The fontRef came first and was replaced by the font, along with the black colour nested in
    // it.
    const auto* collection = dynamic_cast<const PZX_ThemeableFontCollection*>(last.font.get());
    ASSERT_NE(nullptr, collection);
    EXPECT_EQ("L", ToUtf8(collection->font->latin.typeface));
    // accent3 is the direct child of tcTxStyle. The colour inside the fontRef belongs to that
    // reference and does not count as a second colour here.
    const auto* scheme = dynamic_cast<const PZX_SchemeColor*>(last.color.get());
    ASSERT_NE(nullptr, scheme);
    EXPECT_EQ(PZX_SchemeColor::accent3, scheme->val);
    const auto* reference = dynamic_cast<const PZX_ThemeableFontRef*>(style->GetPart(M::lastCol)->text->font.get());
    ASSERT_NE(nullptr, reference);
    EXPECT_EQ(ST_FontCollectionIndexVal::none, reference->ref->idx);
    // A font reference may come without a colour, but not without idx, as the {N6} row shows.
    EXPECT_FALSE(reference->ref->color);
}

// The predefined styles read from memory through the builders: 74 in order,
// each registered, the default Themed Style 1 - Accent 1, and the facts of
// their families.
TEST(PptxTableStyleBuilders, PredefinedStyles)
{
    const boost::shared_ptr<PptXTableStyleHelper> registry(new PptXTableStyleHelper);
    PptXTableStyleArchive archive(registry);
    ProgressDivisor divisor = {nullptr, 1, 0, 1};
    const boost::shared_ptr<PZX_TableStyleList> list = archive.Read(divisor);
    // An ASSERT, since the checks below go straight to entry 73.
    ASSERT_EQ(74u, list->styles.GetCount());
    // The registry drops repeated ids, so 74 registered out of 74 listed also proves that no two
    // predefined styles share an id.
    EXPECT_EQ(74u, registry->Count());
    const auto* def = dynamic_cast<const PZX_TableStyleId*>(list->def.get());
    ASSERT_TRUE(def && def->style);
    EXPECT_EQ("{3C2FFA5D-87B4-456A-9821-1D502468CF0F}", ToUtf8(def->style->id));
    EXPECT_EQ("Themed Style 1 - Accent 1", ToUtf8(def->style->name));
    EXPECT_EQ("No Style, No Grid", ToUtf8(list->styles.Get(0).name));
    EXPECT_EQ("Dark Style 2 - Accent 5/Accent 6", ToUtf8(list->styles.Get(73).name));
    EXPECT_EQ("{46F890A9-2807-4EBB-B81D-B2AA78EC7F39}", ToUtf8(list->styles.Get(73).id));

    // Cuts the name at the first " - ": "Dark Style 2 - Accent 5/Accent 6" gives "Dark Style 2".
    // Without a dash find returns npos and substr keeps the whole name, so the plain variant falls
    // into the same family.
    const auto family = [](const PZX_TableStyle& s) {
        const std::string name = ToUtf8(s.name);
        return name.substr(0, name.find(" - "));
    };
    for (unsigned i = 0; i < list->styles.GetCount(); ++i)
    {
        const PZX_TableStyle& s = list->styles.Get(i);
        const std::string f = family(s);
        SCOPED_TRACE(ToUtf8(s.name));
        EXPECT_EQ(&s, registry->GetTableStyleByGuid(s.id).get());
        // Compared as two booleans, so the check works both ways: a Themed style must have a
        // background and any other style must have none.
        EXPECT_EQ(f.compare(0, 6, "Themed") == 0, s.GetBackground() != nullptr);
        // Three families have the two bottom corners. Of these Medium Style 3 has no neCell, and
        // Dark Style 1 alone has nwCell as well.
        const bool corners = f == "Themed Style 2" || f == "Medium Style 3" || f == "Dark Style 1";
        EXPECT_EQ(corners, s.GetPart(M::seCell) != nullptr);
        EXPECT_EQ(corners, s.GetPart(M::swCell) != nullptr);
        EXPECT_EQ(f == "Themed Style 2" || f == "Dark Style 1", s.GetPart(M::neCell) != nullptr);
        EXPECT_EQ(f == "Dark Style 1", s.GetPart(M::nwCell) != nullptr);
        // Every part but the background has a cell style with a border.
        for (int m = 0; m < 13; ++m)
            if (const PZX_TablePartStyle* part = s.GetPart(M(m)))
            {
                // An ASSERT, because the next line reads through the cell. Parts the style lacks
                // were skipped by the if.
                ASSERT_TRUE(part->cell) << m;
                EXPECT_TRUE(part->cell->border) << m;
            }
    }
    // Medium Style 3: the plain variant's whole-table font reference has no
    // colour, the accent variants' the black scRGB one.
    const auto wholeFont = [&](const char* id) {
        const PZX_TableStyleTextStyle& text = *registry->GetTableStyleByGuid(FromUtf8(id))->GetPart(M::wholeTbl)->text;
        // A cast to a reference throws std::bad_cast when the font is of another kind, so a wrong
        // type fails the test at once and no null is read.
        return dynamic_cast<const PZX_ThemeableFontRef&>(*text.font).ref;
    };
    EXPECT_FALSE(wholeFont("{8EC20E35-A176-4012-BC5E-935CFFF8708E}")->color);
    EXPECT_NE(nullptr,
              dynamic_cast<const PZX_RgbColorPercentage*>(wholeFont("{6E25E649-3F16-4E02-A733-19D2CDBF48F0}")->color.get()));
    EXPECT_NE(nullptr,
              dynamic_cast<const PZX_PresetColor*>(wholeFont("{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}")->color.get()));
    // An empty tcBdr still gives a part with a cell style and an empty border.
    const PZX_TablePartStyle* band2H =
        registry->GetTableStyleByGuid(FromUtf8("{3C2FFA5D-87B4-456A-9821-1D502468CF0F}"))->GetPart(M::band2H);
    // The operands are tested from left to right, so a missing part ends the check before its cell
    // is touched.
    ASSERT_TRUE(band2H && band2H->cell && band2H->cell->border);
    EXPECT_FALSE(band2H->text);
    EXPECT_FALSE(band2H->cell->fill);
    const PZX_TableCellBorderStyle& empty = *band2H->cell->border;
    // The slots are written out one by one because PrvGet takes its number as a template argument,
    // which a loop variable cannot supply.
    for (const PZX_TableCellBorderStyle::Side* side :
         {empty.members.PrvGet<0>(), empty.members.PrvGet<1>(), empty.members.PrvGet<2>(), empty.members.PrvGet<3>(),
          empty.members.PrvGet<4>(), empty.members.PrvGet<5>(), empty.members.PrvGet<6>(), empty.members.PrvGet<7>()})
        EXPECT_EQ("-", Side(side));
}

} // namespace pptx_table_style_test
