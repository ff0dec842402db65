#pragma once
// UserConsent: the splash scene's consent question about advertising. It is asked at each launch until
// the player has agreed once; the answer is stored, the advertising service is initialised with it,
// and the splash goes on to the main menu.
//
// Content: on an object with its own Canvas; its first child is the dialog with the agree (Ok),
// decline (No) and privacy-policy buttons. Designer field:
//   policy  the privacy-policy page (an https address); by default the content setting of
//           GameConstants
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/flow/GameConstants.hpp"

namespace slipway::game {

class UserConsent : public Behaviour {
public:
    std::string policy = GameConstants::PrivacyPolicyUrl();

    void Start() override;

    void Ok();
    void No();
    void PrivacyPolicy();

    static void Reflect(ComponentBuilder<UserConsent>& b);

private:
    void Continue();
};

}  // namespace slipway::game
