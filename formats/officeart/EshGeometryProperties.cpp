/*
 * Stores a shape's geometry as typed members and owns its tables. Properties arrive by id through
 * the three setters, which answer false for an id they do not handle, so a later call overrides an
 * earlier one. When vertices come without segments, getSegmentsReference builds the command list
 * from the shape path and keeps it.
 */
#include "formats/officeart/EshGeometryProperties.h"

#include "foundation/base/CsException.h"
#include "formats/officeart/EshPropVal.h"

namespace
{
// Takes value into slot when it is of the class T (or null); the old table
// is deleted.
template <class T>
bool take(T*& slot, EshPropVal* value)
{
    // A value of the wrong class returns before the slot is touched, so the old table stays and
    // the caller still owns the value. A null value passes and empties the slot.
    T* typed = nullptr;
    if (value)
    {
        typed = dynamic_cast<T*>(value);
        if (!typed)
            return false;
    }
    // Storing the table that is already held must not delete it.
    if (slot != typed)
        delete slot;
    slot = typed;
    return true;
}

template <class T>
void drop(T*& slot)
{
    delete slot;
    slot = nullptr;
}

// The count is cut to 16 bits, so callers keep it at 0xFFFF or below; 0x10000 would become 0.
void append(EshTablePropVal<EshPathCommand>& commands, EshPathCommandTypeEnums type, uint32_t count)
{
    commands.m_table.push_back(EshPathCommand(type, static_cast<uint16_t>(count)));
}
} // namespace

EshGeometryProperties::EshGeometryProperties()
    : EshPropertySet(Block), m_vertices(nullptr), m_segments(nullptr), m_connectionSites(nullptr),
      m_connectionDirections(nullptr), m_handles(nullptr), m_formulas(nullptr), m_inscribe(nullptr)
{
    init();
}

EshGeometryProperties::~EshGeometryProperties()
{
    cleanup();
}

// The table pointers are overwritten without a delete, so on a geometry that holds tables cleanup
// has to run first or they leak.
void EshGeometryProperties::init()
{
    m_geoRect = CsRect<int32_t>(0, 0, 21600, 21600);
    // Path 1 is closed straight lines, as generateImpliedPath reads it.
    m_shapePath = 1;
    m_vertices = nullptr;
    m_segments = nullptr;
    for (int32_t& a : m_adjust)
        a = 0;
    m_connectionSites = nullptr;
    m_connectionDirections = nullptr;
    m_limo = CsPoint<int32_t>(LimoNotSet, LimoNotSet);
    m_handles = nullptr;
    m_formulas = nullptr;
    m_inscribe = nullptr;
    // In id order from 378, so 381 and 382 start off and the other four on.
    static const bool flags[FlagCount] = {true, true, true, false, false, true};
    for (int i = 0; i < FlagCount; ++i)
        m_flags[i] = flags[i];
    m_seventhFlag = false;
}

void EshGeometryProperties::cleanup()
{
    drop(m_vertices);
    drop(m_segments);
    drop(m_connectionSites);
    drop(m_connectionDirections);
    drop(m_handles);
    drop(m_formulas);
    drop(m_inscribe);
}

bool EshGeometryProperties::setSimpleProperty(uint16_t id, uint32_t value)
{
    // The bits are taken as signed: 0xFFFFFFFF is stored as -1, and 0x80000000 in a limo
    // coordinate equals LimoNotSet.
    const int32_t v = static_cast<int32_t>(value);
    if (id >= GeoLeft && id <= GeoBottom)
        m_geoRect[id - GeoLeft] = v;
    else if (id == ShapePath)
        m_shapePath = v;
    else if (id >= AdjustValue && id < AdjustValue + AdjustCount)
        m_adjust[id - AdjustValue] = v;
    else if (id == LimoX || id == LimoY)
        m_limo[id - LimoX] = v;
    else
        return false;
    return true;
}

bool EshGeometryProperties::setComplexProperty(uint16_t id, EshPropVal* value)
{
    switch (id)
    {
    case Vertices:
        return take(m_vertices, value);
    case SegmentInfo:
        return take(m_segments, value);
    case ConnectionSites:
        return take(m_connectionSites, value);
    case ConnectionSiteDirections:
        return take(m_connectionDirections, value);
    case AdjustHandles:
        return take(m_handles, value);
    case Guides:
        return take(m_formulas, value);
    case Inscribe:
        return take(m_inscribe, value);
    default:
        return false;
    }
}

bool EshGeometryProperties::setFlag(uint16_t id, bool value)
{
    if (id < FirstFlag || id >= FirstFlag + FlagCount)
        return false;
    m_flags[id - FirstFlag] = value;
    return true;
}

bool EshGeometryProperties::getFlag(uint16_t id) const
{
    // The range is tested before the array is indexed; an id outside it answers false.
    return id >= FirstFlag && id < FirstFlag + FlagCount && m_flags[id - FirstFlag];
}

EshTablePropVal<EshPathCommand>* EshGeometryProperties::getSegmentsReference()
{
    if (!m_segments)
        addImpliedSegments();
    return m_segments;
}

void EshGeometryProperties::addImpliedSegments()
{
    // Does nothing once segments exist, stored or implied, so replacing the vertices later does
    // not rebuild an implied list. Without vertices even a complex path returns here and does not
    // throw.
    if (m_segments || !m_vertices || m_vertices->size() == 0)
        return;
    if (m_shapePath == ComplexShapePath)
        throw CsException(7007);
    EshTablePropVal<EshPathCommand>* commands = new EshTablePropVal<EshPathCommand>;
    try
    {
        generateImpliedPath(m_vertices->size(), m_shapePath, *commands);
    }
    catch (...)
    {
        // The member is assigned only after the list is complete, so a failure frees the new table
        // and leaves the segments null.
        delete commands;
        throw;
    }
    m_segments = commands;
}

void EshGeometryProperties::generateImpliedPath(uint32_t valueCount, int32_t shapePath,
                                                EshTablePropVal<EshPathCommand>& commands)
{
    commands.m_table.resize(0);
    // Fewer than two values hold no point to start from.
    if (valueCount < 2 || shapePath < 0 || shapePath > 3)
        return;
    // Paths 0 and 1 are lines, 2 and 3 curves; the odd ones are closed.
    const bool curves = shapePath >= 2;
    const bool closed = shapePath == 1 || shapePath == 3;
    uint32_t segments = curves ? (valueCount - 2) / 6 : (valueCount - 2) / 2;
    if (segments > 0xFFFF)
        segments = 0xFFFF; // the most one command can repeat
    commands.m_table.reserve(closed ? 4 : 3);
    append(commands, EshPathCommand_moveTo, 1);
    append(commands, curves ? EshPathCommand_curveTo : EshPathCommand_lineTo, segments);
    if (closed)
        append(commands, EshPathCommand_close, 1);
    append(commands, EshPathCommand_end, 1);
}
