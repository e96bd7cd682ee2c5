#include "weston_display.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/screen/screen_mirror.h"
#include "tests/support/wait_until.h"

namespace wayland_test {
namespace {

constexpr const char* kConfig =
    "[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff000000\nlocking=false\n"
    "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n";

std::string runtimeFolder;

class WestonDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    char folder[] = "/tmp/zelvo-wayland-test-XXXXXX";
    ASSERT_NE(g_mkdtemp(folder), nullptr);
    runtimeFolder = folder;
    const std::string config = runtimeFolder + "/weston.ini";
    ASSERT_TRUE(g_file_set_contents(config.c_str(), kConfig, -1, nullptr));
    const std::string socket = "zelvo-test-" + std::to_string(getpid());
    setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
    setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
    setenv("GDK_BACKEND", "wayland", 1);
    unsetenv("DISPLAY");
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      const std::string socketArg = "--socket=" + socket, configArg = "--config=" + config,
                        logArg = "--log=" + runtimeFolder + "/weston.log";
      execlp("weston", "weston", "--backend=headless-backend.so", "--use-pixman", socketArg.c_str(),
             "--width=800", "--height=600", "--debug", configArg.c_str(), logArg.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // Weston takes a moment (more on a loaded machine) before it answers.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
          wl_display* display = wl_display_connect(socket.c_str());
          if (display) wl_display_disconnect(display);
          return display != nullptr;
        },
        std::chrono::seconds(90)))
        << "Weston did not start";
    ASSERT_TRUE(platform::screen::attach());
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(runtimeFolder, ignored);
  }

 private:
  pid_t pid_ = -1;
};

const auto* const display = ::testing::AddGlobalTestEnvironment(new WestonDisplay);

}  // namespace

GdkPixbuf* screenshot() {
  char folder[] = "/tmp/zelvo-wayland-shot-XXXXXX";
  if (!g_mkdtemp(folder)) return nullptr;
  const char* argv[] = {"weston-screenshooter", nullptr};
  gint status = 1;
  const bool ran = g_spawn_sync(folder, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH,
                                nullptr, nullptr, nullptr, nullptr, &status, nullptr);
  GdkPixbuf* picture = nullptr;
  if (ran && g_spawn_check_wait_status(status, nullptr)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".png")
        picture = gdk_pixbuf_new_from_file(entry.path().c_str(), nullptr);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return picture;
}

}  // namespace wayland_test
