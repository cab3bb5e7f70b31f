#pragma once
#include "apps/mail/compose/ContactItem.h"
#include "platform/controls/PfTableView.h"

namespace pf {
class Label;
}

// A completion row: the name in bold above the label kind and the address,
// on light grey.
class ContactCell : public pf::TableViewCell
{
public:
    static const char* const kReuseIdentifier; // "AutoCompleteTableCellID"
    // initWithContactItem: the cell with its parts in place.
    static pf::Ref<ContactCell> create(const pf::Ref<ContactItem>& item);
    explicit ContactCell(const pf::Ref<ContactItem>& item);
    const char* className() const override { return "ContactCell"; }
    const pf::Ref<ContactItem>& contact() const { return m_contact; }
    void setContact(const pf::Ref<ContactItem>& item);
    void layoutSubviews() override;

    pf::Label& nameLabel() const { return *m_nameLabel; }
    pf::Label& emailTypeLabel() const { return *m_emailTypeLabel; }
    pf::Label& emailLabel() const { return *m_emailLabel; }

private:
    pf::Ref<ContactItem> m_contact;
    pf::Ref<pf::Label> m_nameLabel, m_emailTypeLabel, m_emailLabel;
    pf::Size m_nameSize, m_emailTypeSize, m_emailSize;
};
