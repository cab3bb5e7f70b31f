// Operand tokens beyond their bytes: reference flags, shifting, iteration and
// cutting; error values; array constants; reference lists; and the range,
// intersection and union operators.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/ReferenceOperators.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace reference_tokens_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;
using zvformula::textOf;

namespace {

// Corners are given as top, left, bottom, right, counted from 0, and both are absolute, so area(1,
// 1, 2, 2) is B2:C3. A test that needs relative corners builds its tArea by hand.
tArea area(int top, int left, int bottom, int right)
{
    return tArea(tRef(static_cast<uint16_t>(top), true, static_cast<uint8_t>(left), true),
                 tRef(static_cast<uint16_t>(bottom), true, static_cast<uint8_t>(right), true));
}

// Walks anything with begin() and end() and joins the texts of its tokens with blanks, so one
// string checks both the cells visited and their order. The iterator must give a token that has an
// address, since TokenText::of takes a pointer.
template <class Iterable>
std::string cells(const Iterable& iterable)
{
    std::string out;
    for (auto it = iterable.begin(); it != iterable.end(); ++it)
        out += (out.empty() ? "" : " ") + zvformula::TokenText::of(&*it);
    return out;
}

} // namespace

// Shifts are tried at each edge of the sheet. The rule checked throughout is all or nothing: a
// shift that would leave the sheet throws and changes neither row, column nor flags.
TEST(ReferenceTokens, FlagsAndShifting)
{
    // In the column word bit 15 marks a relative row and bit 14 a relative column. An absolute row
    // with a relative column therefore gives 0x4000, with column 0 in the low byte.
    const tRef mixed(0, true, 0, false);
    EXPECT_EQ(0x4000, mixed.getColWord());
    EXPECT_TRUE(mixed.rowIsAbsolute());
    EXPECT_FALSE(mixed.colIsAbsolute());

    // One shift and the position expected after it. The row and column are given for failing
    // shifts too, where they equal the start: row 65535 moved by 1 throws and is still 65535.
    struct Case
    {
        int row;
        bool rowAbsolute;
        int col;
        bool colAbsolute;
        int dr, dc;
        // When set, the absolute parts move as well: row 5, column 5, both absolute, shifted by 3
        // and 3 ends at 8, 8. Without it only relative parts move, and an absolute row 0 shifted
        // by -1 is no error.
        bool all;
        // 22533 is the exception that tErr throws for #REF! (0x17), and 0 stands for a shift that
        // goes through.
        int code;
        int row2, col2;
    } cases[] = {
        {0, false, 0, false, -1, 0, false, 22533, 0, 0},
        {0, true, 0, true, -1, 0, false, 0, 0, 0},
        {0, true, 255, false, 0, 1, false, 22533, 0, 255},
        {5, false, 5, true, 3, 3, false, 0, 8, 5},
        {5, true, 5, true, 3, 3, true, 0, 8, 8},
        {65535, false, 0, false, 1, 0, false, 22533, 65535, 0},
        {65534, false, 254, false, 1, 1, false, 0, 65535, 255},
    };
    for (const Case& c : cases)
    {
        tRef r(static_cast<uint16_t>(c.row), c.rowAbsolute, static_cast<uint8_t>(c.col), c.colAbsolute);
        // Taken before the shift, because the two flag bits have to be the same afterwards whether
        // it worked or threw.
        const uint16_t flags = r.getColWord() & 0xC000;
        EXPECT_EQ(c.code, codeOf([&] { r.shiftBy(c.dr, c.dc, c.all); })) << c.row << "," << c.col;
        EXPECT_EQ(c.row2, r.getRow());
        EXPECT_EQ(c.col2, r.getCol());
        EXPECT_EQ(flags, r.getColWord() & 0xC000);
    }
    // Bits 8-13 of the column word are kept as read until a shift clears them.
    tRef kept(0x24, 2, 0xBF05);
    // In 0xBF05 bit 15 is set and bit 14 is clear: relative row, absolute column 5. Shifting by 1,
    // 1 moves only the row, from 2 to 3, and leaves 0x8005, the flag and the column without the
    // bits between.
    EXPECT_EQ(5, kept.getCol());
    kept.shiftBy(1, 1, false);
    EXPECT_EQ(0x8005, kept.getColWord());
    EXPECT_EQ(3, kept.getRow());

    // An area whose second corner would leave the sheet stays as it was.
    tArea a(tRef(1, false, 0, false), tRef(65535, false, 3, false));
    // Row 1 of the first corner could move to 2, but row 65535 of the second cannot move on. The
    // check on the next line fails if the first corner is changed before the second is known to
    // fit.
    EXPECT_EQ(22533, codeOf([&] { a.shiftBy(1, 0); }));
    EXPECT_EQ(1, a.getTopLeftRow());
    // Rows 1 and 65535 become 0 and 65534, columns 0 and 3 become 2 and 5, which reads C1:F65535
    // with rows counted from 1.
    a.shiftBy(-1, 2);
    EXPECT_EQ("C1:F65535", textOf(a.clone()));
}

