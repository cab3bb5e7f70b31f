/*
 * Answers the layout segments' questions about character runs, paragraphs, pictures, table cells
 * and wrapped shapes, going to the provider only when its caches hold no answer. Look-ups share
 * one pattern: find or make the entry, fill it when it is new, hand it out. What depends on
 * pagination (note marks by page, fitted table widths, text wrap) also consults the paginator, and
 * gives the plain answer while that is off. Positions key several of the caches, so
 * invalidate_cache must run after the text changes and before the next question.
 */
#include "engines/richtext/ZV_RichTextLayoutContext.h"

#include <algorithm>
#include <cstdint>

#include "engines/richtext/FootnoteArea.h"
#include "engines/richtext/ZV_Bullet.h"
#include "engines/richtext/ZV_DomAdapter.h"
#include "engines/richtext/ZV_Font.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_PictureBase.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/richtext/ZV_iDevice.h"
#include "engines/richtext/ZV_iRichTextProvider.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"

namespace ORX {
namespace RTEngine {

void ZV_RichTextLayoutContext::pict_guard::init(int pos)
{
    init_pict(m_context.m_provider.CreatePicture(pos));
}

// Takes over picture and hands the one held before back to the provider; null just hands back.
// Giving it the picture it already holds does nothing, as otherwise that picture would be deleted
// while still held.
void ZV_RichTextLayoutContext::pict_guard::init_pict(ZV_PictureBase* picture)
{
    if (picture == m_picture)
        return;
    if (m_picture)
        m_context.m_provider.DeletePicture(m_picture);
    m_picture = picture;
}

namespace {

// The context's row memo lent to the provider for one question.
class RowMemoInUse
{
public:
    RowMemoInUse(const ZV_iRichTextProvider& provider, std::unique_ptr<ZV_TableRowMemo>& memo) : m_provider(provider)
    {
        // The provider gets the address of the unique_ptr, not the memo, so it can make the memo
        // on first use and the context still owns it for later questions. The destructor takes the
        // address back even when the question throws. It sets null rather than an earlier memo, so
        // these must not be nested.
        m_provider.useTableRowMemo(&memo);
    }
    ~RowMemoInUse() { m_provider.useTableRowMemo(nullptr); }
    RowMemoInUse(const RowMemoInUse&) = delete;
    RowMemoInUse& operator=(const RowMemoInUse&) = delete;

private:
    const ZV_iRichTextProvider& m_provider;
};

} // namespace

ORX::Smart_ptr<ZV_RichTextLayoutContext> ZV_RichTextLayoutContext::create(
    ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
    const ORX::Smart_ptr<ZV_FontFactory>& fonts, ZV_RichTextPaginator& paginator, TextStoryEnum story)
{
    return ORX::Smart_ptr<ZV_RichTextLayoutContext>(
        new ZV_RichTextLayoutContext(adapter, provider, mapper, fonts, paginator, story));
}

// The adapter, provider and paginator are kept as references and must outlive the context. A draw
// area width of 0 means not yet set, and no table is fitted until setDrawAreaWidth gives one.
ZV_RichTextLayoutContext::ZV_RichTextLayoutContext(ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                                                   const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                                                   const ORX::Smart_ptr<ZV_FontFactory>& fonts,
                                                   ZV_RichTextPaginator& paginator, TextStoryEnum story)
    : m_adapter(adapter), m_provider(provider), m_paginator(paginator), m_drawAreaWidth(0), m_story(story),
      m_mapper(mapper), m_fonts(fonts), m_nextCharRun(0), m_pictures(20), m_paragraphStart(-1), m_paragraphEnd(-1),
      m_paragraphFormats(20), m_cells(20), m_rows(20), m_bitmaps(20)
{
}

// Defined here because the header only forward-declares ZV_TableRowMemo, and the unique_ptr to it
// needs the full type to delete it.
ZV_RichTextLayoutContext::~ZV_RichTextLayoutContext() {}

// The reference returned is to a slot that a later miss may fill with another run, so callers copy
// the format pointer out of it at once. That copy also raises the use count, which keeps the
// format from being refilled under its holder.
const ZV_RichTextLayoutContext::ZV_CharFormatCacheEntry& ZV_RichTextLayoutContext::charEntry(int pos, int& length)
{
    // A line, its leaves and the next line ask for positions inside the same
    // few runs again and again, most often at places where no run begins:
    // the provider's run from a place inside a run it handed out ends where
    // that run ends, in the same format (a run ends at a change of format,
    // paragraph, text chunk, window or hidden state, wherever it is asked
    // from).
    // The entry that answered last first, then newest first: the slot
    // before the next one to fill, backwards round.
    auto answers = [&](const ZV_CharFormatCacheEntry& e) {
        // With a run of 20 from 100, position 100 gives 20, 105 gives 15, and 120 is not held. A
        // run of one character has its end equal to its begin, so only this first test can match
        // it.
        if (pos == e.begin)
        {
            length = e.length;
            return true;
        }
        if (pos > e.begin && pos < e.end)
        {
            length = e.end - pos;
            return true;
        }
        return false;
    };
    // The format is tested first because an unfilled slot has begin 0 and would otherwise answer
    // for position 0.
    if (m_charRuns[m_lastCharRun].format && answers(m_charRuns[m_lastCharRun]))
    {
        numberOnPage(m_charRuns[m_lastCharRun]);
        return m_charRuns[m_lastCharRun];
    }
    for (int i = 1, slot = m_nextCharRun; i <= kCharRunsKept; ++i)
    {
        slot = slot == 0 ? kCharRunsKept - 1 : slot - 1;
        ZV_CharFormatCacheEntry& e = m_charRuns[slot];
        // Slots fill in order from 0 and are emptied all together, so behind an empty slot going
        // backwards there are only empty ones.
        if (!e.format)
            break;
        if (answers(e))
        {
            m_lastCharRun = slot;
            numberOnPage(e);
            return e;
        }
    }
    // Nothing kept holds pos: the slot filled longest ago is taken over, and the next one to fill
    // moves on, from 15 back to 0.
    m_lastCharRun = m_nextCharRun;
    ZV_CharFormatCacheEntry& e = m_charRuns[m_nextCharRun];
    m_nextCharRun = m_nextCharRun + 1 == kCharRunsKept ? 0 : m_nextCharRun + 1;
    // The format the entry held is filled again when nobody else holds it:
    // a new one costs two allocations, and its font name a third.
    if (e.format && e.format.use_count() == 1)
        *e.format = ZV_CharFormat();
    else
        e.format = std::make_shared<ZV_CharFormat>();
    e.length = m_provider.GetCharRun(pos, *e.format);
    e.begin = pos;
    // A run of no character, or of one, holds no other position.
    e.end = e.length > 1 ? pos + e.length : pos;
    length = e.length;
    // Only a run of exactly one character is marked, so a number worked out for its begin never
    // serves another position.
    e.pageMark = e.length == 1 && e.format->markLength > 0 && m_story == kMainTextStory;
    numberOnPage(e);
    return e;
}

void ZV_RichTextLayoutContext::numberOnPage(ZV_CharFormatCacheEntry& entry) const
{
    // While the paginator is off the mark stays set, so the entry is still numbered when asked for
    // again with pages on.
    if (!entry.pageMark || !m_paginator.isOn())
        return;
    const ZV_RichTextPaginator::PagePtr page = m_paginator.FindPageByDocPos(static_cast<unsigned>(entry.begin));
    // A format handed out before stays as it was given.
    if (entry.format.use_count() > 1)
        entry.format = std::make_shared<ZV_CharFormat>(*entry.format);
    // The provider's answer replaces the flag: once it returns false, this entry is not numbered
    // again until its slot is refilled. Where no page holds the position yet, 0 stands for the
    // page's first character.
    entry.pageMark = m_provider.NumberNoteOnPage(entry.begin, page ? page->firstCharPos() : 0, *entry.format);
}

std::shared_ptr<const ZV_CharFormat> ZV_RichTextLayoutContext::GetCharFormat(int pos)
{
    int length = 0;
    return charEntry(pos, length).format;
}

std::shared_ptr<const ZV_CharFormat> ZV_RichTextLayoutContext::GetCharFormat(int pos, int& runLength)
{
    return charEntry(pos, runLength).format;
}

int ZV_RichTextLayoutContext::GetCharRunLength(int pos)
{
    int length = 0;
    charEntry(pos, length);
    return length;
}

std::shared_ptr<ZV_ParagraphFormat> ZV_RichTextLayoutContext::GetParagraphFormat(int pos)
{
    const int length = m_provider.GetDocumentLength();
    if (pos > length - 1)
        pos = length - 1;
    // Neighbouring questions mostly fall in one paragraph, so its range, end exclusive, is tried
    // before the provider is asked for a key.
    if (m_currentParagraph && pos >= m_paragraphStart && pos < m_paragraphEnd)
        return m_currentParagraph;
    bool isNew = false;
    // Paragraphs with equal keys share one format object. That is why the numbering below is
    // written whenever the current paragraph changes, not only when the format is new.
    std::shared_ptr<ZV_ParagraphFormat> format =
        m_paragraphFormats.fetch(m_provider.GetParagraphFormatCacheKey(pos), isNew);
    if (isNew)
        m_provider.GetParagraphFormat(pos, *format);
    // A cached format shows the number of the paragraph it serves now.
    if (format->numbered && format->bullet)
        m_provider.GetParagraphNumbering(pos, format->bullet->text);
    m_paragraphStart = m_provider.GetParagraphStartPos(pos);
    m_paragraphEnd = m_paragraphStart + m_provider.GetParagraphLength(pos);
    m_currentParagraph = format;
    return format;
}

std::shared_ptr<const ZV_PictureProperties> ZV_RichTextLayoutContext::GetPictureProperties(int pos)
{
    bool isNew = false;
    std::shared_ptr<ZV_PictureProperties> properties = m_pictures.fetch(m_provider.GetPictureCacheKey(pos), isNew);
    if (isNew)
        m_provider.GetPictureProperties(pos, *properties);
    return properties;
}

std::shared_ptr<const ZV_TableRowProps> ZV_RichTextLayoutContext::GetTableRowProps(int pos, int level)
{
    bool isNew = false;
    std::shared_ptr<ZV_TableRowProps> props = m_rows.fetch(ZV_TableCellPropsCacheKey{pos, level}, isNew);
    if (isNew)
    {
        const RowMemoInUse inUse(m_provider, m_rowMemo);
        m_provider.GetTableRowProps(pos, static_cast<uint16_t>(level), *props);
    }
    return props;
}

std::shared_ptr<const ZV_TableCellProps> ZV_RichTextLayoutContext::GetTableCellProps(int pos, int level)
{
    bool isNew = false;
    std::shared_ptr<ZV_TableCellProps> props = m_cells.fetch(ZV_TableCellPropsCacheKey{pos, level}, isNew);
    if (isNew)
    {
        const RowMemoInUse inUse(m_provider, m_rowMemo);
        m_provider.GetTableCellProps(pos, static_cast<uint16_t>(level), *props);
        // Fitted only while the entry is being filled: the row's edges keep their stored values,
        // so a second pass over cached props would scale the cell again.
        fitToPreferredWidth(*props, level);
    }
    return props;
}

// A table whose preferred width is a share of the text's is laid out on the
// page at that share of the main text's width, whatever widths its rows
// store: its cells keep their proportions and its left edge.
void ZV_RichTextLayoutContext::fitToPreferredWidth(ZV_TableCellProps& props, int level) const
{
    // Widened to 64 bits before subtracting, so that extreme edges cannot overflow; the products
    // below are widened for the same reason.
    const int64_t stored = int64_t(props.rowRightEdge) - props.rowLeftEdge;
    if (level != 1 || props.tableWidthPercent <= 0 || stored <= 0 || m_drawAreaWidth == 0 || !isPaginatorOn())
        return;
    // Twips as a row stores them: at most 22 inches.
    const int64_t wanted = std::min<int64_t>(int64_t(m_drawAreaWidth) * props.tableWidthPercent / 5000, 31680);
    if (wanted <= 0 || wanted == stored)
        return;
    // A tableWidthPercent of 5000 is the full width. With a draw area of 9000 and 2500, wanted is
    // 4500; in a row stored from 100 to 6100, an edge at 3100 moves to 100 + 3000 * 4500 / 6000 =
    // 2350, and the right edge to 4600. Cells sharing a stored edge get the same result, so they
    // still meet.
    const auto scaled = [&](int32_t edge) {
        return static_cast<int32_t>(props.rowLeftEdge + (int64_t(edge) - props.rowLeftEdge) * wanted / stored);
    };
    props.leftEdge = scaled(props.leftEdge);
    props.rightEdge = scaled(props.rightEdge);
}

ORX::Smart_ptr<ZV_iDeviceBitmap> ZV_RichTextLayoutContext::GetDeviceBitmap(ZV_iDevice& device, int pos,
                                                                           const Rectangle<kViewSpace>& target,
                                                                           const Rectangle<kViewSpace>& crop)
{
    bool isNew = false;
    std::shared_ptr<ORX::Smart_ptr<ZV_iDeviceBitmap>> entry =
        m_bitmaps.fetch(ZV_PictureCacheKey{m_provider.GetPictureCacheKey(pos), target, crop}, isNew);
    if (isNew)
    {
        pict_guard guard(*this);
        guard.init(pos);
        // Without a picture the entry stays null, and that null is kept and returned like any
        // other result.
        if (guard.get())
            *entry = ORX::Smart_ptr<ZV_iDeviceBitmap>(device.makeDeviceBitmap(target, crop, *guard.get()));
        // The picture goes back to the provider as soon as the bitmap is made; the guard's
        // destructor covers the case where makeDeviceBitmap throws.
        guard.init_pict(nullptr);
    }
    return *entry;
}

// References from notesMemo and wrapAnchors end here, so none may be held across this call.
// Formats already handed out live on with their holders.
void ZV_RichTextLayoutContext::invalidate_cache()
{
    for (ZV_CharFormatCacheEntry& e : m_charRuns)
        e = ZV_CharFormatCacheEntry();
    m_nextCharRun = 0;
    m_lastCharRun = 0;
    m_cells.clear();
    m_rows.clear();
    m_rowMemo.reset();
    m_paragraphStart = -1;
    m_paragraphEnd = -1;
    m_currentParagraph.reset();
    m_notesMemo.reset();
    m_wrapAnchors.reset();
}

// Built on first use. Other stories store an empty list, so they never ask the provider.
const std::vector<ZV_ShapeAnchor>& ZV_RichTextLayoutContext::wrapAnchors() const
{
    if (!m_wrapAnchors)
    {
        m_wrapAnchors = std::make_shared<std::vector<ZV_ShapeAnchor>>();
        if (m_story == kMainTextStory)
        {
            std::vector<ZV_ShapeAnchor> all;
            m_provider.GetShapeAnchors(all);
            for (ZV_ShapeAnchor& anchor : all)
                if (anchor.wrap != ZV_ShapeAnchor::kWrapNone)
                    m_wrapAnchors->push_back(std::move(anchor));
            // The searches below need position order; the stable sort keeps shapes anchored at the
            // same position in the provider's order.
            std::stable_sort(m_wrapAnchors->begin(), m_wrapAnchors->end(),
                             [](const ZV_ShapeAnchor& a, const ZV_ShapeAnchor& b) { return a.position < b.position; });
        }
    }
    return *m_wrapAnchors;
}

bool ZV_RichTextLayoutContext::hasWrapAnchors() const
{
    // The paginator is asked first, so continuous layout never makes the provider list its shapes.
    return isPaginatorOn() && m_story == kMainTextStory && !wrapAnchors().empty();
}

// Appends to out without clearing it. With anchors at 10, 25 and 40, asking from 25 to 40 adds
// only the one at 25.
void ZV_RichTextLayoutContext::WrapAnchorsIn(int first, int end, std::vector<ZV_ShapeAnchor>& out) const
{
    if (!hasWrapAnchors())
        return;
    const std::vector<ZV_ShapeAnchor>& all = wrapAnchors();
    auto it = std::lower_bound(all.begin(), all.end(), first,
                               [](const ZV_ShapeAnchor& a, int position) { return a.position < position; });
    for (; it != all.end() && it->position < end; ++it)
        out.push_back(*it);
}

bool ZV_RichTextLayoutContext::hasWrapAnchorsIn(int first, int end) const
{
    if (!hasWrapAnchors())
        return false;
    const std::vector<ZV_ShapeAnchor>& all = wrapAnchors();
    auto it = std::lower_bound(all.begin(), all.end(), first,
                               [](const ZV_ShapeAnchor& a, int position) { return a.position < position; });
    return it != all.end() && it->position < end;
}

ZV_NotesMemo& ZV_RichTextLayoutContext::notesMemo() const
{
    if (!m_notesMemo)
        m_notesMemo = std::make_shared<ZV_NotesMemo>();
    return *m_notesMemo;
}

// Without a mapper the four conversions return their input unchanged, so one twip counts as one
// pixel.
int ZV_RichTextLayoutContext::HorizontalTwipsToPixels(int twips, bool flag) const
{
    return m_mapper ? m_mapper->HorizontalTwipsToPixels(twips, flag) : twips;
}

int ZV_RichTextLayoutContext::VerticalTwipsToPixels(int twips, bool flag) const
{
    return m_mapper ? m_mapper->VerticalTwipsToPixels(twips, flag) : twips;
}

int ZV_RichTextLayoutContext::HorizontalPixelsToTwips(int pixels, bool flag) const
{
    return m_mapper ? m_mapper->HorizontalPixelsToTwips(pixels, flag) : pixels;
}

int ZV_RichTextLayoutContext::VerticalPixelsToTwips(int pixels, bool flag) const
{
    return m_mapper ? m_mapper->VerticalPixelsToTwips(pixels, flag) : pixels;
}

int ZV_RichTextLayoutContext::getMaxDefaultIndentInTwips() const
{
    return isPaginatorOn() ? 7920 : 2250;
}

// Asked anew each time rather than stored, so the answers that depend on it follow the paginator
// when it is switched.
bool ZV_RichTextLayoutContext::isPaginatorOn() const
{
    return m_paginator.isOn();
}

} // namespace RTEngine
} // namespace ORX
