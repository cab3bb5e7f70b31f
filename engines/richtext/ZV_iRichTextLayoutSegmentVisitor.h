/*
 * Lets code act on a layout segment by its concrete kind, with one pure virtual method for each
 * kind. A concrete visitor must implement them all, so a kind added here has to be handled in
 * every such class. Segments arrive by non-const reference, so a visitor may change them.
 */
#pragma once

namespace ORX {
namespace RTEngine {

class ZV_RichTextDocWorkingSet;
class ZV_RichTextParagraph;
class ZV_RichTextLine;
class ZV_RichTextLineRectangle;
class ZV_RichTextPictureRectangle;
class ZV_RichTextTabRectangle;
class ZV_RichTextBulletRectangle;
class ZV_RichTextTable;
class ZV_RichTextTableCell;
class ZV_RichTextTableRow;

// One operation per concrete kind of layout segment.
class ZV_iRichTextLayoutSegmentVisitor
{
public:
    virtual void visitDocWorkingSet(ZV_RichTextDocWorkingSet& segment) = 0;
    virtual void visitParagraph(ZV_RichTextParagraph& segment) = 0;
    virtual void visitLine(ZV_RichTextLine& segment) = 0;
    virtual void visitLineRectangle(ZV_RichTextLineRectangle& segment) = 0;
    virtual void visitPictureRectangle(ZV_RichTextPictureRectangle& segment) = 0;
    virtual void visitTabRectangle(ZV_RichTextTabRectangle& segment) = 0;
    virtual void visitBulletRectangle(ZV_RichTextBulletRectangle& segment) = 0;
    virtual void visitTable(ZV_RichTextTable& segment) = 0;
    virtual void visitTableCell(ZV_RichTextTableCell& segment) = 0;
    virtual void visitTableRow(ZV_RichTextTableRow& segment) = 0;

protected:
    // Protected and not virtual: a visitor cannot be deleted through this interface, so its owner
    // must hold the concrete type.
    ~ZV_iRichTextLayoutSegmentVisitor() {}
};

} // namespace RTEngine
} // namespace ORX
