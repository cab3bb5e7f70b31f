#pragma once
#include <cstdint>

class WrdListFormat;
class WrdListFormatOverride;
class WrdListFormatOverrideTable;
class WrdListFormatTable;
class WrdListLevelFormat;

namespace ORX {
namespace SCEngine {

// Carries one new Word list definition from its creator into a table.
class SC_ListFormat
{
public:
    explicit SC_ListFormat(WrdListFormat* format) : m_format(format) {}
    virtual ~SC_ListFormat();
    SC_ListFormat(const SC_ListFormat&) = delete;
    SC_ListFormat& operator=(const SC_ListFormat&) = delete;
    WrdListFormat* getVeltrixObject() const { return m_format; }
    // Hands the Word object over; the wrapper no longer deletes it.
    WrdListFormat* release();

private:
    WrdListFormat* m_format;
};

// Carries one new Word list instance from its creator into a table.
class SC_ListFormatOverride
{
public:
    explicit SC_ListFormatOverride(WrdListFormatOverride* entry) : m_override(entry) {}
    virtual ~SC_ListFormatOverride();
    SC_ListFormatOverride(const SC_ListFormatOverride&) = delete;
    SC_ListFormatOverride& operator=(const SC_ListFormatOverride&) = delete;
    WrdListFormatOverride* getVeltrixObject() const { return m_override; }
    WrdListFormatOverride* release();

private:
    WrdListFormatOverride* m_override;
};

// The document's list definitions.
class SC_ListFormatTable
{
public:
    SC_ListFormatTable();
    ~SC_ListFormatTable();
    SC_ListFormatTable(const SC_ListFormatTable&) = delete;
    SC_ListFormatTable& operator=(const SC_ListFormatTable&) = delete;

    WrdListFormatTable* getVeltrixObject() { return m_table; }
    const WrdListFormatTable* getVeltrixObject() const { return m_table; }
    // Takes ownership, deleting the table held before.
    void setSchemaPointer(WrdListFormatTable* table);

    uint32_t Count() const;
    bool IsEmpty() const { return Count() == 0; }
    // Move the Word definition into the table and delete the wrapper.
    void Append(SC_ListFormat* format);
    void Insert(uint32_t position, SC_ListFormat* format);
    bool isUnique(int32_t id) const;
    // A list id no definition uses: the first free one after the largest in
    // use, wrapping past 0x7FFFFFFF to the smallest free one (reproducible).
    int32_t GenerateUniqueID() const;

private:
    WrdListFormatTable* m_table;
};

// The document's list instances.
class SC_ListOverrides
{
public:
    SC_ListOverrides();
    ~SC_ListOverrides();
    SC_ListOverrides(const SC_ListOverrides&) = delete;
    SC_ListOverrides& operator=(const SC_ListOverrides&) = delete;

    WrdListFormatOverrideTable* getVeltrixObject() { return m_table; }
    const WrdListFormatOverrideTable* getVeltrixObject() const { return m_table; }
    void setSchemaPointer(WrdListFormatOverrideTable* table);

    uint32_t Count() const;
    bool IsEmpty() const { return Count() == 0; }
    // Moves the Word override to the end (its list index is the new count)
    // and deletes the wrapper.
    void Append(SC_ListFormatOverride* entry);
    // CsException(21504) unless 1 <= index <= Count().
    void validateIndex(uint32_t index) const;
    // The 0-based position of the first override with that list id; 0xFFFF when none.
    uint16_t IndexFromID(int32_t id) const;

private:
    WrdListFormatOverrideTable* m_table;
};

// The document's lists: what layout, numbering and resolution ask about a
// list level. List indexes are 1-based; every query checks its index and
// throws CsException(21504) for one that names no list instance.
class SC_ListData
{
public:
    SC_ListData() {}
    SC_ListData(const SC_ListData&) = delete;
    SC_ListData& operator=(const SC_ListData&) = delete;
    ~SC_ListData();

    SC_ListFormatTable& FormatTable() { return m_formats; }
    const SC_ListFormatTable& FormatTable() const { return m_formats; }
    SC_ListOverrides& Overrides() { return m_overrides; }
    const SC_ListOverrides& Overrides() const { return m_overrides; }

    bool HasLevel(uint32_t list, uint32_t level) const;
    bool IsNumbered(uint32_t list, uint32_t level) const;
    // The level's format (its number text and the character properties its
    // number or bullet is drawn with); null when the list has no such level.
    // Raises 21504 as HasLevel does.
    const WrdListLevelFormat* GetLevelFormat(uint32_t list, uint32_t level) const;
    int16_t GetLeadingIndent(uint32_t list, uint32_t level) const;
    int16_t GetFirstLineLeadingIndent(uint32_t list, uint32_t level) const;

private:
    SC_ListFormatTable m_formats;
    SC_ListOverrides m_overrides;
};

} // namespace SCEngine
} // namespace ORX
