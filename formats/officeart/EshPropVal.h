#pragma once
#include <cstdint>
#include <cstring>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsException.h"
#include "foundation/containers/ChVector.h"
#include "foundation/containers/FixedSizeArray.h"
#include "foundation/geometry/CsColour.h"

class EshPropValDataModelVisitor;

// The value of a complex property of a property table: a byte block stored
// after the table's fixed entries (vertices, path segments, guides, handles,
// rectangles, connection sites, gradient colours, dash patterns, strings and
// opaque data). The table owns its values; clone gives an independent copy.
class EshPropVal : public ChAutoPointable
{
public:
    // A new copy owned by the caller.
    virtual EshPropVal* clone() const = 0;
    // Calls the visitor's visit for the concrete class.
    virtual bool accept(EshPropValDataModelVisitor* visitor) = 0;
};

// One coordinate of a path: either the coordinate itself or, when the
// reference flag is set, the index of the guide formula whose result it is.
struct EshComputedValue
{
    EshComputedValue() : m_isGuide(false), m_value(0) {}
    EshComputedValue(bool isGuide, int32_t value) : m_isGuide(isGuide), m_value(value) {}
    bool operator==(const EshComputedValue& o) const { return m_isGuide == o.m_isGuide && m_value == o.m_value; }
    bool operator!=(const EshComputedValue& o) const { return !(*this == o); }

    bool m_isGuide;
    int32_t m_value;
};

// x, y.
class EshComputedPoint : public FixedSizeArray<EshComputedValue, 2>
{
};

// left, top, right, bottom.
class EshComputedRect : public FixedSizeArray<EshComputedValue, 4>
{
};

// One colour of a gradient and where it sits along the gradient.
struct EshGradientStop
{
    EshGradientStop() : m_position(0.0f) {}

    CsColour m_colour;
    float m_position;
};

// Kinds of a guide formula's argument.
enum EshFormulaArgumentKindEnums : uint32_t
{
    EshFormulaArgument_undefined = 0,
    EshFormulaArgument_constant = 1,
    EshFormulaArgument_adjust = 2,   // value: adjust value index 0 to 9
    EshFormulaArgument_guide = 3,    // value: index of an earlier guide
    EshFormulaArgument_property = 4, // value: a property id (322 geometry right, ...)
};

struct EshFormulaArgument
{
    EshFormulaArgument() : m_kind(EshFormulaArgument_undefined), m_value(0) {}
    EshFormulaArgument(uint32_t kind, int16_t value) : m_kind(kind), m_value(value) {}
    bool operator==(const EshFormulaArgument& o) const { return m_kind == o.m_kind && m_value == o.m_value; }

    uint32_t m_kind;
    int16_t m_value;
};

// A guide: an operation and its three arguments.
class EshFormula : public ChAutoPointable
{
public:
    EshFormula() : m_operation(0) {}
    EshFormula(const EshFormula& o) : ChAutoPointable(), m_operation(o.m_operation)
    {
        for (int i = 0; i < 3; ++i)
            m_args[i] = o.m_args[i];
    }
    EshFormula& operator=(const EshFormula& o)
    {
        m_operation = o.m_operation;
        for (int i = 0; i < 3; ++i)
            m_args[i] = o.m_args[i];
        return *this;
    }

    uint8_t m_operation;
    EshFormulaArgument m_args[3];
};

// Path segment kinds. 5 to 28 are the escapes of a segment word shifted by 5
// (kind = escape code + 5); 29 to 33 are used only by the preset shapes.
enum EshPathCommandTypeEnums : uint32_t
{
    EshPathCommand_lineTo = 0,
    EshPathCommand_curveTo = 1,
    EshPathCommand_moveTo = 2,
    EshPathCommand_close = 3,
    EshPathCommand_end = 4,
    EshPathCommand_escapeExtension = 5,
    EshPathCommand_angleEllipseTo = 6,
    EshPathCommand_angleEllipse = 7,
    EshPathCommand_arcTo = 8,
    EshPathCommand_arc = 9,
    EshPathCommand_clockwiseArcTo = 10,
    EshPathCommand_clockwiseArc = 11,
    EshPathCommand_ellipticalQuadrantX = 12,
    EshPathCommand_ellipticalQuadrantY = 13,
    EshPathCommand_quadraticBezier = 14,
    EshPathCommand_noFill = 15,
    EshPathCommand_noLine = 16,
    EshPathCommand_autoLine = 17,
    EshPathCommand_autoCurve = 18,
    EshPathCommand_cornerLine = 19,
    EshPathCommand_cornerCurve = 20,
    EshPathCommand_smoothLine = 21,
    EshPathCommand_smoothCurve = 22,
    EshPathCommand_symmetricLine = 23,
    EshPathCommand_symmetricCurve = 24,
    EshPathCommand_freeform = 25,
    EshPathCommand_escape21 = 26,
    EshPathCommand_escape22 = 27,
    EshPathCommand_escape23 = 28,
    EshPathCommand_library0 = 29,
    EshPathCommand_library1 = 30,
    EshPathCommand_library2 = 31,
    EshPathCommand_library3 = 32,
    EshPathCommand_library4 = 33,
    EshPathCommand_typeCount = 34,
};

