// The layout context's caches over a provider that counts what it is asked.
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_LRU_Cache.h"
#include "engines/richtext/GeneralPictureImpl.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/richtext/ZV_iDevice.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace layout_context_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;

namespace {

// Forwards to a real provider and counts the calls by name. Position 3 holds
// a picture (key 7) that it can create.
class CountingProvider : public ZV_iRichTextProvider
{
public:
    // Keeps a reference, so the inner provider has to outlive this object; Fixture sees to that by
    // declaring the adapter before the provider.
    explicit CountingProvider(ZV_iRichTextProvider& inner) : m_inner(inner) {}

    // Mutable because the provider's methods are const. Reading a name that was not counted yet
    // adds it with 0, so a misspelt name in a test reads as no calls.
    mutable std::map<std::string, int> calls;
    // Up by one in CreatePicture, down by one in DeletePicture: 0 after a test means that each
    // picture made was handed back.
    mutable int picturesAlive = 0;

    int MultipleSpacingDenominator() const override { return m_inner.MultipleSpacingDenominator(); }
    // The comma operator counts first and then returns the inner provider's value; the other
    // one-line counters work the same way.
    int GetDocumentLength() const override { return count("length"), m_inner.GetDocumentLength(); }
    void GetParagraphFormat(int pos, ZV_ParagraphFormat& f) const override
    {
        count("paragraph format");
        m_inner.GetParagraphFormat(pos, f);
    }
    uintptr_t GetParagraphFormatCacheKey(int pos) const override
    {
        return count("paragraph key"), m_inner.GetParagraphFormatCacheKey(pos);
    }
    // The key agrees with CreatePicture: 7 at the one position that has a picture, 0 where
    // CreatePicture gives null. The inner provider is not asked.
    uintptr_t GetPictureCacheKey(int pos) const override { return pos == 3 ? 7 : 0; }
    // Answers alike for every position, and only the uncropped width is set; the 3000 is what the
    // last test looks for.
    void GetPictureProperties(int, ZV_PictureProperties& p) const override
    {
        count("picture properties");
        p.setUncroppedWidthInTwips(3000);
    }
    ZV_PictureBase* CreatePicture(int pos) const override
    {
        if (pos != 3)
            return nullptr;
        ++picturesAlive;
        // The picture has no data behind it. That is enough here, because CountingDevice makes its
        // bitmaps without looking at the picture.
        return new GeneralPictureImpl(ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>());
    }
    void DeletePicture(ZV_PictureBase* picture) const override
    {
        // Null must not lower the tally, or a null handed back would hide a picture that was kept.
        // The delete below accepts null anyway.
        if (picture)
            --picturesAlive;
        delete picture;
    }
    int GetCharRun(int pos, ZV_CharFormat& f) const override { return count("char run"), m_inner.GetCharRun(pos, f); }
    int GetParagraphLength(int pos) const override
    {
        return count("paragraph length"), m_inner.GetParagraphLength(pos);
    }
    int GetParagraphStartPos(int pos) const override
    {
        return count("paragraph start"), m_inner.GetParagraphStartPos(pos);
    }
    // Text, row and cell lengths, nesting, numbering and commands pass through uncounted, so the
    // tests can set no expectation on how often they are asked for.
    int GetDocTextPtr(int pos, const unsigned short*& t) const override { return m_inner.GetDocTextPtr(pos, t); }
    int CopyText(int pos, unsigned short* b, int n) const override { return m_inner.CopyText(pos, b, n); }
    unsigned short GetCharAtPos(int pos) const override { return m_inner.GetCharAtPos(pos); }
    bool IsParaInTable(int pos) const override { return m_inner.IsParaInTable(pos); }
    void GetTableRowProps(int pos, uint16_t level, ZV_TableRowProps& p) const override
    {
        count("row");
        m_inner.GetTableRowProps(pos, level, p);
    }
    void GetTableCellProps(int pos, uint16_t level, ZV_TableCellProps& p) const override
    {
        count("cell");
        m_inner.GetTableCellProps(pos, level, p);
    }
    int GetRowLength(int pos, uint16_t level) const override { return m_inner.GetRowLength(pos, level); }
    int GetNumCellsInRow(int pos, uint16_t level) const override { return m_inner.GetNumCellsInRow(pos, level); }
    int GetCellLength(int pos, uint16_t level) const override { return m_inner.GetCellLength(pos, level); }
    int GetTableNestingLevel(int pos) const override { return m_inner.GetTableNestingLevel(pos); }
    void GetParagraphNumbering(int pos, CsString& t) const override { m_inner.GetParagraphNumbering(pos, t); }
    int GetCommandsCount(int pos, int n) const override { return m_inner.GetCommandsCount(pos, n); }
    int GetFirstCommandPosAfterTextOffset(int pos) const override
    {
        return m_inner.GetFirstCommandPosAfterTextOffset(pos);
    }
    void GetCommandData(int pos, ZV_FieldsCommand& c) const override { m_inner.GetCommandData(pos, c); }

private:
    // A name's first use starts from 0, so the first call gives 1. The result is there only to
    // make the call an expression; callers drop it.
    int count(const char* name) const { return ++calls[name]; }
    ZV_iRichTextProvider& m_inner;
};

// A device that draws nothing of its own and tallies the bitmaps asked of it, so that a test can
// tell a reused bitmap from a new one.
class CountingDevice : public zvrt_test::NullDevice
{
public:
    struct Bitmap : ZV_iDeviceBitmap
    {
        Bitmap(int w, int h) : width(w), height(h) {}
        int getWidthInPixels() const override { return width; }
        int getHeightInPixels() const override { return height; }
        ZV_Color getPixel(int, int) const override { return ZV_Color(); }
        int width, height;
    };
    // The bitmap takes its size from the target rectangle alone: R(0, 0, 201, 100) gives 201 by
    // 100. The second rectangle and the picture are ignored.
    ZV_iDeviceBitmap* makeDeviceBitmap(const Rectangle<kViewSpace>& target, const Rectangle<kViewSpace>&,
                                       ZV_PictureBase&) override
    {
        ++made;
        return new Bitmap(target.Width(), target.Height());
    }
    int made = 0;
};

// Wires a real document through the counting provider into a layout context. The context gets the
// plain adapter as well, and calls made on that one directly are not counted. The mapper and the
// font factory are null, so tests must keep to lookups that need neither.
struct Fixture
{
    // Paragraphs of 20 characters: "aaaa...|" at 0, 20, 40.
    Fixture()
        : doc(zvwp::DocumentBuilder()
                  .Paragraph(std::string(19, 'a'))
                  .Paragraph(std::string(19, 'b'))
                  .Paragraph({zvwp::Run{std::string(9, 'c')}, zvwp::Run{std::string(10, 'd'), zvwp::kBold}})
                  .Build()),
          adapter(*doc), provider(adapter), paginator(adapter),
          context(ZV_RichTextLayoutContext::create(adapter, provider, Smart_ptr<ZV_iTwipsPixelsMapper>(),
                                                   Smart_ptr<ZV_FontFactory>(), paginator,
                                                   ZV_RichTextLayoutContext::kMainTextStory))
    {
    }
    // The order of these members matters: they are constructed from top to bottom, each from those
    // above it, and destroyed in reverse, so the context goes before the provider and paginator it
    // was given.
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    SC_DomAdapter adapter;
    CountingProvider provider;
    ZV_RichTextPaginator paginator;
    Smart_ptr<ZV_RichTextLayoutContext> context;
};

} // namespace

