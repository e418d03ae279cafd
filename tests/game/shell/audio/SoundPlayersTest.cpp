// The sound banks and the four players: exact names, saved volumes, the on/off switches and ChangeSetting,
// the "Punch1" guard in real time, one-shots over a track, pause and resume of the music.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "game/shell/audio/AudioManager.h"
#include "game/shell/audio/AudioUIManager.h"
#include "game/shell/audio/MusicManager.h"
#include "game/shell/audio/MusicMenuManager.h"
#include "game/shell/core/BadLogic.h"
#include "game/shell/core/EventDispatcher.h"
#include "game/shell/saved/SettingData.h"
#include "support/UIKitTestSupport.h"

using namespace game;
using uikit::Audio;
using uikit::LastPlay;
using uikit::Started;

namespace {
// The cases drive four sound players through the saved settings and then ask the audio device what
// it did. Settings stores all four values before it posts ChangeSetting, because the players take
// over new values on that event. Two kinds of evidence are read: Playing shows what sounds at this
// moment, with its time, volume and pause state, while LastPlay and Started read a record of
// starts that lasts until ClearProbe. Players are reached through Instance(), so a case has to
// build its GameHarness first, and saved values that should count at creation must be written
// before the first Instance() call.
void Settings(bool soundOn, int soundVolume, bool musicOn, int musicVolume) {
    SettingData::SetOnSound(soundOn);
    SettingData::SetVolumeSound(soundVolume);
    SettingData::SetOnMusic(musicOn);
    SettingData::SetVolumeMusic(musicVolume);
    PostEvent(EventID::ChangeSetting);
}

// Takes a new snapshot into a static vector, so the returned pointer outlives the call but only
// until the next call replaces the snapshot. Copy a value out, or ask again, before comparing two
// moments. A paused track is still found, with its paused flag set; null means the clip is not in
// the snapshot.
const engine::PlayingSound* Playing(const std::string& clip) {
    static std::vector<engine::PlayingSound> now;
    now = Audio().Playing();
    for (auto& p : now)
        if (p.clip == clip) return &p;
    return nullptr;
}

// Both ends are included: ("Kick", 1, 3) gives Kick1, Kick2, Kick3. When from is above to, the
// list is empty.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}
}  // namespace

