// The graphics device on the recording driver: object table, stock objects,
// clipping, saved contexts, palettes and the degenerate drawing cases.
#include <gtest/gtest.h>


#include "formats/metafile/MfGdiGraphicsDevice.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace mf_gdi_graphics_device_test {

namespace {

ChVector<CsPoint<double> > pts(std::initializer_list<CsPoint<double> > v)
{
    ChVector<CsPoint<double> > r;
    for (const CsPoint<double>& p : v)
        r.push_back(p);
    return r;
}

// Gives each case an initialised device with an empty log, so the expected logs don't have to list
// the calls made by Init.
struct Fixture
{
    // The driver is declared before the device because the device is constructed with it: members
    // are built in this order and destroyed in reverse, so the driver outlives the device.
    RecordingDriver driver;
    MfGdiGraphicsDevice device{driver};
    Fixture()
    {
        device.Init();
        driver.log.clear();
    }
    // The clip region of the current context as the recording region shows it.
    std::string clip() { return static_cast<rec::RecRegion*>(device.Context().m_clipRegion)->describe(); }
    // Selects a visible pen so polylines are drawn.
    void visiblePen()
    {
        // Init leaves a null pen selected, with which polylines are dropped. The new pen is taken
        // to be in the last slot, which holds as long as the table has no gaps, as in a new
        // fixture.
        device.CreatePen(0, 1, CsColour(0u), ChVector<double>(), MfGdiObjectTable::kFirstFree);
        device.SelectObject(device.Objects().Size() - 1);
        driver.log.clear();
    }
};

} // namespace

