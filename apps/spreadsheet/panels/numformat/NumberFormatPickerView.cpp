/*
 * Builds the choice wheel with its title band and feeds the wheel its rows. create() measures the
 * choices, wires the wheel to the view and lays out both parts; later layouts repeat the split
 * between band and wheel. The wheel asks back for row views, and a turn is passed on to the
 * action.
 */
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerView.h"

#include "apps/kit/drawing/FontCreator.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatAccessoryButton.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerItem.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatPickerTitle.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>

namespace {
const char* const itemsFontName = "Helvetica";
} // namespace

NumberFormatPickerView::~NumberFormatPickerView()
{
    // The title object is the layer's delegate, and the layer may outlive it in the layer tree. A
    // view made without create() has no title object.
    if (m_titleLayer && m_titleLayer->selectionLayer())
        m_titleLayer->selectionLayer()->setDelegate(nullptr);
}

pf::Ref<NumberFormatPickerView> NumberFormatPickerView::create(const std::vector<std::u16string>& items,
                                                               const std::u16string& title, int currentIndex)
{
    // The wheel gets weak references made from this shared pointer, so the wiring has to be done
    // here and not in a constructor.
    pf::Ref<NumberFormatPickerView> v = pf::make<NumberFormatPickerView>();
    v->m_itemsArray = items;
    v->m_selectionTitle = title;
    v->m_currentItemIndex = currentIndex;
    // Measured in bold italic, the style of the current choice, and without the "[red]" prefix,
    // which is not drawn.
    const pf::Font widest = FontCreator::Create(itemsFontName, 20, true, true);
    for (const std::u16string& item : items)
        v->m_maxItemWidth = std::max(v->m_maxItemWidth, pf::TextDrawing::width(NumberFormatShownName(item, nullptr), widest));
    // A widest name of 150 gives a column of 170 and items 150 wide. One of 60 gives the minimum
    // column of 100 and items 80 wide.
    v->m_pickerWidth = std::max(v->m_maxItemWidth + 20, 100.0);
    v->m_itemRect = pg::Rect{0, 0, v->m_pickerWidth - 20, kRowHeight};

    v->m_picker = pf::make<pf::PickerView>();
    v->m_picker->setDataSource(pf::Weak<pf::PickerViewDataSource>(std::shared_ptr<pf::PickerViewDataSource>(v)));
    v->m_picker->setDelegate(pf::Weak<pf::PickerViewDelegate>(std::shared_ptr<pf::PickerViewDelegate>(v)));
    v->m_picker->setShowsSelectionIndicator(true);
    const pf::Size wheel = v->m_picker->sizeThatFits(pf::Size{0, 0});
    v->setFrame(pg::Rect{0, 0, wheel.w, wheel.h + kTitleHeight});
    v->m_picker->setFrame(pg::Rect{0, kTitleHeight, wheel.w, wheel.h});
    v->addSubview(v->m_picker);
    v->m_titleLayer = pf::make<NumberFormatPickerTitle>();
    v->m_titleLayer->setText(title);
    v->m_titleLayer->attach(v->layer(), pg::Rect{0, 0, wheel.w, kTitleHeight});
    // Comes after the items, widths and delegate are set, since the wheel asks for them. The
    // current index affects only the font here; turning the wheel to a row is left to selectRow().
    v->m_picker->reloadAllComponents();
    return v;
}

int NumberFormatPickerView::selectedRow() const
{
    return m_picker->selectedRowInComponent(0);
}

void NumberFormatPickerView::selectRow(int row, bool animated)
{
    // A row outside the list is ignored, so an unknown index leaves the wheel where it is.
    if (row >= 0 && row < int(m_itemsArray.size()))
        m_picker->selectRowInComponent(row, 0, animated);
}

pf::Size NumberFormatPickerView::sizeThatFits(pf::Size size) const
{
    const pf::Size wheel = m_picker->sizeThatFits(size);
    return pf::Size{wheel.w, wheel.h + kTitleHeight};
}

void NumberFormatPickerView::layoutSubviews()
{
    const pg::Rect b = bounds();
    m_picker->setFrame(pg::Rect{0, kTitleHeight, b.w, b.h - kTitleHeight});
    // The band is a bare layer and not a subview, so its width is set by hand here. With bounds
    // 256 high, the wheel gets the lower 216.
    if (m_titleLayer->selectionLayer())
        m_titleLayer->selectionLayer()->setFrame(pg::Rect{0, 0, b.w, kTitleHeight});
}

pf::Ref<pf::View> NumberFormatPickerView::pickerViewViewForRowForComponentReusingView(pf::PickerView&, int row, int,
                                                                                       const pf::Ref<pf::View>& reusing)
{
    // The cast gives null both for no view and for a view of another class, and then a new item is
    // made. A reused item still has its old row's content, so frame, text, font and colour are all
    // set again below.
    pf::Ref<NumberFormatPickerItem> item = std::dynamic_pointer_cast<NumberFormatPickerItem>(reusing);
    if (!item)
    {
        item = pf::make<NumberFormatPickerItem>();
        item->setBackgroundColor(pf::Color::clear());
        item->setOpaque(false);
    }
    item->setFrame(m_itemRect);
    const std::u16string name = row >= 0 && row < int(m_itemsArray.size()) ? m_itemsArray[size_t(row)] : u"";
    bool red = false;
    const std::u16string shown = NumberFormatShownName(name, &red);
    // Italic follows the index given to create(), not the row the wheel stands on, so it stays put
    // while the wheel turns.
    item->setItem(shown, FontCreator::Create(itemsFontName, 20, true, row == m_currentItemIndex),
                  red ? pf::Color{1, 0, 0, 1} : pf::Color{0, 0, 0, 1});
    return item;
}

void NumberFormatPickerView::pickerViewDidSelectRowInComponent(pf::PickerView&, int row, int)
{
    if (m_onSelectAction)
        m_onSelectAction(row);
}
