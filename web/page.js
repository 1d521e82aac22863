// Starts the game: fetches game.wasm showing how much has come, waits for this tab's turn to play
// (play_lock.js), then runs game.js with it. The service worker keeps every file of one version,
// so the next start needs no network.
'use strict';

// index.html names this build's version and the size of its game.wasm.
const BUILD = document.currentScript.dataset;
const VERSION = BUILD.version;
const WASM_BYTES = Number(BUILD.wasmBytes) || 0;
// Set when a child taps 回到这里玩 in a tab that gave its turn away: it asks at once after the reload.
const ASK_AFTER_RELOAD = 'blockworld-ask-to-play';
// Set when this version's files were refused and the page started again for the newer version.
const STARTED_AGAIN = 'blockworld-started-again';

const loading = document.getElementById('loading');
const fill = document.getElementById('fill');
const message = document.getElementById('message');
const here = document.getElementById('here');
const lock = new PlayLock();

function showProgress(fraction) {
  fill.style.width = `${Math.round(Math.min(1, fraction) * 100)}%`;
}

// The loading screen with a line of text and, when `button` names one, a button under it.
function showLine(text, button) {
  loading.style.display = 'flex';
  loading.classList.toggle('asking', Boolean(button));
  message.textContent = text;
  here.textContent = button || '';
}

function showFailure(text) {
  loading.classList.add('failed');
  showLine(`游戏打不开：${text}`);
  // A tab that cannot play does not keep the turn from one that can.
  if (lock.held) lock.release();
}

let gameReady = null;
const gameStarted = new Promise((resolve) => { gameReady = resolve; });

window.Module = {
  canvas: document.getElementById('canvas'),
  onGameReady() {
    loading.style.display = 'none';
    window.blockworld.ready = true;
    window.blockworld.turn = 'playing';
    document.getElementById('canvas').focus();
    gameReady();
  },
  onGameFailed: showFailure,
  onAbort: (what) => showFailure(String(what)),
};

// A phone may scroll the page to show the focused name input above its keyboard; the game is
// the whole page and lays itself out in what is left, so the page stays where it is.
window.addEventListener('scroll', () => {
  if (window.scrollX || window.scrollY) window.scrollTo(0, 0);
});

// For tests and the curious: script lines as the script runner takes them, what they print, and
// the game's state as the same JSON object that `dump` prints.
window.blockworld = {
  ready: false,
  version: VERSION,
  // 'starting', 'waiting' (another tab plays), 'asking' (it is asked to let go), 'playing', or
  // 'elsewhere' (this tab gave its turn to another).
  turn: 'starting',
  run: (script) => Module.ccall('bw_run_script', 'string', ['string'], [script]),
  dump: () => JSON.parse(window.blockworld.run('dump')),
  // True once every save has been written to the browser's storage.
  saved: () => !Module.bwStorage || !Module.bwStorage.pending(),
  // The height of the smallest text drawn so far, in CSS pixels.
  smallestText: () => Module.bwSmallestText,
  // Milliseconds of the game's CPU side of one play frame, over `count` frames walked at once.
  timePlayFrames: (count) => Module.ccall('bw_time_play_frames', 'number', ['number'], [count]),
  // The last frame's quality rung, the world's drawing size in device pixels and its draw calls.
  picture: () => JSON.parse(Module.ccall('bw_picture', 'string', [], [])),
};

// The body is read whole however it comes: a server that compresses sends the compressed length
// as Content-Length, or none, so the progress counts against the size the build wrote down, and a
// file of another size is not this page's.
async function fetchWithProgress(url, expected) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  let bytes;
  if (!response.body) {
    bytes = new Uint8Array(await response.arrayBuffer());
  } else {
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      if (expected) showProgress(received / expected);
    }
    bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
  }
  if (expected && bytes.length !== expected) {
    throw new Error(`${url} has ${bytes.length} bytes, not ${expected}`);
  }
  return bytes;
}

