/*
 * Shows a grid of colour cells, finds the cell nearest to a touch and reports its colour to the
 * client. The mode picks the palette and the grid: 5 by 3 cells with a none button for mode 1, 7
 * by 5 for modes 0 and 2. User choices go through moveSelectionToPoint or noneColorButtonPressed,
 * which move the selection and then call the client. In the other direction
 * documentSelectionChanged asks the client for its colour and moves the selection without
 * reporting back. Once the picker is hiding, touches on the grid and selection changes have no
 * effect.
 */
#include "apps/kit/toolbox/ToolboxColorPicker.h"

#include <cmath>
#include <cstring>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/drawing/GuiUtilities.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/toolbox/ToolboxColorPickerSelection.h"
#include "platform/controls/PfBars.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfEvent.h"

// Means that no cell is selected. Both coordinates lie far outside the grids, so it can't be
// mistaken for a cell.
const _Point2D Point2DNull{2147483647u, 2147483647u};

namespace {

const double kGrayScaleBrightnessNormal[5] = {1.0, 0.75, 0.5, 0.25, 0.0};
// Indexed by column. Column 0 holds the greys and takes its brightness from the table above, so
// the hues in use begin at entry 1. The two tables below are indexed by row.
const double kColorHueNormal[7] = {0.0, 0.0, 0.083, 0.138, 0.306, 0.639, 0.806};
const double kColorSaturationNormal[5] = {0.25, 0.5, 1.0, 1.0, 1.0};
const double kColorBrightnessNormal[5] = {1.0, 1.0, 1.0, 0.75, 0.5};

// Stored row by row, five to a row; colourOfCell finds a cell at y * 5 + x, so cell (3, 2) is
// entry 13, 0xC0C0C0.
const uint32_t kColorValuesOffice97[15] = {
    0xFFFF00, 0x00FF00, 0x00FFFF, 0xFF00FF, 0x0000FF, //
    0xFF0000, 0x008000, 0x008B8B, 0x8B008B, 0x000080, //
    0x800000, 0x8B8B00, 0x808080, 0xC0C0C0, 0x000000,
};

// Stored row by row, seven to a row, so the column count in colourOfCell must stay 7 for this
// table.
const uint32_t kColorValuesOffice2003[35] = {
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xFFFFFF, //
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0xC0C0C0, //
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x969696, //
    0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x808080, //
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333333,
};

pf::Color fromHex(uint32_t rgb)
{
    return pf::Color{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}

// Hue, saturation and brightness (fractions of 1) to red, green and blue
// by the hexcone model.
pf::Color fromHsb(double h, double s, double v)
{
    if (s == 0)
        return pf::Color{v, v, v, 1};
    // The whole part picks one of six sectors of the hue circle and f is the way through it. A hue
    // of 0.306 gives 1.836: sector 1 with f = 0.836, so at full saturation and brightness red is
    // 0.164, green 1 and blue 0. The remainder below brings a hue of exactly 1 back to sector 0.
    const int i = int(h * 6.0);
    const double f = h * 6.0 - i;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6)
    {
    case 0: return pf::Color{v, t, p, 1};
    case 1: return pf::Color{q, v, p, 1};
    case 2: return pf::Color{p, v, t, 1};
    case 3: return pf::Color{p, q, v, 1};
    case 4: return pf::Color{t, p, v, 1};
    default: return pf::Color{v, p, q, 1};
    }
}

// A component times 255, truncated to a whole number from 0 to 255.
uint32_t component255(double c)
{
    const double v = c * 255;
    // Written as a negated test so that a value that is not a number also ends here, before the
    // conversion to an integer.
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255u : uint32_t(v);
}

} // namespace

