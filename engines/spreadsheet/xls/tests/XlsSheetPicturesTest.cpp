// The pictures of an .xls drawing in the engine's form: the blip store's
// entries as files of their kinds (bitmaps as stored, a device-independent
// bitmap with its file header, metafiles inflated, a WMF with its placeable
// header), damaged entries empty; the sheet's picture shapes with their
// anchors and placements, and the other objects counted; a picture's
// anchor moved by row and column edits alike in the records an .xls save
// carries and in the engine's form.
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/xls/XlsSheetFeatures.h"
#include "engines/spreadsheet/xls/XlsSheetPictures.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

namespace xls_sheet_pictures_test {

using ORX::TB_Engine::SheetFeatures;
using ORX::XlsFilter::XlBinaryCopyingReader;
using ORX::XlsFilter::XlsSheetPictures;
typedef std::vector<unsigned char> Bytes;

void put(Bytes& out, uint32_t v, int n)
{
    for (int k = 0; k < n; ++k)
        out.push_back(static_cast<unsigned char>((v >> (8 * k)) & 0xFF));
}

Bytes record(uint16_t versionAndInstance, uint16_t type, const Bytes& body)
{
    Bytes out;
    put(out, versionAndInstance, 2);
    put(out, type, 2);
    put(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A store entry holding the picture record.
Bytes entry(const Bytes& picture)
{
    Bytes body(2 + 16 + 2, 0);
    put(body, static_cast<uint32_t>(picture.size()), 4);
    put(body, 1, 4); // references
    put(body, 0, 4); // offset elsewhere
    put(body, 0, 4); // unused, name length 0, unused
    return record(0x0002, 0xF007, body + picture);
}

Bytes metafileHeader(uint32_t size, uint32_t saved, bool compressed)
{
    Bytes h;
    put(h, size, 4);
    for (uint32_t v : {0u, 0u, 2000u, 1000u}) // bounds
        put(h, v, 4);
    put(h, 914400 * 2, 4); // two inches wide
    put(h, 914400, 4);
    put(h, saved, 4);
    h.push_back(compressed ? 0 : 0xFE);
    h.push_back(0xFE);
    return h;
}

std::vector<XlBinaryCopyingReader::DrawingPiece> pieces(const std::vector<std::pair<Bytes, int>>& parts)
{
    std::vector<XlBinaryCopyingReader::DrawingPiece> out;
    for (const auto& p : parts)
    {
        XlBinaryCopyingReader::DrawingPiece piece;
        piece.art = p.first;
        piece.objectType = p.second;
        out.push_back(piece);
    }
    return out;
}

TEST(XlsSheetPictures, StoreEntriesBecomeFilesOfTheirKinds)
{
    const Bytes uid(16, 0x11);
    const Bytes png = text("\x89PNG\r\n\x1a\nrest of it");
    const Bytes emf = text(" EMF records, long enough to be worth packing: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    Bytes packed(compressBound(emf.size()));
    uLongf packedSize = packed.size();
    ASSERT_EQ(Z_OK, compress(packed.data(), &packedSize, emf.data(), emf.size()));
    packed.resize(packedSize);
    // A 2 by 1 bitmap of 24 bits: a 40-byte header, no colour table.
    Bytes dib;
    put(dib, 40, 4);
    put(dib, 2, 4);
    put(dib, 1, 4);
    put(dib, 1, 2);
    put(dib, 24, 2);
    dib.resize(40, 0);
    dib.resize(40 + 8, 0x7F); // the bits
    const Bytes wmf = text("\x01\x00\x09\x00wmf records");
    const Bytes store =
        entry(record(0x6E00, 0xF01E, uid + Bytes{0xFF} + png)) +
        entry(record(0x3D40, 0xF01A, uid + metafileHeader(emf.size(), packed.size(), true) + packed)) +
        entry(record(0x7A80, 0xF01F, uid + Bytes{0xFF} + dib)) +
        entry(record(0x2160, 0xF01B, uid + metafileHeader(wmf.size(), wmf.size(), false) + wmf)) +
        // Damaged: a compressed metafile that does not inflate, one whose
        // stored size is past its record, a bitmap of no bytes, a picture
        // record of a kind not known.
        entry(record(0x3D40, 0xF01A, uid + metafileHeader(500, 4, true) + text("junk"))) +
        entry(record(0x3D40, 0xF01A, uid + metafileHeader(10, 9999, false) + text("short"))) +
        entry(record(0x6E00, 0xF01E, uid)) + entry(record(0x0000, 0xF0FF, text("what")));
    const Bytes group = record(0x000F, 0xF000, record(0x0000, 0xF006, Bytes(16, 0)) + record(0x000F, 0xF001, store));
    // The group split across two records, as CONTINUEs split it.
    const size_t half = group.size() / 2;
    const auto blips = XlsSheetPictures::ReadBlipStore(
        pieces({{Bytes(group.begin(), group.begin() + half), -1}, {Bytes(group.begin() + half, group.end()), -1}}));
    ASSERT_EQ(8u, blips.size());
    const struct
    {
        const char* kind;
        Bytes bytes;
    } expected[] = {
        {"png", png},
        {"emf", emf},
        {"bmp", text("BM") + Bytes{14 + 48, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0} + dib},
        {"wmf", Bytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xD0, 0x07, 0xE8, 0x03, 0xE8, 0x03, 0, 0, 0, 0,
                      0xD7 ^ 0xC6 ^ 0xD0 ^ 0xE8 ^ 0xE8, 0xCD ^ 0x9A ^ 0x07 ^ 0x03 ^ 0x03} +
                    wmf},
    };
    for (size_t k = 0; k < 4; ++k)
    {
        ASSERT_TRUE(blips[k].bytes) << k;
        EXPECT_EQ(expected[k].kind, blips[k].kind) << k;
        EXPECT_EQ(expected[k].bytes, *blips[k].bytes) << k;
    }
    for (size_t k = 4; k < blips.size(); ++k)
        EXPECT_FALSE(blips[k].bytes) << k;
}

// A shape: its FSP, a property table naming a blip (0: none), its anchor
// with the flags, and its client data.
Bytes shape(uint32_t blip, uint16_t flags, const std::vector<uint16_t>& anchor, bool child = false)
{
    Bytes properties;
    if (blip)
        put(properties, 0x4104, 2), put(properties, blip, 4);
    Bytes a;
    put(a, flags, 2);
    for (uint16_t v : anchor)
        put(a, v, 2);
    Bytes body = record(0x0042, 0xF00A, Bytes(8, 0)) + record(blip ? 0x0013 : 0x0003, 0xF00B, properties) +
                 record(0x0000, child ? 0xF00F : 0xF010, child ? Bytes(16, 0) : a) + record(0x0000, 0xF011, {});
    return record(0x000F, 0xF004, body);
}

TEST(XlsSheetPictures, PictureShapesKeepTheirAnchorsAndTheRestIsCounted)
{
    const Bytes uid(16, 0);
    const Bytes store = entry(record(0x6E00, 0xF01E, uid + Bytes{0xFF} + text("\x89PNG one"))) +
                        entry(record(0x6E00, 0xF01E, uid)); // no bytes
    const auto blips =
        XlsSheetPictures::ReadBlipStore(pieces({{record(0x000F, 0xF000, record(0x000F, 0xF001, store)), -1}}));
    ASSERT_EQ(2u, blips.size());
    // The drawing: its top group's own shape, then one piece a shape with
    // its OBJ's type: pictures (moving and sizing, moving, fixed), one of a
    // blip with no bytes, one of no blip past the store, a group of a
    // picture, a chart, a text box (its text's piece has no OBJ), a note
    // and an autofilter's button.
    const Bytes patriarch = record(0x000F, 0xF004, record(0x0002, 0xF009, Bytes(16, 0)) + record(0x0052, 0xF00A, Bytes(8, 0)));
    const std::vector<uint16_t> at = {1, 100, 2, 30, 4, 900, 7, 200};
    const Bytes groupShape = record(0x000F, 0xF003, record(0x000F, 0xF004, record(0x0000, 0xF011, {})) + shape(1, 0, at, true));
    const Bytes shapes[] = {shape(1, 0, at), shape(1, 2, at),     shape(1, 3, at), shape(2, 0, at), shape(7, 0, at),
                            groupShape,      shape(0, 0, at),     shape(0, 0, at), shape(0, 2, at), shape(0, 0, at)};
    const int types[] = {8, 8, 8, 8, 8, 0, 5, 6, 25, 20};
    Bytes all;
    for (const Bytes& s : shapes)
        all = all + s;
    const Bytes container = record(0x000F, 0xF002, record(0x0000, 0xF008, Bytes(8, 0)) +
                                                       record(0x000F, 0xF003, patriarch + all));
    // Cut where each shape ends, as the records hold them: the header and
    // the top group's shape go with the first.
    std::vector<std::pair<Bytes, int>> parts;
    size_t from = 0, end = container.size() - all.size();
    for (size_t k = 0; k < 10; ++k)
    {
        end += shapes[k].size();
        parts.push_back({Bytes(container.begin() + from, container.begin() + end), types[k]});
        if (k == 7)
            parts.push_back({Bytes(), -1}); // the text box's text
        from = end;
    }
    // The group's child has an OBJ of its own.
    parts.insert(parts.begin() + 6, std::pair<Bytes, int>(Bytes(), 8));
    SheetFeatures layout;
    XlsSheetPictures::ReadSheet(pieces(parts), blips, layout);
    ASSERT_EQ(3u, layout.pictures.size());
    const SheetFeatures::Picture::Placement placements[] = {SheetFeatures::Picture::EMoveAndSize,
                                                           SheetFeatures::Picture::EMove, SheetFeatures::Picture::EFixed};
    for (size_t k = 0; k < 3; ++k)
    {
        const SheetFeatures::Picture& p = layout.pictures[k];
        EXPECT_EQ(placements[k], p.placement) << k;
        EXPECT_EQ((std::vector<int>{1, 100, 2, 30, 4, 900, 7, 200}),
                  (std::vector<int>{p.firstColumn, p.firstColumnOffset, p.firstRow, p.firstRowOffset, p.lastColumn,
                                    p.lastColumnOffset, p.lastRow, p.lastRowOffset}))
            << k;
        EXPECT_EQ("png", p.kind);
        EXPECT_EQ(blips[0].bytes, p.bytes) << "shared";
    }
    EXPECT_EQ(1, layout.chartsLeftOut);
    // The pictures without bytes or blip and the grouped one; the text box
    // (of the shape type 4, a diamond) goes in as a shape.
    EXPECT_EQ(3, layout.drawingObjectsLeftOut);
    ASSERT_EQ(1u, layout.shapes.size());
    EXPECT_EQ("diamond", layout.shapes[0].geometry);
    EXPECT_EQ(1, layout.shapes[0].firstColumn);
}

TEST(XlsSheetPictures, CarriedAnchorsMoveAsTheEngineFormMoves)
{
    using ORX::TB_Engine::SheetLineEdit;
    using P = SheetFeatures::Picture;
    // Columns 2 to 4, rows 5 to 9, with offsets.
    const std::vector<int> at = {2, 100, 5, 30, 4, 900, 9, 200};
    const SheetLineEdit edits[] = {
        {true, false, 0, 3},  // rows before it
        {true, false, 7, 2},  // rows inside it
        {true, true, 4, 2},   // rows through its first corner
        {true, true, 6, 10},  // rows through its last corner
        {false, false, 3, 1}, // a column inside it
        {false, true, 0, 1},  // a column before it
    };
    const std::pair<uint16_t, P::Placement> placements[] = {{0, P::EMoveAndSize}, {2, P::EMove}, {3, P::EFixed}};
    for (const auto& placement : placements)
        for (const SheetLineEdit& edit : edits)
        {
            unsigned char anchor[18];
            anchor[0] = static_cast<unsigned char>(placement.first);
            anchor[1] = 0;
            for (size_t k = 0; k < 8; ++k)
            {
                anchor[2 + 2 * k] = static_cast<unsigned char>(at[k] & 0xFF);
                anchor[3 + 2 * k] = static_cast<unsigned char>(at[k] >> 8);
            }
            ORX::XlsFilter::XlsSheetFeatures::MoveAnchor(8, anchor, {edit});
            std::vector<int> carried;
            for (size_t k = 0; k < 8; ++k)
                carried.push_back(anchor[2 + 2 * k] | (anchor[3 + 2 * k] << 8));
            SheetFeatures layout;
            P p;
            p.placement = placement.second;
            p.firstColumn = at[0], p.firstColumnOffset = at[1], p.firstRow = at[2], p.firstRowOffset = at[3];
            p.lastColumn = at[4], p.lastColumnOffset = at[5], p.lastRow = at[6], p.lastRowOffset = at[7];
            layout.pictures.push_back(p);
            ORX::TB_Engine::ShiftSheetFeatures(layout, edit);
            const P& q = layout.pictures[0];
            const std::vector<int> form = {q.firstColumn, q.firstColumnOffset, q.firstRow, q.firstRowOffset,
                                           q.lastColumn,  q.lastColumnOffset,  q.lastRow,  q.lastRowOffset};
            const std::string which = std::to_string(placement.first) + (edit.rows ? " rows " : " columns ") +
                                      (edit.deletion ? "deleted at " : "inserted at ") + std::to_string(edit.first);
            EXPECT_EQ(form, carried) << which;
            // One that keeps its size moves only with lines before it.
            const bool before = edit.first < (edit.rows ? at[2] : at[0]);
            if (placement.second == P::EMoveAndSize || (placement.second == P::EMove && before))
                EXPECT_NE(at, carried) << which;
            else
                EXPECT_EQ(at, carried) << which;
        }
}

// A background bitmap as its record holds it becomes a BMP file and back,
// byte for byte; a header of another size or depth, or rows cut short,
// give nothing.
TEST(XlsSheetPictures, BackgroundBitmapsBecomeFilesAndBack)
{
    const auto bitmap = [](uint32_t header, uint32_t bits, size_t rowsCut) {
        Bytes b;
        put(b, header, 4);
        put(b, 3, 2); // width
        put(b, 2, 2); // height
        put(b, 1, 2);
        put(b, bits, 2);
        for (int k = 0; k < 2 * 12; ++k) // two rows of 9 bytes and 3 of padding
            b.push_back(static_cast<unsigned char>(k));
        b.resize(b.size() - rowsCut);
        return b;
    };
    const Bytes whole = bitmap(12, 24, 0);
    const Bytes file = XlsSheetPictures::BackgroundFile(whole);
    ASSERT_EQ(14u + whole.size(), file.size());
    EXPECT_EQ('B', file[0]);
    EXPECT_EQ(26, file[10]);
    EXPECT_EQ(whole, XlsSheetPictures::BackgroundBitmap(file));
    EXPECT_TRUE(XlsSheetPictures::BackgroundFile(bitmap(12, 24, 1)).empty());
    EXPECT_TRUE(XlsSheetPictures::BackgroundFile(bitmap(40, 24, 0)).empty());
    EXPECT_TRUE(XlsSheetPictures::BackgroundFile(bitmap(12, 8, 0)).empty());
    EXPECT_TRUE(XlsSheetPictures::BackgroundFile(Bytes(11, 0)).empty());
    Bytes cut = file;
    cut.pop_back();
    EXPECT_TRUE(XlsSheetPictures::BackgroundBitmap(cut).empty());
}

} // namespace xls_sheet_pictures_test

namespace xls_sheet_pictures_test {

// Every other drawing object (a group, a line, a rectangle, an oval, an
// arc, a chart, a text box, a button, a polygon, the controls, a drawing of
// a later version) moves as a picture with the same flags moves; a note's
// box and a filter's drop-down move with their cells whatever their flags.
TEST(XlsSheetPictures, EveryDrawingObjectsAnchorMovesAsItsFlagsSay)
{
    using ORX::TB_Engine::SheetLineEdit;
    // Columns 2 to 4, rows 5 to 9, with offsets.
    const std::vector<int> at = {2, 100, 5, 30, 4, 900, 9, 200};
    const auto moved = [&at](int type, int flags, const SheetLineEdit& edit) {
        unsigned char anchor[18] = {static_cast<unsigned char>(flags), 0};
        for (size_t k = 0; k < 8; ++k)
        {
            anchor[2 + 2 * k] = static_cast<unsigned char>(at[k] & 0xFF);
            anchor[3 + 2 * k] = static_cast<unsigned char>(at[k] >> 8);
        }
        ORX::XlsFilter::XlsSheetFeatures::MoveAnchor(type, anchor, {edit});
        std::vector<int> words;
        for (size_t k = 0; k < 9; ++k)
            words.push_back(anchor[2 * k] | (anchor[2 * k + 1] << 8));
        return words;
    };
    const SheetLineEdit edits[] = {
        {true, false, 0, 3},  // rows before it
        {true, false, 7, 2},  // rows inside it
        {true, true, 6, 10},  // rows through its last corner
        {true, true, 5, 5},   // all its rows
        {false, true, 0, 1},  // a column before it
        {false, false, 3, 1}, // a column inside it
    };
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 30})
        for (int flags : {0, 2, 3})
            for (const SheetLineEdit& edit : edits)
                EXPECT_EQ(moved(8, flags, edit), moved(type, flags, edit))
                    << type << " flags " << flags << (edit.rows ? " rows " : " columns ") << edit.first;
    // All its rows deleted: it stays at the row after them with no height.
    EXPECT_EQ((std::vector<int>{0, 2, 100, 5, 0, 4, 900, 5, 0}), moved(2, 0, {true, true, 5, 5}));
    EXPECT_EQ((std::vector<int>{2, 2, 100, 8, 30, 4, 900, 12, 200}), moved(6, 2, {true, false, 0, 3}));
    EXPECT_EQ((std::vector<int>{3, 2, 100, 5, 30, 4, 900, 9, 200}), moved(5, 3, {true, false, 0, 3}));
    for (int type : {20, 25})
        EXPECT_EQ((std::vector<int>{3, 2, 100, 8, 30, 4, 900, 12, 200}), moved(type, 3, {true, false, 0, 3})) << type;
}

// A picture's name, its description and its crops come from its shape's
// property table (the texts after the table, in the order of their
// properties); a text cut by the table's end keeps what is there.
TEST(XlsSheetPictures, PictureKeepsItsNameDescriptionAndCrops)
{
    const Bytes uid(16, 0);
    const auto blips = XlsSheetPictures::ReadBlipStore(pieces(
        {{record(0x000F, 0xF000, record(0x000F, 0xF001, entry(record(0x6E00, 0xF01E, uid + Bytes{0xFF} + text("\x89PNG"))))),
          -1}}));
    const auto utf16 = [](const std::u16string& s) {
        Bytes out;
        for (char16_t c : s)
            put(out, c, 2);
        put(out, 0, 2); // the terminating zero
        return out;
    };
    const Bytes name = utf16(u"Logo \u00e9"), description = utf16(u"Two colours");
    const auto drawing = [&](bool cut) {
        Bytes table, complex = name + description;
        put(table, 0x4104, 2), put(table, 1, 4);
        put(table, 0x0100, 2), put(table, 0x1000, 4);     // top
        put(table, 0x0101, 2), put(table, 0x2000, 4);     // bottom
        put(table, 0x0102, 2), put(table, 0x3000, 4);     // left
        put(table, 0x0103, 2), put(table, 0xFFFF8000, 4); // right: space added
        put(table, 0xC380, 2), put(table, static_cast<uint32_t>(name.size()), 4);
        put(table, 0x8381, 2), put(table, static_cast<uint32_t>(description.size()), 4);
        if (cut)
            complex.resize(name.size() + 6);
        Bytes a;
        put(a, 0, 2);
        for (uint16_t v : {1, 0, 1, 0, 3, 0, 4, 0})
            put(a, v, 2);
        const Bytes shape =
            record(0x000F, 0xF004, record(0x0042, 0xF00A, Bytes(8, 0)) + record(0x0073, 0xF00B, table + complex) +
                                       record(0x0000, 0xF010, a) + record(0x0000, 0xF011, {}));
        return pieces({{record(0x000F, 0xF002, record(0x000F, 0xF003, shape)), 8}});
    };
    const struct
    {
        bool cut;
        std::u16string description;
    } cases[] = {{false, u"Two colours"}, {true, u"Two"}};
    for (const auto& c : cases)
    {
        SheetFeatures layout;
        XlsSheetPictures::ReadSheet(drawing(c.cut), blips, layout);
        ASSERT_EQ(1u, layout.pictures.size());
        const SheetFeatures::Picture& p = layout.pictures[0];
        EXPECT_EQ(std::u16string(u"Logo \u00e9"),
                  std::u16string(reinterpret_cast<const char16_t*>(p.name.m_pBuffer), p.name.m_ulCount));
        EXPECT_EQ(c.description, std::u16string(reinterpret_cast<const char16_t*>(p.description.m_pBuffer),
                                                p.description.m_ulCount));
        EXPECT_EQ((std::vector<int>{0x1000, 0x2000, 0x3000, -0x8000}),
                  (std::vector<int>{p.cropTop, p.cropBottom, p.cropLeft, p.cropRight}));
    }
}

} // namespace xls_sheet_pictures_test

