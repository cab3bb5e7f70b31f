/*
 * Formats repository items and errors as text lines and prints a request's progress through a
 * delegate. RepoPrinter receives the callbacks, hands items to repoItemLine and errors to
 * repoFailureLine, and records the outcome in two flags. Code that waits for a request can watch
 * ended and then read failed.
 */
#pragma once
// The lines in which the repository verbs (repo, remote) print the reports
// of a request: "began", "progress 0.50", "completed" with what it answered
// (an item, the items of a folder, a URL, a message), "failed DOMAIN CODE
// "reason"" or "cancelled"; a search's batches as "batch N items".
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVRequest.h"
#include "apps/storage-client/server/RVServerRequest.h"
#include "platform/foundation/Utf.h"

#include <cstdio>
#include <string>

inline std::string repoUtf8(const std::u16string& text)
{
    return zvplatform::utf::Utf16ToUtf8(text);
}

inline std::string repoItemLine(const RVRepositoryItem& item)
{
    // The bundle test comes first, so an item that is both a bundle and a directory prints as
    // "bundle".
    const char* kind = item.isDocumentBundle() ? "bundle" : item.isDirectory() ? "folder" : "file";
    // An empty type prints as "-", which keeps the number of fields constant: URI folder 0 "Docs"
    // -
    return item.itemURI() + " " + kind + " " + std::to_string(item.fileSize()) + " \"" + repoUtf8(item.displayName()) +
           "\" " + (item.fileUTI().empty() ? std::string("-") : item.fileUTI());
}

inline std::string repoFailureLine(const ZVError& error)
{
    std::u16string reason;
    if (error.userInfo)
    {
        // The failure reason is preferred and the description is the fallback. With neither, or
        // without userInfo, the line ends in an empty pair of quotes.
        auto it = error.userInfo->find(ZVError::kLocalizedFailureReasonKey);
        if (it == error.userInfo->end())
            it = error.userInfo->find(ZVError::kLocalizedDescriptionKey);
        if (it != error.userInfo->end())
            reason = it->second.string();
    }
    return error.domain + " " + std::to_string(error.code) + " \"" + repoUtf8(reason) + "\"";
}

// Prints every report as it comes.
class RepoPrinter : public RVRequestDelegate
{
public:
    // Answers yes whatever the name, so no report is held back by this check.
    bool responds(const char*) const override { return true; }
    void requestBegan(RVRequest&, const pf::Ref<pf::Object>&) override { std::printf("began\n"); }
    void requestProgressed(RVRequest&, float fraction, const pf::Ref<pf::Object>&) override
    {
        std::printf("progress %.2f\n", double(fraction));
    }
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&) override
    {
        ended = true;
        // The kinds of answer are tried in turn and the first match prints. A null response fails
        // every cast and ends at the plain "completed".
        if (pf::Ref<RVRepositoryItem> item = request.repositoryItemResponse())
            std::printf("completed item %s\n", repoItemLine(*item).c_str());
        else if (auto list = std::dynamic_pointer_cast<RVRepositoryItemList>(request.response()))
        {
            // The count line comes first, followed by one line per entry, so a reader knows how
            // many to expect.
            std::printf("completed %zu items\n", list->items.size());
            for (const auto& entry : list->items)
                std::printf("item %s\n", repoItemLine(*entry).c_str());
        }
        else if (auto url = std::dynamic_pointer_cast<RVURLResponse>(request.response()))
            std::printf("completed url %s\n", url->url.c_str());
        else if (auto text = std::dynamic_pointer_cast<RVTextResponse>(request.response()))
            std::printf("completed message \"%s\"\n", text->text.c_str());
        else
            std::printf("completed\n");
    }
    void requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>&) override
    {
        ended = failed = true;
        std::printf("failed %s\n", repoFailureLine(error).c_str());
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override
    {
        // Cancelling counts as a failure in the flags; only the printed word differs.
        ended = failed = true;
        std::printf("cancelled\n");
    }
    void requestProgressedWithNewItems(RVRequest&, const std::vector<pf::Ref<RVRepositoryItem>>& items,
                                       const pf::Ref<pf::Object>&) override
    {
        // Prints only the size of the batch, and leaves ended alone because the request is still
        // running.
        std::printf("batch %zu items\n", items.size());
    }
    // Set by the completed, failed and cancelled reports. Nothing here resets it, so a printer
    // used for a second request would still show the first one's end.
    bool ended = false;
    bool failed = false;
};
