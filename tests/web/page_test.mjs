// Plays the web build in the system's Chromium, headless, as a child on a phone and a tablet
// would: types a new player's name, taps through the start screen, walks with one thumb while
// looking with the other, breaks and places a block, reloads and finds the edit, goes offline and
// starts again. Then as a parent's setups would: two tabs and one opened after them, the storage
// pulled away under the game, hosts that compress or cut a file short, and a second build deployed
// over the first.
//
//   node page_test.mjs SITE_DIR DEPS_DIR SHOTS_DIR
//
// SITE_DIR is build/web/site, DEPS_DIR holds node_modules/playwright-core (tools/setup.sh puts it
// in build/web-test), SHOTS_DIR receives the screenshots. Prints "N passed, N failed".
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteDir, depsDir, shotsDir] = process.argv.slice(2);
const { chromium } = createRequire(path.join(path.resolve(depsDir), 'package.json'))('playwright-core');
const CHROMIUM = process.env.BW_CHROMIUM || '/usr/bin/chromium';
const STEP_TIMEOUT_MS = 60000;

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A year before now: a file this old looks fresh for weeks to a browser's cache
// when no Cache-Control says otherwise.
const LONG_AGO = new Date(Date.now() - 365 * 24 * 3600 * 1000).toUTCString();

