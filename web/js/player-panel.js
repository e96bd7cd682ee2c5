// The control bar over the video: transport, position, volume, engine choice
// and fill or fit. Position and length are read from the program twice a
// second while something is open; the engines count time in different
// units, which the host wrapper turns into seconds.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $ } = Zelvo;
  const host = Zelvo.host;

  let snapshot = null;
  let seeking = false;
  let duration = null;
  let volumeBeforeMute = null;

  function isActive(word) {
    return word === 'playing' || word === 'buffering' || word === 'plaused' || word === 'opening';
  }

  function playPause() {
    if (!snapshot) return;
    const word = snapshot.main.word;
    if (word === 'playing' || word === 'buffering') Zelvo.playback.pause();
    else if (word === 'plaused') Zelvo.playback.play();
    else if (snapshot.channel) Zelvo.playback.open(snapshot.channel);
    else if (Zelvo.channels.list().length > 0) Zelvo.playback.open(Zelvo.channels.list()[0]);
  }

  function renderTransport() {
    const word = snapshot ? snapshot.main.word : 'idle';
    const button = $('play-pause');
    const pausable = word === 'playing' || word === 'buffering';
    button.classList.toggle('pausable', pausable);
    button.title = pausable ? 'Pause (Space)' : 'Play (Space)';
    button.setAttribute('aria-label', pausable ? 'Pause' : 'Play');
    $('now-playing').textContent = snapshot && snapshot.channel ? snapshot.channel.name : 'Nothing playing';
    for (const choice of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('[data-engine]'))) {
      choice.setAttribute('aria-pressed', String(snapshot && choice.dataset.engine === snapshot.engine));
    }
  }

  function renderPosition(position) {
    const seek = $('seek');
    const known = duration !== null;
    seek.disabled = !known;
    seek.max = known ? String(Math.max(1, Math.round(duration))) : '1';
    if (!seeking) seek.value = known ? String(Math.min(position, duration)) : '0';
    $('time-position').textContent = Zelvo.formatTime(seeking ? Number(seek.value) : position);
    // A stream that plays without a length is a live one.
    const live = snapshot && !snapshot.starting && (snapshot.main.word === 'playing' || snapshot.main.word === 'plaused');
    $('time-duration').textContent = known ? Zelvo.formatTime(duration) : live ? 'Live' : '--:--';
  }

  function poll() {
    if (!host.available || !snapshot || !snapshot.channel || !isActive(snapshot.main.word)) return;
    duration = host.durationSeconds();
    renderPosition(host.positionSeconds());
  }

  function setVolume(volume, remember) {
    const v = Math.max(0, Math.min(100, Math.round(volume)));
    host.call('setVolume', v);
    $('volume').value = String(v);
    $('volume-value').textContent = String(v);
    const mute = $('mute');
    mute.classList.toggle('muted', v === 0);
    mute.setAttribute('aria-label', v === 0 ? 'Sound on' : 'Mute');
    if (remember) Zelvo.prefs.set({ volume: v });
  }

  function renderScale() {
    const fill = Zelvo.prefs.get().scale === 'fill';
    const button = $('scale');
    button.textContent = fill ? 'Fill' : 'Fit';
    button.title = fill ? 'The picture fills the area and may be cut (F to fit)' : 'The whole picture is shown (F to fill)';
  }

  Zelvo.playerPanel = {
    init() {
      $('play-pause').addEventListener('click', playPause);
      $('stop').addEventListener('click', () => Zelvo.playback.stop());
      const seek = $('seek');
      seek.addEventListener('input', () => {
        seeking = true;
        $('time-position').textContent = Zelvo.formatTime(Number(seek.value));
      });
      seek.addEventListener('change', () => {
        seeking = false;
        host.seekSeconds(Number(seek.value));
      });
      const volume = $('volume');
      const remember = Zelvo.debounce(() => Zelvo.prefs.set({ volume: Number(volume.value) }), 400);
      volume.addEventListener('input', () => {
        setVolume(Number(volume.value), false);
        remember();
      });
      $('mute').addEventListener('click', () => Zelvo.playerPanel.toggleMute());
      for (const choice of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('[data-engine]'))) {
        choice.addEventListener('click', () => Zelvo.playback.switchEngine(choice.dataset.engine));
      }
      $('scale').addEventListener('click', () => {
        Zelvo.videoLayout.toggleScale();
        renderScale();
      });
      Zelvo.events.on('playback', (next) => {
        snapshot = next;
        renderTransport();
        if (!isActive(next.main.word) && !next.starting) renderPosition(0);
      });
      Zelvo.events.on('opened', () => {
        duration = null;
        renderPosition(0);
      });
      // VLC has no audio output, and so no volume, before it plays.
      Zelvo.events.on('started', () => setVolume(Zelvo.prefs.get().volume, false));
      Zelvo.events.on('prefs', renderScale);
      setVolume(Zelvo.prefs.get().volume, false);
      renderScale();
      renderPosition(0);
      setInterval(poll, 500);
    },
    playPause: playPause,
    seekBy(seconds) {
      if (!host.available || duration === null) return;
      host.seekSeconds(Math.max(0, Math.min(duration - 1, host.positionSeconds() + seconds)));
      poll();
    },
    setVolume(volume) {
      setVolume(volume, false);
    },
    volumeBy(step) {
      setVolume(Number($('volume').value) + step, true);
    },
    toggleMute() {
      const current = Number($('volume').value);
      if (current > 0) {
        volumeBeforeMute = current;
        setVolume(0, true);
      } else {
        setVolume(volumeBeforeMute || Zelvo.prefs.DEFAULTS.volume, true);
      }
    },
  };
})();
