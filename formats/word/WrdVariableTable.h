#pragma once
// Document variables: named values stored with the document.
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <memory>
#include <vector>

class WrdVariable : public WrdObject
{
public:
    WrdVariable() {}
    WrdVariable(const WrdVariable& other) = default;
    WrdVariable& operator=(const WrdVariable& other) = default;
    ~WrdVariable() override;
    virtual WrdVariable* clone() const { return new WrdVariable(*this); }
    void clear();

    CsString name;
    CsString value;
    uint16_t extra1 = 0;
    uint16_t extra2 = 0;
};

class WrdVariableTable : public WrdObject
{
public:
    WrdVariableTable() {}
    ~WrdVariableTable() override;
    // A copy holding copies of the variables.
    virtual WrdVariableTable* clone() const;

    void append(WrdVariable* v) { m_variables.emplace_back(v); }
    // 1005 past the end.
    const WrdVariable& getVariable(uint32_t i) const;
    WrdVariable& getVariableReference(uint32_t i);
    uint32_t getNumberOfVariables() const { return static_cast<uint32_t>(m_variables.size()); }
    void clear() { m_variables.clear(); }

private:
    WrdVariableTable(const WrdVariableTable&) = delete;
    WrdVariableTable& operator=(const WrdVariableTable&) = delete;
    std::vector<std::unique_ptr<WrdVariable>> m_variables;
};