// The site on a loopback port, counting what it is asked for. `host` says how it answers, as the
// hosts a parent may use do: `mode` 'plain' (with Content-Length), 'gzip-length' (compressed,
// Content-Length the compressed size), 'gzip-chunked' (compressed, no length) or 'cut' (game.wasm
// stops halfway); `lastModified` adds an old Last-Modified and no Cache-Control, as a default web
// server does; `dir` is the folder served, which a test may point at another build.
function serve(siteRoot) {
  const host = { dir: path.resolve(siteRoot), mode: 'plain', lastModified: false, served: [] };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(host.dir, path.normalize(name));
    host.served.push(name);
    if (!file.startsWith(host.dir) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    if (host.lastModified) headers['Last-Modified'] = LONG_AGO;
    const body = fs.readFileSync(file);
    if (host.mode === 'gzip-length' || host.mode === 'gzip-chunked') {
      const packed = zlib.gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
      if (host.mode === 'gzip-length') headers['Content-Length'] = packed.length;
      res.writeHead(200, headers);
      res.write(packed.subarray(0, packed.length >> 1));
      res.end(packed.subarray(packed.length >> 1));
    } else if (host.mode === 'cut' && name === '/game.wasm') {
      res.writeHead(200, { ...headers, 'Content-Length': body.length });
      res.write(body.subarray(0, body.length >> 1), () => res.destroy());
    } else {
      res.writeHead(200, { ...headers, 'Content-Length': body.length });
      res.end(body);
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, host })));
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push([name, true]);
    console.log(`ok   ${name}`);
  } catch (error) {
    results.push([name, false]);
    console.log(`FAIL ${name}: ${error.message}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

const dump = (page) => page.evaluate(() => window.blockworld.dump());
const run = (page, script) => page.evaluate((s) => window.blockworld.run(s), script);
async function waitFor(page, predicate, what, arg) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: STEP_TIMEOUT_MS, polling: 100 });
  } catch {
    throw new Error(`timed out waiting for ${what}`);
  }
}
async function waitForState(page, test, what) {
  const start = Date.now();
  for (;;) {
    const state = await dump(page);
    if (test(state)) return state;
    if (Date.now() - start > STEP_TIMEOUT_MS) {
      throw new Error(`timed out waiting for ${what} (panels ${JSON.stringify(state.panels)})`);
    }
    await page.waitForTimeout(100);
  }
}

// The average colour of a rectangle of a screenshot (fractions of its size), decoded by the
// browser itself.
async function averageColour(page, png, [fx, fy, fw, fh]) {
  return page.evaluate(async ({ data, fx, fy, fw, fh }) => {
    const blob = await (await fetch(`data:image/png;base64,${data}`)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const x = Math.floor(fx * bitmap.width), y = Math.floor(fy * bitmap.height);
    const w = Math.max(1, Math.floor(fw * bitmap.width)), h = Math.max(1, Math.floor(fh * bitmap.height));
    const px = ctx.getImageData(x, y, w, h).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < px.length; i += 4) for (let c = 0; c < 3; ++c) sum[c] += px[i + c];
    return sum.map((s) => s / (px.length / 4));
  }, { data: png.toString('base64'), fx, fy, fw, fh });
}

async function shot(page, name) {
  const png = await page.screenshot({ path: path.join(shotsDir, `${name}.png`), timeout: STEP_TIMEOUT_MS });
  return png;
}

// Where the joystick and the free look area are, in the HUD's own units (the dump's `screen` is
// the page in those units): a negative x counts from the right edge, a negative y from the bottom.
// Buttons are found by name in the dump's list of shown buttons.
const JOYSTICK = [96, -98];
// On the desert's sand, far from the farm's animals.
const DESERT_SPOT = [100.5, 15.1, 100.5];
const LOOK_AREA = [-300, 150];

let hudScreen = [1, 1];
function at(viewport, [ux, uy]) {
  const [sw, sh] = hudScreen;
  const [x, y] = [ux < 0 ? sw + ux : ux, uy < 0 ? sh + uy : uy];
  return { x: Math.round(x * viewport.width / sw), y: Math.round(y * viewport.height / sh) };
}

// A shown button's rectangle in HUD units.
async function buttonRect(page, name) {
  const state = await dump(page);
  hudScreen = state.screen;
  const button = state.hud.buttons.find((b) => b.name === name);
  expect(button, `no button ${name} among ${state.hud.buttons.map((b) => b.name)}`);
  return button.rect;
}
async function buttonCentre(page, name) {
  const [x, y, w, h] = await buttonRect(page, name);
  return [x + w / 2, y + h / 2];
}
// A rectangle in HUD units as fractions of a screenshot.
function fractions([x, y, w, h]) {
  const [sw, sh] = hudScreen;
  return [x / sw, y / sh, w / sw, h / sh];
}

async function tapButton(page, viewport, name) {
  const p = at(viewport, await buttonCentre(page, name));
  await page.touchscreen.tap(p.x, p.y);
}

// Fingers through the DevTools protocol, several at once. Headless Chromium draws in software
// at about one frame a second, so each finger is held for seconds and moves in a few steps.
const touch = (cdp, type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
const STEP_MS = 500;

// The left thumb pushes the joystick up while the right one drags across the look area.
async function walkAndLook(page, cdp, viewport) {
  const joy = at(viewport, JOYSTICK), look = at(viewport, LOOK_AREA);
  const points = (step) => [
    { x: joy.x, y: joy.y - Math.min(step, 3) * 12, id: 1 },
    { x: look.x - step * 20, y: look.y, id: 2 },
  ];
  await touch(cdp, 'touchStart', points(0));
  let during = null;
  for (let step = 1; step <= 10; ++step) {
    await touch(cdp, 'touchMove', points(step));
    await page.waitForTimeout(STEP_MS);
    if (step === 5) during = await dump(page);
  }
  await touch(cdp, 'touchEnd', []);
  return during;
}

// One finger drags from the look area downwards, so the view tips towards the ground.
async function lookDown(page, cdp, viewport) {
  const look = at(viewport, LOOK_AREA);
  await touch(cdp, 'touchStart', [{ ...look, id: 3 }]);
  for (let step = 1; step <= 4; ++step) {
    await touch(cdp, 'touchMove', [{ x: look.x, y: look.y + step * 30, id: 3 }]);
    await page.waitForTimeout(STEP_MS);
  }
  await touch(cdp, 'touchEnd', []);
}

// Holds a finger on a button until `done` holds in the page (or a minute has gone).
async function holdUntil(page, cdp, viewport, where, done, what, arg) {
  await touch(cdp, 'touchStart', [{ ...at(viewport, where), id: 4 }]);
  try {
    await waitFor(page, done, what, arg);
  } finally {
    await touch(cdp, 'touchEnd', []);
  }
}

// Opens the new player's name field with a tap on 新玩家 and one on the field: the page's hidden
// input element takes the focus, as a phone's keyboard needs. Returns the state with the field.
async function openNameField(page, viewport) {
  await tapButton(page, viewport, 'new_player');
  const field = await waitForState(page, (s) => s.hud.fields.length === 1, 'the name field');
  const [x, y, w, h] = field.hud.fields[0].rect;
  const centre = at(viewport, [x + w / 2, y + h / 2]);
  await page.touchscreen.tap(centre.x, centre.y);
  await waitFor(page, () => document.activeElement.id === 'typing', 'the input element to be focused');
  return field;
}

async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: CHROMIUM, args });
}

async function openPage(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const started = Date.now();
  await page.goto(url);
  await waitFor(page, () => window.blockworld && window.blockworld.ready, 'the first frame');
  const startMs = Date.now() - started;
  hudScreen = (await dump(page)).screen;
  return { page, startMs };
}

// The phone: the whole round of play, reload and offline start.
async function playOnPhone(browser, url, served) {
  const viewport = { width: 844, height: 390 };
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, hasTouch: true,
                                             isMobile: true });
  const { page, startMs } = await openPage(context, url);
  console.log(`first frame of the start screen after ${startMs} ms`);
  const cdp = await context.newCDPSession(page);

  await check('the start screen shows sky above the title', async () => {
    const state = await dump(page);
    expect(state.panels.includes('start'), `panels ${JSON.stringify(state.panels)}`);
    const png = await shot(page, 'phone_start');
    const [r, g, b] = await averageColour(page, png, [0, 0, 1, 0.08]);
    // The start screen dims the world behind its card, so the sky reads a darker blue.
    expect(b > 90 && b > r + 40 && b > g, `top of the page is rgb(${r}, ${g}, ${b})`);
  });

  await check('a name typed on the phone keyboard, pinyin composed into Chinese, adds a player', async () => {
    const field = (await openNameField(page, viewport)).hud.fields[0].rect;
    // The input element lies over the field the game draws, where the candidate list belongs.
    const box = await page.evaluate(() => {
      const r = document.getElementById('typing').getBoundingClientRect();
      return [r.x, r.y, r.width, r.height];
    });
    const want = [...Object.values(at(viewport, field.slice(0, 2))),
                  ...Object.values(at(viewport, field.slice(2)))];
    expect(box.every((v, i) => Math.abs(v - want[i]) <= 1), `input at ${box}, field at ${want}`);
    // The input method composes pinyin, then commits the characters it stood for.
    await cdp.send('Input.imeSetComposition', { text: 'duo', selectionStart: 3, selectionEnd: 3 });
    await waitForState(page, (s) => s.hud.fields[0].composition === 'duo', 'the pinyin in the field');
    await shot(page, 'phone_composing');
    await cdp.send('Input.insertText', { text: '朵朵' });
    // Keys typed as a keyboard sends them: each letter once, and Backspace takes the last away.
    await page.keyboard.type('Mix');
    await page.keyboard.press('Backspace');
    await waitForState(page, (s) => s.hud.fields[0].text === '朵朵Mi' &&
                       s.hud.fields[0].composition === '', 'the typed name');
    const still = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
    expect(still.join() === '0,0,1', `the page scrolled or zoomed: ${still}`);
    await page.keyboard.press('Enter');
    const added = await waitForState(page, (s) => s.profiles.includes('朵朵Mi') && s.loading_child === '',
                                    'the new player and their world');
    expect(added.hud.fields.length === 0, 'the name field stayed open');
    await waitFor(page, () => document.activeElement.id !== 'typing', 'the input element to let go');
    await shot(page, 'phone_named');
  });

  await check('a tap on 用这个名字 adds the name the keyboard was still composing', async () => {
    await openNameField(page, viewport);
    // A phone's keyboard composes a word of letters until a space or another tap.
    await cdp.send('Input.imeSetComposition', { text: 'Tom', selectionStart: 3, selectionEnd: 3 });
    await waitForState(page, (s) => s.hud.fields[0].composition === 'Tom', 'the word in the field');
    await tapButton(page, viewport, 'use_name');
    await waitForState(page, (s) => s.profiles.includes('Tom') && s.loading_child === '',
                         'the player Tom and their world');
  });

  await check('a tap on the start button starts the game', async () => {
    await tapButton(page, viewport, 'start_game');
    const state = await waitForState(page, (s) => s.playing && s.panels.length === 0, 'play');
    // The sheep that grazes by the spawn may be in view, and then the break button pets it.
    expect(['挖', '摸'].includes(state.hud.break) && state.hud.place === '放',
           JSON.stringify(state.hud));
  });

  await check('the HUD is drawn over the world', async () => {
    const png = await shot(page, 'phone_play');
    const [r, g, b] = await averageColour(page, png, fractions(await buttonRect(page, 'break')));
    // The break button is a warm orange, unlike the sky, grass or stone behind it.
    expect(r > 180 && r > b + 60, `break button area is rgb(${r}, ${g}, ${b})`);
  });

  await check('a lost WebGL context comes back, and the picture with it', async () => {
    const lost = () => document.getElementById('canvas').getContext('webgl2').isContextLost();
    await page.evaluate(() => {
      window.loseContext =
        document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await waitFor(page, lost, 'the context to go');
    await page.waitForTimeout(STEP_MS);
    await page.evaluate(() => window.loseContext.restoreContext());
    await waitFor(page, (l) => !new Function(`return (${l})()`)(), 'the context to come back', lost.toString());
    // Software drawing takes a moment for the first frames.
    let seen = '';
    for (let attempt = 0; attempt < 20; ++attempt) {
      await page.waitForTimeout(STEP_MS);
      const png = await shot(page, 'phone_context_back');
      const [r, , b] = await averageColour(page, png, fractions(await buttonRect(page, 'break')));
      const [sr, sg, sb] = await averageColour(page, png, [0, 0, 1, 0.08]);
      seen = `break button rgb(${r}, …, ${b}), sky rgb(${sr}, ${sg}, ${sb})`;
      if (r > 180 && r > b + 60 && sb > 120 && sb > sr + 40) return;
    }
    throw new Error(`the picture did not come back: ${seen}`);
  });

  await check('one thumb walks while the other looks around', async () => {
    const before = await dump(page);
    const during = await walkAndLook(page, cdp, viewport);
    const after = await dump(page);
    const moved = Math.hypot(after.ppos[0] - before.ppos[0], after.ppos[2] - before.ppos[2]);
    expect(during.joy_vec[1] !== 0 || during.joy_vec[0] !== 0, `joystick ${during.joy_vec}`);
    expect(moved > 0.5, `walked ${moved.toFixed(2)} cells`);
    expect(Math.abs(after.pyaw - before.pyaw) > 0.1, `yaw ${before.pyaw} → ${after.pyaw}`);
    await shot(page, 'phone_walked');
  });

  await check('sound plays through an audio worklet, and rests while the page is hidden', async () => {
    await waitFor(page, () => Module.bwAudioNode, 'the sound to start');
    const kind = await page.evaluate(() => Module.bwAudioNode.constructor.name);
    expect(kind === 'AudioWorkletNode', `the sound plays through a ${kind}`);
    await setHidden(page, true);
    await waitFor(page, () => Module.bwAudio.state === 'suspended', 'the sound to rest');
    await setHidden(page, false);
    await waitFor(page, () => Module.bwAudio.state === 'running', 'the sound to come back');
  });

  let broken = null;
  await check('holding 挖 breaks the aimed block and 放 puts one back', async () => {
    // Out in the desert, away from the farm: next to an animal the break button pets it.
    await run(page, `set ppos ${DESERT_SPOT.join(' ')}`);
    await waitForState(page, (s) => s.hud.break === '挖', 'the break button to dig');
    await lookDown(page, cdp, viewport);
    const aimed = await waitForState(page, (s) => s.current_hit.hit, 'a block in sight');
    const cell = aimed.current_hit.pos;
    const original = (await run(page, `world_at ${cell.join(' ')}`)).trim();
    await holdUntil(page, cdp, viewport, await buttonCentre(page, 'break'),
                    (c) => window.blockworld.run(`world_at ${c.join(' ')}`).trim() === '0',
                    'the block to go', cell);
    broken = { cell, original };
    const again = await waitForState(page, (s) => s.current_hit.hit, 'the next block in sight');
    const target = again.current_hit.pos.map((v, i) => v + again.current_hit.nor[i]);
    await holdUntil(page, cdp, viewport, await buttonCentre(page, 'place'),
                    (c) => window.blockworld.run(`world_at ${c.join(' ')}`).trim() !== '0',
                    'a placed block', target);
    const placed = (await run(page, `world_at ${target.join(' ')}`)).trim();
    expect(placed === String(again.selected_item), `placed ${placed}, held ${again.selected_item}`);
    broken.edits = [[cell, '0'], [target, placed]];
    if (target.join() === cell.join()) {
      broken.edits = [[cell, placed]];
      expect(placed !== original, `the hole was filled with the block it held (${original})`);
    }
    await shot(page, 'phone_built');
  });

  await check('the edit is there again after a reload', async () => {
    expect(broken, 'no block was broken');
    await waitForState(page, (s) => !s.save_dirty, 'the save');
    await waitFor(page, () => window.blockworld.saved(), 'the save to reach the storage');
    const before = await run(page, 'files');
    await page.reload();
    await waitFor(page, () => window.blockworld && window.blockworld.ready, 'the first frame');
    const after = await run(page, 'files');
    expect(after === before, `the saves were\n${before}and came back as\n${after}`);
    await tapButton(page, viewport, 'start_game');
    await waitForState(page, (s) => s.playing, 'play');
    for (const [cell, want] of broken.edits) {
      const id = (await run(page, `world_at ${cell.join(' ')}`)).trim();
      expect(id === want, `${cell} holds block ${id}, not ${want}`);
    }
  });

  await check('a world exported as a download comes back through the file picker as it was', async () => {
    expect(broken, 'no block was broken');
    const child = (await dump(page)).active_profile;
    const downloading = page.waitForEvent('download', { timeout: STEP_TIMEOUT_MS });
    await run(page, 'event world_export_requested');
    const download = await downloading;
    const name = download.suggestedFilename();
    expect(name.startsWith(`${child}-`) && /-\d{4}-\d{2}-\d{2}\.xtworld$/.test(name),
           `${child}'s world downloaded as ${name}`);
    expect((await dump(page)).last_export === name, 'the dump names another export');
    const file = path.join(os.tmpdir(), `bw_page_${process.pid}_${name}`);
    await download.saveAs(file);
    expect(JSON.parse(fs.readFileSync(file, 'utf8')).format === 'xtworld', 'not a carried world');
    // The child has a world here: the one brought in is a second child with the same edits.
    await page.setInputFiles('input[type=file]', file);
    fs.rmSync(file);
    const second = `${child}2`;
    const state = await waitForState(page, (s) => s.profiles.includes(second), 'the second child');
    expect(state.toasts.some((t) => t.includes(second)), `toasts ${JSON.stringify(state.toasts)}`);
    await run(page, `event profile_selected ${second}`);
    await waitForState(page, (s) => s.loading_child === '', `${second}'s world to load`);
    for (const [cell, want] of broken.edits) {
      const id = (await run(page, `world_at ${cell.join(' ')}`)).trim();
      expect(id === want, `${cell} holds block ${id} in the world brought in, not ${want}`);
    }
    await run(page, `event profile_selected ${child}`);
    await waitForState(page, (s) => s.loading_child === '', `${child}'s world to load`);
  });

  await check('offline, the page starts from its own copy', async () => {
    await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker');
    await context.setOffline(true);
    const before = served.length;
    await page.reload();
    await waitFor(page, () => window.blockworld && window.blockworld.ready, 'the first frame offline');
    // The browser itself still asks for sw.js to see whether there is a newer game; that one
    // fails offline and the cached copy carries on.
    const asked = served.slice(before).filter((name) => name !== '/sw.js');
    expect(asked.length === 0, `asked the network for ${asked.join(', ')}`);
    await shot(page, 'phone_offline');
    await context.setOffline(false);
  });

  await context.close();
}

