/*
 * Declares a sort record that owns its key strings and cannot be copied, and a settings object
 * that can be assigned from another.
 */
#pragma once
// The last sort of a sheet: the SORT record and the per-sheet settings.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "formats/storage/OcText.h"

class XlString;

class XlSort : public XlRecord
{
public:
    XlSort();
    explicit XlSort(XlHeader& header);
    ~XlSort() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setKey1String(XlString* s);
    void setKey2String(XlString* s);
    void setKey3String(XlString* s);
    unsigned short getPersistLength() const;
    uint16_t getOptions() const;
    void setOptions(uint16_t w);

    uint8_t byColumns;
    uint8_t key1Descending;
    uint8_t key2Descending;
    uint8_t key3Descending;
    uint8_t caseSensitive;
    uint8_t customOrder; // bits 5-9
    uint8_t alternateMethod;
    // Zeroed by both constructors and not updated by the key setters.
    uint8_t keyLength[3];
    // Owned; null where a key is absent. The same string must not sit in two slots, as the
    // destructor deletes each slot.
    XlString* keys[3];

private:
    XlSort(const XlSort&) = delete;
    XlSort& operator=(const XlSort&) = delete;
};

class XlSortInfo : public XlObject
{
public:
    // The byte fields have no initial values of their own, so a field added here must also be
    // reset in setDefault.
    XlSortInfo() { setDefault(); }
    ~XlSortInfo() override {}

    void setDefault();
    bool isDefault() const;
    XlSortInfo& operator=(const XlSortInfo& other);

    uint8_t byColumns;
    uint8_t key1Descending;
    uint8_t key2Descending;
    uint8_t key3Descending;
    uint8_t caseSensitive;
    uint8_t alternateMethod;
    uint8_t customOrder;
    OcText key1;
    OcText key2;
    OcText key3;

private:
    XlSortInfo(const XlSortInfo&) = delete;
};