TEST(ZV_LRU_Cache, EvictsTheLeastRecentlyUsed)
{
    // Room for 20 entries, which the loop below fills exactly. fetch hands out the slot for a key
    // and tells through isNew whether the caller still has to fill it.
    ZV_LRU_Cache<int, int> cache(20);
    bool isNew = false;
    for (int key = 1; key <= 20; ++key)
    {
        *cache.fetch(key, isNew) = key * 10;
        EXPECT_TRUE(isNew);
    }
    // Key 1 used again: key 2 is now the oldest.
    std::shared_ptr<int> kept = cache.fetch(1, isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(10, *kept);
    // Taking hold of key 2 also makes it the newest, so 1 and 3 to 20 are fetched again after it.
    // From oldest to newest the order is then 2, 1, 3, ... 20.
    std::shared_ptr<int> held = cache.fetch(2, isNew);
    cache.fetch(1, isNew);
    for (int key = 3; key <= 20; ++key)
        cache.fetch(key, isNew);
    // The 21st key finds the cache full and pushes out key 2; the size stays at 20.
    cache.fetch(21, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(20u, cache.size());
    EXPECT_TRUE(cache.contains(1));
    EXPECT_FALSE(cache.contains(2));
    // A value handed out outlives its eviction.
    EXPECT_EQ(20, *held);
    // The result tells whether there was an entry to drop: true with 20 held, false once the cache
    // has been cleared.
    EXPECT_TRUE(cache.kill_LRU());
    cache.clear();
    EXPECT_FALSE(cache.kill_LRU());
}

// Two positions of one paragraph: the provider is asked once; a position
// past the text gives the last paragraph's format.
TEST(ZV_RichTextLayoutContext, CurrentParagraphShortcut)
{
    Fixture f;
    std::shared_ptr<ZV_ParagraphFormat> first = f.context->GetParagraphFormat(10);
    std::shared_ptr<ZV_ParagraphFormat> second = f.context->GetParagraphFormat(15);
    // Compares pointers: both positions lie in [0, 20) and get the same format object, not two
    // equal ones.
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, f.provider.calls["paragraph key"]);
    EXPECT_EQ(1, f.provider.calls["paragraph format"]);
    EXPECT_EQ(1, f.provider.calls["paragraph start"]);
    EXPECT_EQ(1, f.provider.calls["paragraph length"]);
    // The shortcut does not spare the length: two lookups, two length calls, though the
    // paragraph's own data was read once.
    EXPECT_EQ(2, f.provider.calls["length"]);

    // All three paragraphs share one properties object: one format.
    f.context->GetParagraphFormat(25);
    // Position 25 is in [20, 40), outside the remembered paragraph, so start and key are asked for
    // again. The key is the same as before, which is why the format count stays at 1.
    EXPECT_EQ(2, f.provider.calls["paragraph key"]);
    EXPECT_EQ(1, f.provider.calls["paragraph format"]);
    EXPECT_EQ(2, f.provider.calls["paragraph start"]);
    f.context->GetParagraphFormat(1000);
    EXPECT_EQ(3, f.provider.calls["paragraph start"]);
    // Now in [40, 60): 59 takes the shortcut.
    f.context->GetParagraphFormat(59);
    EXPECT_EQ(3, f.provider.calls["paragraph start"]);

    // After invalidation the position is read again; the format comes from
    // the paragraph-format cache.
    f.context->invalidate_cache();
    f.context->GetParagraphFormat(59);
    EXPECT_EQ(4, f.provider.calls["paragraph start"]);
    EXPECT_EQ(1, f.provider.calls["paragraph format"]);
}

TEST(ZV_RichTextLayoutContext, CharacterFormatsByPosition)
{
    Fixture f;
    // The third paragraph has its nine plain characters at 40 to 48, ten bold ones at 49 to 58 and
    // its mark at 59.
    EXPECT_EQ(9, f.context->GetCharRunLength(40));
    std::shared_ptr<const ZV_CharFormat> bold = f.context->GetCharFormat(49);
    EXPECT_EQ(1, bold->fontSpec.style.StrokeWeight());
    // Ten bold characters and the paragraph's mark: 49 to 59 is 11 places. Format and length come
    // from one provider call, so two runs make two calls.
    EXPECT_EQ(11, f.context->GetCharRunLength(49));
    EXPECT_EQ(2, f.provider.calls["char run"]);
    f.context->GetCharFormat(40);
    EXPECT_EQ(2, f.provider.calls["char run"]);
    // A place inside a run asked for is answered from it: the run's format,
    // its length from there.
    EXPECT_EQ(5, f.context->GetCharRunLength(44));
    EXPECT_EQ(bold, f.context->GetCharFormat(55));
    // The run ends at 60, so 60 - 55 leaves 5; likewise 49 - 44 above.
    EXPECT_EQ(5, f.context->GetCharRunLength(55));
    EXPECT_EQ(2, f.provider.calls["char run"]);
    // 20 further runs (each asked from its first place, from the paragraph's
    // end back) evict both; the held format stays valid.
    for (int pos = 19; pos >= 0; --pos)
        EXPECT_EQ(20 - pos, f.context->GetCharRunLength(pos));
    // Going backwards, each place lies before the runs already kept, so each needs a call of its
    // own: 2 + 20 = 22. Going forwards, the run asked for at 0 would have answered for 1 to 19.
    EXPECT_EQ(22, f.provider.calls["char run"]);
    f.context->GetCharFormat(49);
    EXPECT_EQ(23, f.provider.calls["char run"]);
    EXPECT_EQ(1, bold->fontSpec.style.StrokeWeight());
    f.context->GetCharFormat(49);
    EXPECT_EQ(23, f.provider.calls["char run"]);
    f.context->invalidate_cache();
    f.context->GetCharFormat(49);
    // Character runs are dropped by invalidation, unlike the paragraph formats in the test above,
    // so position 49 costs another call.
    EXPECT_EQ(24, f.provider.calls["char run"]);

    // Rows and cells by (position, level), dropped by invalidation.
    f.context->GetTableCellProps(0, 1);
    f.context->GetTableCellProps(0, 1);
    f.context->GetTableCellProps(0, 2);
    f.context->GetTableRowProps(0, 1);
    // The repeated (0, 1) is answered from the cache while (0, 2) is a separate entry: three
    // lookups, two calls.
    EXPECT_EQ(2, f.provider.calls["cell"]);
    EXPECT_EQ(1, f.provider.calls["row"]);
    f.context->invalidate_cache();
    f.context->GetTableCellProps(0, 1);
    EXPECT_EQ(3, f.provider.calls["cell"]);
}

// The cells of a row share one resolution of the row's properties: each cell
// and row of rows of other cell counts still gets what the provider gives it
// asked alone, before and after the caches are dropped.
TEST(ZV_RichTextLayoutContext, TableCellsOfEachRowAsTheProviderGivesThem)
{
    // Rows of two, three and one cells, so that a row's resolution wrongly kept for the next row
    // would meet a different cell count. The closing paragraph ends the walk below.
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc =
        zvwp::DocumentBuilder().Table({{"a", "b"}, {"c", "d", "e"}, {"f"}}).Paragraph("after").Build();
    SC_DomAdapter adapter(*doc);
    ZV_RichTextPaginator paginator(adapter);
    Smart_ptr<ZV_RichTextLayoutContext> context = ZV_RichTextLayoutContext::create(
        adapter, adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(), Smart_ptr<ZV_FontFactory>(), paginator,
        ZV_RichTextLayoutContext::kMainTextStory);
    for (const char* when : {"first", "after invalidation"})
    {
        int cells = 0;
        for (int p = 0; adapter.IsParaInTable(p); ++cells)
        {
            ZV_TableCellProps alone;
            // The adapter is asked directly for the reference value; the context, which has the
            // same adapter as its provider, must agree with it.
            adapter.GetTableCellProps(p, 1, alone);
            const std::shared_ptr<const ZV_TableCellProps> kept = context->GetTableCellProps(p, 1);
            EXPECT_EQ(alone.leftEdge, kept->leftEdge) << when << " " << p;
            EXPECT_EQ(alone.rightEdge, kept->rightEdge) << when << " " << p;
            ZV_TableRowProps row;
            adapter.GetTableRowProps(p, 1, row);
            EXPECT_EQ(row.rowHeight, context->GetTableRowProps(p, 1)->rowHeight) << when << " " << p;
            // Steps from cell to cell by the cell's length; the minimum of 1 keeps the loop moving
            // if a length of 0 comes back.
            p += std::max(1, adapter.GetCellLength(p, 1));
        }
        // 2 + 3 + 1 cells. Without this check a walk that stopped early would pass with few
        // comparisons or none.
        EXPECT_EQ(6, cells) << when;
        context->invalidate_cache();
    }
}

// One bitmap per picture and drawn size, wherever it is drawn.
TEST(ZV_RichTextLayoutContext, DeviceBitmapsBySize)
{
    Fixture f;
    CountingDevice device;
    typedef Rectangle<kViewSpace> R;
    Smart_ptr<ZV_iDeviceBitmap> a = f.context->GetDeviceBitmap(device, 3, R(0, 0, 200, 100), R(0, 0, 200, 100));
    Smart_ptr<ZV_iDeviceBitmap> b =
        f.context->GetDeviceBitmap(device, 3, R(500, 40, 700, 140), R(10, 10, 210, 110));
    EXPECT_EQ(1, device.made);
    // The second target is 700 - 500 = 200 wide and 140 - 40 = 100 high, the same size as the
    // first in another place, so the same bitmap comes back.
    EXPECT_EQ(a.get(), b.get());
    Smart_ptr<ZV_iDeviceBitmap> c = f.context->GetDeviceBitmap(device, 3, R(0, 0, 201, 100), R(0, 0, 201, 100));
    // One pixel more in width is another size and needs a second bitmap.
    EXPECT_EQ(2, device.made);
    EXPECT_EQ(201, c->getWidthInPixels());
    // No picture at the position: nothing made.
    EXPECT_FALSE(f.context->GetDeviceBitmap(device, 5, R(0, 0, 10, 10), R(0, 0, 10, 10)));
    // Every picture the provider made went back to it.
    EXPECT_EQ(0, f.provider.picturesAlive);

    EXPECT_EQ(3000, f.context->GetPictureProperties(3)->getUncroppedWidthInTwips());
    f.context->invalidate_cache();
    f.context->GetPictureProperties(3);
    // Still one call after invalidation: picture properties are kept across it, as paragraph
    // formats are, while runs, rows and cells are read anew.
    EXPECT_EQ(1, f.provider.calls["picture properties"]);

    EXPECT_EQ(2250, f.context->getMaxDefaultIndentInTwips());
    // The limit follows the paginator's state when asked: it changes with the switch alone,
    // without the caches being invalidated.
    f.paginator.setOn(true);
    EXPECT_EQ(7920, f.context->getMaxDefaultIndentInTwips());
    EXPECT_FLOAT_EQ(1.0f, f.context->GetIndentAndTabScaleFactor(0));
}

}  // namespace layout_context_test
