#pragma once
// The subdocument (workbook) table of a master document.
#include "formats/word/WrdObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class WrdWorkBook : public WrdObject
{
public:
    WrdWorkBook() {}
    WrdWorkBook(const WrdWorkBook& other) = default;
    WrdWorkBook& operator=(const WrdWorkBook& other) = default;
    ~WrdWorkBook() override;
    virtual WrdWorkBook* clone() const { return new WrdWorkBook(*this); }

    int16_t fn = 0;
    uint16_t grfwkb = 0;
    int16_t lvl = 0;
    uint16_t fnpt = 0; // 4 bits stored
    uint16_t fnpd = 0; // 12 bits stored
    int32_t doc = 0;
};

class WrdWorkBookTable : public WrdObject
{
public:
    WrdWorkBookTable() {}
    ~WrdWorkBookTable() override;
    WrdWorkBookTable& operator=(const WrdWorkBookTable& other);
    virtual WrdWorkBookTable* clone() const;

    void append(WrdWorkBook* w) { m_entries.emplace_back(w); }
    // Grows the position list to index + 1 when needed.
    void setCP(uint32_t index, int32_t cp);
    // 1005 past the end.
    int32_t getCP(uint32_t index) const;
    WrdWorkBook* getWorkBook(uint32_t i) const;
    uint32_t getNumberOfWorkBooks() const { return static_cast<uint32_t>(m_entries.size()); }
    uint32_t getNumberOfCPs() const { return static_cast<uint32_t>(m_cps.size()); }
    void clear();

    int32_t lastCP = 0;

private:
    WrdWorkBookTable(const WrdWorkBookTable&) = delete;
    std::vector<int32_t> m_cps;
    std::vector<std::unique_ptr<WrdWorkBook>> m_entries;
};
