// The loading scene's objects.
#include "game/shell/scenes/PreloadScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/GameTypes.h"
#include "game/shell/scenes/PreloadManager.h"
#include "game/shell/scenes/SplashControl.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;

// Builds the loading scene in code and wires its objects to the components that run it. Register
// hands Build to the scene manager, with the Preload enum value giving both the name and the
// index. Build hangs everything on one canvas, whose object also carries PreloadManager,
// SplashControl and LoadingTip. Those components receive references to the images and labels made
// here; the tip label stays empty until LoadingTip::Start fills it.
void PreloadScene::Register() { engine::SceneManager::Register(Name(SceneName::Preload), int(SceneName::Preload), Build); }

void PreloadScene::Build() {
    auto* canvas = UIBuilder::CreateCanvas("Canvas");
    auto* root = canvas->transform();
    auto* controller = canvas->gameObject()->AddComponent<PreloadManager>();
    const Color backs[2] = {{0.10f, 0.13f, 0.22f, 1}, {0.20f, 0.09f, 0.10f, 1}};
    for (int i = 0; i < 2; ++i) {
        auto* bg = UIBuilder::CreateImage("Background" + std::to_string(i + 1), root, backs[i]);
        bg->rectTransform()->Stretch();
        // A full-screen image that took pointer hits could catch input meant for other elements.
        bg->raycastTarget = false;
        controller->bgs[i] = bg->gameObject();
    }

    auto* splashes = canvas->gameObject()->AddComponent<SplashControl>();
    // Makes one label with its own animator and Splash. The box height follows the font size: 150
    // gives 240, 54 gives 86.4.
    auto splash = [&](const char* name, const std::string& text, int size, float y, Color color) {
        auto* t = WidgetKit::Label(name, root, text, size, {0, y}, {1600, size * 1.6f}, color);
        auto* anim = t->gameObject()->AddComponent<engine::Animator>();
        anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        anim->LoadController("anim/Splash/Splash");
        auto* s = t->gameObject()->AddComponent<Splash>();
        s->anim = anim;
        return s;
    };
    splashes->p1 = splash("Title", "RAGDOLL ARENA", 150, 140, {1, 0.82f, 0.3f, 1});
    splashes->p2 = splash("Subtitle", "stick-figure fights by physics", 54, 20, {0.85f, 0.88f, 0.95f, 1});

    auto* frame = UIBuilder::CreateImage("LoadingBar", root, {0.04f, 0.05f, 0.08f, 0.85f});
    frame->rectTransform()->Place({0.5f, 0}, {0, 170}, {1200, 48});
    frame->raycastTarget = false;
    auto* fill = UIBuilder::CreateImage("Fill", frame->transform(), {0.35f, 0.78f, 0.38f, 1});
    fill->rectTransform()->Stretch({6, 6}, {-6, -6});
    // A filled image is drawn up to fillAmount (0 to 1) from its left edge, so progress changes no
    // rectangle.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = engine::Image::Left;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    controller->imgFill = fill;

    auto* tip = canvas->gameObject()->AddComponent<LoadingTip>();
    tip->textTip = WidgetKit::Label("Tip", root, "", 40, {0, 0}, {1600, 60}, {0.85f, 0.88f, 0.95f, 1});
    // Replaces the position given by Label: anchored to the bottom centre, 80 units higher than
    // the bar's 170.
    engine::RectTransform::Of(tip->textTip.get())->Place({0.5f, 0}, {0, 250}, {1600, 60});
}

}  // namespace game
