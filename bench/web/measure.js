// The web row of bench/run: first visits of the program's site and of the floor page in headless Chromium, one on
// each line that bench/run writes to this script's input ("kvirbel-web" or "web-floor"), each answered with one
// line of JSON. Every visit is a new browser context, with nothing cached and no service worker: a first visit.
//
//   node measure.js     with KVIRBEL_SITE (build-web/site), KVIRBEL_FLOOR (build-web/floor), KVIRBEL_CHROMIUM (the
//                       browser) and NODE_PATH (the folder of playwright-core) set
//
// The sites are served as a static host serves them: each file compressed with gzip at its best level (-9) where a
// host compresses that kind of file (text, scripts, WebAssembly, the manifest), PNG and WOFF2 as they are, with an
// ETag and a cache lifetime of ten minutes, as GitHub Pages sends them. What a visit loads is every byte of the
// bodies the server sends it, the service worker's own fetches included, until the worker is in place.
//
// A visit is timed from the start of the navigation (the page's time origin) to the last paint of the screen it
// shows before the screen stays unchanged for the settling time: the render times that Chromium's element timing
// reports for every picture and every element with text, marked by a script that runs before the page's own. On
// the program's site the visit then answers the questions: each answer is a click on "Igen" as playwright gives it
// (the pointer moved there, pressed and released), and for each the program's own work (the time inside the
// program's handlers for the events of that click, by performance.now) and whether the next question is on the page
// by the first animation frame after the click.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const readline = require('node:readline');
const zlib = require('node:zlib');
const crypto = require('node:crypto');
const { chromium } = require('playwright-core');
const { siteFile, contentType, chromiumArguments } = require(path.join(__dirname, '..', '..', 'tests', 'web', 'host.js'));

const roots = { 'kvirbel-web': path.resolve(process.env.KVIRBEL_SITE),
                'web-floor': path.resolve(process.env.KVIRBEL_FLOOR) };
const settleMs = Number(process.env.KVIRBEL_SETTLE_MS || 300);
// The kinds of file that hosts compress; the others are compressed already.
const compressed = new Set(['.html', '.js', '.wasm', '.css', '.webmanifest', '.json', '']);

// Each visit has a folder of its own on the server, /visit-N/, so that the bytes it is sent are counted apart
// even when its service worker fetches after the next visit began.
const sent = new Map();
const bodies = new Map();
function body(file) {
  let kept = bodies.get(file);
  if (!kept) {
    const plain = fs.readFileSync(file);
    const gzip = compressed.has(path.extname(file)) ? zlib.gzipSync(plain, { level: 9 }) : null;
    kept = { plain, gzip, etag: '"' + crypto.createHash('sha1').update(plain).digest('hex').slice(0, 16) + '"' };
    bodies.set(file, kept);
  }
  return kept;
}

