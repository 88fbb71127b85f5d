// Runs one flow file in the app in the browser: /app/?script=NAME, console lines collected until
// "SCRIPT PASSED" or "SCRIPT FAILED: ...", "SHOT NAME data:image/png;base64,..." lines kept as PNGs.
//
// Typing goes the phone's way: the flow served to the browser has each `type "TEXT"` (and a
// `key return` right after it) replaced by a pause, and when the app focuses its hidden input the
// test presses the keys of TEXT (and Enter) on the emulated phone's keyboard.
//
// So do taps at canvas points: each `tap X Y` becomes a marker shot ("__touch_N") and a pause, and on
// the marker the test touches the emulated phone's screen there (through the browser's own touch
// events, which reach the app as SDL sees them on a phone). Drags stay the runner's own: on two
// cores a real 300 ms swipe was sometimes lost (see the issue note), and a flaky test helps no one.
import { readFileSync, writeFileSync } from 'node:fs';

const kTypeStep = /^\s*type\s+"((?:[^"\\]|\\.)*)"\s*$/;
const kReturnStep = /^\s*key\s+return\s*$/;
// Long enough for the keys of a name or an e-mail address at the pace below.
const kTypingPauseMs = 3500;
const kKeyDelayMs = 25;
const kTapStep = /^\s*tap\s+(\d+)\s+(\d+)\s*$/;
const kTouchMarker = '__touch_';
// After a marker: the touch itself and the app's frame that takes it.
const kTapPauseMs = 400;
const kTapHoldMs = 60;

