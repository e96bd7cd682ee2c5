#include "app/single_start.h"

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/shell_state.h"
#include "platform/abi/text_conversion.h"
#include "platform/screen/screen_mirror.h"
#include "settings/app_data_folder.h"

namespace {
// Long enough for a running program that is busy starting or ending.
constexpr auto kPatience = std::chrono::seconds(30);
std::unique_ptr<desktop::SingleInstance> instance;
}  // namespace

int claimSingleStart(const std::string& address, desktop::SingleInstance::Request onRequest) {
  const std::string folder = platform::utf16ToUtf8(appDataFolder());
  // Without a data folder there is no settings file to share either.
  if (folder.empty()) return -1;
  instance = std::make_unique<desktop::SingleInstance>(folder);
  switch (instance->claim(address, kPatience)) {
    case desktop::SingleInstance::Outcome::First:
      instance->serve([onRequest = std::move(onRequest)](const std::string& handed) {
        if (HWND window = shell().mainWindow) platform::screen::present(window);
        if (onRequest) onRequest(handed);
      });
      return -1;
    case desktop::SingleInstance::Outcome::HandedOver:
      return 0;
    case desktop::SingleInstance::Outcome::Unreachable:
      break;
  }
  std::fprintf(stderr, "zelvo: another zelvo runs for %s and does not answer (%s)\n",
               folder.c_str(), instance->failure().c_str());
  return 1;
}

void endSingleStart() { instance.reset(); }