const server = http.createServer((request, response) => {
  const match = /^\/visit-(\d+)\/(kvirbel-web|web-floor)\/(.*)$/.exec(new URL(request.url, 'http://x').pathname);
  if (!match) {
    response.writeHead(404).end();
    return;
  }
  const [, visit, kind, rest] = match;
  const root = roots[kind];
  const name = decodeURIComponent(rest) || 'index.html';
  const file = siteFile(root, name);
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  const kept = body(file);
  const headers = { 'Content-Type': contentType(file), 'ETag': kept.etag,
                    'Cache-Control': 'max-age=600',
                    // Isolated, so that performance.now() in the page counts in microseconds rather than in the
                    // tenths of a millisecond that Chromium rounds to otherwise.
                    'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
  if (request.headers['if-none-match'] === kept.etag) {
    response.writeHead(304, headers).end();
    return;
  }
  const gzip = kept.gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
  const out = gzip ? kept.gzip : kept.plain;
  if (gzip) headers['Content-Encoding'] = 'gzip';
  headers['Content-Length'] = out.length;
  response.writeHead(200, headers);
  response.end(out);
  const counted = sent.get(visit) || { bytes: 0, files: {} };
  counted.bytes += out.length;
  counted.files[name] = (counted.files[name] || 0) + out.length;
  sent.set(visit, counted);
});

// Before the page's own scripts: every picture and every element with text of its own is marked for element
// timing as it is added, and the render times are kept.
function watchPaints() {
  window.kvirbelBench = { paints: [], focusMs: 0 };
  // The time inside focus(), which brings the page's style and layout up to date at once: told apart in each
  // answer's work, since it is the browser's work for the frame done early.
  const focus = HTMLElement.prototype.focus;
  HTMLElement.prototype.focus = function (...args) {
    const start = performance.now();
    try {
      return focus.apply(this, args);
    } finally {
      window.kvirbelBench.focusMs += performance.now() - start;
    }
  };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      window.kvirbelBench.paints.push({ name: entry.identifier, at: entry.renderTime || entry.loadTime });
  }).observe({ type: 'element', buffered: true });
  const mark = (node) => {
    if (node.nodeType === Node.TEXT_NODE) node = node.parentElement;
    if (!node || node.nodeType !== Node.ELEMENT_NODE) return;
    const texts = [...node.childNodes].some((child) => child.nodeType === Node.TEXT_NODE && child.data.trim());
    if ((node.tagName === 'IMG' || texts) && !node.hasAttribute('elementtiming'))
      node.setAttribute('elementtiming', node.tagName === 'IMG' ? 'picture' : node.textContent.trim().slice(0, 40));
    for (const child of node.children) mark(child);
  };
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === 'characterData') mark(record.target);
      for (const added of record.addedNodes) mark(added);
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

let browser;
let visits = 0;