namespace xls_sheet_pictures_test {

// The notes' boxes by their objects' ids, the far corner kept at or after
// the near one; other objects and grouped notes give none. The engine's
// form moves a box with its note, its size kept.
TEST(XlsSheetPictures, NoteBoxesByObjectIdMoveWithTheirNotes)
{
    const std::vector<uint16_t> at = {2, 100, 5, 30, 4, 900, 9, 200};
    const std::vector<uint16_t> backwards = {6, 0, 8, 0, 3, 10, 2, 20};
    const Bytes group = record(0x000F, 0xF003, record(0x000F, 0xF004, record(0x0000, 0xF011, {})) + shape(0, 0, at));
    const Bytes shapes[] = {shape(0, 3, at), shape(0, 3, backwards), shape(0, 0, at), group};
    const std::pair<int, int> objects[] = {{25, 3}, {25, 7}, {2, 9}, {25, 11}};
    std::vector<XlBinaryCopyingReader::DrawingPiece> drawing;
    for (size_t k = 0; k < 4; ++k)
    {
        XlBinaryCopyingReader::DrawingPiece piece;
        piece.art = k == 0 ? record(0x000F, 0xF002, record(0x000F, 0xF003, shapes[0] + shapes[1] + shapes[2] + shapes[3]))
                           : Bytes();
        piece.objectType = objects[k].first;
        piece.objectId = objects[k].second;
        drawing.push_back(piece);
    }
    const auto boxes = XlsSheetPictures::ReadNoteBoxes(drawing);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ((std::array<int, 8>{2, 100, 5, 30, 4, 900, 9, 200}), boxes.at(3));
    EXPECT_EQ((std::array<int, 8>{6, 0, 8, 0, 6, 10, 8, 20}), boxes.at(7));

    SheetFeatures layout;
    SheetFeatures::Note note;
    note.row = 4, note.column = 1, note.hasBox = true;
    std::copy(boxes.at(3).begin(), boxes.at(3).end(), note.box);
    layout.notes.push_back(note);
    ORX::TB_Engine::ShiftSheetFeatures(layout, {true, false, 0, 3});
    ORX::TB_Engine::ShiftSheetFeatures(layout, {false, true, 0, 1});
    ASSERT_EQ(1u, layout.notes.size());
    const SheetFeatures::Note& n = layout.notes[0];
    EXPECT_EQ(7, n.row);
    EXPECT_EQ(0, n.column);
    EXPECT_EQ((std::vector<int>{1, 100, 8, 30, 3, 900, 12, 200}), std::vector<int>(n.box, n.box + 8));
}

} // namespace xls_sheet_pictures_test