// Covers the walk over an area and the cuts at(), getRow() and getCol(), whose indices count from
// the area's own top left corner and not from the sheet.
TEST(ReferenceTokens, AreasIterateAndCut)
{
    const tArea b2c3 = area(1, 1, 2, 2);
    EXPECT_EQ("B2 C2 B3 C3", cells(b2c3));
    tArea::const_iterator it = b2c3.begin();
    // Four cells, so four steps reach the end. The further step below has to stay there, so
    // stepping an end iterator is harmless.
    for (int i = 0; i < 4; ++i)
        ++it;
    EXPECT_TRUE(it == b2c3.end());
    ++it;
    EXPECT_TRUE(it == b2c3.end());
    // Cells met in a walk are relative although the corners of the area are absolute. A cell from
    // at() keeps the absolute flags, as checked for C3 below.
    EXPECT_FALSE((*b2c3.begin()).rowIsAbsolute());
    EXPECT_EQ("D7", cells(area(6, 3, 6, 3)));
    // Corners stored the other way round walk the same block.
    EXPECT_EQ("B2 C2 B3 C3", cells(area(2, 2, 1, 1)));

    EXPECT_EQ(2, b2c3.rowSize());
    EXPECT_EQ(2, b2c3.colSize());
    // The caller owns what at() returns. It is cloned for textOf because textOf deletes its
    // argument and the flags of c3 are still read afterwards.
    std::unique_ptr<tRef> c3(b2c3.at(1, 1));
    EXPECT_EQ("C3", textOf(c3->clone()));
    EXPECT_TRUE(c3->rowIsAbsolute() && c3->colIsAbsolute());
    EXPECT_EQ("B3:C3", textOf(b2c3.getRow(1)));
    EXPECT_EQ("B2:B3", textOf(b2c3.getCol(0)));
    // Index 2 is one past a 2 by 2 area, and -1 must not wrap round. The delete is there for the
    // case that nothing is thrown: the token returned would otherwise leak.
    for (auto bad : {std::make_pair(2, 0), std::make_pair(0, 2), std::make_pair(-1, 0)})
        EXPECT_EQ(22545, codeOf([&] { delete b2c3.at(bad.first, bad.second); }));
    EXPECT_EQ(22545, codeOf([&] { delete b2c3.getRow(2); }));
    EXPECT_EQ(22545, codeOf([&] { delete b2c3.getCol(-1); }));
    // Row 2, column 1 is B3, inside B2:C3; row 3 is B4, just below it.
    EXPECT_TRUE(b2c3.contains(tRef(2, true, 1, true)));
    EXPECT_FALSE(b2c3.contains(tRef(3, true, 1, true)));
    // The argument sets both flags of the corner returned, whatever the area stores: here the
    // corners are absolute and the result is relative.
    const tRef relative = b2c3.topLeft(false);
    EXPECT_FALSE(relative.rowIsAbsolute() || relative.colIsAbsolute());
    EXPECT_TRUE(b2c3.bottomRight(true).colIsAbsolute());

    // Each cut of a 3-D area carries the link on: cell, row and corner all still have link 7.
    const tArea3d three(7, area(0, 0, 1, 1));
    EXPECT_EQ("B2!7", textOf(three.at(1, 1)));
    EXPECT_EQ("A2:B2!7", textOf(three.getRow(1)));
    EXPECT_EQ(7, three.topLeft(true).getExternalLinkRef());
}

