// Engine settings, layout, and the export and import of the demo's settings
// as a JSON file chosen in the program's file dialogs. An imported file is
// read back, checked whole, and applied only when all of it is valid.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const { $ } = Zelvo;
  const host = Zelvo.host;

  function message(text, isError) {
    const line = $('settings-message');
    line.textContent = text;
    line.classList.toggle('error', Boolean(isError));
    Zelvo.show(line, text !== '');
    if (text !== '') line.scrollIntoView({ block: 'nearest' });
  }

  // Dialog paths carry a leading "/" marker that the file calls drop again.
  function shownPath(path) {
    return String(path).replace(/^\//, '');
  }

  function dialogRefused(result) {
    if (result.ok) return false;
    message(/HRESULT -1\b|0xffffffff/i.test(result.error) ? 'A file dialog is already open.' : 'The file dialog could not open: ' + result.error, true);
    return true;
  }

  function render() {
    const prefs = Zelvo.prefs.get();
    $('setting-hwdec').checked = prefs.hardwareDecoding;
    $('setting-cache').value = String(prefs.cacheMs);
    $('setting-autoplay').checked = prefs.autoplay;
    for (const radio of /** @type {NodeListOf<HTMLInputElement>} */ (document.querySelectorAll('input[name="layout"]'))) radio.checked = radio.value === prefs.layout;
    for (const radio of /** @type {NodeListOf<HTMLInputElement>} */ (document.querySelectorAll('input[name="scale"]'))) radio.checked = radio.value === prefs.scale;
  }

  function exportSettings() {
    message('', false);
    const result = host.call('saveFileDialog', '', 'json', (chosen, path) => {
      if (chosen !== 1 || !path) {
        message('Export cancelled.', false);
        return;
      }
      const text = Zelvo.prefs.exportText();
      const written = host.call('writeFile', path, text);
      if (!written.ok) {
        message('The settings could not be written to ' + shownPath(path) + ': ' + written.error, true);
        return;
      }
      // Reading the file back proves it holds the text.
      const back = host.value('readFile', '', path);
      if (String(back).replace(/\r\n/g, '\n') === text) message('Settings exported to ' + shownPath(path) + '.', false);
      else message('The settings could not be written to ' + shownPath(path) + '.', true);
    });
    dialogRefused(result);
  }

  function apply(next) {
    const before = Zelvo.prefs.get();
    Zelvo.prefs.set(next);
    host.call('setHardwareDecoding', next.hardwareDecoding ? 1 : 0);
    host.call('setCacheMs', next.cacheMs);
    if (next.engine !== before.engine) Zelvo.playback.switchEngine(next.engine);
    Zelvo.videoLayout.setScale(next.scale);
    Zelvo.videoLayout.apply();
    Zelvo.playerPanel.setVolume(next.volume);
    render();
  }

  function importSettings() {
    message('', false);
    const result = host.call('showFileDialog', '', 'json', (chosen, path) => {
      if (chosen !== 1 || !path) {
        message('Import cancelled.', false);
        return;
      }
      const read = host.call('readFile', path);
      if (!read.ok) {
        message('Not imported: ' + shownPath(path) + ' could not be read: ' + read.error + '. Your settings are unchanged.', true);
        return;
      }
      const text = String(read.value);
      if (text.trim() === '') {
        message('Not imported: ' + shownPath(path) + ' is empty or could not be read. Your settings are unchanged.', true);
        return;
      }
      const parsed = Zelvo.prefs.parseImport(text);
      if (parsed.errors.length > 0) {
        message('Not imported: ' + shownPath(path) + ': ' + parsed.errors.join('; ') + '. Your settings are unchanged.', true);
        return;
      }
      apply(parsed.settings);
      message('Settings imported from ' + shownPath(path) + '.', false);
    });
    dialogRefused(result);
  }

  Zelvo.settingsPanel = {
    init() {
      $('setting-hwdec').addEventListener('change', (event) => {
        Zelvo.prefs.set({ hardwareDecoding: event.target.checked });
        host.call('setHardwareDecoding', event.target.checked ? 1 : 0);
      });
      $('setting-cache').addEventListener('change', (event) => {
        const value = Number(event.target.value);
        if (!Number.isInteger(value) || value < 100 || value > 60000) {
          message('The network cache is a whole number of milliseconds from 100 to 60000.', true);
          render();
          return;
        }
        message('', false);
        Zelvo.prefs.set({ cacheMs: value });
        host.call('setCacheMs', value);
      });
      $('setting-autoplay').addEventListener('change', (event) => Zelvo.prefs.set({ autoplay: event.target.checked }));
      for (const radio of /** @type {NodeListOf<HTMLInputElement>} */ (document.querySelectorAll('input[name="layout"]'))) {
        radio.addEventListener('change', () => Zelvo.videoLayout.setLayout(radio.value));
      }
      for (const radio of /** @type {NodeListOf<HTMLInputElement>} */ (document.querySelectorAll('input[name="scale"]'))) {
        radio.addEventListener('change', () => Zelvo.videoLayout.setScale(radio.value));
      }
      $('export-settings').addEventListener('click', exportSettings);
      $('import-settings').addEventListener('click', importSettings);
      for (const id of ['export-settings', 'import-settings']) $(id).disabled = !host.available;
      Zelvo.events.on('prefs', render);
      render();
    },
  };
})();
