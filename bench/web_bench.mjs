// The web build's budgets in headless chromium as a phone (390 x 844, ratio 3, touch), on loopback,
// each beside a hand-written baseline page measured in the same run (bench/web/baseline.html: the
// same canvas at the same ratio, WebGL, a list of textured rows moved by the finger):
//   first frame       navigation start to the end of the first animation frame that drew (WebGL draw
//                     calls counted in the page), fresh profile each run, runs alternating
//   search form       navigation start to the moment `until "Search"` passes in /app/?script=
//   bytes             compressed bytes on the wire (Resource Timing transferSize, headers included)
//                     of everything that had arrived by the first frame
//   scrolling         touch flicks on the results list: frames drawn a second, the main loop's time
//                     in each frame (ms a frame) and the time between drawn frames, median and p99;
//                     beside the simple baseline and beside one that makes the same draws as the app's
//                     list (baseline.html?draw=list: as many quads, as large, with textures as large)
//
//   node bench/web_bench.mjs [--runs N]
import { mkdtempSync, rmSync, writeFileSync, copyFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, phonePage } from '../tests/web/lib/chromium.mjs';
import { startService } from '../tests/web/lib/service.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const argv = process.argv.slice(2);
const runs = Number(argv[argv.indexOf('--runs') + 1]) || 7;
const webDir = resolve(process.env.SOGGIORNO_WEB_DIR || join(root, 'build/web'));
const program = join(resolve(process.env.SOGGIORNO_BIN_DIR || join(root, 'build/bin')), 'soggiorno-service');
// The app's only fixed wait before the search form: the 500 ms timer after the labels arrive.
const kFixedWaitsMs = 500;

// In the page before its scripts: counts WebGL draw calls, times each animation frame callback,
// timestamps console lines.
const kProbe = `(() => {
  const B = window.__bench = { draws: 0, firstFrame: null, recording: false, frames: [], lines: [], moves: [] };
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    for (const name of ['drawArrays', 'drawElements']) {
      const real = C.prototype[name];
      C.prototype[name] = function (...args) { B.draws++; return real.apply(this, args); };
    }
  }
  // When the page gets the finger's moves: the list can move no more often than they come.
  window.addEventListener('touchmove', () => { if (B.recording) B.moves.push(performance.now()); }, { capture: true, passive: true });
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    const draws = B.draws, start = performance.now();
    callback(stamp);
    const end = performance.now();
    if (B.draws === draws) return;
    if (B.firstFrame === null) B.firstFrame = end;
    if (B.recording) B.frames.push({ start, end, draws: B.draws - draws });
  });
  const log = console.log.bind(console);
  console.log = (...args) => { B.lines.push({ t: performance.now(), text: String(args[0]) }); log(...args); };
})();`;

function quantile(values, q) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
}
const median = (values) => quantile(values, 0.5);
const p99 = (values) => quantile(values, 0.99);

async function bytesUntil(page, until) {
  return page.evaluate((limit) => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    let bytes = 0;
    const files = [];
    for (const entry of entries) {
      if (entry.responseEnd <= limit) {
        bytes += entry.transferSize;
        files.push(`${new URL(entry.name).pathname} ${entry.transferSize}`);
      }
    }
    return { bytes, files };
  }, until);
}

async function coldStart(browser, url, { waitFor }) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.evaluateOnNewDocument(kProbe);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(waitFor, { timeout: 60000, polling: 20 });
  const probe = await page.evaluate(() => ({ firstFrame: window.__bench.firstFrame, lines: window.__bench.lines }));
  const bytes = await bytesUntil(page, probe.firstFrame);
  await context.close();
  return { ...probe, ...bytes };
}

// Flicks with one finger over the canvas: up four times, down four times, 60 moves a second. Each move is
// sent at its time without waiting for the one before to be handled: the browser answers a touch event
// only once the page has handled it, a frame or two later, and awaiting each answer gave one move every
// 50-70 ms, so the list moved (and the app drew) only at that rate, which showed as 50 ms between frames.
async function flick(page) {
  const session = await page.createCDPSession();
  const box = await page.$eval('canvas', (c) => { const r = c.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
  const [x0, y0, , h] = box;
  const at = (unitsY) => y0 + (unitsY * h) / 960;
  const x = x0 + 160;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const kMoveMs = 1000 / 60;
  for (const [from, to] of [[850, 400], [850, 400], [850, 400], [850, 400], [400, 850], [400, 850], [400, 850], [400, 850]]) {
    const steps = 24;
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: at(from) }] });
    const start = performance.now();
    const sent = [];
    for (let i = 1; i <= steps; i++) {
      await sleep(Math.max(0, start + i * kMoveMs - performance.now()));
      sent.push(session.send('Input.dispatchTouchEvent', {
        type: 'touchMove', touchPoints: [{ x, y: at(from + ((to - from) * i) / steps) }] }));
    }
    await Promise.all(sent);
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(450);
  }
  await session.detach();
}

async function scrolling(browser, url, ready) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.evaluateOnNewDocument(kProbe);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(ready, { timeout: 90000, polling: 50 });
  await new Promise((r) => setTimeout(r, 500));
  const started = await page.evaluate(() => { window.__bench.recording = true; return performance.now(); });
  await flick(page);
  const { frames, ended, moves } = await page.evaluate(() => {
    window.__bench.recording = false;
    return { frames: window.__bench.frames, ended: performance.now(), moves: window.__bench.moves };
  });
  await context.close();
  const work = frames.map((f) => f.end - f.start);
  const gaps = frames.slice(1).map((f, i) => f.end - frames[i].end);
  // Within a flick only (the rests between flicks are not counted).
  const moveGaps = moves.slice(1).map((t, i) => t - moves[i]).filter((gap) => gap < 200);
  return { fps: (1000 * frames.length) / (ended - started), work, gaps, count: frames.length,
    draws: frames.map((f) => f.draws), moveMs: median(moveGaps) };
}

