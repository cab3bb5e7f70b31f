#pragma once
// Operand tokens: constants (numbers, booleans, strings, errors, the missing
// argument) and cell references with their relative and error forms.
#include <cstddef>
#include <cstdint>

#include "engines/spreadsheet/formula/FormulaToken.h"
#include "foundation/base/ChAutoPtr.h"

class CsString;

namespace ORX {
namespace TB_Engine {

struct FormulaInfoProvider;

namespace FormulaEvaluation {

// Bit 15 of a column word: the row is relative; bit 14: the column is.
const uint16_t kRowRelative = 0x8000;
const uint16_t kColRelative = 0x4000;

// The small operand tokens an evaluation makes and frees for nearly every
// operand (a copy of each reference, each intermediate result) take their
// memory from per-thread lists of freed blocks instead of the heap each time.
#define ZV_OPERAND_TOKEN_MEMORY                                                                                    \
    static void* operator new(std::size_t size);                                                                   \
    static void operator delete(void* block, std::size_t size) noexcept;

class tInt : public OperandToken
{
public:
    ZV_OPERAND_TOKEN_MEMORY
    explicit tInt(uint16_t value) : m_value(value) {}
    tInt(ByteSpan bytes, unsigned& position);

    uint16_t value() const { return m_value; }
    ValueMarks marks;

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tInt(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 3; }

private:
    uint16_t m_value;
};

class tNum : public ConstantOperandToken
{
public:
    ZV_OPERAND_TOKEN_MEMORY
    explicit tNum(double value) : m_value(value) {}
    tNum(ByteSpan bytes, unsigned& position);