// Walks one block of cells over the sheets of a link, then repeats it when those sheets have been
// deleted.
TEST(ReferenceTokens, ThreeDimensionalAreasWalkSheetBySheet)
{
    zvformula::Book book({"S1", "S2", "S3"});
    // The link spans S1 and S2, while the provider below stands on S3. The sheets walked must come
    // from the link, not from the sheet of the formula.
    const uint16_t span = book.link(0, 1);
    TCellRef cell(0, 0);
    const FormulaInfoProvider provider(cell, book.sheet(2));
    const Iteratable_tArea3d walk(tArea3d(span, area(0, 0, 1, 1)), provider);
    // Cells of the walk carry the link of their single sheet and not the spanning one, so the
    // expected text is built from the entries for S1 alone and S2 alone. The whole block of S1
    // comes before the first cell of S2.
    const std::string own0 = std::to_string(book.link(0, 0));
    const std::string own1 = std::to_string(book.link(1, 1));
    EXPECT_EQ("A1!" + own0 + " B1!" + own0 + " A2!" + own0 + " B2!" + own0 + " A1!" + own1 + " B1!" + own1 + " A2!" +
                  own1 + " B2!" + own1,
              cells(walk));
    // B2 on S2 lies in the span. S3 does not, and a link from S1 to S3 is refused too although it
    // overlaps the span.
    EXPECT_TRUE(walk.contains(tRef3d(book.link(1, 1), 1, true, 1, true)));
    EXPECT_FALSE(walk.contains(tRef3d(book.link(2, 2), 1, true, 1, true)));
    EXPECT_FALSE(walk.contains(tRef3d(book.link(0, 2), 1, true, 1, true)));
    // A column cut keeps both sheets: B1 and B2 on S1, then the same on S2.
    std::unique_ptr<Iteratable_tArea3d> column(walk.getCol(1));
    EXPECT_EQ("B1!" + own0 + " B2!" + own0 + " B1!" + own1 + " B2!" + own1, cells(*column));

    // A link whose sheets are gone.
    book.workbook.DeleteWorksheet(1);
    // The higher index was deleted first, so index 0 still means S1 here. In the other order S2
    // would have moved to index 0 before the second call.
    book.workbook.DeleteWorksheet(0);
    const Iteratable_tArea3d lost(tArea3d(span, area(0, 0, 0, 0)), provider);
    // Starting a walk throws the #REF! code, while contains() answers false without throwing.
    EXPECT_EQ(22533, codeOf([&] { lost.begin(); }));
    EXPECT_FALSE(lost.contains(tRef3d(span, 0, true, 0, true)));
}

TEST(OperandTokens, ErrorsAndMarks)
{
    // Pairs an error code with its exception, checked both ways: throwError() has to raise the
    // exception, and createFromOrThrow() has to turn that exception back into the same code.
    const struct
    {
        int code;
        int exception;
    } errors[] = {{0x00, 22530}, {0x07, 22531}, {0x0F, 22532}, {0x17, 22533},
                  {0x1D, 22534}, {0x24, 22535}, {0x2A, 22536}, {0xFF, 22537}};
    for (const auto& e : errors)
    {
        EXPECT_EQ(e.exception, codeOf([&] { tErr(e.code).throwError(); }));
        std::unique_ptr<tErr> back(tErr::createFromOrThrow(e.exception));
        EXPECT_EQ(e.code, back->code());
    }
    // Code 5 is not in the table, so throwError() returns quietly. Exception 1005 belongs to no
    // error value, so createFromOrThrow() throws it on instead of making a token.
    EXPECT_EQ(0, codeOf([] { tErr(5).throwError(); }));
    EXPECT_EQ(1005, codeOf([] { delete tErr::createFromOrThrow(1005); }));

    // Marks start cleared and have to survive copying, through clone() as well as through
    // cloneArrayToken().
    tNum number(2.5);
    EXPECT_FALSE(number.marks.fromCell || number.marks.arrayElement);
    number.marks.fromCell = true;
    std::unique_ptr<OperandToken> copy(number.clone());
    EXPECT_TRUE(static_cast<tNum&>(*copy).marks.fromCell);
    tStr word(zvformula::text("ab"));
    word.marks.arrayElement = true;
    std::unique_ptr<ConstantOperandToken> wordCopy(word.cloneArrayToken());
    EXPECT_TRUE(static_cast<tStr&>(*wordCopy).marks.arrayElement);
}