pf::Ref<ToolboxColorPicker> ToolboxColorPicker::create(ToolboxColorPickerProtocol* client, int mode)
{
    pf::Ref<ToolboxColorPicker> v = pf::View::create<ToolboxColorPicker>(pg::Rect{});
    v->m_client = client;
    v->m_mode = mode;
    v->m_selected = Point2DNull;
    v->setIdentifier("colour picker");
    v->m_innerShadow = UIImageExtensions::imageNamed("Color_Picker_Cell_Inner_Shadow.png", gSharedResBundle);
    v->m_cellMask = UIImageExtensions::imageNamed("Color_Picker_Cell_Mask.png", gSharedResBundle);
    // The selection frame is attached to this view's layer, so the view must exist first.
    v->m_selection = ToolboxColorPickerSelection::createWithLayer(v->layer());
    if (mode == 1)
    {
        v->m_noneButton = pf::make<pf::SegmentedControl>();
        v->m_noneButton->insertSegmentWithImage(GuiUtilities::GetImageForString(ZVSharedLocalizedString(u"None")), 0);
        v->m_noneButton->setMomentary(true);
        v->m_noneButton->setIdentifier("none button");
        v->m_noneButton->addTarget(v, "noneColorButtonPressed",
                                   [](pf::Object& t, pf::Control&, pf::Event*) {
                                       static_cast<ToolboxColorPicker&>(t).noneColorButtonPressed();
                                   },
                                   pf::ControlEventValueChanged);
        v->addSubview(v->m_noneButton);
    }
    return v;
}

ToolboxColorPicker::~ToolboxColorPicker() = default;

std::string ToolboxColorPicker::describeState() const
{
    std::string s = " mode " + std::to_string(m_mode);
    if (m_selected != Point2DNull)
        s += " cell " + std::to_string(m_selected.x) + " " + std::to_string(m_selected.y);
    return m_hiding ? s + " hiding" : s;
}

bool ToolboxColorPicker::responds(const char* selector) const
{
    return std::strcmp(selector, "fullSize") == 0 || std::strcmp(selector, "documentSelectionChanged") == 0 ||
           std::strcmp(selector, "fullSizeItemWillHide") == 0;
}

pf::Color ToolboxColorPicker::colorOfItem(_Point2D item) const
{
    return colourOfCell(m_mode, item);
}

std::vector<pf::Color> ToolboxColorPicker::swatches(int mode)
{
    const unsigned columns = mode == 1 ? 5 : 7, rows = mode == 1 ? 3 : 5;
    std::vector<pf::Color> all;
    // Goes row by row, the order in which the palette tables are stored.
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < columns; ++x)
            all.push_back(colourOfCell(mode, [&] { _Point2D p; p.x = x; p.y = y; return p; }()));
    return all;
}

pf::Color ToolboxColorPicker::colourOfCell(int mode, _Point2D item)
{
    const unsigned columns = mode == 1 ? 5 : 7, rows = mode == 1 ? 3 : 5;
    // Guards the table lookups below. A cell outside the grid, Point2DNull included, gives opaque
    // black, as does an unknown mode.
    if (item.x >= columns || item.y >= rows)
        return pf::Color{0, 0, 0, 1};
    switch (mode)
    {
    case 0:
        if (item.x == 0)
            return fromHsb(0, 0, kGrayScaleBrightnessNormal[item.y]);
        return fromHsb(kColorHueNormal[item.x], kColorSaturationNormal[item.y], kColorBrightnessNormal[item.y]);
    case 1: return fromHex(kColorValuesOffice97[item.y * columns + item.x]);
    case 2: return fromHex(kColorValuesOffice2003[item.y * columns + item.x]);
    default: return pf::Color{0, 0, 0, 1};
    }
}

// Margins are 7 points at the sides and 8 above and below, with gaps of 2 between cells. At a
// width of 320 with 7 columns a cell is (320 - 14 - 12) / 7 = 42 wide, so the first two centres
// lie at x = 28 and 72. The reserved height is taken off the bottom of the view.
pg::Point ToolboxColorPicker::cellCenter(_Point2D item) const
{
    const pg::Rect b = bounds();
    const double C = horizontalItemsCount(), R = verticalItemsCount();
    const double G = b.h - reservedHeight();
    const double cw = (b.w - 14 - 2 * (C - 1)) / C;
    const double ch = (G - 16 - 2 * (R - 1)) / R;
    return pg::Point{7 + item.x * (cw + 2) + cw / 2, 8 + item.y * (ch + 2) + ch / 2};
}

