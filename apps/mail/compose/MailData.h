#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"

// One header row of a mail: its label, its text, whether it is enabled,
// hidden or an address row, and a tag.
class MailCellData : public pf::Object
{
public:
    MailCellData() = default;
    explicit MailCellData(const std::u16string& dataType, const std::u16string& dataValue = std::u16string())
        : m_dataType(dataType), m_dataValue(dataValue)
    {
    }
    const std::u16string& dataType() const { return m_dataType; }
    void setDataType(const std::u16string& t) { m_dataType = t; }
    const std::u16string& dataValue() const { return m_dataValue; }
    void setDataValue(const std::u16string& v) { m_dataValue = v; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool e) { m_enabled = e; }
    bool hidden() const { return m_hidden; }
    void setHidden(bool h) { m_hidden = h; }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    bool isAddressField() const { return m_isAddressField; }
    void setIsAddressField(bool a) { m_isAddressField = a; }

private:
    std::u16string m_dataType;
    std::u16string m_dataValue;
    bool m_enabled = true;
    bool m_hidden = false;
    int m_tag = 0;
    bool m_isAddressField = false;
};

// The headers of a mail as labelled rows: To, CC, Bcc (folded away at
// first), "CC/Bcc, From:", Subject and Message, for a composer built from a
// table.
class MailData : public pf::Object
{
public:
    MailData(const std::u16string& sender = std::u16string(), const std::u16string& subject = std::u16string(),
             const std::u16string& attachmentPath = std::u16string());
    const std::vector<pf::Ref<MailCellData>>& mailHeader() const { return m_mailHeader; }

    void collapse();
    void expand();
    MailCellData& getFromHeader() const { return *m_mailHeader[3]; }
    // Null for an index out of range.
    MailCellData* getHeaderAtIndex(size_t index) const;
    size_t headerCount() const { return m_mailHeader.size(); }
    size_t visibleHeaderCount() const;
    // The n-th row that is not hidden (null past the last).
    MailCellData* getVisibleHeaderAtIndex(size_t index) const;
    // The first row labelled so gets the text.
    void updateDataForField(const std::u16string& text, const std::u16string& label);
    // Every row with the tag gets the text.
    void setDataForTag(const std::u16string& text, int tag);
    std::optional<std::u16string> getDataForTag(int tag) const;

private:
    std::vector<pf::Ref<MailCellData>> m_mailHeader;
};
