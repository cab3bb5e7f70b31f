/*
 * Turns a section's properties into a w:sectPr element, and records an earlier state of them as a
 * tracked change. SectionElement merges two sources: the element kept from reading, when the
 * section has one, and the values of the model, which win where both speak. It walks the schema's
 * row table, and at each row writes either a child built from the model or the kept children as
 * they were, so the output stays in schema order. AddSectionChange runs on a finished element,
 * builds the former properties with the same SectionElement and appends them last. Names come from
 * SectionNames, so new nodes take the prefix found in the kept ones.
 */
#include "openxml/docx/export/SectionGenerators.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "formats/word/WrdSectionProperties.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/import/SectionBuilders.h"

#include <initializer_list>
#include <string>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

// The children of w:sectPr in schema order.
const char* const kSectionRows[] = {
    "headerReference", "footerReference", "footnotePr", "endnotePr", "type",    "pgSz",      "pgMar",
    "paperSrc",        "pgBorders",       "lnNumType",  "pgNumType", "cols",    "formProt",  "vAlign",
    "noEndnote",       "titlePg",         "textDirection", "bidi",   "rtlGutter", "docGrid", "printerSettings",
    "sectPrChange",    nullptr};

// Indexed by the model's break value, 0 to 4, so the order is fixed: 2 gives nextPage.
const char* const kBreakNames[] = {"continuous", "nextColumn", "nextPage", "evenPage", "oddPage"};
// Indexed by the model's grid value, 0 to 3; the order must follow those values.
const char* const kGridNames[] = {"default", "linesAndChars", "lines", "snapToChars"};

// SectionNames of the main namespace under the prefix and namespace of like (the
// kept element's, so a part keeps one spelling), "w" by default.
class SectionNames
{
public:
    // The kept node carries no name of its own here, so the spelling is taken from its first child
    // in the main namespace. With no kept node, or no such child, the fallback stays.
    explicit SectionNames(const XmlNode* kept)
    {
        // Built once and shared by all instances; each instance copies it, so changing m_like
        // leaves it alone.
        static const XmlName fallback = make("sectPr");
        m_like = fallback;
        if (kept)
            for (const XmlNode::Child& c : kept->Children())
                if (IsWml(c.first))
                {
                    m_like = c.first;
                    break;
                }
    }
    // Only the local name is taken from the made name; prefix and namespace come from m_like.
    XmlName operator()(const char* local) const
    {
        const XmlName made = make(local);
        return XmlName(m_like.GetPrefix(), made.GetLocalName(), m_like.GetNamespace());
    }

private:
    // Builds the parser's form of a qualified name: namespace, local name and prefix, parted by
    // line feeds. The local name is widened character by character, so it must be ASCII.
    static XmlName make(const char* local)
    {
        std::u16string text = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main\n";
        for (const char* c = local; *c; ++c)
            text += static_cast<char16_t>(*c);
        text += u"\nw";
        return XmlName::FromParser(reinterpret_cast<const unsigned short*>(text.c_str()));
    }
    // Held by value, so the names stay usable after the children they were read from are moved or
    // added to.
    XmlName m_like;
};

// Widens each byte to one character. The cast to unsigned char keeps a byte above 127 from being
// sign-extended.
ORX::zvstring SectionText(const char* ascii)
{
    ORX::zvstring out;
    for (; *ascii; ++ascii)
        out.push_back(static_cast<unsigned char>(*ascii));
    return out;
}

// Decimal text with a minus sign when negative, so a margin of -720 becomes "-720". The 64-bit
// parameter takes signed and unsigned 32-bit values alike.
ORX::zvstring SectionNumber(int64_t value)
{
    return SectionText(std::to_string(value).c_str());
}

// Sets the attribute w:LOCAL, replacing one of that local name the kept
// element had.
void SectionSet(XmlNode& e, const SectionNames& names, const char* local, const ORX::zvstring& value)
{
    // Matching is by local name and main namespace, not by prefix, so a kept attribute is found
    // however it was spelled. Replacing it in place keeps its position and avoids writing the same
    // attribute twice, which XML forbids.
    const XmlName name = names(local);
    for (OfficeOpenXML::Attribute& a : e.Attributes())
        if (a.first.GetLocalName() == name.GetLocalName() && IsWml(a.first))
        {
            a.second = value;
            return;
        }
    e.Attributes().emplace_back(name, value);
}

