/*
 * Turns the loosely typed values of a mailbox listing into the typed attributes of one attachment
 * record. Numbers and text pass through forgiving readers that fall back to 0 or to no value, and
 * the file name is reduced to one plain name before it is stored. Changes to the stored attributes
 * made here end in markChanged, which tells the owning context, if there is one, that the record
 * must be saved.
 */
#include "apps/shell/attachments/AttachmentsListItem.h"

#include "apps/shell/attachments/AttachmentsStore.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/shell/utils/ISO8601DateFormatter.h"
#include "apps/shell/app/ShellText.h"

namespace {

std::optional<std::u16string> listedText(const pf::Value& v)
{
    if (v.kind() == pf::Value::Kind::String)
        return v.string();
    return std::nullopt;
}

// Numbers the service sends as numbers or as digits; anything else is 0.
int64_t listedInteger(const pf::Value& v)
{
    if (v.kind() == pf::Value::Kind::Integer || v.kind() == pf::Value::Kind::Bool)
        return v.toInt();
    if (v.kind() == pf::Value::Kind::Real)
    {
        // The range is checked before the cast because converting a double outside the integer's
        // range is undefined. NaN fails both comparisons and gives 0, and a fraction is cut off,
        // so 12.9 becomes 12.
        const double d = v.toReal();
        return d > -2147483648.0 && d < 2147483648.0 ? int64_t(d) : 0;
    }
    if (v.kind() == pf::Value::Kind::String)
    {
        int64_t n = 0;
        bool negative = false;
        size_t i = 0;
        const std::u16string& s = v.string();
        if (i < s.size() && s[i] == u'-')
            negative = true, ++i;
        // Reading stops at the first character that is not a digit, so "12kb" gives 12 and "kb"
        // gives 0. It also stops once n reaches 2147483648, which keeps n far from overflowing
        // however long the text is.
        for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9' && n < 2147483648LL; ++i)
            n = n * 10 + (s[i] - u'0');
        return negative ? -n : n;
    }
    return 0;
}

// The stored size and part number are 32-bit.
int64_t listed32(const pf::Value& v)
{
    const int64_t n = listedInteger(v);
    return n >= -2147483648LL && n <= 2147483647LL ? n : 0;
}

} // namespace

std::u16string AttachmentsListItem::plainFileName(const pf::Value& name, const pf::Value& mimeType)
{
    if (name.kind() == pf::Value::Kind::String)
    {
        const std::u16string& n = name.string();
        const bool plain = !n.empty() && n != u"." && n != u".." && n.find_first_of(u"/\\") == std::u16string::npos &&
                           n.find(char16_t(0)) == std::u16string::npos;
        if (plain)
            return n;
    }
    std::u16string out = u"Attachment";
    if (mimeType.kind() == pf::Value::Kind::String)
    {
        const ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
        const std::string type =
            types.preferredTypeForTag(shell_text::utf8(mimeType.string()), kUTTagClassMIMEType);
        const std::string ext = type.empty() ? std::string() : types.preferredTagForType(type, kUTTagClassFilenameExtension);
        // The table's own extensions are plain, but a stray one is not taken.
        if (!ext.empty() && ext.find_first_of("/\\.") == std::string::npos && ext.find('\0') == std::string::npos)
            out += u"." + shell_text::utf16(ext);
    }
    return out;
}

void AttachmentsListItem::setIsLocal(bool local)
{
    if (local == isLocalProperty.get())
        return;
    isLocalProperty.set(local);
    markChanged();
}

void AttachmentsListItem::markChanged()
{
    if (m_context)
        m_context->objectChanged(*this);
}

void AttachmentsListItem::setRvMailboxAttachment(const pf::Ref<RVMailboxAttachment>& attachment)
{
    // A null attachment ends here with the attributes untouched, which is how a downloaded record
    // lets go of its mailbox attachment and keeps its name, size and date.
    m_attachment.reset();
    if (!attachment)
        return;
    m_attachment = attachment;
    const RVMailboxAttachment& a = *attachment;
    size = listed32(a.valueForKey(attachmentSize));
    owner = listedText(a.valueForKey(attachmentOwner));
    uri = listedText(a.valueForKey(attachmentURI));
    mimeTypeString = listedText(a.valueForKey(attachmentMimeType));
    fileName = plainFileName(a.valueForKey(attachmentFileName), a.valueForKey(attachmentMimeType));
    const std::optional<std::u16string> listedSubject = listedText(a.valueForKey(attachmentSubject));
    // An empty or missing subject leaves the one already held.
    if (listedSubject && !listedSubject->empty())
        subject = listedSubject;
    author = listedText(a.valueForKey(attachmentAuthor));
    // The property is set directly, not through setIsLocal, because markChanged follows once at
    // the end for all the attributes.
    if (isLocalProperty.get())
        isLocalProperty.set(false);
    const std::optional<std::u16string> created = listedText(a.valueForKey(attachmentDateOfCreation));
    date = created ? ISO8601DateFormatter::dateFromISO8601DateString(*created) : std::nullopt;
    mailID = listed32(a.valueForKey(attachmentMailID));
    setIsSelected(false);
    markChanged();
}

std::string AttachmentsListItem::attachmentUTI() const
{
    if (!mimeTypeString)
        return std::string();
    return ZVUniversalTypes::sharedTypes().preferredTypeForTag(shell_text::utf8(*mimeTypeString),
                                                               kUTTagClassMIMEType);
}

std::u16string AttachmentsListItem::authorOrOwner() const
{
    if (author)
        return *author;
    return owner ? *owner : std::u16string();
}
