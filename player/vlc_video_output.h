// Takes libvlc's decoded pictures as RV32 frames (B, G, R, X bytes) and
// publishes them on the video surface of the engine's own video window, which
// paints them beneath the page at the picture scale the player sets.
#pragma once

#include <vlc/vlc.h>

#include <cstddef>
#include <memory>
#include <mutex>

class VideoSurface;

class VlcVideoOutput {
 public:
  explicit VlcVideoOutput(std::shared_ptr<VideoSurface> surface);
  VlcVideoOutput(const VlcVideoOutput&) = delete;
  VlcVideoOutput& operator=(const VlcVideoOutput&) = delete;

  // Routes the player's pictures here. The output must outlive the player.
  void attach(libvlc_media_player_t* player);

  // 0 fits the picture into the window; s > 0 draws each video pixel as s
  // window pixels, so a fill factor covers the window and cuts one direction.
  void setPictureScale(float scale);

 private:
  // The video output closed (stop, end of the stream): its last frame goes.
  static void cleanUp(void* opaque);
  static unsigned setUp(void** opaque, char* chroma, unsigned* width, unsigned* height,
                        unsigned* pitches, unsigned* lines);
  static void* lock(void* opaque, void** planes);
  static void display(void* opaque, void* picture);

  void chooseFrameSize(unsigned width, unsigned height);

  libvlc_media_player_t* player_ = nullptr;
  std::shared_ptr<VideoSurface> surface_;
  // Written when a video output opens, read for every frame; a later video
  // output of the same player may run on another libvlc thread.
  std::mutex mutex_;
  unsigned width_ = 0;
  unsigned height_ = 0;
  std::size_t stride_ = 0;
};
