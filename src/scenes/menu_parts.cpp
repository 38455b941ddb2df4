/*
 * Builds the pieces menu screens are assembled from: placed objects, buttons, labels, overlay
 * cards and shape icons, plus two components that adjust layout while the scene runs. Builders
 * create the object first, then write its text, and last register that text with MarkCaption or
 * MarkControlHint where it should follow the language or the controls. A button's orientation
 * placement sits on its holder, the button's parent, and CentredWhenAlone reaches a partner's
 * placement by that same route. Overlays are finished and then switched off, and their title is
 * later found again as the first text under the card.
 */
#include "scenes/menu_parts.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "scenes/palettes.hpp"
#include "scenes/shape_pictures.hpp"
#include "scenes/ui_builder.hpp"
#include "ui/control_hint.hpp"
#include "ui/ui_controller.hpp"
#include "util/captions.hpp"

namespace game {

using namespace menu_style;

// Both places are only stored in the placement component; the rectangle itself is not given a
// position or size here.
engine::GameObject& Placed(engine::World& world, const std::string& name, engine::GameObject* parent, Place portrait,
                           Place landscape) {
  auto& o = world.CreateObject(name, parent);
  o.AddComponent<engine::RectTransform>();
  auto& placement = o.AddComponent<engine::OrientationPlacement>();
  placement.portrait = portrait;
  placement.landscape = landscape;
  return o;
}

// No OrientationPlacement is added here, which CentredWhenAlone looks for on its own object and
// waits for.
engine::GameObject& Fixed(engine::World& world, const std::string& name, engine::GameObject* parent, Place place) {
  auto& o = ui::Element(world, name, parent, place.anchor, place.position, place.size, place.pivot);
  return o;
}

// The button is built at its upright place, and the holder then receives both places. The holder's
// pivot, position and size therefore come from the placement, while the button stays a child
// inside it.
engine::Button& MenuButton(engine::World& world, const std::string& name, engine::GameObject* parent, Place portrait,
                           Place landscape, const std::string& caption, const char* handler,
                           std::function<void()> onClick, engine::Color color, engine::Color ink, float fontSize) {
  engine::Button& button = ui::RoundButton(world, name, parent, portrait.anchor, portrait.position, portrait.size,
                                           caption, color, ink, kFocus);
  button.handlerName = handler;
  button.onClick = std::move(onClick);
  // Zero or a negative size keeps the one RoundButton chose.
  if (fontSize > 0.0f)
    if (auto* text = button.gameObject().GetComponentInChildren<engine::Text>()) text->fontSize = fontSize;
  engine::GameObject* holder = button.gameObject().parent();
  auto& placement = holder->AddComponent<engine::OrientationPlacement>();
  placement.portrait = portrait;
  placement.landscape = landscape;
  return button;
}

// Where both are given, `key` wins over `caption`: the button is first made with the menu caption,
// then its text is replaced and marked under the key. With neither, nothing is marked and the text
// stays as built.
engine::Button& RowButton(engine::World& world, engine::GameObject* parent, const char* name, const char* handler,
                          std::function<void()> onClick, CaptionKey caption, const char* key, Place portrait,
                          Place landscape, float fontSize, bool card) {
  engine::Button& b = MenuButton(world, name, parent, portrait, landscape, Caption(caption), handler,
                                 std::move(onClick), card ? kCardButton : kButton, card ? kInk : kButtonInk, fontSize);
  // The caption follows the language when the player picks one.
  if (auto* text = b.gameObject().GetComponentInChildren<engine::Text>()) {
    if (key) {
      text->text = std::string(captions::Text(key));
      MarkCaption(*text, key);
    } else if (caption != CaptionKey::None) {
      MarkCaption(*text, caption);
    }
  }
  return b;
}

// Leaves `follows` false, unlike the CaptionKey constructor, so RowLabel writes today's caption
// but never marks it for language changes.
LabelText LabelText::Once(CaptionKey menuCaption) {
  LabelText t;
  t.caption = menuCaption;
  return t;
}

// Keeps the address, not a copy: the string must stay alive until the label is built, and the
// label shows what it holds at that moment.
LabelText LabelText::Of(const std::string& text) {
  LabelText t;
  t.live = &text;
  return t;
}

// Now() does not look at the key; RowLabel hands it to MarkCaption after the label exists. Both
// pointers are kept as given, so they must still be valid then.
LabelText LabelText::Key(const char* tableKey, const char* keyValue) {
  LabelText t;
  t.key = tableKey;
  t.value = keyValue;
  return t;
}

LabelText LabelText::Hint(const char* tableKey, engine::ActionId forAction) {
  LabelText t;
  t.key = tableKey;
  t.hint = true;
  t.action = forAction;
  return t;
}

// A live string comes before a caption, and a caption before the fixed text.
std::string LabelText::Now() const {
  if (live) return *live;
  if (caption != CaptionKey::None) return Caption(caption);
  return fixed;
}

LabelPlace At(Place place) { return {LabelPlace::Kind::Fixed, place, place, engine::Vec2(0.0f)}; }
LabelPlace At(Place portrait, Place landscape) {
  return {LabelPlace::Kind::Placed, portrait, landscape, engine::Vec2(0.0f)};
}
LabelPlace Filling(engine::Vec2 grow, engine::Vec2 shift) { return {LabelPlace::Kind::Filling, {}, {}, grow, shift}; }

// The place's kind decides which object is made; Fixed reads only the upright place, and `grow`
// and `shift` count only for Filling.
engine::Text& RowLabel(engine::World& world, engine::GameObject* parent, const std::string& name, const LabelText& text,
                       const LabelPlace& place, const LabelStyle& style) {
  engine::GameObject* o = nullptr;
  switch (place.kind) {
    case LabelPlace::Kind::Fixed: o = &Fixed(world, name, parent, place.portrait); break;
    case LabelPlace::Kind::Placed: o = &Placed(world, name, parent, place.portrait, place.landscape); break;
    case LabelPlace::Kind::Filling:
      o = &ui::Stretched(world, name, parent, place.grow);
      o->GetComponent<engine::RectTransform>()->anchoredPosition = place.shift;
      break;
  }
  engine::Text& label = ui::Label(*o, text.Now(), style.fontSize, style.color, style.bold, style.align);
  // Zero leaves the bound that ui::Label set.
  if (style.largest > 0.0f) label.largestScaled = style.largest;
  label.wrap = style.wrap;
  if (text.follows) MarkCaption(label, text.caption);
  // A hint takes its "{}" from the action, so `value` is used only for a plain key.
  if (text.key && text.hint)
    MarkControlHint(label, text.key, text.action);
  else if (text.key)
    MarkCaption(label, text.key, text.value);
  return label;
}

engine::Text& BuildLabel(engine::World& world, engine::GameObject* parent, const std::string& name,
                         const LabelText& text, const LabelPlace& place, const LabelStyle& style) {
  return RowLabel(world, parent, name, text, place, style);
}

// Anchored to the middle of the card's top edge with the pivot at the centre, so `y` is negative
// going down: -200 with a height of 100 covers 150 to 250 below the top.
Place OnCard(float y, engine::Vec2 size) {
  return {engine::Vec2(0.5f, 1.0f), engine::Vec2(0.5f), engine::Vec2(0.0f, y), size};
}

Overlay MakeOverlay(engine::World& world, engine::GameObject* canvas, const std::string& name, const std::string& title,
                    engine::Vec2 cardSize) {
  auto& screen = ui::Stretched(world, name, canvas);
  ui::Fill(screen, kShade);
  // The card is a child of the shade, so switching the screen object on or off takes the card and
  // its contents along.
  auto& card = ui::Element(world, name + "Card", &screen, engine::Vec2(0.5f), engine::Vec2(0.0f), cardSize);
  ui::Fill(card, kCard, engine::ImageShape::RoundedRect, 48.0f);
  // The title has to stay the first text under the card, since TitleFromTable and the CaptionKey
  // overload find it by searching for one.
  auto& heading = ui::Element(world, name + "Title", &card, engine::Vec2(0.5f, 1.0f), engine::Vec2(0, -85),
                              engine::Vec2(cardSize.x - 80, 100));
  ui::Label(heading, title, 60.0f, kCardTitle, true);
  screen.SetActive(false);
  return {&screen, &card};
}

Overlay MakeOverlay(engine::World& world, engine::GameObject* canvas, const std::string& name, CaptionKey title,
                    engine::Vec2 cardSize) {
  Overlay o = MakeOverlay(world, canvas, name, Caption(title), cardSize);
  if (auto* text = o.card->GetComponentInChildren<engine::Text>()) MarkCaption(*text, title);
  return o;
}

// Returns null when the card holds no text.
engine::Text* TitleFromTable(const Overlay& overlay, const char* key) {
  auto* title = overlay.card->GetComponentInChildren<engine::Text>();
  if (title) {
    title->text = std::string(captions::Text(key));
    MarkCaption(*title, key);
  }
  return title;
}

// The same place serves both orientations. The caption is a plain string and is not marked here,
// so it does not follow the language by itself.
engine::Button& CardButton(engine::World& world, const std::string& name, engine::GameObject* card, float y,
                           engine::Vec2 size, const std::string& caption, const char* handler,
                           std::function<void()> onClick) {
  const Place p = OnCard(y, size);
  return MenuButton(world, name, card, p, p, caption, handler, std::move(onClick), kCardButton, kInk);
}

void ShapeIcons(engine::World& world, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                engine::Vec2 first, engine::Vec2 step, float size) {
  // Made on the first call and shared by every later one.
  static const auto triangle = TrianglePicture();
  for (int i = 0; i < 3; ++i) {
    auto& icon = ui::Element(world, name + std::to_string(i), &parent, anchor, first + step * static_cast<float>(i),
                             engine::Vec2(size));
    const auto shape = static_cast<std::size_t>(i);
    // Icon 0 is a circle, 1 a plain rectangle that gets the triangle sprite below, 2 a rounded
    // square. The corner radius scales with the icon: 50 across gives 8.
    auto& image = ui::Fill(icon, palettes::ShapeIconColors[shape],
                           i == 0   ? engine::ImageShape::Circle
                           : i == 2 ? engine::ImageShape::RoundedRect
                                    : engine::ImageShape::Rect,
                           size * 0.16f);
    if (i == 1) image.sprite = triangle;
    // Presses pass through the icon to whatever it decorates.
    image.raycastTarget = false;
  }
}

// Adds a rough advance per character and scales by the font size: "Hi: 5" at 40 is 0.78 + 0.38 +
// 0.38 + 0.35 + 0.68 = 2.57 em, or 102.8 units.
float PlateFitsLabel::EstimatedWidth(const std::string& text, float fontSize) {
  float em = 0.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed, and bytes from 0x80 up would then be negative and miss the
    // wide-letter test below.
    const auto c = static_cast<unsigned char>(text[i]);
    // In UTF-8 a two-byte letter such as C3 A9 counts once, at its lead byte, as a wide letter.
    if ((c & 0xC0) == 0x80) continue;  // inside a character of several bytes
    if (c == ' ')
      em += 0.35f;
    else if (c == ':' || c == '/' || c == '.' || c == ',' || c == 'i' || c == 'l' || c == 'I')
      em += 0.38f;
    else if ((c >= 'A' && c <= 'Z') || c >= 0x80)
      em += 0.78f;
    else
      em += 0.68f;
  }
  return em * fontSize;
}

