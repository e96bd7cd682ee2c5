// The program on the session bus as an MPRIS media player: the desktop's
// media keys, its media widget and playerctl read and drive the main player
// through it. Window thread only.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <string>

#include "desktop/media_shell.h"

namespace desktop {

class MprisService {
 public:
  // Told of what every refresh reads, whatever asked for it.
  using Observer = std::function<void(const NowPlaying& now)>;

  // Publishes the player on connection as org.mpris.MediaPlayer2.<name>. One
  // program runs per user (single_instance.h): a name another program holds
  // is not taken, and the player stays off the bus with a warning.
  MprisService(GDBusConnection* connection, MediaShell& shell, const std::string& name,
               Observer observer = {});
  ~MprisService();
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  // Reads the player again and sends PropertiesChanged for what differs
  // from what the bus was last told; gives what it read.
  NowPlaying refresh();

  // The name the player holds on the bus; empty until it has one.
  const std::string& busName() const { return ownedName_; }

 private:
  static void onMethodCall(GDBusConnection*, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* onGetProperty(GDBusConnection*, const gchar* sender, const gchar* path,
                                 const gchar* interface, const gchar* property, GError** error,
                                 gpointer self);
  static gboolean onSetProperty(GDBusConnection*, const gchar* sender, const gchar* path,
                                const gchar* interface, const gchar* property, GVariant* value,
                                GError** error, gpointer self);
  static void onNameRequested(GObject* source, GAsyncResult* result, gpointer self);

  void requestName(const std::string& name);
  void nameRequested(GVariant* reply, GError* error);
  bool callRoot(const std::string& method);
  bool callPlayer(const std::string& method, GVariant* parameters);
  GVariant* rootProperty(const std::string& property);
  GVariant* playerProperty(const std::string& property);
  void seekBy(std::int64_t offset);
  void setPosition(const std::string& track, std::int64_t position);
  void seekTo(std::int64_t position);
  void notePlaying(const NowPlaying& now);

  GDBusConnection* connection_;
  MediaShell& shell_;
  Observer observer_;
  std::string name_;
  std::string requestedName_;
  std::string ownedName_;
  GCancellable* cancellable_;
  guint rootRegistration_ = 0;
  guint playerRegistration_ = 0;
  // What the bus was last told, and the track number of its address.
  NowPlaying told_;
  std::uint64_t track_ = 0;
};

}  // namespace desktop
