/*
 * Turns Word property sets into one-line listings. The four public functions, for character,
 * paragraph, table and section properties, share one pattern: take the set's override flags, start
 * an Items with the caller's prefix, add the properties that need a format of their own, and let a
 * property-list macro add the plain numeric ones. An override flag decides whether a property
 * shows, except for a few where a length or count decides. File-local helpers turn colours, dates,
 * borders and shadings into values. No state outlives a call, and the property sets are only read.
 */
#include "tools/zelvane/WordPropertyText.h"

#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdAutoNumberListDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDropCap.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdNumberRevisionMarkData.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTabDescriptor.h"
#include "formats/word/WrdTableAutoformatLookSpecifier.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "formats/word/WrdTableProperties.h"
#include "tools/zelvane/PropertyText.h"

#include <cstdio>

namespace zelvane {

namespace {

// Builds one listing line. With prefix "rev.", add("Color", "auto") and then add("Border.type",
// "1") give "rev.Color=auto rev.Border.type=1". Values go in as they come, so a caller that wants
// quotes puts them in itself.
class Items
{
public:
    explicit Items(const std::string& prefix) : m_prefix(prefix) {}
    // The name's characters are copied before add returns, so callers may pass c_str() of a
    // temporary string, which lives until the end of the calling statement.
    void add(const char* name, const std::string& value)
    {
        if (!m_text.empty())
            m_text += ' ';
        m_text += m_prefix;
        m_text += name;
        m_text += '=';
        m_text += value;
    }
    // Refers to the member itself. The functions below return std::string by value, which copies
    // the text before their local Items is destroyed.
    const std::string& text() const { return m_text; }

private:
    std::string m_prefix;
    std::string m_text;
};

std::string colourText(const CsColour& c)
{
    // Zero alpha means the automatic colour, whatever red, green and blue hold.
    if (c.alpha == 0)
        return "auto";
    // Seven characters and the closing zero fill the buffer exactly. The 0xFF masks keep each part
    // to two digits; a longer part would make snprintf cut the text.
    char s[8];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", c.red & 0xFFu, c.green & 0xFFu, c.blue & 0xFFu);
    return s;
}

// The year is an offset from 1900: year 124, month 3, day 5, 14:07 gives 2024-03-05T14:07. Fields
// are not checked, so a record of zeros shows as 1900-00-00T00:00.
std::string dateText(const WrdDateTime& d)
{
    char s[32];
    std::snprintf(s, sizeof s, "%04u-%02u-%02uT%02u:%02u", 1900u + d.year, d.month, d.dayOfMonth, d.hours,
                  d.minutes);
    return s;
}

// The wide parameter takes integer fields of different sizes, so a char-sized one prints as a
// number and not as a character.
std::string number(long long value)
{
    return std::to_string(value);
}

// Spreads a border over six items, from name.type to name.frame. The character listing keeps the
// default name and the paragraph listing passes one name per side; tables and sections use the
// shorter borderValue instead.
void border(Items& items, const WrdBorder& b, const std::string& name = "Border")
{
    items.add((name + ".type").c_str(), number(b.borderType));
    items.add((name + ".width").c_str(), number(b.lineWidth));
    items.add((name + ".colour").c_str(), colourText(b.colour));
    items.add((name + ".space").c_str(), number(b.space));
    items.add((name + ".shadow").c_str(), number(b.shadow));
    items.add((name + ".frame").c_str(), number(b.frame));
}

void shading(Items& items, const WrdShading& s)
{
    items.add("Shading.pattern", number(s.pattern));
    items.add("Shading.foreground", colourText(s.foregroundColour));
    items.add("Shading.background", colourText(s.backgroundColour));
}

std::string textOf(const CsString& text)
{
    // Without the zero units that pad a text read from a file.
    uint32_t n = text.m_ulCount;
    // Only trailing zeros go: of the units 0x41, 0, 0x42, 0, 0 the first three stay. An empty or
    // all-zero text ends with n at 0, and testing n first keeps n - 1 from wrapping around.
    while (n > 0 && text.m_pBuffer[n - 1] == 0)
        --n;
    return utf16Text(text.m_pBuffer, n);
}

} // namespace

std::string characterPropertiesText(const WrdCharacterProperties& p, const std::string& prefix)
{
    const WrdCharacterProperties::WrdCharacterPropertiesOverridden& f = p.getOverridden();
    Items items(prefix);
    if (f.Color)
        items.add("Color", colourText(p.getColor()));
    if (f.UnderlineColor)
        items.add("UnderlineColor", colourText(p.getUnderlineColor()));
    // No override flag is asked here: a text of at least one unit is shown.
    if (p.getRevisionListNumberText().m_ulCount != 0)
        items.add("RevisionListNumberText", utf16Text(p.getRevisionListNumberText().m_pBuffer,
                                                      p.getRevisionListNumberText().m_ulCount));
    if (f.Shading)
        shading(items, p.getShading());
    if (f.Border)
        border(items, p.getBorder());
    if (f.RevisionPropertiesDateTime)
        items.add("RevisionPropertiesDateTime", dateText(p.getRevisionPropertiesDateTime()));
    // The flag that decides here, IndexToConflictText, has another name than the item it lets
    // through.
    if (f.IndexToConflictText)
        items.add("ConflictDateTime", dateText(p.getConflictDateTime()));
    if (f.RevisionListNumberDateTime)
        items.add("RevisionListNumberDateTime", dateText(p.getRevisionListNumberDateTime()));
    if (f.RevisionEdit)
        items.add("RevisionEdit", dateText(p.getRevisionEdit()));
    if (f.RevisionDelete)
        items.add("RevisionDelete", dateText(p.getRevisionDelete()));
// Expanded for each entry of ZV_WRD_CHP_PROPERTIES. The entry's name serves as the flag, as the
// printed text and, joined to "get", as the getter, so all three must be spelled alike. A property
// added to that list is printed without a change here. The cast lets integers and enums, scoped
// ones too, go through number.
#define ZV_ITEM(kind, type, name, initial)                                                                             \
    if (f.name)                                                                                                        \
        items.add(#name, number(static_cast<long long>(p.get##name())));
    ZV_WRD_CHP_PROPERTIES(ZV_ITEM)
#undef ZV_ITEM
    return items.text();
}

std::string paragraphPropertiesText(const WrdParagraphProperties& p, const std::string& prefix)
{
    const WrdParagraphProperties::WrdParagraphPropertiesOverridden& f = p.getOverridden();
    Items items(prefix);
    if (f.Shading)
        shading(items, p.getShading());
    if (f.LineSpace)
        items.add("LineSpace", number(p.getLineSpace().spacing) + "/" + number(p.getLineSpace().multipleSpacing));
    if (f.DropCap)
        items.add("DropCap", number(p.getDropCap().dropCapType) + "/" + number(p.getDropCap().numberOfLines));
    // kSides, sides and borders are parallel arrays: index i must mean the same side in all three.
    // A side added to one has to be added to the others and to the loop's fixed bound of six.
    static const char* const kSides[] = {"BorderTop", "BorderLeft", "BorderBottom", "BorderRight", "BorderBetween",
                                         "BorderBar"};
    // The comparisons give real bools, as a brace list refuses to narrow an integer flag to bool.
    const bool sides[] = {f.BorderTop != 0, f.BorderLeft != 0, f.BorderBottom != 0, f.BorderRight != 0,
                          f.BorderBetween != 0, f.BorderBar != 0};
    const WrdBorder* borders[] = {&p.getBorderTop(),    &p.getBorderLeft(),    &p.getBorderBottom(),
                                  &p.getBorderRight(), &p.getBorderBetween(), &p.getBorderBar()};
    for (int i = 0; i < 6; ++i)
        if (sides[i])
            border(items, *borders[i], kSides[i]);
    if (f.AutoNumberListDescriptor) {
        const WrdAutoNumberListDescriptor& list = p.getAutoNumberListDescriptor();
        const WrdAutoNumberLevelDescriptor& level = list.getLevelDescriptor();
        items.add("AutoNumber.format", number(level.numberFormat));
        items.add("AutoNumber.startAt", number(level.startAt));
        // The quotes show where the text begins and ends, since it may hold the same spaces that
        // separate items.
        items.add("AutoNumber.text", "\"" + textOf(list.text) + "\"");
    }
    if (f.DttmRevisionMark)
        items.add("DttmRevisionMark", dateText(p.getDttmRevisionMark()));
    if (f.NumberRevisionMarkData) {
        const WrdNumberRevisionMarkData& n = p.getNumberRevisionMarkData();
        items.add("NumberRevisionMark", number(n.numberRevisionMark));
        items.add("NumberRevisionMark.author", number(n.author));
        items.add("NumberRevisionMark.date", dateText(n.getDateTime()));
    }
    if (f.Tabs) {
        // Added stops as position/alignment/leader, deleted ones as position~tolerance.
        std::string added, deleted;
        // Reads at most 64 stops whatever the count says, and none for a zero or negative count.
        // Stops at 720 and 1440 with alignments 0 and 2 and leader 0 give Tabs=720/0/0,1440/2/0.
        for (int16_t i = 0; i < p.getNumberOfTabStopsAdded() && i < 64; ++i) {
            const WrdTabDescriptor& tab = p.getTabDescriptorAdded(i);
            added += (added.empty() ? "" : ",") + number(p.getTabPositionAdded(i)) + "/" + number(tab.alignment) +
                     "/" + number(tab.leader);
        }
        for (int16_t i = 0; i < p.getNumberOfTabStopsDeleted() && i < 64; ++i)
            deleted += (deleted.empty() ? "" : ",") + number(p.getTabPositionDeleted(i)) + "~" +
                       number(p.getTabDeletionTolerance(i));
        // Tabs is printed whenever the flag is set, as "-" when no stop was added, so a set that
        // only deletes stops still shows that it overrides them.
        items.add("Tabs", added.empty() ? "-" : added);
        if (!deleted.empty())
            items.add("TabsDeleted", deleted);
    }
// Same scheme as for characters, over the paragraph list. The #undef after each use lets a later
// function define ZV_ITEM with another body.
#define ZV_ITEM(kind, type, name, initial)                                                                             \
    if (f.name)                                                                                                        \
        items.add(#name, number(static_cast<long long>(p.get##name())));
    ZV_WRD_PAP_PROPERTIES(ZV_ITEM)
#undef ZV_ITEM
    return items.text();
}

namespace {

// Packs a border into one value: type 1, width 4 and the automatic colour give 1/4/auto. Space,
// shadow and frame are left out, unlike in border().
std::string borderValue(const WrdBorder& b)
{
    return number(b.borderType) + "/" + number(b.lineWidth) + "/" + colourText(b.colour);
}

std::string shadingValue(const WrdShading& s)
{
    return number(s.pattern) + "/" + colourText(s.foregroundColour) + "/" + colourText(s.backgroundColour);
}

} // namespace

std::string tablePropertiesText(const WrdTableProperties& t, const std::string& prefix)
{
    const WrdTableProperties::WrdTablePropertiesOverridden& f = t.getOverridden();
    Items items(prefix);
    if (f.TableAutoformatLookSpecifier)
        items.add("Look", number(t.getTableAutoformatLookSpecifier().formatIndex));
    if (f.Shading)
        items.add("Shading", shadingValue(t.getShading()));
    // Keeps each side's name, flag and border in one row, so there are no parallel arrays to hold
    // in step. The row order is the order of the items in the listing.
    struct Side
    {
        const char* name;
        bool given;
        const WrdBorder& border;
    } sides[] = {{"TopBorder", f.TopBorder != 0, t.getTopBorder()},
                 {"LeftBorder", f.LeftBorder != 0, t.getLeftBorder()},
                 {"BottomBorder", f.BottomBorder != 0, t.getBottomBorder()},
                 {"RightBorder", f.RightBorder != 0, t.getRightBorder()},
                 {"InnerHorizontalBorder", f.InnerHorizontalBorder != 0, t.getInnerHorizontalBorder()},
                 {"InnerVerticalBorder", f.InnerVerticalBorder != 0, t.getInnerVerticalBorder()},
                 {"DiagonalDownBorder", f.DiagonalDownBorder != 0, t.getDiagonalDownBorder()},
                 {"DiagonalUpBorder", f.DiagonalUpBorder != 0, t.getDiagonalUpBorder()}};
    for (const Side& side : sides)
        if (side.given)
            items.add(side.name, borderValue(side.border));
    if (f.DttmRevisionMark)
        items.add("DttmRevisionMark", dateText(t.getDttmRevisionMark()));
#define ZV_ITEM(kind, type, name, initial)                                                                             \
    if (f.name)                                                                                                        \
        items.add(#name, number(static_cast<long long>(t.get##name())));
    ZV_WRD_TAP_PROPERTIES(ZV_ITEM)
#undef ZV_ITEM
    if (f.NumberOfCells)
        items.add("NumberOfCells", number(t.getNumberOfCells()));
    // The count decides here, not a flag. Positions 0, 2880 and 5760 give Bounds=0,2880,5760.
    if (t.getNumberOfBoundaries() != 0) {
        std::string bounds;
        for (uint32_t i = 0; i < t.getNumberOfBoundaries(); ++i)
            bounds += (i ? "," : "") + number(t.getPositionOfCell(static_cast<uint16_t>(i)));
        items.add("Bounds", bounds);
    }
    // Each cell's overridden properties as cN.Name=value.
    const uint32_t cells = t.getTableCellDescriptors().m_count;
    // Runs over the cell descriptors the set holds, not up to getNumberOfCells(), which is printed
    // separately above.
    for (uint32_t i = 0; i < cells; ++i) {
        const WrdTableCellDescriptor& c = t.getTableCellDescriptor(static_cast<uint16_t>(i));
        const WrdTableCellDescriptor::WrdTableCellDescriptorOverridden& cf = c.getOverridden();
        // Cells count from 0, so the second cell's top border is c1.TopBorder. The caller's prefix
        // still goes in front of that.
        const std::string cell = "c" + number(i) + ".";
        if (cf.Shading)
            items.add((cell + "Shading").c_str(), shadingValue(c.getShading()));
        struct CellSide
        {
            const char* name;
            bool given;
            const WrdBorder& border;
        } cellSides[] = {{"TopBorder", cf.TopBorder != 0, c.getTopBorder()},
                         {"LeftBorder", cf.LeftBorder != 0, c.getLeftBorder()},
                         {"BottomBorder", cf.BottomBorder != 0, c.getBottomBorder()},
                         {"RightBorder", cf.RightBorder != 0, c.getRightBorder()},
                         {"DiagonalDownBorder", cf.DiagonalDownBorder != 0, c.getDiagonalDownBorder()},
                         {"DiagonalUpBorder", cf.DiagonalUpBorder != 0, c.getDiagonalUpBorder()}};
        for (const CellSide& side : cellSides)
            if (side.given)
                items.add((cell + side.name).c_str(), borderValue(side.border));
// The body uses cf, c and cell of the current pass, so it works only inside this loop. The cell
// list passes no initial value, hence three parameters.
#define ZV_CELL_ITEM(kind, type, name)                                                                                 \
    if (cf.name)                                                                                                       \
        items.add((cell + #name).c_str(), number(static_cast<long long>(c.get##name())));
        ZV_WRD_TC_PROPERTIES(ZV_CELL_ITEM)
#undef ZV_CELL_ITEM
    }
    return items.text();
}

std::string sectionPropertiesText(const WrdSectionProperties& s, const std::string& prefix)
{
    const WrdSectionProperties::WrdSectionPropertiesOverridden& f = s.getOverridden();
    Items items(prefix);
    if (f.TopBorder)
        items.add("TopBorder", borderValue(s.getTopBorder()));
    if (f.LeftBorder)
        items.add("LeftBorder", borderValue(s.getLeftBorder()));
    if (f.BottomBorder)
        items.add("BottomBorder", borderValue(s.getBottomBorder()));
    if (f.RightBorder)
        items.add("RightBorder", borderValue(s.getRightBorder()));
    if (f.RevisionDateTime)
        items.add("RevisionDateTime", dateText(s.getRevisionDateTime()));
// The section list passes type, name and initial value but no kind, so this ZV_ITEM takes three
// parameters where the earlier ones take four.
#define ZV_ITEM(type, name, initial)                                                                                   \
    if (f.name)                                                                                                        \
        items.add(#name, number(static_cast<long long>(s.get##name())));
    ZV_WRD_SEP_PROPERTIES(ZV_ITEM)
#undef ZV_ITEM
    if (f.ColumnWidthSpacing)
        for (const auto& entry : s.getColumnWidths())
            items.add(("ColumnWidth." + number(entry.first)).c_str(), number(entry.second));
    // Gaps have a flag apart from the widths'. In both loops the pair's first member becomes the
    // number in the name: a gap entry of 1 and 720 gives ColumnGap.1=720. An empty container adds
    // nothing, even with its flag set.
    if (f.ColumnGap)
        for (const auto& entry : s.getColumnGaps())
            items.add(("ColumnGap." + number(entry.first)).c_str(), number(entry.second));
    return items.text();
}

} // namespace zelvane
