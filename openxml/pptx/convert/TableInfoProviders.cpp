/*
 * Deep-copies a converted table and runs the passes of the conversion over its parts: numbering,
 * postprocessing and the colour map. Those three walk the cells, then the row lines, then the
 * column lines. The lists are expected to be full before a pass runs, since a pass reaches just
 * the shapes present at that moment. The background is copied along with the table but takes no
 * id, postprocessing or colour map here.
 */
#include "openxml/pptx/convert/TableInfoProviders.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

boost::shared_ptr<PptShapeInfoProviderImpl> CopyShape(const boost::shared_ptr<PptShapeInfoProviderImpl>& shape)
{
    if (!shape)
        return shape;
    // Clone hands back a base pointer and the cast is unchecked, so a shape provider has to clone
    // to its own kind. The argument true asks for the text to be copied too.
    return boost::static_pointer_cast<PptShapeInfoProviderImpl>(shape->Clone(true));
}

void CopyLines(const std::vector<PptLineInfoProviderPtr>& from, std::vector<PptLineInfoProviderPtr>& to)
{
    to.clear();
    to.reserve(from.size());
    for (const PptLineInfoProviderPtr& line : from)
        to.push_back(CopyShape(line));
}

} // namespace

boost::shared_ptr<PptCellInfoProviderImpl> PptCellInfoProviderImpl::Clone() const
{
    return boost::shared_ptr<PptCellInfoProviderImpl>(
        new PptCellInfoProviderImpl(CopyShape(m_shape), m_gridSpan, m_rowSpan, m_hMerge, m_vMerge));
}

PptTableInfoProviderImpl::PptTableInfoProviderImpl(const PptTableInfoProviderImpl& other)
    : PptShapeInfoProviderBaseImpl(other), m_columns(other.m_columns), m_rows(other.m_rows),
      m_defRowHeights(other.m_defRowHeights), m_background(CopyShape(other.m_background))
{
    m_cells.reserve(other.m_cells.size());
    // A null cell stays as a null entry, so that a cell's index in the copy is still its grid
    // position.
    for (const PptCellInfoProviderPtr& cell : other.m_cells)
        m_cells.push_back(cell ? cell->Clone() : cell);
    CopyLines(other.m_rowLines, m_rowLines);
    CopyLines(other.m_colLines, m_colLines);
}

boost::shared_ptr<PptShapeInfoProviderBaseImpl> PptTableInfoProviderImpl::Clone(bool) const
{
    // The copyText argument is ignored: the cells bring their text along in either case.
    return boost::shared_ptr<PptShapeInfoProviderBaseImpl>(new PptTableInfoProviderImpl(*this));
}

void PptTableInfoProviderImpl::SetId(PptShapeIdGenerator& generator)
{
    // The order of the calls fixes who gets which id. For 2 rows and 3 columns 24 ids are drawn:
    // the 1st for the table, the 2nd to 7th for cells, the 8th to 16th for row lines and the 17th
    // to 24th for column lines.
    m_id = generator.Generate();
    for (const PptCellInfoProviderPtr& cell : m_cells)
        cell->GetShapeInfoProvider()->SetId(generator);
    for (const PptLineInfoProviderPtr& line : m_rowLines)
        line->SetId(generator);
    for (const PptLineInfoProviderPtr& line : m_colLines)
        line->SetId(generator);
}

void PptTableInfoProviderImpl::Postprocess(const ShapePostprocessParam& param)
{
    // The caller's parameters are const and may serve other shapes, so the master flag is turned
    // off in a copy.
    ShapePostprocessParam own = param;
    own.isMaster = false;
    // A shape's postprocessing clears the type of a shape that shows
    // nothing; a cell stays a rectangle and a segment a line whatever they
    // show (an invisible border is still a segment), and only nil shapes,
    // which have no bounds, stay without a type.
    const auto postprocess = [&own](PptShapeInfoProviderImpl& shape) {
        // Read before Postprocess, which may clear it.
        const PZ_Utils::OptionalImpl<int32_t> type = shape.GetShapeType();
        shape.Postprocess(own);
        if (type.IsSet() && shape.GetOrientedBounds())
            shape.SetShapeType(type.Get());
    };
    for (const PptCellInfoProviderPtr& cell : m_cells)
        postprocess(*cell->GetShapeInfoProvider());
    for (const PptLineInfoProviderPtr& line : m_rowLines)
        postprocess(*line);
    for (const PptLineInfoProviderPtr& line : m_colLines)
        postprocess(*line);
}

void PptTableInfoProviderImpl::UpdateChildrenColorMap()
{
    for (const PptCellInfoProviderPtr& cell : m_cells)
    {
        // The cell's own map goes in first, because the update that follows passes on what the
        // cell holds.
        cell->GetShapeInfoProvider()->SetColorMap(m_colorMap);
        cell->GetShapeInfoProvider()->UpdateChildrenColorMap();
    }
    for (const PptLineInfoProviderPtr& line : m_rowLines)
        line->SetColorMap(m_colorMap);
    for (const PptLineInfoProviderPtr& line : m_colLines)
        line->SetColorMap(m_colorMap);
}

} // namespace PZX_Engine_Conv
} // namespace ORX
