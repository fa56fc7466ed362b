#pragma once
// Network addresses of the build. Nothing in the game reads them today: the
// server the game talks to is GameConst's.
#include <optional>
#include <string>

class URLSetting {
 public:
  // The version check on the development server.
  static const std::string& START_UP_URL();

  static const std::optional<std::string>& SERVER_RESOURCE_URL() { return slot(0); }
  static void SetSERVER_RESOURCE_URL(std::string v) { slot(0) = std::move(v); }
  static const std::optional<std::string>& APP_DOWNLOAD_URL() { return slot(1); }
  static void SetAPP_DOWNLOAD_URL(std::string v) { slot(1) = std::move(v); }
  static const std::optional<std::string>& LOGIN_URL() { return slot(2); }
  static void SetLOGIN_URL(std::string v) { slot(2) = std::move(v); }
  static const std::optional<std::string>& REPORT_ERROR_URL() { return slot(3); }
  static void SetREPORT_ERROR_URL(std::string v) { slot(3) = std::move(v); }
  static const std::optional<std::string>& SERVER_LIST_URL() { return slot(4); }
  static void SetSERVER_LIST_URL(std::string v) { slot(4) = std::move(v); }
  static const std::optional<std::string>& NOTICE_URL() { return slot(5); }
  static void SetNOTICE_URL(std::string v) { slot(5) = std::move(v); }

 private:
  static std::optional<std::string>& slot(int i);
};
