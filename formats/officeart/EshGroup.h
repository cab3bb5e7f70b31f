#pragma once
#include <cstdint>

#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshContentProperties.h"
#include "foundation/geometry/CsRect.h"

class EshSpgr;
struct EshTableProperties;

// A group's properties: its content properties, its coordinate space (the
// group record's rectangle) and, for a table, the table flags (property 927
// of the tertiary table).
class EshGroupProperties : public EshContentProperties
{
public:
    enum : uint16_t { Kind = 26 };
    enum : PID
    {
        TablePropertiesId = 0x39F, // tableProperties
    };

    EshGroupProperties(uint16_t kind, EshContentData* owner) : EshContentProperties(kind, owner), m_record(nullptr) {}

    // The coordinate space; all zero while the group has no group record.
    CsRect<int32_t> getCoordBounds() const;
    // Ignored while the group has no group record.
    void setCoordBounds(const CsRect<int32_t>& bounds);
    void setGroupRecord(EshSpgr* record) { m_record = record; }

    bool isTablePropertiesSet() const;
    EshTableProperties getTableProperties() const;
    void setTableProperties(const EshTableProperties& properties);

private:
    EshSpgr* m_record; // owned by the group
};

// A group's locks; no accessors of their own.
class EshGroupLocks : public EshContentLocks
{
public:
    enum : uint16_t { Kind = 27 };

    EshGroupLocks(uint16_t kind, EshContentData* owner) : EshContentLocks(kind, owner) {}
};

// A diagram's properties; no accessors of their own.
class EshDiagram : public EshPropertyGroup
{
public:
    enum : uint16_t { Kind = 28 };

    EshDiagram(uint16_t kind, EshContentData* owner) : EshPropertyGroup(kind, owner) {}
};

// A group of shapes. Its group record (coordinate space) is made by init(),
// which the object factory calls right after construction.
class EshGroup : public EshContentBase, public EshContent
{
public:
    enum : uint16_t { Type = 6 };

    EshGroup();
    ~EshGroup() override;

    bool accept(EshVisitor& visitor) override;

    // Makes the group record (once) and binds it to the group properties.
    virtual void init();

    const EshContentProperties& getContentProperties() const override { return m_properties; }
    EshContentProperties& getContentPropertiesReference() override { return m_properties; }
    const EshContentLocks& getContentLocks() const override { return m_locks; }
    EshContentLocks& getContentLocksReference() override { return m_locks; }

    EshGroupProperties& getGroupProperties() { return m_properties; }
    const EshGroupProperties& getGroupProperties() const { return m_properties; }
    EshDiagram& getDiagram() { return m_diagram; }
    const EshDiagram& getDiagram() const { return m_diagram; }
    // Null until init().
    EshSpgr* getGroupRecord() const { return m_record; }

private:
    EshSpgr* m_record;
    EshGroupProperties m_properties;
    EshGroupLocks m_locks;
    EshDiagram m_diagram;
};
