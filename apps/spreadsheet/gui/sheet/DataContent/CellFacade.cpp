/*
 * Turns a cell's record into something ready to draw: its rectangle, font, final text and the box
 * that text goes in. Init does the costly work in order, from rectangle to font, measuring,
 * vertical placement, number fitting and horizontal placement, each step using the results before
 * it. ReInit then only shifts those rectangles, so it needs an earlier Init. drawnLines relies on
 * the same measured box, and Clear readies a record for another cell.
 */
#include "apps/spreadsheet/gui/sheet/DataContent/CellFacade.h"

#include "apps/kit/drawing/FontCreator.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <cmath>

using ORX::TB_Engine::TCellRange;

namespace {

pg::Rect oneCellRect(BaseSheetView* view, const pg::Rect& area, unsigned short row, unsigned short col)
{
    return view->GetCellsRect(TCellRange(row, col, row, col), area);
}

std::u16string patterned(double value, const std::string& pattern)
{
    CsString text;
    ORX::TB_Engine::AppendPatterned(text, value, pattern.c_str(), 0);
    return std::u16string(reinterpret_cast<const char16_t*>(text.m_pBuffer), text.m_ulCount);
}

// A General number too wide for its cell, written as the spreadsheets write
// it there: the places that fit (0.333333, 12345.68), or, when no place of
// its own would be left or the whole part does not fit, a scientific form
// with the mantissa's places that fit (1.23457E+14, 1E-07). Empty when none
// fits.
std::u16string fittedGeneral(double value, const pf::Font& font, double width)
{
    // Zero has no finite logarithm, and NaN or infinity has no digits to shorten. The empty answer
    // makes Init fall back to "#" signs.
    if (!std::isfinite(value) || value == 0)
        return std::u16string();
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    if (exponent >= -5 && exponent < 11)
    {
        // The first form that fits wins, which keeps the most digits. 12345.678 has exponent 4 and
        // is tried with 6 places down to 0; 0.00002 has exponent -5 and stops after 5 places,
        // since 4 would print 0.
        for (int places = std::min(15, 10 - std::max(exponent, 0)); places >= 0; --places)
        {
            // Places that leave no digit of the number are no form of it.
            if (places < -exponent)
                break;
            const std::u16string text = patterned(value, places > 0 ? "0." + std::string(size_t(places), '#') : "0");
            if (!text.empty() && pf::TextDrawing::width(text, font) <= width)
                return text;
        }
    }
    // Reached by numbers outside the range above and by those for which no plain form fitted.
    // 123456789012345 has exponent 14, skips the first loop and is tried as 1.23457E+14, then
    // 1.2346E+14, down to 1E+14.
    for (int places = 5; places >= 0; --places)
    {
        const std::string mantissa = places > 0 ? "0." + std::string(size_t(places), '#') : "0";
        const std::u16string text = patterned(value, mantissa + "E+00");
        if (!text.empty() && pf::TextDrawing::width(text, font) <= width)
            return text;
    }
    return std::u16string();
}

} // namespace

bool CellFacade::HasText() const
{
    return text && text->m_ulCount > 0;
}

pf::LineBreakMode CellFacade::breakMode() const
{
    return lineBreakMode == kWordWrap ? pf::LineBreakMode::WordWrap
           : lineBreakMode == kCharacterWrap ? pf::LineBreakMode::CharacterWrap
                                             : pf::LineBreakMode::Clip;
}

// Wrapped lines are laid out at textRect.w, so Init must have measured the cell first. An empty
// text that does not wrap still gives one empty line.
std::vector<std::u16string> CellFacade::drawnLines() const
{
    std::vector<std::u16string> out;
    if (!wrapText)
    {
        out.push_back(textString);
        return out;
    }
    for (const pf::TextDrawing::Line& l : pf::TextDrawing::layout(textString, font, textRect.w, breakMode(), 0))
        out.push_back(l.text);
    return out;
}

void CellFacade::Clear()
{
    font = pf::Font();
    textString.clear();
    // The record owns text and frees it here; the null lets HasText and a second Clear run without
    // touching freed memory. fontName, leftSource and rightSource are only forgotten, not deleted.
    delete text;
    text = nullptr;
    isDefault = true;
    fillColor = 0x00FFFFFF;
    topBorder = rightBorder = bottomBorder = leftBorder = CellDataBorder();
    isNumber = cannotShowDate = isGeneral = false;
    number = 0;
    textColor = 0;
    fontName = nullptr;
    fontSize = 200;
    isBold = isItalic = wrapText = false;
    underline = 0;
    strikeout = false;
    merged = covered = false;
    horAlign = verAlign = 0;
    overlapFlags = 0;
    leftSource = rightSource = nullptr;
    textRect = innerRect = cellRect = pg::Rect();
    textAlignment = kAlignLeft;
    lineBreakMode = kClip;
    row = col = 0;
}

