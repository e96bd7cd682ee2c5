# Each subsystem logs through GLib in a log domain of its own, so that
# G_MESSAGES_DEBUG=zelvo-player (several separated by spaces, or "all") shows
# that subsystem's debug messages. Targets a build does not have are skipped.
set(ZELVO_LOG_DOMAINS
  zelvo_abi zelvo-abi
  zelvo_system zelvo-system
  zelvo_video zelvo-video
  zelvo_com zelvo-com
  zelvo_window zelvo-window
  zelvo_screen zelvo-screen
  zelvo_webview_interface zelvo-webview
  zelvo_webview_channel zelvo-webview
  zelvo_webview_setup zelvo-webview
  zelvo_webview zelvo-webview
  zelvo_failure zelvo-failure
  zelvo_player_common zelvo-player
  zelvo_player_mpv zelvo-player
  zelvo_player_vlc zelvo-player
  zelvo_player zelvo-player
  zelvo_settings zelvo-settings
  zelvo_bridge zelvo-bridge
  zelvo_desktop zelvo-desktop
  zelvo_shell zelvo-shell
  zelvo_browser zelvo-browser
  zelvo zelvo-shell)

function(zelvo_apply_log_domains)
  set(pairs ${ZELVO_LOG_DOMAINS})
  while(pairs)
    list(POP_FRONT pairs target domain)
    if(TARGET ${target})
      target_compile_definitions(${target} PRIVATE G_LOG_DOMAIN="${domain}")
    endif()
  endwhile()
endfunction()