// Every button a child can press is at least 44 CSS pixels each way, whatever the pixel ratio,
// and no text drawn so far is under 12 CSS pixels high.
function expectTouchTargets(state, viewport) {
  const small = state.hud.buttons.filter((b) => {
    const w = b.rect[2] * viewport.width / state.screen[0];
    const h = b.rect[3] * viewport.height / state.screen[1];
    return w < 44 - 0.01 || h < 44 - 0.01;
  });
  expect(state.hud.buttons.length > 0, 'the dump shows no buttons');
  expect(small.length === 0, `too small: ${small.map((b) => `${b.name} ${b.rect.slice(2)}`)}`);
}
async function expectReadableText(page) {
  const smallest = await page.evaluate(() => window.blockworld.smallestText());
  expect(smallest >= 12, `text drawn ${smallest} CSS pixels high`);
}

// A screen at its own size and pixel ratio: the HUD is laid out for it. The pictures are taken at
// a pixel ratio of 1, since software drawing of a picture three times as dense takes too long.
async function fitScreen(browser, url, name, viewport, deviceScaleFactor) {
  const context = await browser.newContext({ viewport, deviceScaleFactor, hasTouch: true,
                                             isMobile: true });
  const { page } = await openPage(context, url);
  const size = `${viewport.width} × ${viewport.height} at ${deviceScaleFactor}×`;
  await check(`the ${name} (${size}): start screen buttons of 44 CSS pixels or more`, async () => {
    expectTouchTargets(await dump(page), viewport);
    await expectReadableText(page);
  });
  await check(`the ${name} (${size}) plays at its own size, buttons 44 CSS pixels or more`, async () => {
    await tapButton(page, viewport, 'start_game');
    const state = await waitForState(page, (s) => s.playing, 'play');
    expect(Math.abs(state.screen[0] / state.screen[1] - viewport.width / viewport.height) < 0.01,
           `HUD laid out at ${state.screen}`);
    expectTouchTargets(state, viewport);
    await page.waitForTimeout(STEP_MS);
    await expectReadableText(page);
    if (deviceScaleFactor !== 1) return;
    const png = await shot(page, `${name}_play`);
    const [r, , b] = await averageColour(page, png, fractions(await buttonRect(page, 'break')));
    expect(r > 180 && r > b + 60, 'no break button bottom right');
    // A figure to set beside the native frame benchmark (bench_frame), not a pass or fail.
    const ms = await page.evaluate(() => window.blockworld.timePlayFrames(300));
    console.log(`     the game's CPU side of a play frame in the browser: ${ms.toFixed(3)} ms`);
  });
  await context.close();
}