    double value() const { return m_value; }
    ValueMarks marks;

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tNum(*this); }
    ConstantOperandToken* cloneArrayToken() const override { return new tNum(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    void emitArrayByteCode(ByteVector& bytes) const override;
    int byteCodeSize() const override { return 9; }

private:
    double m_value;
};

class tBool : public ConstantOperandToken
{
public:
    ZV_OPERAND_TOKEN_MEMORY
    explicit tBool(bool value) : m_value(value) {}
    // Any non-zero byte reads as true.
    tBool(ByteSpan bytes, unsigned& position);

    bool value() const { return m_value; }
    ValueMarks marks;

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tBool(*this); }
    ConstantOperandToken* cloneArrayToken() const override { return new tBool(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    void emitArrayByteCode(ByteVector& bytes) const override;
    int byteCodeSize() const override { return 2; }

private:
    bool m_value;
};

class tStr : public ConstantOperandToken
{
public:
    // The longest text a string token holds.
    static constexpr uint32_t kMaxLength = 32767;

    // Copies the text; longer texts are cut to kMaxLength units.
    explicit tStr(const CsString& text);
    // Takes the text (null reads as empty).
    explicit tStr(CsString* text);
    // Reads a string with buildString: 8-bit count in the token stream,
    // 16-bit count in an array constant.
    tStr(ByteSpan bytes, unsigned& position, bool wideCount);
    tStr(const tStr& other);
    tStr& operator=(const tStr&) = delete;
    ~tStr() override;

    // Reads a count (16 bits when wideCount, else 8) and an option byte; for
    // a count above 0 option 0x04 adds a 32-bit count of bytes skipped after
    // the characters, else 0x08 a 16-bit count of 4-byte runs skipped after
    // them; the characters are 16-bit units with option 0x01, else bytes
    // widened to units. Unless skipOnly, text receives the characters. Every
    // count is checked against the bytes there (22541).
    static void buildString(ByteSpan bytes, unsigned& position, ChAutoPtr<CsString>& text, bool wideCount,
                            bool skipOnly);

    const CsString& text() const { return *m_text; }
    ValueMarks marks;

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tStr(*this); }
    ConstantOperandToken* cloneArrayToken() const override { return new tStr(*this); }
    // 0x17, the count, option 0x01 and 16-bit units; a text over 255 units
    // has no token form (22541).
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    void emitArrayByteCode(ByteVector& bytes) const override;
    int byteCodeSize() const override;

private:
    void cut();

    ChAutoPtr<CsString> m_text;
};

// The BIFF8 error codes of tErr tokens.
enum ExcelErrorCode
{
    kErrNull = 0x00,
    kErrDiv0 = 0x07,
    kErrValue = 0x0F,
    kErrRef = 0x17,
    kErrName = 0x1D,
    kErrNum = 0x24,
    kErrNA = 0x2A,
    kErrGeneric = 0xFF
};

// The CsException codes by which the error values travel as exceptions.
enum ErrorCodes
{
    kNullError = 22530,
    kDiv0Error = 22531,
    kValueError = 22532,
    kRefError = 22533,
    kNameError = 22534,
    kNumError = 22535,
    kNAError = 22536,
    kGenericError = 22537
};

class tErr : public ConstantOperandToken
{
public:
    ZV_OPERAND_TOKEN_MEMORY
    explicit tErr(int code) : m_code(code) {}
    tErr(ByteSpan bytes, unsigned& position);

    int code() const { return m_code; }
    // Throws the CsException of the token's code; returns for any code that
    // is not one of the eight error values.
    void throwError() const;
    // The CsException code throwError throws; 0 for a code it returns on.
    int exceptionCode() const;
    // The token of an error exception's code (22530-22537); any other code is
    // thrown again.
    static tErr* createFromOrThrow(int code);

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tErr(*this); }
    ConstantOperandToken* cloneArrayToken() const override { return new tErr(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    void emitArrayByteCode(ByteVector& bytes) const override;
    int byteCodeSize() const override { return 2; }

private:
    int m_code;
};

class tMissArg : public ConstantOperandToken
{
public:
    ZV_OPERAND_TOKEN_MEMORY
    tMissArg() {}
    ValueMarks marks;

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tMissArg(*this); }
    ConstantOperandToken* cloneArrayToken() const override { return new tMissArg(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    void emitArrayByteCode(ByteVector& bytes) const override;
    int byteCodeSize() const override { return 1; }
};

// One cell: a row and a column word (column in bits 0-7, bits 8-13 kept,
// relative flags in bits 14 and 15).
class tRef : public OperandToken
{
public:
    ZV_OPERAND_TOKEN_MEMORY
    tRef() : m_type(0x24), m_row(0), m_col(0) {}
    tRef(int type, uint16_t row, uint16_t colWord) : m_type(type), m_row(row), m_col(colWord) {}
    tRef(uint16_t row, bool rowAbsolute, uint8_t col, bool colAbsolute);
    tRef(int type, ByteSpan bytes, unsigned& position);

    int type() const { return m_type; }
    uint16_t getRow() const { return m_row; }
    uint8_t getCol() const { return static_cast<uint8_t>(m_col & 0xFF); }
    uint16_t getColWord() const { return m_col; }
    bool rowIsAbsolute() const { return (m_col & kRowRelative) == 0; }
    bool colIsAbsolute() const { return (m_col & kColRelative) == 0; }
    bool operator==(const tRef& other) const { return m_row == other.m_row && getCol() == other.getCol(); }

    // Moves the row and column by the offsets (only the relative ones unless
    // all); outside the sheet 22533 and the token stays as it was. The new
    // column word keeps only the two relative flags.
    void shiftBy(int rowOffset, int colOffset, bool all);

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tRef(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 5; }

protected:
    int m_type;
    uint16_t m_row;
    uint16_t m_col;
};

// A block of cells; its corners are tRefs of type 0x24.
class tArea : public OperandToken
{
public:
    tArea() : m_type(0x25) {}
    tArea(uint16_t topRow, uint16_t topLeftColWord, uint16_t bottomRow, uint16_t bottomRightColWord);
    // The same with the token type given (its class bits: 0x65 an array).
    tArea(int type, uint16_t topRow, uint16_t topLeftColWord, uint16_t bottomRow, uint16_t bottomRightColWord);
    tArea(const tRef& topLeft, const tRef& bottomRight) : m_type(0x25), m_topLeft(topLeft), m_bottomRight(bottomRight) {}
    // First row, last row, first column word, last column word.
    tArea(int type, ByteSpan bytes, unsigned& position);

    int type() const { return m_type; }
    const tRef& topLeftRef() const { return m_topLeft; }
    const tRef& bottomRightRef() const { return m_bottomRight; }
    uint16_t getTopLeftRow() const { return m_topLeft.getRow(); }
    uint8_t getTopLeftCol() const { return m_topLeft.getCol(); }
    uint16_t getBottomRightRow() const { return m_bottomRight.getRow(); }
    uint8_t getBottomRightCol() const { return m_bottomRight.getCol(); }
    bool topLeftRowIsAbsolute() const { return m_topLeft.rowIsAbsolute(); }
    bool topLeftColIsAbsolute() const { return m_topLeft.colIsAbsolute(); }
    bool bottomRightRowIsAbsolute() const { return m_bottomRight.rowIsAbsolute(); }
    bool bottomRightColIsAbsolute() const { return m_bottomRight.colIsAbsolute(); }

    // The corner's row and column; with keepFlags its absolute flags, else
    // both marked relative.
    tRef topLeft(bool keepFlags) const;
    tRef bottomRight(bool keepFlags) const;

    // Sizes, positions and iteration take the block as the smallest
    // rectangle of its corners, whichever way round they were stored.
    int topRow() const;
    int bottomRow() const;
    int leftCol() const;
    int rightCol() const;
    int rowSize() const { return bottomRow() - topRow() + 1; }
    int colSize() const { return rightCol() - leftCol() + 1; }
    // A new cell (both absolute) at the indices from the top-left; 22545
    // outside the block.
    tRef* at(int rowIndex, int colIndex) const;
    bool contains(const tRef& cell) const;
    // One row or column of the block (marked relative); 22545 outside it.
    tArea* getRow(int rowIndex) const;
    tArea* getCol(int colIndex) const;
    // Both corners move their relative parts; 22533 and nothing changed when
    // either leaves the sheet.
    void shiftBy(int rowOffset, int colOffset);

    // The cells row by row, each row left to right; each as a tRef with both
    // relative flags.
    class const_iterator
    {
    public:
        const_iterator(const tArea& area, bool atEnd);
        const tRef& operator*() const { return m_current; }
        const tRef* operator->() const { return &m_current; }
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const { return m_row == other.m_row && m_col == other.m_col; }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }
        bool end() const { return m_row > m_bottom; }

    private:
        int m_top, m_left, m_bottom, m_right;
        int m_row, m_col;
        tRef m_current;
    };
    const_iterator begin() const { return const_iterator(*this, false); }
    const_iterator end() const { return const_iterator(*this, true); }

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tArea(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 9; }

protected:
    int m_type;
    tRef m_topLeft;
    tRef m_bottomRight;
};

// A cell on the sheets of a link-table entry.
class tRef3d : public ReferenceToken3d
{
public:
    tRef3d(uint16_t xti, uint16_t row, bool rowAbsolute, uint8_t col, bool colAbsolute);
    tRef3d(int type, uint16_t xti, uint16_t row, uint16_t colWord) : m_type(type), m_xti(xti), m_ref(0x24, row, colWord) {}
    tRef3d(int type, ByteSpan bytes, unsigned& position);

    int type() const { return m_type; }
    const tRef& ref() const { return m_ref; }
    uint16_t getRow() const { return m_ref.getRow(); }
    uint8_t getCol() const { return m_ref.getCol(); }
    uint16_t getColWord() const { return m_ref.getColWord(); }
    bool rowIsAbsolute() const { return m_ref.rowIsAbsolute(); }
    bool colIsAbsolute() const { return m_ref.colIsAbsolute(); }
    uint16_t getExternalLinkRef() const override { return m_xti; }
    void shiftBy(int rowOffset, int colOffset, bool all) { m_ref.shiftBy(rowOffset, colOffset, all); }

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tRef3d(*this); }
    ReferenceToken3d* cloneReferenceToken3d() const override { return new tRef3d(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 7; }

protected:
    int m_type;
    uint16_t m_xti;
    tRef m_ref;
};

// A block of cells on the sheets of a link-table entry.
class tArea3d : public ReferenceToken3d
{
public:
    tArea3d(uint16_t xti, uint16_t topRow, bool topRowAbsolute, uint8_t leftCol, bool leftColAbsolute,
            uint16_t bottomRow, bool bottomRowAbsolute, uint8_t rightCol, bool rightColAbsolute);
    tArea3d(uint16_t xti, uint16_t topRow, uint16_t topLeftColWord, uint16_t bottomRow, uint16_t bottomRightColWord);
    // The link of the first corner.
    tArea3d(const tRef3d& topLeft, const tRef3d& bottomRight);
    tArea3d(uint16_t xti, const tArea& area) : m_type(0x3B), m_xti(xti), m_area(area) {}
    tArea3d(int type, ByteSpan bytes, unsigned& position);

    int type() const { return m_type; }
    const tArea& area() const { return m_area; }
    uint16_t getTopLeftRow() const { return m_area.getTopLeftRow(); }
    uint8_t getTopLeftCol() const { return m_area.getTopLeftCol(); }
    uint16_t getBottomRightRow() const { return m_area.getBottomRightRow(); }
    uint8_t getBottomRightCol() const { return m_area.getBottomRightCol(); }
    bool topLeftRowIsAbsolute() const { return m_area.topLeftRowIsAbsolute(); }
    bool topLeftColIsAbsolute() const { return m_area.topLeftColIsAbsolute(); }
    bool bottomRightRowIsAbsolute() const { return m_area.bottomRightRowIsAbsolute(); }
    bool bottomRightColIsAbsolute() const { return m_area.bottomRightColIsAbsolute(); }
    uint16_t getExternalLinkRef() const override { return m_xti; }

    tRef3d topLeft(bool keepFlags) const;
    tRef3d bottomRight(bool keepFlags) const;
    int rowSize() const { return m_area.rowSize(); }
    int colSize() const { return m_area.colSize(); }
    // As tArea's, with this token's link.
    tRef3d* at(int rowIndex, int colIndex) const;
    tArea3d* getRow(int rowIndex) const;
    tArea3d* getCol(int colIndex) const;
    void shiftBy(int rowOffset, int colOffset) { m_area.shiftBy(rowOffset, colOffset); }

    void accept(TokenVisitor& visitor) const override;
    void accept(OperandVisitor& visitor) const override;
    OperandToken* clone() const override { return new tArea3d(*this); }
    ReferenceToken3d* cloneReferenceToken3d() const override { return new tArea3d(*this); }
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 11; }

protected:
    int m_type;
    uint16_t m_xti;
    tArea m_area;
};

// A 3-D block that walks its cells for the formula of a provider: sheet by
// sheet, each row by row.
class Iteratable_tArea3d : public tArea3d
{
public:
    Iteratable_tArea3d(const tArea3d& area, const FormulaInfoProvider& provider)
        : tArea3d(area), m_provider(provider)
    {
    }

    // Within the block's rows and columns, and the cell's sheets within the
    // block's; false when either link names no sheet.
    bool contains(const tRef3d& cell) const;
    Iteratable_tArea3d* getRow(int rowIndex) const;
    Iteratable_tArea3d* getCol(int colIndex) const;
    OperandToken* clone() const override { return new Iteratable_tArea3d(*this); }
    ReferenceToken3d* cloneReferenceToken3d() const override { return new Iteratable_tArea3d(*this); }

    // Each current cell is a tRef3d (both relative) whose link names that
    // one sheet. Building one over a link that names no sheet gives 22533.
    class const_iterator
    {
    public:
        const_iterator(const Iteratable_tArea3d& area, bool atEnd);
        const tRef3d& operator*() const { return m_current; }
        const tRef3d* operator->() const { return &m_current; }
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const
        {
            return m_row == other.m_row && m_col == other.m_col && m_sheet == other.m_sheet &&
                   m_lastSheet == other.m_lastSheet;
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }
        bool end() const { return m_sheet > m_lastSheet; }

    private:
        void build();

        const Iteratable_tArea3d* m_area;
        int m_top, m_left, m_bottom, m_right;
        int m_row, m_col, m_sheet, m_lastSheet;
        tRef3d m_current;
    };
    const_iterator begin() const { return const_iterator(*this, false); }
    const_iterator end() const { return const_iterator(*this, true); }

    const FormulaInfoProvider& provider() const { return m_provider; }

private:
    const FormulaInfoProvider& m_provider;
};

// The relative forms of shared formulas: row and column words as read.
class tRefN : public FormulaToken
{
public:
    tRefN(int type, ByteSpan bytes, unsigned& position);

    int type() const { return m_type; }
    uint16_t rowWord() const { return m_row; }
    uint16_t colWord() const { return m_col; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 5; }

private:
    int m_type;
    uint16_t m_row;
    uint16_t m_col;
};

class tAreaN : public FormulaToken
{
public:
    tAreaN(int type, ByteSpan bytes, unsigned& position);

    int type() const { return m_type; }
    // First row, last row, first column word, last column word.
    const uint16_t* words() const { return m_words; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 9; }

private:
    int m_type;
    uint16_t m_words[4];
};

// The error forms of references keep their payload as read.
class tRefErr : public FormulaToken
{
public:
    tRefErr(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 5; }

private:
    int m_type;
    unsigned char m_data[4];
};

class tAreaErr : public FormulaToken
{
public:
    tAreaErr(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 9; }

private:
    int m_type;
    unsigned char m_data[8];
};

class tRefErr3d : public FormulaToken
{
public:
    tRefErr3d(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }
    uint16_t xti() const { return m_xti; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 7; }

private:
    int m_type;
    uint16_t m_xti;
    unsigned char m_data[4];
};

class tAreaErr3d : public FormulaToken
{
public:
    tAreaErr3d(int type, ByteSpan bytes, unsigned& position);
    int type() const { return m_type; }
    uint16_t xti() const { return m_xti; }

    void accept(TokenVisitor& visitor) const override;
    void emitByteCode(ByteVector& tokens, ByteVector& extra) const override;
    int byteCodeSize() const override { return 11; }

private:
    int m_type;
    uint16_t m_xti;
    unsigned char m_data[8];
};

// The #REF! form of a reference that names no cells any more (its cells
// were deleted or it moved off the sheet): tRefErr or tAreaErr of the same
// operand class, tRefErr3d or tAreaErr3d of the same class and sheets, so
// that a saved file still holds a reference there; asArea gives the area
// form of one corner of an area typed as two references. Null for a token
// that is no tRef, tArea, tRef3d or tArea3d.
FormulaToken* NewReferenceError(const FormulaToken& reference, bool asArea = false);

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
