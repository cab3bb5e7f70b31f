#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/PropertyTable.h"
#include "engines/wordprocessing/model/SC_CharacterPropertiesTable.h"
#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"

namespace ORX {
namespace SCEngine {

class SC_PictureAccessorKey;
class Scribent_DOM;

// One stream of document text with its run lists, its own paragraph, table
// and character property tables and its field commands. Empty (no text, no
// runs) until CreateNewStory or a filter fills it.
class SC_Story
{
public:
    // textType is the Word story kind (0 main text, 2 headers and footers);
    // rightToLeft makes the tables' default entries right-to-left.
    SC_Story(Scribent_DOM& document, int32_t textType, bool rightToLeft);
    ~SC_Story();
    SC_Story(const SC_Story&) = delete;
    SC_Story& operator=(const SC_Story&) = delete;

    Scribent_DOM& Document() const { return m_document; }
    int32_t TextType() const { return m_textType; }

    SC_DocumentText& GetDocText() { return m_text; }
    const SC_DocumentText& GetDocText() const { return m_text; }
    SC_ParagraphList& ParagraphList() { return m_paragraphs; }
    const SC_ParagraphList& ParagraphList() const { return m_paragraphs; }
    SC_RunList& RunList() { return m_runs; }
    const SC_RunList& RunList() const { return m_runs; }
    SC_OpaqueRunList& OpaqueList() { return m_opaque; }
    const SC_OpaqueRunList& OpaqueList() const { return m_opaque; }
    SC_BookmarkRunList& BookmarkList() { return m_bookmarks; }
    const SC_BookmarkRunList& BookmarkList() const { return m_bookmarks; }
    SC_TableRowList& TableRowList() { return m_rows; }
    const SC_TableRowList& TableRowList() const { return m_rows; }
    SC_TableCellList& TableCellList() { return m_cells; }
    const SC_TableCellList& TableCellList() const { return m_cells; }
    SC_PictureList& PictureList() { return m_pictures; }
    const SC_PictureList& PictureList() const { return m_pictures; }
    ORX::PropertyTable<SC_ParagraphProperties>& ParagraphPropertyTable() { return m_paragraphProperties; }
    const ORX::PropertyTable<SC_ParagraphProperties>& ParagraphPropertyTable() const { return m_paragraphProperties; }
    ORX::PropertyTable<SC_TableProperties>& TablePropertiesTable() { return m_tableProperties; }
    const ORX::PropertyTable<SC_TableProperties>& TablePropertiesTable() const { return m_tableProperties; }
    SC_CharacterPropertiesTable& CharacterPropertiesTable() { return m_characterProperties; }
    const SC_CharacterPropertiesTable& CharacterPropertiesTable() const { return m_characterProperties; }
    SC_FieldsCommandList& CommandList() { return m_commands; }

    // Empties the run lists and the text; the property tables and the field
    // commands stay.
    void clearObjects();
    void Reset() { clearObjects(); }
    // Visits every run list.
    void Validate();
    // The story of a blank document: one paragraph mark under one paragraph
    // and one expandable attribute run, all on property entry 0.
    void CreateNewStory();

    // Whether the innermost cell holding the paragraph's anchor starts there;
    // false outside tables.
    bool IsFirstParagraphInCell(const SC_Paragraph& paragraph);
    // Whether the innermost row holding the paragraph's anchor ends where the
    // paragraph ends; false outside tables.
    bool IsLastParagraphInRow(const SC_Paragraph& paragraph);
    // The key of the picture run at offset; null when no picture run is there.
    SC_PictureAccessorKey* getPictureAccessorKey(uint32_t offset);

private:
    Scribent_DOM& m_document;
    SC_ParagraphList m_paragraphs;
    SC_RunList m_runs;
    SC_OpaqueRunList m_opaque;
    SC_BookmarkRunList m_bookmarks;
    SC_TableRowList m_rows;
    SC_TableCellList m_cells;
    SC_PictureList m_pictures;
    ORX::PropertyTable<SC_ParagraphProperties> m_paragraphProperties;
    ORX::PropertyTable<SC_TableProperties> m_tableProperties;
    SC_CharacterPropertiesTable m_characterProperties;
    SC_FieldsCommandList m_commands;
    SC_DocumentText m_text;
    int32_t m_textType;
};

} // namespace SCEngine
} // namespace ORX
