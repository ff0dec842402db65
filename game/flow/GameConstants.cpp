#include "game/flow/GameConstants.hpp"

#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Content.hpp"
#include "engine/services/UrlOpener.hpp"
#include "engine/store/Prefs.hpp"
#include "game/flow/PrefKeys.hpp"

namespace slipway::game {

namespace {
struct Links {
    bool loaded = false;
    std::string gameStore = GameConstants::kGameStoreUrl;
    std::string developerStore = GameConstants::kDeveloperStoreUrl;
    std::string privacyPolicy = GameConstants::kPrivacyPolicyUrl;
};

// Read from the content root, so kept per engine context like the root itself.
struct LinksState : ContextState {
    Links links;
};
Links& Current() {
    return CurrentContext().State<LinksState>().links;
}

const Links& Loaded() {
    if (!Current().loaded) GameConstants::LoadLinks();
    return Current();
}
}  // namespace

bool GameConstants::LoadLinks(std::string_view contentPath) {
    Links links;
    links.loaded = true;
    bool ok = true;
    struct Entry {
        const char* key;
        std::string* value;
    };
    const Entry entries[] = {{"gameStorePage", &links.gameStore},
                             {"developerStorePage", &links.developerStore},
                             {"privacyPolicy", &links.privacyPolicy}};
    if (!Content::Exists(contentPath)) {
        Log::Error("{}: missing; the store pages and the privacy policy keep their default addresses",
                   contentPath);
        Current() = links;
        return false;
    }
    const auto text = Content::ReadText(contentPath);
    LoadReport report;
    const std::string file(contentPath);
    const std::optional<nlohmann::json> parsed =
        text ? ContentJson::Parse<nlohmann::json>(*text, file, report) : std::nullopt;
    ok = report.Ok();
    const nlohmann::json doc = parsed ? *parsed : nlohmann::json(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(
            "{}: expected a JSON object of addresses; the store pages and the privacy policy keep their "
            "default addresses",
            contentPath);
        Current() = links;
        return false;
    }
    for (const Entry& e : entries) {
        auto it = doc.find(e.key);
        if (it == doc.end()) {
            Log::Error("{}:/{}: missing; using the default {}", contentPath, e.key, *e.value);
            ok = false;
        } else if (!it->is_string() || !UrlOpener::IsAllowed(it->get<std::string>())) {
            Log::Error("{}:/{}: {} is not an http:// or https:// address; using the default {}", contentPath,
                       e.key, it->dump(), *e.value);
            ok = false;
        } else {
            *e.value = it->get<std::string>();
        }
    }
    for (auto& [key, value] : doc.items()) {
        (void)value;
        bool known = false;
        for (const Entry& e : entries) known = known || key == e.key;
        if (!known) {
            Log::Error(
                "{}:/{}: unknown key (expected gameStorePage, developerStorePage, privacyPolicy); ignored",
                contentPath, key);
            ok = false;
        }
    }
    Current() = links;
    return ok;
}

void GameConstants::ResetLinks() {
    Current() = Links{};
}

// The reference points into the shared record, so a later LoadLinks or ResetLinks changes the
// string behind it; copy it to keep the old value.
const std::string& GameConstants::GameStoreUrl() {
    return Loaded().gameStore;
}
const std::string& GameConstants::DeveloperStoreUrl() {
    return Loaded().developerStore;
}
const std::string& GameConstants::PrivacyPolicyUrl() {
    return Loaded().privacyPolicy;
}

void GameConstants::RateUs() {
    UrlOpener::Open(GameStoreUrl());
    Prefs::SetInt(PrefKeys::RateUs, 1);
}

void GameConstants::MoreAppsLink() {
    UrlOpener::Open(DeveloperStoreUrl());
}

}  // namespace slipway::game
