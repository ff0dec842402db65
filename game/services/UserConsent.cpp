#include "game/services/UserConsent.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/UrlOpener.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/services/AfterConsent.hpp"

namespace slipway::game {

void UserConsent::Reflect(ComponentBuilder<UserConsent>& b) {
    SLIPWAY_FIELD(b, policy);
    SLIPWAY_METHOD(b, Ok);
    SLIPWAY_METHOD(b, No);
    SLIPWAY_METHOD(b, PrivacyPolicy);
}

void UserConsent::Start() {
    if (ui::Canvas* canvas = GetObject().GetComponent<ui::Canvas>())
        canvas->SetEnabled(true);
    else
        Log::Error("UserConsent on '{}': no Canvas on this object; the consent dialog cannot be drawn",
                   GetObject().name());

    const int answer = Prefs::GetInt(PrefKeys::isUserConsent);
    if (answer != 0 && answer != 1)
        // Only a stored 1 is an agreement: a damaged value starts the ads without consent and goes on.
        Log::Error("UserConsent: stored {} = {} is neither 0 nor 1; the ads start without consent",
                   PrefKeys::isUserConsent, answer);
    if (answer == 0) {
        if (Object* dialog = GetObject().GetChild(0))
            dialog->SetActive(true);
        else
            Log::Error("UserConsent on '{}': no consent dialog (first child); the splash cannot go on",
                       GetObject().name());
        return;
    }
    Ads::Initialize(answer == 1);
    Continue();
}

void UserConsent::Ok() {
    Prefs::SetInt(PrefKeys::isUserConsent, 1);
    Ads::Initialize(true);
    Continue();
}

void UserConsent::No() {
    // A stored 0 is what makes the next launch ask again, since Start treats it as unanswered.
    Prefs::SetInt(PrefKeys::isUserConsent, 0);
    Ads::Initialize(false);
    Continue();
}

void UserConsent::PrivacyPolicy() {
    // Only a secure page is opened; the address comes from content.
    if (policy.rfind("https://", 0) != 0) {
        Log::Error(
            "UserConsent on '{}': policy '{}' is not an https address; the privacy policy is not opened",
            GetObject().name(), policy);
        return;
    }
    UrlOpener::Open(policy);
}

void UserConsent::Continue() {
    Prefs::SetInt(PrefKeys::UserConsent, 1);
    if (AfterConsent* splash = GetWorld().FindObjectOfType<AfterConsent>())
        splash->EnableLoading();
    else
        Log::Error("UserConsent on '{}': no SplashScreen in the scene; the main menu is not opened",
                   GetObject().name());
    GetObject().SetActive(false);
}

}  // namespace slipway::game
