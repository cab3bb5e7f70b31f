/*
 * Runs a picker with two wheels, font names and point sizes, and converts between its rows and a
 * name plus a size in twentieths of a point. updateWithFontNameAndFontSize rebuilds both row
 * lists, adding a value the standard ones lack, and then reloads the wheels and selects the
 * matching rows. The picker reads the lists back through the data source and delegate methods.
 * FontName and FontSize start from the selected rows, so the wheels hold the current choice, while
 * the m_def fields hold what was last loaded.
 */
#include "apps/kit/dialogs/FontPickerView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "apps/kit/base/ZVSharedRes.h"
#include "platform/controls/PfLabel.h"
#include "platform/store/PfCoder.h"

namespace {
const char16_t* const kFontNames[] = {u"Arial", u"Courier", u"Georgia", u"Helvetica", u"Times New Roman",
                                      u"Trebuchet", u"Verdana"};
const int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
const char* const kNameKey = "FontFormat_CurrentNameIndex";
const char* const kSizeKey = "FontFormat_CurrentSizeIndex";

// Each char is widened by itself, which is right for ASCII only; the callers here pass formatted
// numbers.
std::u16string ascii(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// "%.1f" with every ".0" taken out: 12.5 shows "12.5", 12 shows "12".
std::u16string sizeText(float p)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", double(p));
    std::string s = buf;
    for (size_t at; (at = s.find(".0")) != std::string::npos;)
        s.erase(at, 2);
    return ascii(s);
}
} // namespace

pf::Ref<FontPickerView> FontPickerView::create(const pg::Rect& frame)
{
    pf::Ref<FontPickerView> v = pf::make<FontPickerView>();
    v->setUp(frame);
    return v;
}

pf::Ref<FontPickerView> FontPickerView::create(const pg::Rect& frame, const std::u16string& fontName,
                                               uint32_t fontSize)
{
    pf::Ref<FontPickerView> v = create(frame);
    v->updateWithFontNameAndFontSize(fontName, fontSize);
    return v;
}

void FontPickerView::setUp(const pg::Rect& frame)
{
    setFrame(frame);
    m_fontNames.reserve(4);
    // Room for the 16 standard sizes and the one row an unlisted size may add.
    m_fontSizes.reserve(17);
    m_pickerView = pf::make<pf::PickerView>();
    m_pickerView->setFrame(frame);
    // The weak self-reference works only once a Ref owns the object, so this runs after make and
    // not in a constructor.
    pf::Ref<FontPickerView> self = std::static_pointer_cast<FontPickerView>(weak_from_this().lock());
    m_pickerView->setDelegate(pf::Weak<pf::PickerViewDelegate>(self));
    m_pickerView->setDataSource(pf::Weak<pf::PickerViewDataSource>(self));
    m_pickerView->setShowsSelectionIndicator(true);
    addSubview(m_pickerView);
}

std::u16string FontPickerView::multipleFontNames()
{
    return ZVSharedLocalizedString(u"Multiple");
}

void FontPickerView::updateWithFontNameAndFontSize(const std::u16string& fontName, uint32_t value)
{
    m_fontNames.clear();
    m_fontSizes.clear();
    // An empty name stands for a mixed selection and is shown as the localized word; FontName
    // turns that word back into an empty string.
    m_defFontName = fontName.empty() ? multipleFontNames() : fontName;
    // The flag and the size share one number and are separated here, so the flag never enters the
    // arithmetic.
    m_defFontSizeMultiSize = (value & kMultiSizeFlag) != 0;
    m_defFontSize = value & ~kMultiSizeFlag;

    // 240 gives 12 points and 250 gives 12.5.
    const float p = float(m_defFontSize) / 20.0f;
    const std::u16string pText = sizeText(p);
    int sizeRow = -1;
    float previous = 0;
    for (int size : kStandardSizes)
    {
        // The wanted row is found while the list is being copied. A mixed size skips the search
        // and gets its row at the end.
        if (sizeRow < 0 && !m_defFontSizeMultiSize)
        {
            // The tolerance absorbs rounding in the float division. An unlisted size goes in
            // before the first larger one: 12.5 is not 12, and at 14 it lies between the two, so
            // it becomes row 5 and 14 moves to row 6. As previous starts at 0, a size of 5 lands
            // before 8.
            if (std::fabs(float(size) - p) <= 0.001f)
                sizeRow = int(m_fontSizes.size());
            else if (p - previous > 0.001f && float(size) - p > 0.001f)
            {
                sizeRow = int(m_fontSizes.size());
                m_fontSizes.push_back(pText);
            }
        }
        m_fontSizes.push_back(ascii(std::to_string(size)));
        previous = float(size);
    }
    // Three cases arrive here. A size above 72 is added as it is, such as "80"; a zero size
    // becomes "0+"; a mixed size gets a plus after its number, such as "12+".
    if (sizeRow < 0)
    {
        sizeRow = int(m_fontSizes.size());
        m_fontSizes.push_back(m_defFontSize != 0 && !m_defFontSizeMultiSize ? pText : pText + u"+");
    }

    int nameRow = -1;
    for (const char16_t* name : kFontNames)
    {
        if (nameRow < 0 && m_defFontName == name)
            nameRow = int(m_fontNames.size());
        m_fontNames.push_back(name);
    }
    // A name not in the standard list, the word for a mixed selection included, becomes the last
    // row.
    if (nameRow < 0)
    {
        nameRow = int(m_fontNames.size());
        m_fontNames.push_back(m_defFontName);
    }
    // The lists must be complete before the reload, and the reload must come before the selection,
    // or the rows would be chosen against the old contents.
    m_pickerView->reloadAllComponents();
    m_pickerView->selectRowInComponent(nameRow, 0, false);
    m_pickerView->selectRowInComponent(sizeRow, 1, false);
}

