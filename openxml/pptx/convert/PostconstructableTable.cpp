/*
 * Finishes a converted table: finds row heights that hold the cells' text, moves cells and border
 * lines to fit, and hands the objects to the table as children. The constructor sizes the shared
 * data; Postconstruct or CompleteAtFileHeights then gives Complete a way to measure a cell, and
 * the first of these calls does the work. Complete settles the heights of all rows before it moves
 * anything, as a spanning cell needs those of the rows below it. Lines are joined last, from their
 * moved positions. Until it is appended, an object belongs to the data's collections.
 */
#include "openxml/pptx/convert/PostconstructableTable.h"

#include <algorithm>
#include <memory>

#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/renderer/PZ_PptRenderer.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshContentProperties.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeBase.h"
#include "formats/officeart/EshStroke.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZEngine;

namespace {

// The group shape's property of the table's row heights (an array of
// master units).
const uint32_t kTableRowPropertiesId = 0x03A0;

// Callers add in 64 bits and clamp the result, so a huge coordinate stops at the limit instead of
// wrapping: 2147483647 plus 10 stays 2147483647.
int32_t ClampedSum(int64_t value)
{
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

// Null when the object holds no shape record; AppendLines then leaves such a line unjoined.
const EshStroke* StrokeOf(PZ_Object& object)
{
    const EshShapeBase* shape = dynamic_cast<const EshShapeBase*>(object.getEshObject());
    return shape ? &shape->getStroke() : nullptr;
}

// Moves an object to the rectangle: its client anchor, which draws it, and
// its shape record's own bounds (a cell's place), flips kept.
void Place(EshRectAtom& anchor, PZ_Object& object, const CsRect<int32_t>& rect)
{
    anchor.setBounds(rect);
    if (EshShape* shape = dynamic_cast<EshShape*>(object.getEshObject()))
    {
        CsOrientedBounds<int32_t, double> bounds;
        shape->getContentProperties().getBounds(bounds);
        bounds.m_rect = rect;
        shape->getContentPropertiesReference().setBounds(bounds);
    }
}

// Two unset values are equal, and a set one differs from an unset one whatever it holds. The
// getter comparison runs just when both are set.
template <class Get>
bool SameLong(bool aSet, bool bSet, Get get)
{
    if (aSet != bSet)
        return false;
    return !aSet || get();
}

} // namespace

// The data is shared, not copied: the resizing here and the later hand-over of objects change what
// the caller holds. For 2 rows and 3 columns there are 6 cells, 9 row line slots (3 lines of 3)
// and 8 column line slots (4 lines of 2).
PZ_PostconstructableTable::PZ_PostconstructableTable(PptContainer& container,
                                                     const boost::shared_ptr<PZ_PostconstructionTableData>& data)
    : Table(container), m_data(data)
{
    // Every walk below indexes by the dimensions: the collections are held
    // to them.
    const size_t R = m_data->rows, C = m_data->columns;
    m_data->cells.resize(R * C);
    m_data->rowLines.resize((R + 1) * C);
    m_data->colLines.resize((C + 1) * R);
    m_data->defRowHeights.resize(R, 0);
    m_rowHeights = m_data->defRowHeights;
}

// Returns the first client anchor among the object's direct children. The child keeps ownership;
// on null the callers leave the object where it is.
EshRectAtom* PZ_PostconstructableTable::GetClientAnchor(PZ_Object& object)
{
    for (uint32_t i = 0; i < object.NumChildren(); ++i)
        if (PZ_Object* child = object.GetChild(i))
            if (PptEshClientAnchor* anchor = dynamic_cast<PptEshClientAnchor*>(child->getEshObject()))
                return anchor;
    return nullptr;
}

bool PZ_PostconstructableTable::IsEqual(const EshStroke& a, const EshStroke& b)
{
#define ZV_SAME(Name) SameLong(a.is##Name##Set(), b.is##Name##Set(), [&] { return a.get##Name() == b.get##Name(); })
    if (!SameLong(a.isColorSet(), b.isColorSet(), [&] { return a.getColor() == b.getColor(); }))
        return false;
    if (!ZV_SAME(PredefDashStyle))
        return false;
    if (!SameLong(a.isDashStyleSet(), b.isDashStyleSet(), [&] {
            // Equal dash tables may lie at different addresses, so their entries are compared; a
            // null table equals just another null one.
            const EshTablePropVal<int32_t>* x = a.getDashStyle();
            const EshTablePropVal<int32_t>* y = b.getDashStyle();
            if (!x || !y)
                return x == y;
            if (x->size() != y->size())
                return false;
            for (uint32_t i = 0; i < x->size(); ++i)
                if ((*x)[i] != (*y)[i])
                    return false;
            return true;
        }))
        return false;
    return ZV_SAME(JoinStyle) && ZV_SAME(MiterLimit) && ZV_SAME(StartArrow) && ZV_SAME(StartArrowLength) &&
           ZV_SAME(StartArrowWidth) && ZV_SAME(EndArrow) && ZV_SAME(EndArrowLength) && ZV_SAME(EndArrowWidth) &&
           ZV_SAME(Weight) && ZV_SAME(CapStyle) && ZV_SAME(LineStyle);
#undef ZV_SAME
}

void PZ_PostconstructableTable::Postconstruct(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc,
                                              PZ_PptRenderer& renderer, PZ_Slide& slide)
{
    Renderer::PptRenderer* slideRenderer = renderer.GetRenderer();
    // Text is laid out at one device unit per master unit: the pass runs on
    // a device of any size (a 1 x 1 scratch bitmap maps the slide onto no
    // extent at all, where laid-out text measures nothing).
    std::unique_ptr<MfGdiDeviceContext> measuring(dc.clone());
    // Set on the clone, so the caller's context keeps its own transform.
    measuring->m_transform.SetScreenTransform(CsMatrix2D<double>());
    Complete([&](PZ_Object& object) -> int32_t {
        // Without a slide renderer nothing can be measured, and 0 leaves the rows at their file
        // heights.
        if (!slideRenderer)
            return 0;
        const CsRect<int32_t> box = slideRenderer->renderClientTextBox(driver, *measuring, object, slide);
        return ClampedSum(int64_t(box[3]) - box[1]);
    });
}

// A need of 0 can't raise a row whose height is not negative, so rows keep the file's heights,
// while the lines are still joined and the children appended.
void PZ_PostconstructableTable::CompleteAtFileHeights()
{
    Complete([](PZ_Object&) { return 0; });
}

// Gives the larger of the row's file height and the greatest need of the cells ending in it. Must
// be called from the top row down, since m_rowHeights holds final values for the rows above and
// still the file's value for row r.
int32_t PZ_PostconstructableTable::CalcRowHeight(uint32_t r, const Measure& measure) const
{
    const uint32_t C = m_data->columns, R = m_data->rows;
    int32_t need = 0;
    bool any = false;
    for (uint32_t c = 0; c < C; ++c)
    {
        const PZ_PostconstructionTableData::CellData& d = m_data->cells[size_t(r) * C + c];
        int64_t candidate = 0;
        bool has = false;
        if (d.object)
        {
            // A cell spanning rows is measured in its last row.
            if (d.rowSpan <= 1)
            {
                candidate = measure(*d.object);
                has = true;
            }
        }
        else if (d.vMerge)
        {
            // The merge ends in the table's last row or where the cell below no longer continues
            // it. In its other rows the merged cell adds no need.
            const bool endsHere = r + 1 == R || !m_data->cells[size_t(r + 1) * C + c].vMerge;
            if (endsHere && r > 0)
            {
                // Up to the merge's anchor, less the final heights of the
                // rows passed (the anchor's included); never above row 0.
                int64_t above = 0;
                uint32_t u = r;
                do
                {
                    --u;
                    above += m_rowHeights[u];
                } while (u > 0 && m_data->cells[size_t(u) * C + c].vMerge);
                const PZ_PostconstructionTableData::CellData& anchor = m_data->cells[size_t(u) * C + c];
                if (anchor.object)
                {
                    // The last row has to hold just what the rows above leave over: text of 500
                    // over a first row of 300 needs 200 here, so a last row of 150 grows to 200.
                    candidate = measure(*anchor.object) - above;
                    has = true;
                }
            }
        }
        // A merged cell's candidate is negative when the rows above already hold its text, so the
        // first candidate is taken whatever its sign; the file height then wins below.
        if (has && (!any || candidate > need))
        {
            need = ClampedSum(candidate);
            any = true;
        }
    }
    return std::max(m_rowHeights[r], need);
}

// Moves the row's cells, the line under it and its pieces of the column lines. The offset is the
// total growth of the rows above and is added to positions from the file, so a row must be updated
// just once.
void PZ_PostconstructableTable::UpdateRow(uint32_t r, int32_t offset)
{
    const uint32_t C = m_data->columns, R = m_data->rows;
    const int32_t growth = ClampedSum(int64_t(m_rowHeights[r]) - m_data->defRowHeights[r]);
    for (uint32_t c = 0; c < C; ++c)
    {
        PZ_PostconstructionTableData::CellData& d = m_data->cells[size_t(r) * C + c];
        if (!d.object)
            continue;
        int64_t height = m_rowHeights[r];
        // The height is summed anew from the final rows, and a span that reaches past the table is
        // cut off at the last row.
        for (int64_t k = 1; k < d.rowSpan && r + k < R; ++k)
            height += m_rowHeights[r + k];
        if (EshRectAtom* anchor = GetClientAnchor(*d.object))
        {
            CsRect<int32_t> rect = anchor->getBounds();
            rect[1] = ClampedSum(int64_t(rect[1]) + offset);
            rect[3] = ClampedSum(rect[1] + height);
            Place(*anchor, *d.object, rect);
        }
    }
    // The line under the row moves by the row's own growth too: with an offset of 60 and a row
    // grown by 40 it goes down 100. The top line, in the first C slots, is not moved.
    const int32_t below = ClampedSum(int64_t(offset) + growth);
    for (uint32_t c = 0; c < C; ++c)
        if (PZ_Object* line = m_data->rowLines[size_t(r + 1) * C + c].get())
            if (EshRectAtom* anchor = GetClientAnchor(*line))
            {
                CsRect<int32_t> rect = anchor->getBounds();
                rect[1] = ClampedSum(int64_t(rect[1]) + below);
                rect[3] = ClampedSum(int64_t(rect[3]) + below);
                Place(*anchor, *line, rect);
            }
    // Column lines are stored column by column, hence c * R + r, where row lines and cells use r *
    // C + c. A piece starts at the row's new top and is stretched to its final height.
    for (uint32_t c = 0; c <= C; ++c)
        if (PZ_Object* line = m_data->colLines[size_t(c) * R + r].get())
            if (EshRectAtom* anchor = GetClientAnchor(*line))
            {
                CsRect<int32_t> rect = anchor->getBounds();
                rect[1] = ClampedSum(int64_t(rect[1]) + offset);
                rect[3] = ClampedSum(int64_t(rect[1]) + m_rowHeights[r]);
                Place(*anchor, *line, rect);
            }
}

// Joins neighbouring segments of equal stroke into one line and appends what remains. Each of the
// count lines has length slots in a row; three segments of widths 100, 100 and 200 with one stroke
// become a single line of width 400.
void PZ_PostconstructableTable::AppendLines(std::vector<std::unique_ptr<PZ_Object>>& lines, uint32_t count,
                                            uint32_t length, bool horizontal)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        PZ_Object* current = nullptr;
        for (uint32_t k = 0; k < length; ++k)
        {
            std::unique_ptr<PZ_Object>& slot = lines[size_t(i) * length + k];
            if (!slot)
            {
                // A gap ends the run, so that a later segment starts a line of its own instead of
                // lengthening one across the gap.
                current = nullptr;
                continue;
            }
            const EshStroke* a = current ? StrokeOf(*current) : nullptr;
            const EshStroke* b = StrokeOf(*slot);
            EshRectAtom* into = current ? GetClientAnchor(*current) : nullptr;
            EshRectAtom* from = GetClientAnchor(*slot);
            if (a && b && into && from && IsEqual(*a, *b))
            {
                // The current line grows by the segment's length.
                CsRect<int32_t> rect = into->getBounds();
                const CsRect<int32_t>& other = from->getBounds();
                if (horizontal)
                    rect[2] = ClampedSum(int64_t(rect[2]) + (int64_t(other[2]) - other[0]));
                else
                    rect[3] = ClampedSum(int64_t(rect[3]) + (int64_t(other[3]) - other[1]));
                Place(*into, *current, rect);
                // The joined segment is deleted, as the current line now covers its stretch.
                slot.reset();
                continue;
            }
            // This line can still grow after it is appended: the pointer stays good because
            // release gives up the object without deleting it.
            current = slot.get();
            AppendChild(*slot);
            slot.release();
        }
    }
}

