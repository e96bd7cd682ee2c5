// What the program says about itself and the machine, and the way out.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $ } = Zelvo;
  const host = Zelvo.host;

  function fill() {
    if (!host.available) {
      $('about-version').textContent = 'Not running inside the Zelvo program.';
      $('about-os').textContent = '—';
      $('about-mac').textContent = '—';
    } else {
      $('about-version').textContent = String(host.value('getVersionInfo', 'Unknown'));
      $('about-os').textContent = String(host.value('getOsVersion', 'Unknown'));
      $('about-mac').textContent = String(host.value('getMacAddress', 'Unknown'));
    }
    $('about-agent').textContent = navigator.userAgent;
  }

  Zelvo.about = {
    init() {
      Zelvo.events.on('panel-opened', (name) => {
        if (name === 'about-panel') fill();
      });
      $('quit').addEventListener('click', () => {
        if (host.available) host.call('quitApp');
      });
      $('quit').disabled = !host.available;
    },
  };
})();