std::u16string FontPickerView::FontName() const
{
    const int row = m_pickerView->selectedRowInComponent(0);
    if (row < 0 || row >= int(m_fontNames.size()))
        return std::u16string();
    const std::u16string& name = m_fontNames[size_t(row)];
    return name == multipleFontNames() ? std::u16string() : name;
}

uint32_t FontPickerView::FontSize() const
{
    const int row = m_pickerView->selectedRowInComponent(1);
    if (row < 0 || row >= int(m_fontSizes.size()))
        return 0;
    // The last row of a mixed size reads like "12+", which the number parser would take for 12, so
    // it is caught here and reported as 0. The other rows still give their own size.
    if (row == int(m_fontSizes.size()) - 1 && m_defFontSizeMultiSize)
        return 0;
    const std::u16string& text = m_fontSizes[size_t(row)];
    if (text.empty())
        return 0;
    const std::string narrow(text.begin(), text.end());
    // Read as a decimal number (up to its first foreign character).
    const double points = std::strtod(narrow.c_str(), nullptr);
    // "12.5" gives 250, the unit that updateWithFontNameAndFontSize takes. The range test below
    // keeps the conversion to uint32_t defined, and whatever fails it gives 0.
    const double twentieths = points * 20;
    return twentieths > 0 && twentieths < 4294967295.0 ? uint32_t(twentieths) : 0;
}

int FontPickerView::selectedRowInComponent(int component) const
{
    return m_pickerView->selectedRowInComponent(component);
}

int FontPickerView::numberOfComponentsInPickerView(pf::PickerView&)
{
    return 2;
}

int FontPickerView::pickerViewNumberOfRowsInComponent(pf::PickerView&, int component)
{
    return int(component == 0 ? m_fontNames.size() : m_fontSizes.size());
}

double FontPickerView::pickerViewWidthForComponent(pf::PickerView&, int component)
{
    return component == 0 ? 200 : 70;
}

double FontPickerView::pickerViewRowHeightForComponent(pf::PickerView&, int)
{
    return 40;
}

pf::Ref<pf::View> FontPickerView::pickerViewViewForRowForComponentReusingView(pf::PickerView&, int row,
                                                                               int component,
                                                                               const pf::Ref<pf::View>& reusing)
{
    // The cast gives null both for no view and for one that is not a label; either way a new label
    // is made.
    pf::Ref<pf::Label> label = std::dynamic_pointer_cast<pf::Label>(reusing);
    if (!label)
    {
        label = pf::make<pf::Label>();
        label->setBackgroundColor(pf::Color::clear());
        label->setOpaque(false);
    }
    // Frame and text are set on reused labels too, since one may come from another row or the
    // other wheel. Each label is 20 points narrower than its column and as high as a row.
    label->setFrame(pg::Rect{0, 0, component == 0 ? 180.0 : 50.0, 40});
    const std::vector<std::u16string>& rows = component == 0 ? m_fontNames : m_fontSizes;
    label->setText(row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : std::u16string());
    return label;
}

void FontPickerView::pickerViewDidSelectRowInComponent(pf::PickerView&, int, int)
{
    // The signal carries no value, so listeners read the choice through FontName and FontSize.
    m_selection.send(nullptr);
}

void FontPickerView::saveStateWithCoder(pf::Coder& coder)
{
    // Row numbers are saved, not values, so they fit only the same lists. With 12.5 inserted, row
    // 6 is 14; without it, row 6 is 16. The lists therefore have to be rebuilt from the same name
    // and size before loading.
    coder.encodeInt32(kNameKey, m_pickerView->selectedRowInComponent(0));
    coder.encodeInt32(kSizeKey, m_pickerView->selectedRowInComponent(1));
}

void FontPickerView::loadStateWithCoder(pf::Coder& coder)
{
    // A missing key or a row outside the wheels (a state from another list)
    // leaves that wheel alone.
    const int name = coder.containsValueForKey(kNameKey) ? coder.decodeInt32(kNameKey) : -1;
    const int size = coder.containsValueForKey(kSizeKey) ? coder.decodeInt32(kSizeKey) : -1;
    if (name >= 0 && name < int(m_fontNames.size()))
        m_pickerView->selectRowInComponent(name, 0, false);
    if (size >= 0 && size < int(m_fontSizes.size()))
        m_pickerView->selectRowInComponent(size, 1, false);
}

void FontPickerView::layoutSubviews()
{
    // The picker fills this view from its own origin, replacing the frame that setUp gave it.
    const pg::Rect b = bounds();
    m_pickerView->setFrame(pg::Rect{0, 0, b.w, b.h});
}

pf::Size FontPickerView::sizeThatFits(pf::Size size) const
{
    // As the picker fills the whole view, its fitting size is also this view's.
    return m_pickerView->sizeThatFits(size);
}