function fmt(value, digits = 1) { return Number.isFinite(value) ? value.toFixed(digits) : '-'; }

async function main() {
  if (!existsSync(join(webDir, 'soggiorno.wasm'))) {
    console.error(`no web build in ${webDir}: run make web`);
    process.exit(2);
  }
  const scripts = mkdtempSync(join(tmpdir(), 'soggiorno-bench-flows-'));
  const baseline = mkdtempSync(join(tmpdir(), 'soggiorno-bench-baseline-'));
  writeFileSync(join(scripts, 'form.flow'), 'until "Search" 20000\n');
  writeFileSync(join(scripts, 'scroll.flow'), [
    'until "Search apartments" 20000', 'idle', 'tap "Search apartments"', 'until-image img_bg_riga.png 10000',
    'idle', 'wait 1500', 'idle', 'shot ready', 'wait 15000', ''].join('\n'));
  copyFileSync(join(here, 'web/baseline.html'), join(baseline, 'index.html'));
  const app = await startService({ program, webDir, scriptsDir: scripts });
  const base = await startService({ program, webDir: baseline });
  const browser = await launchChromium();
  const sample = { appFirst: [], baseFirst: [], form: [], appBytes: [], baseBytes: [] };
  let files = [];
  try {
    for (let run = 0; run < runs; run++) {
      const a = await coldStart(browser, `${app.origin}/app/?script=form.flow`, {
        waitFor: () => window.__bench.lines.some((l) => l.text.startsWith('SCRIPT ')) });
      const verdict = a.lines.find((l) => l.text.startsWith('SCRIPT '));
      if (verdict.text !== 'SCRIPT PASSED') throw new Error(`form flow: ${verdict.text}`);
      sample.appFirst.push(a.firstFrame);
      sample.form.push(verdict.t);
      sample.appBytes.push(a.bytes);
      files = a.files;
      const b = await coldStart(browser, `${base.origin}/app/`, { waitFor: () => window.__bench.firstFrame !== null });
      sample.baseFirst.push(b.firstFrame);
      sample.baseBytes.push(b.bytes);
    }
    const appScroll = await scrolling(browser, `${app.origin}/app/?script=scroll.flow`,
      () => window.__bench.lines.some((l) => l.text.startsWith('SHOT ready') || l.text.startsWith('SCRIPT ')));
    const baseScroll = await scrolling(browser, `${base.origin}/app/`, () => window.__bench.firstFrame !== null);
    // The same draws as the app's list (bench/web/baseline.html?draw=list): tells the browser's cost of
    // drawing that much from the app's own.
    const sameScroll = await scrolling(browser, `${base.origin}/app/?draw=list`, () => window.__bench.firstFrame !== null);

    // The app's scrolling beside one baseline's, row by row.
    const scrollRows = (prefix, other) => [
      [`${prefix}frames/s`, appScroll.fps, other.fps, 'display rate'],
      [`${prefix}draws a frame (median)`, median(appScroll.draws), median(other.draws), ''],
      [`${prefix}ms a frame (median)`, median(appScroll.work), median(other.work), ''],
      [`${prefix}ms a frame (p99)`, p99(appScroll.work), p99(other.work), ''],
      [`${prefix}ms between frames (median)`, median(appScroll.gaps), median(other.gaps), '16.7 at 60 Hz'],
      [`${prefix}ms between frames (p99)`, p99(appScroll.gaps), p99(other.gaps), ''],
    ];
    const rows = [
      ['first frame, ms (median)', median(sample.appFirst), median(sample.baseFirst), '<= 1000'],
      ['first frame, ms (p99)', p99(sample.appFirst), p99(sample.baseFirst), ''],
      ['search form, ms (median)', median(sample.form), NaN, `<= ${kFixedWaitsMs} + 300`],
      ['search form, ms (p99)', p99(sample.form), NaN, ''],
      ['KB before first frame (median)', median(sample.appBytes) / 1024, median(sample.baseBytes) / 1024, '<= 1536'],
      ...scrollRows('scrolling, ', baseScroll),
      ...scrollRows('same draws as the app: ', sameScroll),
    ];
    console.log(`web build in headless chromium, 390 x 844 at ratio 3, loopback; ${runs} cold starts each, alternating;` +
      ` scrolling: ${appScroll.count} / ${baseScroll.count} / ${sameScroll.count} frames drawn over 8 flicks,` +
      ` the finger's moves reaching the page ${fmt(appScroll.moveMs)} / ${fmt(baseScroll.moveMs)} / ${fmt(sameScroll.moveMs)} ms apart (median)`);
    console.log(`${'measure'.padEnd(50)}${'Soggiorno'.padStart(11)}${'baseline'.padStart(11)}${'ratio'.padStart(8)}  budget`);
    for (const [name, mine, theirs, budget] of rows) {
      const ratio = Number.isFinite(theirs) && theirs > 0 ? fmt(mine / theirs, 2) : '-';
      console.log(`${name.padEnd(50)}${fmt(mine).padStart(11)}${fmt(theirs).padStart(11)}${ratio.padStart(8)}  ${budget}`);
    }
    console.log('bytes before the first frame, by file (last run):');
    for (const file of files) console.log(`  ${file}`);
  } finally {
    await browser.close();
    await app.stop();
    await base.stop();
    rmSync(scripts, { recursive: true, force: true });
    rmSync(baseline, { recursive: true, force: true });
  }
}

main().catch((error) => { console.error(error); process.exit(1); });
