// Quillory's own ad network: it serves only house ads made from the app's pictures, contacts
// nothing and records nothing about the child. Loads finish after a short wait of game time; the
// ads are UI objects kept across scenes and drawn over everything; events reach the app per frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/houseads/AdEventQueue.h"
#include "backend/houseads/HouseAdArt.h"
#include "platform/Ads.h"
#include "platform/Services.h"

namespace quillory {

class HouseAdPump;

// For tests: whether loads and shows go through or fail.
enum class AdOutcome { Succeed, Fail };

struct HouseAdTiming {
    double interstitialLoadSeconds = 1.5;
    double bannerLoadSeconds = 1.0;
    double failedShowSeconds = 1.0; // a show that cannot happen says so after this long
};

class HouseAdNetwork : public AdNetwork {
public:
    static constexpr int kNotInitialised = 1;
    static constexpr int kPicturesMissing = 2;
    static constexpr int kNothingLoaded = 3;
    static constexpr int kToldToFail = 4;

    explicit HouseAdNetwork(HouseAdTiming timing = {});
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;
    HouseAdNetwork(HouseAdNetwork&&) = delete;
    HouseAdNetwork& operator=(HouseAdNetwork&&) = delete;

    // The engine's services, which the ads are made with. Like every device service, the network
    // outlives the engine; if it goes first all the same, it takes its ads off the screen.
    void Attach(const Services& services) { services_ = &services; }

    void Initialise(std::string_view appKey, std::span<const std::string_view> adUnits) override;
    void ValidateIntegration() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void Subscribe(InterstitialEvent event, const void* subscriber, InterstitialHandler handler) override;
    void Unsubscribe(const void* subscriber) override;

    void SetLoadOutcome(AdOutcome outcome) { loadOutcome_ = outcome; }
    void SetShowOutcome(AdOutcome outcome) { showOutcome_ = outcome; }
    bool InterstitialOnScreen() const { return showing_; }
    bool BannerOnScreen() const;

    // From the pump, once per frame: finished waits, then the events posted before this frame.
    void Pump();
    void PumpGone();

private:
    enum class Stage { None, Loading, Loaded };

    const Services& Platform() const;
    bool Initialised() const;
    bool HasUnit(std::string_view unit) const;
    double Now() const;
    // The kept object the ads hang under, made on the first request.
    SceneObject* Root();
    const HouseAdPictures* Pictures();
    void FinishInterstitialLoad();
    void FinishBannerLoad();
    void FailShowLater(AdError error);
    void Close();
    void ShowBannerObject();

    const Services* services_ = nullptr;
    HouseAdTiming timing_;
    AdEventQueue events_;
    std::optional<std::string> appKey_;
    std::vector<std::string> units_;
    AdOutcome loadOutcome_ = AdOutcome::Succeed;
    AdOutcome showOutcome_ = AdOutcome::Succeed;
    std::optional<HouseAdPictures> pictures_;

    SceneObject* root_ = nullptr;
    HouseAdPump* pump_ = nullptr;
    InterstitialObjects interstitial_;
    Stage interstitialStage_ = Stage::None;
    double interstitialDue_ = 0.0;
    bool showing_ = false;
    std::optional<double> showFailureDue_;
    AdError showFailure_;

    SceneObject* banner_ = nullptr;
    Stage bannerStage_ = Stage::None;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    double bannerDue_ = 0.0;
    bool bannerHidden_ = false;
};

} // namespace quillory
