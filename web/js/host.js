// A thin wrapper over the program's scriptable object. Every call is guarded:
// a page opened in an ordinary browser has no such object, and a failed call
// becomes a message instead of an exception in the middle of a click.
// The wrapper also hides the one place where the engines differ for the page:
// mpv counts time in whole seconds, VLC in milliseconds.

/**
 * What a call of the program's object gave: its value, or the failure's text.
 * @template T
 * @typedef {{ok: true, value: T} | {ok: false, error: string}} HostResult
 */

/**
 * The demo's way to `nodeJs`; every method is called by its name, with the
 * arguments the declarations give it.
 * @typedef {object} ZelvoDemoHost
 * @property {boolean} available whether the page runs inside the program
 * @property {<M extends ZelvoNodeJsMethodName>(name: M, ...args: Parameters<ZelvoNodeJs[M]>) => HostResult<ReturnType<ZelvoNodeJs[M]>>} call
 * @property {<M extends ZelvoNodeJsMethodName>(name: M, ...args: Parameters<ZelvoNodeJs[M]>) => HostResult<ReturnType<ZelvoNodeJs[M]>>} quietCall
 *   as call, for a failure the caller tells the user about in its own words
 * @property {<M extends ZelvoNodeJsMethodName, F>(name: M, fallback: F, ...args: Parameters<ZelvoNodeJs[M]>) => ReturnType<ZelvoNodeJs[M]> | F} value
 *   the call's value, or the fallback when it failed
 * @property {() => 'mpv' | 'vlc' | null} engine the engine this page chose
 * @property {() => 'mpv' | 'vlc' | null} reportedEngine the engine the program has active
 * @property {(name: 'mpv' | 'vlc') => boolean} selectEngine
 * @property {(url: string) => boolean} openMain opens and starts a stream in the main area
 * @property {() => number} positionSeconds
 * @property {() => number | null} durationSeconds null while unknown, and for live streams
 * @property {(seconds: number) => boolean} seekSeconds
 * @property {() => {width: number, height: number} | null} videoSize null while unknown
 */

(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));

  /** @returns {ZelvoNodeJs | null} */
  function findProxy() {
    try {
      const hostObjects = window.chrome && window.chrome.webview && window.chrome.webview.hostObjects;
      return (hostObjects && hostObjects.sync && hostObjects.sync.nodeJs) || null;
    } catch (error) {
      return null;
    }
  }

  const proxy = findProxy();
  /** @type {'mpv' | 'vlc' | null} */
  let engine = null;

  /** @type {ZelvoDemoHost['quietCall']} */
  function quietCall(name, ...args) {
    if (!proxy) return { ok: false, error: 'the Zelvo program is not there' };
    try {
      const method = /** @type {(...values: unknown[]) => any} */ (proxy[name]);
      return { ok: true, value: method(...args) };
    } catch (error) {
      return { ok: false, error: error instanceof Error ? error.message : String(error) };
    }
  }

  /** @type {ZelvoDemoHost['call']} */
  function call(name, ...args) {
    const result = quietCall(name, ...args);
    if (!result.ok && proxy) Zelvo.events.emit('host-error', { method: name, message: result.error });
    return result;
  }

  /** @type {ZelvoDemoHost['value']} */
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
    quietCall: quietCall,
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