TEST(ArrayTokens, ElementsIterateIndexAndTransform)
{
    tNum one(1), two(2), three(3), four(4);
    // The second argument is the number of columns: four elements in 2 columns make two rows.
    // Elements are listed row by row.
    const tArray square({&one, &two, &three, &four}, 2);
    EXPECT_EQ("{1,2;3,4}", textOf(square.clone()));
    EXPECT_EQ("{3,4}", textOf(square.getRow(1)));
    EXPECT_EQ("{1;3}", textOf(square.getCol(0)));
    EXPECT_EQ("4", textOf(square.at(1, 1)));
    // Outside the array the accessors differ: at() gives null, atNoBoundsCheck() gives #N/A, and
    // getRow() and getCol() throw.
    EXPECT_EQ(nullptr, square.at(2, 0));
    EXPECT_EQ("#N/A", textOf(square.atNoBoundsCheck(2, 0)));
    EXPECT_EQ(22545, codeOf([&] { delete square.getRow(2); }));
    EXPECT_EQ(22545, codeOf([&] { delete square.getCol(2); }));
    // The tNum passed in has no mark; the copy handed out by at() is marked as an element of an
    // array.
    std::unique_ptr<ConstantOperandToken> element(square.at(0, 1));
    EXPECT_TRUE(static_cast<tNum&>(*element).marks.arrayElement);

    // Iterators copy their own element.
    tArray::const_iterator a = square.begin();
    ++a;
    // b is copied while a stands on 2. Moving a on to 3 must not change what b shows, which it
    // would if the two shared the current element.
    tArray::const_iterator b = a;
    ++a;
    EXPECT_EQ("2", zvformula::TokenText::of(*b));
    EXPECT_EQ("3", zvformula::TokenText::of(*a));
    b = a;
    EXPECT_TRUE(a == b);

    // The engine writes a text as 16-bit units.
    ByteVector tokens, extra;
    // The elements go to the second vector, extra. The 61 00 62 00 at its end is "ab" with two
    // bytes for each character.
    tArray(zvformula::text("ab")).emitByteCode(tokens, extra);
    EXPECT_EQ((ByteVector{0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01, 0x61, 0x00, 0x62, 0x00}), extra);

    // Refused shapes; a first element that is an array is copied.
    tNum five(5);
    // Five elements cannot fill rows of 2, and an array as second element is refused with the same
    // code. In the third check the array comes first: it is copied whole and the element after it
    // has no effect.
    EXPECT_EQ(22541, codeOf([&] { tArray({&one, &two, &three, &four, &five}, 2); }));
    EXPECT_EQ(22541, codeOf([&] { tArray({&one, const_cast<tArray*>(&square)}, 2); }));
    EXPECT_EQ("{1,2;3,4}", textOf(tArray({const_cast<tArray*>(&square), &one}, 1).clone()));

    // One overload for each kind of element, each returning a new token. The kind may change on
    // the way: a text becomes #VALUE! and a missing argument the number 0.
    class Negate : public tArray::TransformFunctor
    {
    public:
        ConstantOperandToken* operator()(const tNum& t) override { return new tNum(-t.value()); }
        ConstantOperandToken* operator()(const tBool& t) override { return new tBool(!t.value()); }
        ConstantOperandToken* operator()(const tStr&) override { return new tErr(kErrValue); }
        ConstantOperandToken* operator()(const tErr& t) override { return new tErr(t.code()); }
        ConstantOperandToken* operator()(const tMissArg&) override { return new tNum(0); }
    } negate;
    tBool yes(true);
    tStr word(zvformula::text("w"));
    tErr na(kErrNA);
    tMissArg empty;
    // Six elements in 3 columns, one for each overload and a second number. True turns into false,
    // which prints as 0, and the shape of two rows by three stays.
    const tArray mixed({&one, &yes, &word, &na, &empty, &two}, 3);
    EXPECT_EQ("{-1,0,#VALUE!;#N/A,0,-2}", textOf(mixed.transformWith(negate)));

    // Read from bytes: an 8-bit text decodes, and cutting keeps its bytes.
    const ByteVector bytes = {0x60, 0, 0, 0, 0, 0, 0, 0};
    const ByteVector constant = {0x01, 0x01, 0x00, 0x02, 0x02, 0x00, 0x00, 0x61, 0x62, 0x04, 0x01, 0, 0,
                                 0,    0,    0,    0,    0,    0x01, 0,    0,    0,    0,    0,    0,    0xF0,
                                 0x3F, 0x10, 0x07, 0,    0,    0,    0,    0,    0,    0};
    // Two separate positions: p in the token bytes, q in the constant data.
    unsigned p = 0, q = 0;
    const tArray read(0x60, bytes, p, constant, q);
    EXPECT_EQ("{ab,1;1,#DIV/0!}", textOf(read.clone()));
    std::unique_ptr<tArray> top(read.getRow(0));
    // The two values of the top row fill bytes 3 to 17 of the constant. The cut holds exactly
    // these, so its text stays in the 8-bit form it was read in.
    EXPECT_EQ(ByteVector(constant.begin() + 3, constant.begin() + 18), top->values());
}