// One path segment: its kind and how many times it repeats.
class EshPathCommand : public ChAutoPointable
{
public:
    // Per kind: the stored count is count divided by the divisor plus the
    // addend. A divisor of 0 means the count is kept as stored.
    struct CommandProps
    {
        uint16_t divisor;
        uint16_t addend;
    };
    static const CommandProps m_commandPropsArray[EshPathCommand_typeCount];

    EshPathCommand() : m_count(0), m_type(EshPathCommand_lineTo) {}
    EshPathCommand(EshPathCommandTypeEnums type, uint16_t count) : m_count(count), m_type(type) {}
    EshPathCommand(const EshPathCommand& o) : ChAutoPointable(), m_count(o.m_count), m_type(o.m_type) {}
    EshPathCommand& operator=(const EshPathCommand& o)
    {
        m_count = o.m_count;
        m_type = o.m_type;
        return *this;
    }

    // The repeat count of a segment word's raw count, and back. Kinds whose
    // divisor is 0 and kinds outside the table keep the count as stored.
    static uint16_t decodeCount(EshPathCommandTypeEnums type, uint16_t raw);
    static uint16_t encodeCount(EshPathCommandTypeEnums type, uint16_t count);

    uint16_t m_count;
    EshPathCommandTypeEnums m_type;
};

// Kinds of an adjust handle's value.
enum EshHandleValueKindEnums : uint32_t
{
    EshHandleValue_undefined = 0,
    EshHandleValue_constant = 1,
    EshHandleValue_adjust = 2,  // value: adjust value index
    EshHandleValue_guide = 3,   // value: guide index
    EshHandleValue_special = 4, // value: 0, 1 or 2 as stored
};

struct EshHandleValue
{
    EshHandleValue() : m_kind(EshHandleValue_undefined), m_value(0) {}
    EshHandleValue(uint32_t kind, int32_t value) : m_kind(kind), m_value(value) {}
    bool operator==(const EshHandleValue& o) const { return m_kind == o.m_kind && m_value == o.m_value; }

    uint32_t m_kind;
    int32_t m_value;
};

class EshHandleValuePair : public FixedSizeArray<EshHandleValue, 2>
{
public:
    bool isDefined() const { return m_elements[0].m_kind != EshHandleValue_undefined; }
};

// An adjust handle: flags, then position (pair 0), polar centre or range pin
// values (1), x range or, when polar, radius range (2), y range (3).
struct EshHandle
{
    enum
    {
        Position = 0,
        Pin = 1,
        XRange = 2,
        YRange = 3
    };

    EshHandle() : m_invertX(false), m_invertY(false), m_switchPosition(false), m_polar(false) {}

    bool m_invertX;
    bool m_invertY;
    bool m_switchPosition;
    bool m_polar;
    EshHandleValuePair m_pairs[4];
};

// A table value: a growable list of elements with checked indexing.
template <class T>
class EshBasicTablePropVal : public EshPropVal
{
public:
    EshBasicTablePropVal() : m_table(10) {}

    // Element i; CsException 1005 past the element count.
    T& operator[](uint32_t i) { return m_table.at(i); }
    const T& operator[](uint32_t i) const { return m_table.at(i); }
    uint32_t size() const { return m_table.m_count; }

    ChVector<T> m_table;
};

