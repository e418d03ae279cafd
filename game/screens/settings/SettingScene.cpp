// The settings screen's objects.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/shell/core/GameTypes.h"
#include "game/screens/settings/SettingCantro.h"
#include "game/screens/settings/SettingControls.h"
#include "game/shell/uikit/PopupBuilder.h"
#include "game/shell/uikit/UIButton.h"
#include "game/shell/uikit/WidgetKit.h"

namespace game {
using engine::Color;
using engine::UIBuilder;
using engine::Vec2;

namespace {
// Builds the settings scene in code: one canvas carrying SettingCantro, the main popup with its
// volume, vibration and joystick rows and four link buttons, and the info and news popups. The
// helpers create the widgets and then fill in the component fields, which the components read when
// they start, so each reference has to be assigned during the build. Button actions hold a Ref and
// check it on each press, so a press does nothing once the target is gone.
const Color kInk{0.22f, 0.17f, 0.12f, 1};

/// An on/off toggle: a button whose "ON" and "OFF" faces show the state.
ButtonSettingSimple* Toggle(const std::string& name, engine::Transform* parent, Vec2 pos, TypeSetting type) {
    auto* b = WidgetKit::Button(name, parent, "", "ui/ButtonGreen", pos, {170, 80}, 40);
    auto* toggle = b->gameObject()->AddComponent<ButtonSettingSimple>();
    // None is allowed here: the toggle then takes its type from the slider row it sits in.
    toggle->Type = type;
    toggle->tOn = WidgetKit::Label("On", b->transform(), "ON", 40, {0, 0}, {160, 70}, Color::White())->gameObject();
    auto* off = UIBuilder::CreateImage("Off", b->transform(), {0.45f, 0.45f, 0.48f, 1}, "ui/ButtonGreen");
    off->rectTransform()->Stretch();
    // The OFF face covers the button, so it must not catch the press meant for the button beneath
    // it.
    off->raycastTarget = false;
    WidgetKit::Label("Text", off->transform(), "OFF", 40, {0, 0}, {160, 70}, Color::White());
    toggle->tOff = off->gameObject();
    // The click goes to the toggle component, which flips its state and then shows one face and
    // hides the other.
    b->Register([t = engine::Ref<ButtonSettingSimple>(toggle)] {
        if (auto* p = t.get()) p->Click();
    });
    return toggle;
}

/// A row of the popup: the name, the toggle and (for volumes) the slider and its number.
void VolumeRow(const std::string& label, engine::Transform* parent, float y, TypeSetting type) {
    auto* row = UIBuilder::CreateRect(label + "Row", parent);
    row->SetSize({1180, 110}).SetPosition({0, y});
    auto* simple = row->gameObject()->AddComponent<SliderSimple>();
    // Set on the row because both the slider logic and the toggle inside the row read the type
    // from here.
    simple->Type = type;
    WidgetKit::Label("Label", row->transform(), label, 46, {-450, 0}, {280, 70}, kInk, engine::TextAnchor::MiddleLeft);
    // Must be a direct child of the row, since ButtonSettingSimple looks for SliderSimple only on
    // its parent. Passing None here and the real type on the row keeps the type in one place.
    Toggle("Toggle", row->transform(), {-200, 0}, TypeSetting::None);
    // The range is 0 to 1 and the starting 0 is only a placeholder; SliderSimple replaces it with
    // the saved volume divided by 100.
    auto* slider = UIBuilder::CreateSlider("Slider", row->transform(), 0, 1, 0);
    // With positions taken as centres, the slider covers -50 to 470: clear of the toggle, which
    // ends at -115, and of the number, which begins at 475. A wider slider would run into the
    // number.
    engine::RectTransform::Of(slider)->SetSize({520, 44}).SetPosition({210, 0});
    simple->slider = slider;
    simple->textCur = WidgetKit::Label("Value", row->transform(), "0", 44, {530, 0}, {110, 60}, kInk);
}

/// The joystick side control: a track with LEFT and RIGHT and a marker that slides between them.
void JoystickRow(engine::Transform* parent, float y) {
    WidgetKit::Label("JoystickLabel", parent, "Joystick", 46, {-450, y}, {280, 70}, kInk, engine::TextAnchor::MiddleLeft);
    auto* track = UIBuilder::CreateImage("JoystickSide", parent, {0.3f, 0.26f, 0.22f, 1});
    track->rectTransform()->SetSize({500, 90}).SetPosition({80, y});
    // The press relay sits on the whole track, so a press anywhere on it switches sides, not just
    // one on the chosen half.
    auto* drag = track->gameObject()->AddComponent<JoypPosDrag>();
    auto* marker = UIBuilder::CreateImage("Marker", track->transform(), {0.25f, 0.68f, 0.31f, 1}, "ui/ButtonGreen");
    marker->rectTransform()->SetSize({240, 80});
    // Lets a press on the marker through to the track, which holds the handler.
    marker->raycastTarget = false;
    WidgetKit::Label("Left", track->transform(), "LEFT", 38, {-125, 0}, {240, 70}, Color::White());
    WidgetKit::Label("Right", track->transform(), "RIGHT", 38, {125, 0}, {240, 70}, Color::White());
    auto* cantro = track->gameObject()->AddComponent<JoyPosCantro>();
    cantro->drag = drag;
    cantro->mover = marker->gameObject()->AddComponent<Mover>();
    cantro->rectRoll = marker->transform();
    // The marker is 240 wide on a 500 track, so centres at -125 and 125 put it over -245 to -5 or
    // 5 to 245, inside the track on both sides. They match the LEFT and RIGHT labels and have to
    // move with them.
    cantro->listPos[0] = {-125, 0};
    cantro->listPos[1] = {125, 0};
    // The two sides are 250 units apart, so at 900 units per second a switch takes about 0.28
    // seconds.
    cantro->fSpeed = 900;
}

/// The info and news popups: a text and the version line.
template <class Popup>
Popup* TextPopup(const std::string& name, engine::Transform* parent, const std::string& title, const std::string& body) {
    PopupParts parts = PopupBuilder::Create(name, parent, {1100, 700}, title, false);
    // Popup has to derive from SettingPopup, as anim, textVersion and Hide are used below.
    auto* popup = parts.popup->gameObject()->AddComponent<Popup>();
    popup->anim = parts.popup;
    WidgetKit::Label("Body", parts.content->transform(), body, 40, {0, 60}, {960, 300}, kInk, engine::TextAnchor::UpperLeft);
    // Left empty because SettingPopup::Show writes the version into it at each opening. The main
    // settings popup gets no such label and so shows no version.
    popup->textVersion = WidgetKit::Label("Version", parts.content->transform(), "", 36, {0, -170}, {900, 50}, kInk);
    auto* close = WidgetKit::Button("BtnClose", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    // Replaces the position given at creation: the button hangs on the frame's {1, 1} corner, 20
    // units in on both axes, whatever size the popup has.
    engine::RectTransform::Of(close)->Place({1, 1}, {-20, -20}, {96, 96});
    close->Register([p = engine::Ref<Popup>(popup)] {
        if (auto* x = p.get()) x->Hide();
    });
    return popup;
}
}  // namespace

// The id given here is the same one ExitSetting unloads by, so the two must stay in step.
void SettingCantro::Register() { engine::SceneManager::Register(Name(SceneName::Setting), int(SceneName::Setting), Build); }

void SettingCantro::Build() {
    auto* canvas = UIBuilder::CreateCanvas("SettingCanvas", PopupBuilder::kSortingOrder);
    auto* root = canvas->transform();
    auto* cantro = canvas->gameObject()->AddComponent<SettingCantro>();

    PopupParts parts = PopupBuilder::Create("UISetting", root, {1300, 900}, "SETTINGS", false);
    auto* setting = parts.popup->gameObject()->AddComponent<UISetting>();
    setting->anim = parts.popup;
    cantro->uiSetting = setting;
    auto* content = parts.content->transform();
    VolumeRow("Music", content, 260, TypeSetting::Music);
    VolumeRow("Sound", content, 140, TypeSetting::Sound);
    WidgetKit::Label("VibrateLabel", content, "Vibration", 46, {-450, 20}, {280, 70}, kInk, engine::TextAnchor::MiddleLeft);
    Toggle("Vibrate", content, {-200, 20}, TypeSetting::Vibrate);
    JoystickRow(content, -100);

    engine::Ref<SettingCantro> self(cantro);
    // Turns a member function into a button action, so the table below only has to name the
    // function to call.
    auto action = [self](void (SettingCantro::*fn)()) {
        return [self, fn] {
            if (auto* p = self.get()) (p->*fn)();
        };
    };
    const struct {
        const char* name;
        const char* label;
        void (SettingCantro::*fn)();
    } buttons[] = {{"BtnInfo", "INFO", &SettingCantro::ShowInfo},
                   {"BtnNews", "NEWS", &SettingCantro::ShowNew},
                   {"BtnRate", "RATE US", &SettingCantro::Rating},
                   {"BtnCommunity", "COMMUNITY", &SettingCantro::Community}};
    // Four buttons 270 wide at steps of 290 leave gaps of 20; their centres are -435, -145, 145
    // and 435, which keeps the row centred. Adding a button means working out a new start.
    float x = -435;
    for (auto& b : buttons) {
        WidgetKit::Button(b.name, content, b.label, "ui/ButtonOrange", {x, -250}, {270, 100}, 36)->Register(action(b.fn));
        x += 290;
    }
    auto* close = WidgetKit::Button("BtnClose", parts.frame->transform(), "X", "ui/ButtonClose", {0, 0}, {96, 96});
    engine::RectTransform::Of(close)->Place({1, 1}, {-20, -20}, {96, 96});
    close->Register([s = engine::Ref<UISetting>(setting)] {
        if (auto* p = s.get()) p->Hide();
    });

    // The info and news popups hang on the canvas root beside the settings popup, not inside its
    // content.
    cantro->uiInfo = TextPopup<UIInfo>("UIInfo", root, "INFO",
                                       "Ragdoll Arena: stick-figure fights won by physics. Steer with the joystick, "
                                       "hit with every limb, pick up weapons and use your items.");
    cantro->uINew =
        TextPopup<UINew>("UINew", root, "NEWS", "New: the settings screen, the player profile and the daily rewards reset.");
}

}  // namespace game
