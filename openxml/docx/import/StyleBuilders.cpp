#include "openxml/docx/import/StyleBuilders.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdBuiltInStyles.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsString.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/docx/import/RunBuilders.h"
#include "openxml/docx/import/TablePropertyBuilders.h"

#include <vector>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

// Indexes from 4095 on end a style chain: a part with more styles keeps the
// first ones.
const uint32_t kStyleLimit = 4094;

const XmlNode* StyleChild(const XmlNode& e, unsigned int local)
{
    for (const XmlNode::Child& c : e.Children())
        if (c.first.GetLocalName() == local && IsWml(c.first))
            return &c.second;
    return nullptr;
}

const ORX::zvstring* StyleValueOf(const XmlNode& e, unsigned int local)
{
    static const unsigned int val = LocalNameCode("val");
    const XmlNode* child = StyleChild(e, local);
    return child ? WmlAttribute(*child, val) : nullptr;
}

void ReadStyleDefaults(Scribent_DOM& document, SC_StyleTable& styles, const XmlNode& defaults)
{
    static const unsigned int rPrDefault = LocalNameCode("rPrDefault"), pPrDefault = LocalNameCode("pPrDefault"),
                              rPr = LocalNameCode("rPr"), pPr = LocalNameCode("pPr");
    WrdStyle& style = styles.getVeltrixObject()->getDefaultStyleReference();
    if (const XmlNode* d = StyleChild(defaults, rPrDefault))
    {
        SC_CharacterProperties read;
        if (const XmlNode* e = StyleChild(*d, rPr))
            ReadRunProperties(document, e->Children(), read, nullptr);
        style.getResolvedCharPropsReference() = *read.getVeltrixObject();
    }
    if (const XmlNode* d = StyleChild(defaults, pPrDefault))
    {
        // The defaults state left justification outright, whatever they set.
        SC_ParagraphProperties read;
        read.SetJustification(0);
        read.getVeltrixObject()->setWidowed(1);
        if (const XmlNode* e = StyleChild(*d, pPr))
            ReadParagraphProperties(e->Children(), read);
        style.getResolvedParaPropsReference() = *read.getVeltrixObject();
    }
}

// The fill a table style's set (its own, or a conditional part's) gives its
// cells (w:tcPr/w:shd), read as a cell's own shading is.
WrdStyle::CellFill ReadCellFill(const XmlNode& e)
{
    static const unsigned int tcPr = LocalNameCode("tcPr");
    WrdStyle::CellFill fill;
    const XmlNode* cell = StyleChild(e, tcPr);
    if (!cell)
        return fill;
    SC_TableProperties row;
    SC_TableCellDescriptor read(new WrdTableCellDescriptor(), 0, true);
    ReadCellProperties(cell->Children(), 0, row, read);
    if (read.IsShadingOverridden())
    {
        fill.set = true;
        fill.shading = read.getVeltrixObject()->getShading();
    }
    return fill;
}

// How many rows and columns a band of a table style covers.
void ReadBandSizes(const XmlNode& tblPr, WrdTableProperties& t)
{
    static const unsigned int rows = LocalNameCode("tblStyleRowBandSize"), columns = LocalNameCode("tblStyleColBandSize"),
                              val = LocalNameCode("val");
    for (const unsigned int name : {rows, columns})
    {
        const XmlNode* size = StyleChild(tblPr, name);
        const ORX::zvstring* v = size ? WmlAttribute(*size, val) : nullptr;
        int64_t n = 0;
        if (!v || !DecimalValue(*v, n) || n <= 0)
            continue;
        const uint8_t held = static_cast<uint8_t>(n > 255 ? 255 : n);
        if (name == rows)
            t.setNumberOfRowsInRowBand(held);
        else
            t.setNumberOfColumnsInColumnBand(held);
    }
}