// Waits for the page to start or to say it cannot, and expects it started.
async function expectStart(page, what) {
  await waitForLoad(page, () => window.blockworld && (window.blockworld.ready ||
                    document.getElementById('loading').classList.contains('failed')), what);
  const shown = await page.evaluate(() => [window.blockworld.ready,
                                           document.getElementById('message').textContent]);
  expect(shown[0], `${what}: the page says ${shown[1]}`);
}

// waitFor across the page's own reloads (a new version takes over and the page starts again).
async function waitForLoad(page, predicate, what, arg) {
  const start = Date.now();
  for (;;) {
    try {
      return await page.waitForFunction(predicate, arg, { timeout: STEP_TIMEOUT_MS, polling: 100 });
    } catch (error) {
      const navigating = /context was destroyed|navigat/i.test(error.message);
      if (!navigating || Date.now() - start > STEP_TIMEOUT_MS) throw new Error(`timed out waiting for ${what}`);
    }
  }
}

// The page goes out of sight or comes back, as when a child switches tabs or apps.
async function setHidden(page, hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible',
                                                         configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
async function hideAndShow(page) {
  await setHidden(page, true);
  await setHidden(page, false);
}

const CHILD = '阿宝';
// Cells high over the spawn's grass, each with a block of its own: the child's building.
const EDITS = [[[40, 40, 40], 1], [[41, 40, 40], 4], [[42, 40, 40], 5], [[43, 40, 40], 1]];
async function build(page, [cell, block]) {
  const said = await run(page, `fill ${cell.join(' ')} ${cell.join(' ')} ${block}`);
  expect(!said.startsWith('error'), said);
}
// A child's world loads over the next frames, and a script line given meanwhile waits for it
// (a dump too, behind it): each switch is waited for before the next line goes in.
const loaded = (page, what) => waitForState(page, (s) => s.loading_child === '', what);
async function playAs(page, name) {
  await loaded(page, 'a world loading before');
  await run(page, `event profile_selected ${name}`);
  await loaded(page, `${name}'s world to load`);
  await run(page, 'event start_game_pressed');
  await waitForState(page, (s) => s.playing, 'play');
}
async function expectEdits(page, edits, who) {
  for (const [cell, block] of edits) {
    const id = (await run(page, `world_at ${cell.join(' ')}`)).trim();
    expect(id === String(block), `${who}: ${cell} holds block ${id}, not ${block}`);
  }
}
const savedAll = (page) => waitFor(page, () => window.blockworld.saved(), 'the saves to land');
// The names of the save files a tab lists, and those the browser's storage holds (what a tab
// opened now would read).
const listedFiles = async (page) => JSON.parse(await run(page, 'files')).files.map((f) => f.name);
const storedFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const opened = indexedDB.open('/data');
  opened.onerror = () => reject(opened.error);
  opened.onsuccess = () => {
    const db = opened.result;
    const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    keys.onerror = () => reject(keys.error);
    keys.onsuccess = () => {
      db.close();
      resolve(keys.result.map(String).filter((k) => k.startsWith('/data/')).map((k) => k.slice(6)));
    };
  };
}));

