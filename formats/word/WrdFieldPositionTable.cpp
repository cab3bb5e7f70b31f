/*
 * Stores field characters as heap objects: the table owns its positions and each position owns its
 * descriptor, so deleting and copying run down both levels. Copies are deep: clone() makes a fresh
 * object and fills it through operator=.
 */
#include "formats/word/WrdFieldPositionTable.h"

#include "formats/word/WrdFieldDescriptor.h"
#include "foundation/base/CsException.h"

#include <memory>

WrdFieldPosition::WrdFieldPosition(WrdFieldDescriptor* descriptor) : cp(0), descriptor(descriptor)
{
    if (!descriptor)
        throw CsException(1004);
}

WrdFieldPosition::~WrdFieldPosition()
{
    delete descriptor;
}

// Copies the contents into the descriptor this position already has, so no pointer changes hands.
WrdFieldPosition& WrdFieldPosition::operator=(const WrdFieldPosition& other)
{
    cp = other.cp;
    *descriptor = *other.descriptor;
    return *this;
}

WrdFieldPosition* WrdFieldPosition::clone() const
{
    // Held here until the new position owns it; otherwise a failed allocation would leak the
    // descriptor.
    std::unique_ptr<WrdFieldDescriptor> d(descriptor->clone());
    std::unique_ptr<WrdFieldPosition> copy(new WrdFieldPosition(d.get()));
    d.release();
    *copy = *this;
    return copy.release();
}

WrdFieldPositionTable::~WrdFieldPositionTable()
{
    clear();
}

void WrdFieldPositionTable::clear()
{
    for (uint32_t i = 0; i < m_positions.m_count; ++i)
        delete m_positions.at(i);
    m_positions.resize(0);
}

void WrdFieldPositionTable::append(WrdFieldPosition* position)
{
    // Deletes the position if push_back throws; the caller gives it up either way.
    std::unique_ptr<WrdFieldPosition> held(position);
    m_positions.push_back(position);
    held.release();
}

void WrdFieldPositionTable::insert(WrdFieldPosition* position)
{
    std::unique_ptr<WrdFieldPosition> held(position);
    // Searches from the end and relies on ascending CPs. A new CP 9 in 5, 9, 12 gets index 1,
    // ahead of the equal entry.
    uint32_t at = m_positions.m_count;
    while (at > 0 && m_positions.at(at - 1)->cp >= position->cp)
        --at;
    // Pushing first makes room and is the step that may throw; the shift after it only moves
    // pointers.
    m_positions.push_back(position);
    held.release();
    for (uint32_t i = m_positions.m_count - 1; i > at; --i)
        m_positions.at(i) = m_positions.at(i - 1);
    m_positions.at(at) = position;
}

WrdFieldPositionTable& WrdFieldPositionTable::operator=(const WrdFieldPositionTable& other)
{
    // Without this test clear() would delete the entries about to be cloned.
    if (this == &other)
        return *this;
    textType = other.textType;
    clear();
    for (uint32_t i = 0; i < other.m_positions.m_count; ++i)
        append(other.m_positions.at(i)->clone());
    return *this;
}

WrdFieldPositionTable* WrdFieldPositionTable::clone() const
{
    std::unique_ptr<WrdFieldPositionTable> copy(new WrdFieldPositionTable(textType));
    *copy = *this;
    return copy.release();
}
