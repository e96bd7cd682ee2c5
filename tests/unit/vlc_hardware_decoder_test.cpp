#include <gtest/gtest.h>

#include "player/vlc/vlc_failure_log.h"

namespace {

TEST(VlcHardwareDecoder, NamedOnlyByTheNoticeThatChoosesIt) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Using VA-API video decoder for hardware decoding", "VA-API video decoder"},
      {"Using VDPAU video decoder for hardware decoding", "VDPAU video decoder"},
      {"Using  for hardware decoding", std::nullopt},
      {"Using 4 threads for decoding", std::nullopt},
      {"using VA-API video decoder for hardware decoding", std::nullopt},
      {"Using VA-API video decoder for hardware decoding.", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, decoder] : cases)
    EXPECT_EQ(vlcHardwareDecoderNamed(line), decoder) << line;
}

}  // namespace
