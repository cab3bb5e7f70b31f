#pragma once
#include <cstdint>

#include "foundation/containers/ChVector.h"

class MfGdiObject;
class MfGdiDeviceContext;

// The objects a metafile creates, by index. The table owns its objects; the
// size never shrinks; entries may be empty.
class MfGdiObjectTable
{
public:
    // The index that asks for the first free entry.
    static constexpr uint32_t kFirstFree = 0xFFFFFFFFu;

    MfGdiObjectTable() : m_entries(10), m_limit(0xFFFFu) {}
    MfGdiObjectTable(const MfGdiObjectTable&) = delete;
    MfGdiObjectTable& operator=(const MfGdiObjectTable&) = delete;
    virtual ~MfGdiObjectTable();

    // Indices at or above the limit are refused (the handle count of the
    // picture); the first-free index is always allowed below it.
    void SetLimit(uint32_t limit) { m_limit = limit; }
    uint32_t Limit() const { return m_limit; }

    // Takes the object (also when it throws). CsException 9007 for an index at
    // or above the limit, or no free entry below it.
    void PutObject(MfGdiObject* object, uint32_t index, uint32_t* outIndex);
    MfGdiObject* GetObject(uint32_t index) const;
    MfGdiObject* GetObjectPointer(uint32_t index) { return GetObject(index); }
    void DeleteObject(uint32_t index);
    void SelectInto(int64_t index, MfGdiDeviceContext& dc) const;
    void Clear();
    uint32_t Size() const { return m_entries.m_count; }
    bool IsEmpty() const { return m_entries.m_count == 0; }

private:
    uint32_t insertPos() const;

    ChVector<MfGdiObject*> m_entries;
    uint32_t m_limit;
};
