/*
 * Turns a table provider into a table object made of .ppt records. Initialize first makes the
 * group shape with its id, flags, bounds and anchor, then makes the cells, lines and background
 * through one shape processor and stores them in the post-construction data. Lastly it wraps a
 * group container in the table object and gives it the group shape. InitializeOnPage does the same
 * and then completes the table at once. Records and wrappers change hands in pairs throughout: the
 * new owner is built first, and the old pointer lets go afterwards.
 */
#include "openxml/pptx/convert/TableInitializer.h"

#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshOptValues.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshSp.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/convert/PostconstructableTable.h"
#include "openxml/pptx/convert/ShapeInitializers.h"
#include "openxml/pptx/convert/TableInfoProviders.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZEngine;

namespace {

const uint16_t TableGroupShapeKind = 6;
// In the Office Art format a record version of 15 marks a container, which is why both the group
// shape and the container around it take this value.
const uint8_t TableGroupShapeVersion = 15;
const uint16_t TableClientAnchorType = 0xF010;
const uint16_t TableGroupContainerType = 0xF003;

std::unique_ptr<PZ_Object> InitializeShape(PptShapeProcessorBase& processor, const PptShapeInfoProviderImpl& shape,
                                           bool cell = false)
{
    return PptShapeInitializer::Initialize(processor, shape, true, cell);
}

} // namespace

std::unique_ptr<PZ_PostconstructableTable> PptTableInitializer::Initialize(const PptTableInfoProviderImpl& table,
                                                                          bool inGroup)
{
    PptObjectFactory factory;
    factory.init();
    // The factory picks the class from the kind and version, so the cast checks that it really
    // made a group. If it did not, the exception leaves madeGroup to free the object.
    std::unique_ptr<EshObject> madeGroup(factory.createObject(TableGroupShapeKind, TableGroupShapeVersion));
    PptEshGroup* group = dynamic_cast<PptEshGroup*>(madeGroup.get());
    if (!group)
        throw CsException(1004);
    group->getContentPropertiesReference().setShapeID(table.GetId());
    // An empty rectangle comes first, so that a table without bounds still has defined ones; real
    // bounds replace it further down.
    PptOrientedBounds none;
    none.m_rect = CsRect<int32_t>(0, 0, 0, 0);
    group->getContentPropertiesReference().setBounds(none);
    EshTableProperties flags;
    flags.setDefaults();
    // Set after the defaults, which would otherwise overwrite it.
    flags.m_flag0 = true;
    group->getGroupProperties().setTableProperties(flags);
    EshSp& sp = group->getContentData().getSp();
    sp.setFlag(EshSp::Group, true);
    sp.setFlag(EshSp::Child, inGroup);
    // The wrapper is built before madeGroup lets go, so a throwing constructor leaks nothing. The
    // pointer group and the reference sp stay usable afterwards, as the record itself does not
    // move.
    std::unique_ptr<GenericObject> groupObject(new GenericObject(*madeGroup));
    madeGroup.release();

    // The frame's rectangle, without its rotation or flips.
    if (const PptOrientedBounds* bounds = table.GetOrientedBounds())
    {
        // The group's inner coordinate space equals its outer rectangle, so the cells' coordinates
        // apply as they are, with no scaling or shift.
        group->getGroupProperties().setCoordBounds(bounds->m_rect);
        PptOrientedBounds upright;
        upright.m_rect = bounds->m_rect;
        group->getContentPropertiesReference().setBounds(upright);
        // Set in this branch alone, so that the flag and the anchor record are present or absent
        // together.
        sp.setFlag(EshSp::HaveAnchor, true);
        std::unique_ptr<EshObject> madeAnchor(factory.createObject(TableClientAnchorType, 0));
        EshRectAtom* anchor = dynamic_cast<EshRectAtom*>(madeAnchor.get());
        if (!anchor)
            throw CsException(1004);
        anchor->setBounds(bounds->m_rect);
        std::unique_ptr<GenericObject> anchorObject(new GenericObject(*madeAnchor));
        madeAnchor.release();
        // The anchor is entered twice: as a record in the group's container, and as an object
        // among the children of the group's wrapper.
        if (EshContainer* records = dynamic_cast<EshContainer*>(static_cast<EshObject*>(group)))
            records->addChild(*anchor);
        groupObject->AppendChild(*anchorObject);
        anchorObject.release();
    }

    boost::shared_ptr<PZ_PostconstructionTableData> data(new PZ_PostconstructionTableData);
    data->columns = table.GetColumnCount();
    data->rows = table.GetRowCount();
    // The table's own shapes are never placeholders.
    PptDefShapeProcessor processor;
    if (const boost::shared_ptr<PptShapeInfoProviderImpl>& background = table.GetBackground())
        data->background = InitializeShape(processor, *background);
    // Sized up front so that entry i belongs to grid position i, including positions that end up
    // without an object.
    data->cells.resize(table.Cells().size());
    for (size_t i = 0; i < table.Cells().size(); ++i)
    {
        const PptCellInfoProviderImpl& cell = *table.Cells()[i];
        PZ_PostconstructionTableData::CellData& d = data->cells[i];
        // A continuation position gets no object, just its vertical mark. One covered both ways
        // stores vMerge true, one covered from the left alone stores false.
        if (!cell.IsHMerge() && !cell.IsVMerge())
        {
            d.object = InitializeShape(processor, *cell.GetShapeInfoProvider(), true);
            d.rowSpan = cell.GetRowSpan();
        }
        else
            d.vMerge = cell.IsVMerge();
    }
    // A nil line, known by its missing shape type, still pushes a null entry. Without it the later
    // segments would slide forward and r x C + c would find the wrong one.
    for (const PptLineInfoProviderPtr& line : table.RowLines())
        data->rowLines.push_back(line->GetShapeType().IsSet() ? InitializeShape(processor, *line)
                                                              : std::unique_ptr<PZ_Object>());
    for (const PptLineInfoProviderPtr& line : table.ColLines())
        data->colLines.push_back(line->GetShapeType().IsSet() ? InitializeShape(processor, *line)
                                                              : std::unique_ptr<PZ_Object>());
    data->defRowHeights = table.DefRowHeights();

    EshHeader header = Utils::GetTypedEshHeader(TableGroupContainerType);
    // The version is set on the header before the container is built from it.
    header.m_version = TableGroupShapeVersion;
    std::unique_ptr<PptContainer> container(new PptContainer(header));
    std::unique_ptr<PZ_PostconstructableTable> result(new PZ_PostconstructableTable(*container, data));
    container.release();
    // The new table has no children yet, which makes the group shape its first child; append
    // nothing before it.
    result->AppendChild(*groupObject);
    groupObject.release();
    return result;
}

std::unique_ptr<PZ_Object> PptTableInitializer::InitializeOnPage(const PptTableInfoProviderImpl& table, bool inGroup)
{
    std::unique_ptr<PZ_PostconstructableTable> made = Initialize(table, inGroup);
    // Called while the object is still held as a table, since the return type is the plain object
    // that lacks this method.
    made->CompleteAtFileHeights();
    return std::unique_ptr<PZ_Object>(made.release());
}

} // namespace PZX_Engine_Conv
} // namespace ORX
