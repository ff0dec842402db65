// The web addresses the game opens come from content/links.json: a good file is taken as it is; a
// missing or broken file, or a value that is not a web address, keeps that address's default with a
// line that names the file and the key; the store buttons and the consent dialog open what is in force.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/Content.hpp"
#include "engine/services/UrlOpener.hpp"
#include "engine/store/Prefs.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/services/UserConsent.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;
using namespace slipway::game;

namespace {

struct ServicesLinksTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // the content root and the links read from it are the test's
    void SetUp() override {
        char tmpl[] = "/tmp/slipway-links-XXXXXX";
        dir = mkdtemp(tmpl);
        Content::SetRoot(dir);
        UrlOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        UrlOpener::SetLauncher(nullptr);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::optional<std::string>& text) {
        const std::string path = dir + "/links.json";
        std::filesystem::remove(path);
        if (text) std::ofstream(path) << *text;
    }
    std::string dir;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(ServicesLinksTest, EachAddressIsTakenFromContentOrKeepsItsDefaultWithALine) {
    const std::string game = GameConstants::kGameStoreUrl;
    const std::string developer = GameConstants::kDeveloperStoreUrl;
    const std::string privacy = GameConstants::kPrivacyPolicyUrl;
    struct Case {
        const char* name;
        std::optional<std::string> file;
        bool ok;
        std::string game, developer, privacy;
        std::vector<std::string> lines;  // fragments of the error lines expected
    };
    const Case cases[] = {
        {"all set",
         R"(// comment
            {"gameStorePage": "https://store.example.com/g?id=1", "developerStorePage": "http://dev.example.com",
             "privacyPolicy": "https://example.com/privacy"})",
         true,
         "https://store.example.com/g?id=1",
         "http://dev.example.com",
         "https://example.com/privacy",
         {}},
        {"missing file", std::nullopt, false, game, developer, privacy, {"links.json: missing"}},
        {"not JSON",
         "{\"gameStorePage\": ",
         false,
         game,
         developer,
         privacy,
         {"links.json: expected a JSON object"}},
        {"not an object",
         "[\"https://x.example\"]",
         false,
         game,
         developer,
         privacy,
         {"links.json: expected a JSON object"}},
        {"bad values",
         R"({"gameStorePage": "ftp://store.example.com", "developerStorePage": 42,
             "privacyPolicy": "https://example.com/p a", "shop": "https://x.example"})",
         false,
         game,
         developer,
         privacy,
         {"links.json:/gameStorePage: \"ftp://store.example.com\" is not an http:// or https:// address",
          "links.json:/developerStorePage: 42 is not",
          "links.json:/privacyPolicy:", "links.json:/shop: unknown key"}},
        {"one missing",
         R"({"gameStorePage": "https://a.example", "developerStorePage": "https://b.example"})",
         false,
         "https://a.example",
         "https://b.example",
         privacy,
         {"links.json:/privacyPolicy: missing; using the default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file);
        LogCapture log;
        EXPECT_EQ(GameConstants::LoadLinks(), c.ok);
        EXPECT_EQ(GameConstants::GameStoreUrl(), c.game);
        EXPECT_EQ(GameConstants::DeveloperStoreUrl(), c.developer);
        EXPECT_EQ(GameConstants::PrivacyPolicyUrl(), c.privacy);
        for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
        if (c.ok) {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST_F(ServicesLinksTest, TheStoreActionsAndTheConsentDialogOpenTheAddressesInForce) {
    Write(
        R"({"gameStorePage": "https://store.example.com/game", "developerStorePage": "https://store.example.com/dev",
              "privacyPolicy": "https://example.com/privacy"})");
    GameConstants::ResetLinks();  // read on first use, as the tests' scenes do
    GameConstants::RateUs();
    GameConstants::MoreAppsLink();
    UserConsent consent;
    EXPECT_EQ(consent.policy, "https://example.com/privacy");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://store.example.com/game", "https://store.example.com/dev"}));
    EXPECT_EQ(Prefs::GetInt("RateUs"), 1);
    Prefs::DeleteAll();
}

TEST_F(ServicesLinksTest, TheGamesOwnFileIsTakenWithoutComplaint) {
    Content::SetRoot(SLIPWAY_CONTENT_DIR);
    LogCapture log;
    EXPECT_TRUE(GameConstants::LoadLinks());
    EXPECT_TRUE(log.Lines().empty());
}
