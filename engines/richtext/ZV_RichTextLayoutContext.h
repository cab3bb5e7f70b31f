#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/richtext/ZV_Font.h"
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_LRU_Cache.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

struct ZV_NotesMemo;
struct ZV_ShapeAnchor;

class ZV_DomAdapter;
class ZV_iDevice;
class ZV_iDeviceBitmap;
class ZV_iRichTextProvider;
class ZV_ParagraphFormat;
class ZV_PictureBase;
class ZV_PictureProperties;
class ZV_RichTextPaginator;
class ZV_TableRowMemo;
struct ZV_CharFormat;
struct ZV_TableCellProps;
struct ZV_TableRowProps;

// What the segments of one story consult while they lay out and draw: the
// story's provider behind caches of the formats it hands out, the shared
// twips/pixels mapper and font factory. Shared by the story's segments.
// Formats are handed out as shared pointers: a caller may keep one after the
// cache has let it go.
class ZV_RichTextLayoutContext : public ORX::RefCount
{
public:
    // 1 the main text, 2 a header or footer.
    enum TextStoryEnum : int32_t
    {
        kMainTextStory = 1,
        kHeaderFooterStory = 2
    };

    // A character run the provider handed out: its format and where it
    // ends. The format and the end are those of every position inside it.
    struct ZV_CharFormatCacheEntry
    {
        int begin = 0;
        int end = 0;
        int length = -1; // what the provider gave for begin
        std::shared_ptr<ZV_CharFormat> format;
        // A note's mark numbered by the page it stands on: numbered again
        // each time it is asked for, the page being known only as the text
        // is paginated (a line moved on to the next page renumbers).
        bool pageMark = false;
    };

    struct ZV_TableCellPropsCacheKey
    {
        int pos;
        int level;
        bool operator==(const ZV_TableCellPropsCacheKey& o) const { return pos == o.pos && level == o.level; }
    };

    // A picture drawn at a size: keys are equal for the same picture and
    // rectangles of the same sizes, wherever they lie.
    struct ZV_PictureCacheKey
    {
        uintptr_t picture;
        Rectangle<kViewSpace> target;
        Rectangle<kViewSpace> crop;
        bool operator==(const ZV_PictureCacheKey& o) const
        {
            return picture == o.picture && target.Width() == o.target.Width() &&
                   target.Height() == o.target.Height() && crop.Width() == o.crop.Width() &&
                   crop.Height() == o.crop.Height();
        }
    };

    // Hands a picture made by the provider back to it when it goes out of
    // scope (on failure too).
    class pict_guard
    {
    public:
        explicit pict_guard(ZV_RichTextLayoutContext& context) : m_context(context), m_picture(nullptr) {}
        ~pict_guard() { init_pict(nullptr); }
        pict_guard(const pict_guard&) = delete;
        pict_guard& operator=(const pict_guard&) = delete;

        void init(int pos);
        void init_pict(ZV_PictureBase* picture);
        ZV_PictureBase* get() const { return m_picture; }

    private:
        ZV_RichTextLayoutContext& m_context;
        ZV_PictureBase* m_picture;
    };

    static ORX::Smart_ptr<ZV_RichTextLayoutContext> create(ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                                                          const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                                                          const ORX::Smart_ptr<ZV_FontFactory>& fonts,
                                                          ZV_RichTextPaginator& paginator, TextStoryEnum story);
    ZV_RichTextLayoutContext(ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                             const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                             const ORX::Smart_ptr<ZV_FontFactory>& fonts, ZV_RichTextPaginator& paginator,
                             TextStoryEnum story);
    ~ZV_RichTextLayoutContext();
    ZV_RichTextLayoutContext(const ZV_RichTextLayoutContext&) = delete;
    ZV_RichTextLayoutContext& operator=(const ZV_RichTextLayoutContext&) = delete;

