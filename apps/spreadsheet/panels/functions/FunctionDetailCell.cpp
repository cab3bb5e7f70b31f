/*
 * Builds and measures a two-part row: a caption label above a read-only text view. The parts exist
 * only after create() has run, and the height and layout methods read their texts, so both depend
 * on it. captionHeight() and bodyHeight() measure the texts at one fixed width, calculateHeight()
 * adds them up for the table, and layoutSubviews() uses the same two figures to place the parts,
 * which keeps the row height and its contents in step.
 */
#include "apps/spreadsheet/panels/functions/FunctionDetailCell.h"

#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextView.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>

namespace {
const double kFunctionDetailTextWidth = 270;
const double kFunctionDetailTextHeight = 4000;

// Height of the text wrapped at words in the fixed width, whatever the row's real width is. The
// cap holds for one text: a measured 5200 gives 4000.
double functionDetailTextHeight(const std::u16string& text, const pf::Font& font)
{
    const pf::Size s = pf::TextDrawing::measure(text, font, kFunctionDetailTextWidth, pf::LineBreakMode::WordWrap);
    return std::min(s.h, kFunctionDetailTextHeight);
}
} // namespace

FunctionDetailCell::FunctionDetailCell(const pg::Rect& frame, const std::string& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier)
{
    setFrame(frame);
}

// Cells must come from here: the constructor leaves both parts null, and nameLabel() and
// descriptionTextView() dereference them unchecked.
pf::Ref<FunctionDetailCell> FunctionDetailCell::create(const pg::Rect& frame, const std::string& reuseIdentifier)
{
    pf::Ref<FunctionDetailCell> cell = pf::make<FunctionDetailCell>(frame, reuseIdentifier);
    cell->addParts();
    cell->m_nameLabel = pf::make<pf::Label>();
    cell->m_nameLabel->setFont(pf::Font::boldSystemFontOfSize(17));
    cell->m_nameLabel->setTextColor(pf::Color::white(0));
    cell->m_nameLabel->setNumberOfLines(0);
    cell->m_descriptionTextView = pf::make<pf::TextView>();
    cell->m_descriptionTextView->setEditable(false);
    cell->m_descriptionTextView->setScrollEnabled(false);
    cell->m_descriptionTextView->setFont(pf::Font::boldSystemFontOfSize(14));
    cell->m_descriptionTextView->setTextColor(pf::Color::white(1.0 / 3));
    cell->contentView().addSubview(cell->m_nameLabel);
    cell->contentView().addSubview(cell->m_descriptionTextView);
    cell->contentView().setAutoresizesSubviews(true);
    cell->setSelectionStyle(SelectionStyle::None);
    return cell;
}

// The font must stay equal to the one create() gives the label, or the measured height no longer
// fits the drawn text. The same holds for bodyHeight() and the text view's font.
double FunctionDetailCell::captionHeight() const
{
    return functionDetailTextHeight(m_nameLabel->text(), pf::Font::boldSystemFontOfSize(17));
}

double FunctionDetailCell::bodyHeight() const
{
    return functionDetailTextHeight(m_descriptionTextView->text(), pf::Font::boldSystemFontOfSize(14));
}

// The 20 covers the 15 that layoutSubviews() adds to the body's frame and leaves 5 below it:
// caption 20 and body 51 give a row of 91, with the text view ending at 86.
double FunctionDetailCell::calculateHeight() const
{
    return captionHeight() + bodyHeight() + 20;
}

void FunctionDetailCell::layoutSubviews()
{
    pf::TableViewCell::layoutSubviews();
    const pg::Rect b = contentView().bounds();
    // With a content width of 300, w is 280: the label spans 12 to 292 and the text view 5 to 295.
    // The max keeps the width from going negative while the row is narrower than 20.
    const double w = std::max(0.0, b.w - 20);
    const double caption = captionHeight();
    m_nameLabel->setFrame(pg::Rect{12, 0, w, caption});
    m_descriptionTextView->setFrame(pg::Rect{5, caption, w + 10, bodyHeight() + 15});
}
