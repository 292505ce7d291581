// The elements of KXSettings.xml that the framework reads. The packaged settings file carries every one of
// them, empty; a KXSettings.xml in the data directory fills them in. Nothing leaves the machine unless one of
// them names a server or an address.
#pragma once
#include <array>

class KXSettingNames {
 public:
  static constexpr const char* statistics_server = "statistics_server";       // scheme://host:port of reports
  static constexpr const char* store_url_prefix = "store_url_prefix";         // + app identifier: store page
  static constexpr const char* store_developer_page_kx0 = "store_developer_page_kx0";
  static constexpr const char* store_developer_page_other = "store_developer_page_other";
  static constexpr const char* facebook_page_kx0 = "facebook_page_kx0";
  static constexpr const char* facebook_page_other = "facebook_page_other";
  static constexpr const char* twitter_page = "twitter_page";
  static constexpr const char* privacy_policy_url = "privacy_policy_url";
  static constexpr const char* support_email = "support_email";
  static constexpr const char* selfad_folder = "selfad_folder";               // pictures on disk
  static constexpr const char* selfad_server = "selfad_server";               // or from this server
  static constexpr const char* selfad_target_url = "selfad_target_url";       // what the ad's action opens
  static constexpr const char* android_mta_app_id = "android_mta_app_id";     // the phone build's analytics
  static constexpr const char* android_umeng_app_id = "android_umeng_app_id";

  static constexpr std::array<const char*, 14> kAll = {
      statistics_server, store_url_prefix, store_developer_page_kx0, store_developer_page_other,
      facebook_page_kx0, facebook_page_other, twitter_page, privacy_policy_url, support_email, selfad_folder,
      selfad_server, selfad_target_url, android_mta_app_id, android_umeng_app_id};
};
