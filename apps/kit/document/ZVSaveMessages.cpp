#include "apps/kit/document/ZVSaveMessages.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "foundation/engine/SaveBeside.h"

#include <cerrno>
#include <cstring>

std::u16string ZVSaveFailureReason(const ORX::SaveFailure& failure)
{
    if (!failure)
        return std::u16string();
    if (failure.step == ORX::SaveFailure::Step::Target)
    {
        const std::string kind = ORX::saveFailureReason(failure); // "a FIFO, not a regular file"
        return ZVFillFormat(ZVSharedLocalizedString(u"It is %@."), std::u16string(kind.begin(), kind.end()));
    }
    switch (failure.error)
    {
    case ENOSPC:
    case EDQUOT: return ZVSharedLocalizedString(u"No space is left on the disk.");
    case EACCES:
    case EPERM: return ZVSharedLocalizedString(u"There is no permission to write in its folder.");
    case EROFS: return ZVSharedLocalizedString(u"The disk is read-only.");
    case ENOENT:
    case ENOTDIR: return ZVSharedLocalizedString(u"Its folder does not exist.");
    case EFBIG: return ZVSharedLocalizedString(u"The file would be larger than the disk allows.");
    default:
    {
        // The system's text, ASCII on this system, as its own sentence.
        const std::string text = std::strerror(failure.error);
        return std::u16string(text.begin(), text.end()) + u".";
    }
    }
}

std::u16string ZVWithSaveFailureReason(const std::u16string& text, const ORX::SaveFailure& failure)
{
    const std::u16string reason = ZVSaveFailureReason(failure);
    if (reason.empty())
        return text;
    // A text that is not a sentence of its own yet ("Can't save file") gets
    // its full stop.
    const bool ended = !text.empty() && (text.back() == u'.' || text.back() == u'?' || text.back() == u'!');
    return text + (ended ? u" " : u". ") + reason;
}
