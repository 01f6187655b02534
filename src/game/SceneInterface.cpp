// The interface of the shipped scene: the canvas with its labels and bars, the popups and the
// screen template.
#include <algorithm>
#include <string>

#include "ads/AdTimer.h"
#include "core/GameManager.h"
#include "game/GameAssets.h"
#include "game/SceneParts.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "screens/Destroy_Timer.h"
#include "screens/FPSDisplay.h"
#include "screens/FadeText.h"
#include "screens/ShowSystemInfo.h"
#include "screens/UI_Objs.h"

using tw::Color;
using tw::GameObject;
using tw::Vector2;

namespace scene {

namespace {

// Places a rectangle of the given size around an anchor of its parent: {0, 0} is the bottom left
// corner and {1, 1} the top right, with `pos` as the offset from there, y up. Something hung from
// the top edge therefore needs a negative y, as the progress bar's -170. A null parent makes a
// root object.
GameObject* UIObj(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {}) {
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  tw::RectTransform::Ensure(g)->Place(anchor, size, pos);
  return g;
}

// Fills its parent's whole rectangle, so children placed at {0.5, 0.5} are measured from the
// parent's centre. Unlike `UIObj`, it needs a parent that is not null.
GameObject* Stretched(const std::string& name, GameObject* parent) {
  GameObject* g = GameObject::Create(name, parent->transform());
  tw::RectTransform::Ensure(g)->Stretch();
  return g;
}

tw::Image* UIImage(GameObject* g, Color c, const tw::TexturePtr& tex = nullptr) {
  auto* img = g->AddComponent<tw::Image>();
  img->color = c;
  if (tex) img->texture = tex;
  // Pictures let touches through, so a decoration lying over a button does not take its clicks;
  // `MakeButton` switches this back on for its own box.
  img->raycastTarget = false;
  return img;
}

tw::Text* UIText(GameObject* g, const std::string& text, int size, Color c, bool bold = true,
                 tw::TextAnchor align = tw::TextAnchor::MiddleCenter) {
  auto* t = g->AddComponent<tw::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = c;
  t->fontStyle = bold ? tw::FontStyle::Bold : tw::FontStyle::Normal;
  t->alignment = align;
  // With overflow on both axes a text too long for its rectangle is still drawn whole, so the
  // rectangle sets where the text is aligned and does not clip it.
  t->horizontalOverflow = tw::HorizontalWrapMode::Overflow;
  t->verticalOverflow = tw::VerticalWrapMode::Overflow;
  t->raycastTarget = false;
  return t;
}

/// A label with a soft dark shadow behind it, for text over the bright scene.
tw::Text* ShadowedText(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos,
                       const std::string& text, int fontSize, Color c) {
  // The shadow is made first so that it is drawn behind the label. It is a separate sibling with
  // its own copy of the text, and only the front label is returned: changing that text later would
  // leave the old words in the shadow, so this suits fixed titles.
  GameObject* shadow = UIObj(name + "_shadow", parent, anchor, size, pos + Vector2(4, -5));
  UIText(shadow, text, fontSize, {0.15f, 0.1f, 0.3f, 0.35f});
  GameObject* g = UIObj(name, parent, anchor, size, pos);
  return UIText(g, text, fontSize, c);
}

/// A dark edge round a light label, so that it stays readable over the bright road and the
/// white digits and yellow pickups on it.
tw::Text* WithDarkEdge(tw::Text* text) {
  // The edge is 6% of the font size but at least 3: size 40 would give 2.4 and gets 3, size 150
  // gets 9.
  text->outlineWidth = std::max(3.0f, static_cast<float>(text->fontSize) * 0.06f);
  text->outlineColor = {0.22f, 0.1f, 0.32f, 0.9f};
  return text;
}

// The root carries the animator and the lifetime, while the text and its fade sit on a child, so
// the two effects work on different objects. The text starts empty: whoever shows the popup has to
// find the Text below the root and fill it in.
GameObject* Popup(GameObject* holder, const std::string& name, Vector2 size, int fontSize, Color c, float life,
                  Vector2 pos = {0, 320}) {
  GameObject* root = UIObj(name, holder, {0.5f, 0.5f}, size, pos);
  GameObject* label = UIObj("Label", root, {0.5f, 0.5f}, size);
  // Yellow over the bright road and the yellow pickups.
  WithDarkEdge(UIText(label, "", fontSize, c));
  label->AddComponent<FadeText>();
  root->AddComponent<tw::Animator>(GameAssets::Get().popupAnimator);
  root->AddComponent<Destroy_Timer>()->Timer = life;
  return root;
}

// The click handler is bound by its name as a string. The compiler does not check it, so renaming
// one of these UI_Objs methods means changing the string passed here too.
GameObject* MakeButton(GameObject* parent, const std::string& name, Vector2 pos, const std::string& label, Color c,
                       UI_Objs* target, const std::string& method) {
  GameAssets& a = GameAssets::Get();
  GameObject* b = UIObj(name, parent, {0.5f, 0.5f}, {520, 150}, pos);
  auto* img = UIImage(b, c, a.roundedBox);
  img->raycastTarget = true;
  auto* button = b->AddComponent<tw::Button>();
  button->targetGraphic = img;
  button->onClick.AddListener(target, method);
  UIText(UIObj("Label", b, {0.5f, 0.5f}, {520, 150}), label, 68, Color::white());
  return b;
}

// Builds every end, offer and intro panel under one root that holds a single UI_Objs, then gives
// that root to the run controller. The two dark backgrounds are made first so that the panels made
// after them are drawn on top.
void BuildScreenTemplate(GameManager& gm, GameObject* holder) {
  GameAssets& a = GameAssets::Get();
  GameObject* root = GameObject::Create("UI_gOver", holder->transform());
  tw::RectTransform::Ensure(root)->Stretch();
  auto* screen = root->AddComponent<UI_Objs>();

  GameObject* ribbon = UIObj("BlackRibbon", root, {0.5f, 0.5f}, {1400, 760}, {0, 60});
  UIImage(ribbon, {0.1f, 0.06f, 0.2f, 0.45f});
  GameObject* full = Stretched("BlackFull", root);
  UIImage(full, {0.05f, 0.03f, 0.1f, 0.65f});

  // Besides making the label, this registers it in `lvlTexts`; together with the intro title added
  // further down, the list holds three texts. "Level" is just the starting text.
  auto levelLabel = [&](GameObject* parent, Vector2 pos, int size) {
    GameObject* g = UIObj("LevelText", parent, {0.5f, 0.5f}, {900, 100}, pos);
    screen->lvlTexts.emplace_back(UIText(g, "Level", size, {1, 1, 1, 0.9f}));
  };

  GameObject* complete = Stretched("uComplete", root);
  ShadowedText(complete, "Title", {0.5f, 0.5f}, {1000, 200}, {0, 260}, "LEVEL COMPLETE!", 104,
               Color::FromHex(0xFFE066));
  levelLabel(complete, {0, 130}, 64);
  MakeButton(complete, "NextButton", {0, -150}, "NEXT", Color::FromHex(0x3DDC84), screen, "NextLvl");

  GameObject* failed = Stretched("uFailed", root);
  ShadowedText(failed, "Title", {0.5f, 0.5f}, {1000, 200}, {0, 260}, "OOPS!", 130, Color::FromHex(0xFF6F91));
  levelLabel(failed, {0, 120}, 64);
  MakeButton(failed, "RetryButton", {0, -150}, "RETRY", Color::FromHex(0xFF8A3D), screen, "LvlReset");

  GameObject* ad = Stretched("uAd", root);
  ShadowedText(ad, "Title", {0.5f, 0.5f}, {1000, 200}, {0, 330}, "CONTINUE?", 110, Color::white());
  {  // The countdown ring around the offer; its timer drains it and gives up at the end.
    // A faint full disc of the same size and place as the timer's disc, made before it: as the
    // bright one drains, the faint one shows through where it was.
    UIImage(UIObj("Track", ad, {0.5f, 0.5f}, {300, 300}, {0, 80}), {1, 1, 1, 0.18f}, a.softCircle);
    GameObject* ring = UIObj("Timer", ad, {0.5f, 0.5f}, {300, 300}, {0, 80});
    tw::Image* fill = UIImage(ring, Color::FromHex(0xFFD23F), a.softCircle);
    fill->type = tw::ImageType::Filled;
    fill->fillMethod = tw::FillMethod::Radial360;
    fill->fillOrigin = tw::FillOrigin::RadialTop;
    UIText(UIObj("Play", ring, {0.5f, 0.5f}, {300, 300}), "AD", 96, Color::FromHex(0x3A2A6A));
    MakeButton(ad, "WatchButton", {0, -190}, "WATCH AD", Color::FromHex(0x3DDC84), screen, "VidShow");
    // Kept in a variable because the timer below needs the button object itself, so the button has
    // to exist before the timer is set up.
    GameObject* skip =
        MakeButton(ad, "SkipButton", {0, -380}, "NO THANKS", Color::FromHex(0x8E7CE8), screen, "AdExpire");
    auto* timer = ring->AddComponent<AdTimer>();
    timer->SkipBtn = skip;
  }

  GameObject* intro = Stretched("uIntro", root);
  {  // Children by index: 0 the start hint, 1 the release hint, 2 the hold hint; then its caption.
    // A child inserted ahead of these would shift the indices and bring up the wrong hint; add new
    // ones after the caption. This hint stays switched on within the panel, so it appears together
    // with it, while the other two share one place and start switched off.
    GameObject* start = UIObj("Tutor_c_start", intro, {0.5f, 0.5f}, {800, 400}, {0, -560});
    UIImage(UIObj("Hand", start, {0.5f, 0.5f}, {130, 130}, {0, 90}), {1, 1, 1, 0.9f}, a.handIcon);
    ShadowedText(start, "Text", {0.5f, 0.5f}, {800, 120}, {0, -50}, "HOLD TO WEAVE", 76, Color::white());
    GameObject* release = UIObj("Tutor_r", intro, {0.5f, 0.5f}, {800, 200}, {0, -330});
    ShadowedText(release, "Text", {0.5f, 0.5f}, {800, 160}, {0, 0}, "RELEASE!", 110, Color::FromHex(0xFFE066));
    release->SetActive(false);
    GameObject* hold = UIObj("Tutor_c", intro, {0.5f, 0.5f}, {800, 200}, {0, -330});
    ShadowedText(hold, "Text", {0.5f, 0.5f}, {800, 160}, {0, 0}, "HOLD!", 110, Color::FromHex(0x7FE7FF));
    hold->SetActive(false);
    GameObject* caption = UIObj("Tutor_c_start_t", intro, {0.5f, 0.5f}, {900, 100}, {0, -690});
    UIText(caption, "release to run at the sides", 46, {1, 1, 1, 0.9f}, false);
    caption->SetActive(false);  // the intro shows it; the tutorial hints do without
  }
  // Hangs under the root and not under `uIntro`, so it can be shown or hidden independently of the
  // hints.
  GameObject* introTitle = UIObj("uIntro_t1", root, {0.5f, 1}, {900, 140}, {0, -330});
  screen->lvlTexts.emplace_back(UIText(introTitle, "Level", 84, Color::white()));

  screen->BlackRibbon = ribbon;
  screen->BlackFull = full;
  screen->uComplete = complete;
  screen->uFailed = failed;
  screen->uAd = ad;
  screen->uIntro = intro;
  screen->uIntro_t1 = introTitle;
  // Only the parts are switched off, not the root: the screen shows nothing until one of them is
  // switched on.
  for (GameObject* g : {ribbon, full, complete, failed, ad, intro, introTitle}) g->SetActive(false);
  gm.UI_gOver = root;
}

}  // namespace

// Call this after `BuildLevelTemplates`, because the bonus popup relies on its position in
// `pFinish`, and before `BuildDebugDisplays`, which needs the canvas set here. The canvas is a
// live root object; the popups and the screen template go under `holder`.
void BuildInterface(GameManager& gm, GameObject* holder) {
  GameAssets& a = GameAssets::Get();
  GameObject* canvasObj = GameObject::Create("Canvas");
  // Made for a portrait phone; a landscape or resized window shows all of it, smaller.
  canvasObj->AddComponent<tw::Canvas>()->screenMatchMode = tw::CanvasScreenMatch::Expand;
  tw::RectTransform::Ensure(canvasObj);
  gm.Canvas = canvasObj;

  // Level progress along the top, below the row of totals.
  GameObject* bar = UIObj("Progress", canvasObj, {0.5f, 1}, {720, 26}, {0, -170});
  UIImage(bar, {1, 1, 1, 0.55f}, a.roundedBox);
  GameObject* marker = UIObj("progress_point", bar, {0.5f, 0.5f}, {58, 58});
  UIImage(marker, Color::FromHex(0xFF5C9D), a.softCircle);
  gm.progress_point = marker;
  // Offsets of the marker from the bar's centre. The bar is 720 wide and ends at 360 on either
  // side, so the marker's centre stops 20 short of each end.
  gm.progressRange = {-340, 340};
  // Side -1 is the current level's dot, +1 the next level's. At 420 from the centre and 110 wide,
  // a dot begins at 365, just beyond the bar's end at 360.
  for (int side = -1; side <= 1; side += 2) {
    GameObject* dot = UIObj(side < 0 ? "LevelNow" : "LevelNext", bar, {0.5f, 0.5f}, {110, 110}, {side * 420.0f, 0});
    UIImage(dot, side < 0 ? Color::FromHex(0xFF5C9D) : Color{1, 1, 1, 0.85f}, a.softCircle);
    tw::Text* t = UIText(UIObj("Number", dot, {0.5f, 0.5f}, {110, 110}), "1", 54,
                         side < 0 ? Color::white() : Color::FromHex(0x6A5ACD));
    (side < 0 ? gm.progress_LvlC : gm.progress_LvlN) = t;
  }

  // Totals in one row at the top right (clear of the progress bar below them), the attempt's
  // seconds at the top left.
  UIImage(UIObj("CoinIcon", canvasObj, {1, 1}, {78, 78}, {-250, -70}), Color::white(), a.coinIcon);
  // Aligned left so that the number starts beside its icon and grows away from it as digits are
  // added.
  gm.coins_Text = UIText(UIObj("Coins", canvasObj, {1, 1}, {200, 90}, {-110, -70}), "0", 60, Color::white(), true,
                         tw::TextAnchor::MiddleLeft);
  UIImage(UIObj("DiamondIcon", canvasObj, {1, 1}, {70, 70}, {-560, -70}), Color::white(), a.diamondIcon);
  gm.diamonds_Text = UIText(UIObj("Diamonds", canvasObj, {1, 1}, {170, 90}, {-425, -70}), "0", 52, Color::white(), true,
                            tw::TextAnchor::MiddleLeft);
  gm.ScoreT = UIText(UIObj("Score", canvasObj, {0, 1}, {240, 90}, {150, -70}), "0", 56, {1, 1, 1, 0.9f});

  // Power bar near the finish.
  GameObject* power = UIObj("PowerBar", canvasObj, {0.5f, 0}, {640, 56}, {0, 330});
  // The group lets the bar, its fill and its label be faded together through one alpha.
  gm.fJump_PowBar = power->AddComponent<tw::CanvasGroup>();
  UIImage(power, {0.1f, 0.06f, 0.2f, 0.35f}, a.roundedBox);
  // Slightly smaller than the bar, leaving a rim of 10 at the ends and 9 above and below. White
  // leaves a colour taken from the gradient below unchanged.
  tw::Image* fill = UIImage(UIObj("Fill", power, {0.5f, 0.5f}, {620, 38}), Color::white(), a.roundedBox);
  fill->type = tw::ImageType::Filled;
  fill->fillMethod = tw::FillMethod::Horizontal;
  fill->fillOrigin = tw::FillOrigin::Left;
  gm.fJump_Fill = fill;
  // Yellow when empty, orange at half and pink when full, opaque throughout; a quarter full gives
  // the midpoint of yellow and orange.
  gm.fJump_PowColors =
      tw::Gradient({{Color::FromHex(0xFFE066), 0}, {Color::FromHex(0xFF8A3D), 0.5f}, {Color::FromHex(0xFF3D7F), 1}},
                   {{1, 0}, {1, 1}});
  // Over the reward field the label stands on its white digits.
  WithDarkEdge(UIText(UIObj("Label", power, {0.5f, 0.5f}, {640, 56}, {0, 62}), "SPEED", 40, Color::white()));

  // The intro's trail bars and backdrop.
  GameObject* backdrop = UIObj("Stencil_BG", canvasObj, {0.5f, 0}, {1400, 900}, {0, 250});
  UIImage(backdrop, {1, 1, 1, 0.18f}, a.softCircle);
  backdrop->SetActive(false);
  gm.Stencil_BG = backdrop;
  // The bars are 440 wide and centred 220 to either side, so they meet in the middle. The left one
  // fills from its right end and the right one from its left, so both grow outwards: at a fill of
  // 0.5 they cover -220 to 220. They stay switched on and are invisible only because their fill
  // starts at 0.
  for (int side = -1; side <= 1; side += 2) {
    GameObject* g =
        UIObj(side < 0 ? "IntroTrail_L" : "IntroTrail_R", canvasObj, {0.5f, 0}, {440, 24}, {side * 220.0f, 560});
    tw::Image* img = UIImage(g, Color::white(), a.roundedBox);
    img->type = tw::ImageType::Filled;
    img->fillMethod = tw::FillMethod::Horizontal;
    img->fillOrigin = side < 0 ? tw::FillOrigin::Right : tw::FillOrigin::Left;
    img->fillAmount = 0;
    (side < 0 ? gm.IntroTrail_L : gm.IntroTrail_R) = img;
  }

  // Popups: praise, a pickup's "+1", the finish bonus.
  // The praise stands above the finish bonus, which may follow it while it is still shown.
  gm.Cool_Pref = Popup(holder, "CoolText", {1000, 200}, 112, Color::FromHex(0xFFE066), 1.6f, {0, 560});
  gm.OneUp = Popup(holder, "OneUp", {200, 100}, 56, Color::FromHex(0xFFD23F), 1.0f);
  // The `true` includes switched-off objects, so the text is found even when the templates are
  // inactive.
  gm.OneUp->GetComponentInChildren<tw::Text>(true)->text = "+1";  // shown where a pickup was taken
  GameObject* bonus = Popup(holder, "BonusPopup", {800, 220}, 150, Color::FromHex(0xFFD23F), 2.4f);
  // The index comes from the order of the calls: `BuildLevelTemplates` has already appended the
  // finish pad as 0 and the finish effect as 1. Appending anything before this would move the
  // bonus.
  gm.pFinish.emplace_back(bonus);  // element 2

  BuildScreenTemplate(gm, holder);
}

void BuildDebugDisplays(GameManager& gm) {
  GameObject* canvas = gm.Canvas.get();
  // Without a canvas neither display is made, not even the frame time object, which does not hang
  // under it.
  if (!canvas) return;
  GameObject* fps = GameObject::Create("FPSDisplay");
  fps->AddComponent<FPSDisplay>();
  // Above the banner advertisement's bar.
  GameObject* info = UIObj("SystemInfo", canvas, {0.5f, 0}, {1000, 60}, {0, 170});
  UIText(info, "", 26, {0, 0, 0.5f, 1}, false);
  info->AddComponent<ShowSystemInfo>();
}

}  // namespace scene
