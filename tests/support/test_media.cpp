#include "tests/support/test_media.h"

namespace testing_support {
std::string clipPath() { return std::string(ZELVO_TEST_MEDIA_DIR) + "/clip.mkv"; }
}  // namespace testing_support
