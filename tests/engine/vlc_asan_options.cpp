// libvlc's adaptive streaming module (the HLS demuxer) releases with free()
// memory it took with operator new. Under AddressSanitizer that mismatch,
// inside the library, would end every live-stream test of this program, so
// this program alone lets it pass; every other check stays on, and the
// other test programs keep the mismatch check for our own code.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "alloc_dealloc_mismatch=0";
}
