// Consent at launch: the splash asks until the player has agreed once, stores the answer, initialises
// the advertising service with it and only then goes on to the main menu, five seconds later.
#include "MenuTestSupport.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/services/UserConsent.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

constexpr const char* kDialog = "Consent/ConsentDialog";
constexpr const char* kIndicator = "Splash/LoadingIndicator";

struct ServicesConsentTest : MenuTest {
    void Launch() {
        NewLaunch();
        LoadScene(0);
        Frames(1);
    }
};

}  // namespace

TEST_F(ServicesConsentTest, TheAnswerIsStoredAndGivenToTheAdServiceBeforeTheSplashGoesOn) {
    struct Case {
        const char* button;
        int stored;
        const char* adCall;
        bool askedAgain;
    };
    const Case cases[] = {
        {"AgreeButton", 1, "initialize:true", false},
        {"DeclineButton", 0, "initialize:false", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Prefs::DeleteAll();
        ads = RecordingAdService{};
        Launch();
        EXPECT_TRUE(Active(kDialog)) << "first launch asks";
        EXPECT_TRUE(Find("Consent")->GetComponent<ui::Canvas>()->Enabled()) << "the consent canvas is drawn";
        Seconds(8.0f);
        EXPECT_EQ(Scene(), 0) << "the splash waits for an answer";
        EXPECT_FALSE(Active(kIndicator));
        EXPECT_FALSE(ads.initialized) << "no ads before the answer";

        Click(std::string(kDialog) + "/Panel/" + c.button);
        EXPECT_EQ(ads.calls, (std::vector<std::string>{c.adCall}));
        EXPECT_EQ(Prefs::GetInt(PrefKeys::isUserConsent), c.stored);
        EXPECT_EQ(Prefs::GetInt(PrefKeys::UserConsent), 1);
        EXPECT_FALSE(Find("Consent")->activeSelf()) << "the consent object closes, dialog included";
        EXPECT_TRUE(Active(kIndicator));

        Seconds(4.9f);
        EXPECT_EQ(Scene(), 0);
        Seconds(0.2f);
        EXPECT_EQ(Scene(), 1) << "the main menu opens five seconds after the answer";

        ads = RecordingAdService{};
        Launch();
        EXPECT_EQ(Active(kDialog), c.askedAgain) << "the next launch";
        if (c.askedAgain) {
            EXPECT_FALSE(ads.initialized);
            EXPECT_FALSE(Active(kIndicator));
        } else {
            EXPECT_EQ(ads.calls, (std::vector<std::string>{"initialize:true"})) << "at once, with consent";
            EXPECT_TRUE(Active(kIndicator));
            Seconds(5.05f);
            EXPECT_EQ(Scene(), 1);
        }
    }
}

TEST_F(ServicesConsentTest, ADamagedStoredAnswerStartsTheAdsWithoutConsentAndGoesOn) {
    Prefs::SetInt(PrefKeys::isUserConsent, 7);
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("stored isUserConsent = 7 is neither 0 nor 1"));
    EXPECT_FALSE(Active(kDialog)) << "only an absent or 0 answer asks";
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"initialize:false"})) << "consent is never taken from it";
    EXPECT_TRUE(Active(kIndicator));
}

TEST_F(ServicesConsentTest, ThePrivacyPolicyButtonOpensOnlyASecurePage) {
    Launch();
    Click(std::string(kDialog) + "/Panel/PrivacyPolicyButton");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    EXPECT_TRUE(Active(kDialog)) << "reading the policy answers nothing";

    Find("Consent")->GetComponent<UserConsent>()->policy = "http://slipway.example.org/privacy";
    LogCapture log;
    Click(std::string(kDialog) + "/Panel/PrivacyPolicyButton");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(log.Contains("is not an https address"));
}
