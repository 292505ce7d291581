// The web fetch behaviour over the engine's web module.
#include "framework/platform/web/KXWWW.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "framework/core/KXDelay.h"
#include "framework/core/KXLog.h"

// Gives each web request an object of its own. StartWWW fills in the address and the wrapped
// callback right after adding the behaviour, and Start, which sends the request, uses them later.
KXWWW* KXWWW::StartWWW(const std::string& aUrl, OnDone aOnDone, std::any aUserData) {
  engine::SceneObject* go = engine::SceneObject::Create("KXWWW");
  engine::MarkPersistent(go);
  auto* www = go->AddBehaviour<KXWWW>();
  www->mUrl = aUrl;
  if (aOnDone) {
    www->mOnDone = [aUrl, onDone = std::move(aOnDone), user = std::move(aUserData)](engine::WebRequest& r) {
      KXLog::Log("www done: url = " + aUrl + ", www.error = " + r.Error() + ", www.text = " + r.Text());
      onDone(r, user);
    };
  }
  return www;
}

void KXWWW::Start() {
  engine::Handle<KXWWW> self(this);
  mRequest = engine::Web::Get().Start(mUrl, [self](engine::WebRequest& r) {
    KXWWW* www = self.Get();
    if (!www) return;  // its object went first: nobody to tell
    if (www->mOnDone) www->mOnDone(r);
    engine::Handle<engine::SceneObject> obj(www->Object());
    // Removal is left to a delayed call because www is still busy with its own completion here;
    // the handle covers an object that has gone by then.
    KXDelay::DelayCall(0, [obj] {
      if (auto* o = obj.Get()) engine::Destroy(o);
    });
  });
}