// Two tabs of the same site, and the one opened after them: whichever hides, shows or plays, no
// child and no edit is lost, and play moves from one tab to another only when the first has saved.
async function twoTabs(browser, url) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
  const a = (await openPage(context, url)).page;
  const b = await context.newPage();
  b.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await b.goto(url);

  await check('a second tab says the game plays in another, with a button to play here', async () => {
    await waitFor(b, () => window.blockworld.turn === 'waiting', 'the second tab to wait');
    const [line, button, shown] = await b.evaluate(() => {
      const here = document.getElementById('here');
      return [document.getElementById('message').textContent, here.textContent,
              getComputedStyle(here).display];
    });
    expect(line.includes('另一个标签页') && button === '在这里玩' && shown !== 'none',
           `the second tab shows "${line}" and "${button}" (${shown})`);
    await shot(b, 'tab_waiting');
  });

  await check('a tab that hides and shows beside the one playing takes no child and no edit away', async () => {
    await run(a, `event profile_added ${CHILD}`);
    await playAs(a, CHILD);
    await build(a, EDITS[0]);
    await run(a, 'save_now');
    await savedAll(a);
    const listed = await listedFiles(a);
    for (const page of [b, a, b]) {
      await hideAndShow(page);
      await savedAll(page);
      const stored = await storedFiles(b);
      const lost = listed.filter((name) => !stored.includes(name));
      expect(lost.length === 0, `after a hide the storage lacks ${lost} (it holds ${stored})`);
    }
  });

  await check('the button moves play: the first tab saves and stands down, the second has every edit', async () => {
    // Not waited for: standing down saves it.
    await build(a, EDITS[1]);
    await b.click('#here');
    await expectStart(b, 'the second tab to play');
    expect(await a.evaluate(() => window.blockworld.turn) === 'elsewhere', 'the first tab still plays');
    expect((await dump(b)).profiles.includes(CHILD), `${CHILD} is not listed`);
    await playAs(b, CHILD);
    await expectEdits(b, EDITS.slice(0, 2), 'the second tab');
    await build(b, EDITS[2]);
    await shot(a, 'tab_elsewhere');
    // And back: the first tab's own button takes play again, with the second tab's edit.
    await a.click('#here');
    await expectStart(a, 'the first tab to play again');
    await waitFor(b, () => window.blockworld.turn === 'elsewhere', 'the second tab to stand down');
    await playAs(a, CHILD);
    await expectEdits(a, EDITS.slice(0, 3), 'the first tab again');
  });

  let c = null;
  await check('a tab opened after both lists every child with every edit', async () => {
    await a.close();
    await b.close();
    c = (await openPage(context, url)).page;
    const state = await dump(c);
    expect(state.profiles.includes(CHILD) && state.profiles.length >= 2,
           `the children are ${state.profiles}`);
    await playAs(c, CHILD);
    await expectEdits(c, EDITS.slice(0, 3), 'the tab opened after');
  });

  await check('storage pulled away under the game: the child is told, the page says unsaved, the save lands once it is back', async () => {
    expect(c, 'no tab plays');
    const cdp = await context.newCDPSession(c);
    // The site's data cleared while the game runs (which closes its connection), and the
    // storage unavailable for a while after.
    await c.evaluate(() => {
      window.realOpen = IDBFactory.prototype.open;
      IDBFactory.prototype.open = () => { throw new DOMException('the storage is away', 'UnknownError'); };
    });
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
    await build(c, EDITS[3]);
    await run(c, 'save_now');
    const heard = [];
    await waitForState(c, (s) => {
      heard.push(...s.toasts);
      return heard.some((t) => t.includes('没能存档'));
    }, 'the failed-save toast');
    await c.waitForTimeout(1500);  // a retry or more, still failing
    expect(!(await c.evaluate(() => window.blockworld.saved())), 'the page says it is saved');
    await shot(c, 'storage_away');
    await c.evaluate(() => { IDBFactory.prototype.open = window.realOpen; });
    await savedAll(c);
    const before = await run(c, 'files');
    await c.reload();
    await expectStart(c, 'the start after storage came back');
    const after = await run(c, 'files');
    expect(after === before, `the saves were\n${before}and came back as\n${after}`);
    await playAs(c, CHILD);
    await expectEdits(c, EDITS, 'after storage came back');
  });
  await context.close();
}

