/*
 * Builds six header rows in a fixed order and finds them again by position, by visible position,
 * by label or by tag. Folding only hides the CC and Bcc rows and relabels the sender row, so
 * positions stay the same.
 */
#include "apps/mail/compose/MailData.h"

#include "apps/mail/compose/EmailAddressEntry.h"

MailData::MailData(const std::u16string& sender, const std::u16string& subject, const std::u16string& attachmentPath)
{
    struct Row
    {
        const char16_t* label;
        std::u16string text;
        int tag;
        bool address, hidden, enabled;
    };
    // collapse() and expand() reach rows 1, 2 and 3 by position, so a new row must not shift them.
    // Tags differ from positions: the sender is row 3 with tag 7.
    const Row rows[] = {
        {u"To:", u"", 1, true, false, true},
        {u"CC:", u"", 2, true, true, true},
        {u"Bcc:", u"", 3, true, true, true},
        {u"CC/Bcc, From:", sender, 7, true, false, false},
        {u"Subject:", subject, 5, false, false, true},
        {u"Message:", compose_entry::format(u"{%@}", attachmentPath), 6, false, false, true},
    };
    for (const Row& r : rows)
    {
        auto cell = pf::make<MailCellData>(r.label, r.text);
        cell->setTag(r.tag);
        cell->setIsAddressField(r.address);
        cell->setHidden(r.hidden);
        cell->setEnabled(r.enabled);
        m_mailHeader.push_back(cell);
    }
}

void MailData::collapse()
{
    m_mailHeader[3]->setDataType(u"CC/Bcc, From:");
    m_mailHeader[3]->setEnabled(false);
    m_mailHeader[1]->setHidden(true);
    m_mailHeader[2]->setHidden(true);
}

void MailData::expand()
{
    m_mailHeader[3]->setDataType(u"From:");
    m_mailHeader[3]->setEnabled(true);
    m_mailHeader[1]->setHidden(false);
    m_mailHeader[2]->setHidden(false);
}

MailCellData* MailData::getHeaderAtIndex(size_t index) const
{
    return index < m_mailHeader.size() ? m_mailHeader[index].get() : nullptr;
}

size_t MailData::visibleHeaderCount() const
{
    size_t n = 0;
    for (const auto& c : m_mailHeader)
        n += c->hidden() ? 0 : 1;
    return n;
}

MailCellData* MailData::getVisibleHeaderAtIndex(size_t index) const
{
    // The index drops only on visible rows. Folded, index 1 passes To, skips CC and Bcc and
    // returns the sender row; index 4 gives null.
    for (const auto& c : m_mailHeader)
        if (!c->hidden() && index-- == 0)
            return c.get();
    return nullptr;
}

void MailData::updateDataForField(const std::u16string& text, const std::u16string& label)
{
    // Compares the current label, so "From:" finds the sender row after expand() but not after
    // collapse().
    for (const auto& c : m_mailHeader)
        if (c->dataType() == label)
        {
            c->setDataValue(text);
            return;
        }
}

void MailData::setDataForTag(const std::u16string& text, int tag)
{
    for (const auto& c : m_mailHeader)
        if (c->tag() == tag)
            c->setDataValue(text);
}

std::optional<std::u16string> MailData::getDataForTag(int tag) const
{
    for (const auto& c : m_mailHeader)
        if (c->tag() == tag)
            return c->dataValue();
    // Tells an unknown tag from a row with empty text.
    return std::nullopt;
}
