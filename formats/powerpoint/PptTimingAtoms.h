#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

// The atoms of the timing tree of later PowerPoint versions. The model only
// carries them from the file read to the file written: fields are in the
// order of the file record, start at 0 unless said otherwise, and are copied
// by assignment (with the header and persist id).

#define PPT_TIMING_ATOM(Class, Type)                                                                                  \
public:                                                                                                               \
    enum : uint16_t { RecordType = Type };                                                                           \
    Class() : PptAtom(RecordType, 0) { clearFields(); }                                                              \
    explicit Class(const EshHeader& header) : PptAtom(header) { clearFields(); }                                     \
    bool accept(EshVisitor& visitor) override;                                                                        \
                                                                                                                      \
private:                                                                                                              \
    void clearFields();                                                                                               \
                                                                                                                      \
public:

// A time node (type 61735).
class PptBPTAnimHeaderAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimHeaderAtom, 0xF127)
    int32_t m_duration;
    uint32_t m_reserved1;
    uint32_t m_restartMode;
    uint32_t m_nodeType;
    uint32_t m_fillMode;
    uint32_t m_reserved2;
    uint32_t m_reserved3;
    uint32_t m_propertyFlags;
};

// A time modifier (type 61737).
class PptBPTAnim61737Atom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnim61737Atom, 0xF129)
    uint32_t m_modifierType;
    float m_value;
};

// A behaviour (type 61747).
class PptBPTAnimTargetAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimTargetAtom, 0xF133)
    uint32_t m_propertyFlags;
    uint32_t m_additiveMode;
    uint32_t m_accumulateMode;
    uint32_t m_transformType;
};

// Calculation modes and value types of an attribute animation; -1 is "not
// set", other values are the file's.
enum PptBPTAnimCalculationModeType : int32_t { PptBPTAnimCalculationMode_notSet = -1 };
enum PptBPTAnimValueType : int32_t { PptBPTAnimValueType_notSet = -1 };

// An animate behaviour (type 61748). In the file the flags stand between
// the calculation mode and the value type.
class PptBPTAnimAttributeAnimationAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimAttributeAnimationAtom, 0xF134)
    void setCalcMode(PptBPTAnimCalculationModeType mode) { m_calcMode = mode; }
    void setValueType(PptBPTAnimValueType type) { m_valueType = type; }

    PptBPTAnimCalculationModeType m_calcMode;
    PptBPTAnimValueType m_valueType;
    uint32_t m_propertyFlags;
};

// A colour behaviour (type 61749): flags, then the by, from and to colours,
// each a colour model and three components.
class PptBPTAnimColorAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimColorAtom, 0xF135)
    enum : uint32_t { ValueCount = 13 };
    uint32_t m_values[ValueCount];
};

// An effect (filter) behaviour (type 61750).
class PptBPTAnimFilterAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimFilterAtom, 0xF136)
    uint32_t m_propertyFlags;
    uint32_t m_transition;
};

// A motion behaviour (type 61751).
class PptBPTAnimPathAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimPathAtom, 0xF137)
    uint32_t m_propertyFlags;
    float m_byX, m_byY, m_fromX, m_fromY, m_toX, m_toY;
    uint32_t m_origin;
};

// A rotation behaviour (type 61752); the from angle is kept as the file's
// bit pattern.
class PptBPTAnimRotationAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimRotationAtom, 0xF138)
    uint32_t m_propertyFlags;
    float m_by;
    uint32_t m_fromBits;
    float m_to;
    uint32_t m_direction;
};

// A scale behaviour (type 61753).
class PptBPTAnimScaleAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimScaleAtom, 0xF139)
    uint32_t m_propertyFlags;
    float m_byX, m_byY, m_fromX, m_fromY, m_toX, m_toY;
    uint32_t m_zoomContents;
};

// A set behaviour (type 61754).
class PptBPTAnimSetAttributeAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimSetAttributeAtom, 0xF13A)
    uint32_t m_propertyFlags;
    uint32_t m_valueType;
};

// A tagged value (type 61762): type -1 (none), 0 boolean, 1 integer, 2 real,
// 3 string. Each setter sets its type and its own field only.
class PptBPTAnimVariantAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimVariantAtom, 0xF142)
    enum : int32_t { NoValue = -1, Boolean = 0, Integer = 1, Real = 2, String = 3 };

    void setBoolean(bool value)
    {
        m_type = Boolean;
        m_boolean = value;
    }
    void setInteger(int32_t value)
    {
        m_type = Integer;
        m_integer = value;
    }
    void setReal(float value)
    {
        m_type = Real;
        m_real = value;
    }
    void setWString(const CsString& value)
    {
        m_type = String;
        m_string = value;
    }
    int32_t getValueType() const { return m_type; }
    bool getBoolean() const { return m_boolean; }
    int32_t getInteger() const { return m_integer; }
    float getReal() const { return m_real; }
    const CsString& getWString() const { return m_string; }

    int32_t m_type;
    bool m_boolean;
    int32_t m_integer;
    float m_real;
    CsString m_string;
};

// An animation value's time (type 61763).
class PptBPTAnimKeyframeAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimKeyframeAtom, 0xF143)
    void setKeyframe(int32_t time) { m_time = time; }
    int32_t m_time;
};

// The shape (or part of it) an animation targets (type 11003).
class PptBPTAnimTargetElementAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimTargetElementAtom, 0x2AFB)
    uint32_t m_elementType;
    uint32_t m_referenceType;
    uint32_t m_shapeId;
    uint32_t m_data1;
    uint32_t m_data2;
};

// A hash code (type 11008).
class PptBPTAnimAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimAtom, 0x2B00)
    int32_t m_hash;
};

// A build (type 11011).
class PptBPTAnimDeliveryDescriptorAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimDeliveryDescriptorAtom, 0x2B03)
    uint32_t m_buildType;
    uint32_t m_buildId;
    uint32_t m_shapeRef;
    uint32_t m_flags;
};

// A chart build (type 11013).
class PptBPTAnimChartOptionsAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimChartOptionsAtom, 0x2B05)
    uint32_t m_chartBuildType;
    uint32_t m_flags;
};

// A paragraph build (type 11017).
class PptBPTAnimTextOptionsAtom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPTAnimTextOptionsAtom, 0x2B09)
    uint32_t m_paragraphBuildType;
    uint32_t m_buildLevel;
    uint32_t m_flags;
    uint32_t m_delayTime;
};

// The later-version text style properties (type 4017), kept as the body's
// 32-bit words plus its last 0 to 3 bytes, so the body is written back whole.
class PptBPT4017Atom : public PptAtom
{
    PPT_TIMING_ATOM(PptBPT4017Atom, 0x0FB1)
    // Takes a body of the given length: length / 4 little-endian words, then
    // the rest as trailing bytes. The caller has checked the bytes are there.
    void setBody(const unsigned char* body, uint32_t length);
    // The body again: the words, then the trailing bytes.
    uint32_t getBodyLength() const { return 4 * m_words.m_count + m_tailLength; }
    void getBody(unsigned char* out) const;

    ChVector<uint32_t> m_words;
    unsigned char m_tail[3];
    uint32_t m_tailLength;
};

#undef PPT_TIMING_ATOM
