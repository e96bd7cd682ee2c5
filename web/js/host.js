// A thin wrapper over the program's scriptable object. Every call is guarded:
// a page opened in an ordinary browser has no such object, and a failed call
// becomes a message instead of an exception in the middle of a click.
// The wrapper also hides the one place where the engines differ for the page:
// mpv counts time in whole seconds, VLC in milliseconds.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || {});

  function findProxy() {
    try {
      const hostObjects = window.chrome && window.chrome.webview && window.chrome.webview.hostObjects;
      return (hostObjects && hostObjects.sync && hostObjects.sync.nodeJs) || null;
    } catch (error) {
      return null;
    }
  }

  const proxy = findProxy();
  let engine = null;

  function call(name, ...args) {
    if (!proxy) return { ok: false, error: 'the Zelvo program is not there' };
    try {
      return { ok: true, value: proxy[name](...args) };
    } catch (error) {
      const message = error && error.message ? error.message : String(error);
      Zelvo.events.emit('host-error', { method: name, message: message });
      return { ok: false, error: message };
    }
  }

  // The value of a call, or the fallback when the call failed.
  function value(name, fallback, ...args) {
    const result = call(name, ...args);
    return result.ok ? result.value : fallback;
  }

  function timeScale() {
    return engine === 'mpv' ? 1 : 1000;
  }

  Zelvo.host = {
    available: proxy !== null,
    call: call,
    value: value,

    engine() {
      return engine;
    },

    // The engine the program has active, from the end of its version text
    // ("... Active player: mpv" or "... Active player: VLC").
    reportedEngine() {
      const text = value('getVersionInfo', '');
      const match = /Active player: (\S+)\s*$/.exec(String(text));
      if (!match) return null;
      return match[1].toLowerCase() === 'mpv' ? 'mpv' : 'vlc';
    },

    selectEngine(name) {
      const result = call('selectEngine', name === 'mpv' ? 1 : 0);
      if (result.ok) engine = name;
      return result.ok;
    },

    // VLC only loads on open and starts with play; for mpv play after open
    // is harmless, so both engines get the same two calls.
    openMain(url) {
      return call('openUrl', url).ok && call('play').ok;
    },

    positionSeconds() {
      const raw = Number(value('getTime', 0));
      return Number.isFinite(raw) && raw > 0 ? raw / timeScale() : 0;
    },

    // null while the length is unknown (VLC answers -1) or the stream has
    // none (0), which is how a live stream looks.
    durationSeconds() {
      const raw = Number(value('getDuration', 0));
      return Number.isFinite(raw) && raw > 0 ? raw / timeScale() : null;
    },

    seekSeconds(seconds) {
      const target = Math.max(0, Math.round(seconds * timeScale()));
      return call('setTime', target).ok;
    },

    // "1280x720", or null while the size is not known yet.
    videoSize() {
      const match = /^(\d+)x(\d+)$/.exec(String(value('getVideoSize', '')));
      if (!match || match[1] === '0' || match[2] === '0') return null;
      return { width: Number(match[1]), height: Number(match[2]) };
    },
  };
})();
