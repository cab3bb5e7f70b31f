/*
 * Turns one entry of the mailbox list into an attachment whose info uses the program's own keys.
 * attachmentFromListEntry renames the members it knows, and valueForKey and uri read them back
 * from that info.
 */
#include "apps/mail/mailbox/RVMailboxAttachment.h"

const char16_t* const attachmentDateOfCreation = u"attachmentDateOfCreation";
const char16_t* const attachmentSubject = u"attachmentSubject";
const char16_t* const attachmentFileName = u"attachmentFileName";
const char16_t* const attachmentOwner = u"attachmentOwner";
const char16_t* const attachmentAuthor = u"attachmentAuthor";
const char16_t* const attachmentMailID = u"attachmentMailID";
const char16_t* const attachmentMimeType = u"attachmentMimeType";
const char16_t* const attachmentURI = u"attachmentURI";
const char16_t* const attachmentSize = u"attachmentSize";

pf::Ref<RVMailboxAttachment> RVMailboxAttachment::attachmentFromListEntry(const pf::Value& entry)
{
    // Pairs each member name with the address of its key constant. An entry with "name", "part"
    // and "x" gives info under attachmentFileName and attachmentMailID, and "x" is dropped.
    static const std::pair<const char16_t*, const char16_t* const*> kMembers[] = {
        {u"created", &attachmentDateOfCreation}, {u"description", &attachmentSubject},
        {u"name", &attachmentFileName},          {u"owner", &attachmentOwner},
        {u"author", &attachmentAuthor},          {u"part", &attachmentMailID},
        {u"type", &attachmentMimeType},          {u"uri", &attachmentURI},
        {u"size", &attachmentSize},
    };
    pf::Value::Dictionary info;
    const pf::Value::Dictionary& object = entry.dictionary();
    for (const auto& member : kMembers)
    {
        auto it = object.find(member.first);
        // A missing member gets no entry in the info, and its value is copied unchecked, whatever
        // its type.
        if (it != object.end())
            info[*member.second] = it->second;
    }
    return pf::make<RVMailboxAttachment>(std::move(info));
}

const pf::Value& RVMailboxAttachment::valueForKey(const char16_t* key) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const pf::Value kNone;
    auto it = m_info.find(key);
    return it == m_info.end() ? kNone : it->second;
}

std::u16string RVMailboxAttachment::uri() const
{
    return valueForKey(attachmentURI).string();
}
