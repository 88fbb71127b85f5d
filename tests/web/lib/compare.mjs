// The same flow natively (headless, software renderer, virtual time) and in the browser (WebGL,
// real time): the shots of one name compared pixel by pixel at the web shot's size.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';

// Per pixel: a YIQ distance above 0.2 of the largest counts as different. It lets through what
// the two renderers do differently on purpose (the browser scales glyphs and the "@2" pictures with
// the GPU's linear filter, the native run with SDL's software scaler, so edges and anti-aliasing
// differ by a few levels) but not a missing or moved object, a wrong colour or another text.
export const kPixelThreshold = 0.2;
// Per shot: at most this share of the pixels may differ. On these screens the two renderers
// differ in 0.02-0.04 % of the pixels (edges of scaled glyphs and pictures); a screen whose
// Japanese labels were not drawn differed in 1.6 %, one moved row of text is about as much.
export const kMaxDifferentShare = 0.005;

// The phone of the browser tests as the native app sees it: the same device, the same day, and the
// browser's device scale (390 CSS pixels at ratio 3 over 640 canvas units), so that both choose
// the same pictures and both shots are 1170 x 1755.
export const kDevice = 'web/Android/14';
export const kScale = (390 * 3) / 640;

// The faces the web build ships (cmake/web-app.cmake: DejaVu Sans and Sans Bold cut down, IPA P Gothic for
// Japanese), in the folders where Debian puts them. Natively fontconfig would prefer Noto Sans CJK JP for
// Japanese where it is installed: a face the browser does not get (it would be several megabytes more), so the
// native run of these tests sees only the web build's faces, and the comparison is of how each draws them.
const kWebFaceFolders = [
  ['/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'],
  ['/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf', '/usr/share/fonts/truetype/ipafont-gothic/ipagp.ttf'],
];

function webFacesConfig(folder) {
  const dirs = kWebFaceFolders.map((candidates) => {
    const found = candidates.find((path) => existsSync(path));
    if (!found) throw new Error(`none of ${candidates.join(', ')} is installed (scripts/install-deps --web)`);
    return dirname(found);
  });
  const file = join(folder, 'web-faces.conf');
  writeFileSync(file, ['<?xml version="1.0"?>', '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">', '<fontconfig>',
    ...dirs.map((dir) => `  <dir>${dir}</dir>`), `  <cachedir>${join(folder, 'fontconfig')}</cachedir>`,
    '  <include ignore_missing="yes">/etc/fonts/conf.d</include>', '</fontconfig>', ''].join('\n'));
  return file;
}

export function runNative({ program, flow, shotsDir, tempDir, today }) {
  mkdirSync(shotsDir, { recursive: true });
  mkdirSync(tempDir, { recursive: true });
  const env = { ...process.env, FONTCONFIG_FILE: webFacesConfig(tempDir) };
  execFileSync(program, ['--headless', '--scale', String(kScale), '--device', kDevice, '--today', today,
    '--script', flow, '--shots', shotsDir, '--temp', tempDir], { stdio: ['ignore', 'ignore', 'pipe'], timeout: 180000, env });
  return readdirSync(shotsDir).filter((file) => file.endsWith('.png')).map((file) => file.slice(0, -4));
}

// Opaque RGBA at the given size (a no-op when it is already that size).
function sized(pngPath, size) {
  const png = execFileSync('convert', [pngPath, '-alpha', 'off', '-filter', 'Triangle', '-resize', `${size}!`,
    'PNG32:-'], { maxBuffer: 256 * 1024 * 1024 });
  return PNG.sync.read(png);
}

export function compareShots(nativePath, webPath, diffPath) {
  const web = PNG.sync.read(readFileSync(webPath));
  const size = `${web.width}x${web.height}`;
  const a = sized(nativePath, size);
  const b = sized(webPath, size);
  const diff = new PNG({ width: a.width, height: a.height });
  const different = pixelmatch(a.data, b.data, diff.data, a.width, a.height,
    { threshold: kPixelThreshold, includeAA: false });
  if (diffPath) {
    mkdirSync(join(diffPath, '..'), { recursive: true });
    execFileSync('convert', ['PNG32:-', diffPath], { input: PNG.sync.write(diff) });
  }
  const share = different / (a.width * a.height);
  return { different, share, passed: share <= kMaxDifferentShare };
}

export function pngSize(path) {
  const png = PNG.sync.read(readFileSync(path));
  return `${png.width} x ${png.height}`;
}
