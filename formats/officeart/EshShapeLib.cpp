/*
 * Expands the packed preset tables into the geometry properties of a shape. A shape type goes
 * through the index map to a row, and the row's start and count fields pick slices of the shared
 * tables, which the clone methods decode entry by entry into new heap tables. cloneShapeProperties
 * drives this and stores the results in the geometry, while the flag queries read the row alone.
 * The tables are constant and no other state is kept, so the calls need no order.
 */
#include "formats/officeart/EshShapeLib.h"

#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPropVal.h"

static_assert(sizeof(EshShapeLib::Shape) == 16, "a library row is 16 bytes");

namespace
{
// Library command codes to path command types.
const uint8_t s_abLibToEshPathCommandTypeMap[19] = {0, 1, 12, 13, 7, 9, 8, 10, 11, 2,
                                                     15, 16, 4, 3, 29, 30, 31, 32, 33};

// This is 11796480, far beyond the int16_t entries of the adjust table, so decodeAdjustValue
// produces it from a marker value.
const int32_t HalfTurn = 180 * 65536;

// Argument bytes of a library formula.
enum : uint8_t
{
    ArgZero = 255,
    ArgBottom = 201,
    ArgRight = 200,
    ArgFirstGuide = 110,
    ArgFirstAdjust = 100,
    ArgConstantCount = 97,
};

// The tests run from the highest byte down because the ranges have only lower bounds: 255, 201 and
// 200 would otherwise pass as guides. Byte 112 gives guide 2, byte 103 adjust value 3, and bytes
// below 97 index the constant table.
EshFormulaArgument decodeArgument(uint8_t b)
{
    if (b == ArgZero)
        return EshFormulaArgument(EshFormulaArgument_constant, 0);
    // 323 and the 322 below are EshShapeProperties::CoordBottomId and CoordRightId, so these
    // arguments refer to the shape's geometry rectangle instead of a fixed number.
    if (b == ArgBottom)
        return EshFormulaArgument(EshFormulaArgument_property, 323);
    if (b == ArgRight)
        return EshFormulaArgument(EshFormulaArgument_property, 322);
    if (b >= ArgFirstGuide)
        return EshFormulaArgument(EshFormulaArgument_guide, static_cast<int16_t>(b - ArgFirstGuide));
    if (b >= ArgFirstAdjust)
        return EshFormulaArgument(EshFormulaArgument_adjust, static_cast<int16_t>(b - ArgFirstAdjust));
    // Bytes 97 to 99 name no constant: they read as 0 instead of past the table.
    if (b >= ArgConstantCount)
        return EshFormulaArgument(EshFormulaArgument_constant, 0);
    return EshFormulaArgument(EshFormulaArgument_constant,
                              static_cast<int16_t>(EshShapeLib::sm_aunFormulaArgVals[b]));
}

// Bits count from the lowest of each byte: row 10 is bit 2 of byte 1.
bool geometryBit(unsigned row)
{
    return (EshShapeLib::sm_abGeometryPresent[row / 8] >> (row % 8)) & 1u;
}
} // namespace

const EshShapeLib::Shape* EshShapeLib::getShapeById(uint16_t type)
{
    // The map has one-byte entries, so its size is also its number of types. A negative type
    // converted to uint16_t, such as -1 as 65535, ends here as well.
    if (type >= sizeof sm_abShapeIdToIndexMap)
        return nullptr;
    const uint8_t row = sm_abShapeIdToIndexMap[type];
    return row == NoRow ? nullptr : &sm_aShapes[row];
}

bool EshShapeLib::isFillOn(uint16_t type, bool defaultValue)
{
    const Shape* shape = getShapeById(type);
    return shape ? (shape->flags & FillFlag) != 0 : defaultValue;
}

bool EshShapeLib::isStrokeOn(uint16_t type, bool defaultValue)
{
    const Shape* shape = getShapeById(type);
    return shape ? (shape->flags & StrokeFlag) != 0 : defaultValue;
}

