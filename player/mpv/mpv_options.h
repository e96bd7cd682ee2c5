// Start-up options of the mpv engine.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "player/common/player_webwiew.h"

using MpvOption = std::pair<std::string, std::string>;
using MpvSettings = PlayerSettings<MpvOption>;

// Deinterlaces only the frames the decoder marks interlaced.
inline constexpr const char* kMpvDeinterlaceFilter = "bwdif=deint=interlaced";

// The default lists, copied into a new player's settings by its name.
extern const std::vector<MpvOption> kMpvMainPlayerOptions;
extern const std::vector<MpvOption> kMpvPipPlayerOptions;

// The ordered list initialize hands to mpv: the player's options, then the
// cache length (a cache of 0 becomes 1000 ms, written back), then hwdec.
std::vector<MpvOption> buildMpvStartupOptions(MpvSettings& settings);

// The certificate checks of HTTPS (mpv accepts any certificate unless told),
// against the system's trust store, then buildMpvStartupOptions: a player's
// own list may name another certificate authority.
std::vector<MpvOption> buildMpvCoreOptions(MpvSettings& settings);

// The developer build's switch: this environment variable set to 1 lets mpv
// take any HTTPS certificate. A normal build ignores it.
inline constexpr const char* kAcceptAnyCertificate = "ZELVO_ACCEPT_ANY_CERTIFICATE";

// Where Debian keeps the certificates of the authorities the system trusts.
inline constexpr const char* kSystemCertificates = "/etc/ssl/certs/ca-certificates.crt";
