/*
 * Declares the manager record with its result ranges and the scenario record with its strings and
 * per-cell lists. Both own raw pointers, which is why neither can be copied.
 */
#pragma once
// What-if scenarios of a sheet: SCENMAN and the SCENARIO records after it.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlRef;
class XlString;

class XlScenMan : public XlRecord
{
public:
    explicit XlScenMan(XlHeader& header)
        : XlRecord(header), scenarioCount(0), currentScenario(0), shownScenario(0), resultAreaCount(0), resultAreas(10)
    {
    }
    // The deletion itself is in the .cpp, where XlRef is a complete type and its destructor can
    // run.
    ~XlScenMan() override { clearResultAreas(); }
    bool accept(XlDataModelVisitor& visitor) override;

    // Null throws 1003; past the count 1005.
    void appendResultArea(XlRef* r);
    XlRef* getResultArea(unsigned long i);
    void clearResultAreas();

    uint16_t scenarioCount;
    uint16_t currentScenario;
    int16_t shownScenario;
    // Separate from the list's own count: appendResultArea does not raise it, and getResultArea
    // checks its index against the list.
    uint16_t resultAreaCount;
    ChVector<XlRef*> resultAreas;

private:
    // A copy would hold the same range pointers, and both destructors would delete them.
    XlScenMan(const XlScenMan&) = delete;
    XlScenMan& operator=(const XlScenMan&) = delete;
};

class XlScenario : public XlRecord
{
public:
    explicit XlScenario(XlHeader& header)
        : XlRecord(header), cellCount(0), locked(0), hidden(0), nameLength(0), commentLength(0), userLength(0),
          name(nullptr), comment(nullptr), user(nullptr), changingCells(10), cellValues(10), cellFormats(10)
    {
    }
    ~XlScenario() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setNameString(XlString* s);
    void setCommentString(XlString* s);
    void setUserString(XlString* s);
    // Null throws 1003; past the count 1005.
    void appendCellValue(XlString* s);
    XlString* getCellValue(unsigned long i) const;
    void clearCells();

    int16_t cellCount;
    uint8_t locked;
    uint8_t hidden;
    uint8_t nameLength;
    uint8_t commentLength;
    uint8_t userLength;
    // Owned, like the two strings below, and null until set; replace them through the setters,
    // which delete the old one.
    XlString* name;
    XlString* comment;
    XlString* user;
    // Two entries per cell, so cell k has its row at 2k and its column at 2k + 1: the third cell
    // uses entries 4 and 5.
    ChVector<uint16_t> changingCells; // row, column per cell
    ChVector<XlString*> cellValues;
    ChVector<uint16_t> cellFormats;

private:
    XlScenario(const XlScenario&) = delete;
    XlScenario& operator=(const XlScenario&) = delete;
};

// SCENMAN then its SCENARIO records.
class XlScenarioTable : public XlCollection
{
};
