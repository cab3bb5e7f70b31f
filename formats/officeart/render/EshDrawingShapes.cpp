/*
 * Indexes the shapes at the top of one drawing and builds walks that show a renderer just one of
 * them. read parses the bytes into m_tree and maps each shape id to its object and its position
 * among the top group's children. Lookups of top shapes use that map, while anyShape searches all
 * the tree's objects. The walks from rootOf keep a reference to m_tree and a position from the
 * latest read, so the object must outlive them and not be read again meanwhile.
 */
#include "formats/officeart/render/EshDrawingShapes.h"

#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshSp.h"

namespace {

const uint16_t kShapesDrawingType = 0xF002;
const uint16_t kShapesGroupType = 0xF003;

// The first child of the walk's current object of that type, as a walk
// standing on it (at its end when there is none).
EshIterator<EshObject>* firstChildOfType(const EshIterator<EshObject>& parent, uint16_t type)
{
    // The caller owns the returned walk, which is null if the parent gives none. Children without
    // an object are passed over.
    EshIterator<EshObject>* children = parent.getChildrenIterator();
    while (children && !children->isAtEnd() && (!children->getObject() || children->getObject()->getType() != type))
        children->advance();
    return children;
}

// The top group's children walked to one of them, which alone it shows.
class SoleChild : public EshIterator<EshObject>
{
public:
    // Takes ownership of the walk, which may be null; it then counts as being at its end from the
    // start.
    explicit SoleChild(EshIterator<EshObject>* at) : m_at(at) {}
    EshIterator<EshObject>* getChildrenIterator() const override
    {
        // At the end a new empty walk is returned rather than null, so the caller has one to use
        // and delete either way.
        return isAtEnd() ? new NullEshIterator<EshObject>() : m_at->getChildrenIterator();
    }
    EshObject* getObject() const override { return isAtEnd() ? nullptr : m_at->getObject(); }
    // The inner walk is not moved, so the siblings stay hidden: one step finishes this walk.
    void advance() override { m_done = true; }
    bool isAtEnd() const override { return m_done || !m_at || m_at->isAtEnd(); }

private:
    std::unique_ptr<EshIterator<EshObject>> m_at;
    bool m_done = false;
};

// The drawing's root, whose children are the one shape.
class SoleRoot : public EshIterator<EshObject>
{
public:
    SoleRoot(const EshDrawingTree& tree, uint32_t index) : m_tree(tree), m_index(index) {}
    // Goes down through the drawing and its top group and returns the chosen child directly, so
    // those two levels do not appear in the walk. It starts afresh from the tree on each call, so
    // separate calls give independent walks.
    EshIterator<EshObject>* getChildrenIterator() const override
    {
        if (m_done)
            return new NullEshIterator<EshObject>();
        std::unique_ptr<EshIterator<EshObject>> root(m_tree.getRootIterator());
        std::unique_ptr<EshIterator<EshObject>> drawing(firstChildOfType(*root, kShapesDrawingType));
        if (!drawing || drawing->isAtEnd())
            return new NullEshIterator<EshObject>();
        std::unique_ptr<EshIterator<EshObject>> group(firstChildOfType(*drawing, kShapesGroupType));
        if (!group || group->isAtEnd())
            return new NullEshIterator<EshObject>();
        // This walk outlives the root, drawing and group walks, which are freed on return, so it
        // must not depend on them.
        EshIterator<EshObject>* children = group->getChildrenIterator();
        // Counts each child, just as read does: index 2 means two steps from the first. If the
        // children run out early, the result is a walk already at its end.
        for (uint32_t i = 0; children && i < m_index && !children->isAtEnd(); ++i)
            children->advance();
        return new SoleChild(children);
    }
    EshObject* getObject() const override
    {
        if (m_done)
            return nullptr;
        std::unique_ptr<EshIterator<EshObject>> root(m_tree.getRootIterator());
        return root->getObject();
    }
    void advance() override { m_done = true; }
    bool isAtEnd() const override { return m_done; }

private:
    const EshDrawingTree& m_tree;
    uint32_t m_index;
    bool m_done = false;
};

} // namespace

void EshDrawingShapes::read(std::shared_ptr<const std::vector<unsigned char>> bytes, uint32_t offset)
{
    m_shapes.clear();
    // The bytes are taken over before parsing because the tree is given only a bare pointer to
    // them.
    m_bytes = std::move(bytes);
    if (!m_bytes)
        return;
    // A host's client anchor places nothing here: the host places each shape.
    m_tree.read(m_bytes->data(), static_cast<uint32_t>(m_bytes->size()), offset,
                [](const unsigned char*, uint32_t, CsRect<int32_t>&) { return false; });
    std::unique_ptr<EshIterator<EshObject>> root(m_tree.getRootIterator());
    std::unique_ptr<EshIterator<EshObject>> drawing(firstChildOfType(*root, kShapesDrawingType));
    if (!drawing || drawing->isAtEnd())
        return;
    std::unique_ptr<EshIterator<EshObject>> group(firstChildOfType(*drawing, kShapesGroupType));
    if (!group || group->isAtEnd())
        return;
    std::unique_ptr<EshIterator<EshObject>> children(group->getChildrenIterator());
    // index advances in the loop header, so children skipped by continue are counted too. With the
    // drawing's own group shape at 0, the first real shape gets index 1, which is the number of
    // steps SoleRoot takes.
    for (uint32_t index = 0; children && !children->isAtEnd(); children->advance(), ++index)
    {
        EshObject* object = children->getObject();
        // The cast gives null for a group container, which the next test then tells apart by its
        // record type.
        EshContentBase* shape = dynamic_cast<EshShape*>(object);
        // A group is known by its own shape, the first in its container.
        if (!shape && object && object->getType() == kShapesGroupType)
        {
            // Only the first child is looked at, and it must be marked as a group shape; otherwise
            // the whole group is left out. The walk is freed here while the shape pointer is kept,
            // as the object does not belong to the walk.
            std::unique_ptr<EshIterator<EshObject>> inside(children->getChildrenIterator());
            shape = inside && !inside->isAtEnd() ? dynamic_cast<EshContentBase*>(inside->getObject()) : nullptr;
            if (!shape || !shape->getContentData().getSp().isGroup())
                continue;
        }
        // The drawing's own group shape (its patriarch) is no shape to draw.
        else if (!shape || shape->getContentData().getSp().isGroup())
            continue;
        // emplace keeps the first entry for a repeated id, so topShape and rootOf agree on the
        // same shape.
        m_shapes.emplace(shape->getContentData().getSp().getShapeId(), std::make_pair(shape, index));
    }
}

EshContentBase* EshDrawingShapes::topShape(uint32_t shapeId) const
{
    const auto found = m_shapes.find(shapeId);
    return found == m_shapes.end() ? nullptr : found->second.first;
}

EshContentBase* EshDrawingShapes::anyShape(uint32_t shapeId) const
{
    // A linear search that returns the first match. There is no group test as in read, so the
    // drawing's own group shape can be found here though topShape does not know it.
    for (EshObject* object : m_tree.objects())
        if (EshContentBase* shape = dynamic_cast<EshContentBase*>(object))
            if (shape->getContentData().getSp().getShapeId() == shapeId)
                return shape;
    return nullptr;
}

EshIterator<EshObject>* EshDrawingShapes::rootOf(uint32_t shapeId) const
{
    const auto found = m_shapes.find(shapeId);
    // Each call makes a new walk, so one shape can be drawn repeatedly.
    return found == m_shapes.end() ? nullptr : new SoleRoot(m_tree, found->second.second);
}