    std::shared_ptr<const ZV_CharFormat> GetCharFormat(int pos);
    // The format at pos and the length of its run from pos on, in one look-up.
    std::shared_ptr<const ZV_CharFormat> GetCharFormat(int pos, int& runLength);
    int GetCharRunLength(int pos);
    // The format of the paragraph at pos (a position past the text: the last
    // paragraph's).
    std::shared_ptr<ZV_ParagraphFormat> GetParagraphFormat(int pos);
    std::shared_ptr<const ZV_PictureProperties> GetPictureProperties(int pos);
    std::shared_ptr<const ZV_TableRowProps> GetTableRowProps(int pos, int level);
    std::shared_ptr<const ZV_TableCellProps> GetTableCellProps(int pos, int level);
    // The picture at pos rendered at the target's size; rendered once per
    // picture and size. Null when the device makes no bitmap.
    ORX::Smart_ptr<ZV_iDeviceBitmap> GetDeviceBitmap(ZV_iDevice& device, int pos,
                                                     const Rectangle<kViewSpace>& target,
                                                     const Rectangle<kViewSpace>& crop);
    // Forgets what is keyed by position (characters, rows, cells, the
    // current paragraph, the carried notes); formats keyed by model objects
    // stay.
    void invalidate_cache();
    // The notes carried onto a page as the paginator last asked for them,
    // and the notes' lines as laid out: a page whose room is full of notes
    // asks for them and lays them out at each of its lines, and each page
    // lays out all that its notes leave for the pages after it; made again
    // each time, a document full of note references took time growing
    // with the square of its notes.
    ZV_NotesMemo& notesMemo() const;
    // The shapes anchored from first to end (exclusive) that the text of
    // the main story's pages flows round, in position order; none in other
    // stories or without pages. Asked of the provider once until
    // invalidate_cache.
    void WrapAnchorsIn(int first, int end, std::vector<ZV_ShapeAnchor>& out) const;
    // Whether any is anchored from first to end (exclusive).
    bool hasWrapAnchorsIn(int first, int end) const;
    // Whether any shape of the text has text flowing round it.
    bool hasWrapAnchors() const;

    int HorizontalTwipsToPixels(int twips, bool flag) const;
    int VerticalTwipsToPixels(int twips, bool flag) const;
    int HorizontalPixelsToTwips(int pixels, bool flag) const;
    int VerticalPixelsToTwips(int pixels, bool flag) const;
    float GetIndentAndTabScaleFactor(int) const { return 1.0f; }
    // 7920 in page layout, 2250 in continuous layout.
    int getMaxDefaultIndentInTwips() const;
    bool isPaginatorOn() const;
    const ORX::Smart_ptr<ZV_FontFactory>& fontFactory() const { return m_fonts; }
    const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper() const { return m_mapper; }

    uint32_t getDrawAreaWidth() const { return m_drawAreaWidth; }
    // Cells fitted to a share of the width are fetched anew at another.
    void setDrawAreaWidth(uint32_t twips)
    {
        if (twips != m_drawAreaWidth)
            m_cells.clear();
        m_drawAreaWidth = twips;
    }
    TextStoryEnum storyKind() const { return m_story; }
    ZV_DomAdapter& adapter() const { return m_adapter; }
    ZV_iRichTextProvider& provider() const { return m_provider; }
    ZV_RichTextPaginator& paginator() const { return m_paginator; }

private:
    // The run holding pos, asked of the provider only when no run kept
    // holds it; the run's length from pos is set in length.
    const ZV_CharFormatCacheEntry& charEntry(int pos, int& length);
    // Numbers the entry's note mark by the page its position stands on,
    // where its note numbers again on each page.
    void numberOnPage(ZV_CharFormatCacheEntry& entry) const;
    void fitToPreferredWidth(ZV_TableCellProps& props, int level) const;

    ZV_DomAdapter& m_adapter;
    ZV_iRichTextProvider& m_provider;
    ZV_RichTextPaginator& m_paginator;
    uint32_t m_drawAreaWidth;
    TextStoryEnum m_story;
    ORX::Smart_ptr<ZV_iTwipsPixelsMapper> m_mapper;
    ORX::Smart_ptr<ZV_FontFactory> m_fonts;
    // The last runs asked for, the most recent at m_nextCharRun - 1.
    static const int kCharRunsKept = 16;
    ZV_CharFormatCacheEntry m_charRuns[kCharRunsKept];
    int m_nextCharRun;
    // The entry that answered last, asked first.
    int m_lastCharRun = 0;
    ZV_LRU_Cache<uintptr_t, ZV_PictureProperties> m_pictures;
    int m_paragraphStart;
    int m_paragraphEnd;
    ZV_LRU_Cache<uintptr_t, ZV_ParagraphFormat> m_paragraphFormats;
    std::shared_ptr<ZV_ParagraphFormat> m_currentParagraph;
    ZV_LRU_Cache<ZV_TableCellPropsCacheKey, ZV_TableCellProps> m_cells;
    ZV_LRU_Cache<ZV_TableCellPropsCacheKey, ZV_TableRowProps> m_rows;
    std::unique_ptr<ZV_TableRowMemo> m_rowMemo;
    ZV_LRU_Cache<ZV_PictureCacheKey, ORX::Smart_ptr<ZV_iDeviceBitmap>> m_bitmaps;
    mutable std::shared_ptr<ZV_NotesMemo> m_notesMemo;
    const std::vector<ZV_ShapeAnchor>& wrapAnchors() const;
    mutable std::shared_ptr<std::vector<ZV_ShapeAnchor>> m_wrapAnchors;
};

} // namespace RTEngine
} // namespace ORX
