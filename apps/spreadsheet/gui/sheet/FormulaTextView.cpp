/*
 * Gives the formula bar's text view its focus and touch rules and measures where pieces of its
 * text fall. Touches reach the base text view only while the editing flag is on; outside editing,
 * a finished touch on an unfocused view asks for focus. The measuring methods share one wrap
 * width, and getFrameForRange walks the wrapped lines of one paragraph to find a range, storing
 * the content and one-line sizes it measured on the way.
 */
#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"

#include "platform/ui/PfEvent.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <limits>

FormulaTextView::FormulaTextView() = default;

bool FormulaTextView::becomeFirstResponder()
{
    m_becoming = true;
    const bool ok = pf::TextView::becomeFirstResponder();
    m_becoming = false;
    return ok;
}

bool FormulaTextView::resignFirstResponder()
{
    m_becoming = false;
    // Runs before the base class is asked, so the bar hears of it even if the base then answers
    // false.
    if (m_resignSelector)
        m_resignSelector();
    return pf::TextView::resignFirstResponder();
}

void FormulaTextView::touchesBegan(const pf::TouchSet& touches, pf::Event* event)
{
    if (m_editing)
        pf::TextView::touchesBegan(touches, event);
}

void FormulaTextView::touchesEnded(const pf::TouchSet& touches, pf::Event* event)
{
    // Outside editing a touch only asks for the focus.
    if (m_editing && isFirstResponder())
        pf::TextView::touchesEnded(touches, event);
    else if (!isFirstResponder())
        becomeFirstResponder();
}

double FormulaTextView::measureWidth() const
{
    // At least 1, so that an empty or narrow content area gives no zero or negative wrap width.
    return std::max(1.0, contentSize().w - 2 * kMargin);
}

double FormulaTextView::measureHeight(const std::u16string& text) const
{
    return pf::TextDrawing::measure(text, font(), measureWidth(), pf::LineBreakMode::WordWrap).h;
}

size_t FormulaTextView::getTailRange(const std::u16string& text)
{
    const std::vector<std::pair<size_t, size_t>> pieces =
        pf::TextDrawing::wrapParagraph(text, font(), measureWidth());
    return pieces.empty() ? 0 : std::min(pieces.back().first, text.size());
}

size_t FormulaTextView::getTailRangeWithExtremumHeight(const std::u16string& text, double height, size_t min,
                                                       size_t max)
{
    max = std::min(max, text.size());
    min = std::min(min, max);
    // Binary search between the given ends, which are not measured themselves. With min 0, max 10
    // and prefixes up to 6 below the height, mid runs 5, 7, 6 and the answer is 6.
    while (max - min > 1)
    {
        const size_t mid = min + (max - min) / 2;
        if (measureHeight(text.substr(0, mid)) < height)
            min = mid;
        else
            max = mid;
    }
    return min;
}

pg::Rect FormulaTextView::getFrameForRange(const pf::TextViewRange& range)
{
    const std::u16string& all = text();
    const size_t start = std::min(range.location, all.size());
    // The length is cut to what is left after start before it is added, so a huge length cannot
    // overflow the sum.
    const size_t end = std::min(all.size(), start + std::min(range.length, all.size() - start));
    // The paragraph around the range.
    size_t paraStart = all.rfind(u'\n', start == 0 ? std::u16string::npos : start - 1);
    // In "ab\ncd" with start 4 the newline at 2 is found and the paragraph starts at 3. For start
    // 0 the search result is ignored, as nothing lies before it.
    paraStart = (paraStart == std::u16string::npos || start == 0) ? 0 : paraStart + 1;
    size_t paraEnd = all.find(u'\n', end);
    if (paraEnd == std::u16string::npos)
        paraEnd = all.size();

    m_realContentSize = pf::Size{contentSize().w - 16, measureHeight(all) + 16};
    m_oneLineSize = pf::TextDrawing::measure(u"M", font(), std::numeric_limits<double>::infinity(),
                                             pf::LineBreakMode::Clip);
    const pf::Size size = pf::TextDrawing::measure(all.substr(start, end - start), font(), measureWidth(),
                                                   pf::LineBreakMode::WordWrap);
    double y = (paraStart > 0 ? measureHeight(all.substr(0, paraStart - 1)) : 0) + 16;
    const std::u16string para = all.substr(paraStart, paraEnd - paraStart);
    for (const auto& piece : pf::TextDrawing::wrapParagraph(para, font(), measureWidth()))
    {
        const size_t ls = paraStart + piece.first, le = paraStart + piece.second;
        if (start >= ls && end <= le)
        {
            const double x = 8 + pf::TextDrawing::width(all.substr(ls, start - ls), font());
            return pg::Rect{x, y, size.w, size.h};
        }
        y += m_oneLineSize.h;
    }
    // A range that fits in no single visual line ends up here, at the left edge and below the
    // paragraph's lines.
    return pg::Rect{8, y, size.w, size.h};
}
