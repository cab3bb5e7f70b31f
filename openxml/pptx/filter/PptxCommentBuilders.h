/*
 * Declares two chains of builders, one for the authors' part and one for a slide's comments, both
 * writing straight into containers that the caller owns. In each chain the root builder makes a
 * list builder, which makes a builder for every entry. The entry builders also derive from
 * PptxValidateObject, which tracks the required fields by number. The author map filled by the
 * first chain is read by the second to put names on the comments.
 */
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/presentationml/PmlBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_DrawingTypes.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Filter {

// Keyed by the id from the file, the number that a comment's authorId refers to.
typedef std::map<uint32_t, PZX_Engine::PZX_CommentAuthor> PptxCommentAuthors;

// The builders of the comment authors' part: each author goes into the map
// by its id (a later one of the same id replaces it). id (field 0), name
// (1) and initials (2) are required (1003).
class cmAuthorLst_Builder : public PptX::PML::icmAuthorLst_Builder
{
public:
    explicit cmAuthorLst_Builder(PptxCommentAuthors& authors) : m_authors(authors) {}
    PptX::PML::iCT_CommentAuthorList_Builder* GetcmAuthorLstBuilder() override;

private:
    // A reference, not a copy: the map must outlive the builders and therefore the whole parse.
    PptxCommentAuthors& m_authors;
};

class CT_CommentAuthorList_Builder : public PptX::PML::iCT_CommentAuthorList_Builder
{
public:
    explicit CT_CommentAuthorList_Builder(PptxCommentAuthors& authors) : m_authors(authors) {}
    PptX::PML::iCT_CommentAuthor_Builder* GetcmAuthorBuilder() override;

private:
    PptxCommentAuthors& m_authors;
};

class CT_CommentAuthor_Builder : public PptX::PML::iCT_CommentAuthor_Builder, public PptxValidateObject
{
public:
    // The count passed to PptxValidateObject must match the field numbers 0 to 2 that the setters
    // mark.
    explicit CT_CommentAuthor_Builder(PptxCommentAuthors& authors) : PptxValidateObject(3), m_authors(authors) {}
    void set_id_Attribute(unsigned int value) override;
    void set_name_Attribute(const zvstring& value) override;
    void set_initials_Attribute(const zvstring& value) override;
    // Accepted and dropped: neither this nor clrIdx reaches the model, and their absence is no
    // error.
    void set_lastIdx_Attribute(unsigned int) override {}
    void set_clrIdx_Attribute(unsigned int) override {}
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    // An author is complete here because all that is kept of it comes from attributes, whereas a
    // comment has to wait for its children.
    void FinishAttributes() override;

private:
    PptxCommentAuthors& m_authors;
    // The starting 0 does not count as an id. Field 0 tells a missing id from a real id of 0.
    uint32_t m_id = 0;
    PZX_Engine::PZX_CommentAuthor m_author;
};

// The builders of a slide's comments' part: each comment is appended with
// its author's name and initials (none for an id the authors lack).
// authorId (field 0), idx (1), pos (2) and text (3) are required (1003).
class cmLst_Builder : public PptX::PML::icmLst_Builder
{
public:
    cmLst_Builder(const PptxCommentAuthors& authors, std::vector<PZX_Engine::PZX_Comment>& comments)
        : m_authors(authors), m_comments(comments)
    {
    }
    PptX::PML::iCT_CommentList_Builder* GetcmLstBuilder() override;

private:
    // Const, because reading comments looks authors up but must not add or change any.
    const PptxCommentAuthors& m_authors;
    std::vector<PZX_Engine::PZX_Comment>& m_comments;
};

class CT_CommentList_Builder : public PptX::PML::iCT_CommentList_Builder
{
public:
    CT_CommentList_Builder(const PptxCommentAuthors& authors, std::vector<PZX_Engine::PZX_Comment>& comments)
        : m_authors(authors), m_comments(comments)
    {
    }
    PptX::PML::iCT_Comment_Builder* GetcmBuilder() override;

private:
    const PptxCommentAuthors& m_authors;
    std::vector<PZX_Engine::PZX_Comment>& m_comments;
};

class CT_Comment_Builder : public PptX::PML::iCT_Comment_Builder, public PptxValidateObject
{
public:
    // The four required fields are authorId, idx, pos and text. A new required field needs a
    // higher count as well as its own mark.
    CT_Comment_Builder(const PptxCommentAuthors& authors, std::vector<PZX_Engine::PZX_Comment>& comments)
        : PptxValidateObject(4), m_authors(authors), m_comments(comments)
    {
    }
    void set_authorId_Attribute(unsigned int value) override;
    // Marks no field, so a comment without a date is accepted. The text is kept as written,
    // without being parsed as a date.
    void set_dt_Attribute(const zvstring& value) override { m_comment.date = value; }
    void set_idx_Attribute(unsigned int value) override;
    DML::DrawMain::iCT_Point2D_Builder* GetposBuilder() override;
    void Set_text_Leaf(const zvstring& value) override;
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }
    // Runs after pos and text, which are child elements, and is the one place where the comment
    // enters the vector.
    void FinishChildren(const OfficeOpenXML::XmlName& name) override;

private:
    const PptxCommentAuthors& m_authors;
    std::vector<PZX_Engine::PZX_Comment>& m_comments;
    uint32_t m_authorId = 0;
    PZX_Engine::PZX_Comment m_comment;
    // Holds the position as the point builder reads it, until FinishChildren limits it to 32 bits.
    PZX_Engine::ST_Point2D m_pos;
};

} // namespace PZX_Filter
} // namespace ORX