// Plain references count as being on the provider's sheet, here S1, for intersection and union.
// Range wants the same link on both sides or none on either: B2 with a cell linked to S1 gives
// #VALUE!.
TEST(ReferenceOperators, RangeIntersectionAndUnion)
{
    zvformula::Book book({"S1", "S2"});
    TCellRef cell(0, 0);
    const FormulaInfoProvider provider(cell, book.sheet(0));
    const uint16_t s1 = book.link(0, 0);
    const uint16_t s2 = book.link(1, 1);
    // The operators are made by number: 0 range, 1 intersection, 2 union. Any check with another
    // number, such as 3, expects null.
    std::unique_ptr<ReferenceBinaryOpFunctor> range(ReferenceBinaryOpFunctor::create(0, provider));
    std::unique_ptr<ReferenceBinaryOpFunctor> intersect(ReferenceBinaryOpFunctor::create(1, provider));
    std::unique_ptr<ReferenceBinaryOpFunctor> unite(ReferenceBinaryOpFunctor::create(2, provider));
    EXPECT_EQ(nullptr, ReferenceBinaryOpFunctor::create(3, provider));

    const tArea a1c3 = area(0, 0, 2, 2);
    const tRef b2(1, true, 1, true);
    const tRef a1(0, true, 0, true);
    const tRef c3(2, true, 2, true);
    const tArea3d sheet1Area(s1, area(0, 0, 1, 1));
    const tArea3d sheet2Area(s2, area(0, 0, 1, 1));
    const tRef3d sheet1Cell(s1, 3, true, 3, true);
    const tNum number(1);
    const tErr div0(kErrDiv0);
    // Operands and the text of the result. Range gives the smallest block holding both: D4 and
    // A1:B2 give A1:D4. Intersection gives a cell when one operand is a cell, but two areas
    // sharing one cell give the area B2:B2. Union puts a link on each part and returns an error
    // operand unchanged.
    struct Case
    {
        ReferenceBinaryOpFunctor* op;
        const OperandToken* left;
        const OperandToken* right;
        std::string result;
    } cases[] = {
        {range.get(), &a1c3, &b2, "A1:C3"},
        {range.get(), &c3, &a1, "A1:C3"},
        {range.get(), &b2, &a1c3, "A1:C3"},
        {range.get(), new tArea(area(0, 0, 9, 1)), new tArea(area(0, 2, 1, 3)), "A1:D10"},
        {range.get(), &sheet1Cell, &sheet1Area, "A1:D4!" + std::to_string(s1)},
        {range.get(), &sheet1Area, &sheet2Area, "#VALUE!"},
        {range.get(), &b2, &sheet1Cell, "#VALUE!"},
        {intersect.get(), &a1c3, new tArea(area(1, 1, 3, 3)), "B2:C3"},
        {intersect.get(), new tArea(area(0, 0, 1, 0)), new tArea(area(0, 2, 1, 2)), "#NULL!"},
        {intersect.get(), &b2, &a1c3, "B2"},
        {intersect.get(), &a1c3, &b2, "B2"},
        {intersect.get(), &a1, &b2, "#NULL!"},
        // References on another sheet (names') intersect there; on
        // different sheets they share no cell.
        {intersect.get(), &sheet1Area, &sheet1Area, "A1:B2!" + std::to_string(s1)},
        {intersect.get(), &sheet1Area, new tArea3d(s1, area(1, 1, 5, 5)), "B2:B2!" + std::to_string(s1)},
        {intersect.get(), &sheet1Cell, new tArea3d(s1, area(0, 0, 5, 5)), "D4!" + std::to_string(s1)},
        {intersect.get(), &sheet1Area, &sheet2Area, "#NULL!"},
        {intersect.get(), &sheet1Area, new tArea3d(s1, area(4, 4, 5, 5)), "#NULL!"},
        {intersect.get(), &b2, &sheet1Area, "B2"},
        {intersect.get(), &sheet2Area, &b2, "#NULL!"},
        {intersect.get(), &sheet1Cell, &sheet1Cell, "D4!" + std::to_string(s1)},
        {unite.get(), &a1, &a1c3, "A1!" + std::to_string(s1) + ",A1:C3!" + std::to_string(s1)},
        // Parts on different sheets keep their own.
        {unite.get(), &sheet1Area, &sheet2Area, "A1:B2!" + std::to_string(s1) + ",A1:B2!" + std::to_string(s2)},
        {unite.get(), &b2, &sheet2Area, "B2!" + std::to_string(s1) + ",A1:B2!" + std::to_string(s2)},
        {unite.get(), &number, &a1, "#VALUE!"},
        {unite.get(), &a1, &number, "#VALUE!"},
        {unite.get(), &div0, &a1, "#DIV/0!"},
        {unite.get(), &a1, &div0, "#DIV/0!"},
    };
    // Owns the operands made with new inside the table; the named ones are locals. A new named
    // operand has to be added to the condition below, or it is deleted as if it came from new. A
    // token made with new may stand in only one place in the table.
    std::vector<std::unique_ptr<const OperandToken>> made;
    for (const Case& c : cases)
    {
        for (const OperandToken* t : {c.left, c.right})
            if (t != &a1c3 && t != &b2 && t != &a1 && t != &c3 && t != &sheet1Area && t != &sheet2Area &&
                t != &sheet1Cell && t != &number && t != &div0)
                made.emplace_back(t);
        EXPECT_EQ(c.result, textOf(c.op->calc(*c.left, *c.right))) << c.result;
    }

    // Range and intersection throw for operands that are no references.
    EXPECT_EQ(22532, codeOf([&] { delete range->calc(number, a1); }));
    EXPECT_EQ(22532, codeOf([&] { delete intersect->calc(a1, number); }));
    EXPECT_EQ(22531, codeOf([&] { delete range->calc(a1, div0); }));

    // A list from (A1) and (B2:C3), then the union of two lists.
    const tRefList first(a1, book.sheet(0));
    const tRefList second(tArea(area(1, 1, 2, 2)), book.sheet(0));
    const tRefList both(first, second);
    EXPECT_EQ("A1!" + std::to_string(s1) + ",B2:C3!" + std::to_string(s1), textOf(both.clone()));
    EXPECT_EQ(s1, both.getExternalLinkRef());
    EXPECT_EQ(22545, codeOf([&] { both.at(2); }));
    ByteVector tokens, extra;
    // A reference list exists only while a formula is evaluated: writing it and asking for its
    // size both throw.
    EXPECT_EQ(22541, codeOf([&] { both.emitByteCode(tokens, extra); }));
    EXPECT_EQ(22541, codeOf([&] { both.byteCodeSize(); }));
    // A union with a list adds to it rather than nesting it: two parts and B2 make three. The
    // temporary pointer keeps the result alive until size() has been read.
    EXPECT_EQ(3u, static_cast<const tRefList*>(std::unique_ptr<OperandToken>(unite->calc(both, b2)).get())->size());
}

}  // namespace reference_tokens_test
