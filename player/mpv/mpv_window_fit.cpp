#include "player/mpv/mpv_window_fit.h"

#include <algorithm>

#include "platform/window/window_tree.h"

namespace {
constexpr guint kFitDelayMs = 500;
}  // namespace

struct MpvWindowFits::Fit {
  MpvWindowFits* owner;
  HWND first;
  HWND second;
  guint source = 0;
};

MpvWindowFits::~MpvWindowFits() {
  for (const guint source : pending_) g_source_remove(source);
}

void MpvWindowFits::schedule(HWND first, HWND second) {
  auto* fit = new Fit{this, first, second};
  fit->source = g_timeout_add_full(G_PRIORITY_DEFAULT, kFitDelayMs, &MpvWindowFits::run, fit,
                                   [](gpointer data) { delete static_cast<Fit*>(data); });
  pending_.push_back(fit->source);
}

gboolean MpvWindowFits::run(gpointer data) {
  const auto& fit = *static_cast<Fit*>(data);
  auto& pending = fit.owner->pending_;
  pending.erase(std::remove(pending.begin(), pending.end(), fit.source), pending.end());
  // The whole screen, so that a video of the monitor's size shows at its own size.
  SetWindowPos(fit.first, HWND_BOTTOM, 0, 0, GetSystemMetrics(SM_CXSCREEN),
               GetSystemMetrics(SM_CYSCREEN), SWP_SHOWWINDOW);
  RECT rect;
  // The picture-in-picture window keeps the place the page gave it (at the
  // window's corner its picture would leave the page's frame for it).
  if (GetWindowRect(fit.second, &rect)) {
    SetWindowPos(fit.second, nullptr, 0, 0, rect.right - rect.left - 1, rect.bottom - rect.top - 1,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return G_SOURCE_REMOVE;
}
