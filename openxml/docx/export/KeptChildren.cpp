#include "openxml/docx/export/KeptChildren.h"

#include "engines/wordprocessing/model/SC_KeptXml.h"
#include "openxml/docx/KeptXml.h"

#include <algorithm>

namespace ORX { namespace ZavOFilter {

const char* const kParagraphPropertyRows[] = {
    "pStyle",       "keepNext",        "keepLines",     "pageBreakBefore", "framePr",         "widowControl",
    "numPr",        "suppressLineNumbers", "pBdr",      "shd",             "tabs",            "suppressAutoHyphens",
    "kinsoku",      "wordWrap",        "overflowPunct", "topLinePunct",    "autoSpaceDE",     "autoSpaceDN",
    "bidi",         "adjustRightInd",  "snapToGrid",    "spacing",         "ind",             "contextualSpacing",
    "mirrorIndents", "suppressOverlap", "jc",           "textDirection",   "textAlignment",   "textboxTightWrap",
    "outlineLvl",   "divId",           "cnfStyle",      "rPr",             "sectPr",          "pPrChange",
    nullptr};

const char* const kRunPropertyRows[] = {
    "rStyle",  "rFonts",   "b",          "bCs",       "i",        "iCs",     "caps",     "smallCaps",
    "strike",  "dstrike",  "outline",    "shadow",    "emboss",   "imprint", "noProof",  "snapToGrid",
    "vanish",  "webHidden", "color",     "spacing",   "w",        "kern",    "position", "sz",
    "szCs",    "highlight", "u",         "effect",    "bdr",      "shd",     "fitText",  "vertAlign",
    "rtl",     "cs",       "em",         "lang",      "eastAsianLayout", "specVanish", "oMath", "rPrChange",
    nullptr};

KeptChildren::KeptChildren(const SCEngine::SC_KeptXml& kept, const char* const* rows,
                           const std::function<bool(unsigned int)>& modelled,
                           const std::function<bool(unsigned int)>& same)
{
    if (kept.Children().empty())
        return;
    const auto codesOf = [](const char* const* names) {
        std::vector<unsigned int> out;
        for (const char* const* r = names; *r; ++r)
            out.push_back(LocalNameCode(*r));
        return out;
    };
    static const std::vector<unsigned int> paragraphCodes = codesOf(kParagraphPropertyRows);
    static const std::vector<unsigned int> runCodes = codesOf(kRunPropertyRows);
    std::vector<unsigned int> own;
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
        if (row >= 0 && modelled(c.first.GetLocalName()))
        {
            if (!same(c.first.GetLocalName()))
                continue;
            m_covered.push_back(c.first.GetLocalName());
        }
        if (row >= 0)
            last = row;
        // Before a known row, or after the known child it followed.
        m_children.emplace_back(row >= 0 ? row - 1 : last, &c);
    }
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const std::pair<int, const OfficeOpenXML::NamedNode*>& a,
                        const std::pair<int, const OfficeOpenXML::NamedNode*>& b) { return a.first < b.first; });
}

const OfficeOpenXML::NamedNode* KeptChildren::Next(int row)
{
    while (m_at < m_children.size() && m_children[m_at].first < row)
        ++m_at;
    if (m_at < m_children.size() && m_children[m_at].first == row)
        return m_children[m_at++].second;
    return nullptr;
}

bool KeptChildren::Covers(unsigned int local) const
{
    return std::find(m_covered.begin(), m_covered.end(), local) != m_covered.end();
}

} } // namespace ORX::ZavOFilter