// The table owns what is put into it. Slots are addressed by index, gaps are null, and the limit
// set by SetLimit bounds the index.
TEST(MfGdiObjectTable, PutGetDeleteAndLimits)
{
    MfGdiObjectTable t;
    uint32_t where = 99;
    // Storing at 5 in an empty table grows it to 6 slots; 0 to 4 stay null.
    t.PutObject(new MfGdiPalette, 5, &where);
    EXPECT_EQ(where, 5u);
    EXPECT_EQ(t.Size(), 6u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(t.GetObject(i), nullptr);
    // A request for the first free slot takes the lowest gap, here 0, and doesn't append at 6.
    t.PutObject(new MfGdiPalette, MfGdiObjectTable::kFirstFree, &where);
    EXPECT_EQ(where, 0u);
    t.PutObject(new MfGdiPalette, 5, nullptr); // replaces (ASan checks the old one is freed)
    t.DeleteObject(5);
    // Deleting an empty slot or one beyond the end does nothing, and deletion never shrinks the
    // table, so other indices keep their meaning.
    t.DeleteObject(5);
    t.DeleteObject(1000);
    EXPECT_EQ(t.Size(), 6u);
    EXPECT_EQ(t.GetObject(5), nullptr);
    // A palette in the table knows its slot: the index is 0 now, where a new palette has -1.
    EXPECT_EQ(static_cast<MfGdiPalette*>(t.GetObject(0))->TableIndex(), 0);

    // Indices from a file: at or above the handle count refused.
    struct Bad
    {
        uint32_t limit, index;
    } bad[] = {{0xFFFF, 0xFFFFFFFEu}, {0xFFFF, 0x80000000u}, {10, 10}, {10, 11}, {0xFFFF, 0xFFFF}};
    for (const Bad& b : bad)
    {
        t.SetLimit(b.limit);
        // An index is accepted only below the limit, so limit 10 refuses 10 itself. The check must
        // come before the table grows, or 0xFFFFFFFE would ask for billions of slots. The test
        // keeps no pointer to a refused palette, so releasing it is left to PutObject.
        EXPECT_EQ(codeOf([&] { t.PutObject(new MfGdiPalette, b.index, nullptr); }), 9007) << b.index;
        EXPECT_EQ(t.Size(), 6u);
    }
    t.SetLimit(1);
    // Storing null empties slot 0. With the limit at 1 it is the only usable slot: the next object
    // takes it, and the one after that is refused although slots 1 to 4 are also empty.
    t.PutObject(nullptr, 0, nullptr);
    EXPECT_EQ(codeOf([&] { t.PutObject(new MfGdiPalette, MfGdiObjectTable::kFirstFree, nullptr); }), 0);
    EXPECT_EQ(codeOf([&] { t.PutObject(new MfGdiPalette, MfGdiObjectTable::kFirstFree, nullptr); }), 9007);
}

// Selecting an object puts a copy into the context, so the table entry can be deleted or replaced
// without harm to the current state.
TEST(MfGdiGraphicsDevice, ObjectsSelectionAndStock)
{
    Fixture f;
    MfGdiGraphicsDevice& d = f.device;
    d.CreatePen(MfGdiPen::PS_DOT, 3, CsColour(0xFF0000u), ChVector<double>(), MfGdiObjectTable::kFirstFree);
    d.SelectObject(0);
    d.DeleteObject(0);
    ASSERT_NE(d.Context().m_pen, nullptr);
    EXPECT_EQ(static_cast<rec::RecPen*>(d.Context().m_pen)->m_width, 3); // the context keeps its copy
    // An emptied slot, a negative index and one beyond the table are ignored, and the pen selected
    // earlier stays.
    d.SelectObject(0);
    d.SelectObject(-1);
    d.SelectObject(12345);
    EXPECT_EQ(static_cast<rec::RecPen*>(d.Context().m_pen)->m_width, 3);

    // A pattern brush can't be made from a colour and a hatch style alone, so this call is refused
    // with 9001.
    EXPECT_EQ(codeOf([&] {
                  d.CreateBrush(MfGdiBrush::BS_PATTERN, CsColour(0u), MfGdiBrush::HS_CROSS,
                                MfGdiObjectTable::kFirstFree);
              }),
              9001);
    d.CreateBrush(MfGdiBrush::BS_HATCHED, CsColour(0x00FF00u), MfGdiBrush::HS_CROSS, 3);
    EXPECT_EQ(f.driver.log.back(), "CreateHatchBrush #FF00FF00 4");

    struct Stock
    {
        // The index picks the stock object; the text beside it tells which member of the context
        // to look at and what it must show, as in "pen 0 1 #FFFFFFFF" for style, width and colour.
        uint32_t index;
        const char* what;
    } stock[] = {{0, "brush #FFFFFFFF"}, {1, "brush #FFC0C0C0"}, {3, "brush #FFA9A9A9"}, {5, "null brush"},
                 {6, "pen 0 1 #FFFFFFFF"}, {8, "pen 5 0 #FF000000"}, {17, "font -11"}, {16, "font 15"},
                 {10, "font 12"}, {19, "pen 0 1 #FF000000"}, {18, "brush #FF000000"}};
    for (const Stock& s : stock)
    {
        d.GetStockObject(s.index);
        const MfGdiDeviceContext& c = d.Context();
        const std::string what = std::string(s.what);
        // The first word of the text decides the check. "null brush" does not start with "brush",
        // so it falls through to its own branch, which compares the style because no colour
        // matters.
        if (what.compare(0, 5, "brush") == 0)
            EXPECT_EQ("brush " + rec::col(static_cast<rec::RecBrush*>(c.m_brush)->m_colour), what);
        else if (what == "null brush")
            EXPECT_EQ(c.m_brush->getStyle(), MfGdiBrush::BS_NULL);
        else if (what.compare(0, 3, "pen") == 0)
        {
            const rec::RecPen* p = static_cast<rec::RecPen*>(c.m_pen);
            EXPECT_EQ("pen " + std::to_string(p->m_style) + " " + std::to_string(p->m_width) + " " +
                          rec::col(p->m_colour),
                      what);
        }
        else
            EXPECT_EQ("font " + std::to_string(c.m_font->m_height), what) << s.index;
    }
    // 9 and 20 select nothing.
    d.GetStockObject(0);
    // Stock object 0 has just set a white brush. It must still be there after these two calls.
    d.GetStockObject(9);
    d.GetStockObject(20);
    EXPECT_EQ(static_cast<rec::RecBrush*>(d.Context().m_brush)->m_colour, CsColour(0xFFFFFFu));
    d.GetStockObject(15);
    EXPECT_EQ(d.Context().m_palette.Size(), 256u);
}

// Clip rectangles are collected first and put into the clip region only when something depends on
// it: a drawing call, a change of the mapping, or SaveDC. The region read after the steps shows
// whether that has happened.
TEST(MfGdiGraphicsDevice, PendingClipping)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and get the device
        // as their argument.
        void (*steps)(MfGdiGraphicsDevice&);
        const char* clip;
    } cases[] = {
        {"two intersections applied once",
         [](MfGdiGraphicsDevice& d) {
             d.IntersectClipRect(CsRect<double>(0, 0, 100, 100));
             d.IntersectClipRect(CsRect<double>(50, 50, 200, 200));
             // The line triggers the pending work. The two rectangles overlap in (50,50,100,100),
             // which is what the clip region then holds.
             d.LineTo(1, 1);
         },
         "(50,50,100,100)"},
        {"disjoint intersections: empty",
         [](MfGdiGraphicsDevice& d) {
             d.IntersectClipRect(CsRect<double>(0, 0, 10, 10));
             d.IntersectClipRect(CsRect<double>(20, 20, 30, 30));
             // An empty overlap must end as an empty region that hides everything. Taking it for
             // "no clip set" would show the whole drawing.
             d.LineTo(1, 1);
         },
         "empty"},
        {"nothing applied without a drawing call",
         [](MfGdiGraphicsDevice& d) {
             d.IntersectClipRect(CsRect<double>(0, 0, 10, 10));
             // Neither the move nor the background colour paints anything, so the rectangle stays
             // pending and the region is still infinite.
             d.MoveTo(1, 1);
             d.SetBkColour(CsColour(0u));
         },
         "infinite"},
        {"applied before the mapping changes",
         [](MfGdiGraphicsDevice& d) {
             d.IntersectClipRect(CsRect<double>(0, 0, 10, 10));
             // The rectangle was given under the old mapping and has to be applied before the
             // origin moves. Applied afterwards, it would land on (-5,-5,5,5).
             d.SetWindowOrg(5, 5);
         },
         "(0,0,10,10)"},
        {"exclusions",
         [](MfGdiGraphicsDevice& d) {
             d.IntersectClipRect(CsRect<double>(0, 0, 10, 10));
             // The excluded rectangle covers the whole intersection, so nothing is left to draw
             // on.
             d.ExcludeClipRect(CsRect<double>(-5, -5, 20, 20));
             d.Rectangle(1, 1, 3, 3);
         },
         "empty"},
        {"clip region selected from rectangles",
         [](MfGdiGraphicsDevice& d) {
             ChVector<CsRect<double> > r;
             r.push_back(CsRect<double>(1, 2, 3, 4));
             // Selecting a region takes effect at once, with no drawing call after it.
             d.SelectClipRegion(r, MfGdiRegion::RGN_COPY);
         },
         "(1,2,3,4)"},
        {"clip region by index: a region, then something else",
         [](MfGdiGraphicsDevice& d) {
             ChVector<CsRect<double> > r;
             r.push_back(CsRect<double>(0, 0, 8, 8));
             d.CreateRegion(r);
             // The new region is in slot 0, the first free one. Combining it with the infinite
             // clip region by AND yields the region itself.
             d.SelectClipRegion(0, MfGdiRegion::RGN_AND);
             d.CreatePen(0, 1, CsColour(0u), ChVector<double>(), 1);
             // Slot 1 holds a pen, not a region, and 77 is beyond the table. Both requests are
             // ignored, even with the copy mode that would otherwise replace the clip.
             d.SelectClipRegion(1, MfGdiRegion::RGN_COPY);
             d.SelectClipRegion(77, MfGdiRegion::RGN_COPY);
         },
         "(0,0,8,8)"},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        c.steps(f.device);
        EXPECT_EQ(f.clip(), c.clip) << c.name;
    }

    Fixture f;
    f.device.ExcludeClipRect(CsRect<double>(0, 0, 10, 100));
    f.device.ExcludeClipRect(CsRect<double>(0, 0, 100, 10));
    f.device.IntersectClipRect(CsRect<double>(0, 0, 100, 100));
    // SaveDC applies the pending rectangles first, so the saved copy already has the clip. That is
    // why the region is the same before and after the restore.
    f.device.SaveDC();
    EXPECT_EQ(f.clip(), "(0,0,100,100)"); // the recording region cannot subtract a part
    f.device.RestoreDC(-1);
    EXPECT_EQ(f.clip(), "(0,0,100,100)");
}

