#pragma once
// Version information: the earlier versions saved in the document.
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <memory>
#include <vector>

class WrdVersionInfo : public WrdObject
{
public:
    WrdVersionInfo() {}
    ~WrdVersionInfo() override;

    WrdDateTime dateTime;
    int32_t value = 0;
    CsString text;
    // The entry's bytes as read (its fixed fields and text); value, date and
    // text are laid over them when the entry is written.
    std::vector<unsigned char> storedBytes;
};

class WrdVersionInfoTable : public WrdObject
{
public:
    WrdVersionInfoTable() {}
    ~WrdVersionInfoTable() override;

    void append(WrdVersionInfo* v) { m_versions.emplace_back(v); }
    // 1005 past the end.
    WrdVersionInfo* getVersionInfo(uint32_t i) const;
    uint32_t getNumberOfVersions() const { return static_cast<uint32_t>(m_versions.size()); }
    void clear() { m_versions.clear(); }

    // The 16-bit word that begins the stored record.
    uint16_t header = 0;

private:
    WrdVersionInfoTable(const WrdVersionInfoTable&) = delete;
    WrdVersionInfoTable& operator=(const WrdVersionInfoTable&) = delete;
    std::vector<std::unique_ptr<WrdVersionInfo>> m_versions;
};
