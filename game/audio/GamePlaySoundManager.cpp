#include "game/audio/GamePlaySoundManager.hpp"

#include <random>
#include <string>

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "game/audio/SoundManager.hpp"

namespace slipway::game {

namespace {
// A fixed seed unless the game reseeds it (from the clock, in played games), so a headless run with the
// same inputs hears the same jingles.
std::minstd_rand& JingleRandom() {
    // The static outlives the call, so the sequence carries on from one level end to the next
    // instead of starting over.
    static std::minstd_rand random(20240611u);
    return random;
}
}  // namespace

void GamePlaySoundManager::SeedJingles(std::uint32_t seed) {
    JingleRandom().seed(seed);
}

void GamePlaySoundManager::Reflect(ComponentBuilder<GamePlaySoundManager>& b) {
    SLIPWAY_FIELD(b, AchievementSound);
    SLIPWAY_FIELD(b, LevelCompleteClips);
    SLIPWAY_FIELD(b, LevelFailClip);
    SLIPWAY_FIELD(b, TimesUpClip);
    SLIPWAY_FIELD(b, HammerClip);
    SLIPWAY_FIELD(b, SprayClip);
    SLIPWAY_FIELD(b, LevelProgressionAudioSource);
    SLIPWAY_FIELD(b, IndicatorAudioSource);
    SLIPWAY_FIELD(b, ToolsAudioSource);
    SLIPWAY_FIELD(b, CraneOperatingAudioSource);
    SLIPWAY_FIELD(b, TreeCuttingAudioSource);
    SLIPWAY_FIELD(b, WeldingAudioSource);
    SLIPWAY_FIELD(b, SprayPaintingAudioSource);
    SLIPWAY_FIELD(b, TankEngineAudioSource);
    SLIPWAY_METHOD(b, PlayCraneOperateSound);
    SLIPWAY_METHOD(b, PlayWeldingSound);
    SLIPWAY_METHOD(b, PlaySprayPaintingSound);
    SLIPWAY_METHOD(b, PlayIndicatorSound);
    SLIPWAY_METHOD(b, PlayTreeCuttingSound);
    SLIPWAY_METHOD(b, PlaySpraySound);
    SLIPWAY_METHOD(b, PlayHammerSound);
    SLIPWAY_METHOD(b, SetAchievementSound);
    SLIPWAY_METHOD(b, SetLevelCompleteSound);
    SLIPWAY_METHOD(b, SetLevelFailSound);
    SLIPWAY_METHOD(b, SetTimesUpSound);
}

void GamePlaySoundManager::Awake() {
    m_soundManager = GetObject().GetComponent<SoundManager>();
    if (!m_soundManager)
        Log::Error(
            "GamePlaySoundManager on '{}': no SoundManager on the same object; gameplay sounds stay silent",
            GetObject().name());
}

void GamePlaySoundManager::PlayCraneOperateSound(bool shouldPlay) {
    if (m_soundManager) m_soundManager->PlaySound(CraneOperatingAudioSource, shouldPlay);
}

void GamePlaySoundManager::PlayWeldingSound(bool shouldPlay) {
    if (m_soundManager) m_soundManager->PlaySound(WeldingAudioSource, shouldPlay);
}

void GamePlaySoundManager::PlaySprayPaintingSound(bool shouldPlay) {
    if (m_soundManager) m_soundManager->PlaySound(SprayPaintingAudioSource, shouldPlay);
}

void GamePlaySoundManager::PlayIndicatorSound(bool shouldPlay) {
    if (m_soundManager) m_soundManager->PlaySound(IndicatorAudioSource, shouldPlay);
}

void GamePlaySoundManager::PlayTreeCuttingSound(bool shouldPlay) {
    if (m_soundManager) m_soundManager->PlaySound(TreeCuttingAudioSource, shouldPlay);
}

void GamePlaySoundManager::PlaySpraySound(bool shouldPlay) {
    if (AudioSource* tools = ToolsAudioSource.Get()) tools->SetClip(SprayClip);
    if (m_soundManager) m_soundManager->PlaySound(ToolsAudioSource, shouldPlay);
}

void GamePlaySoundManager::PlayHammerSound(bool shouldPlay) {
    if (AudioSource* tools = ToolsAudioSource.Get()) tools->SetClip(HammerClip);
    // The old routine goes first, whatever shouldPlay is: two routines at once would double the
    // blows, and for false this is what ends them.
    if (soundDelayRoutine) StopRoutine(soundDelayRoutine);
    // Cleared so that no handle to a stopped routine remains when there is no manager to start a
    // new one.
    soundDelayRoutine = {};
    if (m_soundManager)
        soundDelayRoutine =
            StartRoutine(m_soundManager->AddDelayToSound(ToolsAudioSource, shouldPlay, HammerClip));
}

void GamePlaySoundManager::PlayTankEngineSound(bool shouldPlay, float pitch) {
    if (AudioSource* engine = TankEngineAudioSource.Get()) {
        // Starting takes the caller's pitch as it is; a stop request ignores that argument and
        // lowers the present pitch by 0.01, for example from 0.80 to 0.79, while it is above 0.
        if (shouldPlay)
            engine->SetPitch(pitch);
        else if (engine->pitch() > 0.0f)
            engine->SetPitch(engine->pitch() - 0.01f);
    }
    if (m_soundManager) m_soundManager->PlaySound(TankEngineAudioSource, shouldPlay);
}

void GamePlaySoundManager::SetAchievementSound() {
    if (m_soundManager) m_soundManager->playOneShot(LevelProgressionAudioSource, AchievementSound);
}

void GamePlaySoundManager::SetLevelCompleteSound() {
    if (LevelCompleteClips.empty()) {
        // An empty list still goes through the common path, so the missing clip is logged and the
        // mutes are applied as for any other level end.
        LevelEndJingle({}, "LevelCompleteClips");
        return;
    }
    // Both bounds are inclusive, so three clips give 0 to 2. On an empty list size() - 1 would
    // wrap to a huge index, which the check above prevents.
    std::uniform_int_distribution<size_t> pick(0, LevelCompleteClips.size() - 1);
    const size_t i = pick(JingleRandom());
    LevelEndJingle(LevelCompleteClips[i], "LevelCompleteClips[" + std::to_string(i) + "]");
}

void GamePlaySoundManager::SetLevelFailSound() {
    FixedLog::Info("More no: {}", LevelFailClip ? LevelFailClip->Name() : std::string());
    LevelEndJingle(LevelFailClip, "LevelFailClip");
}

void GamePlaySoundManager::SetTimesUpSound() {
    LevelEndJingle(TimesUpClip, "TimesUpClip");
}

void GamePlaySoundManager::LevelEndJingle(const Asset<AudioClip>& clip, const std::string& field) {
    if (!m_soundManager) return;
    if (clip)
        m_soundManager->playOneShot(LevelProgressionAudioSource, clip);
    else
        Log::Error("GamePlaySoundManager on '{}': {} has no clip; the level ends without a jingle",
                   GetObject().name(), field);
    // The mutes follow even when the clip is missing. They stay until MuteMusicSounds(false) and
    // MuteSounds(false) lift them; nothing in this class does.
    m_soundManager->MuteMusicSounds(true);
    // False means the progression source is unmuted and every other registered effect is muted, so
    // the jingle itself stays audible.
    m_soundManager->MuteSound(LevelProgressionAudioSource, false);
}

}  // namespace slipway::game