// The browser's copy of a flow and the typing it leaves to the test.
export function webVariant(flowText) {
  const lines = flowText.split('\n');
  const typing = [];
  const touches = [];
  const out = [];
  const touch = (gesture, pauseMs, line) => {
    out.push(`# touched on the phone's screen by the test: ${line.trim()}`);
    out.push(`shot ${kTouchMarker}${touches.length}`);
    out.push(`wait ${pauseMs}`);
    touches.push(gesture);
  };
  // A tap whose next step (after waits and comments) types text is a tap on a text input.
  const typesNext = (from) => {
    for (let j = from; j < lines.length; j++) {
      if (/^\s*(#.*)?$/.test(lines[j]) || /^\s*wait\s/.test(lines[j])) continue;
      return kTypeStep.test(lines[j]);
    }
    return false;
  };
  for (let i = 0; i < lines.length; i++) {
    const tapped = kTapStep.exec(lines[i]);
    if (tapped) {
      touch({ x: Number(tapped[1]), y: Number(tapped[2]), onInput: typesNext(i + 1) }, kTapPauseMs, lines[i]);
      continue;
    }
    const typed = kTypeStep.exec(lines[i]);
    if (!typed) {
      out.push(lines[i]);
      continue;
    }
    const enter = i + 1 < lines.length && kReturnStep.test(lines[i + 1]);
    typing.push({ text: JSON.parse(`"${typed[1]}"`), enter });
    out.push(`# typed on the phone's keyboard by the test: ${lines[i].trim()}`);
    out.push(`wait ${kTypingPauseMs}`);
    if (enter) {
      out.push(`# ${lines[++i].trim()}`);
    }
  }
  return { text: out.join('\n'), typing, touches };
}

export function writeWebVariant(flowPath, outPath) {
  const variant = webVariant(readFileSync(flowPath, 'utf8'));
  writeFileSync(outPath, variant.text);
  return variant;
}

// One finger down and up on the canvas at a point in canvas units.
async function tapCanvas(page, session, point) {
  const [left, top, width, height] = await page.$eval('#canvas', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return [box.left, box.top, box.width, box.height];
  });
  const at = { x: left + (point.x * width) / 640, y: top + (point.y * height) / 960 };
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await new Promise((resolve) => setTimeout(resolve, kTapHoldMs));
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Counts the focus of page input elements (the app's hidden input), from before the page's scripts.
const kWatchFocus = `
  window.__soggiornoFocus = 0;
  document.addEventListener('focusin', (event) => {
    const tag = event.target && event.target.tagName;
    if (tag === 'INPUT' || tag === 'TEXTAREA') window.__soggiornoFocus++;
  }, true);
  // What has the page's focus at the end of each touch, still inside the touch's own event (after the
  // canvas's handlers: this one listens where the event bubbles to last). A phone raises its keyboard
  // only for a focus given there.
  window.__soggiornoFocusInTouch = [];
  document.addEventListener('touchend', () => {
    const focused = document.activeElement;
    window.__soggiornoFocusInTouch.push(focused && focused.id ? focused.id : '');
  }, { passive: true });
`;

// A fixed local day for the page's clock when the native run happened on another one (a run
// across midnight): the time of day goes on, the date is the native run's.
export function clockShim(dayOffsetMs) {
  if (!dayOffsetMs) return '';
  return `(() => {
    const Real = Date, offset = ${dayOffsetMs};
    const realNow = Real.now.bind(Real);
    class Shifted extends Real {
      constructor(...args) { args.length ? super(...args) : super(realNow() + offset); }
      static now() { return realNow() + offset; }
    }
    globalThis.Date = Shifted;
  })();`;
}

function decodeShot(line) {
  const found = /^SHOT (\S+) data:image\/png;base64,(\S+)\s*$/.exec(line);
  return found ? { name: found[1], png: Buffer.from(found[2], 'base64') } : null;
}

export async function runFlow({ page, origin, name, typing = [], touches = [], timeoutMs = 120000, dayOffsetMs = 0, device,
  onLine }) {
  const lines = [];
  const shots = [];
  const result = { name, passed: false, verdict: '', lines, shots, errors: [], opened: [] };
  let settle;
  const done = new Promise((resolve) => { settle = resolve; });
  const session = await page.createCDPSession();
  let touching = Promise.resolve();
  page.on('console', (message) => {
    const text = message.text();
    const shot = decodeShot(text);
    if (shot && shot.name.startsWith(kTouchMarker)) {
      const gesture = touches[Number(shot.name.slice(kTouchMarker.length))];
      if (gesture) {
        touching = touching.then(() => tapCanvas(page, session, gesture)).catch((error) => {
          lines.push(`(a touch failed: ${error})`);
        });
        lines.push(`(the test touched ${gesture.x} ${gesture.y})`);
      }
      return;
    }
    if (shot) {
      shots.push(shot);
      lines.push(`SHOT ${shot.name} (${shot.png.length} bytes)`);
    } else {
      lines.push(text);
    }
    if (onLine) onLine(text);
    if (text === 'SCRIPT PASSED' || text.startsWith('SCRIPT FAILED')) settle(text);
  });
  page.on('pageerror', (error) => { result.errors.push(String(error)); lines.push(`page error: ${error}`); });
  await page.evaluateOnNewDocument(kWatchFocus + clockShim(dayOffsetMs));
  // The app opens addresses (the reservation area, a video) in a new tab. A hidden tab gets no
  // animation frames, so the test notes the address, closes that tab and comes back to the app,
  // as a user would.
  const opened = async (target) => {
    if (target.type() !== 'page' || target.opener() !== page.target()) return;
    lines.push(`(the app opened ${target.url()} in a new tab)`);
    result.opened.push(target.url());
    const tab = await target.page().catch(() => null);
    if (tab) await tab.close().catch(() => {});
    await page.bringToFront().catch(() => {});
  };
  page.browserContext().on('targetcreated', opened);

  let typist = Promise.resolve();
  let stopTyping = false;
  if (typing.length) {
    typist = (async () => {
      let seen = 0;
      for (const entry of typing) {
        while (!stopTyping) {
          const count = await page.evaluate(() => window.__soggiornoFocus || 0).catch(() => seen);
          if (count > seen) { seen = count; break; }
          await new Promise((resolve) => setTimeout(resolve, 40));
        }
        if (stopTyping) return;
        await page.keyboard.type(entry.text, { delay: kKeyDelayMs });
        if (entry.enter) await page.keyboard.press('Enter');
        lines.push(`(the test typed ${JSON.stringify(entry.text)}${entry.enter ? ' and Enter' : ''})`);
      }
    })();
  }

  const timer = setTimeout(() => settle(`SCRIPT FAILED: no verdict in ${timeoutMs} ms`), timeoutMs);
  const query = `script=${encodeURIComponent(name)}${device ? `&device=${encodeURIComponent(device)}` : ''}`;
  await page.goto(`${origin}/app/?${query}`, { waitUntil: 'domcontentloaded' });
  result.verdict = await done;
  clearTimeout(timer);
  stopTyping = true;
  await typist.catch(() => {});
  await touching;
  await session.detach().catch(() => {});
  page.browserContext().off('targetcreated', opened);
  result.focusInTouch = await page.evaluate(() => window.__soggiornoFocusInTouch || []).catch(() => []);
  result.passed = result.verdict === 'SCRIPT PASSED';
  return result;
}
