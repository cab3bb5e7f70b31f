/*
 * Fits XML children kept from a source document in among the properties a writer produces itself,
 * so that they come out in schema order. Layout gives each kept child a row number, an index into
 * a list of property names, and sorts by it. Next then hands the children out through a cursor
 * that only moves forward, so rows have to be asked for in ascending order. NextRow looks ahead
 * without moving the cursor, and Covers tells which modelled properties the kept children already
 * supply.
 */
#include "openxml/docx/export/KeptChildren.h"

#include "engines/wordprocessing/model/SC_KeptXml.h"
#include "openxml/docx/KeptXml.h"

#include <algorithm>

namespace ORX { namespace ZavOFilter {

// A name's index here is its row number, so inserting or moving a name shifts the rows after it.
// The closing null ends the scan in Layout.
const char* const kParagraphPropertyRows[] = {
    "pStyle",       "keepNext",        "keepLines",     "pageBreakBefore", "framePr",         "widowControl",
    "numPr",        "suppressLineNumbers", "pBdr",      "shd",             "tabs",            "suppressAutoHyphens",
    "kinsoku",      "wordWrap",        "overflowPunct", "topLinePunct",    "autoSpaceDE",     "autoSpaceDN",
    "bidi",         "adjustRightInd",  "snapToGrid",    "spacing",         "ind",             "contextualSpacing",
    "mirrorIndents", "suppressOverlap", "jc",           "textDirection",   "textAlignment",   "textboxTightWrap",
    "outlineLvl",   "divId",           "cnfStyle",      "rPr",             "sectPr",          "pPrChange",
    nullptr};

// Some names stand in both lists at different rows: spacing is 19 here and 21 for paragraphs, so a
// row has meaning only with its own list.
const char* const kRunPropertyRows[] = {
    "rStyle",  "rFonts",   "b",          "bCs",       "i",        "iCs",     "caps",     "smallCaps",
    "strike",  "dstrike",  "outline",    "shadow",    "emboss",   "imprint", "noProof",  "snapToGrid",
    "vanish",  "webHidden", "color",     "spacing",   "w",        "kern",    "position", "sz",
    "szCs",    "highlight", "u",         "effect",    "bdr",      "shd",     "fitText",  "vertAlign",
    "rtl",     "cs",       "em",         "lang",      "eastAsianLayout", "specVanish", "oMath", "rPrChange",
    nullptr};

// The layout stores pointers to kept's children, so kept has to outlive it unchanged.
std::shared_ptr<const KeptLayout> KeptChildren::Layout(const SCEngine::SC_KeptXml& kept, const char* const* rows,
                                                       const std::function<bool(unsigned int)>& modelled,
                                                       const std::function<bool(unsigned int)>& same)
{
    static const std::shared_ptr<const KeptLayout> none = std::make_shared<KeptLayout>();
    if (kept.Children().empty())
        return none;
    std::shared_ptr<KeptLayout> layout = std::make_shared<KeptLayout>();
    std::vector<std::pair<int, const OfficeOpenXML::NamedNode*>>& children = layout->children;
    const auto codesOf = [](const char* const* names) {
        std::vector<unsigned int> out;
        for (const char* const* r = names; *r; ++r)
            out.push_back(LocalNameCode(*r));
        return out;
    };
    // The codes of the two standard lists are worked out once, on first use.
    static const std::vector<unsigned int> paragraphCodes = codesOf(kParagraphPropertyRows);
    static const std::vector<unsigned int> runCodes = codesOf(kRunPropertyRows);
    std::vector<unsigned int> own;
    // The list is recognised by its address, so an equal array elsewhere gets codes of its own on
    // each call.
    const std::vector<unsigned int>* known =
        rows == kParagraphPropertyRows ? &paragraphCodes : rows == kRunPropertyRows ? &runCodes : nullptr;
    if (!known)
        own = codesOf(rows);
    const std::vector<unsigned int>& codes = known ? *known : own;
    int last = -1;
    for (const OfficeOpenXML::NamedNode& c : kept.Children())
    {
        int row = -1;
        if (IsWml(c.first))
        {
            const auto found = std::find(codes.begin(), codes.end(), c.first.GetLocalName());
            if (found != codes.end())
                row = static_cast<int>(found - codes.begin());
        }
        // A child the model also holds is kept only while same agrees, and is then recorded as
        // covered. Otherwise it is dropped before last is updated, so an unknown child after it
        // attaches to the known one before.
        if (row >= 0 && modelled(c.first.GetLocalName()))
        {
            if (!same(c.first.GetLocalName()))
                continue;
            layout->covered.push_back(c.first.GetLocalName());
        }
        // With paragraph rows, keepNext (1), an unknown child and spacing (21) are placed at 0, 1
        // and 20. Unknown children ahead of any known one get -1.
        if (row >= 0)
            last = row;
        // Before a known row, or after the known child it followed.
        children.emplace_back(row >= 0 ? row - 1 : last, &c);
    }
    // The sort has to be stable: an unknown child after keepNext and a following keepLines both
    // have row 1 and must stay in that order.
    std::stable_sort(children.begin(), children.end(),
                     [](const std::pair<int, const OfficeOpenXML::NamedNode*>& a,
                        const std::pair<int, const OfficeOpenXML::NamedNode*>& b) { return a.first < b.first; });
    return layout;
}

// Returns one child per call, so a row is asked for again until null comes back. Children of lower
// rows not yet taken are passed over for good.
const OfficeOpenXML::NamedNode* KeptChildren::Next(int row)
{
    const std::vector<std::pair<int, const OfficeOpenXML::NamedNode*>>& children = m_layout->children;
    while (m_at < children.size() && children[m_at].first < row)
        ++m_at;
    if (m_at < children.size() && children[m_at].first == row)
        return children[m_at++].second;
    return nullptr;
}

int KeptChildren::NextRow(int row) const
{
    const std::vector<std::pair<int, const OfficeOpenXML::NamedNode*>>& children = m_layout->children;
    // The children are sorted, so the first match from the cursor on is the nearest row still to
    // come.
    for (size_t at = m_at; at < children.size(); ++at)
        if (children[at].first >= row)
            return children[at].first;
    return OfficeOpenXML::GeneratorBase::kNoUnknownRow;
}

bool KeptChildren::Covers(unsigned int local) const
{
    const std::vector<unsigned int>& covered = m_layout->covered;
    return std::find(covered.begin(), covered.end(), local) != covered.end();
}

} } // namespace ORX::ZavOFilter
