// What the web tests' and the benchmark's static hosts share: the file that a request's path names inside a site's
// folder (never one outside it, whatever the path's "..", and never a folder), the content type that a static host
// gives it, and how Chromium is started headless for them.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.woff2': 'font/woff2', '.ttf': 'font/ttf', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

// The file of the folder root that name (a decoded URL path, "/" or "" for the index) names, or null.
function siteFile(root, name) {
  const file = path.join(root, name === '' || name.endsWith('/') ? name + 'index.html' : name);
  const inside = path.relative(root, file);
  if (inside === '' || inside === '..' || inside.startsWith('..' + path.sep) || path.isAbsolute(inside)) return null;
  return fs.existsSync(file) && fs.statSync(file).isFile() ? file : null;
}

function contentType(file) {
  return contentTypes[path.extname(file)] || 'application/octet-stream';
}

// Nothing of the browser's own (updates, sync, the first run's pages) runs beside the page.
const chromiumArguments = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                           '--disable-component-update', '--disable-sync'];

module.exports = { siteFile, contentType, chromiumArguments };
