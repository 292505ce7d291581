// The pause card: drawn over the race, above everything but the ads; its dim catches taps, so the race
// behind cannot be steered.
#include "scenes/PauseCard.h"

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/config/KXLang.h"
#include "game/progression/GamePref.h"
#include "game/race/RacePause.h"
#include "scenes/Art/Art.h"
#include "scenes/Art/Motion.h"
#include "scenes/UiParts.h"

namespace scenes {

namespace {

using namespace engine;
using namespace scenes::ui;
using art::Art;

// Builds the button as two siblings under the parent, a darker lip and the face over it. The face
// takes the plain name, which the control paths in the header look up, so renaming it breaks them.
void CardButton(SceneObject* parent, const char* name, const char* caption, Vec2 pos, Color c,
                std::function<void()> onClick) {
  const Vec2 size{400, 120};
  // Added before the face so it lies behind it. For Resume at y 20 the face spans -40 to 80 and
  // the lip, centred at 12, spans -48 to 72, leaving an 8-unit edge showing below.
  Image* lip = Pic(parent, std::string(name) + "Lip", {pos.x, pos.y - 8}, size, art::Get().button,
                   Color(c.r * 0.7f, c.g * 0.7f, c.b * 0.75f, c.a));
  SceneObject* o = Rect(parent, name, pos, size);
  o->AddBehaviour<ShowWith>()->other = lip->Object();
  auto* im = o->AddBehaviour<Image>();
  SetPicture(im, art::Get().button);
  im->color = c;
  o->AddBehaviour<Button>()->onClick.AddListener(std::move(onClick));
  Label(o, "Text", caption, {0, 0}, size, 48, Color::White());
}

}  // namespace

void BuildPauseCard(SceneObject* canvas, SceneObject* kernelObj) {
  const Art& a = art::Get();
  // Chinese needs both conditions; otherwise the captions are English. The choice is made once, as
  // the card is built.
  const bool cn = KXLang::IsCN_OR_TW() && GamePref::sInstance().IsCh();
  auto* pause = kernelObj->AddBehaviour<RacePause>();
  SceneObject* card = Fill(canvas, "Pause");
  pause->Card_gb = card;
  // Must stay the first child: added later, it would cover the buttons and take their taps.
  Fill(card, "Dim")->AddBehaviour<Image>()->color = Color(0.1f, 0.05f, 0.2f, 0.55f);
  Pic(card, "Shadow", {6, 28}, {560, 520}, a.panel, Color(0.05f, 0.02f, 0.1f, 0.35f));
  Pic(card, "Panel", {0, 40}, {560, 520}, a.panel, Color::White());
  Pic(card, "Header", {0, 230}, {560, 130}, a.cap, Art::kAccent);
  Label(card, "Title", cn ? "暂停" : "PAUSED", {0, 230}, {500, 80}, 64, Color::White());
  Label(card, "Hint", cn ? "P 键或手柄 Start 键继续" : "P or Start resumes", {0, 130}, {500, 50}, 32, Art::kInk);
  // Both handlers hold a raw pointer, so the pause behaviour must outlive the buttons.
  CardButton(card, "Resume", cn ? "继续" : "RESUME", {0, 20}, Art::kMint, [pause] { pause->Resume继续(); });
  CardButton(card, "QuitToMenu", cn ? "回到菜单" : "QUIT TO MENU", {0, -130}, Color(0.6f, 0.6f, 0.7f, 1),
             [pause] { pause->QuitToMenu回到菜单(); });
  card->SetActive(false);
}

}  // namespace scenes
