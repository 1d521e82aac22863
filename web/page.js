// Starts the game: fetches game.wasm showing how much has come, then runs game.js with it.
// The service worker keeps every file, so the next start needs no network.
'use strict';

const loading = document.getElementById('loading');
const fill = document.getElementById('fill');
const message = document.getElementById('message');

function showProgress(fraction) {
  fill.style.width = `${Math.round(Math.min(1, fraction) * 100)}%`;
}

function showFailure(text) {
  loading.classList.add('failed');
  loading.style.display = 'flex';
  message.textContent = `游戏打不开：${text}`;
}

window.Module = {
  canvas: document.getElementById('canvas'),
  onGameReady() {
    loading.style.display = 'none';
    window.blockworld.ready = true;
    document.getElementById('canvas').focus();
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
  run: (script) => Module.ccall('bw_run_script', 'string', ['string'], [script]),
  dump: () => JSON.parse(window.blockworld.run('dump')),
  // True once every save has been written to the browser's storage.
  saved: () => !Module.bwStorageBusy(),
  // The height of the smallest text drawn so far, in CSS pixels.
  smallestText: () => Module.bwSmallestText,
  // Milliseconds of the game's CPU side of one play frame, over `count` frames walked at once.
  timePlayFrames: (count) => Module.ccall('bw_time_play_frames', 'number', ['number'], [count]),
};

async function fetchWithProgress(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  const total = Number(response.headers.get('Content-Length')) || 0;
  if (!response.body || !total) return new Uint8Array(await response.arrayBuffer());
  const reader = response.body.getReader();
  const bytes = new Uint8Array(total);
  let received = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    bytes.set(value, received);
    received += value.length;
    showProgress(received / total);
  }
  return bytes;
}

async function start() {
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy', e));
  }
  try {
    Module.wasmBinary = await fetchWithProgress('game.wasm');
  } catch (e) {
    showFailure(e.message);
    return;
  }
  showProgress(1);
  message.textContent = '正在准备世界…';
  const script = document.createElement('script');
  script.src = 'game.js';
  script.onerror = () => showFailure('game.js');
  document.body.appendChild(script);
}

start();
