/*
 * Builds and runs the table row of one document source. A cell is made through the static factory,
 * which attaches its parts, stores the source and registers the cell as the source's key-value
 * observer; later name and icon changes then flow straight into the label and image. Swapping the
 * source, reusing the cell and destroying it all end that registration first. The border highlight
 * methods pass through to the highlight view, so they need a cell that came from the factory.
 */
#include "apps/shell/browser/DocumentSourceTableCell.h"

#include "apps/shell/browser/HighlightView.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"

#include <cmath>
#include <cstring>

DocumentSourceTableCell::DocumentSourceTableCell()
    : pf::TableViewCell(pf::TableViewCell::Style::Default, kDocumentSourcesTableCell)
{
}

DocumentSourceTableCell::~DocumentSourceTableCell()
{
    // The source was given this cell as a bare pointer, so the registration must end before the
    // cell's memory goes.
    stopObservingDocumentSource();
}

pf::Ref<DocumentSourceTableCell> DocumentSourceTableCell::initWithDocumentSource(const pf::Ref<DocumentSource>& source)
{
    pf::Ref<DocumentSourceTableCell> cell = pf::make<DocumentSourceTableCell>();
    cell->addParts();
    cell->m_isSelectable = true;
    cell->m_iconSize = 32;
    cell->m_documentSource = source;
    cell->textLabel().setText(source ? source->name() : std::u16string());
    cell->textLabel().setTextColor(pf::Color{0, 0, 0, 1});
    cell->m_highlightView = HighlightView::create(cell->frame());
    cell->m_highlightView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    cell->addSubview(cell->m_highlightView);
    cell->m_highlightView->setHidden(true);
    cell->m_highlightView->setCornerRadius(8);
    cell->startObservingDocumentSource();
    return cell;
}

pf::Color DocumentSourceTableCell::textColour() const
{
    return m_isSelectable ? pf::Color{0, 0, 0, 1} : pf::Color{0.5, 0.5, 0.5, 1};
}

void DocumentSourceTableCell::setDocumentSource(const pf::Ref<DocumentSource>& source)
{
    // Setting the same source again changes nothing, not even the label. Otherwise the old
    // registration ends before the member is replaced, because both observing helpers work on
    // whatever m_documentSource holds at the time.
    if (source == m_documentSource)
        return;
    stopObservingDocumentSource();
    m_documentSource = source;
    textLabel().setText(source ? source->name() : std::u16string());
    textLabel().setTextColor(textColour());
    startObservingDocumentSource();
}

void DocumentSourceTableCell::setIsSelectable(bool selectable)
{
    m_isSelectable = selectable;
    textLabel().setTextColor(textColour());
    setNeedsDisplay();
}

void DocumentSourceTableCell::startObservingDocumentSource()
{
    if (m_documentSource)
        m_documentSource->addKeyValueObserver(this);
}

void DocumentSourceTableCell::stopObservingDocumentSource()
{
    if (m_documentSource)
        m_documentSource->removeKeyValueObserver(this);
}

void DocumentSourceTableCell::releaseDocumentSource()
{
    stopObservingDocumentSource();
    m_documentSource.reset();
}

void DocumentSourceTableCell::observeValueForKeyPath(const char* keyPath, const void*, bool prior)
{
    // A call flagged as prior is dropped, so the parts are refreshed from the source's current
    // value.
    if (prior || !keyPath || !m_documentSource)
        return;
    if (std::strcmp(keyPath, kDocumentSourceNameKeyPath) == 0)
        textLabel().setText(m_documentSource->name());
    else if (std::strcmp(keyPath, kDocumentSourceIconKeyPath) == 0)
    {
        imageView().setImage(m_documentSource->icon());
        setNeedsLayout();
    }
}

void DocumentSourceTableCell::prepareForReuse()
{
    // Clearing the source also matters for the next use: were it kept, setDocumentSource would
    // return early when the cell is handed the same source.
    releaseDocumentSource();
    // Selectable again with the black text: a row refused in the folder
    // choice must not leave its refusal to the row that reuses the cell,
    // whose screen only ever sets refusals.
    m_isSelectable = true;
    textLabel().setTextColor(pf::Color{0, 0, 0, 1});
    pf::TableViewCell::prepareForReuse();
}

void DocumentSourceTableCell::layoutSubviews()
{
    pf::TableViewCell::layoutSubviews();
    pf::Label& label = textLabel();
    pf::ImageView& image = imageView();
    const pg::Rect text = label.frame();
    const pg::Rect icon = image.frame();
    const double right = text.x + text.w;
    // The gap between icon and text as the standard layout left it (the
    // label's left edge when the icon takes no room).
    const double gap = text.x - (icon.w > 0 ? icon.x + icon.w : 0);
    const double s = m_iconSize;
    // With a height of 45 and an icon of 32 the inset is floor(6.5) = 6, which keeps the icon on
    // whole units. It serves as both the left and the top margin.
    const double inset = std::floor((bounds().h - s) * 0.5);
    image.setFrame(pg::Rect{inset, inset, s, s});
    // The label moves but its right edge stays. If the standard layout gave icon x 10, width 20
    // and text x 40, width 200, the gap is 10 and right is 240; with inset 6 and icon 32 the label
    // starts at 48 and is 192 wide.
    const double x = inset + s + gap;
    label.setFrame(pg::Rect{x, text.y, std::max(0.0, right - x), text.h});
    if (m_highlightView)
    {
        bringSubviewToFront(m_highlightView.get());
        m_highlightView->setNeedsDisplay();
    }
}

void DocumentSourceTableCell::setBorderHighlighted(bool highlighted)
{
    m_highlightView->setHidden(!highlighted);
}

bool DocumentSourceTableCell::borderHighlighted() const
{
    return !m_highlightView->hidden();
}

void DocumentSourceTableCell::setRoundedFlag(uint32_t flag)
{
    m_highlightView->setRoundedFlag(flag);
}

uint32_t DocumentSourceTableCell::roundedFlag() const
{
    return m_highlightView->roundedFlag();
}

void DocumentSourceTableCell::setCornerRadius(float radius)
{
    m_highlightView->setCornerRadius(radius);
}

float DocumentSourceTableCell::cornerRadius() const
{
    return m_highlightView->cornerRadius();
}

void DocumentSourceTableCell::setHighlightFrame(const pg::Rect& frame)
{
    m_highlightView->setFrame(frame);
}

pg::Rect DocumentSourceTableCell::highlightFrame() const
{
    return m_highlightView->frame();
}
