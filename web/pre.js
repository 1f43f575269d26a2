// Runs before the game in the page and under node: the command line, the printed lines, the
// persisted data folder and, in a page, the phone's needs (fullscreen, keyboard, background).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var inPage = typeof window !== 'undefined' && typeof document !== 'undefined';
  var state = { exitCode: null, lines: [], stored: 0 };
  if (inPage) window.skyport = state;

  // The command line: index.html?args=<the flags, URL-encoded as one string>.
  function splitArgs(text) {
    var out = [], cur = null, quote = null;
    for (var i = 0; i < text.length; i++) {
      var c = text[i];
      if (quote) { if (c === quote) quote = null; else cur += c; continue; }
      if (c === '"' || c === "'") { quote = c; cur = cur || ''; continue; }
      if (/\s/.test(c)) { if (cur !== null) out.push(cur); cur = null; continue; }
      cur = (cur || '') + c;
    }
    if (cur !== null) out.push(cur);
    return out;
  }
  if (inPage) {
    var args = new URLSearchParams(location.search).get('args');
    Module.arguments = args ? splitArgs(args) : [];
  }

  function line(text, isError) {
    state.lines.push(text);
    if (inPage) (isError ? console.warn : console.log)(text);
    else (isError ? process.stderr : process.stdout).write(text + '\n');
  }
  Module.print = function (t) { line(t, false); };
  Module.printErr = function (t) { line(t, true); };
  Module.onExit = function (code) { state.exitCode = code; };
  if (inPage) {
    // For the page's tests: one `expect` line against the running game, and a widget's place.
    state.check = function (line) { return Module.ccall('skyport_check', 'string', ['string'], [line]); };
    state.frameMs = function () { return Module.ccall('skyport_frame_ms', 'number', [], []); };
    state.rect = function (path) {
      var r = Module.ccall('skyport_rect', 'string', ['string'], [path]);
      return r ? JSON.parse(r) : null;
    };
  }
  Module.onAbort = function () { if (state.exitCode === null) state.exitCode = 1; };

  // SDL's joystick code asks the browser for gamepads and listens for them on the window; under
  // node (a virtual pad in a scenario) there are none and nothing to listen on.
  if (!inPage && typeof navigator === 'undefined') globalThis.navigator = { getGamepads: function () { return []; } };
  function quietWindow() {
    if (typeof specialHTMLTargets !== 'undefined' && !specialHTMLTargets[2])
      specialHTMLTargets[2] = { addEventListener: function () {}, removeEventListener: function () {} };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (!inPage) {
      quietWindow();
      // Under node the game sees the host's folders named on its command line (tests' data
      // folders and scripts), at the same paths.
      var seen = {};
      (Module.arguments || process.argv.slice(2)).forEach(function (a) {
        var m = /^(\/[^\/]+)\//.exec(a);
        if (!m || seen[m[1]] || m[1] === '/usr' || m[1] === '/dev' || m[1] === '/proc') return;
        seen[m[1]] = true;
        try { FS.mkdir(m[1]); } catch (e) {}
        FS.mount(NODEFS, { root: m[1] }, m[1]);
      });
      return;
    }
    ENV.DISPLAY = 'browser'; // a page has a window to draw in
    ENV.SKYPORT_GLES = '1';  // WebGL 2 is OpenGL ES 3.0
    lockSaves();
    mountSaves();
    watchSaves();
    fetchScript();
  });

  if (!inPage) return;

  // The data folder lives in IndexedDB: loaded before the game starts, stored after every save
  // (the game calls Module.skyportSaved) and when the page goes away.
  var dataDir = '/home/web_user/.local/share/skyport';
  var syncing = false, again = false, failedOnce = false;
  function mountSaves() {
    FS.mkdirTree(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('skyport-saves');
    FS.syncfs(true, function (err) {
      if (err) line('skyport: saved games could not be read from the browser: ' + err, true);
      removeRunDependency('skyport-saves');
    });
  }
  // One tab at a time owns the data folder (the desktop's folder lock, done with Web Locks): a
  // second tab is told so by the game, plays, and stores nothing.
  var dataTaken = false;
  function lockSaves() {
    if (!navigator.locks) return;
    addRunDependency('skyport-lock');
    navigator.locks.request('skyport-data-folder', { ifAvailable: true }, function (lock) {
      dataTaken = Module.skyportDataTaken = !lock;
      removeRunDependency('skyport-lock');
      if (lock) return new Promise(function () {}); // held while the page lives
    });
  }
  function storeSaves() {
    if (dataTaken) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        // Said once; what the browser holds is kept, and the next save or a retry stores it.
        if (!failedOnce) line('skyport: the browser did not store the saves (' + err + '); retrying', true);
        failedOnce = true;
        setTimeout(storeSaves, 5000);
      } else {
        failedOnce = false;
        state.stored++;
        if (again) { again = false; storeSaves(); }
      }
    });
  }
  // Every save ends in a rename (or a removal) inside the data folder: each one stores it.
  function watchSaves() {
    ['rename', 'unlink'].forEach(function (op) {
      var real = FS[op];
      FS[op] = function (path, to) {
        var r = real.apply(FS, arguments);
        if (String(to || path).indexOf(dataDir) === 0) storeSaves();
        return r;
      };
    });
  }
  // Installable and playable offline after the first visit.
  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch(function (e) { line('skyport: offline play is off: ' + e.message, true); });
  window.addEventListener('pagehide', storeSaves);
  document.addEventListener('visibilitychange', function () { if (document.hidden) storeSaves(); });

  // The first tap asks for the whole screen, held sideways, where the browser allows it (SDL
  // starts the sound on the same tap).
  function firstTap() {
    window.removeEventListener('touchend', firstTap, true);
    window.removeEventListener('mouseup', firstTap, true);
    var el = document.documentElement;
    if (!el.requestFullscreen || document.fullscreenElement) return;
    el.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () { /* not allowed here: the page plays as it is */ });
  }
  window.addEventListener('touchend', firstTap, true);
  window.addEventListener('mouseup', firstTap, true);

  // SDL's web backend has no on-screen keyboard: while the game wants text, a hidden input field
  // holds the focus, so a phone opens its keyboard; what is typed goes to the game as text.
  // One space stays in the field, so a phone's backspace has something to delete and says so.
  var sentinel = ' ';
  Module.skyportTextInput = function (on) {
    var input = document.getElementById('text');
    if (!input) return;
    if (on) { input.value = sentinel; input.focus({ preventScroll: true }); }
    else input.blur();
  };
  // The page's script loads async, often after DOMContentLoaded: the field is there already.
  (function watchTextField() {
    var input = document.getElementById('text');
    if (!input) return;
    // Text and backspaces reach the game once, through the input event, never also as SDL's keys.
    input.addEventListener('keypress', function (e) { e.stopPropagation(); });
    input.addEventListener('keydown', function (e) { if (e.key === 'Backspace') e.stopPropagation(); });
    input.addEventListener('input', function (e) {
      var typed = e.inputType === 'deleteContentBackward' ? '\b' : input.value.replace(sentinel, '');
      if (typed) Module.ccall('skyport_type', null, ['string'], [typed]);
      input.value = sentinel;
    });
  })();

  // A script named on the command line is fetched from the page's folder first.
  function fetchScript() {
    var a = Module.arguments, i = a.indexOf('--script');
    if (i < 0 || i + 1 >= a.length || a[i + 1] === '-') return;
    var name = a[i + 1], path = '/scripts/' + name.replace(/^.*\//, '');
    addRunDependency('skyport-script');
    fetch(name).then(function (r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then(function (text) {
      FS.mkdirTree('/scripts');
      FS.writeFile(path, text);
      a[i + 1] = path;
    }).catch(function (e) {
      line('skyport: cannot fetch script ' + name + ': ' + e.message, true);
    }).finally(function () { removeRunDependency('skyport-script'); });
  }
})();
