#include "apps/shell/browser/StorageServiceTableViewCell.h"

#include "apps/storage-client/model/RVStorageService.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfImage.h"

StorageServiceTableViewCell::StorageServiceTableViewCell(pf::TableViewCell::Style style,
                                                         const std::string& reuseIdentifier)
    : pf::TableViewCell(style, reuseIdentifier)
{
}

StorageServiceTableViewCell::~StorageServiceTableViewCell()
{
    dropService();
}

pf::Ref<StorageServiceTableViewCell> StorageServiceTableViewCell::initForStorageService(
    const pf::Ref<RVStorageService>& service, pf::TableViewCell::Style style, const std::string& reuseIdentifier)
{
    pf::Ref<StorageServiceTableViewCell> cell = pf::make<StorageServiceTableViewCell>(style, reuseIdentifier);
    cell->addParts();
    cell->setStorageService(service);
    return cell;
}

void StorageServiceTableViewCell::dropService()
{
    if (m_storageService && m_bannerObserver)
        m_storageService->removeBannerObserver(m_bannerObserver);
    m_bannerObserver = 0;
    m_storageService.reset();
}

void StorageServiceTableViewCell::setStorageService(const pf::Ref<RVStorageService>& service)
{
    dropService();
    m_storageService = service;
    if (!service)
    {
        setBannerImage(nullptr);
        return;
    }
    pf::Weak<StorageServiceTableViewCell> weak =
        std::static_pointer_cast<StorageServiceTableViewCell>(shared_from_this());
    m_bannerObserver = service->addBannerObserver([weak](bool prior) {
        if (prior)
            return;
        if (auto me = weak.lock())
            if (me->m_storageService)
                me->setBannerImage(me->m_storageService->bannerImage());
    });
    setBannerImage(service->bannerImage());
}

void StorageServiceTableViewCell::setBannerImage(const pf::Ref<pf::Image>& banner)
{
    pf::View* area = contentView().superview();
    const pg::Rect R = area ? area->bounds() : contentView().frame();
    if (banner)
    {
        const pg::Rect frame{R.x + 0.15 * R.w, R.y + 6.4, R.w - 2 * 0.15 * R.w, 51.2};
        if (!m_bannerImageView)
        {
            m_bannerImageView = pf::make<pf::ImageView>(banner);
            contentView().addSubview(m_bannerImageView);
        }
        else
            m_bannerImageView->setImage(banner);
        m_bannerImageView->setFrame(frame);
        contentView().setNeedsLayout();
        textLabel().setHidden(true);
        imageView().setHidden(true);
    }
    else
    {
        if (m_bannerImageView)
            m_bannerImageView->removeFromSuperview();
        m_bannerImageView.reset();
        textLabel().setFrame(R);
        textLabel().setText(m_storageService ? m_storageService->name : std::u16string());
        textLabel().setTextAlignment(pf::TextAlignment::Center);
        textLabel().setHidden(false);
        imageView().setHidden(true);
    }
}

void StorageServiceTableViewCell::prepareForReuse()
{
    pf::TableViewCell::prepareForReuse();
    dropService();
    if (m_bannerImageView)
        m_bannerImageView->removeFromSuperview();
    m_bannerImageView.reset();
}
