#include <gtest/gtest.h>

#include "player/mpv/mpv_stream_load.h"

namespace {

TEST(MpvStreamTarget, AnRtpAddressBecomesASessionDescriptionOfItsPort) {
  const std::string session =
      "memory://v=0\no=- 0 0 IN IP4 127.0.0.1\ns=Zelvo\nc=IN IP4 127.0.0.1\nt=0 0\n"
      "m=video 5004 RTP/AVP 33\n";
  for (const char* address :
       {"rtp://127.0.0.1:5004", "RTP://@127.0.0.1:5004", "rtp://a@127.0.0.1:5004/"}) {
    const MpvTarget target = mpvTarget(address);
    EXPECT_EQ(target.url, session) << address;
    EXPECT_EQ(
        target.options,
        (std::vector<MpvOption>{{"demuxer-lavf-o-append", "protocol_whitelist=memory,rtp,udp"}}));
  }
}

TEST(MpvStreamTarget, AnythingElseIsOpenedAsItIs) {
  for (const char* address :
       {"udp://127.0.0.1:5004", "http://a/rtp://b:1", "rtp://host", "rtp://:5004",
        "rtp://h\nm=audio 1 RTP/AVP 0:5004", "rtp://h:50x4", "/tmp/a.ts"}) {
    const MpvTarget target = mpvTarget(address);
    EXPECT_EQ(target.url, address);
    EXPECT_TRUE(target.options.empty());
  }
}

}  // namespace
