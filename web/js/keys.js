// Keyboard: F11 (full screen), F12 (always on top) and Alt (menu bar) belong
// to the program's window and are passed on to it, since the page has the
// keyboard focus; the other keys are the page's own shortcuts, a TV remote's
// among them (OK, Back, channel up and down). The channel list takes the
// arrows, Page up and down and OK itself while it has the focus.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const host = Zelvo.host;
  const WINDOW_KEYS = new Set([18, 122, 123]);

  function typing(target) {
    return target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.isContentEditable) && target.type !== 'range';
  }

  const SHORTCUTS = {
    ' ': () => {
      const word = Zelvo.playback.snapshot().main.word;
      if (word === 'playing' || word === 'plaused' || word === 'buffering') Zelvo.playback.togglePause();
      else Zelvo.playerPanel.playPause();
    },
    s: () => Zelvo.playback.stop(),
    ArrowLeft: () => Zelvo.playerPanel.seekBy(-10),
    ArrowRight: () => Zelvo.playerPanel.seekBy(10),
    ArrowUp: () => Zelvo.playerPanel.volumeBy(5),
    ArrowDown: () => Zelvo.playerPanel.volumeBy(-5),
    m: () => Zelvo.playerPanel.toggleMute(),
    f: () => Zelvo.videoLayout.toggleScale(),
    p: () => Zelvo.pip.toggle(),
    i: () => Zelvo.panels.toggle('stats-panel'),
    l: () => Zelvo.panels.toggleChannels(),
    e: () => Zelvo.playback.switchEngine(host.engine() === 'mpv' ? 'vlc' : 'mpv'),
    Escape: () => back(),
    Backspace: () => back(),
    BrowserBack: () => back(),
    GoBack: () => back(),
    // A remote's OK: into the channel list, on the channel playing.
    Enter: () => Zelvo.channels.focus(),
    '/': () => Zelvo.channels.focusSearch(),
    o: () => Zelvo.playlist.open(),
    // Remotes send channel up and down as these, or as Page up and down.
    ChannelUp: () => zap(-1),
    ChannelDown: () => zap(1),
    PageUp: () => zap(-1),
    PageDown: () => zap(1),
  };

  function back() {
    Zelvo.events.emit('close-popups');
    if (Zelvo.channels.back()) return;
    Zelvo.panels.close();
  }

  function zap(step) {
    const channel = Zelvo.channels.neighbour(step);
    if (channel) Zelvo.playback.open(channel);
  }

  Zelvo.keys = {
    init() {
      document.addEventListener('keydown', (event) => {
        if (WINDOW_KEYS.has(event.keyCode)) {
          host.call('presKey', 0, event.keyCode);
          if (event.keyCode !== 18) event.preventDefault();
          return;
        }
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        if (typing(event.target) && event.key !== 'Escape') return;
        // A focused button takes its own Enter.
        if (event.key === 'Enter' && event.target instanceof HTMLElement && event.target.closest('button, select, a')) return;
        const number = /^[1-9]$/.test(event.key) ? Number(event.key) : 0;
        if (number > 0) {
          const channel = Zelvo.channels.list()[number - 1];
          if (channel) Zelvo.playback.open(channel);
          event.preventDefault();
          return;
        }
        const action = SHORTCUTS[event.key];
        if (!action) return;
        event.preventDefault();
        action();
      });
      document.addEventListener('keyup', (event) => {
        if (WINDOW_KEYS.has(event.keyCode)) host.call('presKey', 1, event.keyCode);
      });
    },
  };
})();