void PlateFitsLabel::Update() {
  if (!label || label->text == fitted_) return;
  fitted_ = label->text;
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
    rect->size.x = EstimatedWidth(fitted_, label->fontSize) + 2.0f * padding;
}

void CentredWhenAlone::Update() {
  if (!placement_) placement_ = gameObject().GetComponent<engine::OrientationPlacement>();
  engine::OrientationPlacement* placement = placement_;
  if (!placement || !partner) return;
  // The places are read once, before the first move, because the lines below overwrite position.x;
  // averaging again from a moved value would creep towards the partner. With x at -200 and the
  // partner at 200, the lone place is 0.
  if (!captured_) {
    // Alone, it takes the middle between its own place and its partner's.
    const auto* other = partner->parent() ? partner->parent()->GetComponent<engine::OrientationPlacement>() : nullptr;
    // Nothing is captured yet, so the next Update tries again.
    if (!other) return;
    portraitX_[0] = placement->portrait.position.x;
    landscapeX_[0] = placement->landscape.position.x;
    portraitX_[1] = (portraitX_[0] + other->portrait.position.x) * 0.5f;
    landscapeX_[1] = (landscapeX_[0] + other->landscape.position.x) * 0.5f;
    captured_ = true;
  }
  // Hiding either the partner or its holder counts. Only their own flags are read, so a hidden
  // ancestor further up does not make this element alone.
  const bool alone = !partner->activeSelf() || !partner->parent()->activeSelf();
  // Both orientations are written, so turning the display finds the right x already in place. This
  // happens on each Update, so an x set elsewhere after the capture does not last.
  placement->portrait.position.x = portraitX_[alone ? 1 : 0];
  placement->landscape.position.x = landscapeX_[alone ? 1 : 0];
  placement->Apply();
}

}  // namespace game