// Gives the cell size in whole points for drawing: a width of 325 leaves 299 for 7 columns, so
// each gets 42. The results may be used only when it returns true, which callers check before they
// draw or stretch images.
bool ToolboxColorPicker::drawnCellSize(double& w, double& h) const
{
    const pg::Rect b = bounds();
    const long C = long(horizontalItemsCount()), R = long(verticalItemsCount());
    const double G = b.h - reservedHeight();
    // Whole numbers divided in whole numbers.
    const double nw = std::trunc(b.w - 14 - 2 * (C - 1)), nh = std::trunc(G - 16 - 2 * (R - 1));
    // Catches views too small for the margins and gaps, and sizes that are not a number. The upper
    // bound keeps the conversion to long within range.
    if (!(nw > 0) || !(nh > 0) || nw > 1e9 || nh > 1e9)
        return false;
    w = double(long(nw) / C);
    h = double(long(nh) / R);
    // A few points shared among more cells divide to 0, so the size is checked again.
    return w > 0 && h > 0;
}

pg::Rect ToolboxColorPicker::cellRect(_Point2D item) const
{
    double w = 0, h = 0;
    if (!drawnCellSize(w, h))
        return pg::Rect{};
    return pg::Rect{7 + item.x * (w + 2), 8 + item.y * (h + 2), w, h};
}

// Takes the nearest centre instead of testing the cells' rectangles, so a touch in a gap, a margin
// or outside the grid still finds a cell. Squared distances order the same way as real ones. On a
// tie the earlier cell stays: with centres at 28 and 72, x = 50 gives the first column.
_Point2D ToolboxColorPicker::itemInPoint(pg::Point p) const
{
    _Point2D best{0, 0};
    double bestDistance = 0;
    bool first = true;
    for (uint32_t y = 0; y < verticalItemsCount(); ++y)
        for (uint32_t x = 0; x < horizontalItemsCount(); ++x)
        {
            const pg::Point c = cellCenter(_Point2D{x, y});
            const double d = (c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y);
            if (first || d < bestDistance)
            {
                best = _Point2D{x, y};
                bestDistance = d;
                first = false;
            }
        }
    return best;
}

// Changes only the selection and never calls the client, so documentSelectionChanged can use it
// without sending the colour back.
void ToolboxColorPicker::moveToItem(_Point2D item)
{
    m_selected = item;
    if (item.x == 2147483647u || item.y == 2147483647u)
    {
        m_selection->showSelection(false);
        return;
    }
    m_selection->setPositionAndColor(cellCenter(item), colorOfItem(item));
}

void ToolboxColorPicker::moveSelectionToPoint(pg::Point p)
{
    const _Point2D item = itemInPoint(p);
    // A finger moving within one cell passes here many times; the client hears of a colour only
    // when the cell changes.
    if (item == m_selected || m_hiding)
        return;
    // Holds the picker until the method returns, even if the client lets go of it during the call.
    pf::Ref<pf::Object> keep = shared_from_this();
    moveToItem(item);
    if (m_client)
        m_client->colorPickerSetColor(colorOfItem(item));
}

// Packs the colour as 0xRRGGBB, dropping alpha; white gives 16777215. Components are truncated,
// not rounded, so 0.5 becomes 127. Colours to be compared should both pass through here.
uint32_t ToolboxColorPicker::convertColor(const pf::Color& c)
{
    return component255(c.r) * 65536 + component255(c.g) * 256 + component255(c.b);
}

void ToolboxColorPicker::noneColorButtonPressed()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    moveToItem(Point2DNull);
    // A colour with alpha 0 stands for none, and documentSelectionChanged reads it the same way
    // when the client hands it back.
    if (m_client)
        m_client->colorPickerSetColor(pf::Color::white(0, 0));
}

