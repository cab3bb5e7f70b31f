// Drawing ids and shape-id clusters: the bookkeeping that the document's
// drawing group record keeps for the drawings of all pages.
#include <algorithm>
#include <set>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/CapabilityQueries.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshPatriarch.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace {

const uint32_t ShapeIdsPerCluster = 1024;
// Drawing ids are the drawing record's 12-bit instance.
const uint32_t MaxDrawingId = 0xFFF;
// The largest shape id a drawing may hand out.
const uint64_t MaxShapeId = 0xFFFFF;

// The document's drawing group record: the drawing group container of the
// OfficeArt root in the document's drawing group.
EshDgg* drawingGroupRecord(PZ_Object* document)
{
    const uint32_t path[] = {1035, 1, 0xF000, EshDgg::RecordType};
    PZ_Object* at = document;
    for (uint32_t type : path)
    {
        if (!at)
            return nullptr;
        at = at->GetChildByType(type);
    }
    return at ? dynamic_cast<EshDgg*>(at->getEshObject()) : nullptr;
}

uint32_t drawingIdOf(const PZ_SlideBase& page)
{
    return static_cast<uint16_t>(page.GetEshDg()->getInstance()) & MaxDrawingId;
}

// The lowest and highest shape id of the page's drawing: its top group's,
// its shapes' and the last one it handed out. Ids past the largest a
// drawing may hand out (a damaged file's, a group's container id) are left
// out; a drawing without any other gives 0 and 0.
void shapeIdRange(const PZ_SlideBase& page, uint32_t& low, uint32_t& high)
{
    low = UINT32_MAX;
    high = 0;
    const auto take = [&](uint32_t id) {
        if (id == 0 || id > MaxShapeId)
            return;
        low = std::min(low, id);
        high = std::max(high, id);
    };
    take(page.GetEshDg()->getLastShapeId());
    if (page.GetTopGroup())
        take(page.GetTopGroup()->getShapeID());
    for (uint32_t i = 0; i < page.NumChildren(); ++i)
        if (const Referencable* shape = queryForReferencableCapability(*page.GetChild(i)))
            take(shape->GetID());
    if (high == 0)
        low = 0;
}

} // namespace

std::vector<PZ_SlideBase*> PZ_Presentation::drawingPages() const
{
    std::vector<PZ_SlideBase*> pages;
    const auto add = [&pages](PZ_SlideBase* page) {
        if (page && page->GetEshDg())
            pages.push_back(page);
    };
    for (const Smart_ptr<PZ_MasterSlide>& master : m_masters)
        add(master.get());
    add(m_notesMaster.get());
    for (const Smart_ptr<PZ_Slide>& slide : m_slides)
    {
        if (!slide)
            continue;
        add(slide.get());
        add(slide->GetNoteSlide().get());
    }
    return pages;
}

uint32_t PZ_Presentation::GetNextDrawingId() const
{
    uint32_t highest = 0;
    for (const PZ_SlideBase* page : drawingPages())
        highest = std::max(highest, drawingIdOf(*page));
    for (uint32_t id : m_deletedDrawings)
        highest = std::max(highest, id);
    if (const EshDgg* group = drawingGroupRecord(m_document))
        for (uint32_t i = 0; i < group->getClusters().m_count; ++i)
            highest = std::max(highest, group->getClusters()[i].m_drawingId);
    if (highest >= MaxDrawingId)
        throw CsException(1004);
    return highest + 1;
}

uint32_t PZ_Presentation::GetShapeClusterStart(uint32_t wanted) const
{
    // The clusters in use: the pages' and those the drawing group record
    // gives to a drawing that is not a deleted slide's. Cluster 0 holds no
    // shapes.
    std::set<uint32_t> used;
    uint32_t highest = 0;
    for (const PZ_SlideBase* page : drawingPages())
    {
        uint32_t low = 0, high = 0;
        shapeIdRange(*page, low, high);
        for (uint32_t c = low / ShapeIdsPerCluster; c <= high / ShapeIdsPerCluster; ++c)
            used.insert(c);
        highest = std::max(highest, high / ShapeIdsPerCluster);
    }
    if (const EshDgg* group = drawingGroupRecord(m_document))
    {
        const ChVector<EshDgg::EshIdCluster>& clusters = group->getClusters();
        for (uint32_t i = 0; i < clusters.m_count; ++i)
            if (clusters[i].m_drawingId != 0 &&
                std::find(m_deletedDrawings.begin(), m_deletedDrawings.end(), clusters[i].m_drawingId) ==
                    m_deletedDrawings.end())
                used.insert(i + 1);
        highest = std::max(highest, clusters.m_count);
        if (group->getMaxShapeId() <= MaxShapeId)
            highest = std::max(highest, group->getMaxShapeId() / ShapeIdsPerCluster);
    }
    uint64_t cluster = wanted;
    if (cluster == 0 || used.count(wanted))
        cluster = uint64_t(highest) + 1;
    if (cluster * ShapeIdsPerCluster + (ShapeIdsPerCluster - 1) > MaxShapeId)
        throw CsException(1004);
    return static_cast<uint32_t>(cluster * ShapeIdsPerCluster);
}

