// GameLayerMaskType: the game's render-layer names for its interface scenes, in opening order. The project's
// layer table carries a layer named exactly like each member; KXLayerMask hands the pop-up ones out.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "framework/config/KXEnum.h"

enum class GameLayerMaskType : std::int32_t {
  loading = 1,
  main = 2,
  POPUP1 = 3,
  POPUP2 = 4,
  POPUP3 = 5,
  POPUP4 = 6,
  POPUP5 = 7,
  POPUP6 = 8,
  POPUP7 = 9,
  POPUP8 = 10,
  POPUP9 = 11,
  SELFAD = 12,
};

template <>
struct KXEnumTraits<GameLayerMaskType> {
  static constexpr std::pair<GameLayerMaskType, std::string_view> kEntries[] = {
      {GameLayerMaskType::loading, "loading"}, {GameLayerMaskType::main, "main"},
      {GameLayerMaskType::POPUP1, "POPUP1"},   {GameLayerMaskType::POPUP2, "POPUP2"},
      {GameLayerMaskType::POPUP3, "POPUP3"},   {GameLayerMaskType::POPUP4, "POPUP4"},
      {GameLayerMaskType::POPUP5, "POPUP5"},   {GameLayerMaskType::POPUP6, "POPUP6"},
      {GameLayerMaskType::POPUP7, "POPUP7"},   {GameLayerMaskType::POPUP8, "POPUP8"},
      {GameLayerMaskType::POPUP9, "POPUP9"},   {GameLayerMaskType::SELFAD, "SELFAD"},
  };
};