template <class T>
class EshTablePropVal : public EshBasicTablePropVal<T>
{
public:
    EshPropVal* clone() const override
    {
        EshTablePropVal<T>* copy = new EshTablePropVal<T>;
        try
        {
            copy->m_table.reserve(this->m_table.m_size);
            copy->m_table = this->m_table;
        }
        catch (...)
        {
            delete copy;
            throw;
        }
        return copy;
    }
    bool accept(EshPropValDataModelVisitor* visitor) override;
};

// The table classes the visitors know; accept is defined for each of them.
template <>
bool EshTablePropVal<int32_t>::accept(EshPropValDataModelVisitor* visitor);
template <>
bool EshTablePropVal<float>::accept(EshPropValDataModelVisitor* visitor);
template <>
bool EshTablePropVal<EshComputedRect>::accept(EshPropValDataModelVisitor* visitor);
template <>
bool EshTablePropVal<EshPathCommand>::accept(EshPropValDataModelVisitor* visitor);
template <>
bool EshTablePropVal<EshFormula>::accept(EshPropValDataModelVisitor* visitor);
template <>
bool EshTablePropVal<EshGradientStop>::accept(EshPropValDataModelVisitor* visitor);
template <>
bool EshTablePropVal<EshComputedPoint>::accept(EshPropValDataModelVisitor* visitor);
template <>
bool EshTablePropVal<EshHandle>::accept(EshPropValDataModelVisitor* visitor);

// The vertex list: one element per coordinate (x0, y0, x1, y1, ...).
class EshPathParamTable : public EshBasicTablePropVal<EshComputedValue>
{
public:
    EshPropVal* clone() const override;
    bool accept(EshPropValDataModelVisitor* visitor) override;
};

// A value held as a counted array.
template <class T>
class EshDataTablePropVal : public EshPropVal
{
public:
    EshDataTablePropVal() : m_data(nullptr), m_count(0) {}
    ~EshDataTablePropVal() override { delete[] m_data; }

    // Replaces the content by a copy of the count elements at data.
    void init(uint32_t count, const T* data)
    {
        T* fresh = count ? new T[count] : nullptr;
        if (count)
            std::memcpy(fresh, data, count * sizeof(T));
        delete[] m_data;
        m_data = fresh;
        m_count = count;
    }

    T* m_data;
    uint32_t m_count;

private:
    EshDataTablePropVal(const EshDataTablePropVal&) = delete;
    EshDataTablePropVal& operator=(const EshDataTablePropVal&) = delete;
};

// 8-bit text.
class EshAsciiPropVal : public EshDataTablePropVal<char>
{
public:
    EshPropVal* clone() const override;
    bool accept(EshPropValDataModelVisitor* visitor) override;
};

// Opaque bytes.
class EshRawPropVal : public EshDataTablePropVal<unsigned char>
{
public:
    EshPropVal* clone() const override;
    bool accept(EshPropValDataModelVisitor* visitor) override;
};

// The three 16-bit numbers in front of every table value: element count,
// allocated count, element size in the stream.
class EshTablePropValHeader : public ChAutoPointable
{
public:
    EshTablePropValHeader() : m_count(0), m_allocated(0), m_elementSize(0) {}

    // count and allocated times d / m, element size times m / d, each
    // product truncated to 16 bits before the division.
    void mulDivElementSizeInStream(uint16_t m, uint16_t d);

    uint16_t m_count;
    uint16_t m_allocated;
    uint16_t m_elementSize;
};

// A table kept as its header and its element bytes, uninterpreted.
class EshRawTable : public EshPropVal
{
public:
    EshPropVal* clone() const override;
    bool accept(EshPropValDataModelVisitor* visitor) override;

    EshTablePropValHeader m_header;
    EshRawPropVal m_data;
};

// A hyperlink value; the property-value reader and writer pass it by.
class EshHyperlink : public EshPropVal
{
public:
    EshPropVal* clone() const override;
    bool accept(EshPropValDataModelVisitor* visitor) override;
};

struct EshPropValFactory
{
    // A new, empty value of the class the property id calls for (opaque
    // bytes for ids without a class of their own); owned by the caller.
    static EshPropVal* createPropVal(uint16_t id);
};

// 16.16 fixed point.
struct EshFixedPointUtil
{
    static float toFloat(int32_t value);
    // Truncated toward zero; values outside the 32-bit range give the
    // nearest limit (NaN gives 0).
    static int32_t fromFloat(float value);
};
