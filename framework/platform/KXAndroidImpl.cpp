// The Android binding and its ad, rating and catalogue services.
#include "framework/platform/KXAndroidImpl.h"

#include <memory>

#include "engine/Log.h"
#include "framework/core/KXLog.h"

namespace {
std::unique_ptr<engine::JavaObject>& PluginSlot() {
  static std::unique_ptr<engine::JavaObject> slot;
  return slot;
}
}  // namespace

KXAndroidImpl::KXAndroidImpl() { KXLog::Log("KXAndroidImpl()"); }

engine::JavaObject& KXAndroidImpl::PluginObject() {
  auto& slot = PluginSlot();
  // The bridge hands out native objects through a class's constructor, standing for getInstance().
  if (!slot) slot = std::make_unique<engine::JavaObject>(kPluginClass);
  return *slot;
}

void KXAndroidImpl::ResetPluginObject() { PluginSlot().reset(); }

void KXAndroidAD::BannerAdShow(bool aBottom) { KXAndroidImpl::PluginObject().Call("BannerAdShow", {aBottom}); }

void KXAndroidAD::BannerAdDestroy() { KXAndroidImpl::PluginObject().Call("BannerAdDestroy"); }

bool KXAndroidAD::RewardAdIsReady() {
  return engine::Bridge::AsBool(KXAndroidImpl::PluginObject().Call("RewardAdIsReady"));
}

bool KXAndroidAD::PageAdIsReady() {
  return engine::Bridge::AsBool(KXAndroidImpl::PluginObject().Call("PageAdIsReady"));
}

void KXAndroidAD::RewardAdShow(KXBoolAction aBonusAction) {
  bool shown = RewardAdIsReady();
  if (shown) KXAndroidImpl::PluginObject().Call("RewardAdShow");
  if (aBonusAction) aBonusAction(shown);
}

void KXAndroidAD::__不要直接调用PageAdShowNow立刻无条件显示(KXBoolAction aBonusAction) {
  bool shown = PageAdIsReady();
  if (shown) KXAndroidImpl::PluginObject().Call("PageAdShow");
  if (aBonusAction) aBonusAction(shown);
}

std::function<void()> KXAndroidRATE::sReviewDialog;
std::function<void()> KXAndroidMoreapps::sCatalogueDialog;

void KXAndroidRATE::Rate() {
  if (sReviewDialog) sReviewDialog();
  else engine::Log::Warning("KXAndroidRATE: no rating dialogue is installed in this build");
}

void KXAndroidMoreapps::Open() {
  if (sCatalogueDialog) sCatalogueDialog();
  else engine::Log::Warning("KXAndroidMoreapps: no catalogue dialogue is installed in this build");
}
