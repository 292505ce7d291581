// KXGlobalData: the process-wide identifiers the framework keeps (store page, ad units, analytics ids) and
// the publisher the build belongs to, with the checks a game may run to find values it forgot to set.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/config/KXEnum.h"

enum class enumPUBLISHER_TYPE : std::int32_t { UNSET = 0, KX0 = 1, QB7 = 2 };

template <>
struct KXEnumTraits<enumPUBLISHER_TYPE> {
  static constexpr std::pair<enumPUBLISHER_TYPE, std::string_view> kEntries[] = {
      {enumPUBLISHER_TYPE::UNSET, "UNSET"}, {enumPUBLISHER_TYPE::KX0, "KX0"}, {enumPUBLISHER_TYPE::QB7, "QB7"}};
};

class KXGlobalData {
 public:
  // Every string is none until set.
  using Text = std::optional<std::string>;
  static Text APPSTORE_URL;
  static Text ANDROID_ADMOB_APPID, ANDROID_ADMOB_BANNER, ANDROID_ADMOB_PAGE, ANDROID_ADMOB_REWARD_VIDEO;
  static Text IOS_ADMOB_APPID, IOS_ADMOB_BANNER, IOS_ADMOB_PAGE, IOS_ADMOB_REWARD_VIDEO;
  static Text ANDROID_FACEBOOK_BANNER_KEY, ANDROID_FACEBOOK_PAGE_KEY, IOS_FACEBOOK_BANNER_KEY, IOS_FACEBOOK_PAGE_KEY;
  static Text ANDROID_APPODEAL_KEY, IOS_APPODEAL_KEY;
  static Text QZ_UMENG_YOUMENG_ID, QZ_BAIDU_MTJ_ID, QZ_BAIDU_MTJ_CHANNEL;
  static enumPUBLISHER_TYPE PUBLISHER_TYPE;

  // The store id: what follows the first "/id" of APPSTORE_URL, up to a "?" when one follows; none without
  // a URL or an "/id".
  static Text APPSTORE_STOREID();

  // Runs CheckGlobalData1 from the delayed calls, after the current frame's work.
  static void CheckGlobalData();
  // A message box when PUBLISHER_TYPE is unset.
  static void CheckGlobalData1();
  // A message box when the value is none or starts with "xxx" in any case.
  static void myCheckGlobalData(const std::string& label, const Text& value);
};