EshJoinStyleEnums EshShapeLib::joinStyle(uint16_t type, EshJoinStyleEnums defaultValue)
{
    const Shape* shape = getShapeById(type);
    // The join is the upper half of the flags byte: 0x1C is filled and stroked with join 1, miter.
    return shape ? static_cast<EshJoinStyleEnums>(shape->flags >> 4) : defaultValue;
}

bool EshShapeLib::hasGeometry(uint16_t type)
{
    const Shape* shape = getShapeById(type);
    // The presence bits are kept by row, not by type, so the row number is recovered from the
    // pointer's distance to the table start.
    return shape && geometryBit(static_cast<unsigned>(shape - sm_aShapes));
}

bool EshShapeLib::hasLimo(uint16_t type)
{
    const Shape* shape = getShapeById(type);
    return shape && (shape->flags & LimoFlag);
}

bool EshShapeLib::cloneShapeProperties(uint16_t type, EshGeometryProperties& geometry)
{
    if (!hasGeometry(type))
        return false;
    const Shape& shape = *getShapeById(type);
    EshPathParamTable* vertices = nullptr;
    EshTablePropVal<EshPathCommand>* segments = nullptr;
    EshTablePropVal<EshFormula>* formulas = nullptr;
    EshTablePropVal<EshComputedRect>* inscribe = nullptr;
    // All four copies are made before the geometry is first changed, so a failed allocation leaves
    // it as it was. The pointers start as null, which makes deleting the ones not yet reached
    // harmless.
    try
    {
        vertices = cloneVertices(shape);
        segments = cloneSegments(shape);
        formulas = cloneFormulas(shape);
        inscribe = cloneInscribe(shape);
    }
    catch (...)
    {
        delete vertices;
        delete segments;
        delete formulas;
        delete inscribe;
        throw;
    }
    geometry.setComplexProperty(EshGeometryProperties::Vertices, vertices);
    geometry.setComplexProperty(EshGeometryProperties::SegmentInfo, segments);
    geometry.setComplexProperty(EshGeometryProperties::Guides, formulas);
    geometry.setComplexProperty(EshGeometryProperties::Inscribe, inscribe);

    // The count is a four-bit field, at most 15, so 16 slots hold whatever getAdjustValues writes.
    // Slots past the count stay uninitialised and must not be read.
    int32_t adjust[16];
    getAdjustValues(shape, adjust);
    const unsigned count = shape.adjustCount & 0x0F;
    // Adjust values from the count upwards are not touched and keep what the geometry held before.
    for (unsigned i = 0; i < count && i < EshGeometryProperties::AdjustCount; ++i)
        geometry.setSimpleProperty(static_cast<uint16_t>(EshGeometryProperties::AdjustValue + i),
                                   static_cast<uint32_t>(adjust[i]));
    if (shape.flags & LimoFlag)
    {
        geometry.setSimpleProperty(EshGeometryProperties::LimoX, 10800);
        geometry.setSimpleProperty(EshGeometryProperties::LimoY, 10800);
    }
    return true;
}

EshPathParamTable* EshShapeLib::cloneVertices(const Shape& shape)
{
    if (shape.paramCount == 0)
        return nullptr;
    EshPathParamTable* table = new EshPathParamTable;
    try
    {
        table->m_table.resize(shape.paramCount);
        for (unsigned i = 0; i < shape.paramCount; ++i)
            table->m_table[i] = decodePathParam(sm_aPathParams[shape.paramStart + i]);
    }
    catch (...)
    {
        delete table;
        throw;
    }
    return table;
}

EshTablePropVal<EshPathCommand>* EshShapeLib::cloneSegments(const Shape& shape)
{
    if (shape.commandCount == 0)
        return nullptr;
    EshTablePropVal<EshPathCommand>* table = new EshTablePropVal<EshPathCommand>;
    try
    {
        // The command count is only an upper bound: bytes that decodePathCommand rejects are
        // skipped, so the table can end up shorter.
        table->m_table.reserve(shape.commandCount);
        for (unsigned i = 0; i < shape.commandCount; ++i)
        {
            EshPathCommand command;
            if (decodePathCommand(sm_aPathCommands[shape.commandStart + i], command))
                table->m_table.push_back(command);
        }
    }
    catch (...)
    {
        delete table;
        throw;
    }
    return table;
}

