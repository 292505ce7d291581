// The start-up and resume reports and their query strings.
#include "framework/platform/analytics/_KXUploadInfo.h"

#include <cctype>
#include <cstdio>

#include "engine/device/Device.h"
#include "engine/core/Time.h"
#include "engine/core/Version.h"
#include "engine/clock/WallClock.h"
#include "engine/net/Web.h"
#include "framework/config/KXAppInfo.h"
#include "framework/config/KXDateTool.h"
#include "framework/config/KXLang.h"
#include "framework/config/KXSettingNames.h"
#include "framework/config/KXXmlSettings.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXInterface.h"
#include "framework/platform/web/KXWWW.h"

// Sends two GET reports, one at start-up and one on resume, each a script address plus a query
// string of app and device facts. Params builds both strings: it walks kOrder and joins KeyName
// with the escaped result of ValueOf, adding keepsecond for the resume report alone. The two
// uploads share sLastTime, the real time in seconds from which the resume rule counts, so
// UploadStartupEvent belongs before UploadResumeEvent; without it the count runs from zero.
float _KXUploadInfo::sLastTime = 0;

namespace {

// The server without a trailing "/": scheme, host and port.
std::string Server() {
  auto s = KXXmlSettings::GetConfigured(KXSettingNames::statistics_server);
  if (!s) return "";
  // "host:80//" becomes "host:80", and the leading "/" of the script paths then gives a single
  // slash. A setting made only of slashes ends up empty, which the callers treat like no server.
  std::string v = *s;
  while (!v.empty() && v.back() == '/') v.pop_back();
  return v;
}

const char* SystemLanguageName(KXSystemLanguage l) {
  // Indexed by the enumerator's number, so the names must stand in the order of KXSystemLanguage.
  static const char* kNames[] = {"Arabic",   "Chinese",   "ChineseSimplified", "ChineseTraditional", "Dutch",
                                 "English",  "French",    "German",            "Indonesian",         "Italian",
                                 "Japanese", "Korean",    "Polish",            "Portuguese",         "Russian",
                                 "Spanish",  "Swedish",   "Thai",              "Turkish",            "Ukrainian",
                                 "Vietnamese", "Unknown"};
  // A negative number would turn into a huge size_t, so the one comparison below catches both ends
  // of the range.
  auto i = static_cast<size_t>(l);
  return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "Unknown";
}

// Decimal text of a float, as short as it stays exact to float precision ("3660", "61.5").
std::string FloatText(float v) {
  char buf[32];
  // Seven significant digits, without trailing zeros; from ten million on the text changes to
  // exponent form. 3600.25 gives "3600.25", 12345678 gives "1.234568e+07".
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

bool OnAndroid() { return KXInterface::ActiveBindingName() == std::string("android"); }

// This list decides what is sent and in which order. A key added to ParamName has to be added here
// too, or it never reaches the query.
constexpr ParamName kOrder[] = {
    ParamName::adv,       ParamName::appid,        ParamName::appname,      ParamName::appversion,
    ParamName::localtime, ParamName::timezone,     ParamName::language,     ParamName::platform,
    ParamName::orvexversion, ParamName::screen,    ParamName::appnum,       ParamName::deviceid,
    ParamName::keepsecond, ParamName::cputype,     ParamName::gputype,      ParamName::cpumemorysize,
    ParamName::gpumemorysize, ParamName::deviceinfo, ParamName::osname,     ParamName::shaderlevel,
    ParamName::twocountry, ParamName::twolanguage,
};

std::string Params(bool withKeep, float keep) {
  std::string out;
  for (ParamName k : kOrder) {
    if (k == ParamName::keepsecond && !withKeep) continue;
    // keepsecond takes the caller's seconds here, because ValueOf answers a fixed "0" for it.
    std::string v = k == ParamName::keepsecond ? FloatText(keep) : _KXUploadInfo::ValueOf(k);
    out += _KXUploadInfo::KeyName(k);
    out += '=';
    // Only the values are escaped: the key names are plain lower-case letters, while values such
    // as the screen or device texts hold spaces and other characters.
    out += engine::FormEscape(v);
    out += '&';
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace

std::string _KXUploadInfo::startup_url() {
  std::string s = Server();
  return s.empty() ? "" : s + kStartupPath;
}

std::string _KXUploadInfo::resume_url() {
  std::string s = Server();
  return s.empty() ? "" : s + kResumePath;
}

const char* _KXUploadInfo::KeyName(ParamName key) {
  // Looked up by the enumerator's number, so this list must keep ParamName's order and length. A
  // key inserted in the enum alone would shift every name after it.
  static const char* kNames[] = {"adv",        "appid",         "appname",       "appversion", "localtime",
                                 "timezone",   "language",      "platform",      "orvexversion", "screen",
                                 "appnum",     "deviceid",      "keepsecond",    "cputype",    "gputype",
                                 "cpumemorysize", "gpumemorysize", "deviceinfo", "osname",     "shaderlevel",
                                 "twocountry", "twolanguage"};
  return kNames[static_cast<size_t>(key)];
}

int _KXUploadInfo::TimeZoneMinutes() { return engine::WallClock::LocalNow().utcOffsetMinutes; }

std::pair<std::string, std::string> _KXUploadInfo::TwoLetterCodes(const std::string& locale) {
  auto two = [](const std::string& s) {
    if (s.size() != 2 || !std::isalpha(static_cast<unsigned char>(s[0])) ||
        !std::isalpha(static_cast<unsigned char>(s[1])))
      return std::string("n/a");
    return s;
  };
  // Splits at the first separator only. "en-us" gives ("US", "en"); "zh_Hans_CN" leaves "HANS_CN"
  // as the region, which is not two letters, so the result is ("n/a", "zh").
  size_t sep = locale.find_first_of("_-");
  // Without a separator sep is npos, so substr takes the whole name as the language: "fr" gives
  // ("n/a", "fr").
  std::string lang = locale.substr(0, sep);
  std::string region = sep == std::string::npos ? "" : locale.substr(sep + 1);
  for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {two(region), two(lang)};
}

std::string _KXUploadInfo::ValueOf(ParamName key) {
  using engine::Device;
  switch (key) {
    case ParamName::adv: return GetAdVerion();
    case ParamName::appid: return KXAppInfo::kIdentifier;
    case ParamName::appname: return KXAppInfo::kProductName;
    case ParamName::appversion: return KXAppInfo::kVersion;
    case ParamName::localtime: return KXDateTool::ToString(KXDateTool::Now(), "yyyy-MM-dd HH:mm:ss");
    case ParamName::timezone: return std::to_string(TimeZoneMinutes());
    case ParamName::language: return SystemLanguageName(KXLang::GetApplicationSystemLanguage());
    case ParamName::platform: return OnAndroid() ? "android" : "linux";
    case ParamName::orvexversion: return engine::kEngineVersion;
    case ParamName::screen:
      return std::to_string(Device::ScreenWidth()) + " x " + std::to_string(Device::ScreenHeight()) + " @ " +
             std::to_string(Device::RefreshRate()) + "Hz";
    case ParamName::appnum: return "9999";
    case ParamName::deviceid: return Device::DeviceId();
    case ParamName::keepsecond: return "0";
    case ParamName::cputype: return Device::ProcessorType() + " * " + std::to_string(Device::ProcessorCount());
    case ParamName::gputype:
      // Four fields joined by " * " with the third left empty: device, vendor, nothing, graphics
      // API.
      return Device::GraphicsDevice() + " * " + Device::GraphicsVendor() + " *  * " + Device::GraphicsApi();
    case ParamName::cpumemorysize: return std::to_string(Device::SystemMemoryMB());
    case ParamName::gpumemorysize: return std::to_string(Device::GraphicsMemoryMB());
    case ParamName::deviceinfo:
      return Device::DeviceModel() + " * " + Device::DeviceTypeName() + " * " + Device::DeviceName();
    case ParamName::osname: return Device::OperatingSystem();
    case ParamName::shaderlevel: return std::to_string(Device::GraphicsShaderLevel());
    case ParamName::twocountry: return TwoLetterCodes(Device::SystemLocale()).first;
    case ParamName::twolanguage: return TwoLetterCodes(Device::SystemLocale()).second;
  }
  return "";
}

std::string _KXUploadInfo::GetUploadUrlParams() { return Params(false, 0); }
std::string _KXUploadInfo::GetResumeUrlParams(float aKeeepSeconds) { return Params(true, aKeeepSeconds); }

void _KXUploadInfo::UploadStartupEvent() {
  const std::string url = startup_url();
  // No server configured: the report is simply not made (the clock still starts for the resume rule).
  if (!url.empty()) KXWWW::StartWWW(url + "?" + GetUploadUrlParams(), [](engine::WebRequest&, const std::any&) {});
  else KXLog::Log("no statistics_server set: no start-up report");
  sLastTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
}

void _KXUploadInfo::UploadResumeEvent() {
  float k = static_cast<float>(engine::Time::RealtimeSinceStartup()) - sLastTime;
  // Under an hour nothing is sent and sLastTime stays put, so shorter spells add up. With
  // sLastTime at 100, a resume at 3000 gives 2900 and returns; one at 3700 gives 3600 and reports
  // keepsecond=3600.
  if (-3600.f < k && k < 3600.f) return;
  const std::string url = resume_url();
  if (!url.empty())
    KXWWW::StartWWW(url + "?" + GetResumeUrlParams(k), [](engine::WebRequest&, const std::any&) {});
  // The sum is the current time again, up to float rounding, so the next hour counts from here. It
  // moves on even when no server is set.
  sLastTime = sLastTime + k;
}
