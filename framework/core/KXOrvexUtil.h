// KXOrvexUtil, KXTexturesSizeInPack and the sprite extension kxexOriginTextureSize: the size of the texture a
// picture was cut from before it was packed into an atlas. The sizes of packed pictures come from the
// packaged template "KXTextureSizeInPack", which carries a KXTexturesSizeInPack table; a packed picture
// missing from it is taken to come from a full-screen design texture.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/resources/Assets.h"
#include "engine/core/Behaviour.h"

// The table the sizes come from, kept on the packaged template.
class KXTexturesSizeInPack : public engine::Behaviour {
 public:
  struct SpriteWithSize {
    engine::SpriteRef mSprite;
    std::int32_t textureWidth = 0;
    std::int32_t textureHeight = 0;
  };
  std::vector<SpriteWithSize> mTexturesSizeInPack;
};

class KXOrvexUtil {
 public:
  struct KXTextureSize {
    float width = 0;
    float height = 0;
    bool operator==(const KXTextureSize&) const = default;
  };
  static constexpr KXTextureSize size1280x720{1280, 720};
  static constexpr KXTextureSize size720x1280{720, 1280};
  static constexpr const char* kTableResource = "KXTextureSizeInPack";

  static KXTextureSize GetSpriteUnpackTexturSize(const engine::SpriteRef& sp);
  // Builds the table once per engine run (also when the resource is missing).
  static void checkAllSpriteSizeInPack();

  // Absent until first needed.
  static std::optional<std::map<const engine::Sprite*, KXTextureSize>> allSpriteSizeInPack;

 private:
  static std::uint64_t sTableEngine;
};

class __KXSpriteOriginTextureExtension {
 public:
  static KXOrvexUtil::KXTextureSize kxexOriginTextureSize(const engine::SpriteRef& sp) {
    return KXOrvexUtil::GetSpriteUnpackTexturSize(sp);
  }
};
