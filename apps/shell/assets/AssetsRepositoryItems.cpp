/*
 * Supplies the items of an album repository and the requests that list and preview them. The root
 * item starts an AssetsGroupContentRequest, which makes one AssetRepositoryItem per asset;
 * AssetPreviewRequest fetches the thumbnail of one such item. Both requests do their work on a
 * later main run loop turn after start, set the response before reporting success, and end in
 * success, failure or cancellation. Objects posted to a run loop or queue hold a strong reference
 * to their request, so it survives until it has reported.
 */
#include "apps/shell/assets/AssetsRepositoryItems.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/assets/AssetsRepository.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "platform/graphics/PgImage.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfImage.h"

#include <cstdio>

const char* const kAssetsRepositoryErrorDomain = "AssetsRepositoryErorrDomain";

namespace {

std::u16string assetsText(const char16_t* key)
{
    // Without a bundle the English key itself is the text.
    return gStowboxResBundle ? gStowboxResBundle->localizedString(key, u"") : std::u16string(key);
}

std::string assetsGroupURI(const pf::PhotoAlbum& group)
{
    // For the ID "AB12" this gives "assetsGroup: AB12", while the manager names the repository
    // "assetsGroup:AB12". The two strings are not interchangeable.
    return "assetsGroup: " + group.persistentID();
}

} // namespace

ZVError assetsRepositoryError(const char16_t* description, const char16_t* reason)
{
    return ZVError::errorWithDomain(kAssetsRepositoryErrorDomain, -1, assetsText(description), assetsText(reason));
}

// The order of initialization matters: the base reads the group before it is moved, and m_name
// reads it from m_group, which must therefore stay declared before m_name.
AssetsGroupRepositoryItem::AssetsGroupRepositoryItem(AssetsRepository* repository, pf::Ref<pf::PhotoAlbum> group)
    : RVRepositoryItem(repository, assetsGroupURI(*group)), m_group(std::move(group)),
      m_name(shell_text::utf16(m_group->name()))
{
}

const std::string& AssetsGroupRepositoryItem::fileUTI() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::string folder = kUTTypeFolder;
    return folder;
}

void AssetsGroupRepositoryItem::setAssetsGroup(const pf::Ref<pf::PhotoAlbum>& group)
{
    if (!group)
        return;
    // A listing already requested keeps the handle it was given; the new one serves later
    // requests.
    m_group = group;
    m_name = shell_text::utf16(group->name());
}

pf::Ref<RVRequest> AssetsGroupRepositoryItem::requestContents(const pf::Ref<RVRequestDelegate>& delegate,
                                                              const pf::Ref<pf::Object>& info)
{
    // The cast is valid because the constructor accepts only an AssetsRepository.
    auto request = pf::make<AssetsGroupContentRequest>(delegate, info, static_cast<AssetsRepository*>(repository()),
                                                       m_group, itemURI());
    request->start();
    return request;
}

std::string AssetsGroupRepositoryItem::groupDescription() const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("<AssetsGroupRepositoryItem: ") + address + "> { assetsGroup = " + m_group->name() + " (" +
           m_group->persistentID() + ") }";
}

// The base takes the URL from the asset before the member initializer moves the pointer away.
AssetRepositoryItem::AssetRepositoryItem(AssetsRepository* repository, pf::Ref<pf::PhotoAsset> asset,
                                         std::string parentURI)
    : RVRepositoryItem(repository, asset->url()), m_asset(std::move(asset)), m_parentURI(std::move(parentURI))
{
}

// The query "id=12&ext=JPG" splits into "id=12" and "ext=JPG" and gives "12.JPG".
std::u16string AssetRepositoryItem::displayNameForURL(const std::string& url)
{
    std::string name;
    for (const std::string& component : pf::PhotoLibrary::queryComponents(url))
    {
        // The dot depends on the text so far, not on the component's position: "id=&ext=JPG" gives
        // "JPG" without a leading dot.
        if (!name.empty())
            name += ".";
        const size_t equals = component.find('=');
        // Only the first "=" separates, so "a=b=c" contributes "b=c".
        name += equals == std::string::npos ? component : component.substr(equals + 1);
    }
    return shell_text::utf16(name);
}

const std::u16string& AssetRepositoryItem::displayName() const
{
    // The returned reference points to this member, which the next call assigns again; a caller
    // that needs the text for longer should copy it.
    m_name = displayNameForURL(itemURI());
    return m_name;
}

const std::string& AssetRepositoryItem::fileUTI() const
{
    return m_asset->typeIdentifier();
}

uint64_t AssetRepositoryItem::fileSize() const
{
    return m_asset->byteSize();
}

double AssetRepositoryItem::fileCreationDate() const
{
    return m_asset->creationDate();
}

pf::ImageRef AssetRepositoryItem::imageForScalingToSize(pf::Size, bool) const
{
    return pf::Image::withBitmap(m_asset->fullImage());
}