void CellFacade::Init(BaseSheetView* view, const pg::Rect& area, unsigned short row, unsigned short col,
                      const TCellRange* span)
{
    this->row = row;
    this->col = col;
    merged = span != nullptr;
    cellRect = span ? view->GetCellsRect(*span, area) : oneCellRect(view, area, row, col);
    // Without text only the cell's rectangle is set; font, innerRect and textRect keep their
    // former values unless Clear has reset them.
    if (!HasText())
        return;
    const std::string name = fontName && fontName->m_pBuffer ? ORX::ToUtf8(fontName->m_pBuffer, fontName->m_ulCount)
                                                              : std::string();
    const double size = view->TwipsToPixels(fontSize);
    textString.assign(reinterpret_cast<const char16_t*>(text->m_pBuffer), text->m_ulCount);
    textAlignment = horAlign == 2 ? kAlignCentre : horAlign == 3 ? kAlignRight : kAlignLeft;
    lineBreakMode = wrapText ? kWordWrap : kClip;
    font = FontCreator::Create(name, static_cast<float>(size), isBold, isItalic);

    const double inset = view->TwipsToPixels(30);
    // 30 twips are 1.5 points on each side. In a very narrow cell the width turns negative, which
    // is why measuring and the "#" count below guard against it.
    innerRect = pg::Rect{cellRect.x + inset, cellRect.y + inset, cellRect.w - 2 * inset, cellRect.h - 2 * inset};

    pf::Size measured;
    if (wrapText)
    {
        measured = pf::TextDrawing::measure(textString, font, std::max(innerRect.w, 0.0), breakMode());
        // Wrapped text counts as at most 1000 high, or the inner height where that is larger: 3000
        // in a cell 40 high counts as 1000.
        measured.h = std::min(measured.h, std::max(innerRect.h, 1000.0));
    }
    else
        measured = pf::Size{pf::TextDrawing::width(textString, font), font.lineHeight()};

    // Vertical placement only in rows taller than the sheet's default.
    const ORX::TB_App::TabulorModel* m = view->model();
    const ORX::TB_Engine::ISpreadSheet* sheet = m ? m->ActiveSheet() : nullptr;
    const int defaultHeight = sheet ? sheet->DefaultRowHeight() : 0;
    // With an inner height of 40 and text 16 high, centring (1) moves the text down 12 and bottom
    // alignment (0) moves it 24; other values leave it at the top.
    if (cellRect.h > view->TwipsToPixels(static_cast<uint16_t>(defaultHeight)))
    {
        if (verAlign == 1)
        {
            innerRect.y += (innerRect.h - measured.h) * 0.5;
            innerRect.h = measured.h;
        }
        else if (verAlign == 0)
        {
            innerRect.y += innerRect.h - measured.h;
            innerRect.h = measured.h;
        }
    }

    if (isNumber)
    {
        // A number is measured as one line even in a wrapping cell, so the width test sees its
        // full length.
        measured = pf::Size{pf::TextDrawing::width(textString, font), font.lineHeight()};
        if (innerRect.w < measured.w && isGeneral && !cannotShowDate)
        {
            // Only General numbers may lose digits to fit; other formats go straight to the "#"
            // test, which also catches a General number with no fitting form.
            const std::u16string shorter = fittedGeneral(number, font, innerRect.w);
            if (!shorter.empty())
            {
                textString = shorter;
                measured.w = pf::TextDrawing::width(textString, font);
            }
        }
        if (innerRect.w < measured.w || cannotShowDate)
        {
            // Too wide (or a date it cannot show): as many "#" as the inner
            // width holds, centred.
            const double hash = pf::TextDrawing::width(u"#", font);
            // An inner width of 50 with a "#" 8 wide gives 6 signs. The guard matters because a
            // negative count would turn into a huge size_t.
            const double count = hash > 0 && innerRect.w > 0 ? std::floor(innerRect.w / hash) : 0;
            textString.assign(static_cast<size_t>(count), u'#');
            measured.w = innerRect.w;
            textAlignment = kAlignCentre;
        }
    }

    textRect.w = measured.w;
    textRect.h = measured.h;
    textRect.y = innerRect.y;
    // Text wider than the inner box sticks out on the side away from its alignment: at x 10, width
    // 50 and text 80 wide, right alignment starts at -20, centring at -5 and left at 10.
    if (textAlignment == kAlignRight)
        textRect.x = innerRect.x + innerRect.w - measured.w;
    else if (textAlignment == kAlignCentre)
        textRect.x = innerRect.x + innerRect.w * 0.5 - measured.w * 0.5;
    else
        textRect.x = innerRect.x;
}

// The three rectangles move by the same distance, so the text keeps its place in the cell. Only
// the position is compared; a changed width, height, text or font needs Init again.
void CellFacade::ReInit(BaseSheetView* view, const pg::Rect& area, unsigned short row, unsigned short col)
{
    this->row = row;
    this->col = col;
    const pg::Rect r = oneCellRect(view, area, row, col);
    if (r.x != cellRect.x)
    {
        const double d = r.x - cellRect.x;
        textRect.x += d;
        innerRect.x += d;
        cellRect.x = r.x;
    }
    if (r.y != cellRect.y)
    {
        const double d = r.y - cellRect.y;
        textRect.y += d;
        innerRect.y += d;
        cellRect.y = r.y;
    }
}
