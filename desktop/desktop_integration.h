// The program's place in the desktop session: the MPRIS media player and
// idle inhibition while the main video plays, both on the session bus.
// Without a session bus it says so once and the program runs on without
// them. Window thread only.
#pragma once

#include <gio/gio.h>

#include <memory>

#include "desktop/media_shell.h"

namespace desktop {

class IdleInhibitor;
class MprisService;

class DesktopIntegration {
 public:
  explicit DesktopIntegration(MediaShell& shell);
  // Gives back the inhibition and leaves the bus.
  ~DesktopIntegration();
  DesktopIntegration(const DesktopIntegration&) = delete;
  DesktopIntegration& operator=(const DesktopIntegration&) = delete;

  // Connects to the session bus in the background; the player appears on
  // the bus once connected.
  void start();

  // The main player may have changed: tells the bus, inhibits or releases.
  // Nothing polls: the program calls it (through refreshSoon) for each of
  // its players' events, and the bus's own calls and reads refresh too.
  void refresh();

  // refresh() once the main loop is idle: a burst of events reads the
  // player once.
  void refreshSoon();

 private:
  void connected(GDBusConnection* connection);

  MediaShell& shell_;
  std::unique_ptr<MprisService> mpris_;
  std::unique_ptr<IdleInhibitor> inhibitor_;
  guint idle_ = 0;
  // Lets a connection that completes after this object is gone find that out.
  std::shared_ptr<DesktopIntegration*> self_;
};

}  // namespace desktop
