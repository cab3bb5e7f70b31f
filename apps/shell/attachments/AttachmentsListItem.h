#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "apps/mail/mailbox/RVMailboxAttachment.h"
#include "platform/runtime/PfObject.h"

class AttachmentsManagedObjectContext;

// The stored record of one attachment of the mailbox: filled from a listing,
// marked downloaded once its file is in the attachments folder. Its
// attributes are the columns of the store's "AttachmentsListItem" table; the
// selection and the mailbox attachment it came from live only in memory.
// isLocal and isSelected are observable (the list's cell redraws on them).
class AttachmentsListItem : public pf::Object
{
public:
    std::optional<std::u16string> fileName, subject, author, owner, mimeTypeString, uri;
    std::optional<double> date; // seconds since 1970
    std::optional<int64_t> size, mailID;

    pf::Observable<bool> isLocalProperty{false};
    pf::Observable<bool> isSelectedProperty{false};

    bool isLocal() const { return isLocalProperty.get(); }
    void setIsLocal(bool local);
    bool isSelected() const { return isSelectedProperty.get(); }
    void setIsSelected(bool selected)
    {
        if (selected != isSelectedProperty.get())
            isSelectedProperty.set(selected);
    }

    // Drops the attachment held so far; a non-null one is held and its info
    // copied into the attributes (the name made one plain file name).
    void setRvMailboxAttachment(const pf::Ref<RVMailboxAttachment>& attachment);
    const pf::Ref<RVMailboxAttachment>& rvMailboxAttachment() const { return m_attachment; }
    // The preferred type identifier of the MIME type; empty when unknown.
    std::string attachmentUTI() const;
    // author, or owner where the author is missing.
    std::u16string authorOrOwner() const;

    // The attributes changed since the last save are written at the next.
    void markChanged();
    // The row of the record in the store (0 before its first save).
    int64_t rowId() const { return m_rowId; }
    AttachmentsManagedObjectContext* managedObjectContext() const { return m_context; }
    bool isDeleted() const { return m_deleted; }

    // A name that can stand as one file name inside the attachments folder:
    // the listed name unless it is empty, "." or "..", or holds "/", "\" or
    // NUL; then "Attachment" with the MIME type's extension.
    static std::u16string plainFileName(const pf::Value& name, const pf::Value& mimeType);

private:
    friend class AttachmentsManagedObjectContext;
    pf::Ref<RVMailboxAttachment> m_attachment;
    AttachmentsManagedObjectContext* m_context = nullptr;
    int64_t m_rowId = 0;
    bool m_deleted = false;
};