// The paragraph and run properties of a table style's conditional parts
// (w:tblStylePr: the first row, the first column, the bands, ...), each into
// the style's set of that part; a type named twice keeps the last.
void ReadTableStyleParts(Scribent_DOM& document, const XmlNode& e, WrdStyle& style)
{
    static const unsigned int tblStylePr = LocalNameCode("tblStylePr"), type = LocalNameCode("type"),
                              pPr = LocalNameCode("pPr"), rPr = LocalNameCode("rPr");
    static const struct
    {
        const char* name;
        WrdStyle::TablePartEnums part;
    } kParts[] = {{"wholeTable", WrdStyle::eWholeTable},     {"firstRow", WrdStyle::eFirstRow},
                  {"lastRow", WrdStyle::eLastRow},           {"firstCol", WrdStyle::eFirstColumn},
                  {"lastCol", WrdStyle::eLastColumn},        {"band1Horz", WrdStyle::eOddRowBand},
                  {"band2Horz", WrdStyle::eEvenRowBand},     {"band1Vert", WrdStyle::eOddColumnBand},
                  {"band2Vert", WrdStyle::eEvenColumnBand},  {"neCell", WrdStyle::eTopRightCell},
                  {"nwCell", WrdStyle::eTopLeftCell},        {"seCell", WrdStyle::eBottomRightCell}};
    for (const XmlNode::Child& c : e.Children())
    {
        if (c.first.GetLocalName() != tblStylePr || !IsWml(c.first))
            continue;
        const ORX::zvstring* t = WmlAttribute(c.second, type);
        if (!t)
            continue;
        for (const auto& k : kParts)
        {
            if (!TextIs(*t, k.name))
                continue;
            if (const XmlNode* p = StyleChild(c.second, pPr))
            {
                SC_ParagraphProperties read;
                ReadParagraphProperties(p->Children(), read, &document);
                style.takeParaProps(k.part, read.getVeltrixObject()->clone());
            }
            if (const XmlNode* r = StyleChild(c.second, rPr))
            {
                SC_CharacterProperties read;
                ReadRunProperties(document, r->Children(), read, nullptr);
                style.takeCharProps(k.part, read.getVeltrixObject()->clone());
            }
            style.cellFills[1 + k.part] = ReadCellFill(c.second);
            break;
        }
    }
}

struct PendingLinks
{
    uint32_t index;
    ORX::zvstring basedOn, next;
    bool hasBasedOn = false, hasNext = false;
};

} // namespace

void SetParagraphDefaults(Scribent_DOM& document)
{
    // Widow control is on unless the document's defaults, a style or the
    // paragraph turns it off, as in a .doc: Word writes w:widowControl
    // w:val="0" to turn it off, and LibreOffice keeps two lines together in a
    // file that names it nowhere.
    if (SC_StyleTable* styles = document.GetStyleTable())
    {
        WrdStyle& style = styles->getVeltrixObject()->getDefaultStyleReference();
        style.getPrimaryParaPropsReference().setWidowed(1);
        style.getResolvedParaPropsReference().setWidowed(1);
    }
}

