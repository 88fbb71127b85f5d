// The browser tests (make web-test): every flow of tests/web/flows in the web build, in Debian's
// chromium with a phone's screen and touch, against the demo service that serves the build; the
// shots compared with the native headless run of the same flow; then the page shell, the photo cache
// in the browser's storage, the start's chain of requests, the browser's picture decoder and the offline start.
//
//   node tests/web/run-tests.mjs [--only NAME] [--out DIR] [--no-native]
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, phonePage } from './lib/chromium.mjs';
import { compareShots, kDevice, kMaxDifferentShare, kPixelThreshold, runNative } from './lib/compare.mjs';
import { runFlow, writeWebVariant } from './lib/flow-run.mjs';
import { startService } from './lib/service.mjs';
import { checkOfflineStart } from './lib/offline.mjs';
import { checkShell } from './lib/shell.mjs';
import { checkStorage } from './lib/storage.mjs';
import { checkStartup } from './lib/startup.mjs';
import { checkPictures } from './lib/pictures.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const argv = process.argv.slice(2);
const option = (name) => { const i = argv.indexOf(name); return i >= 0 ? argv[i + 1] : undefined; };
const only = option('--only');
const out = resolve(option('--out') || join(root, 'build/web-test'));
const withNative = !argv.includes('--no-native');
const webDir = resolve(process.env.SOGGIORNO_WEB_DIR || join(root, 'build/web'));
const bin = resolve(process.env.SOGGIORNO_BIN_DIR || join(root, 'build/bin'));