// An on/off attribute: the kept text while it means the value.
void SectionFlag(XmlNode& e, const SectionNames& names, const char* local, bool value)
{
    const XmlName name = names(local);
    for (OfficeOpenXML::Attribute& a : e.Attributes())
        if (a.first.GetLocalName() == name.GetLocalName() && IsWml(a.first))
        {
            // The spellings of each value (arrays that outlive the loop: an
            // initializer list chosen by a condition would not).
            static const char* const kOn[] = {"true", "on", "1"};
            // Both arrays have three entries and so one type, which lets the conditional in the
            // loop below choose between them without a copy.
            static const char* const kOff[] = {"false", "off", "0"};
            bool same = false;
            for (const char* text : value ? kOn : kOff)
                same = same || TextIs(a.second, text);
            // A kept "on" stays "on" while the value is true; once the value is false it becomes
            // "0".
            if (!same)
                a.second = SectionText(value ? "1" : "0");
            return;
        }
    e.Attributes().emplace_back(name, SectionText(value ? "1" : "0"));
}

} // namespace

// Expects the properties to have their underlying object, since it is dereferenced without a test.
// Only the first kept node is used. Attributes of the kept element are copied over, and its
// children are then sorted into rows before anything is written.
NamedNode SectionElement(const SC_SectionProperties& properties)
{
    const XmlNode* kept = properties.XmlNodes().empty() ? nullptr : &properties.XmlNodes().front();
    const SectionNames names(kept);
    const WrdSectionProperties& w = *properties.getVeltrixObject();
    NamedNode out(names("sectPr"), XmlNode());
    XmlNode& e = out.second;
    if (kept)
        e.Attributes() = kept->Attributes();

    // Each kept child with the row of the schema it stands at: its own
    // (known), or for one the schema does not know the row of the known
    // child before it.
    struct KeptSectionChild
    {
        int row;
        bool known;
        // Points into the kept node, which must stay unchanged until the element is complete.
        const XmlNode::Child* child;
    };
    std::vector<KeptSectionChild> children;
    // Stays -1 until a known child is met, so unknown children at the very start get a row of
    // their own before the table.
    int row = -1;
    if (kept)
        for (const XmlNode::Child& c : kept->Children())
        {
            bool known = false;
            if (IsWml(c.first))
                for (int r = 0; kSectionRows[r]; ++r)
                    if (c.first.GetLocalName() == LocalNameCode(kSectionRows[r]))
                    {
                        // Header and footer references are one group, in
                        // the order read.
                        row = r == 1 ? 0 : r;
                        known = true;
                        break;
                    }
            children.push_back(KeptSectionChild{row, known, &c});
        }
    // The first known kept child of the row, or null. Where a row is rebuilt from the model,
    // further kept children of the same row are not written.
    const auto keptChild = [&](int r) -> const XmlNode* {
        for (const KeptSectionChild& c : children)
            if (c.known && c.row == r)
                return &c.child->second;
        return nullptr;
    };
    // Writes the row from the model and returns true, or returns false with nothing added, which
    // tells the loop below to copy the kept children instead. Rows tested with !kept are built
    // only when there is no kept element; otherwise they fall to the last branch and the kept
    // child passes through.
    const auto modelled = [&](int r) -> bool {
        const char* local = kSectionRows[r];
        XmlNode child;
        // Starting from a copy lets attributes and children that the model does not set survive,
        // such as the w:col elements of a kept w:cols.
        if (const XmlNode* k = keptChild(r))
            child = *k;
        const std::string name(local);
        if (name == "type")
        {
            const int32_t kind = properties.getBreak();
            // A value outside 0 to 4 is written as continuous, which also keeps the index inside
            // the table.
            SectionSet(child, names, "val", SectionText(kBreakNames[kind >= 0 && kind <= 4 ? kind : 0]));
        }
        else if (name == "pgSz")
        {
            SectionSet(child, names, "w", SectionNumber(properties.getPageWidth()));
            SectionSet(child, names, "h", SectionNumber(properties.getPageHeight()));
            // Only the value 2 means landscape; anything else is written as portrait.
            SectionSet(child, names, "orient", SectionText(properties.getPageOrientation() == 2 ? "landscape" : "portrait"));
        }
        else if (name == "pgMar")
        {
            SectionSet(child, names, "top", SectionNumber(properties.getTopMargin()));
            SectionSet(child, names, "right", SectionNumber(properties.getRightMargin()));
            SectionSet(child, names, "bottom", SectionNumber(properties.getBottomMargin()));
            SectionSet(child, names, "left", SectionNumber(properties.getLeftMargin()));
            SectionSet(child, names, "header", SectionNumber(properties.getTopPositionOfHeader()));
            SectionSet(child, names, "footer", SectionNumber(properties.getBottomPositionOfFooter()));
            SectionSet(child, names, "gutter", SectionNumber(properties.getGutterWidth()));
        }
        else if (name == "cols")
        {
            SectionFlag(child, names, "equalWidth", properties.getEvenlySpaced());
            SectionSet(child, names, "space", SectionNumber(properties.getDistanceBetweenColumns()));
            // The model stores one less than the count: a stored 1 is written as two columns. The
            // cast comes first so that the sum is made in 32 bits.
            SectionSet(child, names, "num", SectionNumber(static_cast<int32_t>(properties.getNumberOfColumnsMinusOne()) + 1));
            // Without an override the kept w:sep, if there is one, is left as it stands.
            if (w.isLineBetweenColumnsOverridden())
                SectionFlag(child, names, "sep", w.getLineBetweenColumns() != 0);
            // A section of another source: the widths of columns not evenly
            // spaced, each with the space after it.
            if (!kept && !properties.getEvenlySpaced())
            {
                const int32_t count = static_cast<int32_t>(properties.getNumberOfColumnsMinusOne()) + 1;
                // Bounded by the count and by the last column the properties can hold, and ended
                // at the first column with no width of its own.
                for (int32_t c = 0; c < count && c <= static_cast<int32_t>(WrdSectionProperties::kLastColumn); ++c)
                {
                    const unsigned char at = static_cast<unsigned char>(c);
                    if (!w.isColumnWidthSpacingOverridden(at))
                        break;
                    XmlNode column;
                    SectionSet(column, names, "w", SectionNumber(w.getColumnWidthSpacing(at)));
                    // The last column has no space after it: of three columns, 0 and 1 get one. A
                    // column without its own gap takes the section's common distance.
                    if (c + 1 < count)
                        SectionSet(column, names, "space", SectionNumber(w.isColumnGapOverridden(at)
                                                                             ? w.getColumnGap(at)
                                                                             : properties.getDistanceBetweenColumns()));
                    child.Children().emplace_back(names("col"), std::move(column));
                }
            }
        }
        else if (name == "pgNumType" && !kept)
        {
            // The page numbers' format and where they restart.
            const int32_t format = properties.getNumberFormat();
            const bool restart = properties.getPageNumberRestart();
            if (format == 0 && !restart)
                return false;
            // The table ends with a null name. Format 0 skips the search, so no w:fmt is written
            // for it.
            for (const PageNumberFormat* f = kPageNumberFormats; format != 0 && f->name; ++f)
                if (f->number == format)
                {
                    SectionSet(child, names, "fmt", SectionText(f->name));
                    break;
                }
            if (restart)
                SectionSet(child, names, "start", SectionNumber(properties.getPageNumberStart()));
        }
        else if (name == "pgBorders" && !kept)
        {
            // The lines around the page: each side's line as a paragraph's,
            // on which pages, behind the text or not, and whether their
            // distance is taken from the page's edge.
            const struct
            {
                const char* side;
                bool set;
                const WrdBorder& border;
            } sides[] = {{"top", w.isTopBorderOverridden(), w.getTopBorder()},
                         {"left", w.isLeftBorderOverridden(), w.getLeftBorder()},
                         {"bottom", w.isBottomBorderOverridden(), w.getBottomBorder()},
                         {"right", w.isRightBorderOverridden(), w.getRightBorder()}};
            // The sides are listed in the order the schema wants for the children of w:pgBorders.
            for (const auto& s : sides)
            {
                if (!s.set || s.border.borderType == 0 || s.border.borderType == WrdBorder::kNilBorder)
                    continue;
                XmlNode line = WriteBorderLine(SC_Border(s.border));
                line.Attributes().emplace_back(names("space"), SectionNumber(s.border.space));
                child.Children().emplace_back(names(s.side), std::move(line));
            }
            // Every side was unset or without a line, so no w:pgBorders is written.
            if (child.Children().empty())
                return false;
            static const char* const kPages[] = {"allPages", "firstPage", "notFirstPage"};
            const int32_t pages = w.getPageBorderApplyTo();
            // 0 means all pages, which is the default when the attribute is absent.
            if (pages == 1 || pages == 2)
                SectionSet(child, names, "display", SectionText(kPages[pages]));
            if (w.getPageBorderDepth() == 1)
                SectionSet(child, names, "zOrder", SectionText("back"));
            if (w.getPageBorderOffsetFrom() == 1)
                SectionSet(child, names, "offsetFrom", SectionText("page"));
        }
        else if (name == "lnNumType" && !kept)
        {
            // Line numbers: every how many lines, from what number, how far
            // from the text, and where they start again.
            static const char* const kRestarts[] = {"newPage", "newSection", "continuous"};
            // Counting by 0 means the lines are not numbered, so no element is written.
            if (!w.getLineNumberingCountBy())
                return false;
            SectionSet(child, names, "countBy", SectionNumber(w.getLineNumberingCountBy()));
            if (w.getLineNumberStart())
                SectionSet(child, names, "start", SectionNumber(w.getLineNumberStart()));
            if (w.getLineNumberDistance() > 0)
                SectionSet(child, names, "distance", SectionNumber(w.getLineNumberDistance()));
            const int32_t restart = w.getLineNumberingRestart();
            // A value outside 0 to 2 falls back to newPage.
            SectionSet(child, names, "restart", SectionText(kRestarts[restart >= 0 && restart <= 2 ? restart : 0]));
        }
        else if (name == "vAlign" && !kept)
        {
            // The text's place on the page between the margins.
            static const char* const kPlaces[] = {"top", "center", "both", "bottom"};
            const int32_t place = w.getVerticalJustification();
            // 0 is top, the default, and needs no element; 1 gives center, 2 both and 3 bottom.
            if (place <= 0 || place > 3)
                return false;
            SectionSet(child, names, "val", SectionText(kPlaces[place]));
        }
        else if (name == "docGrid")
        {
            const int32_t grid = properties.getGridDescriptor();
            // Written with or without a kept element; a value outside 0 to 3 becomes default.
            SectionSet(child, names, "type", SectionText(kGridNames[grid >= 0 && grid <= 3 ? grid : 0]));
            SectionSet(child, names, "linePitch", SectionNumber(properties.getLinePitch()));
            SectionSet(child, names, "charSpace", SectionNumber(properties.getCharacterGridUnit()));
        }
        else if (name == "titlePg" && !kept)
        {
            // A section of another source: its first page's own header
            // and footer.
            if (!properties.getTitlePage())
                return false;
        }
        else if (name == "bidi" && !kept)
        {
            // A section of another source laid out right to left.
            if (!w.getBiDi())
                return false;
        }
        else
            return false;
        // Reached by each branch that did not return. For w:titlePg and w:bidi the child is empty,
        // since the element's presence alone turns the setting on.
        e.Children().emplace_back(names(local), std::move(child));
        return true;
    };
    // Unknown children follow everything known of their row. If the kept order was header, X,
    // footer, then X is written after the footer.
    const auto unknownAfter = [&](int r) {
        for (const KeptSectionChild& c : children)
            if (c.row == r && !c.known)
                e.Children().push_back(*c.child);
    };
    unknownAfter(-1);
    for (int r = 0; kSectionRows[r]; ++r)
    {
        if (!modelled(r))
            for (const KeptSectionChild& c : children)
                if (c.row == r && c.known)
                    e.Children().push_back(*c.child);
        // Runs whether the row was rebuilt, copied or left out, so an unknown child is not lost
        // with its neighbour.
        unknownAfter(r);
    }
    return out;
}

// Call it on a section element already complete: w:sectPrChange is the last row of the schema and
// is appended at the end.
void AddSectionChange(NamedNode& section, const SC_SectionProperties& former, int id, const ORX::zvstring& author,
                      const ORX::zvstring& date)
{
    const SectionNames names(&section.second);
    XmlNode change;
    SectionSet(change, names, "id", SectionNumber(id));
    if (!author.empty())
        SectionSet(change, names, "author", author);
    if (!date.empty())
        SectionSet(change, names, "date", date);
    NamedNode before = SectionElement(former);
    // The name SectionElement gave the former element is dropped and replaced by one in this
    // section's spelling; its content is moved in as it is.
    change.Children().emplace_back(names("sectPr"), std::move(before.second));
    section.second.Children().emplace_back(names("sectPrChange"), std::move(change));
}

} } // namespace ORX::ZavOFilter
