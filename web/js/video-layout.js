// Where the main video lies in the window, and how it fills its area. The
// page is transparent over the video; the program moves the engine's video
// window on request, in the window's own pixels. An engine's video window
// fills the main window by itself until it is first moved: the page leaves
// it alone until then, and from then on places it after every change.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $ } = Zelvo;
  const host = Zelvo.host;
  const GAP = 12;
  const placed = new Set();

  function px(value) {
    return Math.round(value * (window.devicePixelRatio || 1));
  }

  // The area between the top bar, the channel list and the control bar.
  function framedArea() {
    const top = $('topbar').getBoundingClientRect().bottom + GAP;
    const bottom = $('controls').getBoundingClientRect().top - GAP;
    const list = $('channels-panel');
    const left = list.hidden ? GAP : list.getBoundingClientRect().right + GAP;
    const right = window.innerWidth - GAP;
    return { x: left, y: top, width: Math.max(0, right - left), height: Math.max(0, bottom - top) };
  }

  function apply() {
    const prefs = Zelvo.prefs.get();
    const framed = prefs.layout === 'framed';
    document.body.classList.toggle('framed', framed);
    const stage = $('stage');
    if (framed) {
      const area = framedArea();
      Object.assign(stage.style, {
        left: area.x + 'px',
        top: area.y + 'px',
        width: area.width + 'px',
        height: area.height + 'px',
      });
      if (host.available && host.call('moveVideo', px(area.x), px(area.y), px(area.width), px(area.height)).ok) {
        placed.add(host.engine());
      }
    } else if (host.available && placed.has(host.engine())) {
      host.call('fitVideo');
    }
  }

  function applyScale() {
    if (!host.available) return;
    host.call('setScale', Zelvo.prefs.get().scale === 'fill' ? 1 : 0);
  }

  Zelvo.videoLayout = {
    init() {
      window.addEventListener('resize', Zelvo.debounce(apply, 150));
      Zelvo.events.on('engine', () => {
        applyScale();
        apply();
      });
      Zelvo.events.on('opened', apply);
      Zelvo.events.on('started', () => {
        apply();
        applyScale();
      });
      // A fill is computed for one picture size: compute it again for a new one.
      Zelvo.events.on('host-resolution', () => {
        if (Zelvo.prefs.get().scale === 'fill') applyScale();
      });
      // VLC's pause toggle puts the picture back to fit.
      Zelvo.events.on('toggled', () => {
        if (Zelvo.prefs.get().scale === 'fill') applyScale();
      });
      Zelvo.events.on('layout-changed', apply);
    },
    apply: apply,
    setLayout(layout) {
      Zelvo.prefs.set({ layout: layout });
      apply();
    },
    setScale(scale) {
      Zelvo.prefs.set({ scale: scale });
      applyScale();
    },
    toggleScale() {
      Zelvo.videoLayout.setScale(Zelvo.prefs.get().scale === 'fill' ? 'fit' : 'fill');
    },
  };
})();
