#pragma once
#include <cstdint>
#include <vector>

#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class ZV_iRichTextLayoutSegmentVisitor;

// A node of a layout tree: a range of character positions of a story and a
// rectangle (layout twips) placed relative to its parent. Shared through
// ORX::Smart_ptr; a parent owns its children and each child points back to
// its parent without owning it. A parent that dies, or lets a child go,
// clears that child's parent pointer, so a child kept elsewhere never points
// at a dead parent.
class ZV_RichTextLayoutSegment : public ORX::RefCount
{
public:
    typedef ORX::Smart_ptr<ZV_RichTextLayoutSegment> Ptr;
    typedef std::vector<Ptr> Children;

    // Shares the parent's layout context.
    ZV_RichTextLayoutSegment(int relativeBegin, ZV_RichTextLayoutSegment* parent, int x, int y);
    // A root, or a segment measured on its own and dropped.
    ZV_RichTextLayoutSegment(int relativeBegin, const ORX::Smart_ptr<ZV_RichTextLayoutContext>& context, int x,
                             int y);
    virtual ~ZV_RichTextLayoutSegment();
    ZV_RichTextLayoutSegment(const ZV_RichTextLayoutSegment&) = delete;
    ZV_RichTextLayoutSegment& operator=(const ZV_RichTextLayoutSegment&) = delete;

    virtual void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) = 0;
    virtual bool isLeaf() const { return false; }
    // The parent's absolute begin plus the relative begin.
    virtual int GetAbsBegCharPos() const;
    virtual void SetOnScreenHeight(unsigned height) { m_height = height; }
    virtual void SetOnScreenWidth(unsigned width) { m_width = width; }
    virtual Rectangle<kLayoutSpace> AbsBoundingBox() const;
    virtual unsigned DrawAreaWidth() const { return 0; }
    // Appends (and adopts) a child; false for null.
    virtual bool addChild(const Ptr& child);
    // Makes this segment the parent of child, laid out under another parent,
    // before child is added (its place is then read through this segment).
    void adoptPending(ZV_RichTextLayoutSegment& child) { child.m_parent = this; }

    int TopLeftAbsX() const;
    int TopLeftAbsY() const;
    int BottomRightAbsX() const { return TopLeftAbsX() + static_cast<int>(m_width); }
    int BottomRightAbsY() const { return TopLeftAbsY() + static_cast<int>(m_height); }
    // −1 before the segment, 0 inside, 1 after.
    int containsAbsPos(int position) const;
    // The leaf under segment that covers position, or null.
    static Ptr findByCharPos(ZV_RichTextLayoutSegment& segment, int position);
    bool IsHidden() const;
    bool IsInTable() const;
    int GetDocTextPtr(const unsigned short*& text) const;
    unsigned short GetCharAtAbsPos(int position) const;
    // Size and place to 0, children released; begin, length and hidden stay.
    void reset();
    static void initCustomMemAllocation() {}
    static void destroyCustomMemAllocation() {}

    ZV_RichTextLayoutSegment* parent() const { return m_parent; }
    const Children& children() const { return m_children; }
    const ORX::Smart_ptr<ZV_RichTextLayoutContext>& context() const { return m_context; }
    int relativeBegin() const { return m_relativeBegin; }
    void setRelativeBegin(int begin) { m_relativeBegin = begin; }
    int length() const { return m_length; }
    void setLength(int length) { m_length = length; }
    unsigned height() const { return m_height; }
    unsigned width() const { return m_width; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    void setX(int x) { m_x = x; }
    void setY(int y) { m_y = y; }
    bool hidden() const { return m_hidden != 0; }
    void setHidden(bool hidden) { m_hidden = hidden ? 1 : 0; }

protected:
    // Lets every child go (their parent pointers cleared).
    void releaseChildren();
    // Removes one child, clearing its parent pointer.
    Ptr removeChild(Children::iterator position);
    void insertChild(Children::iterator position, const Ptr& child);

    ZV_RichTextLayoutSegment* m_parent;
    Children m_children;
    ORX::Smart_ptr<ZV_RichTextLayoutContext> m_context;
    int m_relativeBegin;
    unsigned m_height;
    unsigned m_width;
    int m_x;
    int m_y;
    int m_length;
    uint8_t m_hidden;
};

} // namespace RTEngine
} // namespace ORX
