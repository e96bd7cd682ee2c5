// Keeps the session from going idle (screen saver, blanking, suspend on idle)
// while it is asked to: through the desktop portal's Inhibit where the
// portal answers, otherwise through org.freedesktop.ScreenSaver. Window
// thread only; every bus call is asynchronous.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <string>

namespace desktop {

class IdleInhibitor {
 public:
  IdleInhibitor(GDBusConnection* connection, std::string applicationId, std::string reason);
  // Gives back an inhibition held and makes sure the bus has the message.
  ~IdleInhibitor();
  IdleInhibitor(const IdleInhibitor&) = delete;
  IdleInhibitor& operator=(const IdleInhibitor&) = delete;

  // Asks for the inhibition or gives it back; repeated calls with the same
  // value do nothing. A refused request is asked again only after the next
  // hold(false).
  void hold(bool wanted);

 private:
  enum class Route { Portal, ScreenSaver };

  void step();
  void request();
  void release();
  void requestAnswered(GVariant* reply, GError* error);

  static void onReply(GObject* source, GAsyncResult* result, gpointer data);

  GDBusConnection* connection_;
  std::string applicationId_;
  std::string reason_;
  GCancellable* cancellable_;
  Route route_ = Route::Portal;
  bool wanted_ = false;
  bool pending_ = false;
  // What is held: the portal's request handle, or the screen saver's cookie.
  std::string portalHandle_;
  std::uint32_t cookie_ = 0;
  bool held_ = false;
  bool refused_ = false;
  bool failureTold_ = false;
};

}  // namespace desktop
