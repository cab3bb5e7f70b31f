#pragma once
#include <string>

#include "platform/runtime/PfObject.h"

// One row of the completion list: a person's composite name, one of the
// person's e-mail addresses and its label ("work", "home" or "other").
class ContactItem : public pf::Object
{
public:
    ContactItem() = default;
    ContactItem(std::u16string name, std::u16string email, std::u16string emailLabel)
        : m_name(std::move(name)), m_email(std::move(email)), m_emailLabel(std::move(emailLabel))
    {
    }
    const std::u16string& name() const { return m_name; }
    void setName(const std::u16string& n) { m_name = n; }
    const std::u16string& email() const { return m_email; }
    void setEmail(const std::u16string& e) { m_email = e; }
    const std::u16string& emailLabel() const { return m_emailLabel; }
    void setEmailLabel(const std::u16string& l) { m_emailLabel = l; }

private:
    std::u16string m_name;
    std::u16string m_email;
    std::u16string m_emailLabel;
};
