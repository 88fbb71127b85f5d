// The start in the browser: an answer that comes in between animation frames completes there and then, as
// natively, so the request its completion makes goes out before the next frame rather than inside it.
// Checked on the start's own chain: the connectivity check's answer asks for the style, the style's answer
// for the labels. And the page's cover of the splash stays, and the canvas hidden, until the app has drawn. What
// the start waited for before the program ran goes on while it downloads: compiling its code, opening the
// photo cache's storage. And making the renderer costs the page as little as it can: one drawing buffer, and
// shaders compiled as the app first draws with them.
import { phonePage } from './chromium.mjs';
import { runChecks } from './checks.mjs';

// In the page before its scripts: which requests were sent inside an animation frame's callback, and how
// many frames had begun by then and by each answer.
const kProbe = `(() => {
  const P = window.__start = { frames: 0, inFrame: false, events: [], draws: 0, early: [], code: [], storage: [] };
  // How the program's code is compiled, and whether its script had arrived by then.
  const arrived = () => performance.getEntriesByType('resource').some((e) => e.name.endsWith('/soggiorno.js'));
  for (const name of ['compileStreaming', 'compile', 'instantiateStreaming', 'instantiate']) {
    const real = WebAssembly[name];
    if (!real) continue;
    WebAssembly[name] = function (source, ...rest) {
      const made = source instanceof WebAssembly.Module;
      if (!made) P.code.push({ name, scriptArrived: arrived() });
      return real.call(this, source, ...rest);
    };
  }
  // Which storages the start opens, and whether the program's script had run by then.
  const open = indexedDB.open.bind(indexedDB);
  indexedDB.open = (name, ...rest) => {
    P.storage.push({ name, scriptRan: typeof window.IDBFS !== 'undefined' });
    return open(name, ...rest);
  };
  for (const name of ['drawArrays', 'drawElements']) {
    const real = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...args) { P.draws++; return real.apply(this, args); };
  }
  // What making the renderer costs the page before the app's frames: the canvas's sizes on the way (each one
  // makes the browser allocate the drawing buffer again) and the shaders compiled, each one waited for.
  P.sizes = []; P.compiledBeforeFrames = 0; P.missingFonts = [];
  // Font files the engine looks for and does not find, in the page's file system, as it starts.
  const watched = new WeakSet();
  let app;
  Object.defineProperty(window, 'Module', { configurable: true, get: () => app, set(value) {
    app = value;
    if (!value || watched.has(value)) return;
    watched.add(value);
    (value.preRun = value.preRun || []).push(() => {
      const lookup = FS.lookupPath;
      FS.lookupPath = function (path, ...rest) {
        try {
          return lookup.call(this, path, ...rest);
        } catch (error) {
          if (P.draws === 0 && /[.](ttf|otf)$/.test(path)) P.missingFonts.push(path);
          throw error;
        }
      };
    });
  } });
  for (const prop of ['width', 'height']) {
    const real = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, prop);
    Object.defineProperty(HTMLCanvasElement.prototype, prop, { get: real.get, configurable: true, set(value) {
      if (this.id === 'canvas' && P.draws === 0) P.sizes.push(prop + ' ' + value);
      real.set.call(this, value);
    } });
  }
  // Every drawing context asked for: on which canvas, with what, and the one given.
  P.contexts = [];
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
    const made = getContext.call(this, kind, attributes);
    if (/webgl/.test(kind)) P.contexts.push({ canvas: this.id, attributes: attributes || {}, made });
    return made;
  };
  P.drawingContexts = () => {
    const made = [...new Set(P.contexts.map((c) => c.made))];
    const got = made.length === 1 && made[0] ? made[0].getContextAttributes() : {};
    return { count: made.length, canvases: [...new Set(P.contexts.map((c) => c.canvas || 'another'))],
      differing: P.contexts.flatMap((c) => ['alpha', 'depth', 'stencil', 'antialias']
        .filter((key) => key in c.attributes && c.attributes[key] !== got[key]).map((key) => key)) };
  };
  const compile = WebGLRenderingContext.prototype.compileShader;
  WebGLRenderingContext.prototype.compileShader = function (shader) {
    if (P.draws === 0 && !P.inFrame) P.compiledBeforeFrames++;
    return compile.call(this, shader);
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    P.frames++; P.inFrame = true;
    // What the page shows in a frame before the app's first: its cover, not the canvas.
    const canvas = document.getElementById('canvas'), cover = document.getElementById('loading');
    if (P.draws === 0 && canvas && getComputedStyle(canvas).visibility !== 'hidden') P.early.push('canvas shown');
    if (P.draws === 0 && cover && (cover.hidden || cover.classList.contains('done'))) P.early.push('cover gone');
    try { callback(stamp); } finally { P.inFrame = false; }
  });
  const openXhr = XMLHttpRequest.prototype.open, send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.open = function (method, url, ...rest) { this.__url = String(url); return openXhr.call(this, method, url, ...rest); };
  XMLHttpRequest.prototype.send = function (...args) {
    const url = this.__url;
    P.events.push({ kind: 'send', url, frames: P.frames, inFrame: P.inFrame });
    // Before the engine's own handler (which it sets as onload after this), so the answer is logged first.
    this.addEventListener('readystatechange', () => {
      if (this.readyState === 4) P.events.push({ kind: 'answer', url, frames: P.frames, inFrame: P.inFrame });
    });
    return send.apply(this, args);
  };
})();`;

