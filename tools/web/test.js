// The browser test of the web build: serves build-web/ on 127.0.0.1, opens it in headless Chromium
// as a phone (landscape, touch), and plays as a new player would: the start panel, Play, level 1 won
// by touching the on-screen buttons along the level's win replay, the result panel; then a reload
// (level 2 must be open: the progress was kept) and a reload with the server gone (the page must start
// from its offline cache). Screenshots of each step and the performance figures go to
// build-web/test-artifacts/.
//
//   node tools/web/test.js [build-web]      (tools/web/test.sh installs puppeteer-core and runs it)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = path.resolve(process.argv[2] || path.join(ROOT, 'build-web'));
const ART = path.join(SITE, 'test-artifacts');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// A 19.5:9 phone held sideways.
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';
const SHAPES = [
  { name: '16:9 phone', width: 640, height: 360 },
  { name: '4:3 tablet', width: 1024, height: 768, deviceScaleFactor: 1 },
  { name: 'portrait phone', width: 390, height: 844, isLandscape: false },
];
const LEVEL1_ASSET = 'Level_EasyGuide1';
const LEVEL_BUTTON = 'UIRootCanvas/StartPanel/Root/StartRoot/LevelButton';
const SETTING_BUTTON = 'UIRootCanvas/StartPanel/Root/StartRoot/SettingButton';
const FULLSCREEN_BUTTON = 'UIRootCanvas/SettingPanel/Root/Window/FullscreenBtn';
const OK_BUTTON = 'UIRootCanvas/MessageBoxUI/Root/Buttons/OkBtn';
const LEVEL_ITEM = (n) => `UIRootCanvas/StartPanel/Root/LevelRoot/ScrollView/Grid/Level${n}`;

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.data': 'application/octet-stream' };

