// ZMoney: shows the coin balance (GamePref.MoneyNum) on its label every frame: below 1000 as stored, above in a
// short form with one truncated decimal and a unit letter (K, M, G, T, P). The label is rewritten only when
// the text changes, and building the text allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class ZMoney : public engine::Behaviour {
 public:
  engine::Text* Money_text = nullptr;

  // The short form of a stored balance, written into aOut (at least 32 bytes); returns its length. Text that
  // is not a whole number is shown as it stands.
  static size_t FormatBalance(std::string_view aMoneyNum, char* aOut, size_t aCap);
  static std::string FormatBalance(std::string_view aMoneyNum);

  void Update() override;
};
