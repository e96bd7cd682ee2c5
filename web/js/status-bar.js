// The live reports of the program in the top bar: the state of each area,
// the video's resolution and frame rate, and the bitrate, as they arrive.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $ } = Zelvo;

  const LABELS = {
    idle: 'Idle',
    opening: 'Opening',
    buffering: 'Buffering',
    playing: 'Playing',
    plaused: 'Paused',
    stopped: 'Stopped',
    failed: 'Failed',
  };

  let pipShown = false;
  let last = null;

  function describe(state) {
    const label = LABELS[state.word] || state.word || 'Idle';
    if (state.word === 'buffering' && /^\d+$/.test(state.detail)) return label + ' ' + state.detail + ' %';
    if (state.word === 'stopped' && state.detail === 'ended') return 'Ended';
    return label;
  }

  function render() {
    if (!last) return;
    const main = $('state-main');
    main.textContent = last.starting && last.main.word !== 'buffering' ? 'Opening' : describe(last.main);
    main.dataset.state = last.starting && last.main.word !== 'buffering' ? 'opening' : last.main.word;

    const pip = $('state-pip');
    if (!pipShown) {
      pip.textContent = 'Off';
      pip.dataset.state = 'idle';
      pip.title = 'The picture-in-picture area is hidden';
    } else if (last.engine === 'mpv') {
      pip.textContent = 'Shown';
      pip.dataset.state = 'playing';
      pip.title = 'mpv reports no state for the picture-in-picture area';
    } else {
      pip.textContent = describe(last.pip);
      pip.dataset.state = last.pip.word;
      pip.title = 'As reported by VLC for the picture-in-picture area';
    }

    const r = last.resolution;
    $('state-resolution').textContent =
      r && r.width > 0 ? r.width + ' × ' + r.height + (r.fps > 0 ? ' · ' + r.fps.toFixed(2) + ' fps' : '') : '—';
    $('state-bitrate').textContent =
      typeof last.bitrate === 'number' && Number.isFinite(last.bitrate) ? last.bitrate.toFixed(2) + ' Mbit/s' : '—';
  }

  Zelvo.statusBar = {
    init() {
      Zelvo.events.on('playback', (snapshot) => {
        last = snapshot;
        render();
      });
      Zelvo.events.on('pip-visibility', (shown) => {
        pipShown = shown;
        render();
      });
    },
  };
})();
