// Track lists, statistics and stream descriptions of the mpv engine, from
// property values made here.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <variant>

#include "player/mpv/mpv_statistics.h"
#include "player/mpv/mpv_tracks.h"

namespace {

// Builds an mpv "track-list" node; the strings and lists live as long as the builder.
class TrackListBuilder {
 public:
  using Value = std::variant<std::string, std::int64_t, double>;

  TrackListBuilder& entry(std::vector<std::pair<std::string, Value>> fields) {
    entries_.push_back(std::move(fields));
    return *this;
  }

  const mpv_node& node() {
    maps_.clear();
    for (auto& fields : entries_) {
      auto map = std::make_unique<Map>();
      for (auto& [key, value] : fields) {
        map->keys.push_back(const_cast<char*>(key.c_str()));
        mpv_node v{};
        if (auto* s = std::get_if<std::string>(&value)) {
          v.format = MPV_FORMAT_STRING, v.u.string = const_cast<char*>(s->c_str());
        } else if (auto* i = std::get_if<std::int64_t>(&value)) {
          v.format = MPV_FORMAT_INT64, v.u.int64 = *i;
        } else {
          v.format = MPV_FORMAT_DOUBLE, v.u.double_ = std::get<double>(value);
        }
        map->values.push_back(v);
      }
      map->list = {static_cast<int>(fields.size()), map->values.data(), map->keys.data()};
      maps_.push_back(std::move(map));
    }
    elements_.clear();
    for (auto& map : maps_) {
      mpv_node element{};
      element.format = MPV_FORMAT_NODE_MAP;
      element.u.list = &map->list;
      elements_.push_back(element);
    }
    array_ = {static_cast<int>(elements_.size()), elements_.data(), nullptr};
    root_.format = MPV_FORMAT_NODE_ARRAY;
    root_.u.list = &array_;
    return root_;
  }

 private:
  struct Map {
    std::vector<char*> keys;
    std::vector<mpv_node> values;
    mpv_node_list list{};
  };
  std::vector<std::vector<std::pair<std::string, Value>>> entries_;
  std::vector<std::unique_ptr<Map>> maps_;
  std::vector<mpv_node> elements_;
  mpv_node_list array_{};
  mpv_node root_{};
};

TEST(MpvTracks, ListTextAndPositions) {
  TrackListBuilder builder;
  builder.entry({{"id", std::int64_t{1}}, {"type", std::string("video")}})
      .entry({{"id", std::int64_t{1}},
              {"type", std::string("audio")},
              {"lang", std::string("eng")},
              {"title", std::string("English")}})
      .entry(
          {{"type", std::string("audio")}, {"id", std::int64_t{2}}, {"lang", std::string("rus")}})
      .entry({{"type", std::string("sub")}, {"id", std::int64_t{3}}})
      .entry({{"type", std::int64_t{7}}, {"id", std::int64_t{9}}});  // type of another format
  const auto audio = mpvTracksOfType(builder.node(), "audio");
  EXPECT_EQ(mpvTrackListText(audio),
            ":::::ID: 1, Lang: eng, Title: English:::::ID: 2, Lang: rus, Title: ");
  EXPECT_EQ(mpvTrackPosition(audio, 2), 2);
  EXPECT_EQ(mpvTrackPosition(audio, 5), 0);
  EXPECT_EQ(mpvTrackListText(mpvTracksOfType(builder.node(), "sub")),
            ":::::ID: 3, Lang: , Title: ");
  EXPECT_TRUE(mpvTracksOfType(builder.node(), "aud").empty());
  mpv_node notAnArray{};
  notAnArray.format = MPV_FORMAT_STRING;
  EXPECT_TRUE(mpvTracksOfType(notAnArray, "audio").empty());
  EXPECT_EQ(mpvTrackListText({}), "");
}

TEST(MpvMediaInfo, SectionsAreGroupedByTypeWithTheirKnownKeys) {
  TrackListBuilder builder;
  builder
      .entry({{"type", std::string("audio")},
              {"id", std::int64_t{2}},
              {"codec", std::string("aac")},
              {"bitrate", std::int64_t{128000}},
              {"demux-channel-count", std::int64_t{2}},
              {"demux-samplerate", std::int64_t{48000}},
              {"lang", std::string("eng")}})
      .entry({{"type", std::string("video")}, {"id", std::int64_t{1}}})
      .entry({{"type", std::string("sub")}, {"id", std::int64_t{3}}, {"demux-fps", 25.0}})
      .entry({{"id", std::int64_t{4}}, {"demux-name", std::string("x")}})
      .entry({{"type", std::string("video")}, {"demux-bitrate", std::string("not a number")}});
  EXPECT_EQ(mpvMediaInfoText(&builder.node()),
            "Stream Video_1:\n     \n"
            "Stream Video_-1:\n     \n"
            "\n"
            "Stream Audio_2:\n    Codec: aac\n    Bitrate: 125 kbps\n    Number of channels : 2 \n"
            "    Sample rate: 48000\n     \n"
            "\n"
            "Stream Subtitle_3:\n    FPS: 25.000000\n     \n"
            "\n"
            "Stream Uknown_4:\n    Name: x\n     \n"
            "\n");
  EXPECT_EQ(mpvMediaInfoText(nullptr), "\n\n\n\n");
}

class TableProperties : public MpvPropertySource {
 public:
  std::map<std::string, std::int64_t> ints;
  std::map<std::string, double> doubles;
  std::map<std::string, std::string> strings;

