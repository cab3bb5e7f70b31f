#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/richtext/ZV_iRichTextProvider.h"
#include "foundation/engine/Smart_ptr.h"

class WrdBorder;

namespace pg {
enum class SymbolFont : uint8_t;
}
class WrdCharacterProperties;
class WrdParagraphProperties;

namespace ORX {
namespace SCEngine {
class SC_Border;
class SC_CharacterProperties;
class SC_Paragraph;
class SC_PictureAccessorKey;
class SC_PictureAccessorSet;
struct SC_FloatingPicture;
class SC_TableCell;
class SC_TableProperties;
class SC_ParagraphProperties;
class SC_OpaqueData;
class SC_OpaqueRun;
class WordShapeAddress;
class SC_TableRow;
class Scribent_DOM;
typedef int32_t Story_t;
} // namespace SCEngine

namespace RTEngine {

class ZV_BorderSet;
class ZV_Bullet;
struct ZV_Border;
struct ZV_Color;

// The provider over one story of a word-processing document. It keeps no
// state but the document and the story: every call reads the model afresh.
// The text it presents is a window of the story (the whole story here; one
// header or footer in SC_RichTextHeadersFootersProvider); positions are
// relative to the window's start.
class SC_RichTextProvider : public virtual ZV_iRichTextProvider
{
public:
    SC_RichTextProvider(ORX::SCEngine::Scribent_DOM& document, ORX::SCEngine::Story_t story);
    virtual ~SC_RichTextProvider() {}

    int MultipleSpacingDenominator() const override { return 240; }
    int GetDocumentLength() const override;
    void GetParagraphFormat(int pos, ZV_ParagraphFormat& format) const override;
    uintptr_t GetParagraphFormatCacheKey(int pos) const override;
    uintptr_t GetPictureCacheKey(int pos) const override;
    void GetPictureProperties(int pos, ZV_PictureProperties& properties) const override;
    ZV_PictureBase* CreatePicture(int pos) const override;
    void DeletePicture(ZV_PictureBase* picture) const override;
    void GetShapeAnchors(std::vector<ZV_ShapeAnchor>& anchors) const override;
    void GetShapeAnchorsIn(int begin, int end, std::vector<ZV_ShapeAnchor>& anchors) const override;
    void GetFootnotesIn(int begin, int end, std::vector<ZV_Footnote>& notes) const override;
    bool NumberNoteOnPage(int pos, int pageStart, ZV_CharFormat& format) const override;
    void GetEndnotes(std::vector<ZV_Footnote>& notes) const override;
    ZV_PictureBase* CreateShapePicture(const ZV_ShapeAnchor& anchor, double crop[4]) const override;
    // For a paragraph of the main text in a frame of a width of its own:
    // the frame's left edge from the column's (twips; before it where
    // negative) and the column's width; false for any other.
    bool frameArea(const ORX::SCEngine::SC_Paragraph& paragraph, const WrdParagraphProperties& word, int32_t& left,
                   int32_t& column) const;
    // Adds the anchor of a picture the story floats at position.
    void addFloatingPicture(int position, const ORX::SCEngine::SC_FloatingPicture& floating,
                            std::vector<ZV_ShapeAnchor>& anchors) const;
    int GetCharRun(int pos, ZV_CharFormat& format) const override;
    int GetParagraphLength(int pos) const override;
    int GetParagraphStartPos(int pos) const override;
    int GetDocTextPtr(int pos, const unsigned short*& text) const override;
    int CopyText(int pos, unsigned short* buffer, int count) const override;
    unsigned short GetCharAtPos(int pos) const override;
    bool IsParaInTable(int pos) const override;
    void GetTableRowProps(int pos, uint16_t level, ZV_TableRowProps& props) const override;
    void GetTableCellProps(int pos, uint16_t level, ZV_TableCellProps& props) const override;
    // A row's resolved properties are kept in the memo for its other cells
    // (a resolution copies the table's style and the row's own).
    void useTableRowMemo(std::unique_ptr<ZV_TableRowMemo>* memo) const override { m_rowMemo = memo; }
    int GetRowLength(int pos, uint16_t level) const override;
    int GetNumCellsInRow(int pos, uint16_t level) const override;
    int GetCellLength(int pos, uint16_t level) const override;
    int GetTableNestingLevel(int pos) const override;
    void GetParagraphNumbering(int pos, CsString& text) const override;
    int GetCommandsCount(int pos, int length) const override;
    int GetFirstCommandPosAfterTextOffset(int pos) const override;
    void GetCommandData(int pos, ZV_FieldsCommand& command) const override;
    int GetEmptyResultCommand(int pos) const override;