// A browser without Web Locks: the tabs agree over a BroadcastChannel instead.
async function twoTabsWithoutLocks(browser, url) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
  await context.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  });
  try {
    await check('without Web Locks a second tab waits as well, and its button moves play with the edits', async () => {
      const a = (await openPage(context, url)).page;
      const b = await context.newPage();
      await b.goto(url);
      await waitFor(b, () => window.blockworld.turn === 'waiting', 'the second tab to wait');
      await build(a, EDITS[0]);
      await b.click('#here');
      await expectStart(b, 'the second tab to play');
      expect(await a.evaluate(() => window.blockworld.turn) === 'elsewhere', 'the first tab still plays');
      await expectEdits(b, EDITS.slice(0, 1), 'the second tab');
    });
  } finally {
    await context.close();
  }
}

// Hosts that compress: with the compressed size as Content-Length, and chunked without one. A
// game.wasm cut short is not kept: the page starts once the host is mended.
async function hostingModes(browser, url, host) {
  const viewport = { width: 844, height: 390 };
  const bare = await browser.newContext({ viewport, serviceWorkers: 'block' });
  const page = await bare.newPage();
  try {
    await check('the page starts from hosts that serve it compressed with its compressed Content-Length, compressed and chunked, and plain', async () => {
      for (const mode of ['gzip-length', 'gzip-chunked', 'plain']) {
        host.mode = mode;
        await page.goto(url);
        await expectStart(page, `the start (${mode})`);
      }
    });
  } finally {
    host.mode = 'plain';
    await bare.close();
  }
  const context = await browser.newContext({ viewport });
  try {
    await check('a game.wasm cut short is not kept: the page starts once the host is mended', async () => {
      host.mode = 'cut';
      const cut = await context.newPage();
      await cut.goto(url);
      await waitFor(cut, () => document.getElementById('loading').classList.contains('failed'),
                    'the page to say it cannot start');
      host.mode = 'gzip-length';
      await cut.reload();
      await expectStart(cut, 'the start from the mended host');
      await waitFor(cut, () => navigator.serviceWorker.controller !== null, 'the service worker');
      host.mode = 'plain';
      await cut.reload();
      await expectStart(cut, 'the start from the kept copy');
    });
  } finally {
    host.mode = 'plain';
    await context.close();
  }
}

// A second build made from a copy of the site: each of its files differs from the first's (a
// line more in the scripts, a custom section more in game.wasm) and its version is another.
function deploySecondBuild(dir) {
  const file = (name) => path.join(dir, name);
  const index = fs.readFileSync(file('index.html'), 'utf8');
  const named = /data-version="([0-9a-f]+)"/.exec(index);
  expect(named, 'index.html names no version');
  const version = [...named[1]].reverse().join('');
  fs.appendFileSync(file('game.js'), '\nglobalThis.bwTestGame = 2;\n');
  fs.appendFileSync(file('page.js'), '\nwindow.bwTestPage = 2;\n');
  const section = Buffer.from('second-build');
  fs.appendFileSync(file('game.wasm'), Buffer.concat([Buffer.from([0, section.length + 1, section.length]), section]));
  const wasm = fs.statSync(file('game.wasm')).size;
  for (const name of ['index.html', 'sw.js']) {
    const text = fs.readFileSync(file(name), 'utf8').replaceAll(named[1], version)
                   .replace(/data-wasm-bytes="\d+"/, `data-wasm-bytes="${wasm}"`);
    fs.writeFileSync(file(name), text);
  }
  return { version, page: 2, game: 2, wasm };
}