export async function checkStartup(setup) {
  return runChecks('start', setup, async (add, service, browser) => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context);
    await page.evaluateOnNewDocument(kProbe);
    await page.goto(`${service.origin}/app/`, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.__start.events.some((e) => e.kind === 'answer' && /contLabelXml/.test(e.url)),
      { timeout: 60000, polling: 50 });
    await page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 10000, polling: 50 });
    const { events, early, code, storage, sizes, compiledBeforeFrames, missingFonts } =
      await page.evaluate(() => window.__start);
    const contexts = await page.evaluate(() => window.__start.drawingContexts());
    const shown = await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).visibility);
    await context.close();
    add('until the first frame the page shows its cover, not the canvas; then the canvas', early.length === 0 &&
      shown === 'visible', early.length ? [...new Set(early)].join(', ') + ' before the first frame' : `canvas ${shown}`);
    add('the code is compiled as it downloads, asked for before the program\'s script has arrived, and once',
      code.length === 1 && !code[0].scriptArrived && /^compile/.test(code[0].name),
      code.map((c) => `${c.name}${c.scriptArrived ? ' after' : ' before'} the script arrived`).join(', ') || 'no compile seen');
    add('the start opens one storage, the photo cache\'s, while the program downloads',
      storage.length === 1 && storage[0].name === '/soggiorno-temp' && !storage[0].scriptRan,
      storage.map((s) => `${s.name} ${s.scriptRan ? 'after' : 'before'} the script ran`).join(', ') || 'none opened');
    add('the page makes one drawing context, on the app\'s canvas, with what the engine asks for',
      contexts.count === 1 && contexts.canvases.join() === 'canvas' && contexts.differing.length === 0,
      `${contexts.count} made, on ${contexts.canvases.join(' and ')}` +
        (contexts.differing.length ? `; asked otherwise: ${contexts.differing.join(', ')}` : ''));
    add('the renderer is made on the canvas as it is: never emptied and sized again',
      !sizes.some((size) => / 0$/.test(size)) && sizes.length <= 4, sizes.join(', '));
    add('no shader is compiled before the app\'s frames: each one as the app first draws with it',
      compiledBeforeFrames === 0, `${compiledBeforeFrames} compiled before the first frame`);
    add('the start looks for no font file it does not have', missingFonts.length === 0,
      `${missingFonts.length} looked for in vain${missingFonts.length ? `, e.g. ${missingFonts[0]}` : ''}`);
    const path = (url) => new URL(url, service.origin).pathname;
    const variants = events.filter((e) => e.kind === 'send' && /@2[.]png$/.test(path(e.url)));
    add('the "@2" pictures the first frame asks for are asked for once it is shown, not inside the next frame',
      variants.length > 0 && variants.every((e) => !e.inFrame),
      `${variants.length} asked for, ${variants.filter((e) => e.inFrame).length} of them inside a frame`);
    const first = (kind, pattern) => events.find((e) => e.kind === kind && pattern.test(path(e.url)));
    for (const [asked, after, what] of [
      [/^\/webservice\/mobileCssChange/, /^\/$/, "the style is asked for as the connectivity check's answer comes in"],
      [/^\/webservice\/contLabelXml/, /^\/webservice\/mobileCssChange/, "the labels are asked for as the style's answer comes in"]]) {
      const answer = first('answer', after);
      const sent = first('send', asked);
      const passed = !!answer && !!sent && !sent.inFrame && sent.frames === answer.frames;
      add(`${what}, not in the next frame`, passed,
        sent && answer ? `sent ${sent.inFrame ? 'inside' : 'outside'} a frame, ${sent.frames - answer.frames} frames after that answer`
          : `requests seen: ${events.map((e) => `${e.kind} ${path(e.url)}`).join(', ')}`);
    }
  });
}