void ReadStyles(Scribent_DOM& document, const XmlNode& root)
{
    static const unsigned int style = LocalNameCode("style"), docDefaults = LocalNameCode("docDefaults"),
                              type = LocalNameCode("type"), styleId = LocalNameCode("styleId"),
                              name = LocalNameCode("name"), basedOn = LocalNameCode("basedOn"),
                              next = LocalNameCode("next"), autoRedefine = LocalNameCode("autoRedefine"),
                              hidden = LocalNameCode("hidden"), rsid = LocalNameCode("rsid"),
                              pPr = LocalNameCode("pPr"), rPr = LocalNameCode("rPr"), val = LocalNameCode("val"),
                              tblPr = LocalNameCode("tblPr"), trPr = LocalNameCode("trPr"),
                              aliases = LocalNameCode("aliases");
    SC_StyleTable* styles = document.GetStyleTable();
    if (!styles)
        return;
    std::vector<PendingLinks> pending;
    // The built-in identifiers a style of the part has taken: a second style
    // of the same name is the user's own.
    std::vector<bool> builtInTaken(WrdBuiltInStyles::kNamedStyles, false);
    for (const XmlNode::Child& c : root.Children())
    {
        if (!IsWml(c.first))
            continue;
        const XmlNode& e = c.second;
        if (c.first.GetLocalName() == docDefaults)
        {
            ReadStyleDefaults(document, *styles, e);
            continue;
        }
        if (c.first.GetLocalName() != style || styles->GetStyleCount() >= kStyleLimit)
            continue;
        uint32_t styleType = WrdStyle::eParagraphStyle;
        if (const ORX::zvstring* t = WmlAttribute(e, type))
        {
            static const char* const kTypes[] = {"paragraph", "character", "table", "numbering"};
            for (uint32_t i = 0; i < 4; ++i)
                if (TextIs(*t, kTypes[i]))
                    styleType = i + 1;
        }
        const ORX::zvstring* n = StyleValueOf(e, name);
        // A built-in style by its name and type keeps its identifier, and the
        // first one of a built-in slot takes that slot in place of the empty
        // style a new sheet has there: a .doc reader sees the document's
        // Normal and headings as the built-in ones.
        int32_t builtIn = n ? WrdBuiltInStyles::identifierOfName(n->c_str(), static_cast<uint32_t>(n->size())) : -1;
        if (builtIn >= 0 && (WrdBuiltInStyles::typeOf(builtIn) != styleType || builtInTaken[size_t(builtIn)]))
            builtIn = -1;
        if (builtIn >= 0)
            builtInTaken[size_t(builtIn)] = true;
        const int32_t slot = WrdBuiltInStyles::slotOf(builtIn);
        const bool inSlot = slot >= 0 && static_cast<uint32_t>(slot) < styles->GetStyleCount();
        ORX::Smart_ptr<SC_Style> s = inSlot ? styles->RenewStyle(static_cast<uint32_t>(slot)) : styles->AddStyle();
        const uint32_t index = inSlot ? static_cast<uint32_t>(slot) : styles->GetStyleCount() - 1u;
        s->setDefined();
        s->SetStyleType(styleType);
        // Without a w:next, the paragraph after one of the style is in it too.
        s->SetNextStyleIndex(index);
        // The paragraph set of a style names the style itself, as a .doc's do.
        if (styleType != WrdStyle::eCharacterStyle)
            s->getVeltrixObject()->getPrimaryParaPropsReference().setParagraphStyleIndex(static_cast<uint16_t>(index));
        s->getVeltrixObject()->builtInIdentifier =
            builtIn >= 0 ? static_cast<uint16_t>(builtIn) : WrdBuiltInStyles::kUserStyle;
        // A second style with an id already used keeps its style, not the id.
        if (const ORX::zvstring* id = WmlAttribute(e, styleId))
            if (styles->GetStyleIdIndex(*id) < 0)
                styles->SetStyleIdIndex(*id, index);
        if (n)
        {
            // A .doc style's name holds its aliases after commas, as Word
            // writes them.
            CsString text;
            text.append(n->c_str(), static_cast<uint32_t>(n->size()));
            const ORX::zvstring* other = StyleValueOf(e, aliases);
            if (other && !other->empty())
            {
                text.append(static_cast<unsigned short>(','));
                text.append(other->c_str(), static_cast<uint32_t>(other->size()));
            }
            s->SetStyleName(text);
        }
        bool on = false;
        if (const XmlNode* a = StyleChild(e, autoRedefine))
            if (OnOffValue(*a, on))
                s->SetAutoRedefine(on);
        if (const XmlNode* h = StyleChild(e, hidden))
            if (OnOffValue(*h, on))
                s->SetHidden(on);
        if (const ORX::zvstring* r = StyleValueOf(e, rsid))
        {
            uint32_t value = 0;
            size_t digits = 0;
            for (unsigned short u : *r)
            {
                const int d = u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10
                                                           : u >= 'a' && u <= 'f' ? u - 'a' + 10 : -1;
                if (d < 0 || ++digits > 8)
                {
                    digits = 0;
                    break;
                }
                value = value * 16 + static_cast<uint32_t>(d);
            }
            if (digits)
                s->SetRsid(static_cast<uint16_t>(value));
        }
        if (const XmlNode* p = StyleChild(e, pPr))
            ReadParagraphProperties(p->Children(), *s->GetParagraphProperties(), &document);
        if (const XmlNode* r = StyleChild(e, rPr))
        {
            ReadRunProperties(document, r->Children(), *s->GetCharacterProperties(), nullptr);
        }
        if (styleType == WrdStyle::eTableStyle)
        {
            s->getVeltrixObject()->cellFills[0] = ReadCellFill(e);
            ReadTableStyleParts(document, e, *s->getVeltrixObject());
        }
        // A table style's whole-table and row properties, read as a table's
        // are, into the style's own set: tables of the style resolve
        // against them (its cell properties and the conditional parts'
        // table and cell properties are not modelled).
        const XmlNode* table = StyleChild(e, tblPr);
        const XmlNode* row = StyleChild(e, trPr);
        if (table || row)
        {
            const ORX::Smart_ptr<SC_TableProperties> t = s->GetTableProperties();
            if (table)
            {
                ReadTableProperties(table->Children(), *t, &document);
                ReadBandSizes(*table, *t->getVeltrixObject());
            }
            if (row)
                ReadRowProperties(row->Children(), *t);
        }
        PendingLinks later;
        later.index = index;
        if (const ORX::zvstring* b = StyleValueOf(e, basedOn))
        {
            later.basedOn = *b;
            later.hasBasedOn = true;
        }
        if (const ORX::zvstring* n = StyleValueOf(e, next))
        {
            later.next = *n;
            later.hasNext = true;
        }
        if (later.hasBasedOn || later.hasNext)
            pending.push_back(later);
        (void)val;
    }

    // A part without a Normal style leaves the paragraphs that name no style
    // to the document defaults alone, as Word and LibreOffice show them: the
    // engine's own Normal keeps its place and name, none of its settings.
    const int32_t normalSlot = WrdBuiltInStyles::slotOf(0);
    if (!builtInTaken[0] && normalSlot >= 0 && static_cast<uint32_t>(normalSlot) < styles->GetStyleCount())
    {
        const uint32_t at = static_cast<uint32_t>(normalSlot);
        const CsString named = styles->GetStyleFromIndex(at)->getVeltrixObject()->name;
        ORX::Smart_ptr<SC_Style> s = styles->RenewStyle(at);
        s->setDefined();
        s->SetStyleType(WrdStyle::eParagraphStyle);
        s->SetNextStyleIndex(at);
        s->getVeltrixObject()->getPrimaryParaPropsReference().setParagraphStyleIndex(static_cast<uint16_t>(at));
        s->getVeltrixObject()->builtInIdentifier = 0;
        s->SetStyleName(named);
    }

    // The links, once every id is known. A based-on style whose own chain
    // leads back to the style would close a cycle: that link is cut.
    std::vector<int32_t> base(styles->GetStyleCount(), -1);
    for (const PendingLinks& p : pending)
    {
        if (p.hasNext)
        {
            const int32_t n = styles->GetStyleIdIndex(p.next);
            if (n >= 0)
                styles->GetStyleFromIndex(p.index)->SetNextStyleIndex(static_cast<uint32_t>(n));
        }
        if (!p.hasBasedOn)
            continue;
        const int32_t b = styles->GetStyleIdIndex(p.basedOn);
        if (b < 0)
            continue;
        bool cycle = false;
        size_t steps = 0;
        for (int32_t at = b; at >= 0 && steps <= base.size(); at = base[static_cast<size_t>(at)], ++steps)
            if (static_cast<uint32_t>(at) == p.index)
            {
                cycle = true;
                break;
            }
        if (cycle)
            continue;
        base[p.index] = b;
        styles->GetStyleFromIndex(p.index)->SetBaseStyleIndex(static_cast<uint32_t>(b));
    }

    // A paragraph style that takes itself out of its base's list keeps the
    // outline level it inherits, stated as its own: a .doc reader such as
    // LibreOffice's drops the inherited level with the list, and a heading
    // of such a style would leave the outline and the tables of contents.
    for (uint32_t i = 0; i < base.size(); ++i)
    {
        WrdParagraphProperties& own = styles->GetStyleFromIndex(i)->getVeltrixObject()->getResolvedParaPropsReference();
        if (!own.isIndexToListOverridden() || own.getIndexToList() != 0 || own.isOutlineLevelOverridden())
            continue;
        size_t steps = 0;
        for (int32_t at = base[i]; at >= 0 && steps <= base.size(); at = base[static_cast<size_t>(at)], ++steps)
        {
            const WrdParagraphProperties& from =
                styles->GetStyleFromIndex(static_cast<uint32_t>(at))->getVeltrixObject()->getResolvedParaProps();
            if (!from.isOutlineLevelOverridden())
                continue;
            if (from.getOutlineLevel() < 9)
                own.setOutlineLevel(from.getOutlineLevel());
            break;
        }
    }
}

