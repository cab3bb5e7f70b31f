/*
 * Builds, empties and queries one stream of text together with the run lists that describe it by
 * text offset. The constructor only prepares default property entries, so there is no content
 * until CreateNewStory or another caller adds some. CreateNewStory starts from clearObjects, which
 * the destructor uses too, and the cell, row and picture queries look runs up by offset without
 * changing the story.
 */
#include "engines/wordprocessing/model/SC_Story.h"

#include <vector>

#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

namespace ORX {
namespace SCEngine {

SC_Story::SC_Story(Scribent_DOM& document, int32_t textType, bool rightToLeft)
    : m_document(document), m_characterProperties(document), m_textType(textType)
{
    if (!rightToLeft)
        return;
    // The default entries are the only entries a new story has; they are made
    // right-to-left in place, before any run refers to them.
    if (m_paragraphProperties.Count() > 0)
        m_paragraphProperties.Retrieve(0)->SetBiDi(1);
    if (m_characterProperties.TotalAllocated() > 0)
        m_characterProperties.Retrieve(0)->SetRightToLeft(kPropsOn);
    if (m_tableProperties.Count() > 0)
        m_tableProperties.Retrieve(0)->setBiDirectional(1);
}

SC_Story::~SC_Story()
{
    clearObjects();
}

void SC_Story::clearObjects()
{
    m_paragraphs.clear();
    m_runs.clear();
    m_opaque.clear();
    m_bookmarks.clear();
    m_rows.clear();
    m_cells.clear();
    m_pictures.clear();
    m_commands.clear();
    m_text.Clear();
}

void SC_Story::Validate()
{
    m_paragraphs.Validate();
    m_runs.Validate();
    m_opaque.Validate();
    m_bookmarks.Validate();
    m_rows.Validate();
    m_cells.Validate();
    m_pictures.Validate();
}

void SC_Story::CreateNewStory()
{
    clearObjects();
    const unsigned short mark = 0x2029;
    m_text.AppendText(&mark, 1);
    // The paragraph and the run both cover the single character just appended, so the run lists
    // and the text agree on a length of 1.
    m_paragraphs.AddParagraph(ORX::Smart_ptr<SC_Paragraph>(new SC_Paragraph(0, 1)));
    ORX::Smart_ptr<SC_AttributeRun> run(new SC_AttributeRun(0, 1));
    run->SetExpandable(true);
    m_runs.AddAttributeRun(run);
}

bool SC_Story::IsFirstParagraphInCell(const SC_Paragraph& paragraph)
{
    std::vector<ORX::Smart_ptr<SC_TableCell>> cells;
    m_cells.GetAllCellsFromTextOffset(paragraph.Anchor(), cells);
    // back() is taken as the innermost cell, so the list has to report enclosing cells before
    // nested ones. In a cell starting at 10, a paragraph at 10 gives true and one at 15 gives
    // false.
    return !cells.empty() && cells.back()->Anchor() == paragraph.Anchor();
}

bool SC_Story::IsLastParagraphInRow(const SC_Paragraph& paragraph)
{
    std::vector<ORX::Smart_ptr<SC_TableRow>> rows;
    m_rows.GetAllRowsFromTextOffset(paragraph.Anchor(), rows);
    return !rows.empty() && rows.back()->EndPos() == paragraph.EndPos();
}

SC_PictureAccessorKey* SC_Story::getPictureAccessorKey(uint32_t offset)
{
    ORX::Smart_ptr<SC_PictureProperties> picture = m_pictures.GetPictureFromTextOffset(offset);
    // The key leaves as a raw pointer, and the picture reference held here ends with the call.
    return picture ? picture->getKey() : nullptr;
}

} // namespace SCEngine
} // namespace ORX