EshTablePropVal<EshFormula>* EshShapeLib::cloneFormulas(const Shape& shape)
{
    if (shape.formulaCount == 0)
        return nullptr;
    EshTablePropVal<EshFormula>* table = new EshTablePropVal<EshFormula>;
    try
    {
        table->m_table.resize(shape.formulaCount);
        for (unsigned i = 0; i < shape.formulaCount; ++i)
            decodeFormula(sm_aFormulas[shape.formulaStart + i], table->m_table[i]);
    }
    catch (...)
    {
        delete table;
        throw;
    }
    return table;
}

EshTablePropVal<EshComputedRect>* EshShapeLib::cloneInscribe(const Shape& shape)
{
    // Besides the marker for no text box, a row number past the table also yields null, so the
    // read below stays in range.
    if (shape.textBox == NoTextBox || shape.textBox >= sm_nTextBoxes)
        return nullptr;
    EshTablePropVal<EshComputedRect>* table = new EshTablePropVal<EshComputedRect>;
    try
    {
        EshComputedRect rect;
        for (unsigned i = 0; i < 4; ++i)
            rect[i] = decodePathParam(sm_aTextBoxes[shape.textBox][i]);
        table->m_table.push_back(rect);
    }
    catch (...)
    {
        delete table;
        throw;
    }
    return table;
}

// The caller provides the room: up to 15 values are written, and nothing is written when the count
// is 0.
void EshShapeLib::getAdjustValues(const Shape& shape, int32_t* values)
{
    const unsigned count = shape.adjustCount & 0x0F;
    for (unsigned i = 0; i < count; ++i)
        values[i] = decodeAdjustValue(sm_anAdjustValues[shape.adjustStart + i]);
}

EshComputedValue EshShapeLib::decodePathParam(int16_t value)
{
    // The complement, unlike a plain minus sign, leaves room for guide 0: -1 is guide 0 and -3 is
    // guide 2. Values from 0 up are literal coordinates.
    if (value < 0)
        return EshComputedValue(true, ~static_cast<int32_t>(value));
    return EshComputedValue(false, value);
}

int32_t EshShapeLib::decodeAdjustValue(int16_t value)
{
    if (value == 30000)
        return -HalfTurn;
    if (value == 30001)
        return HalfTurn;
    return value;
}

// Three layouts share the byte. With both top bits set, the low six bits are a count for code 0:
// 0xC5 is code 0, five times. With another nonzero high half, that half is the code and the low
// half the count: 0x23 is code 2, type 12, count 3. With a zero high half, the low half plus 9 is
// the code, with count 1: 0x04 is code 13, type 3.
bool EshShapeLib::decodePathCommand(uint8_t value, EshPathCommand& command)
{
    unsigned code;
    unsigned count;
    // This must be tested first, since such bytes also have a nonzero high half and would be read
    // as codes 12 to 15.
    if ((value & 0xC0) == 0xC0)
    {
        code = 0;
        count = value & 0x3F;
    }
    else if (value >> 4)
    {
        code = value >> 4;
        count = value & 0x0F;
    }
    else
    {
        code = (value & 0x0F) + 9u;
        count = 1;
    }
    // Only bytes 0x0A to 0x0F get here with a code past the map, 19 to 24; command has not been
    // written yet.
    if (code >= sizeof s_abLibToEshPathCommandTypeMap)
        return false;
    command.m_type = static_cast<EshPathCommandTypeEnums>(s_abLibToEshPathCommandTypeMap[code]);
    command.m_count = static_cast<uint16_t>(count);
    return true;
}

void EshShapeLib::decodeFormula(const uint8_t* bytes, EshFormula& formula)
{
    formula.m_operation = bytes[0];
    for (int i = 0; i < 3; ++i)
        formula.m_args[i] = decodeArgument(bytes[i + 1]);
}
