// How a fight starts: the 3-2-1 countdown (or at once, or when the first-fight tutorial says so), the arena
// doors sliding apart on OpenDoor, and the arena background that never repeats the last one.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/shell/core/EventDispatcher.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class Mover;

class ReadyManager : public engine::Behaviour {
public:
    static constexpr const char* pathPrefix = "UI/UIReady";
    engine::Ref<engine::Transform> rectUI;
    /// Start without the countdown (scene value: the survival scene).
    bool bIgnoreReday = false;

    /// In the first launch's tutorial fight the tutorial takes the start: once its manager exists, IgnoreReady is
    /// registered with it as the countdown-free start.
    void Awake() override;
    void IgnoreReady();

private:
    engine::Routine RegisterWithTutorial();
    bool started_ = false;
};

class UIReady : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UI/UIReady";
    /// Real seconds each digit is up, and the final "FIGHT!" before the screen closes.
    static constexpr float kDigit = 0.7f, kFinal = 0.4f;
    engine::Ref<engine::Text> textCount, textEffect;
    int count = 3;

    void Start() override;
    void Play();
    void CallBack();
    void Fight();
    void Open();
    void OnDisable() override;
    static void RegisterTemplate();

private:
    bool opened_ = false;
    bool started_ = false;
};

class DoorFight : public engine::Behaviour {
public:
    engine::Ref<Mover> moverTop, moverBot;
    std::array<engine::Vec2, 2> listPos{};
    float fSpeed = 12;
    EventSubscriptions _OpenDoor;

    void Start() override;
    void OnDestroy() override { _OpenDoor.Clear(); }
    void OpenDoor();
    void EndMode();
};

class BackgroundManager : public engine::Behaviour {
public:
    static constexpr const char* pathPrefix = "MapBackground/";
    bool bDontCreate = false;
    int lateMap = 0;

    void Awake() override;
    /// A background number 1..4 other than the last one; saved.
    int GetIDMap();
    void CreateMap(int id);
    void _Start();
    static void RegisterTemplates();
};

}  // namespace game
