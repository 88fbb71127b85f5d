// The demo service with the web build at /app/: started on a free loopback port, the port read
// from its one start-up line.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

export async function startService({ program, webDir, scriptsDir, today, log = false }) {
  const work = mkdtempSync(join(tmpdir(), 'soggiorno-web-service-'));
  const args = ['--port', '0', '--db', join(work, 'demo.sqlite'), '--web', webDir];
  if (scriptsDir) args.push('--scripts', scriptsDir);
  if (today) args.push('--today', today);
  if (log) args.push('--log');
  const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const lines = createInterface({ input: child.stdout });
  const origin = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('soggiorno-service did not start in 30 s')), 30000);
    lines.once('line', (line) => {
      clearTimeout(timer);
      const found = /listening on (http:\/\/[^\s]+)/.exec(line);
      found ? resolve(found[1]) : reject(new Error(`soggiorno-service said: ${line}`));
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`soggiorno-service exited with ${code}: ${errors.trim()}`));
    });
  });
  if (log) lines.on('line', (line) => process.stdout.write(`  service: ${line}\n`));
  return {
    origin,
    async stop() {
      if (child.exitCode === null) {
        const ended = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await ended;
      }
      rmSync(work, { recursive: true, force: true });
    },
  };
}
