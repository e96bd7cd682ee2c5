// The page's own small files in the program's per-user folder (where the
// program keeps its settings file): kept with the program's file calls,
// since the browser's storage does not outlive a start of the program.
//
// getDataFolder gives it as a file dialog gives a path: "/" followed by the
// absolute path.
(function () {
  'use strict';

  const Zelvo = (window.Zelvo = window.Zelvo || /** @type {ZelvoDemo} */ ({}));
  const host = Zelvo.host;
  /** @type {string | null | undefined} undefined until looked for; null when there is none */
  let folder;

  /** @returns {string | null} */
  function find() {
    const asked = host.quietCall('getDataFolder');
    const given = asked.ok ? String(asked.value) : '';
    return given.startsWith('//') ? given.slice(1) : null;
  }

  function where() {
    if (folder === undefined) folder = host.available ? find() : null;
    return folder;
  }

  Zelvo.dataFolder = {
    /** The folder's absolute path, or null where the program cannot keep files. */
    path: where,
    /**
     * A JSON file of the folder, or null when it is not there or not JSON.
     * @param {string} name
     */
    readJson(name) {
      const base = where();
      if (!base) return null;
      const read = host.quietCall('readFile', '/' + base + '/' + name);
      if (!read.ok || String(read.value).trim() === '') return null;
      try {
        return JSON.parse(String(read.value));
      } catch (error) {
        return null;
      }
    },
    /**
     * @param {string} name
     * @param {unknown} value
     * @returns {boolean} whether it was written
     */
    writeJson(name, value) {
      const base = where();
      if (!base) return false;
      // Quietly: a place that cannot be remembered is no reason to interrupt the viewer.
      return host.quietCall('writeFile', '/' + base + '/' + name, JSON.stringify(value, null, 1) + '\n').ok;
    },
  };
})();