void PZ_Presentation::UpdateDrawingGroup()
{
    EshDgg* group = drawingGroupRecord(m_document);
    if (!group)
        return;
    const std::vector<PZ_SlideBase*> pages = drawingPages();
    // The shape counts as the pages will be written.
    for (PZ_SlideBase* page : pages)
        if (page->GetGroupContainer() && page->GetTopGroup())
            page->SetChildrenHeaders();

    // A drawing id of 0, or one an earlier page has, is replaced.
    std::set<uint32_t> ids;
    for (PZ_SlideBase* page : pages)
    {
        uint32_t id = drawingIdOf(*page);
        if (id == 0 || ids.count(id))
        {
            id = GetNextDrawingId();
            page->GetEshDg()->setInstance(static_cast<int16_t>(id));
        }
        ids.insert(id);
    }

    // Clusters of drawings no page holds any more are freed; those of
    // drawings the model never held are kept as they are.
    ChVector<EshDgg::EshIdCluster>& clusters = group->getClusters();
    std::vector<EshDgg::EshIdCluster> table;
    for (uint32_t i = 0; i < clusters.m_count; ++i)
        table.push_back(clusters[i]);
    for (EshDgg::EshIdCluster& cluster : table)
        if (ids.count(cluster.m_drawingId) ||
            std::find(m_deletedDrawings.begin(), m_deletedDrawings.end(), cluster.m_drawingId) !=
                m_deletedDrawings.end())
            cluster = EshDgg::EshIdCluster{0, 0};

    uint32_t maxShapeId = 0;
    uint32_t shapes = 0;
    for (const PZ_SlideBase* page : pages)
    {
        uint32_t low = 0, high = 0;
        shapeIdRange(*page, low, high);
        maxShapeId = std::max(maxShapeId, high);
        shapes += page->GetEshDg()->getShapeCount();
        const uint32_t id = drawingIdOf(*page);
        for (uint32_t c = std::max<uint32_t>(1, low / ShapeIdsPerCluster); c <= high / ShapeIdsPerCluster; ++c)
        {
            if (table.size() < c)
                table.resize(c, EshDgg::EshIdCluster{0, 0});
            EshDgg::EshIdCluster& cluster = table[c - 1];
            // A cluster another drawing took first stays with it.
            if (cluster.m_drawingId != 0 && cluster.m_drawingId != id)
                continue;
            const uint32_t inUse = c < high / ShapeIdsPerCluster ? ShapeIdsPerCluster
                                                                 : high % ShapeIdsPerCluster + 1;
            cluster.m_drawingId = id;
            cluster.m_currentShapeId = std::max(cluster.m_currentShapeId, inUse);
        }
    }
    while (!table.empty() && table.back().m_drawingId == 0)
        table.pop_back();

    // Drawings the model does not hold count with the ids their clusters use.
    std::set<uint32_t> drawings(ids);
    for (const EshDgg::EshIdCluster& cluster : table)
        if (cluster.m_drawingId != 0 && !ids.count(cluster.m_drawingId))
        {
            drawings.insert(cluster.m_drawingId);
            shapes += cluster.m_currentShapeId;
            maxShapeId = std::max<uint32_t>(maxShapeId, uint32_t(&cluster - table.data() + 1) * ShapeIdsPerCluster +
                                                            cluster.m_currentShapeId - 1);
        }

    clusters.resize(static_cast<uint32_t>(table.size()));
    for (uint32_t i = 0; i < table.size(); ++i)
        clusters[i] = table[i];
    group->setClusterCount(static_cast<uint32_t>(table.size()) + 1);
    group->setMaxShapeId(maxShapeId);
    group->setSavedShapeCount(shapes);
    group->setSavedDrawingCount(static_cast<uint32_t>(drawings.size()));
    // The record's length follows its clusters.
    group->setDataLength(static_cast<int32_t>(16 + 8 * table.size()));
}

} // namespace PZEngine
} // namespace ORX
