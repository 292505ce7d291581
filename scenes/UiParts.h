// Small builders for interface objects on the reference screen: a placed rectangle, one stretched over its
// parent, a picture and a text label. The menu, the HUD and the results are laid out with them.
#pragma once
#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class SceneObject;
class UIRect;
}

namespace scenes::ui {

// A rectangle of `size` at `pos` from the parent's centre.
engine::SceneObject* Rect(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size);
// A rectangle stretched over its whole parent.
engine::SceneObject* Fill(engine::SceneObject* parent, const std::string& name);
// Shows `sprite` on `im`: sliced when the sprite has a frame (the rounded cards and buttons), simple otherwise.
void SetPicture(engine::Image* im, engine::SpriteRef sprite);
// A picture that lets taps through.
engine::Image* Pic(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                   engine::SpriteRef sprite, engine::Color c = engine::Color::White());
engine::Text* Label(engine::SceneObject* parent, const std::string& name, const std::string& text, engine::Vec2 pos,
                    engine::Vec2 size, int fontSize, engine::Color c,
                    engine::TextAlignment al = engine::TextAlignment::MiddleCenter);

// A pressable button: a tinted button picture (`sprite`, the plain button when null) with a darker lip below
// it and its caption in the child "Text".
engine::Button* PressButton(engine::SceneObject* parent, const std::string& name, const std::string& caption,
                            engine::Vec2 pos, engine::Vec2 size, engine::Color c, std::function<void()> onClick,
                            int fontSize = 40, engine::SpriteRef sprite = nullptr);
// A red "!" dot in the top right corner of a control of `size`, hidden at first.
engine::SceneObject* HintDot(engine::SceneObject* control, engine::Vec2 size);
// The rectangle of `o` itself, placed by anchors, pivot, anchored position and size (the ad and service
// canvases are laid out with these).
engine::UIRect* Rect(engine::SceneObject* o, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                     engine::Vec2 pos, engine::Vec2 size);
engine::Image* AddImage(engine::SceneObject* o, engine::SpriteRef sprite, engine::Color tint = engine::Color::White());
// A centred label filling its parent's rectangle.
engine::Text* AddLabel(engine::SceneObject* parent, const char* name, const char* text, int size, engine::Color c);
// A label whose anchored position is its left edge, as captions followed by a number are placed.
engine::Text* LeftLabel(engine::SceneObject* parent, const std::string& name, const std::string& text,
                        engine::Vec2 pos, engine::Vec2 size, int fontSize, engine::Color c);

}  // namespace scenes::ui
