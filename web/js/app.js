// Starts the page: sets the engine up the way the settings say, then lets
// the program's reports in, loads the channels (the playlist opened last, or
// the demo's) and, if wanted, starts the channel that played last.
(function () {
  'use strict';

  const Zelvo = /** @type {ZelvoDemo} */ (window.Zelvo);
  const host = Zelvo.host;

  function startEngine() {
    const prefs = Zelvo.prefs.get();
    // An engine takes these when it is set up, which choosing it does at once.
    host.call('setHardwareDecoding', prefs.hardwareDecoding ? 1 : 0);
    host.call('setCacheMs', prefs.cacheMs);
    const engine = Zelvo.prefs.remembered() ? prefs.engine : host.reportedEngine() || 'vlc';
    if (!host.selectEngine(engine)) return;
    // The pair chosen may not be the one the two calls above reached.
    host.call('setHardwareDecoding', prefs.hardwareDecoding ? 1 : 0);
    host.call('setCacheMs', prefs.cacheMs);
    Zelvo.prefs.set({ engine: engine });
  }

  function autoplay(channels) {
    const prefs = Zelvo.prefs.get();
    if (!prefs.autoplay || channels.length === 0) return;
    if (Zelvo.playlist.opened()) {
      // The user's own list: only the channel watched last, never one picked for them.
      const last = Zelvo.playlist.rememberedChannel();
      const remembered = last ? channels.find((channel) => channel.shown === last) : null;
      if (remembered) Zelvo.playback.open(remembered);
      return;
    }
    const remembered = channels.find((channel) => channel.shown === prefs.lastChannel);
    Zelvo.playback.open(remembered || channels[0]);
  }

  function start() {
    for (const part of ['notices', 'panels', 'statusBar', 'channels', 'playlist', 'playback', 'videoLayout', 'playerPanel', 'tracks', 'pip', 'statsPanel', 'settingsPanel', 'about', 'keys']) {
      Zelvo[part].init();
    }
    if (!host.available) {
      document.body.classList.add('hostless');
      Zelvo.show(Zelvo.$('no-host'), true);
      window.ZelvoNotify.listen(() => {});
      Zelvo.events.emit('playback', Zelvo.playback.snapshot());
      Zelvo.playlist.start();
      return;
    }
    startEngine();
    window.ZelvoNotify.listen((event) => Zelvo.events.emit('host-' + event.type, event));
    Zelvo.events.emit('engine', host.engine());
    Zelvo.events.emit('playback', Zelvo.playback.snapshot());
    let first = true;
    Zelvo.events.on('channels', (channels) => {
      if (first) autoplay(channels);
      first = false;
    });
    Zelvo.playlist.start();
  }

  start();
})();