void ToolboxColorPicker::documentSelectionChanged()
{
    // A closing picker keeps what it shows.
    if (m_hiding)
        return;
    const std::optional<pf::Color> current = m_client ? m_client->colorPickerCurrentColor() : std::nullopt;
    // No colour, or a fully transparent one (None, No Fill): no cell.
    if (!current || current->a == 0)
    {
        moveToItem(Point2DNull);
        return;
    }
    const uint32_t wanted = convertColor(*current);
    // The first match row by row wins. A colour that is not in the palette runs through the loops
    // and leaves no cell selected.
    for (uint32_t y = 0; y < verticalItemsCount(); ++y)
        for (uint32_t x = 0; x < horizontalItemsCount(); ++x)
            if (convertColor(colorOfItem(_Point2D{x, y})) == wanted)
            {
                moveToItem(_Point2D{x, y});
                return;
            }
    moveToItem(Point2DNull);
}

void ToolboxColorPicker::fullSizeItemWillHide()
{
    m_hiding = true;
    m_selection->showSelection(false);
}

void ToolboxColorPicker::layoutSubviews()
{
    const pg::Rect b = bounds();
    // With a height of 44 the button ends 8 points above the bottom edge.
    if (m_noneButton)
        m_noneButton->setFrame(pg::Rect{7, b.h - 52, b.w - 14, 44});
    double w = 0, h = 0;
    if (!drawnCellSize(w, h))
        return;
    const pf::Size cell{w, h};
    // Both images are loaded afresh by name, so each layout stretches the original artwork and not
    // an already stretched copy.
    m_cellMask = UIImageExtensions::stretchImageToSize(
        UIImageExtensions::imageNamed("Color_Picker_Cell_Mask.png", gSharedResBundle), cell);
    m_innerShadow = UIImageExtensions::stretchImageToSize(
        UIImageExtensions::imageNamed("Color_Picker_Cell_Inner_Shadow.png", gSharedResBundle), cell);
    // The frame reaches 26 points beyond the cell on every side.
    m_selection->setSize(pf::Size{w + 52, h + 52});
    setNeedsDisplay();
}

void ToolboxColorPicker::drawRect(const pg::Rect& r)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    GuiUtilities::CGContextDrawHorizontalGradient(*c, r, pg::Rgba{0.914, 0.914, 0.914, 1},
                                                  pg::Rgba{0.737, 0.737, 0.737, 1});
    if (m_toolbox)
        m_toolbox->drawTopSeparatorInRect(*c, bounds());
    double w = 0, h = 0;
    if (!drawnCellSize(w, h))
        return;
    // The whole grid is drawn whatever part r covers. Each cell has its own save and restore, as
    // clips add up and the second cell would otherwise be cut by the first one's mask.
    for (uint32_t y = 0; y < verticalItemsCount(); ++y)
        for (uint32_t x = 0; x < horizontalItemsCount(); ++x)
        {
            const pg::Rect cell = cellRect(_Point2D{x, y});
            c->save();
            if (m_cellMask && m_cellMask->bitmap())
            {
                // The mask upright in this context, whose y points down.
                c->translateCTM(cell.x, cell.y + cell.h);
                c->scaleCTM(1, -1);
                c->clipToMask(pg::Rect{0, 0, cell.w, cell.h}, m_cellMask->bitmap().get());
                c->scaleCTM(1, -1);
                c->translateCTM(-cell.x, -(cell.y + cell.h));
            }
            c->setFillColor(colorOfItem(_Point2D{x, y}).rgba());
            c->fillRect(cell);
            c->restore();
            // Drawn after the restore, so the mask does not cut the shadow.
            if (m_innerShadow)
                m_innerShadow->drawInRect(*c, cell);
        }
}

// Serves both the start and the movement of a touch, so sliding a finger over the grid picks
// colours along the way. Only the first touch counts, and a repeated tap is ignored.
void ToolboxColorPicker::touched(const pf::TouchSet& touches)
{
    if (touches.empty())
        return;
    const pf::Ref<pf::Touch>& t = touches.front();
    if (t->tapCount() != 1)
        return;
    moveSelectionToPoint(t->locationInView(this));
}

void ToolboxColorPicker::touchesBegan(const pf::TouchSet& touches, pf::Event*)
{
    touched(touches);
}

void ToolboxColorPicker::touchesMoved(const pf::TouchSet& touches, pf::Event*)
{
    touched(touches);
}