// The check runs one way: a listed name has to be in its bank, while an extra entry in a bank only
// has to pass the general clip, volume and length checks.
TEST(SoundBanks, HoldEveryNameTheGameAsksForWithAPlayableClip) {
    testkit::GameHarness h;
    // Entries in names must not loop and entries in looped must, so moving a name between the
    // lists changes what is expected of it.
    struct Bank {
        const char* path;
        std::vector<std::string> names;
        std::vector<std::string> looped;
    } banks[] = {
        {AudioManager::kBank,
         {"Punch1", "hit1", "hit2", "Finish_Him", "Finish_Her", "Kill_Him", "Kill_Her", "321Fight", "Win1", "Win2", "Lose1",
          "Lose2"},
         {}},
        {AudioUIManager::kBank,
         {"UI_Popup_Open", "UI_Back", "ClickBack", "Click", "UI_Tutorial_Click", "UI_Unlock", "UI_AddGold", "UI_AddGem",
          "SURVIVAL_SKIP", "SURVIVAL_END"},
         {}},
        {MusicManager::kBank, {"BGWin", "BGLose"}, {"map1", "map2", "map3", "map4", "map5"}},
        {MusicMenuManager::kBank, {}, {"Menu1"}},
    };
    // The numbered groups are added by position: banks[0] must stay the AudioManager row and
    // banks[2] the MusicManager row. Here 12 written names grow by 3 + 3 + 6 + 4 + 4 to 32.
    for (auto group : {Numbered("Kick", 1, 3), Numbered("TakeWP", 1, 3), Numbered("WP_Collision", 1, 6), Numbered("M_Hurt", 1, 4),
                       Numbered("FM_Hurt", 1, 4)})
        banks[0].names.insert(banks[0].names.end(), group.begin(), group.end());
    for (auto& n : Numbered("ThoiKen", 1, 3)) banks[2].names.push_back(n);

    for (auto& b : banks) {
        AudioData bank = AudioData::LoadCopy(b.path);
        // An empty bank would pass the loop over its sounds without checking anything, so it stops
        // the test here.
        ASSERT_FALSE(bank.Sounds.empty()) << b.path;
        std::set<std::string> seen;
        for (auto& s : bank.Sounds) {
            // insert reports false for a name already seen. Since Find returns the first match, a
            // second entry of that name could not be reached by name.
            EXPECT_TRUE(seen.insert(s.sName).second) << b.path << ": \"" << s.sName << "\" twice";
            // This has to be an ASSERT, because the next line reads through the clip.
            ASSERT_TRUE(s.clip) << b.path << ": \"" << s.sName << "\" has no clip";
            EXPECT_GT(s.clip->length(), 0.02f) << s.sName;
            // The volume must lie above 0 and at most 1; an entry at 0 would be found and started,
            // yet never heard.
            EXPECT_GT(s.fVolume, 0) << s.sName;
            EXPECT_LE(s.fVolume, 1) << s.sName;
            // Effects and stingers are short; only the looped tracks are long.
            if (!s.loop) {
                EXPECT_LT(s.clip->length(), 4.f) << s.sName;
            }
        }
        for (auto& n : b.names) {
            Sound* s = bank.Find(n);
            ASSERT_TRUE(s) << b.path << " lacks \"" << n << "\"";
            EXPECT_FALSE(s->loop) << n;
        }
        for (auto& n : b.looped) {
            Sound* s = bank.Find(n);
            ASSERT_TRUE(s) << b.path << " lacks \"" << n << "\"";
            EXPECT_TRUE(s->loop) << n;
        }
    }
}

// The first half parses a bank from text and needs no game; the harness is made only for the load
// by path further down.
TEST(SoundBanks, LookupIsExactAndTheFirstOfTwoNamesWins) {
    AudioData bank;
    from_json(nlohmann::json::parse(R"({"Sounds": [
        {"sName": "Hit", "fVolume": 0.25}, {"fVolume": 0.5}, {"sName": "Hit", "fVolume": 0.75}, {"sName": "hit ", "loop": true}]})"),
              bank);
    ASSERT_EQ(bank.Sounds.size(), 3u);  // the entry without a name is skipped
    ASSERT_TRUE(bank.Find("Hit"));
    // Two entries are called "Hit", with 0.25 and 0.75; getting 0.25 shows that the earlier one is
    // returned.
    EXPECT_FLOAT_EQ(bank.Find("Hit")->fVolume, 0.25f);
    // Case and trailing spaces count: "hit" matches neither "Hit" nor "hit ".
    EXPECT_FALSE(bank.Find("hit"));
    EXPECT_TRUE(bank.Find("hit ") && bank.Find("hit ")->loop);
    // The entry gives no pitch, so this is the default that the parser leaves in place.
    EXPECT_FLOAT_EQ(bank.Find("hit ")->fPitch, 1);

    testkit::GameHarness h;
    uikit::LogCapture log;
    // A missing bank is not fatal: the caller gets an empty one, and the log names the path.
    EXPECT_TRUE(AudioData::LoadCopy("AudioData/NoSuchBank").Sounds.empty());
    EXPECT_TRUE(log.Has("NoSuchBank"));
}

