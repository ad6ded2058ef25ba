#include "services/CrossPromotionHandler.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "device/AddressOpener.h"
#include "device/DeviceInfo.h"
#include "net/Download.h"
#include "net/JsonLimits.h"
#include "net/UrlEncode.h"
#include "render/RuntimePictures.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace game {

namespace {

// A catalogue is a few entries; anything far larger or deeper is not one.
constexpr platform::JsonLimits kDescriptorLimits{std::size_t{64} << 10, 8};

std::optional<AppItem> parseItem(const nlohmann::json& node) {
    if (!node.is_object()) return std::nullopt;
    AppItem item;
    for (auto [key, out] : {std::pair{"AppTitle", &item.AppTitle}, std::pair{"IconUrl", &item.IconUrl},
                            std::pair{"Id", &item.Id}}) {
        const auto it = node.find(key);
        if (it == node.end() || !it->is_string()) return std::nullopt;
        *out = it->get<std::string>();
    }
    return item;
}

}  // namespace

const std::filesystem::path& CrossPromotionHandler::DataFolder() const {
    return engine().device().persistentDataPath();
}

void AppItem::Print(const std::string& logPrefix) const {
    platform::Log::Info(logPrefix + "Title: " + AppTitle + ", icon url: " + IconUrl + ", id: " + Id);
}

void CrossPromoDescriptor::Print(const std::string& logPrefix) const {
    platform::Log::Info(logPrefix + "Version: " + std::to_string(Version) +
                        ", AppsCount: " + std::to_string(AppsCount));
}

void CrossPromotionHandler::Info(const std::string& text) const {
    if (logOn) platform::Log::Info(LogPrefix() + text);
}

void CrossPromotionHandler::Error(const std::string& text) const {
    platform::Log::Error(LogPrefix() + text);
}

void CrossPromotionHandler::Start() {
    const CrossPromoFiles files = Files();
    if (files.GetSettingsFilePath(DataFolder()).empty()) {
        Error("no data folder to keep the catalogue in");
        return;
    }
    if (files.ConfigFileExists(DataFolder())) loadConfig();
    if (_currentDesc) {
        StartRoutine(updateUI(false));
    } else {
        // No cache, or one that does not read (a torn write, a damaged disk): the server's
        // catalogue replaces it, so a damaged file heals at the first launch online.
        checkForUpdates();
    }
    Info("data path: " + files.GetSettingsFilePath(DataFolder()).string());
}

void CrossPromotionHandler::loadConfig() {
    const auto text = CrossPromoFiles::ReadAll(Files().GetSettingsFilePath(DataFolder()));
    _currentDesc = text ? parseResponse(*text, "Json parse error") : std::nullopt;
}

void CrossPromotionHandler::checkForUpdates() {
    UpdatesChecked() = true;
    StartRoutine(DownloadJsonDescriptor());
}

