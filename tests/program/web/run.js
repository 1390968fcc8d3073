// Runs the whole-program suite's test program in headless Chromium: the site's page with the test program in the
// program's place, its GoogleTest output streamed to this process's, and its exit status taken as this process's.
// The page asks this host for what only the browser can do (tests/program/web/harness.js): a player's clicks and
// keys as the browser's own input, a screenshot, the fonts that drew an element, and a run in a page of its own.
//
//   node run.js PROGRAM.js [GoogleTest options]
// with KVIRBEL_SITE (the built site), KVIRBEL_CHROMIUM (the browser) and NODE_PATH (playwright-core) set.
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { decodePng } = require(path.join(__dirname, '..', '..', 'web', 'png'));
const { siteFile, contentType } = require(path.join(__dirname, '..', '..', 'web', 'host'));

const [programScript, ...testArguments] = process.argv.slice(2);
const site = process.env.KVIRBEL_SITE;
const origin = 'http://kvirbel.test/';
// A run in a page of its own that takes longer than this has hung.
const runLimitMs = 120000;

// A screenshot's pixels, three bytes each, as base64 text for the page.
function pixelsOf(png) {
  const { width, height, pixel } = decodePng(png);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const colour = pixel(x, y);
      rgb.writeUIntBE(colour, (y * width + x) * 3, 3);
    }
  return { width, height, rgb: rgb.toString('base64') };
}

// The site's files, with the test program's script and WebAssembly in place of the program's.
function serve(context) {
  const programFolder = path.dirname(programScript);
  const programName = path.basename(programScript, '.js');
  return context.route(origin + '**', (route) => {
    const wanted = decodeURIComponent(new URL(route.request().url()).pathname.slice(1)) || 'index.html';
    let file = siteFile(site, wanted);
    if (wanted === 'kvirbel.js') file = programScript;
    else if (wanted === programName + '.wasm') file = path.join(programFolder, wanted);
    if (!file || !fs.existsSync(file)) return route.fulfill({ status: 404 });
    return route.fulfill({ path: file, contentType: contentType(file) });
  });
}

// One page of the test program with the given arguments: it ends with the program's status, or with a failure
// when the page breaks or the run hangs. Out and Err take the program's lines.
async function runPage(context, args, out, err) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  let finish;
  const ended = new Promise((resolve) => { finish = resolve; });
  let done = false;
  const end = (status) => {
    if (done) return;
    done = true;
    finish(status);
  };

  const pointer = async ({ do: what, x, y }) => {
    if (what === 'click') await page.mouse.click(x, y);
    else if (what === 'double') await page.mouse.dblclick(x, y);
    else {
      await page.mouse.move(x, y);
      if (what === 'down') await page.mouse.down();
      else await page.mouse.up();
    }
  };
  const requests = {
    click: pointer, double: pointer, down: pointer, up: pointer,
    // A press on a title bar, moved by so much, and let go.
    drag: async ({ x, y, dx, dy }) => {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.mouse.move(x + dx, y + dy, { steps: 4 });
      await page.mouse.up();
    },
    // The browser acknowledges a key once the page has taken its press, and presses the focused button for Enter
    // and Space in a task of its own that follows: the key is given once that task has run too.
    key: async ({ key }) => {
      await page.keyboard.press(key);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    },
    // The actions were aimed when they were given; the page takes each in a task of its own, in their order.
    together: async ({ actions }) => {
      for (const action of actions) await requests[action.do](action);
    },
    wait: ({ ms }) => new Promise((resolve) => setTimeout(resolve, ms)),
    screenshot: async ({ x, y, width, height }) =>
      pixelsOf(await page.screenshot({ clip: { x, y, width, height }, animations: 'disabled', caret: 'hide' })),
    fonts: async ({ selector }) => {
      const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
      const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
      const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
      return fonts.map((font) => font.familyName);
    },
    child: async ({ test }) => {
      let stderr = '';
      const status = await runPage(context, [`--gtest_filter=${test}`, '--kvirbel_run_page'],
                                   () => {}, (line) => { stderr += line + '\n'; });
      return { status, stderr };
    },
    exit: ({ status }) => { setTimeout(() => end(status), 0); return null; },
  };
  await page.exposeFunction('kvirbelHost', (request) => {
    if (done) return new Promise(() => {});
    return requests[request.do](request);
  });
  await page.addInitScript((args) => {
    window.Module = {
      arguments: args,
      print: (line) => console.log('\u0001' + line),
      printErr: (line) => console.log('\u0002' + line),
    };
  }, args);
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('\u0001')) out(text.slice(1));
    else if (text.startsWith('\u0002')) err(text.slice(1));
  });
  page.on('pageerror', (error) => {
    // The end of the program, thrown through the page's frames, is no fault.
    if (done || /ExitStatus|Program terminated with exit/.test(String(error))) return;
    err('the page broke: ' + (error.stack || error));
    end(1);
  });
  page.on('crash', () => { err('the page crashed'); end(1); });
  // A run's own page has a time limit of its own; the whole program's, that of the test that runs this host.
  const timer = args.includes('--kvirbel_run_page')
    ? setTimeout(() => { err(`the run's page took longer than ${runLimitMs / 1000} s`); end(1); }, runLimitMs)
    : null;
  await page.goto(origin + 'index.html');
  const status = await ended;
  if (timer) clearTimeout(timer);
  // The lines that the page printed last reach this host before the page goes.
  await new Promise((resolve) => setTimeout(resolve, 50));
  await page.close();
  return status;
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.KVIRBEL_CHROMIUM,
    args: ['--no-sandbox', '--font-render-hinting=none'],
  });
  // The designed screen, whole, at one device pixel to a page pixel.
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1,
                                             serviceWorkers: 'block' });
  await serve(context);
  const status = await runPage(context, testArguments, (line) => console.log(line), (line) => console.error(line));
  await browser.close();
  process.exit(status);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
