#pragma once
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

// The keys of an attachment's info; each text equals its name.
extern const char16_t* const attachmentDateOfCreation; // "created"
extern const char16_t* const attachmentSubject;        // "description"
extern const char16_t* const attachmentFileName;       // "name"
extern const char16_t* const attachmentOwner;          // "owner"
extern const char16_t* const attachmentAuthor;         // "author"
extern const char16_t* const attachmentMailID;         // "part"
extern const char16_t* const attachmentMimeType;       // "type"
extern const char16_t* const attachmentURI;            // "uri"
extern const char16_t* const attachmentSize;           // "size"

// One attachment waiting in the mailbox: the members of its list entry
// that the service sent, under the keys above, as the JSON reader gave them.
// The file name is data only: whoever stores the bytes makes it one plain
// path component first.
class RVMailboxAttachment : public pf::Object
{
public:
    explicit RVMailboxAttachment(pf::Value::Dictionary info) : m_info(std::move(info)) {}
    // The info of a list entry (members outside the table are left out).
    static pf::Ref<RVMailboxAttachment> attachmentFromListEntry(const pf::Value& entry);
    const pf::Value::Dictionary& info() const { return m_info; }
    // The value under a key; null when absent.
    const pf::Value& valueForKey(const char16_t* key) const;
    // The "uri" member as text ("" when it is not text).
    std::u16string uri() const;

private:
    pf::Value::Dictionary m_info;
};
