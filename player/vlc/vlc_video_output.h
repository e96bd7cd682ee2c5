// Takes libvlc's decoded pictures as RV32 frames (B, G, R, X bytes) and
// publishes them on the video surface of the engine's own video window, which
// paints them beneath the page at the picture scale the player sets.
#pragma once

#include <vlc/vlc.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/video/video_surface.h"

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

  // Called on libvlc's threads with the real size of the video (not the
  // frames' size) each time it is known anew: when libvlc sets its output up
  // (at the start and at every change of the stream's size), or soon after,
  // when the stream's description catches up. Never after retire.
  void setVideoSizeListener(std::function<void(unsigned, unsigned)> listener);

  // The player is being taken out of service while its pictures may still
  // come: its last picture leaves the surface, and from here on its pictures
  // go nowhere, so that the surface is free for the next player's output.
  // Waits for a picture being written into the surface to be done.
  void retire();

 private:
  // The video output closed (stop, end of the stream): its last frame goes.
  static void cleanUp(void* opaque);
  static unsigned setUp(void** opaque, char* chroma, unsigned* width, unsigned* height,
                        unsigned* pitches, unsigned* lines);
  static void* lock(void* opaque, void** planes);
  static void display(void* opaque, void* picture);

  // Frames are drawn at most at the screen's size; the picture scale, given
  // per video pixel, is converted to frame pixels.
  void chooseFrameSize(unsigned videoWidth, unsigned videoHeight);
  void applyPictureScale();
  // The real size behind the size libvlc offers: a known video track that
  // fits it, or else a guess, to be told once a track fits.
  void settleVideoSize(unsigned& width, unsigned& height);
  // While the offered size had no known track: looks again, a bounded number of times.
  void lookForVideoSize();
  void tellVideoSize(unsigned width, unsigned height);

  libvlc_media_player_t* player_ = nullptr;
  std::shared_ptr<VideoSurface> surface_;
  VideoSurface scratch_;  // pictures of a retired output
  // Written when a video output opens, read for every frame; a later video
  // output of the same player may run on another libvlc thread.
  std::mutex mutex_;
  std::condition_variable frameDone_;
  unsigned width_ = 0;
  unsigned height_ = 0;
  std::size_t stride_ = 0;
  float scale_ = 0.0f;
  float videoPixelsPerFramePixel_ = 1.0f;
  bool writing_ = false;  // between lock and display, into surface_
  bool retired_ = false;
  std::function<void(unsigned, unsigned)> sizeListener_;
  // The size libvlc offered at the last set-up, while no track told its real
  // size, and the pictures left to look for one.
  unsigned offeredWidth_ = 0;
  unsigned offeredHeight_ = 0;
  unsigned sizeLookups_ = 0;
};