    // The key under which the document's picture access finds the picture at
    // pos; null when there is none.
    virtual ORX::SCEngine::SC_PictureAccessorKey* getPictureAccessorKey(int pos) const;

    static ZV_Color createZV_Color(uint8_t red, uint8_t green, uint8_t blue);
    // Width, style 1 for any model style but 0, opaque colour; a missing
    // border is (0, 0, opaque black).
    static ZV_Border createZV_Border(const ORX::Smart_ptr<ORX::SCEngine::SC_Border>& border);
    // A Word border of a paragraph or a page: its line and its distance
    // (points in the file, twips here); none for the nil border.
    static ZV_Border createZV_Border(const WrdBorder& border);
    static void initZV_BorderSet(ZV_BorderSet& set, const ORX::Smart_ptr<ORX::SCEngine::SC_Border>& top,
                                 const ORX::Smart_ptr<ORX::SCEngine::SC_Border>& right,
                                 const ORX::Smart_ptr<ORX::SCEngine::SC_Border>& bottom,
                                 const ORX::Smart_ptr<ORX::SCEngine::SC_Border>& left);

    ORX::SCEngine::Scribent_DOM& Document() const { return m_document; }
    ORX::SCEngine::Story_t Story() const { return m_story; }
    // The picture access the story's pictures are read through: the
    // document's own, or (a text box's or a note's paragraphs kept in a
    // document of their own) that of the document they belong to.
    ORX::SCEngine::SC_PictureAccessorSet* PictureAccess() const;
    void SetPictureAccess(ORX::SCEngine::SC_PictureAccessorSet* access) { m_pictures = access; }

protected:
    // The window: its start in the story and its length.
    virtual uint32_t GetText(uint32_t& start) const;

private:
    // The story offset of pos, false when pos lies outside the window.
    bool toStory(int pos, uint32_t& offset, uint32_t* start = nullptr, uint32_t* length = nullptr) const;
    ORX::Smart_ptr<ORX::SCEngine::SC_TableRow> GetRowRun(uint32_t offset, uint16_t level) const;
    ORX::Smart_ptr<ORX::SCEngine::SC_TableCell> GetCellRun(uint32_t offset, uint16_t level) const;
    bool isLastInVertMergedCells(const ORX::SCEngine::SC_TableRow& row,
                                 const ORX::SCEngine::SC_TableProperties& properties, uint8_t cell,
                                 uint16_t level) const;
    // Whether the character at offset is hidden (a shape anchor, a field
    // mark or a character of a field's code),
    // and how many characters from offset share that state within the
    // window [start, start + length).
    uint32_t hiddenSpan(uint32_t offset, uint32_t start, uint32_t length, bool& hidden) const;
    // What the model keeps on the placeholder character at offset (a field
    // without a result, a note reference, an object): the data of the
    // opaque run of that one character, or null.
    const ORX::SCEngine::SC_OpaqueData* placeholderAt(uint32_t offset) const;
    // The first run of the one character at offset (with data) that accept
    // takes, from the kept runs of single characters or a walk of the list.
    template <class Accept>
    const ORX::SCEngine::SC_OpaqueRun* singleRunAt(uint32_t offset, Accept accept) const;
    // The shape drawn from its own properties that stands in its line at
    // offset (a .docx's wp:inline), or null.
    const ORX::SCEngine::WordShapeAddress* shapeInLineAt(uint32_t offset) const;
    // The mark of the numbered note whose reference is at offset into the
    // format (ZV_CharFormat::mark); false when no such note is there.
    bool noteMarkAt(uint32_t offset, ZV_CharFormat& format) const;
    // The notes referenced at positions begin to end (end left out) in
    // position order: those shown at their page's foot, or (ownPage) the
    // endnotes shown on a page after the text.
    void notesIn(int begin, int end, bool ownPage, std::vector<ZV_Footnote>& notes) const;
    // The story's opaque runs of one character each (note references,
    // fields, objects) in anchor order, or null when its runs do not keep
    // that order.
    const std::vector<ORX::SCEngine::SC_OpaqueRun*>* singleRuns() const;
    // Where the story's page number and count fields that show no result
    // end (the field's placeholder character or its empty run before it),
    // with the field's kind (1 page number, 2 page count), in order: the
    // number stands before the text there. Read from the fields themselves,
    // so it follows every edit of the text.
    const std::vector<std::pair<uint32_t, int32_t>>& pageFieldEnds() const;
    // The character and face of a symbol a run inserts (see
    // ZV_CharFormat::symbol); false when nothing is drawn for it.
    bool symbolOf(const WrdCharacterProperties& word, ZV_CharFormat& format) const;
    // The same for a code of the font named family (empty: the text's), as
    // a .docx's kept w:sym gives them.
    static bool symbolOf(const CsString& family, uint32_t code, ZV_CharFormat& format);
    // The character a code of a symbol font stands for and its face into
    // the format; false when nothing is drawn for it.
    static bool symbolGlyphOf(pg::SymbolFont font, uint32_t code, ZV_CharFormat& format);
    // The properties of an empty paragraph's mark at offset when the
    // character run before it spreads over it (see GetCharRun), else null.
    ORX::Smart_ptr<ORX::SCEngine::SC_CharacterProperties> spreadIntoEmptyParagraph(uint32_t offset) const;
    // Whether the text at offset, which does not set hidden itself, is
    // hidden by its paragraph's mark.
    bool hiddenByMark(uint32_t offset) const;
    // The paragraph the final view shows at offset: a paragraph whose mark
    // is a tracked deletion joins the next one (see joinsNext). Its first
    // model paragraph's start into first, its end into end; returns the
    // model paragraph that ends it, whose mark and properties it keeps.
    // Null where no paragraph holds offset.
    ORX::Smart_ptr<ORX::SCEngine::SC_Paragraph> shownParagraph(uint32_t offset, uint32_t& first,
                                                               uint32_t& end) const;
    // Whether paragraph's mark is a tracked deletion that joins it to the
    // next paragraph, which begins before windowEnd: neither in a table (a
    // mark before a table or in a cell keeps its paragraph).
    bool joinsNext(const ORX::SCEngine::SC_Paragraph& paragraph, uint32_t windowEnd) const;
    // The bullet of a list paragraph from its list level: the level's text
    // (for a bullet) and the font and size its number or bullet is drawn in.
    // The number or bullet of a list paragraph whose mark is at offset mark.
    void listBullet(const ORX::SCEngine::SC_ParagraphProperties& paragraph, uint32_t mark, ZV_Bullet& bullet,
                    bool numbered) const;