// The repository is a raw pointer, so its alive token is taken along and checked before use. A
// null repository gives an empty token, which counts as expired, and the listing then fails.
AssetsGroupContentRequest::AssetsGroupContentRequest(const pf::Ref<RVRequestDelegate>& delegate,
                                                     const pf::Ref<pf::Object>& info, AssetsRepository* repository,
                                                     pf::Ref<pf::PhotoAlbum> group, std::string parentURI)
    : RVRequest(delegate, info), m_repository(repository),
      m_repositoryAlive(repository ? repository->aliveToken() : std::weak_ptr<bool>()), m_group(std::move(group)),
      m_parentURI(std::move(parentURI))
{
}

void AssetsGroupContentRequest::start()
{
    pf::Ref<AssetsGroupContentRequest> self = std::static_pointer_cast<AssetsGroupContentRequest>(shared_from_this());
    pf::RunLoop::main().perform([self] { self->enumerateAssets(); });
}

void AssetsGroupContentRequest::enumerateAssets()
{
    // The request may have ended between start and this turn, and must not report twice.
    if (hasEnded())
        return;
    // The items made below receive m_repository, so the token has to be checked before the loop.
    if (m_repositoryAlive.expired())
    {
        // The album left the library before its listing ran.
        notifyDelegateThatRequestFailedWithError(
            assetsRepositoryError(u"Cannot get directory contents", u"Item is not a directory"));
        return;
    }
    for (const pf::Ref<pf::PhotoAsset>& asset : m_group->assets())
    {
        if (isCanceled())
        {
            notifyDelegateThatRequestCancelled();
            return;
        }
        m_items.push_back(pf::make<AssetRepositoryItem>(m_repository, asset, m_parentURI));
    }
    // Needed besides the check in the loop: with an empty album the loop body never runs.
    if (isCanceled())
    {
        notifyDelegateThatRequestCancelled();
        return;
    }
    auto list = pf::make<RVRepositoryItemList>();
    // Copied, so items() still returns the listing after the response is handed over.
    list->items = m_items;
    setResponse(list);
    notifyDelegateThatRequestSucceeded();
}

AssetPreviewRequest::AssetPreviewRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                         pf::Ref<AssetRepositoryItem> item, pf::Size size,
                                         std::shared_ptr<pf::OperationQueue> queue)
    : RVRequest(delegate, info), m_item(std::move(item)), m_size(size), m_queue(std::move(queue))
{
}

void AssetPreviewRequest::start()
{
    pf::Ref<AssetPreviewRequest> self = std::static_pointer_cast<AssetPreviewRequest>(shared_from_this());
    pf::RunLoop::main().perform([self] { self->doGetPreview(); });
}

void AssetPreviewRequest::doGetPreview()
{
    if (hasEnded())
        return;
    if (isCanceled())
    {
        notifyDelegateThatRequestCancelled();
        return;
    }
    pf::Ref<AssetPreviewRequest> self = std::static_pointer_cast<AssetPreviewRequest>(shared_from_this());
    // Without a queue the thumbnail is made right here, on the main thread.
    if (!m_queue)
    {
        finish(pf::Image::withBitmap(m_item->asset()->thumbnail()));
        return;
    }
    // Decoded off the main thread; the report comes back to it.
    pf::Ref<pf::PhotoAsset> asset = m_item->asset();
    // The flag is shared, so the operation can read it on its own thread without asking the
    // request for its state.
    std::shared_ptr<std::atomic<bool>> wanted = m_wanted;
    m_queue->addOperation([self, asset, wanted](pf::Operation&) {
        // An unwanted preview comes back as a null image. finish tests for cancellation before it
        // tests the image, so this is reported as a cancellation and not as a corrupt file.
        pf::ImageRef image = wanted->load() ? pf::Image::withBitmap(asset->thumbnail()) : nullptr;
        // The delegate is told from finish, so that call has to return to the main run loop.
        pf::RunLoop::main().perform([self, image] { self->finish(image); });
    });
}

// Spares the decoding only if the operation has not yet read the flag. Once past that point it
// still decodes, and finish then discards the image.
void AssetPreviewRequest::cancel()
{
    RVRequest::cancel();
    m_wanted->store(false);
}

void AssetPreviewRequest::finish(const pf::ImageRef& image)
{
    if (hasEnded())
        return;
    // Must stay ahead of the null test, because a cancelled operation delivers null too.
    if (isCanceled())
    {
        notifyDelegateThatRequestCancelled();
        return;
    }
    if (!image)
    {
        notifyDelegateThatRequestFailedWithError(
            assetsRepositoryError(u"Preview Generation Error", u"Cannot open this image. The file may be corrupt."));
        return;
    }
    setResponse(pf::make<RVImageResponse>(image));
    notifyDelegateThatRequestSucceeded();
}
