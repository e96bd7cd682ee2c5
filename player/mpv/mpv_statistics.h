// The statistics and media-information texts of the mpv engine.
#pragma once

#include <mpv/client.h>

#include <cstdint>
#include <optional>
#include <string>

// Where the statistics come from: a live mpv core, or a table in tests.
class MpvPropertySource {
 public:
  virtual ~MpvPropertySource() = default;
  virtual std::optional<std::int64_t> readInt(const char* name) = 0;
  virtual std::optional<double> readDouble(const char* name) = 0;
  virtual std::optional<std::string> readString(const char* name) = 0;
};

class MpvCoreProperties : public MpvPropertySource {
 public:
  explicit MpvCoreProperties(mpv_handle* core) : core_(core) {}
  std::optional<std::int64_t> readInt(const char* name) override;
  std::optional<double> readDouble(const char* name) override;
  std::optional<std::string> readString(const char* name) override;

 private:
  mpv_handle* core_;
};

std::string mpvStatisticsText(MpvPropertySource& properties);

// The per-stream description of a "track-list" node; null gives the text of
// an empty list.
std::string mpvMediaInfoText(const mpv_node* trackList);