    ORX::SCEngine::Scribent_DOM& m_document;
    ORX::SCEngine::Story_t m_story;
    ORX::SCEngine::SC_PictureAccessorSet* m_pictures = nullptr;

    // The story offsets in the window at which characters turn from shown to
    // hidden or back (the window's first character counts as following a
    // shown one). Layout asks for runs at every line start; a walk through
    // the text to the next change would make drawing a long text quadratic.
    // Kept for one revision of the story's text and one window.
    struct HiddenFlips
    {
        bool built = false;
        uint64_t revision = 0;
        uint32_t start = 0;
        uint32_t length = 0;
        std::vector<uint32_t> offsets;
    };
    mutable HiddenFlips m_flips;
    // The last paragraph shownParagraph joined, for one revision of the
    // story's text and one window: the layout asks for its start, length
    // and format at many places within it.
    struct ShownParagraph
    {
        bool built = false;
        uint64_t revision = 0;
        uint32_t start = 0;
        uint32_t length = 0;
        uint32_t first = 0;
        uint32_t end = 0;
        uint32_t last = 0; // where the model paragraph that ends it begins
    };
    mutable ShownParagraph m_shown;
    // The marks of the numbered notes by their references' offsets, for one
    // revision of the story's text and one count of its opaque runs.
    struct NoteMark
    {
        uint32_t offset = 0;
        // Its kind, whether it numbers again on each page and in which format.
        bool endnote = false;
        bool eachPage = false;
        int32_t format = 0;
        uint8_t length = 0;
        unsigned short units[16] = {};
    };
    struct NoteMarks
    {
        bool built = false;
        uint64_t revision = 0;
        size_t runs = 0;
        std::vector<NoteMark> marks;
    };
    mutable NoteMarks m_noteMarks;
    // The marks of the numbered notes, built again after a change.
    const std::vector<NoteMark>& noteMarks() const;
    // The story's opaque runs of one character, for one revision of its text
    // and one count of its opaque runs: the layout asks for the notes of
    // every page at each of its lines, and for the run of every placeholder
    // character; a walk from the list's start each time made a document
    // full of note references quadratic. The runs are held while kept.
    struct SingleRuns
    {
        bool built = false;
        bool ordered = false;
        uint64_t revision = 0;
        size_t runs = 0;
        // The runs' shared pointers (a vector of them).
        std::shared_ptr<void> held;
        std::vector<ORX::SCEngine::SC_OpaqueRun*> list;
    };
    mutable SingleRuns m_singleRuns;
    struct PageFieldEnds
    {
        bool built = false;
        uint64_t revision = 0;
        size_t runs = 0;
        std::vector<std::pair<uint32_t, int32_t>> ends;
    };
    mutable PageFieldEnds m_pageFieldEnds;
    mutable std::unique_ptr<ZV_TableRowMemo>* m_rowMemo = nullptr;
};

} // namespace RTEngine
} // namespace ORX
