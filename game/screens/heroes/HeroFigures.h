// The display pieces of the hero select screen: the two sliding preview slots, the standing figures with their
// pool, the hero markers, the attack and health bars, and the hero-screen effects (hero bought, hero upgraded).
// None of them reads saved data; the screens tell them what to show.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/shell/uikit/Mover.h"

namespace game {

/// One preview slot: a picture that slides in and out.
class SelectCharacter : public engine::Behaviour {
public:
    int ID = 0;
    engine::Ref<engine::Image> imgPreview;
    engine::Ref<Mover> mover;

    /// Adds the slot's mover (the id is not used).
    void Setup(int id);
    /// The slot shows `sprite` (a sprite path) at its native size.
    void SyncData(const std::string& sprite);
    /// Puts the slot at `start` and moves it to `end` (local canvas units) at `speed` per real second, then `cb`.
    void Move(int id, float speed, engine::Vec2 start, engine::Vec2 end, std::function<void()> cb = {});
};

/// The standing figure of one hero: slides in shown (greyed while not owned) or slides out and hides.
class PlayerPreview : public engine::Behaviour {
public:
    engine::Ref<Mover> mover;
    /// The figure's parts; each is greyed by tinting toward grey.
    std::vector<engine::Ref<engine::Image>> sprs;
    /// Grey amount 0..1 of the figure.
    float grey = 0;

    void Change(float speed, engine::Vec2 start, engine::Vec2 end, bool show, bool owned);
    /// Sets the grey amount of every part.
    void ChangeFill(float amount);
    void Normal() { ChangeFill(0); }
    /// Collects the figure's images when none were given.
    void CreateShader();

    void Awake() override;
};

/// The pool of standing figures: each hero's figure is made from `pathPrefix` + number on first use and kept.
class CharacterContainer : public engine::Behaviour {
public:
    std::string pathPrefix = "HeroFigure/Figure";
    /// Where figures are made (local canvas units of `parent`).
    engine::Vec2 posSpawn{};
    /// The figures' parent (the screen's figure layer).
    engine::Ref<engine::Transform> parent;
    std::map<int, engine::Ref<PlayerPreview>> listPreview;
    float fSpeed = 2600;

    /// Slides the figure of hero index `index` from `start` to `end`.
    void GetPreview(int index, engine::Vec2 start, engine::Vec2 end, bool show, bool owned);
    /// The hero's figure loses its grey look.
    void UnlockCharacter(int index);
    /// The figure of hero number `number`, made when first asked; null when its template is missing.
    PlayerPreview* Figure(int number);
};

/// One hero marker: normal look, focused look, selected mark.
class tStatus : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tRects[3];
    void Focus(bool b);
    void Select(bool b);
};

/// The marker row: at most one marker shows a look other than normal.
class tStatusManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<tStatus>> tsStatus;
    int lateId = 0;
    void SelectCharacter(int index, bool select, bool focus);
};

/// The attack and health bars.
class CharInfo : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgsFill[2];
    void SyncData(float attack, float health);
};

/// The hero-screen particle effects: hero bought (made on demand from its template) and hero upgraded.
class UIEffectManager : public engine::Behaviour {
public:
    static UIEffectManager* Instance() { return instance_.get(); }
    static constexpr const char* kBuyHeroTemplate = "Effects/UI/BuyHero";
    /// Where the bought effect is made (world units).
    static constexpr engine::Vec2 kBuyHeroPosition{-1.14f, 5.26f};

    std::string pathEffectBuyHero = kBuyHeroTemplate;
    engine::Ref<engine::ParticleSystem> parBuyHero;
    engine::Ref<engine::ParticleSystem> parS;

    void PlayEffectBuyHero();
    void DestroyEffectBuyHero();
    void UpgradeCharacter();

    /// Registers the bought-effect template and the figure templates.
    static void RegisterTemplates();

    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<UIEffectManager> instance_;
};

}  // namespace game