// This page is of the newest version the service worker keeps; a worker of that version still
// waiting (an older one controls the site) is asked to take over, which deletes the older copy.
async function askWaitingVersionToTakeOver() {
  const workers = navigator.serviceWorker;
  const registration = workers && workers.controller && await workers.getRegistration();
  if (registration && registration.waiting) registration.waiting.postMessage('take-over');
}

// Once this page of the newest version has its files, the copies of older versions go, whether or
// not the browser has let this version's worker take over yet. A tab still loading an older one
// finds its files refused and starts again from this version.
async function dropOlderVersions() {
  if (!window.caches) return;
  const named = await (await caches.open('blockworld-newest')).match('./version');
  if (!named || (await named.text()) !== VERSION) return;
  const older = (await caches.keys()).filter((name) => name.startsWith('blockworld-') &&
                                                       name !== 'blockworld-newest' &&
                                                       name !== `blockworld-${VERSION}`);
  await Promise.all(older.map((name) => caches.delete(name)));
}

// A file of this page's version refused: a newer version took over while this page loaded (from
// another tab). The page starts again from the newer one, once.
function startAgainFromNewerVersion() {
  if (!navigator.serviceWorker || !navigator.serviceWorker.controller ||
      sessionStorage.getItem(STARTED_AGAIN) === VERSION) {
    return false;
  }
  sessionStorage.setItem(STARTED_AGAIN, VERSION);
  location.reload();
  return true;
}

// The tab that plays is asked for its turn; it saves and lets go, and this one starts.
async function askForTurn() {
  window.blockworld.turn = 'asking';
  showLine('正在等另一个标签页存好档…');
  const taken = lock.take();
  lock.ask();
  await taken;
}

// True when the child taps 在这里玩; false when the turn came free (the other tab was closed) and
// this tab has it.
async function tapOrFreeTurn() {
  const tap = new Promise((resolve) => { here.onclick = () => resolve(true); });
  for (;;) {
    const later = new Promise((resolve) => setTimeout(() => resolve(false), PLAY_RECHECK_MS));
    if (await Promise.race([tap, later])) return true;
    if (await lock.tryTake()) return false;
  }
}

async function takeTurn() {
  const askedBefore = sessionStorage.getItem(ASK_AFTER_RELOAD);
  sessionStorage.removeItem(ASK_AFTER_RELOAD);
  if (await lock.tryTake()) return;
  if (!askedBefore) {
    window.blockworld.turn = 'waiting';
    showLine('方块世界正在另一个标签页里玩呢。', '在这里玩');
    if (!(await tapOrFreeTurn())) return;
  }
  await askForTurn();
}

// Another tab asked to play: this one saves, waits until the save has landed, stops for good and
// only then lets go, so the other reads every edit.
let standingDown = false;
async function standDown() {
  if (standingDown) return;
  standingDown = true;
  await gameStarted;
  Module.bwStandDown();
  await Module.bwStorage.landed();
  Module.bwStorage.stop();
  lock.release();
  window.blockworld.turn = 'elsewhere';
  showLine('方块世界搬到另一个标签页里去玩啦。', '回到这里玩');
  here.onclick = () => {
    sessionStorage.setItem(ASK_AFTER_RELOAD, '1');
    location.reload();
  };
}
lock.onAsked = standDown;

async function start() {
  askWaitingVersionToTakeOver();
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'})
        .catch((e) => console.warn('no offline copy', e));
  }
  let wasm;
  try {
    wasm = await fetchWithProgress(`game.wasm?v=${VERSION}`, WASM_BYTES);
  } catch (e) {
    if (!startAgainFromNewerVersion()) showFailure(e.message);
    return;
  }
  showProgress(1);
  await takeTurn();
  Module.wasmBinary = wasm;
  showLine('正在准备世界…');
  const script = document.createElement('script');
  script.src = `game.js?v=${VERSION}`;
  script.onload = () => dropOlderVersions().catch((e) => console.warn('old copies kept', e));
  script.onerror = () => {
    if (!startAgainFromNewerVersion()) showFailure('game.js');
  };
  document.body.appendChild(script);
}

start();