function serve(dir) {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(dir, path.normalize(p));
    if (!file.startsWith(dir + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The win replay as presses of the on-screen controls: "key down Right" is the right button held.
function readReplay(file) {
  const keyControl = { Left: 'left', Right: 'right', Space: 'jump', Up: 'jump' };
  const events = [];
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const w = line.split(/\s+/);
    const t = Number(w[0]);
    if (w[1] === 'key' && keyControl[w[3]]) events.push({ t, down: w[2] === 'down', control: keyControl[w[3]] });
    else if ((w[1] === 'down' || w[1] === 'up') && w.length === 3) events.push({ t, down: w[1] === 'down', control: w[2] });
    else throw new Error(`${file}: the browser test cannot play "${line}"`);
  }
  return events;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let step = 0;
const problems = [];
const started = Date.now();
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  if (!ok) problems.push(what);
  return ok;
}

async function report(page) {
  return page.evaluate(() => (window.Module && Module.calledRun && Module._tarvo_report ? JSON.parse(UTF8ToString(Module._tarvo_report())) : null));
}
async function waitFor(page, what, test, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    try { last = await report(page); } catch (e) { last = null; }  // a page that is reloading
    if (last && test(last)) return last;
    await sleep(20);
  }
  throw new Error(`timed out waiting for ${what}; last report: ${JSON.stringify(last && { state: last.state, level: last.level, panels: last.panels, errorLines: last.errorLines })}`);
}
async function waitCanvas(page, shape) {
  const dpr = shape.deviceScaleFactor || PHONE.deviceScaleFactor;
  for (let i = 0; i < 100; i++) {
    const [w, h] = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    if (w === shape.width * dpr && h === shape.height * dpr) return true;
    await sleep(30);
  }
  return false;
}
async function shot(page, name) {
  step += 1;
  const file = path.join(ART, `${String(step).padStart(2, '0')}-${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// Where things lie on the screen, in page pixels: the game answers what a touch at a canvas point
// reaches (an on-screen control, a button); a grid of probes gives each one's box.
async function layout(page) {
  return page.evaluate(() => {
    const at = Module.cwrap('tarvo_at', 'string', ['number', 'number']);
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    const scale = c.width / r.width;
    const boxes = {};
    const add = (key, x, y) => {
      const b = boxes[key] || (boxes[key] = { x0: x, y0: y, x1: x, y1: y });
      b.x0 = Math.min(b.x0, x); b.y0 = Math.min(b.y0, y); b.x1 = Math.max(b.x1, x); b.y1 = Math.max(b.y1, y);
    };
    for (let y = 2; y < r.height; y += 4) {
      for (let x = 2; x < r.width; x += 4) {
        const [control, button] = at(x * scale, y * scale).split('\t');
        if (control) add('control:' + control, r.left + x, r.top + y);
        if (button) add('button:' + button, r.left + x, r.top + y);
      }
    }
    for (const b of Object.values(boxes)) { b.cx = (b.x0 + b.x1) / 2; b.cy = (b.y0 + b.y1) / 2; }
    return boxes;
  });
}

// Touches through the browser's own touch input (DevTools protocol): every finger on the screen is
// listed in each event, so several can be down at once.
class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); this.nextId = 1; }
  points() { return [...this.down.values()]; }
  async press(key, x, y) {
    this.down.set(key, { x, y, id: this.nextId++, radiusX: 8, radiusY: 8, force: 1 });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  // The protocol lifts the fingers missing from the list; an end lists none and lifts the last ones.
  async release(key) {
    if (!this.down.delete(key)) return;
    const rest = this.points();
    await this.cdp.send('Input.dispatchTouchEvent', { type: rest.length ? 'touchMove' : 'touchEnd', touchPoints: rest });
  }
  async tap(x, y) {
    await this.press('tap', x, y);
    await sleep(80);
    await this.release('tap');
  }
}

// The box of a button once a touch would reach it (a panel may still be moving in or out).
async function findButton(page, pathName) {
  let boxes = {};
  for (let i = 0; i < 40; i++) {
    boxes = await layout(page);
    if (boxes['button:' + pathName]) return boxes['button:' + pathName];
    await sleep(100);
  }
  throw new Error(`no button ${pathName} on the screen; there: ${Object.keys(boxes).join(', ')}`);
}
async function tapButton(page, fingers, pathName) {
  const b = await findButton(page, pathName);
  await fingers.tap(b.cx, b.cy);
}

async function main() {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(`${SITE}/index.html is missing: run tools/web/build.sh first`);
  fs.rmSync(ART, { recursive: true, force: true });
  fs.mkdirSync(ART, { recursive: true });
  const replayFile = path.join(ROOT, 'assets', 'WLevel', `${LEVEL1_ASSET}.win.replay`);
  const replay = readReplay(replayFile);

  let server = await serve(SITE);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvo-web-test-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required'],
  });
  const figures = {};
  try {
    const page = await browser.newPage();
    const consoleLines = [];
    page.on('console', (m) => consoleLines.push(m.text()));
    page.on('pageerror', (e) => consoleLines.push('page error: ' + e.message));
    await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
    const cdp = await page.createCDPSession();
    const fingers = new Fingers(cdp);

    // 1. A new player opens the page.
    await page.goto(url);
    let r = await waitFor(page, 'the start panel', (x) => x.panels.includes('StartPanel') && x.frames >= 1);
    figures.startPanelFirstFrameMs = Math.round(await page.evaluate(() => Module.tarvoFirstFrameAt));
    check(r.state === 'Menu', 'the game starts in the menu with the start panel');
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(size[0] === PHONE.width * PHONE.deviceScaleFactor && size[1] === PHONE.height * PHONE.deviceScaleFactor,
          `the canvas fills the phone's screen at its pixel density (${size.join('x')})`);
    await shot(page, 'start-panel');

    // The picture follows the screen's shape: a 16:9 phone, a 4:3 tablet; in portrait the page asks for
    // the phone to be turned.
    for (const shape of SHAPES) {
      await page.setViewport({ ...PHONE, ...shape });
      const fits = await waitCanvas(page, shape);
      check(fits, `the canvas follows a ${shape.name} screen (${shape.width}x${shape.height})`);
      const hint = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
      check(hint === (shape.height > shape.width), `the turn-your-phone hint is ${shape.height > shape.width ? 'shown' : 'hidden'} on the ${shape.name} screen`);
      await shot(page, `start-panel-${shape.name.replace(/[^a-z0-9]+/gi, '-')}`);
    }
    await page.setViewport(PHONE);
    check(await waitCanvas(page, PHONE), 'the canvas is back at the phone\'s size');

    // 2. Play, then level 1, by touch.
    await tapButton(page, fingers, LEVEL_BUTTON);
    await waitFor(page, 'the level list', (x) => x.buttons.includes(LEVEL_ITEM(1)));
    await sleep(500);  // the list slides in
    await shot(page, 'level-select');
    await tapButton(page, fingers, LEVEL_ITEM(1));
    r = await waitFor(page, 'level 1', (x) => x.state === 'Game' && x.level === 1 && x.panels.includes('PlayPanel'));
    const levelStart = r.time;
    await shot(page, 'level-1');

    // 3. The win replay, pressed on the on-screen buttons at the game time of each event.
    const boxes = await layout(page);
    for (const c of ['left', 'right', 'jump']) check(!!boxes['control:' + c], `the on-screen ${c} button is on the screen`);
    await page.evaluate(() => { Module.tarvoFrameStats = { count: 0, totalMs: 0, maxMs: 0 }; });
    const wallStart = Date.now();
    const framesStart = r.frames;
    // Replays start their clock with the level opened at the second frame.
    const offset = levelStart - 2 / 30;
    let midShot = false;
    for (const e of replay) {
      for (;;) {
        const now = await page.evaluate(() => JSON.parse(UTF8ToString(Module._tarvo_report())).time);
        if (now - offset >= e.t - 1 / 60) break;
        if (!midShot && now - levelStart > 2) { midShot = true; await shot(page, 'playing'); }
        if (process.env.TARVO_WEB_TEST_DEBUG) console.log('debug', now.toFixed(3), JSON.stringify((await report(page)).unit));
        await sleep(4);
      }
      const b = boxes['control:' + e.control];
      if (e.down) await fingers.press(e.control, b.cx, b.cy);
      else await fingers.release(e.control);
    }
    r = await waitFor(page, 'the result panel', (x) => x.panels.includes('ResultPanel'), 30000);
    const stats = await page.evaluate(() => Module.tarvoFrameStats);
    const wallSeconds = (Date.now() - wallStart) / 1000;
    figures.levelFramesPerSecond = Number(((r.frames - framesStart) / wallSeconds).toFixed(1));
    figures.frameMsMean = Number((stats.totalMs / stats.count).toFixed(2));
    figures.frameMsMax = Number(stats.maxMs.toFixed(1));
    const mem = await page.evaluate(() => ({ wasmHeap: Module.HEAP8.buffer.byteLength,
      jsHeap: performance.memory ? performance.memory.usedJSHeapSize : null }));
    figures.wasmHeapMB = Number((mem.wasmHeap / 1048576).toFixed(1));
    if (mem.jsHeap) figures.jsHeapMB = Number((mem.jsHeap / 1048576).toFixed(1));
    check(r.result === 'won' && r.level === 1, `level 1 is won by touch (result ${r.result})`);
    await sleep(800);
    await shot(page, 'result-panel');

    // 4. A reload keeps the progress: level 2 opens.
    for (let i = 0; i < 200 && await page.evaluate(() => Module.tarvoStorePending()); i++) await sleep(20);
    await page.reload();
    await waitFor(page, 'the start panel after the reload', (x) => x.panels.includes('StartPanel') && x.frames >= 1);
    await tapButton(page, fingers, LEVEL_BUTTON);
    await waitFor(page, 'the level list', (x) => x.buttons.includes(LEVEL_ITEM(2)));
    await sleep(500);
    await shot(page, 'level-select-after-reload');
    await tapButton(page, fingers, LEVEL_ITEM(2));
    r = await waitFor(page, 'level 2', (x) => x.state === 'Game' && x.level === 2, 10000).catch((e) => ({ error: e.message }));
    check(r.state === 'Game' && r.level === 2, 'after a reload level 2 is unlocked and opens' + (r.error ? `: ${r.error}` : ''));
    await shot(page, 'level-2-after-reload');

    // A hidden tab (another tab, the home screen) pauses the level.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await sleep(200);
    await setHidden(false);
    r = await waitFor(page, 'the pause panel', (x) => x.panels.includes('PausePanel'), 5000).catch((e) => ({ error: e.message }));
    check(!r.error, 'hiding the tab pauses the level');
    await shot(page, 'paused-after-hidden');

    // 5. Without the server the page starts from the service worker's cache.
    const controlled = await page.evaluate(async () => !!(await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller);
    check(controlled, 'the service worker controls the page');
    await new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
    server = null;
    await page.setOfflineMode(true);
    await page.reload();
    r = await waitFor(page, 'the start panel offline', (x) => x.panels.includes('StartPanel') && x.frames >= 1, 30000)
      .catch((e) => ({ error: e.message }));
    check(!r.error, 'with the network cut the page starts again' + (r.error ? `: ${r.error}` : ''));
    await shot(page, 'offline-start');

    // 6. A damaged store is set aside, as on the desktop, and the game starts afresh.
    await page.evaluate(() => new Promise((resolve) => {
      FS.writeFile('/tarvo/prefs.db', 'this is not a store '.repeat(100));
      FS.syncfs(false, resolve);
    }));
    await page.reload();
    r = await waitFor(page, 'the start panel after the store was damaged', (x) => x.panels.includes('StartPanel') && x.frames >= 1, 30000)
      .catch((e) => ({ error: e.message }));
    const files = await page.evaluate(() => FS.readdir('/tarvo'));
    check(!r.error && files.includes('prefs.db.corrupt-1') && files.includes('prefs.db'),
          `a damaged store is kept aside and a new one started (${files.filter((f) => f[0] !== '.').join(', ')})`);
    await sleep(500);
    await shot(page, 'damaged-store');

    // 7. A computer's mouse and keyboard: the box's button and Play by mouse, back by Escape.
    const click = async (pathName) => {
      const b = await findButton(page, pathName);
      await page.mouse.click(b.cx, b.cy);
    };
    await click(OK_BUTTON);
    await waitFor(page, 'the box closed', (x) => x.buttons.includes(LEVEL_BUTTON));
    await click(LEVEL_BUTTON);
    r = await waitFor(page, 'the level list by mouse', (x) => x.buttons.includes(LEVEL_ITEM(1)), 10000).catch((e) => ({ error: e.message }));
    check(!r.error, 'the mouse opens the level list');
    await sleep(300);
    await page.keyboard.press('Escape');
    r = await waitFor(page, 'the start panel by the Escape key', (x) => x.buttons.includes(LEVEL_BUTTON), 10000).catch((e) => ({ error: e.message }));
    check(!r.error, 'the Escape key goes back to the start panel');

    // 8. Full screen from the game's settings: the browser grants it in the handler of the next touch.
    await tapButton(page, fingers, SETTING_BUTTON);
    await tapButton(page, fingers, FULLSCREEN_BUTTON);
    await sleep(300);
    await fingers.tap(PHONE.width / 2, 8);  // the next touch, on the settings' dimmed edge
    let full = false;
    for (let i = 0; i < 50 && !full; i++) {
      full = await page.evaluate(() => !!document.fullscreenElement);
      if (!full) await sleep(50);
    }
    check(full, 'the settings\' full-screen button puts the page in full screen');
    await shot(page, 'fullscreen');

    const errors = consoleLines.filter((l) => /page error|Aborted|exception/i.test(l));
    check(errors.length === 0, 'no script errors' + (errors.length ? ': ' + errors.slice(0, 3).join(' | ') : ''));
    fs.writeFileSync(path.join(ART, 'console.log'), consoleLines.join('\n') + '\n');
  } finally {
    await browser.close();
    if (server) server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  // Download size: what a server sends with gzip.
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(SITE, f)), { level: 9 }).length;
  const raw = (f) => fs.statSync(path.join(SITE, f)).size;
  const MB = (n) => Number((n / 1048576).toFixed(2));
  figures.wasmMB = MB(raw('tarvo.wasm'));
  figures.dataMB = MB(raw('tarvo.data'));
  figures.jsMB = MB(raw('tarvo.js'));
  figures.downloadGzipMB = MB(gz('tarvo.wasm') + gz('tarvo.data') + gz('tarvo.js') + gz('index.html'));
  fs.writeFileSync(path.join(ART, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log('figures:', JSON.stringify(figures));
  if (problems.length) {
    console.log(`${problems.length} check(s) failed; screenshots in ${ART}`);
    process.exit(1);
  }
  console.log(`all checks passed; screenshots in ${ART}`);
}

main().catch((e) => { console.error('tools/web/test.js:', e.message); process.exit(1); });
