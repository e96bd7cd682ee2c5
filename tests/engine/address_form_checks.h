// What the address-form tests of both engines share: the stream kinds of one
// address form (sent by ffmpeg to the loopback interface), and the clip under
// a file name with a space and characters outside ASCII.
#pragma once

#include <glib.h>
#include <glib/gstdio.h>

#include <string>

#include "tests/support/test_media.h"

namespace address_form_checks {

// The page's form for every engine: no '@', as mpv and other players take it.
inline const char* const kSentStreams[] = {"udp", "rtp"};

// A copy of the clip named with a space and non-ASCII, removed at the end.
class OddlyNamedClip {
 public:
  OddlyNamedClip() {
    folder_ = g_dir_make_tmp("zelvo odd-XXXXXX", nullptr);
    if (!folder_) return;
    path_ =
        std::string(folder_) +
        "/Kanal 1 \xc3\xa4\xc3\xb6 \xd0\xbd\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8.mkv";
    gchar* contents = nullptr;
    gsize length = 0;
    if (g_file_get_contents(testing_support::clipPath().c_str(), &contents, &length, nullptr)) {
      if (!g_file_set_contents(path_.c_str(), contents, static_cast<gssize>(length), nullptr)) {
        path_.clear();
      }
      g_free(contents);
    }
  }
  ~OddlyNamedClip() {
    if (!path_.empty()) g_remove(path_.c_str());
    if (folder_) g_rmdir(folder_);
    g_free(folder_);
  }
  OddlyNamedClip(const OddlyNamedClip&) = delete;
  OddlyNamedClip& operator=(const OddlyNamedClip&) = delete;

  // "file://" and the path as it is, raw space and all; empty when the copy failed.
  std::string rawFileUrl() const { return path_.empty() ? "" : "file://" + path_; }
  std::string folder() const { return folder_ ? folder_ : ""; }
  std::string name() const { return path_.substr(path_.rfind('/') + 1); }

 private:
  gchar* folder_ = nullptr;
  std::string path_;
};

}  // namespace address_form_checks
