// One banner for what the user must know: a channel that failed, a call the
// program refused, a page opened outside the program. Errors stay until
// closed or until the next channel opens; other notes fade by themselves.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $ } = Zelvo;
  let timer = 0;

  function show(notice) {
    clearTimeout(timer);
    const banner = $('banner');
    $('banner-text').textContent = notice.text;
    banner.dataset.level = notice.level;
    Zelvo.show(banner, true);
    if (notice.level !== 'error') timer = setTimeout(hide, 6000);
  }

  function hide() {
    clearTimeout(timer);
    Zelvo.show($('banner'), false);
  }

  Zelvo.notices = {
    init() {
      $('banner-close').addEventListener('click', hide);
      Zelvo.events.on('notice', show);
      Zelvo.events.on('notice-clear', hide);
      window.addEventListener('error', (event) =>
        show({ level: 'error', text: 'Something went wrong in this page: ' + event.message })
      );
      Zelvo.events.on('host-error', (error) =>
        show({ level: 'error', text: 'The program refused "' + error.method + '": ' + error.message })
      );
    },
  };
})();