// Each save is marked by its text colour, so the colour after a restore tells which one came back.
TEST(MfGdiGraphicsDevice, SaveAndRestore)
{
    struct Case
    {
        // A negative number counts back from the newest save; zero or more is the number of saves
        // to keep. With three saves, -2 keeps one and restores the second, and 1 does the same.
        // Numbers out of range are clamped to the oldest or newest save, so -5 restores the first
        // and 7 the third.
        int32_t n;
        uint32_t left;
        int32_t restoredColour; // the text colour of the save restored, -1 none
    } cases[] = {{-1, 2, 3}, {-2, 1, 2}, {-5, 0, 1}, {1, 1, 2}, {0, 0, 1}, {3, 2, 3}, {7, 2, 3},
                 {INT32_MIN, 0, 1}, {INT32_MAX, 2, 3}};
    for (const Case& c : cases)
    {
        Fixture f;
        for (uint32_t i = 1; i <= 3; ++i)
        {
            f.device.SetTextColour(CsColour(i));
            f.device.SaveDC();
        }
        // A colour that no save holds, so a restore that did nothing would be noticed.
        f.device.SetTextColour(CsColour(99u));
        f.device.RestoreDC(c.n);
        EXPECT_EQ(f.device.SavedCount(), c.left) << c.n;
        EXPECT_EQ(f.device.Context().m_textColour, CsColour(uint32_t(c.restoredColour))) << c.n;
    }
    Fixture f;
    f.device.RestoreDC(-1); // nothing saved
    f.device.MoveTo(5, 5);
    f.device.SaveDC();
    f.device.MoveTo(9, 9);
    f.driver.log.clear();
    f.device.RestoreDC(-1);
    // The driver keeps a position of its own, so restoring the context has to send it the saved
    // one.
    EXPECT_EQ(f.driver.joined(), "MoveTo 5 5\n");

    // The save stack stops growing at its limit.
    for (int i = 0; i < 2000; ++i)
        f.device.SaveDC();
    // Saves beyond the limit are dropped without an error.
    EXPECT_EQ(f.device.SavedCount(), MfGdiGraphicsDevice::kMaxSavedContexts);
    // INT32_MIN goes back to the oldest save and so empties the stack. The call after it then
    // finds nothing to restore and must do nothing.
    f.device.RestoreDC(INT32_MIN);
    f.device.RestoreDC(INT32_MAX);
    EXPECT_EQ(f.device.SavedCount(), 0u);
}

