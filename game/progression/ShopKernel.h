// ShopKernel and ShopTip: the skin shop. 24 skins; skin 0 is owned from the start, skins 1 to 23 cost 2000,
// 6000, 10000 or 25000 coins by tier. A skin's button buys it when it is not owned and the balance suffices
// (which selects it at once), and selects it when it is owned; the selected skin is SphereNum, what the next
// race rides. Ownership lives under "Player<i>". ShopTip shows the markers of the tiers the balance affords.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class ShopTip : public engine::Behaviour {
 public:
  std::vector<engine::SceneObject*> tip_200, tip_600, tip_1000, tip_2500;

  void Start() override { Refresh(); }
  void Refresh();
};

class ShopKernel : public engine::Behaviour {
 public:
  static constexpr int kSkins = 24;

  std::vector<engine::SceneObject*> NeedMoney;  // price tags, shown while not owned
  std::vector<engine::SceneObject*> NotOk;      // not-selected markers
  std::vector<engine::SceneObject*> BuyOk;      // selected markers
  ShopTip* st = nullptr;

  void Start() override;

  void NotP();
  void NotP1();
  void NotP2();
  void NotP3();
  void NotP4();
  void NotP5();
  void NotP6();
  void NotP7();
  void NotP8();
  void NotP9();
  void NotP10();
  void NotP11();
  void NotP12();
  void NotP13();
  void NotP14();
  void NotP15();
  void NotP16();
  void NotP17();
  void NotP18();
  void NotP19();
  void NotP20();
  void NotP21();
  void NotP22();
  void NotP23();
  // The button operation of skin i (NotP for 0, NotP<i> otherwise), for the scene to bind in a loop.
  void Press(int skin);

  void UIt();
  void Back返回();

  // The price of skin i: 0 for skin 0, then 2000, 6000, 10000 or 25000 by tier.
  static std::int64_t Price(int skin);
  // The ownership key of skin i: "Player" followed by i.
  static std::string OwnKey(int skin);
  // The balance, or none (with one log line) when it does not read as a whole number of at least 0.
  static std::optional<std::int64_t> Balance();

 private:
  bool Tagged(int skin) const;  // the price tag is shown: not owned
};