async function visit(kind) {
  const number = ++visits;
  const address = `http://127.0.0.1:${server.address().port}/visit-${number}/${kind}/`;
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const result = { label: kind, ok: false };
  try {
    await context.addInitScript(watchPaints);
    const page = await context.newPage();
    const failures = [];
    page.on('pageerror', (error) => failures.push(String(error)));
    await page.goto(address);
    // The screen is up: the main window's button and every picture decoded; then it settles.
    await page.locator('button', { hasText: 'Készen állok!' }).first().waitFor({ timeout: 20000 });
    await page.waitForFunction(() => [...document.images].every((image) => !image.src || image.complete),
                               null, { timeout: 20000 });
    let count = -1;
    for (;;) {
      const now = await page.evaluate(() => window.kvirbelBench.paints.length);
      if (now === count) break;
      count = now;
      await page.waitForTimeout(settleMs);
    }
    const timing = await page.evaluate(() => {
      const paints = window.kvirbelBench.paints;
      const resource = (ending) => {
        const entry = performance.getEntriesByType('resource').find((each) => each.name.endsWith(ending));
        return entry ? entry.responseEnd : null;
      };
      const fcp = performance.getEntriesByName('first-contentful-paint')[0];
      return {
        drawn_ms: Math.max(...paints.map((paint) => paint.at)),
        first_paint_ms: fcp ? fcp.startTime : null,
        picture_ms: Math.max(...paints.filter((paint) => paint.name === 'picture').map((paint) => paint.at)),
        paints: paints.length,
        html_ms: performance.getEntriesByType('navigation')[0].responseEnd,
        script_ms: resource('kvirbel.js') || resource('floor.js'),
        wasm_ms: resource('kvirbel.wasm') || resource('floor.wasm'),
        background_ms: resource('background.png'),
        fonts_ms: Math.max(0, ...performance.getEntriesByType('resource')
          .filter((each) => each.name.endsWith('.woff2')).map((each) => each.responseEnd)),
        isolated: crossOriginIsolated,
      };
    });
    Object.assign(result, timing);
    if (kind === 'kvirbel-web') {
      // Everything the first visit loads: until the service worker has kept the site.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForTimeout(200);
      const counted = sent.get(String(number)) || { bytes: 0, files: {} };
      result.loaded_bytes = counted.bytes;
      result.loaded_files = counted.files;
      result.answers = await answers(page);
    } else {
      const counted = sent.get(String(number)) || { bytes: 0, files: {} };
      result.loaded_bytes = counted.bytes;
    }
    result.failures = failures;
    result.ok = failures.length === 0 && Number.isFinite(result.drawn_ms);
  } catch (error) {
    result.error = String(error).split('\n')[0];
  } finally {
    await context.close();
    sent.delete(String(number));
    // The browser goes on ending the visit's page after it says it is closed: that work is let to end here rather
    // than fall on the next program that bench/run measures on the same cores.
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  return result;
}

// The questions answered by clicks on "Igen", each timed in the page; a bonus window that an answer brings up is
// closed before the next answer, untimed.
async function answers(page) {
  await page.evaluate(() => {
    const program = Module.pageEvent;
    window.kvirbelAnswer = null;
    Module.pageEvent = function (...args) {
      const start = performance.now();
      try {
        return program.apply(this, args);
      } finally {
        const spent = performance.now() - start;
        if (window.kvirbelAnswer && !window.kvirbelAnswer.frame) {
          window.kvirbelAnswer.work_ms += spent;
          window.kvirbelAnswer.events.push(args[1]);
        }
      }
    };
  });
  const main = page.locator('.window').filter({ has: page.locator('.title .caption', { hasText: /^Kvirbel$/ }) });
  const question = main.locator('.label:visible').first();
  await main.getByRole('button', { name: 'Készen állok!' }).click();
  await main.getByRole('button', { name: 'Igen' }).waitFor();
  const yes = main.getByRole('button', { name: 'Igen' });
  const bonus = page.locator('.window').filter({ has: page.locator('.title .caption', { hasText: /^BONUS!$/ }) });
  const times = [];
  for (;;) {
    if (!(await yes.isVisible())) break;
    const before = await question.textContent();
    // The label of the question, its text before the click; in the first frame after the click the page is
    // looked at again.
    await page.evaluate((before) => {
      const label = [...document.querySelectorAll('.window .label')].find((each) => each.textContent === before);
      window.kvirbelAnswer = { work_ms: 0, events: [], frame: null, focus_ms: 0 };
      window.kvirbelBench.focusMs = 0;
      window.addEventListener('click', () => {
        window.kvirbelAnswer.clicked = performance.now();
        requestAnimationFrame(() => {
          window.kvirbelAnswer.focus_ms = window.kvirbelBench.focusMs;
          const shown = label && label.isConnected && label.offsetParent !== null ? label.textContent : null;
          window.kvirbelAnswer.frame = { next: shown !== null && shown !== before, at: performance.now() };
        });
      }, { capture: true, once: true });
    }, before);
    await yes.click();
    const answer = await page.waitForFunction(() => window.kvirbelAnswer.frame && window.kvirbelAnswer);
    const figures = await answer.jsonValue();
    // The answer that ends the questions brings up the result, not a question: it is not one of the answers here.
    const resultUp = await page.locator('.window .title .caption', { hasText: /^Eredmény$/ }).isVisible();
    if (!resultUp) times.push({ work_ms: figures.work_ms, focus_ms: figures.focus_ms,
                                next_in_first_frame: figures.frame.next, events: figures.events.length });
    if (await bonus.isVisible()) {
      await bonus.getByRole('button', { name: 'Ez kimaradt!' }).click();
      await bonus.waitFor({ state: 'hidden' });
    }
    if (resultUp) break;
  }
  return times;
}

(async () => {
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  browser = await chromium.launch({
    executablePath: process.env.KVIRBEL_CHROMIUM,
    args: chromiumArguments,
  });
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const kind = line.trim();
    if (!kind) continue;
    const result = roots[kind] ? await visit(kind) : { label: kind, ok: false, error: 'no such page' };
    process.stdout.write(JSON.stringify(result) + '\n');
  }
  await browser.close();
  server.close();
})().catch((error) => {
  process.stderr.write(String(error.stack || error) + '\n');
  process.exit(1);
});