const results = [];
const knownFaults = [];
function record(name, passed, detail) {
  results.push({ name, passed });
  console.log(`${passed ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
}

// "# web-compare: not NAME (why)": a shot kept as a picture but not compared with the native one.
// "# web-compare: known NAME (why)": a difference found and reported, not yet mended; it is shown
// on every run as KNOWN, and said when it is gone.
function compareRule(flowPath, rule) {
  const names = new Set();
  const pattern = new RegExp(`^#\\s*web-compare:\\s*${rule}\\s+(\\S+)`, 'gm');
  for (const found of readFileSync(flowPath, 'utf8').matchAll(pattern)) names.add(found[1]);
  return names;
}

function localDay(date = new Date()) {
  const pad = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}${pad(date.getMonth() + 1)}${pad(date.getDate())}`;
}
function dayStart(day) {
  return new Date(Number(day.slice(0, 4)), Number(day.slice(4, 6)) - 1, Number(day.slice(6, 8))).getTime();
}

async function main() {
  if (!existsSync(join(webDir, 'index.html'))) {
    console.error(`no web build in ${webDir}: run make web`);
    process.exit(2);
  }
  const flowsDir = join(here, 'flows');
  const flows = readdirSync(flowsDir).filter((f) => f.endsWith('.flow')).sort()
    .filter((f) => !only || f === only || f === `${only}.flow`);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });

  // Both runs on one day: the native app and both services are pinned to it, and the page's clock
  // is moved to it should the web runs start after midnight.
  const nativeDay = localDay();
  const nativeShots = {};
  if (withNative) {
    for (const flow of flows) {
      const name = flow.slice(0, -5);
      try {
        nativeShots[name] = runNative({ program: join(bin, 'soggiorno'), flow: join(flowsDir, flow),
          shotsDir: join(out, 'native', name), tempDir: join(out, 'native-temp', name), today: nativeDay });
      } catch (error) {
        record(`${name}: native run`, false, String(error.stderr || error).trim().split('\n').pop());
      }
    }
  }
  const dayOffsetMs = withNative ? dayStart(nativeDay) - dayStart(localDay()) : 0;

  const scripts = mkdtempSync(join(tmpdir(), 'soggiorno-web-flows-'));
  const variants = {};
  for (const flow of flows) variants[flow] = writeWebVariant(join(flowsDir, flow), join(scripts, flow));
  const service = await startService({ program: join(bin, 'soggiorno-service'), webDir, scriptsDir: scripts,
    today: nativeDay });
  const browser = await launchChromium();
  try {
    for (const flow of flows) {
      const name = flow.slice(0, -5);
      const context = await browser.createBrowserContext();
      const page = await phonePage(context);
      const result = await runFlow({ page, origin: service.origin, name: flow, typing: variants[flow].typing,
        touches: variants[flow].touches, dayOffsetMs,
        device: kDevice });
      // The whole phone screen as it was left (scripts/phone-picture frames these for the README).
      await page.screenshot({ path: join(out, 'web', `${name}.screen.png`) }).catch(() => {});
      await context.close();
      const shotsDir = join(out, 'web', name);
      mkdirSync(shotsDir, { recursive: true });
      for (const shot of result.shots) writeFileSync(join(shotsDir, `${shot.name}.png`), shot.png);
      writeFileSync(join(out, 'web', `${name}.console.txt`), result.lines.join('\n') + '\n');
      record(`${name}: in the browser`, result.passed, result.passed ? `${result.shots.length} shots` : result.verdict);
      const opens = [...readFileSync(join(flowsDir, flow), 'utf8').matchAll(/^#\s*web-opens:\s*(\S+)/gm)];
      for (const [, wanted] of opens) {
        const url = result.opened.find((address) => {
          const parts = new URL(address);
          return (parts.pathname + parts.search).startsWith(wanted);
        });
        record(`${name}: opens ${wanted} in a new tab`, !!url && new URL(url).origin === service.origin, url || 'nothing opened');
      }
      // Taps on text inputs focus the page's hidden input inside the touch's own handler (so a phone,
      // iOS too, raises its keyboard); other taps leave the focus where it was.
      const touches = variants[flow].touches;
      if (result.passed && touches.length) {
        const wrong = touches.map((touch, i) => ({ touch, got: result.focusInTouch[i] }))
          .filter(({ touch, got }) => (got === 'soggiorno-keyboard') !== touch.onInput);
        record(`${name}: the keyboard comes up inside the tap's own handler, on text inputs only`,
          result.focusInTouch.length === touches.length && wrong.length === 0,
          wrong.length ? wrong.map(({ touch, got }) => `tap ${touch.x} ${touch.y}: focus "${got}"`).join('; ')
            : `${touches.filter((t) => t.onInput).length} of ${touches.length} taps on inputs`);
      }
      if (!result.passed) {
        console.log(result.lines.slice(-15).map((line) => `      ${line.slice(0, 300)}`).join('\n'));
        continue;
      }
      if (!withNative || !nativeShots[name]) continue;
      const webNames = result.shots.map((shot) => shot.name);
      const exempt = compareRule(join(flowsDir, flow), 'not');
      const known = compareRule(join(flowsDir, flow), 'known');
      for (const shot of new Set([...nativeShots[name], ...webNames])) {
        if (exempt.has(shot)) continue;
        const label = `${name}: shot ${shot} matches the native one`;
        if (!webNames.includes(shot) || !nativeShots[name].includes(shot)) {
          record(label, false, `only in the ${webNames.includes(shot) ? 'web' : 'native'} run`);
          continue;
        }
        const compared = compareShots(join(out, 'native', name, `${shot}.png`), join(shotsDir, `${shot}.png`),
          join(out, 'diff', name, `${shot}.png`));
        const detail = `${(100 * compared.share).toFixed(2)} % of pixels differ`;
        if (known.has(shot) && !compared.passed) {
          knownFaults.push(`${label}: ${detail}`);
          console.log(`KNOWN ${label} (${detail}; see the flow's web-compare line)`);
        } else {
          record(label, compared.passed, known.has(shot) ? `${detail}; the known difference is gone` : detail);
        }
      }
    }
  } finally {
    await browser.close();
    await service.stop();
    rmSync(scripts, { recursive: true, force: true });
  }

  for (const check of await checkShell({ program: join(bin, 'soggiorno-service'), webDir })) {
    record(check.name, check.passed, check.detail);
  }
  for (const check of await checkStorage({ program: join(bin, 'soggiorno-service'), webDir })) {
    record(check.name, check.passed, check.detail);
  }
  for (const check of await checkStartup({ program: join(bin, 'soggiorno-service'), webDir })) {
    record(check.name, check.passed, check.detail);
  }
  for (const check of await checkPictures({ program: join(bin, 'soggiorno-service'), webDir })) {
    record(check.name, check.passed, check.detail);
  }
  const offline = await checkOfflineStart({ program: join(bin, 'soggiorno-service'), webDir, out });
  for (const check of offline) record(check.name, check.passed, check.detail);

  const failed = results.filter((r) => !r.passed).length;
  console.log(`shots compared pixel by pixel: a pixel differs above YIQ distance ${kPixelThreshold}, ` +
    `a shot passes with at most ${100 * kMaxDifferentShare} % of its pixels different`);
  console.log(`pictures in ${out}`);
  if (knownFaults.length) console.log(`known differences, reported and not yet mended: ${knownFaults.length}`);
  console.log(`web-tests: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
