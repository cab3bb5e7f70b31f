/*
 * Carries comment authors and slide comments from the parser's callbacks into the caller's map and
 * vector. The outer builders create the inner ones and pass the same references down. Setters
 * store a value and mark its field; the finishing call checks the required fields and only then
 * stores the result, so an incomplete element throws without leaving a partial entry. Authors have
 * to be read before the comments, whose names are copied at that moment.
 */
#include "openxml/pptx/filter/PptxCommentBuilders.h"

#include <limits>

#include "openxml/pptx/filter/PptxPointBuilders.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;

PptX::PML::iCT_CommentAuthorList_Builder* cmAuthorLst_Builder::GetcmAuthorLstBuilder()
{
    return new CT_CommentAuthorList_Builder(m_authors);
}

PptX::PML::iCT_CommentAuthor_Builder* CT_CommentAuthorList_Builder::GetcmAuthorBuilder()
{
    return new CT_CommentAuthor_Builder(m_authors);
}

void CT_CommentAuthor_Builder::set_id_Attribute(unsigned int value)
{
    m_id = value;
    SetValidField(0);
}

void CT_CommentAuthor_Builder::set_name_Attribute(const zvstring& value)
{
    m_author.name = value;
    SetValidField(1);
}

void CT_CommentAuthor_Builder::set_initials_Attribute(const zvstring& value)
{
    m_author.initials = value;
    SetValidField(2);
}

void CT_CommentAuthor_Builder::FinishAttributes()
{
    ValidateRequiredFields();
    // Stored once all attributes are in, since they may come in any order and the key may arrive
    // last.
    m_authors[m_id] = m_author;
}

PptX::PML::iCT_CommentList_Builder* cmLst_Builder::GetcmLstBuilder()
{
    return new CT_CommentList_Builder(m_authors, m_comments);
}

PptX::PML::iCT_Comment_Builder* CT_CommentList_Builder::GetcmBuilder()
{
    return new CT_Comment_Builder(m_authors, m_comments);
}

void CT_Comment_Builder::set_authorId_Attribute(unsigned int value)
{
    m_authorId = value;
    SetValidField(0);
}

void CT_Comment_Builder::set_idx_Attribute(unsigned int value)
{
    m_comment.index = value;
    SetValidField(1);
}

DML::DrawMain::iCT_Point2D_Builder* CT_Comment_Builder::GetposBuilder()
{
    // Marked when the element starts. The point builder writes m_pos after this call, so the
    // position is not used before FinishChildren.
    SetValidField(2);
    return new CT_Point2D_Builder(m_pos);
}

void CT_Comment_Builder::Set_text_Leaf(const zvstring& value)
{
    m_comment.text = value;
    SetValidField(3);
}

void CT_Comment_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    // The marker's corner is kept on the 32-bit grid the slide records hold.
    const int64_t low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    // Compared in 64 bits before the cast, so a position of 3000000000 becomes 2147483647 instead
    // of wrapping to a negative number.
    m_comment.x = static_cast<int32_t>(m_pos.x < low ? low : m_pos.x > high ? high : m_pos.x);
    m_comment.y = static_cast<int32_t>(m_pos.y < low ? low : m_pos.y > high ? high : m_pos.y);
    // Looked up with find, which cannot add an author; an unknown id still keeps the comment.
    const auto author = m_authors.find(m_authorId);
    if (author != m_authors.end())
    {
        m_comment.author = author->second.name;
        m_comment.initials = author->second.initials;
    }
    m_comments.push_back(m_comment);
}

} // namespace PZX_Filter
} // namespace ORX
