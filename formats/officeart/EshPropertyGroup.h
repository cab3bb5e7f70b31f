#pragma once
#include <cstdint>

#include "formats/officeart/EshObject.h"

class CsString;
class EshColor;
class EshContentData;
class EshOpt;
class EshPropVal;

// A typed view on a property table: it names a family of OfficeArt
// properties and reads and writes their entries by id. It owns nothing; the
// object that holds the group (a shape, group, background or the shape
// defaults) owns the table.
//
// Reading a property the table does not hold gives the zero value of its
// type (false, 0, null, RGB 0, 0, 0) and adds nothing to the table; callers
// test presence and use the group's static default when it is absent.
//
// Boolean properties live under pseudo ids: bit j of the Boolean word with
// id B (low six bits 0x3F) is stored as id B - j.
class EshPropertyGroup : public EshObject
{
public:
    typedef uint32_t PID;

    // A group over a bare table.
    EshPropertyGroup(uint16_t kind, EshOpt* table);
    // A group over the primary table of an object's content data.
    EshPropertyGroup(uint16_t kind, EshContentData* owner);
    ~EshPropertyGroup() override;

    // Assigns the whole content data (both tables, shape record and bounds)
    // of the other group's owner to this group's owner. Groups over bare
    // tables copy the table only.
    virtual void copy(const EshPropertyGroup& other);

    EshOpt* getTable() const { return m_table; }
    EshContentData* getOwner() const { return m_owner; }

protected:
    EshPropertyGroup(const EshPropertyGroup&) = delete;
    EshPropertyGroup& operator=(const EshPropertyGroup&) = delete;

    bool isSet(PID id) const;
    bool getBool(PID id) const;
    int32_t getLong(PID id) const;
    uint32_t getBlipIndex(PID id) const;
    // Valid until the next colour read on the same table.
    const EshColor& getColour(PID id) const;
    EshPropVal* getComplex(PID id) const;
    CsString* getString(PID id) const;

    void putBool(PID id, bool value);
    void putLong(PID id, int32_t value);
    void putFixed(PID id, int32_t value);
    void putColour(PID id, const EshColor& value);
    void putBlip(PID id, uint32_t index);
    void takeComplex(PID id, EshPropVal* value);
    void takeString(PID id, CsString* value);
    void remove(PID id);

private:
    EshOpt* m_table;
    EshContentData* m_owner;
};

// Accessor makers of the groups; Name##Id is the property id.
#define ESH_IS(Name) \
    bool is##Name##Set() const { return isSet(Name##Id); }
#define ESH_GET_LONG(Name) \
    int32_t get##Name() const { return getLong(Name##Id); }
#define ESH_GET_BOOL(Name) \
    bool get##Name() const { return getBool(Name##Id); }
#define ESH_GET_COLOR(Name) \
    const EshColor& get##Name() const { return getColour(Name##Id); }
#define ESH_SET_LONG(Name) \
    void set##Name(int32_t value) { putLong(Name##Id, value); }
#define ESH_SET_FIXED(Name) \
    void set##Name(int32_t value) { putFixed(Name##Id, value); }
#define ESH_SET_BOOL(Name) \
    void set##Name(bool value) { putBool(Name##Id, value); }
#define ESH_SET_COLOR(Name) \
    void set##Name(const EshColor& value) { putColour(Name##Id, value); }
#define ESH_SET_BLIP(Name) \
    void set##Name(uint32_t index) { putBlip(Name##Id, index); }
#define ESH_UNSET(Name) \
    void unset##Name() { remove(Name##Id); }
