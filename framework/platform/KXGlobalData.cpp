// The process-wide identifiers and their checks.
#include "framework/platform/KXGlobalData.h"

#include <cctype>

#include "framework/core/KXDelay.h"
#include "framework/platform/KXMsg.h"

// Holds optional identifiers and a publisher type that starts as UNSET, and reports missing ones
// in message boxes. CheckGlobalData only queues the publisher check through KXDelay, so a value
// set before the delayed call runs still counts. myCheckGlobalData tests one given value at once.
KXGlobalData::Text KXGlobalData::APPSTORE_URL;
KXGlobalData::Text KXGlobalData::ANDROID_ADMOB_APPID, KXGlobalData::ANDROID_ADMOB_BANNER,
    KXGlobalData::ANDROID_ADMOB_PAGE, KXGlobalData::ANDROID_ADMOB_REWARD_VIDEO;
KXGlobalData::Text KXGlobalData::IOS_ADMOB_APPID, KXGlobalData::IOS_ADMOB_BANNER, KXGlobalData::IOS_ADMOB_PAGE,
    KXGlobalData::IOS_ADMOB_REWARD_VIDEO;
KXGlobalData::Text KXGlobalData::ANDROID_FACEBOOK_BANNER_KEY, KXGlobalData::ANDROID_FACEBOOK_PAGE_KEY,
    KXGlobalData::IOS_FACEBOOK_BANNER_KEY, KXGlobalData::IOS_FACEBOOK_PAGE_KEY;
KXGlobalData::Text KXGlobalData::ANDROID_APPODEAL_KEY, KXGlobalData::IOS_APPODEAL_KEY;
KXGlobalData::Text KXGlobalData::QZ_UMENG_YOUMENG_ID, KXGlobalData::QZ_BAIDU_MTJ_ID,
    KXGlobalData::QZ_BAIDU_MTJ_CHANNEL;
enumPUBLISHER_TYPE KXGlobalData::PUBLISHER_TYPE = enumPUBLISHER_TYPE::UNSET;

KXGlobalData::Text KXGlobalData::APPSTORE_STOREID() {
  if (!APPSTORE_URL) return std::nullopt;
  const std::string& url = *APPSTORE_URL;
  const size_t at = url.find("/id");
  if (at == std::string::npos) return std::nullopt;
  // Skips the three characters of "/id". For "app/id123?mt=8" the match is at 3, from is 6 and q
  // is 9, which gives "123". A URL that ends in "/id" gives an empty string, not none.
  const size_t from = at + 3;
  const size_t q = url.find('?', from);
  return url.substr(from, q == std::string::npos ? std::string::npos : q - from);
}

void KXGlobalData::CheckGlobalData() { KXDelay::DelayCall(0.f, [] { CheckGlobalData1(); }); }

void KXGlobalData::CheckGlobalData1() {
  if (PUBLISHER_TYPE == enumPUBLISHER_TYPE::UNSET)
    KXMsg::msgBox("需要设置全局信息, label=PUBLISHER_TYPE, " + KXEnum::EnumToString(PUBLISHER_TYPE));
}

void KXGlobalData::myCheckGlobalData(const std::string& label, const Text& value) {
  bool placeholder = !value;
  if (value) {
    // A value shorter than three characters is taken whole, so "xx" passes as set while "XxX-1"
    // counts as a placeholder.
    std::string head = value->substr(0, 3);
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    placeholder = head == "xxx";
  }
  if (placeholder) KXMsg::msgBox("需要设置全局信息, label=" + label + ", value=" + (value ? *value : std::string("null")));
}
