#include "desktop/desktop_integration.h"

#include "desktop/application_id.h"
#include "desktop/idle_inhibitor.h"
#include "desktop/mpris_service.h"
#include "desktop/session_bus.h"

namespace desktop {
namespace {
constexpr const char* kPlayerName = "zelvo";
constexpr const char* kInhibitReason = "Playing a video";
}  // namespace

DesktopIntegration::DesktopIntegration(MediaShell& shell)
    : shell_(shell), self_(std::make_shared<DesktopIntegration*>(this)) {}

DesktopIntegration::~DesktopIntegration() {
  *self_ = nullptr;
  if (idle_) g_source_remove(idle_);
  mpris_.reset();
  inhibitor_.reset();
}

void DesktopIntegration::start() {
  std::weak_ptr<DesktopIntegration*> self = self_;
  connectSessionBus([self](GDBusConnection* connection, const std::string& failure) {
    const auto alive = self.lock();
    if (!alive || !*alive) return;
    if (!connection) {
      g_message("no D-Bus session bus (%s); media keys and screen saver inhibition are off",
                failure.c_str());
      return;
    }
    (*alive)->connected(connection);
  });
}

void DesktopIntegration::connected(GDBusConnection* connection) {
  inhibitor_ = std::make_unique<IdleInhibitor>(connection, kApplicationId, kInhibitReason);
  // Whatever reads the player (an event of a player, a client on the bus)
  // also decides the inhibition, so the two never disagree.
  mpris_ = std::make_unique<MprisService>(
      connection, shell_, kPlayerName,
      [this](const NowPlaying& now) { inhibitor_->hold(now.playback == Playback::Playing); });
  refresh();
}

void DesktopIntegration::refresh() {
  if (mpris_) mpris_->refresh();
}

void DesktopIntegration::refreshSoon() {
  if (!mpris_ || idle_) return;
  idle_ = g_idle_add(
      [](gpointer data) -> gboolean {
        auto* self = static_cast<DesktopIntegration*>(data);
        self->idle_ = 0;
        self->refresh();
        return G_SOURCE_REMOVE;
      },
      this);
}

}  // namespace desktop
