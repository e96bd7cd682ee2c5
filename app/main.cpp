// The program's entry point.
#include <gdk/gdk.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>

#include "app/browser/browser_shell.h"
#include "app/browser/start_address.h"
#include "app/browser/start_address_option.h"
#include "app/command_line.h"
#include "app/desktop_link.h"
#include "app/display_connection.h"
#include "app/freed_memory_trim.h"
#include "app/players.h"
#include "app/quit_signals.h"
#include "app/single_start.h"
#include "app/win_main.h"
#include "desktop/application_id.h"
#include "platform/abi/text_conversion.h"
#include "platform/window/window_tree.h"

namespace {
// A later start's --start-address (developer builds) shows here, checked
// again as the command line checks it.
void showHandedAddress(const std::string& address) {
  if (address.empty()) return;
  const StartAddressCheck check = checkStartAddress(address);
  if (!kDeveloperBuild || check.address.empty()) {
    g_warning("a later start's address was not taken: %s",
              kDeveloperBuild ? check.error.c_str() : "this is not a developer build");
    return;
  }
  g_message("Start address from a later start: %s", check.address.c_str());
  showStartAddress(check.address);
}
}  // namespace

int main(int argc, char** argv) {
  // --help, --version and mistakes end here, before any display is opened.
  CommandLine commandLine;
  if (const int exitCode = runCommandLine(argc, argv, &commandLine); exitCode >= 0) return exitCode;
  std::string handedAddress;
  if (const auto given = commandLine.values.find("--start-address");
      given != commandLine.values.end()) {
    if (const int exitCode = takeStartAddressOption(given->second); exitCode >= 0) return exitCode;
    handedAddress = platform::utf16ToUtf8(startAddress());
  }
  if (const int exitCode = claimSingleStart(handedAddress, showHandedAddress); exitCode >= 0)
    return exitCode;
  // The window's application id (Wayland) and class (X11), by which the
  // desktop finds the program's menu entry and icon.
  g_set_prgname(desktop::kApplicationId);
  g_set_application_name(desktop::kApplicationName);
  gdk_set_program_class(desktop::kApplicationId);
  if (!openDisplay()) return 1;
  endOnQuitSignals();
  setBrowserStarter(startBrowserCreation);
  startDesktopIntegration();
  const FreedMemoryTrim memoryTrim;
  const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
  // The players ended with WinMain: the inhibition is given back and the player leaves the bus.
  stopDesktopIntegration();
  // The settings are written: a later start may take the data folder.
  endSingleStart();
  // The settings are written by now. A libvlc player stuck on a stalled
  // stream would keep the process (and its window) alive for as long as the
  // stall lasts, and its threads must not meet the process's own clean-up.
  if (enginesStillStopping()) {
    std::fputs("An engine is still stopping a stalled stream; ending without waiting for it.\n",
               stderr);
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }
  return exitCode;
}