std::optional<CrossPromoDescriptor> CrossPromotionHandler::parseResponse(const std::string& json,
                                                                         const char* failureMessage) {
    auto fail = [&]() -> std::optional<CrossPromoDescriptor> {
        Error(failureMessage);
        return std::nullopt;
    };
    if (!platform::JsonWithinLimits(json, kDescriptorLimits)) return fail();
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return fail();
    const auto version = root.find(KEY_VERSION);
    const auto list = root.find(std::string(KEY_APPLIST) + KEY_ANDROID);
    if (version == root.end() || !version->is_number_integer() || list == root.end() || !list->is_array())
        return fail();
    const auto v = version->get<long long>();
    if (v < 0 || v > 1'000'000'000) return fail();
    CrossPromoDescriptor desc;
    desc.Version = static_cast<int>(v);
    for (const auto& node : *list) {
        auto item = parseItem(node);
        if (!item) return fail();
        desc.Items.push_back(std::move(*item));
    }
    desc.AppsCount = static_cast<int>(desc.Items.size());
    return desc;
}

std::string CrossPromotionHandler::StoreAddress(const std::string& packageId) const {
    // The identifier comes from the network: encoded, it can only ever be the query's value.
    return storeHost + "/store/apps/details?id=" + platform::UrlEncode(packageId);
}

std::function<void()> CrossPromotionHandler::getBtnAction(const std::string& packageId) const {
    return [address = StoreAddress(packageId), &world = engine()] { world.opener().Open(address); };
}

platform::Routine CrossPromotionHandler::DownloadJsonDescriptor() {
    // Awaited through named locals, never temporaries inside the co_await expression, which this
    // compiler may destroy twice.
    platform::Task<platform::HttpResponse> download = platform::Download(engine(), configFileUrl);
    platform::HttpResponse response = co_await download;
    if (!response.ok) {
        Error("WWW error: " + response.error);
        co_return;
    }
    Info("Descriptor downloaded");
    platform::Routine update = UpdateFromDownload(std::move(response.body));
    co_await update;
}

platform::Routine CrossPromotionHandler::UpdateFromDownload(std::string responseJson) {
    std::optional<CrossPromoDescriptor> downloaded =
        parseResponse(responseJson, "Error parsing downloaded descriptor file");
    if (!downloaded) co_return;
    const CrossPromoFiles files = Files();
    bool forceReplace = false;
    if (files.ConfigFileExists(DataFolder())) {
        if (_currentDesc && _currentDesc->Version >= downloaded->Version) {
            Info("Downloaded version is not new.");
            co_return;
        }
        // Icons past the new list's end belong to nothing now.
        const int oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
        for (int i = downloaded->AppsCount; i < oldCount; ++i) {
            std::error_code ec;
            std::filesystem::remove(files.GetImagePath(DataFolder(), i), ec);
        }
        forceReplace = true;
    } else {
        Info("First time file load");
    }
    std::string why;
    if (!CrossPromoFiles::WriteWhole(files.GetSettingsFilePath(DataFolder()), responseJson, &why)) {
        Error("cannot store the descriptor: " + why);
        co_return;
    }
    _currentDesc = std::move(downloaded);
    platform::Routine refresh = updateUI(forceReplace);
    co_await refresh;
}

platform::Task<CrossPromotionHandler::ImageResult> CrossPromotionHandler::downloadImage(
    int index, CrossPromoDescriptor desc) {
    const std::string& url = desc.Items[static_cast<std::size_t>(index)].IconUrl;
    // Icons come only from web addresses; the web client enforces the same on every redirect.
    if (!platform::AddressOpener::IsWebAddress(url)) {
        Error("WWW error: icon address is not http or https");
        co_return ImageResult::TransportFailed;
    }
    platform::Task<platform::HttpResponse> download = platform::Download(engine(), url);
    platform::HttpResponse response = co_await download;
    if (!response.ok) {
        Error("WWW error: " + response.error);
        co_return ImageResult::TransportFailed;
    }
    // Only a whole picture replaces the cached icon.
    if (!platform::PngImage::Decode(response.body)) co_return ImageResult::NotAPicture;
    std::string why;
    if (!CrossPromoFiles::WriteWhole(Files().GetImagePath(DataFolder(), index), response.body, &why)) {
        Error("cannot store the icon: " + why);
        co_return ImageResult::TransportFailed;
    }
    co_return ImageResult::Stored;
}

std::string CrossPromotionHandler::RuntimePictureName() const {
    return std::string(platform::RuntimePictures::kScheme) + "promo/" + std::string(Files().iconPrefix);
}

void CrossPromotionHandler::ShowIcon() {
    // The icon is no content file: it goes to the engine's runtime pictures, where the renderer
    // finds it by the name the image carries. Without one the old icon goes, so the panel never
    // shows one game's picture for another.
    platform::RuntimePictures& pictures = engine().pictures();
    const std::string name = RuntimePictureName();
    if (!promoSprite || !pictures.Put(name, *promoSprite)) pictures.Remove(name);
    if (PromoImage) PromoImage->sprite.path = name;
}

void CrossPromotionHandler::ShowPanel(bool shown) {
    if (platform::SceneObject* close = CloseButton()) close->SetActive(shown);
    if (PromoImage) PromoImage->Owner().SetActive(shown);
}

platform::Routine CrossPromotionHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        Error("desciptor is NULL");
        co_return;
    }
    // This pass works on the catalogue it started with.
    const CrossPromoDescriptor desc = *_currentDesc;
    const CrossPromoFiles files = Files();
    for (int i = 0; i < desc.AppsCount; ++i) {
        std::error_code ec;
        if (!forceReplace && std::filesystem::exists(files.GetImagePath(DataFolder(), i), ec)) continue;
        // A transport failure has logged its own line; a body that is no picture is logged here.
        platform::Task<ImageResult> fetch = downloadImage(i, desc);
        const ImageResult result = co_await fetch;
        if (result == ImageResult::NotAPicture) Error("Failded to load image");
    }

    // Uniform among the entries that are not the game itself: the same choice as re-picking until
    // another game comes up, and it ends when there is none.
    std::vector<int> others;
    for (int i = 0; i < desc.AppsCount; ++i) {
        if (desc.Items[static_cast<std::size_t>(i)].Id != kOwnPackageId) others.push_back(i);
    }
    if (others.empty()) {
        ShowPanel(false);
        Info("no other game to promote");
        co_return;
    }
    const int pick =
        others[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(others.size())))];
    randomNumberofApps = pick;
    id = desc.Items[static_cast<std::size_t>(pick)].Id;

    ShowPanel(true);
    promoSprite = files.GetSprite(DataFolder(), pick);
    ShowIcon();
    if (!promoSprite) co_return;  // no icon to show: no action, and the server is not asked
    if (PlayBtn) {
        // One tap opens one page: a newer catalogue's action replaces the earlier one.
        if (hasClickAction_) PlayBtn->onClick.RemoveListener(clickAction_);
        clickAction_ = PlayBtn->onClick.AddListener(getBtnAction(id));
        hasClickAction_ = true;
    }
    if (!forceReplace && !UpdatesChecked()) checkForUpdates();
}

}  // namespace game