// A palette exists as a table entry, as a copy in the current context and as copies in saved
// contexts. The table index stored in each copy ties them together, so a change to the entry can
// reach them all.
TEST(MfGdiGraphicsDevice, Palettes)
{
    Fixture f;
    MfGdiGraphicsDevice& d = f.device;
    ChVector<CsColour> two;
    two.push_back(CsColour(0x111111u));
    two.push_back(CsColour(0x222222u));
    d.CreatePalette(two, 2);
    d.SelectObject(2);
    EXPECT_EQ(d.Context().m_palette.TableIndex(), 2);
    d.SaveDC();
    ChVector<CsColour> one;
    one.push_back(CsColour(0xABCDEFu));
    // Without an index the call applies to the palette that is selected, here the one in slot 2.
    d.SetPaletteEntries(1, one);
    CsColour c;
    d.Context().m_palette.GetColour(1, c);
    EXPECT_EQ(c, CsColour(0xABCDEFu));
    d.RestoreDC(-1);
    d.Context().m_palette.GetColour(1, c);
    EXPECT_EQ(c, CsColour(0xABCDEFu)); // the saved context was updated too
    d.ResizePalette(5);
    EXPECT_EQ(d.Context().m_palette.Size(), 5u);

    // The high byte 1 makes the low part a palette index, here 1. With a high byte of 0 the value
    // is the colour itself, red in the lowest byte: 0x00332211 has red 0x11 and blue 0x33.
    d.GetColour(0x01000001u, c);
    EXPECT_EQ(c, CsColour(0xABCDEFu));
    // A direct colour sets red, green and blue only, so this value has to survive the next call.
    c.alpha = 17;
    d.GetColour(0x00332211u, c);
    EXPECT_EQ(c.red, 0x11);
    EXPECT_EQ(c.blue, 0x33);
    EXPECT_EQ(c.alpha, 17);

    // A palette that is not there (a pen, nothing, none selected) is left
    // alone.
    d.CreatePen(0, 1, CsColour(0u), ChVector<double>(), 3);
    for (uint32_t index : {3u, 4u, 1000u})
    {
        EXPECT_EQ(codeOf([&] { d.SetPaletteEntries(0, one, index); }), 0) << index;
        EXPECT_EQ(codeOf([&] { d.ResizePalette(2, index); }), 0) << index;
    }
    // After Init no palette from the table is selected, so calls without an index have no target.
    // They must return quietly.
    Fixture fresh;
    EXPECT_EQ(codeOf([&] { fresh.device.SetPaletteEntries(0, one); }), 0);
    EXPECT_EQ(codeOf([&] { fresh.device.ResizePalette(3); }), 0);
}

