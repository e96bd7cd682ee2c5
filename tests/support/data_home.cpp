#include "tests/support/data_home.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

DataHome::DataHome()
    : path_(std::filesystem::temp_directory_path() / ("zelvo-home-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(path_ / "zelvo-32");
  setenv("XDG_DATA_HOME", path_.c_str(), 1);
}

DataHome::~DataHome() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void DataHome::writeSettings(const std::string& text) const {
  std::ofstream(settingsFile(), std::ios::binary) << text;
}

std::string DataHome::readSettings() const {
  std::ifstream in(settingsFile(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
