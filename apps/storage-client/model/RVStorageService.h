#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

namespace pf {
class Image;
}
struct RVStorageServiceAddress;

// How far a share offers one of its parts.
enum RVSharingOptionLevel : int32_t
{
    RVSharingOptionNone = 0,
    RVSharingOptionOptional = 1,
    RVSharingOptionRequired = 2,
};
// Whether the service protects a share with a password it makes itself.
enum RVSharingPasswordMode : int32_t
{
    RVSharingPasswordNone = 0,
    RVSharingPasswordAuto = 1,
};

// How an account (or a guest) of a storage service shares, read from the
// "share" member of the service's actions. Wrong member types read as the
// empty value; only the exact lower-case words count.
class RVStorageServiceSharingOptions : public pf::Object
{
public:
    RVStorageServiceSharingOptions() = default;
    explicit RVStorageServiceSharingOptions(const pf::Value& json);

    static bool boolValueForKey(const std::u16string& key, const pf::Value& dictionary);
    static RVSharingOptionLevel optionalEnumForKey(const std::u16string& key, const pf::Value& dictionary);
    static std::optional<pf::Value::Array> sharingPrivacyFromJSON(const pf::Value& json);
    static RVSharingPasswordMode sharingPasswordFromJSON(const pf::Value& json);
    static std::optional<pf::Value::Dictionary> recipientsConditionFromJSON(const pf::Value& recipients);

    RVSharingOptionLevel sender = RVSharingOptionNone;
    bool recipientsRequired = false;
    RVSharingOptionLevel recipientsMessage = RVSharingOptionNone;
    RVSharingOptionLevel recipientsInvite = RVSharingOptionNone;
    std::optional<pf::Value::Dictionary> recipientsCondition;
    bool canShareFolders = false;
    RVSharingPasswordMode password = RVSharingPasswordNone;
    std::optional<pf::Value::Array> privacy;
};

// One storage service as the web service describes it: its name and place
// in lists, the sign-in values an account needs, what an account or a guest
// may do, upload restrictions and sharing. A plain value.
class RVStorageService : public pf::Object
{
public:
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

    explicit RVStorageService(std::string serviceID) : m_serviceID(std::move(serviceID)) {}
    const std::string& serviceID() const { return m_serviceID; }

    // Names kept in lower case (ASCII letters; other text unchanged).
    void setRequiredCredentials(std::optional<std::vector<std::string>> names);
    const std::optional<std::vector<std::string>>& requiredCredentials() const { return m_requiredCredentials; }

    bool isExploreAvailable() const { return serviceActions.has_value() || guestActions.has_value(); }
    bool isSharingAvailable() const { return sharingOptions != nullptr || guestSharingOptions != nullptr; }
    bool canPerformAction(const std::string& action) const;
    bool canPerformActionAsGuest(const std::string& action) const;
    // -1, 0 or 1 as this one's position is lower, equal or higher.
    int desiredPositionRelativeTo(const RVStorageService& other) const;
    std::u16string description() const; // "RVStorageService : { name: NAME }"
    // What the request URLs take of the service.
    RVStorageServiceAddress address() const;

    std::u16string name;
    uint32_t desiredPosition = 0;
    std::optional<pf::Value::Dictionary> bannerInfo;
    std::optional<pf::Value::Dictionary> iconInfo;
    // The icon, observable: each observer hears (true) before and (false)
    // after a change.
    const std::shared_ptr<const pf::Image>& icon() const { return m_icon; }
    void setIcon(const std::shared_ptr<const pf::Image>& icon);
    using IconObserver = std::function<void(bool prior)>;
    // A token for removeIconObserver (never 0).
    int addIconObserver(IconObserver observer);
    void removeIconObserver(int token);
    // The banner, observable as the icon is (set once downloaded).
    const pf::Ref<pf::Image>& bannerImage() const { return m_bannerImage; }
    void setBannerImage(const pf::Ref<pf::Image>& banner);
    int addBannerObserver(IconObserver observer);
    void removeBannerObserver(int token);
    // Type identifier (or "*") to the largest size accepted; none when
    // uploads are not restricted.
    std::optional<std::map<std::string, pf::Value>> acceptableUTIsAndSizes;
    std::optional<std::vector<std::string>> serviceActions;
    std::optional<std::vector<std::string>> guestActions;
    std::optional<pf::Value::Dictionary> learnMoreInfo;
    std::string serviceScheme;
    std::string serviceHostName;
    pf::Ref<RVStorageServiceSharingOptions> sharingOptions;
    pf::Ref<RVStorageServiceSharingOptions> guestSharingOptions;
    uint32_t maxItemsOnUpload = 0;
    uint32_t maxShareMessageLength = 0;
    std::optional<pf::Value::Array> metaDataOnUpload;
    std::u16string messageSetup;

private:
    std::string m_serviceID;
    std::optional<std::vector<std::string>> m_requiredCredentials;
    std::shared_ptr<const pf::Image> m_icon;
    std::map<int, IconObserver> m_iconObservers;
    pf::Ref<pf::Image> m_bannerImage;
    std::map<int, IconObserver> m_bannerObservers;
    int m_lastIconObserver = 0;
};

// Action names the client tests.
extern const char* const ServiceAction_DeleteItems;   // "delete"
extern const char* const ServiceAction_AddNewFolders; // "addFolder"
extern const char* const ServiceAction_PreviewFiles;  // "preview"
