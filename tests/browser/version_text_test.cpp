// The version text names every engine of the registry, in its order, by its
// letters and its main player's version.
#include "app/browser/version_text.h"

#include <gtest/gtest.h>

#include "app/players.h"
#include "platform/abi/text_conversion.h"
#include "platform/window/window_tree.h"
#include "player/mpv/mpv_engine.h"
#include "player/vlc/vlc_engine.h"

namespace {

TEST(VersionText, NamesVlcThenMpvWithTheirVersions) {
  HWND main =
      CreateWindowExA(0, "x", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  {
    const Players players(main, u"MPV", nullptr);
    const std::string vlcVersion = players.pairOf(vlcEngine()).main->getVersion();
    const std::string mpvVersion = players.pairOf(mpvEngine()).main->getVersion();
    ASSERT_FALSE(vlcVersion.empty());
    ASSERT_FALSE(mpvVersion.empty());
    // The active engine does not change the order.
    EXPECT_EQ(platform::utf16ToUtf8(buildVersionText(u"2.40.5", players)),
              " (WebView2 v.2.40.5 ,\n VLC v. " + vlcVersion + " ,\n mpv v. " + mpvVersion + " )");
  }
  DestroyWindow(main);
}

}  // namespace
