/*
 * Builds the tree that positions of text and rectangles are resolved in: each node keeps its
 * character begin and its x and y relative to its parent, so absolute values are summed on request
 * by walking up the parent pointers. Moving a node therefore moves its whole subtree without
 * touching the descendants. Children are changed through the insert, remove and release helpers,
 * which keep the child list and the back pointers in step. Text is read through the context that
 * the nodes share.
 */
#include "engines/richtext/ZV_RichTextLayoutSegment.h"

#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

void ZV_RichTextLayoutSegmentTypeCast::reset()
{
    workingSet = nullptr;
    paragraph = nullptr;
    line = nullptr;
    lineRectangle = nullptr;
    pictureRectangle = nullptr;
    tabRectangle = nullptr;
    bulletRectangle = nullptr;
    table = nullptr;
    tableCell = nullptr;
    tableRow = nullptr;
}

void ZV_RichTextLayoutSegmentTypeCast::setSegment(ZV_RichTextLayoutSegment* segment)
{
    // Clearing first keeps a pointer from an earlier segment from surviving, and leaves all of
    // them null for a null segment.
    reset();
    if (segment)
        segment->visit(*this);
}

// Sets only the upward link: the parent does not list, or own, the new segment until addChild is
// called.
ZV_RichTextLayoutSegment::ZV_RichTextLayoutSegment(int relativeBegin, ZV_RichTextLayoutSegment* parent, int x, int y)
    : m_parent(parent), m_context(parent ? parent->m_context : ORX::Smart_ptr<ZV_RichTextLayoutContext>()),
      m_relativeBegin(relativeBegin), m_height(0), m_width(0), m_x(x), m_y(y), m_length(0), m_hidden(0)
{
}

ZV_RichTextLayoutSegment::ZV_RichTextLayoutSegment(int relativeBegin,
                                                   const ORX::Smart_ptr<ZV_RichTextLayoutContext>& context, int x,
                                                   int y)
    : m_parent(nullptr), m_context(context), m_relativeBegin(relativeBegin), m_height(0), m_width(0), m_x(x), m_y(y),
      m_length(0), m_hidden(0)
{
}

ZV_RichTextLayoutSegment::~ZV_RichTextLayoutSegment()
{
    releaseChildren();
}

void ZV_RichTextLayoutSegment::releaseChildren()
{
    // Children are taken out first: releasing one may free a long subtree,
    // walked here without recursion through the list of this segment only.
    Children children;
    children.swap(m_children);
    for (Ptr& child : children)
        if (child && child->m_parent == this)
            child->m_parent = nullptr;
}

ZV_RichTextLayoutSegment::Ptr ZV_RichTextLayoutSegment::removeChild(Children::iterator position)
{
    // This reference keeps the child alive across the erase, which may drop the last other one.
    Ptr child = *position;
    m_children.erase(position);
    if (child && child->m_parent == this)
        child->m_parent = nullptr;
    return child;
}

// The child must not be null, and it is not taken out of a former parent's list.
void ZV_RichTextLayoutSegment::insertChild(Children::iterator position, const Ptr& child)
{
    child->m_parent = this;
    m_children.insert(position, child);
}

int ZV_RichTextLayoutSegment::GetAbsBegCharPos() const
{
    // The call up the tree is virtual, so an ancestor's override counts. Relative begins of 100,
    // 20 and 3 from the root down give 123.
    return m_parent ? m_parent->GetAbsBegCharPos() + m_relativeBegin : m_relativeBegin;
}

Rectangle<kLayoutSpace> ZV_RichTextLayoutSegment::AbsBoundingBox() const
{
    return Rectangle<kLayoutSpace>(TopLeftAbsX(), TopLeftAbsY(), BottomRightAbsX(), BottomRightAbsY());
}

bool ZV_RichTextLayoutSegment::addChild(const Ptr& child)
{
    if (!child)
        return false;
    insertChild(m_children.end(), child);
    return true;
}

int ZV_RichTextLayoutSegment::TopLeftAbsX() const
{
    int x = 0;
    for (const ZV_RichTextLayoutSegment* s = this; s; s = s->m_parent)
        x += s->m_x;
    return x;
}

int ZV_RichTextLayoutSegment::TopLeftAbsY() const
{
    int y = 0;
    for (const ZV_RichTextLayoutSegment* s = this; s; s = s->m_parent)
        y += s->m_y;
    return y;
}

int ZV_RichTextLayoutSegment::containsAbsPos(int position) const
{
    const int begin = GetAbsBegCharPos();
    if (position < begin)
        return -1;
    // The end is exclusive: with begin 10 and length 5, position 14 gives 0 and 15 gives 1. A
    // segment of length 0, such as a laid out bullet, never gives 0.
    return position < begin + m_length ? 0 : 1;
}

ZV_RichTextLayoutSegment::Ptr ZV_RichTextLayoutSegment::findByCharPos(ZV_RichTextLayoutSegment& segment,
                                                                      int position)
{
    if (segment.containsAbsPos(position) != 0)
        return Ptr();
    for (const Ptr& child : segment.m_children)
    {
        const int where = child->containsAbsPos(position);
        if (where > 0)
            continue;
        // Children must stand in ascending text order, since the search stops at the first one
        // that begins past the position.
        if (where < 0)
            break;
        if (child->isLeaf())
            return child;
        // A covering child that is neither a leaf nor has children is passed over, and the next
        // sibling is tried.
        if (!child->m_children.empty())
            return findByCharPos(*child, position);
    }
    return Ptr();
}

bool ZV_RichTextLayoutSegment::IsHidden() const
{
    // The loop stops before the root, whose own hidden flag is not consulted.
    for (const ZV_RichTextLayoutSegment* s = this; s && s->m_parent; s = s->m_parent)
        if (s->m_hidden)
            return true;
    return false;
}

bool ZV_RichTextLayoutSegment::IsInTable() const
{
    // Starts at the parent, so a table counts as inside a table only when it is nested in another.
    for (ZV_RichTextLayoutSegment* s = m_parent; s; s = s->m_parent)
        if (ZV_RichTextLayoutSegmentTypeCast(s).table)
            return true;
    return false;
}

int ZV_RichTextLayoutSegment::GetDocTextPtr(const unsigned short*& text) const
{
    // Gives the caller a defined pointer even when there is no context to ask.
    text = nullptr;
    return m_context ? m_context->provider().GetDocTextPtr(GetAbsBegCharPos(), text) : 0;
}

unsigned short ZV_RichTextLayoutSegment::GetCharAtAbsPos(int position) const
{
    return m_context ? m_context->provider().GetCharAtPos(position) : 0;
}

void ZV_RichTextLayoutSegment::reset()
{
    m_height = 0;
    m_width = 0;
    m_x = 0;
    m_y = 0;
    // The parent link and the context are kept, so the emptied segment can still resolve its begin
    // and read text.
    releaseChildren();
}

} // namespace RTEngine
} // namespace ORX