// Which build a page runs: each file's own mark.
const buildOf = (page) => page.evaluate(() => ({
  version: window.blockworld.version, page: window.bwTestPage || 1,
  game: window.bwTestGame || 1, wasm: Module.wasmBinary.length,
}));

// Two builds deployed in turn behind a host that sends an old Last-Modified and no
// Cache-Control: the visit after the deploy runs one build whole while the second comes in, and
// the one after runs the second whole.
async function deployTwoBuilds(browser, url, host) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'blockworld-site-'));
  fs.cpSync(host.dir, copy, { recursive: true });
  const context = await browser.newContext({ viewport: { width: 844, height: 390 } });
  host.dir = copy;
  host.lastModified = true;
  try {
    await check('a new build reaches the page whole on the second visit after its deploy, never mixed', async () => {
      const { page } = await openPage(context, url);
      await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker');
      const first = await buildOf(page);
      expect(first.page === 1 && first.game === 1 && first.version, `the first build is ${JSON.stringify(first)}`);
      const second = deploySecondBuild(copy);
      await page.reload();
      await expectStart(page, 'the visit after the deploy');
      const between = JSON.stringify(await buildOf(page));
      expect(between === JSON.stringify(first) || between === JSON.stringify(second),
             `the visit after the deploy ran ${between}`);
      const waiting = () => navigator.serviceWorker.getRegistration()
        .then((registration) => Boolean(registration && registration.waiting));
      for (const start = Date.now(); !(await page.evaluate(waiting));) {
        expect(Date.now() - start < STEP_TIMEOUT_MS, 'timed out waiting for the new version to come in');
        await page.waitForTimeout(100);
      }
      await page.reload();
      await expectStart(page, 'the second visit after the deploy');
      const after = await buildOf(page);
      expect(JSON.stringify(after) === JSON.stringify(second),
             `the second visit ran ${JSON.stringify(after)}, not ${JSON.stringify(second)}`);
      // The first build's copy goes once the second's worker has taken over.
      const versions = () => caches.keys().then((names) => names.filter((n) => !n.endsWith('newest')));
      let kept = [];
      for (const start = Date.now(); Date.now() - start < STEP_TIMEOUT_MS; await page.waitForTimeout(100)) {
        kept = await page.evaluate(versions);
        if (kept.length === 1) break;
      }
      expect(kept.length === 1 && kept[0].endsWith(second.version), `the caches are ${kept}`);
    });
  } finally {
    host.dir = path.resolve(siteDir);
    host.lastModified = false;
    await context.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// ---- Every phone and tablet, upright and sideways ------------------------------------------

// One page, turned and resized through the phones and a tablet at their own pixel ratios, a
// notched phone with its insets: start screen, play, and every panel opened and closed by touch.
const LAYOUTS = [
  { name: 'upright_phone', width: 390, height: 844, scale: 3 },
  { name: 'small_upright_phone', width: 360, height: 640, scale: 2 },
  { name: 'small_sideways_phone', width: 640, height: 360, scale: 2 },
  { name: 'notched_sideways_phone', width: 844, height: 390, scale: 3,
    insets: { left: 47, top: 0, right: 47, bottom: 21 } },
  { name: 'upright_tablet', width: 768, height: 1024, scale: 2 },
];
const NO_INSETS = { left: 0, top: 0, right: 0, bottom: 0 };
// How each panel is opened from play (button after button) and the close target it shows.
const PANEL_WAYS = [
  { panel: 'bag', open: ['bag_button'], close: 'bag_close' },
  { panel: 'pause', open: ['pause'], close: 'pause_continue' },
  { panel: 'help', open: ['help'], close: 'help_close' },
  { panel: 'map', open: ['map'], close: 'map_close' },
  { panel: 'appearance', open: ['pause', 'pause_appearance'], close: 'appearance_done' },
];

async function turnTo(page, cdp, layout) {
  const insets = layout.insets || NO_INSETS;
  await page.setViewportSize({ width: layout.width, height: layout.height });
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: layout.width, height: layout.height, deviceScaleFactor: layout.scale, mobile: true });
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await waitForState(page, (s) => Math.abs(s.screen[0] / s.screen[1] -
                                           layout.width / layout.height) < 0.01 &&
                     Math.abs(s.hud.safe[0] - insets.left * s.screen[0] / layout.width) < 0.5 &&
                     Math.abs(s.hud.safe[1] - insets.top * s.screen[1] / layout.height) < 0.5,
                     `the layout for ${layout.width} × ${layout.height}`);
}

// Every shown button is 44 CSS pixels or more, and every one lies on the screen and out of the
// insets (those of a scrolled list may lie outside its window, but not outside the screen's
// sides).
function expectInsideTheSafeArea(state, layout) {
  const insets = layout.insets || NO_INSETS;
  const kx = layout.width / state.screen[0], ky = layout.height / state.screen[1];
  const bad = state.hud.buttons.filter((b) => {
    if (b.name.endsWith('_backdrop') || b.name.startsWith('bag_item_')) return false;
    const [x, y, w, h] = [b.rect[0] * kx, b.rect[1] * ky, b.rect[2] * kx, b.rect[3] * ky];
    return x < insets.left - 0.5 || y < insets.top - 0.5 ||
           x + w > layout.width - insets.right + 0.5 || y + h > layout.height - insets.bottom + 0.5;
  });
  expect(bad.length === 0, `outside the safe area: ${bad.map((b) => `${b.name} ${b.rect}`)}`);
  expectTouchTargets(state, layout);
}

