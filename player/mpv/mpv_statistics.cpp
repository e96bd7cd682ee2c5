#include "player/mpv/mpv_statistics.h"

#include <string_view>

#include "player/mpv/mpv_check.h"
#include "player/common/page_notifications.h"

namespace {
// A figure the stream does not have is left out of the text: an ordinary answer.
bool readProperty(mpv_handle* core, const char* name, mpv_format format, void* value) {
  return checkMpv(mpv_get_property(core, name, format, value), "mpv_get_property", name,
                  EngineFailure::ordinary) >= 0;
}
}  // namespace

std::optional<std::int64_t> MpvCoreProperties::readInt(const char* name) {
  std::int64_t value = 0;
  if (!readProperty(core_, name, MPV_FORMAT_INT64, &value)) return std::nullopt;
  return value;
}

std::optional<double> MpvCoreProperties::readDouble(const char* name) {
  double value = 0.0;
  if (!readProperty(core_, name, MPV_FORMAT_DOUBLE, &value)) return std::nullopt;
  return value;
}

std::optional<std::string> MpvCoreProperties::readString(const char* name) {
  char* value = nullptr;
  if (!readProperty(core_, name, MPV_FORMAT_STRING, &value)) return std::nullopt;
  std::string text = value;
  mpv_free(value);
  return text;
}

namespace {

std::string kbps(std::int64_t bitsPerSecond) {
  return std::to_string(bitsPerSecond / 1024) + " kbps";
}

void appendKbps(std::string& text, const char* label, std::optional<std::int64_t> value) {
  if (value) text += label + kbps(*value) + "\n";
}

void appendDriver(std::string& text, const char* label, const std::optional<std::string>& value) {
  if (value) text += label + *value + " \n";
}

}  // namespace

std::string mpvStatisticsText(MpvPropertySource& p) {
  std::string text;
  if (auto size = p.readInt("file-size")) {
    text += "Input:\n  Bytes Read: " + std::to_string(*size) + "\n\n";
  }
  if (auto cache = p.readDouble("demuxer-cache-duration")) {
    text += "Demux:\n  Cache Duration: " + notify::formatFixed(*cache) + " seconds\n";
  }
  const auto videoBitrate = p.readInt("video-bitrate");
  const auto audioBitrate = p.readInt("audio-bitrate");
  appendKbps(text, "  Video Bitrate: ", videoBitrate);
  appendKbps(text, "  Audio Bitrate: ", audioBitrate);
  appendKbps(text, "  Subtitle Bitrate: ", p.readInt("sub-bitrate"));
  appendDriver(text, "  Current video output driver: ", p.readString("current-vo"));
  appendDriver(text, "  Current GPU context: ", p.readString("current-gpu-context"));
  appendDriver(text, "  Current audio output driver: ", p.readString("current-ao"));
  text += "\nVideo:\n";
  const auto width = p.readInt("width");
  const auto height = p.readInt("height");
  if (width && height) {
    text += "  Resolution: " + std::to_string(*width) + "x" + std::to_string(*height) + "\n";
  }
  appendKbps(text, "  Bitrate: ", videoBitrate);
  if (auto fps = p.readDouble("estimated-vf-fps")) {
    text += "  FPS: " + notify::formatFixed(*fps, 3) + "\n";
  }
  text += "\nAudio:\n";
  appendKbps(text, "  Bitrate: ", audioBitrate);
  text += "\nStream Output:\n";
  if (auto time = p.readDouble("playback-time")) {
    text += "  Playback Time: " + notify::formatFixed(*time, 3) + " seconds\n";
  }
  if (auto duration = p.readDouble("duration")) {
    text += "  Duration: " + notify::formatFixed(*duration, 3) + " seconds\n";
  }
  return text;
}

namespace {

// One body line of a stream section for a key of a "track-list" entry, or
// nothing when the key is not described or its value has another format.
std::string streamLine(std::string_view key, const mpv_node& value) {
  struct Row {
    std::string_view key;
    mpv_format format;
    const char* label;
    const char* suffix;
    bool perKibi;  // shown divided by 1024
  };
  static constexpr Row rows[] = {
      {"codec", MPV_FORMAT_STRING, "Codec: ", "", false},
      {"codec-desc", MPV_FORMAT_STRING, "Codec descriptive: ", "", false},
      {"decoder", MPV_FORMAT_STRING, "Decoder: ", "", false},
      {"decoder-desc", MPV_FORMAT_STRING, "Decoder descriptive: ", "", false},
      {"bitrate", MPV_FORMAT_INT64, "Bitrate: ", " kbps", true},
      {"demux-channel-count", MPV_FORMAT_INT64, "Number of channels : ", " ", false},
      {"demux-channels", MPV_FORMAT_STRING, "Channel layout: ", "", false},
      {"demux-samplerate", MPV_FORMAT_INT64, "Sample rate: ", "", false},
      {"demux-fps", MPV_FORMAT_DOUBLE, "FPS: ", "", false},
      {"demux-bitrate", MPV_FORMAT_INT64, "Average bitrate: ", " kbps", true},
      {"demux-format", MPV_FORMAT_STRING, "Format: ", "", false},
      {"demux-name", MPV_FORMAT_STRING, "Name: ", "", false},
      {"demux-encoder", MPV_FORMAT_STRING, "Encoder: ", "", false},
  };
  for (const Row& row : rows) {
    if (row.key != key || row.format != value.format) continue;
    std::string shown;
    if (value.format == MPV_FORMAT_STRING) {
      shown = value.u.string;
    } else if (value.format == MPV_FORMAT_DOUBLE) {
      shown = notify::formatFixed(value.u.double_);
    } else {
      shown = std::to_string(row.perKibi ? value.u.int64 / 1024 : value.u.int64);
    }
    return row.label + shown + row.suffix + "\n    ";
  }
  return {};
}

}  // namespace

std::string mpvMediaInfoText(const mpv_node* trackList) {
  std::string video, audio, subtitle, other;
  if (trackList && trackList->format == MPV_FORMAT_NODE_ARRAY && trackList->u.list) {
    const mpv_node_list& entries = *trackList->u.list;
    for (int e = 0; e < entries.num; ++e) {
      const mpv_node& entry = entries.values[e];
      if (entry.format != MPV_FORMAT_NODE_MAP || !entry.u.list) continue;
      const mpv_node_list& map = *entry.u.list;
      std::string type, body;
      std::int32_t id = -1;
      for (int k = 0; k < map.num; ++k) {
        const std::string_view key = map.keys[k];
        const mpv_node& value = map.values[k];
        if (key == "type" && value.format == MPV_FORMAT_STRING) type = value.u.string;
        if (key == "id" && value.format == MPV_FORMAT_INT64) {
          id = static_cast<std::int32_t>(value.u.int64);
        }
        body += streamLine(key, value);
      }
      const bool isVideo = type == "video", isAudio = type == "audio", isSub = type == "sub";
      const char* header = isVideo   ? "Stream Video_"
                           : isAudio ? "Stream Audio_"
                           : isSub   ? "Stream Subtitle_"
                                     : "Stream Uknown_";
      std::string& target = isVideo ? video : isAudio ? audio : isSub ? subtitle : other;
      target += header + std::to_string(id) + ":\n    " + body + " \n";
    }
  }
  return video + "\n" + audio + "\n" + subtitle + "\n" + other + "\n";
}
