#pragma once
#include <string>

#include "platform/controls/PfTableView.h"

namespace pf {
class Image;
class ImageView;
}
class RVStorageService;

// A row of the storage service chooser: the service's banner over 70 % of
// the row, centred, or its name centred until the banner arrives (the row
// follows the service's banner without a reload).
class StorageServiceTableViewCell : public pf::TableViewCell
{
public:
    StorageServiceTableViewCell(pf::TableViewCell::Style style, const std::string& reuseIdentifier);
    ~StorageServiceTableViewCell() override;
    const char* className() const override { return "StorageServiceTableViewCell"; }
    static pf::Ref<StorageServiceTableViewCell> initForStorageService(const pf::Ref<RVStorageService>& service,
                                                                      pf::TableViewCell::Style style,
                                                                      const std::string& reuseIdentifier);

    const pf::Ref<RVStorageService>& storageService() const { return m_storageService; }
    // Observes the service's banner and shows the current one.
    void setStorageService(const pf::Ref<RVStorageService>& service);
    void setBannerImage(const pf::Ref<pf::Image>& banner);
    pf::ImageView* bannerImageView() const { return m_bannerImageView.get(); }
    // Lets go of the service and its banner.
    void prepareForReuse() override;

private:
    void dropService();

    pf::Ref<RVStorageService> m_storageService;
    pf::Ref<pf::ImageView> m_bannerImageView;
    int m_bannerObserver = 0;
};
