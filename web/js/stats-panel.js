// Statistics and stream information of the main player, read again every
// second while the panel is open, with the program's latest reports.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $, el } = Zelvo;
  const host = Zelvo.host;
  const PANEL = 'stats-panel';
  let timer = 0;

  function clock(date) {
    return [date.getHours(), date.getMinutes(), date.getSeconds()].map((n) => String(n).padStart(2, '0')).join(':');
  }

  function refresh() {
    if (!host.available) {
      $('stats-text').textContent = 'Statistics come from the Zelvo program, which is not there.';
      return;
    }
    const engine = host.engine() === 'mpv' ? 'mpv' : 'VLC';
    $('stats-engine').textContent = engine;
    const size = host.videoSize();
    $('stats-size').textContent = size ? size.width + ' × ' + size.height : 'not known yet';
    const statistics = String(host.value('getStatistics', ''));
    $('stats-text').textContent = statistics.trim() === '' ? 'Nothing is open yet.' : statistics;
    const info = String(host.value('getMediaInfo', ''));
    $('info-text').textContent = info.trim() === '' ? 'Nothing is open yet.' : info;
    const log = $('notify-log');
    log.replaceChildren(
      ...window.ZelvoNotify.recent()
        .reverse()
        .map((entry) => el('li', {}, el('time', {}, clock(entry.at)), ' ', entry.text))
    );
  }

  Zelvo.statsPanel = {
    init() {
      Zelvo.events.on('panel-opened', (name) => {
        if (name !== PANEL) return;
        refresh();
        clearInterval(timer);
        timer = setInterval(refresh, 1000);
      });
      Zelvo.events.on('panel-closed', (name) => {
        if (name === PANEL) clearInterval(timer);
      });
    },
  };
})();
