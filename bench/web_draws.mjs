// The draws of one scrolling frame of the results list in headless chromium as a phone (390 x 844, ratio 3,
// touch), taken from the page's WebGL calls (bench/web/draw_probe.js), for the app and for the same-draws
// baseline page (bench/web/baseline.html?draw=list): per draw its texture's size, blending, the canvas
// pixels it paints, how many of those its texture leaves fully transparent, how many stay seen (not under a
// later opaque pixel), and how many texels it samples per pixel; then the overdraw (pixels painted over the
// canvas's pixels). What the GPU must paint, in lieu of GPU timing, which chromium does not give here.
//
//   node bench/web_draws.mjs [--all] [--baseline-only]   (--all: every draw, not only the large ones)
import { mkdtempSync, rmSync, writeFileSync, copyFileSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, phonePage } from '../tests/web/lib/chromium.mjs';
import { startService } from '../tests/web/lib/service.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const argv = process.argv.slice(2);
const all = argv.includes('--all');
const webDir = resolve(process.env.SOGGIORNO_WEB_DIR || join(root, 'build/web'));
const program = join(resolve(process.env.SOGGIORNO_BIN_DIR || join(root, 'build/bin')), 'soggiorno-service');
const probe = readFileSync(join(here, 'web/draw_probe.js'), 'utf8');

// A finger down on the list, moved a while, and one frame recorded half-way.
async function frameWhileScrolling(page) {
  const session = await page.createCDPSession();
  const [x0, y0, , h] = await page.$eval('canvas', (c) => { const r = c.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
  const at = (units) => y0 + (units * h) / 960;
  const x = x0 + 160;
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: at(850) }] });
  let frame = null;
  for (let i = 1; i <= 40 && !frame; i++) {
    await sleep(16);
    await session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: at(850 - i * 7) }] });
    if (i === 20) await page.evaluate(() => { window.__drawProbe.want = true; });
    if (i > 20) frame = await page.evaluate(() => window.__drawProbe.frame);
  }
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await session.detach();
  if (!frame) throw new Error('no frame was recorded while scrolling');
  return frame;
}

async function drawsOf(browser, url, ready) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.evaluateOnNewDocument(probe);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  for (const started = Date.now(); !ready(lines); ) {
    if (Date.now() - started > 90000) throw new Error(`${url} not ready: ${lines.slice(-3).join(' | ')}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  await new Promise((r) => setTimeout(r, 800));
  const frame = await frameWhileScrolling(page);
  await context.close();
  return frame;
}

function report(name, frame) {
  saved[name] = frame.raw;
  const [W, H] = frame.canvas;
  const canvas = W * H;
  const m = (px) => (px / 1e6).toFixed(3);
  console.log(`\n${name}: ${frame.draws.length} draws, drawing buffer ${W} x ${H} (${m(canvas)} Mpx)`);
  console.log(' #  op     prog     quads texture     blend  painted  opaque  transp.    seen  texels/px');
  const sum = { painted: 0, blended: 0, transparent: 0, seen: 0, minified: 0 };
  for (const d of frame.draws) {
    sum.painted += d.painted;
    if (d.blend) sum.blended += d.painted;
    sum.transparent += d.transparent;
    sum.seen += d.seen;
    const tpp = d.texelsPerPixel ? d.texelsPerPixel.map((v) => v.toFixed(2)).join(' x ') : '';
    if (d.texelsPerPixel && Math.max(...d.texelsPerPixel) > 1.01) sum.minified += d.painted;
    if (!all && d.painted < canvas / 100) continue;
    console.log(`${String(d.i).padStart(2)}  ${d.op.padEnd(6)} ${d.program.padEnd(8)} ${String(d.quads).padStart(5)} ` +
      `${d.texture.padEnd(11)} ${(d.blend ? 'on' : 'off').padEnd(5)} ${m(d.painted).padStart(8)} ${m(d.opaque).padStart(7)} ` +
      `${m(d.transparent).padStart(8)} ${m(d.seen).padStart(7)}  ${tpp}${d.scissored ? '  (scissor)' : ''}`);
  }
  if (!all) console.log('    (draws under 1 % of the canvas left out; --all lists them)');
  console.log(`painted ${m(sum.painted)} Mpx = ${(sum.painted / canvas).toFixed(2)} canvases; blended ${m(sum.blended)}` +
    ` (${(sum.blended / canvas).toFixed(2)}); fully transparent texels ${m(sum.transparent)}; seen ${m(sum.seen)};` +
    ` painted but not seen ${m(sum.painted - sum.seen)}; minified (> 1 texel a pixel) ${m(sum.minified)}`);
  return sum;
}

const saveTo = argv.includes('--save') ? argv[argv.indexOf('--save') + 1] : null;
const saved = {};

async function main() {
  const scripts = mkdtempSync(join(tmpdir(), 'soggiorno-draws-flows-'));
  const baseline = mkdtempSync(join(tmpdir(), 'soggiorno-draws-baseline-'));
  writeFileSync(join(scripts, 'scroll.flow'), [
    'until "Search apartments" 20000', 'idle', 'tap "Search apartments"', 'until-image img_bg_riga.png 10000',
    'idle', 'wait 1500', 'idle', 'shot ready', 'wait 15000', ''].join('\n'));
  copyFileSync(join(here, 'web/baseline.html'), join(baseline, 'index.html'));
  const app = argv.includes('--baseline-only') ? null : await startService({ program, webDir, scriptsDir: scripts });
  const base = await startService({ program, webDir: baseline });
  const browser = await launchChromium();
  try {
    if (app) {
      report('app, results list', await drawsOf(browser, `${app.origin}/app/?script=scroll.flow`,
        (lines) => lines.some((l) => l.startsWith('SHOT ready') || l.startsWith('SCRIPT '))));
    }
    report('same-draws baseline (baseline.html?draw=list)',
      await drawsOf(browser, `${base.origin}/app/?draw=list`, (lines) => lines.includes('BASELINE READY')));
    report('simple baseline', await drawsOf(browser, `${base.origin}/app/`, (lines) => lines.includes('BASELINE READY')));
    if (saveTo) writeFileSync(saveTo, JSON.stringify(saved));
  } finally {
    await browser.close();
    if (app) await app.stop();
    await base.stop();
    rmSync(scripts, { recursive: true, force: true });
    rmSync(baseline, { recursive: true, force: true });
  }
}

main().catch((error) => { console.error(error); process.exit(1); });
