// The web build's speed on a phone's and a tablet's pixel density, in the system's Chromium,
// headless, drawing in software (SwiftShader): not a test, figures for the README.
//
//   node page_bench.mjs SITE_DIR DEPS_DIR [SECONDS] [STARTS]
//
// Frame rate in play at 844 × 390 × 3 and 1024 × 768 × 2 over the three views of
// tools/fps_bench.sh (the spawn, the town from above, the spawn at night): the page's animation
// frames counted over SECONDS (8) after two seconds for the quality to settle, each view a fresh
// page, with the quality rung and the world's drawing size it ended on. Then the start screen's
// answer to a tap: STARTS (10) cold starts (a fresh browser context each, so nothing is cached),
// each timed from the navigation until a tap on the start button has started play; the tap goes
// in as soon as the page says its first frame is shown. Prints the medians.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const [siteDir, depsDir, secondsArg, startsArg] = process.argv.slice(2);
const SECONDS = Number(secondsArg) || 8;
const STARTS = Number(startsArg) || 10;
const { chromium } = createRequire(path.join(path.resolve(depsDir), 'package.json'))('playwright-core');
const CHROMIUM = process.env.BW_CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

function serve(siteRoot) {
  const dir = path.resolve(siteRoot);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': fs.statSync(file).size });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
};

// The same views as the desktop's fps script, as script lines.
const VIEWS = {
  spawn: 'event start_game_pressed',
  town: 'event start_game_pressed\nset ppos 40.5 30 72.5\nset pyaw 1.5708\nset ppitch -0.25',
  night: 'event start_game_pressed\nevent toggle_day_night_pressed',
};
const SCREENS = [
  { width: 844, height: 390, scale: 3 },
  { width: 1024, height: 768, scale: 2 },
];

async function openGame(browser, url, screen) {
  const context = await browser.newContext({
    viewport: { width: screen.width, height: screen.height }, deviceScaleFactor: screen.scale,
    hasTouch: true, isMobile: true, serviceWorkers: 'block' });
  const page = await context.newPage();
  const started = Date.now();
  await page.goto(url);
  return { context, page, started };
}

async function framesPerSecond(browser, url, screen, view) {
  const { context, page } = await openGame(browser, url, screen);
  await page.waitForFunction(() => window.blockworld && window.blockworld.ready, null,
                             { timeout: 120000, polling: 100 });
  await page.evaluate((s) => window.blockworld.run(s), VIEWS[view]);
  await page.waitForTimeout(2000);
  const fps = await page.evaluate((seconds) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = (now) => {
      ++frames;
      if (now - start >= seconds * 1000) resolve(frames * 1000 / (now - start));
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), SECONDS);
  const picture = await page.evaluate(() => window.blockworld.picture());
  await context.close();
  return { fps, picture };
}

// Navigation to play: the first frame, then a tap on the start button where the dump says it is.
async function tapAnswer(browser, url) {
  const screen = SCREENS[0];
  const { context, page, started } = await openGame(browser, url, screen);
  await page.waitForFunction(() => window.blockworld && window.blockworld.ready, null,
                             { timeout: 120000, polling: 10 });
  const shown = Date.now() - started;
  const state = await page.evaluate(() => window.blockworld.dump());
  const button = state.hud.buttons.find((b) => b.name === 'start_game');
  const [x, y, w, h] = button.rect;
  const k = screen.width / state.screen[0];
  await page.touchscreen.tap((x + w / 2) * k, (y + h / 2) * k);
  await page.waitForFunction(() => window.blockworld.dump().playing, null,
                             { timeout: 120000, polling: 10 });
  const answered = Date.now() - started;
  await context.close();
  return { shown, answered };
}

const server = await serve(siteDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: CHROMIUM, args });
try {
  for (const screen of SCREENS) {
    const line = [];
    for (const view of Object.keys(VIEWS)) {
      const { fps, picture } = await framesPerSecond(browser, url, screen, view);
      const [w, h] = picture.world;
      line.push(`${view} ${fps.toFixed(1)} fps (rung ${picture.rung}, world ${w} × ${h})`);
    }
    console.log(`${screen.width} × ${screen.height} × ${screen.scale}: ${line.join(', ')}`);
  }
  const starts = [];
  for (let i = 0; i < STARTS; ++i) starts.push(await tapAnswer(browser, url));
  console.log(`start screen shown after ${median(starts.map((s) => s.shown))} ms, a tap on it ` +
              `answered ${median(starts.map((s) => s.answered))} ms after navigation ` +
              `(medians of ${STARTS} cold starts; answered: ${starts.map((s) => s.answered).join(' ')})`);
} finally {
  await browser.close();
  server.close();
}
