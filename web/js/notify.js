// The program reports playback by calling three global functions of the page.
// They are defined first, before anything can play, and keep what arrives
// until the rest of the page listens, so no early report is lost.
var ZelvoNotify = (function () {
  'use strict';

  const listeners = [];
  const early = [];
  const recent = [];
  const RECENT_LIMIT = 40;

  function remember(text) {
    recent.push({ at: new Date(), text: text });
    if (recent.length > RECENT_LIMIT) recent.shift();
  }

  function emit(event) {
    if (listeners.length === 0) {
      early.push(event);
      return;
    }
    for (const listener of listeners.slice()) {
      try {
        listener(event);
      } catch (error) {
        console.error('notification listener failed', error);
      }
    }
  }

  function quote(value) {
    return typeof value === 'string' ? "'" + value + "'" : String(value);
  }

  // The first argument is a state word directly followed by the player's
  // name: "" for the main area, "_pip" for picture-in-picture. The system
  // spells the paused word "plaused".
  window.StateChange = function (stateAndPlayer, detail) {
    const text = String(stateAndPlayer);
    const pip = text.endsWith('_pip');
    remember('StateChange(' + quote(stateAndPlayer) + ', ' + quote(detail) + ')');
    emit({
      type: 'state',
      player: pip ? 'pip' : 'main',
      word: pip ? text.slice(0, -4) : text,
      detail: detail === undefined || detail === null ? '' : String(detail),
    });
  };

  window.vlc_video_res = function (width, height, fps) {
    remember('vlc_video_res(' + width + ',' + height + ',' + fps + ')');
    emit({ type: 'resolution', width: Number(width), height: Number(height), fps: Number(fps) });
  };

  window.vlc_bitrate = function (value) {
    remember('vlc_bitrate(' + value + ')');
    emit({ type: 'bitrate', value: Number(value) });
  };

  // The rest of the page listens here.
  return Object.freeze({
    listen(listener) {
      listeners.push(listener);
      if (listeners.length === 1) {
        const waiting = early.splice(0);
        for (const event of waiting) emit(event);
      }
    },
    // The raw calls, newest last, for showing what the program sent.
    recent() {
      return recent.slice();
    },
  });
})();
