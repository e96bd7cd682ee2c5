// A private per-user data folder for one test: XDG_DATA_HOME points at a
// fresh temporary folder holding "zelvo-32", removed again at the end.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class DataHome {
 public:
  DataHome();
  ~DataHome();
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path settingsFile() const { return path_ / "zelvo-32" / "zelvo.ini"; }
  void writeSettings(const std::string& text) const;
  // The settings file's bytes; empty when it does not exist.
  std::string readSettings() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