TEST(SoundPlayers, EffectsAndUISoundsFollowTheSoundSettings) {
    testkit::GameHarness h;
    Settings(true, 40, true, 80);
    auto* fx = AudioManager::Instance();
    auto* ui = AudioUIManager::Instance();
    ASSERT_TRUE(fx && ui);
    // The rows run in order on the same two players, so they test the changes as well as the
    // states: on, off, on but at volume 0, then audible again.
    struct Step {
        const char* what;
        bool on;
        int volume;
        bool heard;
    } steps[] = {
        {"on at 40", true, 40, true},
        {"switched off", false, 40, false},
        {"on at volume 0", true, 0, false},
        {"volume raised again", true, 100, true},
    };
    for (auto& s : steps) {
        Settings(s.on, s.volume, true, 80);
        // Without this, the "switched off" row would still find the plays recorded by the row
        // before it.
        Audio().ClearProbe();
        fx->Play("hit1");
        ui->Play("UI_AddGold");
        auto* hit = LastPlay("Fight/hit1");
        auto* gold = LastPlay("Interface/UI_AddGold");
        EXPECT_EQ(hit != nullptr, s.heard) << s.what;
        EXPECT_EQ(gold != nullptr, s.heard) << s.what;
        // In a silent row there is no play to measure, and the pointers are null.
        if (!hit || !gold) continue;
        // The volume heard is the bank's volume times the saved percentage: an entry of 0.5 at a
        // setting of 40 plays at 0.2.
        EXPECT_NEAR(hit->volume, fx->audioData.Find("hit1")->fVolume * s.volume / 100.f, 1e-5f) << s.what;
        EXPECT_NEAR(gold->volume, ui->audioData.Find("UI_AddGold")->fVolume * s.volume / 100.f, 1e-5f) << s.what;
        EXPECT_TRUE(gold->oneShot);
    }

    // Settings are re-read on ChangeSetting only: a saved change alone does nothing yet.
    SettingData::SetOnSound(false);
    Audio().ClearProbe();
    fx->Play("hit2");
    // The last row left the sound on at 100, and no event followed the saved "off", so hit2 is
    // still heard.
    EXPECT_TRUE(LastPlay("Fight/hit2"));
}

TEST(SoundPlayers, UnknownNamesAreSilentAndOnlyTheUIPlayerLogsThem) {
    testkit::GameHarness h;
    uikit::LogCapture log;
    auto* fx = AudioManager::Instance();
    fx->Play("NoSuchEffect");
    AudioUIManager::Instance()->Play("NoSuchClick");
    MusicManager::Instance()->Play("NoSuchTrack");
    MusicManager::Instance()->PlayOneShot("NoSuchStinger");
    MusicMenuManager::Instance()->Play("NoSuchMenu");
    // Emptying the loaded bank makes the random hurt sound miss too; unlike a plain Play on this
    // player, PlayHurt logs the name it drew.
    fx->audioData.Sounds.clear();
    fx->PlayHurt(false);
    EXPECT_TRUE(Started().empty());
    EXPECT_FALSE(log.Has("NoSuchEffect"));
    EXPECT_TRUE(log.Has("AudioUIManager NoSuchClick not found"));
    // The music players put the name directly before "not found", without a space, and the
    // expected text has to match that.
    EXPECT_TRUE(log.Has("MusicManager NoSuchTracknot found"));
    EXPECT_TRUE(log.Has("MusicManager NoSuchStingernot found"));
    EXPECT_TRUE(log.Has("MusicMenuManager NoSuchMenunot found"));
    EXPECT_TRUE(log.Has("Hurt M_Hurt"));
}

// The spacing runs from the last punch that started, not from the last one asked for. The third
// call comes 0.3 s after the first but only 0.2 s after the refused one; if a refusal restarted
// the wait, it would be refused as well.
TEST(SoundPlayers, PunchStartsAtMostOncePerQuarterSecondOfRealTime) {
    testkit::GameHarness h;
    auto* fx = AudioManager::Instance();
    BadLogic::PAUSE();  // the spacing counts real time, also while paused
    fx->Play("Punch1");
    h.AdvanceSeconds(0.1);
    fx->Play("Punch1");
    EXPECT_EQ(Started(), (std::vector<std::string>{"Fight/Punch1"}));
    h.AdvanceSeconds(0.2);
    fx->Play("Punch1");
    EXPECT_EQ(Started().size(), 2u);
    fx->Play("hit1");  // other effects are not held back
    EXPECT_EQ(Started().size(), 3u);
}

