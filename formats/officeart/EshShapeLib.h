#pragma once
#include <cstdint>

class EshGeometryProperties;
class EshPathParamTable;
class EshPathCommand;
class EshFormula;
class EshComputedRect;
struct EshComputedValue;
template <class T>
class EshTablePropVal;

// Line joins: bevel, miter, round.
enum EshJoinStyleEnums : uint32_t
{
    EshJoinStyle_bevel = 0,
    EshJoinStyle_miter = 1,
    EshJoinStyle_round = 2,
};

// The preset shape library: for each preset shape type the vertices, path
// commands, guide formulas, default adjust values and text rectangle, and
// whether the shape is filled and stroked by default with which line join.
// Read-only packed tables, generated at build time from the published preset
// definitions.
class EshShapeLib
{
public:
    // One row of the library (16 bytes).
    struct Shape
    {
        uint16_t adjustStart;  // first entry of sm_anAdjustValues
        uint16_t formulaStart; // first entry of sm_aFormulas
        uint16_t paramStart;   // first entry of sm_aPathParams
        uint16_t commandStart; // first entry of sm_aPathCommands
        uint8_t formulaCount;
        uint8_t paramCount; // vertex values, two per point
        uint8_t commandCount;
        uint8_t type;
        uint8_t flags;       // bit 0 limo at the centre, 2 filled, 3 stroked, 4-7 join
        uint8_t adjustCount; // low 4 bits
        uint8_t textBox;     // row of sm_aTextBoxes, 255 for none
        uint8_t reserved;
    };
    enum : uint8_t
    {
        LimoFlag = 0x01,
        FillFlag = 0x04,
        StrokeFlag = 0x08,
        NoRow = 255,
        NoTextBox = 255,
    };

    // The row of a shape type; null above 203 or when the library has none.
    static const Shape* getShapeById(uint16_t type);
    static bool isFillOn(uint16_t type, bool defaultValue);
    static bool isStrokeOn(uint16_t type, bool defaultValue);
    static EshJoinStyleEnums joinStyle(uint16_t type, EshJoinStyleEnums defaultValue);
    // Whether the library holds the drawing of a present type (the picture
    // frame has none by design).
    static bool hasGeometry(uint16_t type);
    // Whether the type is drawn about a limo point at (10800, 10800): in a
    // long box its coordinate space widens along the longer side, so that
    // corners, bevels and ends keep their shape and its text rectangle lies
    // in the widened space (a rounded rectangle, an octagon, a cube...).
    static bool hasLimo(uint16_t type);

    // Replaces the vertices, segments, guides and text rectangles of the
    // geometry by new copies of the preset's (null where it has none), sets
    // its first adjust values and, for shapes with a limo point, the limo
    // point (10800, 10800). False (geometry untouched) for a type without
    // preset geometry.
    static bool cloneShapeProperties(uint16_t type, EshGeometryProperties& geometry);
    static EshPathParamTable* cloneVertices(const Shape& shape);
    static EshTablePropVal<EshPathCommand>* cloneSegments(const Shape& shape);
    static EshTablePropVal<EshFormula>* cloneFormulas(const Shape& shape);
    static EshTablePropVal<EshComputedRect>* cloneInscribe(const Shape& shape);
    // Writes the row's adjust values, decoded, to values[0 .. count - 1].
    static void getAdjustValues(const Shape& shape, int32_t* values);

    // A stored vertex value: bit 15 set means guide ~v, else the value.
    static EshComputedValue decodePathParam(int16_t value);
    // 30000 and 30001 stand for -180 and +180 degrees (16.16).
    static int32_t decodeAdjustValue(int16_t value);
    // A command byte; false (command unchanged) for a byte without meaning.
    static bool decodePathCommand(uint8_t value, EshPathCommand& command);
    // Operation byte and three argument bytes.
    static void decodeFormula(const uint8_t* bytes, EshFormula& formula);

    // The packed tables (defined by the generated source).
    static const uint8_t sm_abShapeIdToIndexMap[204];
    static const Shape sm_aShapes[];
    static const uint16_t sm_nShapes;
    static const int16_t sm_anAdjustValues[];
    static const uint16_t sm_nAdjustValues;
    static const uint8_t sm_aFormulas[][4];
    static const uint16_t sm_nFormulas;
    static const uint16_t sm_aunFormulaArgVals[97];
    static const int16_t sm_aPathParams[];
    static const uint16_t sm_nPathParams;
    static const uint8_t sm_aPathCommands[];
    static const uint16_t sm_nPathCommands;
    static const int16_t sm_aTextBoxes[][4];
    static const uint16_t sm_nTextBoxes;
    // One bit per row: the row's geometry is in the tables.
    static const uint8_t sm_abGeometryPresent[];
};