// Shapes without area are passed on as lines or dropped, and each case compares the complete
// driver log. A rectangle with equal x values becomes a line between its two corners, and a
// polygon whose points lie on one line becomes a polyline through them all.
TEST(MfGdiGraphicsDevice, DegenerateDrawing)
{
    struct Case
    {
        const char* name;
        // False keeps the null pen from Init. Then lines and flat rectangles vanish, while a
        // proper rectangle still reaches the driver because it can be filled.
        bool pen;
        void (*draw)(MfGdiGraphicsDevice&);
        // An empty text means that no call may reach the driver. With equal radials this holds for
        // the arc, the chord and ArcTo, but the pie is passed on.
        const char* log;
    } cases[] = {
        {"one-point polyline", true, [](MfGdiGraphicsDevice& d) { d.Polyline(pts({{1, 1}})); }, ""},
        {"null pen polyline", false, [](MfGdiGraphicsDevice& d) { d.Polyline(pts({{1, 1}, {2, 2}})); }, ""},
        {"flat rectangle: vertical", true, [](MfGdiGraphicsDevice& d) { d.Rectangle(10, 20, 10, 50); },
         "Polyline {(10,20) (10,50)}\n"},
        {"flat rectangle: horizontal", true, [](MfGdiGraphicsDevice& d) { d.Rectangle(10, 20, 30, 20); },
         "Polyline {(10,20) (30,20)}\n"},
        {"flat rectangle, null pen", false, [](MfGdiGraphicsDevice& d) { d.Rectangle(10, 20, 30, 20); }, ""},
        {"rectangle", false, [](MfGdiGraphicsDevice& d) { d.Rectangle(10, 20, 30, 40); }, "Rectangle 10 20 30 40\n"},
        {"colinear polygon", true,
         [](MfGdiGraphicsDevice& d) { d.Polygon(pts({{0, 0}, {1, 1}, {2, 2}, {3, 3}})); },
         "Polyline {(0,0) (1,1) (2,2) (3,3)}\n"},
        {"polygon", true, [](MfGdiGraphicsDevice& d) { d.Polygon(pts({{0, 0}, {1, 1}, {2, 2}, {3, 0}})); },
         "Polygon {(0,0) (1,1) (2,2) (3,0)}\n"},
        {"vertical colinear polygon", true, [](MfGdiGraphicsDevice& d) { d.Polygon(pts({{0, 0}, {0, 5}, {0, 9}})); },
         "Polyline {(0,0) (0,5) (0,9)}\n"},
        {"vertical then not", true, [](MfGdiGraphicsDevice& d) { d.Polygon(pts({{0, 0}, {0, 5}, {4, 9}})); },
         "Polygon {(0,0) (0,5) (4,9)}\n"},
        {"two-point polygon", true, [](MfGdiGraphicsDevice& d) { d.Polygon(pts({{0, 0}, {4, 9}})); },
         "Polyline {(0,0) (4,9)}\n"},
        {"arc with equal radials", true, [](MfGdiGraphicsDevice& d) { d.Arc(0, 0, 10, 10, 5, 0, 5, 0); }, ""},
        {"chord with equal radials", true, [](MfGdiGraphicsDevice& d) { d.Chord(0, 0, 10, 10, 5, 0, 5, 0); }, ""},
        {"pie with equal radials", true, [](MfGdiGraphicsDevice& d) { d.Pie(0, 0, 10, 10, 5, 0, 5, 0); },
         "Pie 0 0 10 10 5 0 5 0\n"},
        {"arcto with equal radials", true, [](MfGdiGraphicsDevice& d) { d.ArcTo(0, 0, 10, 10, 5, 0, 5, 0); }, ""},
        {"close without path", true, [](MfGdiGraphicsDevice& d) { d.CloseCurrentPath(false); }, ""},
        {"close with flag", true, [](MfGdiGraphicsDevice& d) { d.CloseCurrentPath(true); },
         "CloseCurrentPath 1 (0,0)\n"},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        if (c.pen)
            f.visiblePen();
        c.draw(f.device);
        EXPECT_EQ(f.driver.joined(), c.log) << c.name;
    }

    // Current positions.
    Fixture f;
    f.device.MoveTo(3, 4);
    // The arc is dropped, so the current position must not move either.
    f.device.ArcTo(0, 0, 10, 10, 5, 0, 5, 0);
    EXPECT_EQ(f.device.Context().m_currentPosition, CsPoint<double>(3, 4));
    // The curve ends at its third point, which becomes the current position.
    f.device.BezierTo(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(f.device.Context().m_currentPosition, CsPoint<double>(5, 6));
    f.device.CloseCurrentPath(true);
    EXPECT_EQ(f.device.Context().m_currentPosition, CsPoint<double>(0, 0));
}

TEST(MfGdiGraphicsDevice, TextRegionsAndBlits)
{
    Fixture f;
    MfGdiGraphicsDevice& d = f.device;
    CsString face;
    d.CreateFontIndirect(10, 0, 0, 0, 400, false, false, false, CharSet_ansi, MfGdiFont::OUT_DEFAULT_PRECIS, 0,
                         MfGdiFont::DEFAULT_QUALITY, MfGdiFont::DEFAULT_PITCH, MfGdiFont::FF_DONTCARE, face);
    d.SelectObject(0);
    // True makes text start at the current position and move it along. The coordinates given to
    // TextOut below are then not used.
    d.SetTextAlign(true, MfGdiDeviceContext::TA_LEFT, MfGdiDeviceContext::TA_TOP, MfGdiDeviceContext::TA_LTR);
    d.MoveTo(100, 50);
    f.driver.log.clear();
    CsString ab;
    ab.append("AB");
    d.TextOut(0, 0, ab);
    // The font is 10 high with no width, so a character counts as 6 wide. "AB" takes 12, and the
    // position moves from 100 to 112; the driver is told of it after the text.
    EXPECT_EQ(f.driver.joined(), "TextOut 100 50 \"AB\"\nMoveTo 112 50\n");
    EXPECT_EQ(d.Context().m_currentPosition, CsPoint<double>(112, 50));

    // FillRgn with a brush index out of range uses the context's brush; the
    // device's own brush is untouched by a valid one.
    ChVector<CsRect<double> > r;
    r.push_back(CsRect<double>(0, 0, 4, 4));
    d.CreateBrush(MfGdiBrush::BS_SOLID, CsColour(0x00FF00u), MfGdiBrush::HS_CROSS, 5);
    // Only the address is remembered. FillRgn may use another brush for one call, but the context
    // must hold the same object afterwards.
    const MfGdiBrush* before = d.Context().m_brush;
    d.FillRgn(r, 5);
    d.FillRgn(r, 999);
    EXPECT_EQ(d.Context().m_brush, before);

    rec::RecBitmap mono(8, 8), mask(8, 8);
    mono.m_monochrome = mask.m_monochrome = true;
    d.SetTextColour(CsColour(0x112233u));
    // The bitmaps are monochrome, so their two colours come from their colour tables, which the
    // call fills in on the bitmaps passed to it. Entry 0 of the source gets the text colour.
    d.MaskBlt(0, 0, 8, 8, mono, 0, 0, mask, 0, 0, 0xCC0020, CsMatrix2D<double>(), 0);
    EXPECT_EQ(mono.m_colourTable[0], CsColour(0x112233u));
    EXPECT_EQ(mask.m_colourTable[1], CsColour(0xFFFFFFu));
}

// A device without Init has no usable context, yet each of these calls, Done included, must return
// without a crash and without reaching the driver.
TEST(MfGdiGraphicsDevice, NothingBeforeInit)
{
    RecordingDriver driver;
    MfGdiGraphicsDevice d(driver);
    d.LineTo(1, 1);
    d.Rectangle(0, 0, 5, 5);
    d.SaveDC();
    d.RestoreDC(-1);
    d.GetStockObject(0);
    d.CreatePen(0, 1, CsColour(0u), ChVector<double>(), 0);
    d.IntersectClipRect(CsRect<double>(0, 0, 1, 1));
    d.commitClipping();
    d.Done();
    EXPECT_EQ(driver.joined(), "");
}

}  // namespace mf_gdi_graphics_device_test