TEST(SoundPlayers, AnEffectRestartsItselfWhileOthersOverlapAndDrawsStayInRange) {
    testkit::GameHarness h;
    auto* fx = AudioManager::Instance();
    fx->Play("Kick1");
    // A few frames must pass, or the first kick would still be near time 0 and the restart could
    // not be told from no restart.
    h.Step(3);
    fx->Play("Kick1");
    fx->Play("hit2");
    int kicks = 0;
    for (auto& p : Audio().Playing()) {
        kicks += p.clip == "Fight/Kick1";
        if (p.clip == "Fight/Kick1") {
            EXPECT_LT(p.time, 0.01f) << "restarted from the start";
        }
    }
    // A single entry means the second Play took over the first one's sound instead of adding
    // another beside it.
    EXPECT_EQ(kicks, 1);
    EXPECT_TRUE(Playing("Fight/hit2"));

    struct Draw {
        std::function<void()> play;
        std::vector<std::string> allowed;
    } draws[] = {
        {[&] { fx->PlayKick(); }, Numbered("Fight/Kick", 1, 3)},
        {[&] { fx->PlayPickWP(); }, Numbered("Fight/TakeWP", 1, 3)},
        {[&] { fx->PlayWPCollision(); }, Numbered("Fight/WP_Collision", 1, 6)},
        {[&] { fx->PlayHurt(false); }, Numbered("Fight/M_Hurt", 1, 4)},
        {[&] { fx->PlayHurt(true); }, Numbered("Fight/FM_Hurt", 1, 4)},
        {[&] { MusicManager::Instance()->PlayStartFight(); }, Numbered("Music/ThoiKen", 1, 3)},
    };
    for (auto& d : draws) {
        // The kicks and hit2 from above are still on record, and hit2 would break the exact
        // comparison of sets below.
        Audio().ClearProbe();
        // With even odds, a given one of six clips is missed in all 120 draws with a chance of
        // (5/6)^120, about 3 in 10 billion.
        for (int i = 0; i < 120; ++i) d.play();
        auto started = Started();
        std::set<std::string> seen(started.begin(), started.end()), allowed(d.allowed.begin(), d.allowed.end());
        // Equal sets prove two things: no draw leaves the range, and every number in it can come
        // up.
        EXPECT_EQ(seen, allowed) << d.allowed.front();
    }
}

TEST(SoundPlayers, OneAudioManagerAtATime) {
    testkit::GameHarness h;
    // HasInstance only looks; Instance() on the next line is what creates the manager, so this
    // check must come first.
    EXPECT_FALSE(AudioManager::HasInstance());
    auto* first = AudioManager::Instance();
    // The Ref reads as null once its component is destroyed, where a raw pointer would be left
    // dangling.
    engine::Ref<AudioManager> second = engine::GameObject::Create("Another")->AddComponent<AudioManager>();
    h.Step();
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_FALSE(second) << "the newcomer's object is destroyed";
    // Every sound got its own source on the manager's object.
    EXPECT_EQ(first->gameObject()->GetComponents<engine::AudioSource>().size(), first->audioData.Sounds.size());
}

TEST(SoundPlayers, UISoundsOverlapOnTheSharedSource) {
    testkit::GameHarness h;
    auto* ui = AudioUIManager::Instance();
    ui->Play("Click");
    ui->Play("UI_Popup_Open");
    EXPECT_TRUE(Playing("Interface/Click")) << "a new UI sound does not cut the last one short";
    EXPECT_TRUE(Playing("Interface/UI_Popup_Open"));
}

