// Packaged-resource loading through the running engine's registry. Whether a template is a holder is found by
// building it once, detached (nothing awakes), and remembered per template.
#include "framework/config/KXResourcesKX.h"

#include <map>

#include "framework/core/KXLog.h"

namespace {

// Finds packaged assets by path and looks through holder templates to the texture or sprite they
// carry. Both Load overloads try a template first and ask HolderOf whether it is a holder;
// LoadDirect serves the other kinds. HolderOf keeps its findings in a static cache that outlives
// the single load, and without a current engine the loads return none.
struct HolderInfo {
  std::weak_ptr<const engine::Template> tmpl;
  bool isHolder = false;
  engine::TextureRef texture;
  engine::SpriteRef sprite;
};

const HolderInfo& HolderOf(const engine::TemplateRef& t) {
  static std::map<const engine::Template*, HolderInfo> cache;
  auto it = cache.find(t.get());
  // The key is a raw address, which a new template may reuse after the old one is gone. The weak
  // reference exposes that without keeping the template alive, and the entry is then rebuilt.
  if (it != cache.end() && it->second.tmpl.lock() == t) return it->second;
  HolderInfo info;
  info.tmpl = t;
  auto obj = t->Build();
  if (auto* h = obj->GetBehaviour<KXResourcesKX>()) {
    info.isHolder = true;
    info.texture = h->mTexture;
    info.sprite = h->mSprite;
  }
  // Inserts a new entry or overwrites a stale one. Map references survive later insertions, so
  // callers may hold the result.
  return cache[t.get()] = std::move(info);
}

engine::Resources* Res() {
  engine::Engine* e = engine::Engine::Current();
  return e ? &e->Res() : nullptr;
}

// Matches the exact type; any type not listed gives none.
KXAsset LoadDirect(engine::Resources& r, std::string_view path, std::type_index type) {
  if (type == typeid(engine::Template)) return KXAsset::Of(r.LoadTemplate(path));
  if (type == typeid(engine::TextAsset)) return KXAsset::Of(r.LoadText(path));
  if (type == typeid(engine::Texture)) return KXAsset::Of(r.Load<engine::Texture>(path));
  if (type == typeid(engine::Sprite)) return KXAsset::Of(r.Load<engine::Sprite>(path));
  if (type == typeid(engine::AudioClip)) return KXAsset::Of(r.Load<engine::AudioClip>(path));
  if (type == typeid(engine::Font)) return KXAsset::Of(r.Load<engine::Font>(path));
  return {};
}

}  // namespace

KXAsset KXResourcesKX::Load(std::string_view path) {
  engine::Resources* r = Res();
  if (!r) return {};
  if (auto t = r->LoadTemplate(path)) {
    const HolderInfo& h = HolderOf(t);
    if (!h.isHolder) return KXAsset::Of(t);
    // Only the texture counts here: a holder with just a sprite is logged and returned as a
    // template.
    if (h.texture) return KXAsset::Of(h.texture);
    KXLog::LogError("出错了, res.mResourcesObject == null", std::string(path), t->Name());
    return KXAsset::Of(t);
  }
  // The order decides which asset wins when several kinds share a path.
  for (std::type_index type : {std::type_index(typeid(engine::TextAsset)), std::type_index(typeid(engine::Texture)),
                               std::type_index(typeid(engine::Sprite)), std::type_index(typeid(engine::AudioClip)),
                               std::type_index(typeid(engine::Font))}) {
    KXAsset a = LoadDirect(*r, path, type);
    if (a) return a;
  }
  return {};
}

KXAsset KXResourcesKX::Load(std::string_view path, std::type_index type) {
  engine::Resources* r = Res();
  if (!r) return {};
  if (auto t = r->LoadTemplate(path)) {
    const HolderInfo& h = HolderOf(t);
    if (h.isHolder) {
      if (h.sprite && type == typeid(engine::Sprite)) return KXAsset::Of(h.sprite);
      if (h.texture && type == typeid(engine::Texture)) return KXAsset::Of(h.texture);
      // Ends the search even if another asset shares the path; asking for the template of a holder
      // also gives none.
      return {};
    }
    if (type == typeid(engine::Template)) return KXAsset::Of(t);
  }
  // Also reached when a plain template was found but another type was requested, since such an
  // asset may live at the same path.
  return LoadDirect(*r, path, type);
}

// Works on a copy of the loaded list and puts the persistent scene in front only if it is not
// listed, so its objects are not found twice.
std::vector<engine::Scene*> KXResourcesKX::ScenesWithPersistent(engine::Engine& e) {
  std::vector<engine::Scene*> scenes(e.Scenes().Loaded().begin(), e.Scenes().Loaded().end());
  engine::Scene* p = e.Scenes().Persistent();
  bool listed = false;
  for (auto* s : scenes) listed = listed || s == p;
  if (!listed) scenes.insert(scenes.begin(), p);
  return scenes;
}
