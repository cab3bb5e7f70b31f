// Fuzz target: the attachments mailbox's list answer, read as the mailbox
// client reads it: newline-separated JSON values, then the entries between
// "start" and "end". Seeds: a list, a list without start, an error line,
// wrong member types, bytes that are not UTF-8.
#include "apps/mail/mailbox/RVMailboxRepository.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<pf::Value> objects;
    if (!RVMailboxObjectsFromData(data, size, objects))
    {
        if (!objects.empty())
            std::abort();
        return 0;
    }
    std::vector<pf::Ref<RVMailboxAttachment>> attachments;
    const bool started = RVMailboxAttachmentsFromObjects(objects, attachments);
    if (!started && !attachments.empty())
        std::abort();
    if (attachments.size() > objects.size())
        std::abort();
    for (const pf::Ref<RVMailboxAttachment>& a : attachments)
    {
        if (a->info().size() > 9)
            std::abort();
        (void)a->uri();
    }
    return 0;
}
