#include "app/browser/version_text.h"

#include "app/players.h"
#include "platform/abi/text_conversion.h"
#include "player/engine_registry.h"

std::u16string buildVersionText(std::u16string_view browserVersion, const Players& players) {
  std::u16string text = u" (WebView2 v.";
  text += browserVersion;
  std::string engineVersions;
  for (const EngineDescription* engine : engines::all()) {
    engineVersions += " ,\n ";
    engineVersions += engine->label;
    engineVersions += " v. " + players.pairOf(*engine).main->getVersion();
  }
  // Engine versions are UTF-8 like every narrow text of the program.
  text += platform::utf8ToUtf16(engineVersions + " )");
  return text;
}
