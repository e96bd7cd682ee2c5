// The choice between drawing video with OpenGL and drawing it into shared
// memory, as EGL's answer and ZELVO_VIDEO_OUTPUT decide it.
#include <gtest/gtest.h>

#include "platform/screen/video_output_choice.h"

namespace {

using platform::screen::chooseVideoOutput;
using platform::screen::EglProbe;
using platform::screen::VideoOutput;

struct Case {
  const char* name;
  const char* forced;  // ZELVO_VIDEO_OUTPUT, null when unset
  EglProbe egl;
  VideoOutput expected;
  const char* reasonHas;
  bool warns;
  bool probes;
};

const EglProbe kHardware{true, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", ""};
const EglProbe kLlvmpipe{true, "llvmpipe (LLVM 15.0.6, 256 bits)", ""};
const EglProbe kSoftpipe{true, "softpipe", ""};
const EglProbe kRefused{false, "", "eglInitialize: EGL_NOT_INITIALIZED"};

const Case kCases[] = {
    {"hardware", nullptr, kHardware, VideoOutput::Gl, "hardware renderer AMD", false, true},
    {"llvmpipe", nullptr, kLlvmpipe, VideoOutput::Software, "llvmpipe", false, true},
    {"softpipe", nullptr, kSoftpipe, VideoOutput::Software, "softpipe", false, true},
    {"egl fails", nullptr, kRefused, VideoOutput::Software, "EGL_NOT_INITIALIZED", false, true},
    {"forced gl on llvmpipe", "gl", kLlvmpipe, VideoOutput::Gl, "forced", false, true},
    {"forced gl, egl fails", "gl", kRefused, VideoOutput::Software, "no OpenGL", false, true},
    {"forced software on hardware", "software", kHardware, VideoOutput::Software, "forced", false,
     false},
    {"forced, any case", "GL", kLlvmpipe, VideoOutput::Gl, "forced", false, true},
    {"unknown value", "vulkan", kHardware, VideoOutput::Gl, "hardware", true, true},
    {"unknown value, llvmpipe", "fast", kLlvmpipe, VideoOutput::Software, "CPU", true, true},
};

TEST(VideoOutputChoiceTest, FollowsRendererAndForcing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    bool probed = false;
    const auto choice = chooseVideoOutput(c.forced, [&] {
      probed = true;
      return c.egl;
    });
    EXPECT_EQ(choice.output, c.expected);
    EXPECT_NE(choice.reason.find(c.reasonHas), std::string::npos) << choice.reason;
    EXPECT_EQ(!choice.warning.empty(), c.warns) << choice.warning;
    EXPECT_EQ(probed, c.probes);
  }
}

TEST(VideoOutputChoiceTest, KnowsSoftwareRenderers) {
  for (const char* name :
       {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa swrast", "Software Rasterizer"}) {
    EXPECT_TRUE(platform::screen::isSoftwareRenderer(name)) << name;
  }
  for (const char* name :
       {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1650/PCIe/SSE2",
        "AMD Radeon Graphics (renoir, LLVM 15.0.6)"}) {
    EXPECT_FALSE(platform::screen::isSoftwareRenderer(name)) << name;
  }
}

}  // namespace