TEST(MusicPlayers, OffPausesOnResumesAndVolumeFollowsTheSlider) {
    testkit::GameHarness h;
    Settings(true, 80, true, 80);
    auto* music = MusicManager::Instance();
    music->Play("map3");
    auto* track = Playing("Music/map3");
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->loop);
    EXPECT_NEAR(track->volume, music->audioData.Find("map3")->fVolume * 0.8f, 1e-5f);
    h.AdvanceSeconds(1);

    Settings(true, 80, false, 80);  // music off
    ASSERT_TRUE(Playing("Music/map3"));
    EXPECT_TRUE(Playing("Music/map3")->paused);
    // Kept as a number, because the next call to Playing replaces the snapshot.
    float heldAt = Playing("Music/map3")->time;
    EXPECT_NEAR(heldAt, 1.f, 0.05f);
    music->Play("map2");  // asked while off: never started, not even later
    // A second goes by during the pause. Had the track run on silently, it would come back at
    // about 2 s, not 1 s.
    h.AdvanceSeconds(1);

    Settings(true, 80, true, 50);  // on again, quieter
    track = Playing("Music/map3");
    ASSERT_TRUE(track);
    EXPECT_FALSE(track->paused);
    EXPECT_NEAR(track->time, heldAt, 0.02f) << "resumes where it stopped";
    EXPECT_NEAR(track->volume, music->audioData.Find("map3")->fVolume * 0.5f, 1e-5f);
    EXPECT_FALSE(Playing("Music/map2"));

    Settings(true, 80, true, 0);  // volume 0 works as off
    EXPECT_TRUE(Playing("Music/map3")->paused);
    // bOn combines the switch and the slider: the switch is still on here, but volume 0 turns it
    // false.
    EXPECT_FALSE(music->bOn);
    Settings(true, 80, true, 30);
    EXPECT_FALSE(Playing("Music/map3")->paused);
    EXPECT_NEAR(Playing("Music/map3")->volume, music->audioData.Find("map3")->fVolume * 0.3f, 1e-5f);

    // Stop differs from the pause used by the settings: the track leaves the device, so the next
    // ChangeSetting has nothing to resume.
    music->Stop();
    Settings(true, 80, true, 60);  // a stopped track stays silent
    EXPECT_FALSE(Playing("Music/map3"));
}

// No settings are written first, because a fresh profile has music on at volume 80.
TEST(MusicPlayers, StingersPlayOverTheTrackAndMenuMusicIsASecondStream) {
    testkit::GameHarness h;
    auto* music = MusicManager::Instance();
    auto* menu = MusicMenuManager::Instance();
    music->Play("map1");
    menu->Play("Menu1");
    music->PlayOneShot("BGWin");
    EXPECT_TRUE(Playing("Music/map1"));
    EXPECT_TRUE(Playing("Music/Menu1"));
    ASSERT_TRUE(Playing("Music/BGWin"));
    EXPECT_TRUE(Playing("Music/BGWin")->oneShot);
    h.AdvanceSeconds(0.5);
    music->Play("map1");  // the same name again restarts the track
    // Half a second has passed, so a track that simply ran on would stand near 0.5 here.
    EXPECT_LT(Playing("Music/map1")->time, 0.05f);

    // One settings change reaches both music players.
    Settings(true, 80, false, 80);
    EXPECT_TRUE(Playing("Music/map1")->paused);
    EXPECT_TRUE(Playing("Music/Menu1")->paused);
    // Stop also works on a paused stream: the entry goes away and the player's own playing flag is
    // cleared.
    menu->Stop();
    EXPECT_FALSE(Playing("Music/Menu1"));
    EXPECT_FALSE(menu->bPlayingBG);
}

TEST(MusicPlayers, AnOffSwitchAtCreationKeepsEveryPlayerSilent) {
    testkit::GameHarness h;
    // Saved before any player exists and without an event, so the silence shows that players read
    // the switches when they are created. The volumes stay at their default of 80 and play no
    // part.
    SettingData::SetOnMusic(false);
    SettingData::SetOnSound(false);
    AudioManager::Instance()->Play("Win1");
    AudioUIManager::Instance()->Play("Click");
    MusicManager::Instance()->Play("map1");
    MusicManager::Instance()->PlayOneShot("BGLose");
    MusicMenuManager::Instance()->Play("Menu1");
    EXPECT_TRUE(Started().empty());
}
