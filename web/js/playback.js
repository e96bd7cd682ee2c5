// The main area's playback: opening channels, the transport, the engine
// switch, and what the program reports back.
//
// Whether a channel started, or failed, is read from the reports, which the
// two engines send differently:
// - a start: "playing" after the open, together with a picture size or a
//   moving time (mpv sends a "playing" when it is set up, with nothing
//   loaded; and the previous file's picture size lingers a moment);
// - mpv failing: the open replaces the previous file, which ends with one
//   "stopped"; a new file that cannot open ends too and mpv goes idle, two
//   more. A second "stopped" with no start is a failure;
// - VLC failing: "opening", perhaps some buffering, then "stopped" (a
//   "stopped" before the "opening" is the previous stream's). A VLC open
//   that has reported nothing at all for a while has failed too.
// Anything else gets a generous time limit.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const host = Zelvo.host;
  // A start may still be reported right after mpv's second "stopped".
  const SETTLE_MS = 1500;
  const VLC_OPEN_LIMIT_MS = 8000;
  const START_LIMIT_MS = 20000;
  // Right after an engine switch, the old engine's stop and the new one's
  // set-up are still being reported.
  const SWITCH_QUIET_MS = 700;
  let quietUntil = 0;

  /**
   * @typedef {object} Attempt one opening of a channel, until it plays or fails
   * @property {any} channel
   * @property {number} openedAt
   * @property {number} stopped
   * @property {boolean} opening
   * @property {boolean} progressed
   * @property {boolean} reportedPlaying
   * @property {boolean} sawPlaying
   * @property {number} stoppedTimer
   */

  /**
   * @type {{main: {word: string, detail: string}, pip: {word: string, detail: string},
   *   resolution: {width: number, height: number, fps: number} | null, bitrate: number | null,
   *   channel: any, attempt: Attempt | null}}
   */
  const state = {
    main: { word: 'idle', detail: '' },
    pip: { word: 'idle', detail: '' },
    resolution: null,
    bitrate: null,
    channel: null,
    attempt: null,
  };

  function snapshot() {
    return {
      main: Object.assign({}, state.main),
      pip: Object.assign({}, state.pip),
      resolution: state.resolution,
      bitrate: state.bitrate,
      channel: state.channel,
      engine: host.engine(),
      starting: state.attempt !== null && !state.attempt.sawPlaying,
    };
  }

  function changed() {
    Zelvo.events.emit('playback', snapshot());
  }

  function notice(level, text) {
    Zelvo.events.emit('notice', { level: level, text: text });
  }

  function fail(attempt, reason) {
    if (state.attempt !== attempt) return;
    state.attempt = null;
    host.call('stop');
    state.main = { word: 'failed', detail: reason };
    state.resolution = null;
    state.bitrate = null;
    Zelvo.channels.markFailed(attempt.channel.url, true);
    notice('error', '"' + attempt.channel.name + '" could not be played: ' + reason + '. (' + (attempt.channel.shown || attempt.channel.url) + ')');
    changed();
  }

  function showsSigns() {
    return host.videoSize() !== null || host.positionSeconds() > 0;
  }

  function confirmStart(attempt) {
    if (state.attempt !== attempt || attempt.sawPlaying || !attempt.reportedPlaying || !showsSigns()) return;
    started(attempt);
    changed();
  }

  function started(attempt) {
    attempt.sawPlaying = true;
    // The size report may have come before the page could tell it from the
    // previous stream's: the player's own answer settles it.
    const size = host.videoSize();
    const shown = state.resolution;
    if (size && (!shown || shown.width !== size.width || shown.height !== size.height)) {
      state.resolution = { width: size.width, height: size.height, fps: 0 };
    }
    Zelvo.channels.markFailed(attempt.channel.url, false);
    // Only a channel that played is worth starting with next time.
    // The address without its headers: those are the service's secrets.
    Zelvo.prefs.set({ lastChannel: attempt.channel.shown || attempt.channel.url });
    Zelvo.events.emit('started', attempt.channel);
  }

  function open(channel) {
    if (!host.available) {
      notice('error', 'Nothing can play here: this page needs the Zelvo program.');
      return;
    }
    const attempt = {
      channel: channel,
      openedAt: Date.now(),
      stopped: 0,
      opening: false,
      progressed: false,
      reportedPlaying: false,
      sawPlaying: false,
      stoppedTimer: 0,
    };
    if (state.attempt) clearTimeout(state.attempt.stoppedTimer);
    state.attempt = attempt;
    state.channel = channel;
    state.main = { word: 'opening', detail: '' };
    state.resolution = null;
    state.bitrate = null;
    Zelvo.channels.setActive(channel);
    Zelvo.channels.markFailed(channel.url, false);
    Zelvo.events.emit('notice-clear');
    changed();
    if (!host.openMain(channel.url)) {
      fail(attempt, 'the program refused to open it');
      return;
    }
    Zelvo.events.emit('opened', channel);
  }

  function onState(event) {
    if (event.player === 'pip') {
      state.pip = { word: event.word, detail: event.detail };
      changed();
      return;
    }
    // Nothing open in this engine: its reports are about nothing the page shows.
    if (!state.channel || Date.now() < quietUntil) return;
    const attempt = state.attempt;
    if (state.main.word === 'failed' && event.word === 'stopped') return;
    if (event.word === 'stopped' && attempt && !attempt.sawPlaying) {
      // Keep showing the open in progress until it is clear which it was.
      attempt.stopped += 1;
      const mpvGaveUp = host.engine() === 'mpv' && attempt.stopped === 2;
      const vlcGaveUp = host.engine() === 'vlc' && attempt.opening;
      if (mpvGaveUp || vlcGaveUp) {
        clearTimeout(attempt.stoppedTimer);
        attempt.stoppedTimer = setTimeout(() => {
          confirmStart(attempt);
          if (state.attempt === attempt && !attempt.sawPlaying) {
            fail(attempt, 'the stream stopped before it started (the address is unreachable or holds no playable media)');
          }
        }, SETTLE_MS);
      }
      return;
    }
    if (attempt && event.word !== 'stopped') attempt.progressed = true;
    if (attempt && event.word === 'opening') attempt.opening = true;
    if (event.word === 'stopped' && attempt && attempt.sawPlaying) {
      // Nobody pressed stop: the stream came to its end.
      state.main = { word: 'stopped', detail: 'ended' };
      changed();
      return;
    }
    // mpv reports its cache emptying after a stream has ended: that is no
    // buffering to show.
    if (event.word === 'buffering' && state.main.word === 'stopped' && host.engine() === 'mpv') return;
    state.main = { word: event.word, detail: event.detail };
    changed();
    if (event.word === 'playing' && attempt) {
      attempt.reportedPlaying = true;
      confirmStart(attempt);
    }
  }

  // VLC has no report of its own for the end of a stream, and the "stopped"
  // that may follow is not always there: the player's state tells, once it
  // has not been playing for two looks in a row.
  let endLooks = 0;
  function watchEnd() {
    const attempt = state.attempt;
    if (!attempt || !attempt.sawPlaying || host.engine() !== 'vlc' || state.main.word !== 'playing') {
      endLooks = 0;
      return;
    }
    endLooks = host.value('isPlaying', 1) === 0 ? endLooks + 1 : 0;
    if (endLooks < 2) return;
    endLooks = 0;
    state.main = { word: 'stopped', detail: 'ended' };
    changed();
  }

  function watchStart() {
    watchEnd();
    const attempt = state.attempt;
    if (!attempt || attempt.sawPlaying) return;
    // The signs may come after the report.
    confirmStart(attempt);
    if (attempt.sawPlaying) return;
    const waited = Date.now() - attempt.openedAt;
    if (host.engine() === 'vlc' && !attempt.progressed && waited >= VLC_OPEN_LIMIT_MS) {
      fail(attempt, 'it did not open (the address is unreachable or holds no playable media)');
      return;
    }
    if (waited < START_LIMIT_MS) return;
    if (showsSigns() && host.value('isPlaying', 0) === 1) {
      // Playing, though no report of it reached the page: believe the player.
      state.main = { word: 'playing', detail: '' };
      started(attempt);
      changed();
      return;
    }
    fail(attempt, 'it did not start within ' + START_LIMIT_MS / 1000 + ' seconds');
  }

  Zelvo.playback = {
    init() {
      Zelvo.events.on('play-channel', open);
      Zelvo.events.on('host-state', onState);
      Zelvo.events.on('host-resolution', (event) => {
        // Until the new channel reports playing, a size is the old one's last.
        if (state.attempt && !state.attempt.reportedPlaying) return;
        state.resolution = { width: event.width, height: event.height, fps: event.fps };
        changed();
        if (state.attempt) confirmStart(state.attempt);
      });
      Zelvo.events.on('host-bitrate', (event) => {
        state.bitrate = event.value;
        changed();
      });
      setInterval(watchStart, 500);
    },
    snapshot: snapshot,
    open: open,
    play() {
      host.call('play');
    },
    pause() {
      host.call('pause');
    },
    togglePause() {
      host.call('togglePause');
      Zelvo.events.emit('toggled');
    },
    stop() {
      if (state.attempt) clearTimeout(state.attempt.stoppedTimer);
      state.attempt = null;
      host.call('stop');
      if (host.engine() === 'vlc') {
        // libvlc's own "stopped" can come late or not at all after a stop.
        state.main = { word: 'stopped', detail: '' };
      }
      changed();
    },
    // Makes the other engine active and opens what was playing again there:
    // the program stops the old engine's streams on the switch.
    switchEngine(name) {
      if (!host.available || name === host.engine()) return;
      const prefs = Zelvo.prefs.get();
      const wasPlaying = state.channel && ['playing', 'plaused', 'buffering', 'opening'].includes(state.main.word);
      if (!host.selectEngine(name)) {
        notice('error', 'The program could not switch to ' + (name === 'mpv' ? 'mpv' : 'VLC') + '.');
        return;
      }
      // VLC reads these at every open; mpv only when it is set up.
      host.call('setHardwareDecoding', prefs.hardwareDecoding ? 1 : 0);
      host.call('setCacheMs', prefs.cacheMs);
      Zelvo.prefs.set({ engine: name });
      state.main = { word: 'idle', detail: '' };
      state.pip = { word: 'idle', detail: '' };
      state.resolution = null;
      state.bitrate = null;
      if (state.attempt) clearTimeout(state.attempt.stoppedTimer);
      state.attempt = null;
      const channel = state.channel;
      state.channel = null;
      Zelvo.channels.setActive(null);
      Zelvo.events.emit('engine', name);
      changed();
      if (wasPlaying) {
        quietUntil = Date.now() + SWITCH_QUIET_MS;
        setTimeout(() => {
          if (!state.channel) open(channel);
        }, SWITCH_QUIET_MS);
      }
    },
  };
})();