// Taps one button after another, each once the tap before has shown it.
async function tapThrough(page, layout, names) {
  for (const name of names) {
    await waitForState(page, (s) => s.hud.buttons.some((b) => b.name === name), `the button ${name}`);
    await tapButton(page, layout, name);
  }
}

async function everyScreen(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const { page } = await openPage(context, url);
  const cdp = await context.newCDPSession(page);
  for (const layout of LAYOUTS) {
    const size = `${layout.width} × ${layout.height} at ${layout.scale}×`;
    await check(`the ${layout.name} (${size}): the start screen fits, out of the insets`, async () => {
      await turnTo(page, cdp, layout);
      expectInsideTheSafeArea(await dump(page), layout);
      await page.screenshot({ path: path.join(shotsDir, `${layout.name}_start.png`), scale: 'css' });
    });
  }
  await check('a tap on + 新玩家 alone gives the hidden input the keyboard, and a name goes in', async () => {
    await turnTo(page, cdp, LAYOUTS[0]);
    await tapButton(page, LAYOUTS[0], 'new_player');
    // Focused inside the touch itself, where a phone opens its keyboard: no tap on the field.
    await waitFor(page, () => document.activeElement.id === 'typing', 'the input element to be focused');
    await page.keyboard.insertText('小雨');
    await waitForState(page, (s) => s.hud.fields.length === 1 && s.hud.fields[0].text === '小雨',
                       'the typed name in the field');
    await page.keyboard.press('Enter');
    await waitForState(page, (s) => s.profiles.includes('小雨') && s.loading_child === '',
                         'the new player and their world');
  });
  await check('the game starts by touch on the upright phone', async () => {
    await tapButton(page, LAYOUTS[0], 'start_game');
    await waitForState(page, (s) => s.playing && s.panels.length === 0, 'play');
  });
  for (const layout of LAYOUTS) {
    const size = `${layout.width} × ${layout.height} at ${layout.scale}×`;
    await check(`the ${layout.name} (${size}): play and every panel fit, open and close by touch`, async () => {
      await turnTo(page, cdp, layout);
      expectInsideTheSafeArea(await dump(page), layout);
      await page.screenshot({ path: path.join(shotsDir, `${layout.name}_play.png`), scale: 'css' });
      for (const way of PANEL_WAYS) {
        await tapThrough(page, layout, way.open);
        const open = await waitForState(page, (s) => s.panels.join() === way.panel, `the ${way.panel}`);
        expectInsideTheSafeArea(open, layout);
        if (way.panel === 'bag') {
          await page.screenshot({ path: path.join(shotsDir, `${layout.name}_bag.png`), scale: 'css' });
        }
        await tapButton(page, layout, way.close);
        await waitForState(page, (s) => s.panels.length === 0, `the ${way.panel} to close`);
      }
    });
  }
  await check("the browser's back closes a panel, and leaves the page alone when none is open", async () => {
    const layout = LAYOUTS[0];
    await turnTo(page, cdp, layout);
    const before = await page.evaluate(() => history.length);
    for (const way of [PANEL_WAYS[3], PANEL_WAYS[1]]) {
      await tapThrough(page, layout, way.open);
      await waitForState(page, (s) => s.panels.join() === way.panel, `the ${way.panel}`);
      await page.evaluate(() => history.back());
      await waitForState(page, (s) => s.panels.length === 0, `the ${way.panel} to close`);
    }
    await page.waitForTimeout(300);
    expect(page.url() === url, `the page left for ${page.url()}`);
    const after = await page.evaluate(() => [history.length, history.state]);
    expect(after[0] <= before + 1 && !(after[1] && after[1].blockworldPanel),
           `history went from ${before} to ${JSON.stringify(after)}`);
  });
  await check('turning the phone with the bag open lays the bag out again, still closable', async () => {
    await turnTo(page, cdp, LAYOUTS[0]);
    await tapButton(page, LAYOUTS[0], 'bag_button');
    await waitForState(page, (s) => s.panels.join() === 'bag', 'the bag');
    for (const layout of [LAYOUTS[3], LAYOUTS[0]]) {
      await turnTo(page, cdp, layout);
      const state = await dump(page);
      expect(state.panels.join() === 'bag', `panels ${state.panels}`);
      expectInsideTheSafeArea(state, layout);
    }
    await page.screenshot({ path: path.join(shotsDir, 'turned_bag.png'), scale: 'css' });
    await tapButton(page, LAYOUTS[0], 'bag_close');
    await waitForState(page, (s) => s.panels.length === 0, 'the bag to close');
  });
  await context.close();
}

fs.mkdirSync(shotsDir, { recursive: true });
const { server, host } = await serve(siteDir);
const served = host.served;
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();
try {
  await playOnPhone(browser, url, served);
  await fitScreen(browser, url, 'phone', { width: 844, height: 390 }, 3);
  await fitScreen(browser, url, 'tablet', { width: 1180, height: 820 }, 1);
  await fitScreen(browser, url, 'tablet', { width: 1180, height: 820 }, 2);
  await everyScreen(browser, url);
  await twoTabs(browser, url);
  await twoTabsWithoutLocks(browser, url);
  await hostingModes(browser, url, host);
  await deployTwoBuilds(browser, url, host);
} finally {
  await browser.close();
  server.close();
}
const failed = results.filter(([, ok]) => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
