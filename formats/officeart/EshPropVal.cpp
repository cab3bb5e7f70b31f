#include "formats/officeart/EshPropVal.h"

#include <cstdint>

#include "formats/officeart/EshPropValVisitor.h"
#include "foundation/base/ChAutoPtr.h"

// Divisor and addend of each path segment kind. Arcs and ellipses store the
// number of points they use; the kinds with divisor 0 have no rule and keep
// their count as stored.
const EshPathCommand::CommandProps EshPathCommand::m_commandPropsArray[EshPathCommand_typeCount] = {
    {1, 0}, {1, 0}, {1, 1}, {1, 0}, {1, 1},                         // 0-4: line, curve, move, close, end
    {0, 0},                                                         // 5: escape 0
    {3, 0}, {3, 0},                                                 // 6-7: escapes 1, 2
    {4, 0}, {4, 0}, {4, 0}, {4, 0},                                 // 8-11: escapes 3-6
    {1, 0}, {1, 0}, {1, 0},                                         // 12-14: escapes 7-9
    {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, // 15-22: escapes 10-17
    {1, 1}, {1, 1}, {1, 1},                                         // 23-25: escapes 18-20
    {0, 0}, {0, 0}, {0, 0},                                         // 26-28: escapes 21-23
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},                         // 29-33: preset shape commands
};

uint16_t EshPathCommand::decodeCount(EshPathCommandTypeEnums type, uint16_t raw)
{
    if (type >= EshPathCommand_typeCount || m_commandPropsArray[type].divisor == 0)
        return raw;
    const CommandProps& props = m_commandPropsArray[type];
    return static_cast<uint16_t>(raw / props.divisor + props.addend);
}

uint16_t EshPathCommand::encodeCount(EshPathCommandTypeEnums type, uint16_t count)
{
    if (type >= EshPathCommand_typeCount || m_commandPropsArray[type].divisor == 0)
        return count;
    const CommandProps& props = m_commandPropsArray[type];
    return static_cast<uint16_t>(props.divisor * static_cast<uint32_t>(count - props.addend));
}

template <>
bool EshTablePropVal<int32_t>::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}
template <>
bool EshTablePropVal<float>::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}
template <>
bool EshTablePropVal<EshComputedRect>::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}
template <>
bool EshTablePropVal<EshPathCommand>::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}
template <>
bool EshTablePropVal<EshFormula>::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}
template <>
bool EshTablePropVal<EshGradientStop>::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}
template <>
bool EshTablePropVal<EshComputedPoint>::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}
template <>
bool EshTablePropVal<EshHandle>::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}

EshPropVal* EshPathParamTable::clone() const
{
    ChAutoPtr<EshPathParamTable> copy(new EshPathParamTable);
    copy->m_table.reserve(m_table.m_size);
    copy->m_table = m_table;
    return copy.releaseValue();
}

bool EshPathParamTable::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}

EshPropVal* EshAsciiPropVal::clone() const
{
    ChAutoPtr<EshAsciiPropVal> copy(new EshAsciiPropVal);
    copy->init(m_count, m_data);
    return copy.releaseValue();
}

bool EshAsciiPropVal::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}

EshPropVal* EshRawPropVal::clone() const
{
    ChAutoPtr<EshRawPropVal> copy(new EshRawPropVal);
    copy->init(m_count, m_data);
    return copy.releaseValue();
}

bool EshRawPropVal::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}

void EshTablePropValHeader::mulDivElementSizeInStream(uint16_t m, uint16_t d)
{
    // Unsigned throughout: the products are cut to 16 bits first, as the
    // stored fields are.
    const uint32_t um = m;
    const uint32_t ud = d;
    if (ud == 0 || um == 0)
        return;
    m_count = static_cast<uint16_t>(static_cast<uint16_t>(m_count * ud) / um);
    m_allocated = static_cast<uint16_t>(static_cast<uint16_t>(m_allocated * ud) / um);
    m_elementSize = static_cast<uint16_t>(static_cast<uint16_t>(m_elementSize * um) / ud);
}

EshPropVal* EshRawTable::clone() const
{
    ChAutoPtr<EshRawTable> copy(new EshRawTable);
    copy->m_header = m_header;
    copy->m_data.init(m_data.m_count, m_data.m_data);
    return copy.releaseValue();
}

bool EshRawTable::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}

EshPropVal* EshHyperlink::clone() const
{
    return new EshHyperlink;
}

bool EshHyperlink::accept(EshPropValDataModelVisitor* visitor)
{
    return visitor->visit(*this);
}

EshPropVal* EshPropValFactory::createPropVal(uint16_t id)
{
    switch (id)
    {
    case 193:
        return new EshAsciiPropVal;
    case 325:
        return new EshPathParamTable;
    case 326:
        return new EshTablePropVal<EshPathCommand>;
    case 337:
    case 899:
        return new EshTablePropVal<EshComputedPoint>;
    case 338:
        return new EshTablePropVal<float>;
    case 341:
        return new EshTablePropVal<EshHandle>;
    case 342:
        return new EshTablePropVal<EshFormula>;
    case 343:
        return new EshTablePropVal<EshComputedRect>;
    case 407:
        return new EshTablePropVal<EshGradientStop>;
    case 463:
    case 928:
        return new EshTablePropVal<int32_t>;
    default:
        return new EshRawPropVal;
    }
}

float EshFixedPointUtil::toFloat(int32_t value)
{
    return static_cast<float>(value) * (1.0f / 65536.0f);
}

int32_t EshFixedPointUtil::fromFloat(float value)
{
    const float scaled = value * 65536.0f;
    if (scaled != scaled)
        return 0;
    if (scaled >= 2147483648.0f)
        return INT32_MAX;
    if (scaled <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);
}