void PZ_PostconstructableTable::Complete(const Measure& measure)
{
    if (m_done)
        return;
    // Set before the work starts: objects leave the collections on the way and positions are
    // shifted in place, so a second run would work on half-emptied data, even after an exception.
    m_done = true;
    const uint32_t C = m_data->columns, R = m_data->rows;
    // Rows top first: a merged cell's need is reduced by the final heights
    // of the rows above its last row.
    for (uint32_t r = 0; r < R; ++r)
        m_rowHeights[r] = CalcRowHeight(r, measure);
    int32_t offset = 0;
    for (uint32_t r = 0; r < R; ++r)
    {
        // The offset passed on excludes this row's own growth, which counts from the next row on.
        // Rows grown by 60 and 40 give offsets of 0, 60 and 100.
        UpdateRow(r, offset);
        offset = ClampedSum(int64_t(offset) + m_rowHeights[r] - m_data->defRowHeights[r]);
    }
    // The rows' heights in the group's properties, as a .ppt table holds
    // them: other readers take the group for a table only with them.
    try
    {
        if (EshContentData* group = getContentPropertiesPrv().getOwner())
        {
            std::unique_ptr<EshTablePropVal<int32_t>> heights(new EshTablePropVal<int32_t>);
            heights->m_table.reserve(R);
            for (uint32_t r = 0; r < R; ++r)
                heights->m_table.push_back(m_rowHeights[r]);
            group->getTertiary().takeComplexProperty(kTableRowPropertiesId, heights.release());
        }
    }
    catch (const CsException&)
    {
        // A table without its group shape keeps no properties.
    }
    // The background goes in first, then the cells, then the lines, so that in child order the
    // borders come after the fills they edge.
    if (m_data->background)
    {
        AppendChild(*m_data->background);
        m_data->background.release();
    }
    for (PZ_PostconstructionTableData::CellData& d : m_data->cells)
        if (d.object)
        {
            AppendChild(*d.object);
            d.object.release();
        }
    // The segment counts swap with the direction: R + 1 horizontal lines of C pieces, then C + 1
    // vertical ones of R pieces.
    AppendLines(m_data->rowLines, R + 1, C, true);
    AppendLines(m_data->colLines, C + 1, R, false);
}

} // namespace PZX_Engine_Conv
} // namespace ORX