  std::optional<std::int64_t> readInt(const char* name) override { return find(ints, name); }
  std::optional<double> readDouble(const char* name) override { return find(doubles, name); }
  std::optional<std::string> readString(const char* name) override { return find(strings, name); }

 private:
  template <typename T>
  static std::optional<T> find(const std::map<std::string, T>& table, const char* name) {
    auto it = table.find(name);
    return it == table.end() ? std::nullopt : std::optional<T>(it->second);
  }
};

TEST(MpvStatistics, EveryPartPresent) {
  TableProperties p;
  p.ints = {{"file-size", 123456},    {"video-bitrate", 409600},
            {"audio-bitrate", 98304}, {"sub-bitrate", 1023},
            {"width", 320},           {"height", 240}};
  p.doubles = {{"demuxer-cache-duration", 2.5},
               {"estimated-vf-fps", 24.9996},
               {"playback-time", 1.23456},
               {"duration", 8.0}};
  p.strings = {{"current-vo", "libmpv"}, {"current-gpu-context", "x11"}, {"current-ao", "null"}};
  EXPECT_EQ(mpvStatisticsText(p),
            "Input:\n  Bytes Read: 123456\n\n"
            "Demux:\n  Cache Duration: 2.500000 seconds\n"
            "  Video Bitrate: 400 kbps\n  Audio Bitrate: 96 kbps\n  Subtitle Bitrate: 0 kbps\n"
            "  Current video output driver: libmpv \n  Current GPU context: x11 \n"
            "  Current audio output driver: null \n"
            "\nVideo:\n  Resolution: 320x240\n  Bitrate: 400 kbps\n  FPS: 25.000\n"
            "\nAudio:\n  Bitrate: 96 kbps\n"
            "\nStream Output:\n  Playback Time: 1.235 seconds\n  Duration: 8.000 seconds\n");
}

TEST(MpvStatistics, MissingReadsDropTheirParts) {
  TableProperties p;
  p.ints = {{"width", 320}, {"video-bitrate", -2048}};  // height missing: no resolution line
  EXPECT_EQ(mpvStatisticsText(p),
            "  Video Bitrate: -2 kbps\n\nVideo:\n  Bitrate: -2 kbps\n\nAudio:\n\nStream Output:\n");
}

}  // namespace
