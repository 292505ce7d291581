// Unpacked picture sizes: the table from the packaged resources, and the full-screen fallback by orientation.
#include "framework/core/KXOrvexUtil.h"

#include "engine/device/Device.h"
#include "engine/Engine.h"
#include "engine/resources/Resources.h"
#include "framework/config/KXResourcesKX.h"

std::optional<std::map<const engine::Sprite*, KXOrvexUtil::KXTextureSize>> KXOrvexUtil::allSpriteSizeInPack;
std::uint64_t KXOrvexUtil::sTableEngine = 0;

void KXOrvexUtil::checkAllSpriteSizeInPack() {
  engine::Engine* e = engine::Engine::Current();
  const std::uint64_t serial = e ? e->Serial() : 0;
  // A new engine has new resources: its table is built anew.
  if (allSpriteSizeInPack && sTableEngine == serial) return;
  sTableEngine = serial;
  allSpriteSizeInPack.emplace();
  auto tmpl = KXResourcesKX::Load<const engine::Template>(kTableResource);
  if (!tmpl) return;
  // Read off a detached copy: nothing of it comes to life.
  std::unique_ptr<engine::SceneObject> copy = tmpl->Build();
  auto* table = copy ? copy->GetBehaviour<KXTexturesSizeInPack>() : nullptr;
  if (!table) return;
  for (const auto& r : table->mTexturesSizeInPack)
    if (r.mSprite)
      (*allSpriteSizeInPack)[r.mSprite.get()] = {static_cast<float>(r.textureWidth),
                                                 static_cast<float>(r.textureHeight)};
}

KXOrvexUtil::KXTextureSize KXOrvexUtil::GetSpriteUnpackTexturSize(const engine::SpriteRef& sp) {
  if (!sp) return {};
  if (!sp->packed) {
    if (!sp->texture) return {};
    return {static_cast<float>(sp->texture->width), static_cast<float>(sp->texture->height)};
  }
  checkAllSpriteSizeInPack();
  auto it = allSpriteSizeInPack->find(sp.get());
  if (it != allSpriteSizeInPack->end()) return it->second;
  return engine::Device::ScreenWidth() > engine::Device::ScreenHeight() ? size1280x720 : size720x1280;
}
