#include "app/browser/version_text.h"

#include "platform/abi/text_conversion.h"
#include "player/common/player_webwiew.h"

std::u16string buildVersionText(std::u16string_view browserVersion, Player_WebWiew& vlcPlayer,
                                Player_WebWiew& mpvPlayer) {
  std::u16string text = u" (WebView2 v.";
  text += browserVersion;
  const std::string engines = " ,\n " + vlcPlayer.getName().substr(0, 3) + " v. " +
                              vlcPlayer.getVersion() + " ,\n " + mpvPlayer.getName().substr(0, 3) +
                              " v. " + mpvPlayer.getVersion() + " )";
  // Engine versions are UTF-8 like every narrow text of the program.
  text += platform::utf8ToUtf16(engines);
  return text;
}
