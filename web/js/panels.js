// The side panels opened from the top bar (statistics, settings, about):
// one at a time, over the right-hand side of the video.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $ } = Zelvo;
  let openName = null;

  function set(name) {
    for (const button of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('[data-panel]'))) {
      const panel = $(button.dataset.panel);
      const open = button.dataset.panel === name;
      Zelvo.show(panel, open);
      button.setAttribute('aria-pressed', String(open));
    }
    document.body.classList.toggle('side-open', Boolean(name));
    const previous = openName;
    openName = name;
    if (previous && previous !== name) Zelvo.events.emit('panel-closed', previous);
    if (name && name !== previous) Zelvo.events.emit('panel-opened', name);
  }

  Zelvo.panels = {
    init() {
      for (const button of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('[data-panel]'))) {
        button.addEventListener('click', () => Zelvo.panels.toggle(button.dataset.panel));
      }
      for (const close of document.querySelectorAll('[data-close-panel]')) {
        close.addEventListener('click', () => set(null));
      }
      $('channels-toggle').addEventListener('click', () => Zelvo.panels.toggleChannels());
      set(null);
    },
    toggle(name) {
      set(openName === name ? null : name);
    },
    close() {
      set(null);
    },
    toggleChannels() {
      const list = $('channels-panel');
      Zelvo.show(list, list.hidden);
      $('channels-toggle').setAttribute('aria-pressed', String(!list.hidden));
      Zelvo.events.emit('layout-changed');
    },
  };
})();
