// Starts the page: sets the engine up the way the settings say, then lets
// the program's reports in, loads the channels and, if wanted, starts one.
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
    const remembered = channels.find((channel) => channel.url === prefs.lastChannel);
    Zelvo.playback.open(remembered || channels[0]);
  }

  function start() {
    for (const part of ['notices', 'panels', 'statusBar', 'channels', 'playback', 'videoLayout', 'playerPanel', 'tracks', 'pip', 'statsPanel', 'settingsPanel', 'about', 'keys']) {
      Zelvo[part].init();
    }
    if (!host.available) {
      document.body.classList.add('hostless');
      Zelvo.show(Zelvo.$('no-host'), true);
      window.ZelvoNotify.listen(() => {});
      Zelvo.events.emit('playback', Zelvo.playback.snapshot());
      Zelvo.channels.load();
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
    Zelvo.channels.load();
  }

  start();
})();