void RecordStyles(Scribent_DOM& document, DocxDocumentRecord& record)
{
    record.styles.clear();
    record.tableStyles.clear();
    SC_StyleTable* styles = document.GetStyleTable();
    record.styleCount = styles ? styles->GetStyleCount() : 0;
    for (uint32_t i = 0; i < record.styleCount; ++i)
    {
        const ORX::Smart_ptr<SC_Style> s = styles->GetStyleFromIndex(i);
        if (!s)
        {
            record.styles.emplace_back();
            record.tableStyles.emplace_back();
            continue;
        }
        record.styles.emplace_back(ORX::Smart_ptr<SC_ParagraphProperties>(s->GetParagraphProperties()->Clone()),
                                   ORX::Smart_ptr<SC_CharacterProperties>(s->GetCharacterProperties()->Clone()));
        record.tableStyles.emplace_back(s->GetTableProperties()->Clone());
    }
}

bool StylesChanged(Scribent_DOM& document, const DocxDocumentRecord* record, const XmlNode& part)
{
    static const unsigned int style = LocalNameCode("style"), name = LocalNameCode("name");
    SC_StyleTable* styles = document.GetStyleTable();
    if (!styles)
        return false;
    if (!record)
    {
        std::vector<ORX::zvstring> names;
        for (const XmlNode::Child& c : part.Children())
            if (c.first.GetLocalName() == style && IsWml(c.first))
                if (const ORX::zvstring* n = StyleValueOf(c.second, name))
                    names.push_back(*n);
        for (uint32_t i = 0; i < styles->GetStyleCount(); ++i)
        {
            const ORX::Smart_ptr<SC_Style> s = styles->GetStyleFromIndex(i);
            if (!s || !s->getVeltrixObject()->defined || !s->getVeltrixObject()->name.m_ulCount)
                continue;
            const CsString& n = s->getVeltrixObject()->name;
            const ORX::zvstring text(n.m_pBuffer, n.m_pBuffer + n.m_ulCount);
            bool found = false;
            for (const ORX::zvstring& known : names)
                found = found || known == text;
            if (!found)
                return true;
        }
        return false;
    }
    if (styles->GetStyleCount() != record->styleCount)
        return true;
    for (uint32_t i = 0; i < record->styleCount && i < record->styles.size(); ++i)
    {
        const ORX::Smart_ptr<SC_Style> s = styles->GetStyleFromIndex(i);
        const auto& was = record->styles[i];
        if (!s || !was.first || !was.second)
            continue;
        if (!(*s->GetParagraphProperties() == *was.first) || !(*s->GetCharacterProperties() == *was.second))
            return true;
        if (i < record->tableStyles.size() && record->tableStyles[i] &&
            *s->GetTableProperties() != *record->tableStyles[i])
            return true;
    }
    return false;
}

} } // namespace ORX::ZavOFilter
