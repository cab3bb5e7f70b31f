#include "engines/spreadsheet/xls/XlsSheetFeatures.h"

#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/storage/OcText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <memory>

namespace ORX {
namespace XlsFilter {

using TB_Engine::SheetFeatures;

namespace {

// The break positions of a list, in order, without repeats.
void readBreakList(const ChVector<XlBrk*>& breaks, std::vector<int>& out)
{
    out.clear();
    for (uint32_t i = 0; i < breaks.m_count; ++i)
        if (breaks[i] && breaks[i]->position > 0)
            out.push_back(static_cast<uint16_t>(breaks[i]->position));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void layoutText(const OcText* text, bool& has, CsString& out)
{
    has = text && text->m_length > 0;
    out = CsString();
    if (has)
        CreateCsStringFromOcText(*text, out);
}

CsString linkText(const XlString* text)
{
    CsString out;
    if (text)
        CreateCsStringFromXlString(*text, out);
    return out;
}

XlString* linkString(const CsString& text)
{
    return text.m_pBuffer && text.m_ulCount > 0 ? CreateNonReferenceXlStringFromCsString(text) : nullptr;
}

XlRef* areaRef(const TB_Engine::TSheetArea& area)
{
    XlRef* r = new XlRef;
    r->firstRow = static_cast<int16_t>(area.firstRow);
    r->lastRow = static_cast<int16_t>(area.lastRow);
    r->firstColumn = static_cast<int16_t>(area.firstColumn);
    r->lastColumn = static_cast<int16_t>(area.lastColumn);
    return r;
}

bool areaInSheet(const TB_Engine::TSheetArea& range)
{
    return range.firstRow >= 0 && range.lastRow <= TB_Engine::kMaxRow && range.firstColumn >= 0 &&
           range.lastColumn <= TB_Engine::kMaxCol && range.lastRow >= range.firstRow &&
           range.lastColumn >= range.firstColumn;
}

// Whether a target names its scheme ("https:", "mailto:"): a URL moniker
// holds it; any other target is a file path.
bool hasScheme(const CsString& text)
{
    uint32_t i = 0;
    for (; i < text.m_ulCount; ++i)
    {
        const unsigned short c = text.m_pBuffer[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!(letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            break;
    }
    // One letter before the colon is a drive ("C:").
    return i > 1 && i < text.m_ulCount && text.m_pBuffer[i] == ':';
}

bool asciiOnly(const CsString& text)
{
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        if (text.m_pBuffer[i] == 0 || text.m_pBuffer[i] > 0x7E)
            return false;
    return true;
}

// A DV text: an empty one is stored as one NUL.
CsString validityText(const XlString* text)
{
    CsString out = linkText(text);
    if (out.m_ulCount == 1 && out.m_pBuffer[0] == 0)
        return CsString();
    return out;
}

void appendValidityAscii(CsString& out, const std::string& text)
{
    for (char c : text)
    {
        const unsigned short u = static_cast<unsigned char>(c);
        out.append(&u, 1);
    }
}

std::string validityColumnName(unsigned column)
{
    std::string name;
    for (unsigned n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// A cell of a reference token: the row and the column word with its flags
// (bit 15 the row relative, bit 14 the column).
std::string validityCellText(uint16_t row, uint16_t column)
{
    return ((column & 0x4000) ? "" : "$") + validityColumnName(column & 0xFF) + ((column & 0x8000) ? "" : "$") +
           std::to_string(row + 1u);
}

// The text of a check's formula tokens; false for a token other than a
// number, a text, a truth value, a reference or area of the sheet, or a
// leading minus. A text that is a list (items split by NULs) becomes one
// quoted text of items split by commas.
bool validityFormula(const XlSxFmla* formula, bool list, CsString& out)
{
    out = CsString();
    if (!formula || !formula->tokens || formula->size == 0)
        return true;
    const unsigned char* p = formula->tokens;
    const size_t n = formula->size;
    size_t at = 0;
    std::string text;
    bool minus = false;
    const auto u16 = [&](size_t i) { return static_cast<uint16_t>(p[i] | (p[i + 1] << 8)); };
    std::vector<unsigned short> units;
    bool isText = false;
    while (at < n)
    {
        const unsigned char token = p[at++];
        if (!text.empty() || isText)
        {
            // One operand, then at most a minus after it.
            if (token == 0x13 && !minus && at == n)
            {
                minus = true;
                continue;
            }
            return false;
        }
        switch (token)
        {
        case 0x1E:
            if (at + 2 > n)
                return false;
            text = std::to_string(u16(at));
            at += 2;
            break;
        case 0x1F:
        {
            if (at + 8 > n)
                return false;
            double d = 0;
            std::memcpy(&d, p + at, 8);
            at += 8;
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.15g", d);
            text = buffer;
            break;
        }
        case 0x1D:
            if (at + 1 > n)
                return false;
            text = p[at++] ? "TRUE" : "FALSE";
            break;
        case 0x17:
        {
            if (at + 2 > n)
                return false;
            const size_t count = p[at];
            const bool wide = p[at + 1] & 1;
            at += 2;
            if (at + count * (wide ? 2 : 1) > n)
                return false;
            for (size_t i = 0; i < count; ++i)
                units.push_back(wide ? u16(at + 2 * i) : p[at + i]);
            at += count * (wide ? 2 : 1);
            isText = true;
            break;
        }
        case 0x24:
        case 0x44:
        case 0x64:
            if (at + 4 > n)
                return false;
            text = validityCellText(u16(at), u16(at + 2));
            at += 4;
            break;
        case 0x25:
        case 0x45:
        case 0x65:
            if (at + 8 > n)
                return false;
            text = validityCellText(u16(at), u16(at + 4)) + ":" + validityCellText(u16(at + 2), u16(at + 6));
            at += 8;
            break;
        default:
            return false;
        }
    }
    if (minus)
    {
        if (isText)
            return false;
        text = "-" + text;
    }
    if (isText)
    {
        const unsigned short quote = '"', comma = ',';
        out.append(&quote, 1);
        for (unsigned short u : units)
        {
            const unsigned short c = list && u == 0 ? comma : u;
            out.append(&c, 1);
            if (c == quote)
                out.append(&quote, 1);
        }
        out.append(&quote, 1);
    }
    else
        appendValidityAscii(out, text);
    return true;
}

// A column and row of a cell's text ("$B$3", "c7"), from at; false for
// anything else.
bool validityCell(const std::u16string& text, size_t& at, uint16_t& row, uint16_t& column)
{
    const auto upper = [](char16_t c) { return static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 32 : c); };
    column = 0x4000 | 0x8000;
    if (at < text.size() && text[at] == '$')
    {
        column &= ~0x4000;
        ++at;
    }
    unsigned col = 0;
    size_t letters = 0;
    for (; at < text.size() && upper(text[at]) >= 'A' && upper(text[at]) <= 'Z' && letters < 3; ++at, ++letters)
        col = col * 26 + (upper(text[at]) - 'A' + 1);
    if (letters == 0 || col == 0 || col - 1 > TB_Engine::kMaxCol)
        return false;
    if (at < text.size() && text[at] == '$')
    {
        column &= ~0x8000;
        ++at;
    }
    unsigned r = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6; ++at, ++digits)
        r = r * 10 + (text[at] - '0');
    if (digits == 0 || r == 0 || r - 1 > static_cast<unsigned>(TB_Engine::kMaxRow))
        return false;
    row = static_cast<uint16_t>(r - 1);
    column = static_cast<uint16_t>(column | (col - 1));
    return true;
}

// The tokens of a check's formula text of the kinds validityFormula reads:
// a number, a quoted text (a list's items split by commas become NULs),
// TRUE or FALSE, a cell or an area of the sheet. False for any other.
bool validityTokens(const CsString& formula, bool list, std::unique_ptr<XlSxFmla>& out)
{
    out.reset();
    std::u16string text(reinterpret_cast<const char16_t*>(formula.m_pBuffer ? formula.m_pBuffer : nullptr),
                        formula.m_pBuffer ? formula.m_ulCount : 0);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    size_t lead = 0;
    while (lead < text.size() && text[lead] == ' ')
        ++lead;
    text = text.substr(lead);
    if (!text.empty() && text[0] == '=')
        text = text.substr(1);
    if (text.empty())
        return true;
    std::vector<unsigned char> bytes;
    const auto u16 = [&bytes](uint32_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    if (text.size() >= 2 && text[0] == '"' && text.back() == '"')
    {
        std::u16string items;
        for (size_t i = 1; i + 1 < text.size(); ++i)
        {
            if (text[i] == '"')
            {
                if (i + 2 >= text.size() || text[i + 1] != '"')
                    return false;
                ++i;
            }
            items.push_back(list && text[i] == ',' ? u'\0' : text[i]);
        }
        if (items.size() > 255)
            return false;
        bytes.push_back(0x17);
        bytes.push_back(static_cast<unsigned char>(items.size()));
        bytes.push_back(1);
        for (char16_t c : items)
            u16(c);
    }
    else if (text == u"TRUE" || text == u"FALSE")
    {
        bytes.push_back(0x1D);
        bytes.push_back(text == u"TRUE" ? 1 : 0);
    }
    else if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '.')
    {
        std::string ascii;
        for (char16_t c : text)
        {
            if (c > 0x7F)
                return false;
            ascii.push_back(static_cast<char>(c));
        }
        char* end = nullptr;
        const double d = std::strtod(ascii.c_str(), &end);
        if (!end || *end != 0 || !(d >= -1e308 && d <= 1e308))
            return false;
        if (d >= 0 && d <= 65535 && d == static_cast<double>(static_cast<int>(d)))
        {
            bytes.push_back(0x1E);
            u16(static_cast<uint32_t>(d));
        }
        else
        {
            bytes.push_back(0x1F);
            unsigned char b[8];
            std::memcpy(b, &d, 8);
            bytes.insert(bytes.end(), b, b + 8);
        }
    }
    else
    {
        size_t at = 0;
        uint16_t row1 = 0, col1 = 0, row2 = 0, col2 = 0;
        if (!validityCell(text, at, row1, col1))
            return false;
        if (at == text.size())
        {
            bytes.push_back(0x24);
            u16(row1);
            u16(col1);
        }
        else
        {
            if (text[at] != ':' || !validityCell(text, ++at, row2, col2) || at != text.size())
                return false;
            bytes.push_back(0x25);
            u16(row1);
            u16(row2);
            u16(col1);
            u16(col2);
        }
    }
    out.reset(XlSxFmla::make(static_cast<uint16_t>(bytes.size())));
    unsigned char* tokens = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), tokens);
    out->setFmla(tokens, static_cast<uint16_t>(bytes.size()));
    return true;
}

// A DV text: at most 255 characters, an empty one as one NUL.
XlString* validityString(const CsString& text, uint32_t most)
{
    CsString kept;
    if (text.m_pBuffer && text.m_ulCount > 0)
        kept.append(text.m_pBuffer, std::min(text.m_ulCount, most));
    else
    {
        const unsigned short nul = 0;
        kept.append(&nul, 1);
    }
    return CreateNonReferenceXlStringFromCsString(kept);
}

} // namespace

void XlsSheetFeatures::WriteValidations(const SheetFeatures& layout, XlDataValidityTable& validations)
{
    validations.reset();
    for (const SheetFeatures::Validation& v : layout.validations)
    {
        if (v.type > SheetFeatures::Validation::ECustom || v.comparison > 7 || v.errorStyle > 2)
            continue;
        const bool list = v.type == SheetFeatures::Validation::EList;
        std::unique_ptr<XlSxFmla> first, second;
        if (!validityTokens(v.formula1, list, first) || !validityTokens(v.formula2, false, second))
            continue;
        XlHeader header(0x01BE, 0, 0);
        std::unique_ptr<XlDV> dv(new XlDV(header));
        for (const TB_Engine::TSheetArea& area : v.areas)
            if (areaInSheet(area) && dv->ranges.m_count < 0xFFFF)
                dv->appendRef(areaRef(area));
        if (dv->ranges.m_count == 0)
            continue;
        dv->valueType = v.type;
        dv->errorStyle = v.errorStyle;
        dv->listInFormula = list && v.formula1.m_ulCount > 0 && v.formula1.m_pBuffer[0] == '"' ? 1 : 0;
        dv->allowBlank = v.allowBlank ? 1 : 0;
        dv->suppressDropDown = v.noDropDown ? 1 : 0;
        dv->showInputMessage = v.showPrompt ? 1 : 0;
        dv->showErrorMessage = v.showError ? 1 : 0;
        dv->comparison = v.comparison + 1u;
        // Titles hold at most 32 characters, the texts 255.
        dv->setPromptTitle(validityString(v.promptTitle, 32));
        dv->setErrorTitle(validityString(v.errorTitle, 32));
        dv->setPrompt(validityString(v.prompt, 255));
        dv->setError(validityString(v.error, 255));
        dv->setMinFmla(first.release());
        dv->setMaxFmla(second.release());
        validations.append(dv.release());
    }
    if (validations.records.count() == 0)
        return;
    XlHeader header(0x01B2, 18, 0);
    std::unique_ptr<XlDVal> head(new XlDVal(header));
    head->dropDownId = -1; // no drop-down object yet
    validations.takeDataValidityList(head.release());
}

void XlsSheetFeatures::ReadValidations(const XlDataValidityTable& validations, SheetFeatures& layout)
{
    layout.validations.clear();
    for (uint32_t i = 0; i < validations.records.count(); ++i)
    {
        const XlDV* dv = dynamic_cast<const XlDV*>(validations.records[i]);
        if (!dv || dv->valueType > 7 || dv->comparison < 1 || dv->comparison > 8 || dv->errorStyle > 2)
            continue;
        SheetFeatures::Validation v;
        for (uint32_t k = 0; k < dv->ranges.m_count; ++k)
        {
            const XlRef* r = dv->ranges[k];
            if (!r)
                continue;
            TB_Engine::TSheetArea area;
            area.firstRow = static_cast<uint16_t>(r->firstRow);
            area.lastRow = static_cast<uint16_t>(r->lastRow);
            area.firstColumn = static_cast<uint16_t>(r->firstColumn);
            area.lastColumn = static_cast<uint16_t>(r->lastColumn);
            if (areaInSheet(area))
                v.areas.push_back(area);
        }
        v.type = static_cast<SheetFeatures::Validation::Type>(dv->valueType);
        const bool list = v.type == SheetFeatures::Validation::EList && dv->listInFormula;
        if (v.areas.empty() || !validityFormula(dv->minFormula, list, v.formula1) ||
            !validityFormula(dv->maxFormula, false, v.formula2))
            continue;
        v.comparison = static_cast<uint8_t>(dv->comparison - 1);
        v.errorStyle = static_cast<uint8_t>(dv->errorStyle);
        v.allowBlank = dv->allowBlank != 0;
        v.noDropDown = dv->suppressDropDown != 0;
        v.showPrompt = dv->showInputMessage != 0;
        v.showError = dv->showErrorMessage != 0;
        v.promptTitle = validityText(dv->promptTitle);
        v.prompt = validityText(dv->prompt);
        v.errorTitle = validityText(dv->errorTitle);
        v.error = validityText(dv->error);
        layout.validations.push_back(v);
    }
}

void XlsSheetFeatures::ReadLinks(const XlHyperlinkTable& links, SheetFeatures& layout)
{
    layout.hyperlinks.clear();
    bool lastRead = false;
    for (uint32_t i = 0; i < links.records.count(); ++i)
    {
        const XlRecord* record = links.records[i];
        if (const XlHLink* link = dynamic_cast<const XlHLink*>(record))
        {
            lastRead = false;
            if (link->raw || !link->area)
                continue;
            SheetFeatures::Hyperlink h;
            h.area.firstRow = static_cast<uint16_t>(link->area->firstRow);
            h.area.lastRow = static_cast<uint16_t>(link->area->lastRow);
            h.area.firstColumn = static_cast<uint16_t>(link->area->firstColumn);
            h.area.lastColumn = static_cast<uint16_t>(link->area->lastColumn);
            if (!areaInSheet(h.area))
                continue;
            if (link->type == kXlHLinkUrl || link->type == kXlHLinkString)
                h.target = linkText(link->path);
            else if (link->type == kXlHLinkFile)
            {
                // The long path when there is one; each level up as "..\".
                for (uint16_t up = 0; up < link->upLevelCount && up < 256; ++up)
                    h.target.append("..\\");
                CsString path = linkText(link->path ? link->path : link->shortPath);
                if (path.m_pBuffer)
                    h.target.append(path.m_pBuffer, path.m_ulCount);
            }
            h.location = linkText(link->textMark);
            h.display = linkText(link->description);
            if (h.target.m_ulCount == 0 && h.location.m_ulCount == 0)
                continue;
            layout.hyperlinks.push_back(h);
            lastRead = true;
        }
        else if (const XlHLinkToolTip* tip = dynamic_cast<const XlHLinkToolTip*>(record))
        {
            if (lastRead)
                layout.hyperlinks.back().tooltip = linkText(tip->text);
            lastRead = false;
        }
    }
}

void XlsSheetFeatures::WriteLinks(const SheetFeatures& layout, XlHyperlinkTable& links)
{
    links.records.clear();
    for (const SheetFeatures::Hyperlink& h : layout.hyperlinks)
    {
        if (!areaInSheet(h.area) || (h.target.m_ulCount == 0 && h.location.m_ulCount == 0))
            continue;
        XlHeader header(0x01B8, 0, 0);
        std::unique_ptr<XlHLink> link(new XlHLink(header));
        link->setHyperlinkArea(areaRef(h.area));
        if (h.target.m_ulCount > 0)
        {
            if (hasScheme(h.target) || !asciiOnly(h.target))
            {
                link->type = kXlHLinkUrl;
                link->absolute = 1;
                link->setPath(linkString(h.target));
            }
            else
            {
                link->type = kXlHLinkFile;
                link->setPathDOS(linkString(h.target));
            }
        }
        link->setTextMark(linkString(h.location));
        link->setDescription(linkString(h.display));
        links.append(link.release());
        if (h.tooltip.m_ulCount > 0)
        {
            XlHeader tipHeader(0x0800, 0, 0);
            std::unique_ptr<XlHLinkToolTip> tip(new XlHLinkToolTip(tipHeader));
            tip->setToolTipArea(areaRef(h.area));
            tip->setToolTipText(linkString(h.tooltip));
            links.append(tip.release());
        }
    }
}

void XlsSheetFeatures::ReadNotes(XlBinaryReader& reader, SheetFeatures& layout)
{
    layout.notes.clear();
    XlNoteTable notes;
    reader.read(notes);
    if (notes.records.count() == 0)
        return;
    // The texts of the sheet's note objects (OBJ of type 0x19 and its TXO),
    // by object id.
    std::map<uint16_t, CsString> texts;
    for (uint32_t step = 0; step < 0x10000; ++step)
    {
        XlGraphicsInfo graphic;
        reader.read(graphic);
        if (graphic.getStateElementCount() == 0 && !graphic.hasText && !graphic.hasPicture && graphic.chartLength == 0)
            break;
        if (graphic.objectType == 0x19 && graphic.hasText && graphic.text)
            CreateCsStringFromXlString(*graphic.text, texts[graphic.objectId]);
    }
    for (uint32_t i = 0; i < notes.records.count(); ++i)
    {
        const XlNote* note = dynamic_cast<const XlNote*>(notes.records[i]);
        if (!note || note->row > TB_Engine::kMaxRow || note->column > TB_Engine::kMaxCol)
            continue;
        SheetFeatures::Note n;
        n.row = note->row;
        n.column = note->column;
        n.shown = note->shown != 0;
        n.author = linkText(note->author);
        const auto text = texts.find(note->objectId);
        if (text != texts.end())
            n.text = text->second;
        else if (note->comment)
            n.text = linkText(note->comment); // the older layout holds the text itself
        layout.notes.push_back(n);
    }
}

void XlsSheetFeatures::Read(const XlMergeTable& merges, const XlPageProperties& page,
                         const XlWorksheetProperties& properties, SheetFeatures& layout)
{
    layout = SheetFeatures();
    for (uint32_t i = 0; i < merges.regions.m_count; ++i)
    {
        const XlRef* r = merges.regions[i];
        if (!r)
            continue;
        TB_Engine::TSheetArea range;
        range.firstRow = static_cast<uint16_t>(r->firstRow);
        range.lastRow = static_cast<uint16_t>(r->lastRow);
        range.firstColumn = static_cast<uint16_t>(r->firstColumn);
        range.lastColumn = static_cast<uint16_t>(r->lastColumn);
        if (!areaInSheet(range))
            continue;
        layout.merges.push_back(range);
    }
    layout.hasPage = true;
    layout.leftMargin = page.leftMargin;
    layout.rightMargin = page.rightMargin;
    layout.topMargin = page.topMargin;
    layout.bottomMargin = page.bottomMargin;
    layout.headerMargin = page.setup.headerMargin;
    layout.footerMargin = page.setup.footerMargin;
    // Without printer data the paper, scale and orientation are not given.
    if (!page.setup.noPrinterData)
    {
        if (!page.setup.noOrientation)
            layout.orientation = page.setup.portrait ? SheetFeatures::EPortrait : SheetFeatures::ELandscape;
        layout.paperSize = page.setup.paperSize > 0 ? page.setup.paperSize : 0;
        if (page.setup.scale >= 10 && page.setup.scale <= 400)
            layout.scale = page.setup.scale;
    }
    layout.fitToPage = properties.fitToPage != 0;
    layout.fitWidth = std::max<int>(0, page.setup.fitWidth);
    layout.fitHeight = std::max<int>(0, page.setup.fitHeight);
    layout.useFirstPageNumber = page.setup.useFirstPageNumber != 0;
    layout.firstPageNumber = page.setup.firstPageNumber;
    layout.centreHorizontally = page.centreHorizontally != 0;
    layout.centreVertically = page.centreVertically != 0;
    layout.printGridlines = properties.printGridlines != 0;
    layout.printHeadings = properties.printHeadings != 0;
    layout.printNotes = page.setup.printNotes != 0;
    layoutText(page.headerText, layout.hasHeader, layout.header);
    layoutText(page.footerText, layout.hasFooter, layout.footer);
    readBreakList(properties.horizontalBreaks, layout.rowBreaks);
    readBreakList(properties.verticalBreaks, layout.columnBreaks);
}

void XlsSheetFeatures::Write(const SheetFeatures& layout, XlMergeTable& merges, XlPageProperties& page,
                          XlWorksheetProperties& properties)
{
    merges.clear();
    for (const TB_Engine::TSheetArea& range : layout.merges)
    {
        if (!areaInSheet(range))
            continue;
        merges.appendMergeRegion(areaRef(range));
    }
    properties.clearHorizPageBreaks();
    properties.clearVertPageBreaks();
    const auto addBreaks = [&properties](const std::vector<int>& breaks, bool rows) {
        for (int at : breaks)
        {
            if (at <= 0 || at > (rows ? TB_Engine::kMaxRow : TB_Engine::kMaxCol))
                continue;
            XlBrk* b = new XlBrk;
            b->position = static_cast<int16_t>(at);
            // A row break spans every column, a column break every row.
            b->first = 0;
            b->last = static_cast<int16_t>(rows ? TB_Engine::kMaxCol : TB_Engine::kMaxRow);
            if (rows)
                properties.appendHorizPageBreak(b);
            else
                properties.appendVertPageBreak(b);
        }
    };
    addBreaks(layout.rowBreaks, true);
    addBreaks(layout.columnBreaks, false);
    if (!layout.hasPage)
        return;
    properties.fitToPage = layout.fitToPage ? 1 : 0;
    properties.printGridlines = layout.printGridlines ? 1 : 0;
    properties.printHeadings = layout.printHeadings ? 1 : 0;
    page.setDefault();
    page.leftMargin = layout.leftMargin;
    page.rightMargin = layout.rightMargin;
    page.topMargin = layout.topMargin;
    page.bottomMargin = layout.bottomMargin;
    page.setup.headerMargin = layout.headerMargin;
    page.setup.footerMargin = layout.footerMargin;
    page.centreHorizontally = layout.centreHorizontally ? 1 : 0;
    page.centreVertically = layout.centreVertically ? 1 : 0;
    // Paper, scale and orientation all unset are a page without printer
    // data, as they were read from one.
    page.setup.noPrinterData = layout.paperSize <= 0 && layout.scale == 100 &&
                                       layout.orientation == SheetFeatures::EDefaultOrientation
                                   ? 1
                                   : 0;
    page.setup.printNotes = layout.printNotes ? 1 : 0;
    page.setup.noOrientation = layout.orientation == SheetFeatures::EDefaultOrientation ? 1 : 0;
    page.setup.portrait = layout.orientation != SheetFeatures::ELandscape ? 1 : 0;
    page.setup.paperSize = static_cast<int16_t>(std::min(std::max(layout.paperSize, 0), 0x7FFF));
    page.setup.scale = static_cast<int16_t>(std::min(std::max(layout.scale, 10), 400));
    page.setup.fitWidth = static_cast<int16_t>(std::min(std::max(layout.fitWidth, 0), 0x7FFF));
    page.setup.fitHeight = static_cast<int16_t>(std::min(std::max(layout.fitHeight, 0), 0x7FFF));
    page.setup.useFirstPageNumber = layout.useFirstPageNumber ? 1 : 0;
    page.setup.firstPageNumber = static_cast<int16_t>(std::min(std::max(layout.firstPageNumber, -0x8000), 0x7FFF));
    const auto setText = [](const CsString& text, bool has, OcText* (XlPageProperties::*get)(), XlPageProperties& p) {
        OcText* target = (p.*get)();
        if (!has || !text.m_pBuffer || text.m_ulCount == 0)
            return;
        // A header or footer holds at most 255 characters.
        CsString kept;
        kept.append(text.m_pBuffer, std::min<uint32_t>(text.m_ulCount, 255));
        std::unique_ptr<XlString> s(CreateNonReferenceXlStringFromCsString(kept));
        *target = s->text;
    };
    setText(layout.header, layout.hasHeader, &XlPageProperties::getHeaderString, page);
    setText(layout.footer, layout.hasFooter, &XlPageProperties::getFooterString, page);
}

namespace {

// A stored area moved by the edits; false when one deleted it.
bool movedRef(XlRef& ref, const XlsSheetFeatures::Edits& edits)
{
    TB_Engine::TSheetArea area;
    area.firstRow = static_cast<uint16_t>(ref.firstRow);
    area.lastRow = static_cast<uint16_t>(ref.lastRow);
    area.firstColumn = static_cast<uint16_t>(ref.firstColumn);
    area.lastColumn = static_cast<uint16_t>(ref.lastColumn);
    for (const TB_Engine::SheetLineEdit& e : edits)
        if (!TB_Engine::ShiftArea(area, e, TB_Engine::kMaxRow, TB_Engine::kMaxCol))
            return false;
    ref.firstRow = static_cast<int16_t>(area.firstRow);
    ref.lastRow = static_cast<int16_t>(area.lastRow);
    ref.firstColumn = static_cast<int16_t>(area.firstColumn);
    ref.lastColumn = static_cast<int16_t>(area.lastColumn);
    return true;
}

// A stored row (rows) or column moved by the edits of its kind.
bool movedLine(uint16_t& line, bool rows, const XlsSheetFeatures::Edits& edits)
{
    int at = line;
    for (const TB_Engine::SheetLineEdit& e : edits)
        if (e.rows == rows && !TB_Engine::ShiftLine(at, e, rows ? TB_Engine::kMaxRow : TB_Engine::kMaxCol))
            return false;
    line = static_cast<uint16_t>(at);
    return true;
}

// Drops the owned elements of the list for which keep gives false.
template <class T, class Keep>
void keepElements(ChVector<T*>& list, Keep keep)
{
    for (uint32_t i = list.m_count; i-- > 0;)
    {
        if (keep(list[i]))
            continue;
        delete list[i];
        list.erase(i);
    }
}

void moveBreakList(ChVector<XlBrk*>& breaks, bool rows, const XlsSheetFeatures::Edits& edits)
{
    keepElements(breaks, [&](XlBrk* b) {
        if (!b)
            return false;
        uint16_t line = static_cast<uint16_t>(b->position);
        if (!movedLine(line, rows, edits) || line == 0)
            return false;
        b->position = static_cast<int16_t>(line);
        return true;
    });
}

} // namespace

void XlsSheetFeatures::MoveMerges(XlMergeTable& merges, const Edits& edits)
{
    // A merge the edits left one cell is none.
    keepElements(merges.regions, [&](XlRef* r) {
        if (!r)
            return false;
        const bool single = r->firstRow == r->lastRow && r->firstColumn == r->lastColumn;
        return movedRef(*r, edits) && (single || r->firstRow != r->lastRow || r->firstColumn != r->lastColumn);
    });
}

void XlsSheetFeatures::MoveLinks(XlHyperlinkTable& links, const Edits& edits)
{
    keepElements(links.records.m_vector, [&](XlRecord* record) {
        XlHLink* link = dynamic_cast<XlHLink*>(record);
        XlHLinkToolTip* tip = dynamic_cast<XlHLinkToolTip*>(record);
        XlRef* area = link ? link->area : tip ? tip->area : nullptr;
        if (!area)
            return true;
        if (!movedRef(*area, edits))
            return false;
        // A body kept as read starts with the area.
        if (link && link->raw && link->rawLength >= 8)
        {
            const int16_t words[4] = {area->firstRow, area->lastRow, area->firstColumn, area->lastColumn};
            for (int k = 0; k < 4; ++k)
            {
                link->raw[2 * k] = static_cast<unsigned char>(static_cast<uint16_t>(words[k]) & 0xFF);
                link->raw[2 * k + 1] = static_cast<unsigned char>(static_cast<uint16_t>(words[k]) >> 8);
            }
        }
        return true;
    });
}

void XlsSheetFeatures::MoveValidations(XlDataValidityTable& validations, const Edits& edits)
{
    keepElements(validations.records.m_vector, [&](XlRecord* record) {
        XlDV* dv = dynamic_cast<XlDV*>(record);
        if (!dv)
            return true;
        keepElements(dv->ranges, [&](XlRef* r) { return r && movedRef(*r, edits); });
        return dv->ranges.m_count > 0;
    });
}

void XlsSheetFeatures::MoveNotes(XlNoteTable& notes, const Edits& edits)
{
    keepElements(notes.records.m_vector, [&](XlRecord* record) {
        XlNote* note = dynamic_cast<XlNote*>(record);
        return !note || (movedLine(note->row, true, edits) && movedLine(note->column, false, edits));
    });
}

void XlsSheetFeatures::MoveBreaks(XlWorksheetProperties& properties, const Edits& edits)
{
    moveBreakList(properties.horizontalBreaks, true, edits);
    moveBreakList(properties.verticalBreaks, false, edits);
}

} // namespace XlsFilter
} // namespace ORX
