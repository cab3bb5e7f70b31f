#pragma once
#include "engines/richtext/ZV_RichTextLayoutSegment.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextLine;

// One paragraph laid out into lines.
class ZV_RichTextParagraph : public ZV_RichTextLayoutSegment
{
public:
    using ZV_RichTextLayoutSegment::ZV_RichTextLayoutSegment;

    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    bool addChild(const Ptr& line) override;

    // Lays the paragraph out at width; returns its length.
    unsigned Layout(unsigned width, bool firstLineOnly);
    Ptr lastLine() const { return m_children.empty() ? Ptr() : m_children.back(); }
    unsigned spaceToNextLine(const ZV_RichTextLine& line) const;
    bool PaginateLine(ZV_RichTextLine& line);
};

} // namespace RTEngine
} // namespace ORX
