#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "net/PngImage.h"
#include "services/CrossPromoFiles.h"

namespace platform {
class Image;
class Button;
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// One entry of a promotion catalogue.
struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;
    void Print(const std::string& logPrefix) const;
};

// A promotion catalogue: its version and its entries in order.
struct CrossPromoDescriptor {
    int Version = 0;
    int AppsCount = 0;
    std::vector<AppItem> Items;
    void Print(const std::string& logPrefix) const;
};

// A promotion panel: shows the icon of one of the studio's other games, picked at random from a
// downloaded catalogue, and opens its store page when tapped. The catalogue and the icons are
// cached in the persistent data folder, so the panel shows at once at the next launch while a newer
// catalogue is fetched once per run. Everything from the network is checked before it reaches the
// cache: descriptors are parsed within size and nesting limits, icons must be http or https
// addresses and whole PNGs, and every file is replaced whole or not at all.
//
// The four panels differ only in their file names, log prefix and field names; each is a subclass.
class CrossPromotionHandler : public platform::Component {
  public:
    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_IOS = "-iOS";
    static constexpr const char* KEY_ANDROID = "-Android";
    // The game's own store identifier: the panel never promotes the game itself.
    static constexpr const char* kOwnPackageId = "com.campusyears.game";

    bool logOn = false;
    std::string configFileUrl;
    // The store's web host; a game's page is <storeHost>/store/apps/details?id=<package id>.
    std::string storeHost = "https://apps.store.example";
    platform::Image* PromoImage = nullptr;
    platform::Button* PlayBtn = nullptr;

    std::optional<CrossPromoDescriptor> _currentDesc;
    int randomNumberofApps = 0;
    std::string id;
    // The icon put into PromoImage (through the engine's runtime pictures, under
    // RuntimePictureName()).
    std::optional<platform::PngImage> promoSprite;
    std::string RuntimePictureName() const;

    void Start() override;

    void loadConfig();
    void checkForUpdates();
    // Null (and one log line) when the text is not a catalogue within the limits.
    std::optional<CrossPromoDescriptor> parseResponse(const std::string& json, const char* failureMessage);
    std::function<void()> getBtnAction(const std::string& packageId) const;
    std::string StoreAddress(const std::string& packageId) const;

    platform::Routine DownloadJsonDescriptor();
    platform::Routine updateUI(bool forceReplace);
    // The routine run on a downloaded descriptor (each panel names it its own way).
    platform::Routine UpdateFromDownload(std::string responseJson);

    enum class ImageResult { Stored, TransportFailed, NotAPicture };
    platform::Task<ImageResult> downloadImage(int index, CrossPromoDescriptor desc);

  protected:
    virtual CrossPromoFiles Files() const = 0;
    virtual const char* LogPrefix() const = 0;
    // Per panel type, for the run: whether the server was asked.
    virtual bool& UpdatesChecked() = 0;
    virtual platform::SceneObject* CloseButton() const = 0;

    template <class T>
    static void DescribeCommon(platform::TypeBuilder<T>& t);

  private:
    // The player's data folder, where the panel keeps its cache.
    const std::filesystem::path& DataFolder() const;
    void Info(const std::string& text) const;
    void Error(const std::string& text) const;
    void ShowPanel(bool shown);
    void ShowIcon();

    platform::Event<>::ListenerId clickAction_ = 0;
    bool hasClickAction_ = false;
};

}  // namespace game
