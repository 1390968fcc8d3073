// The pixels of the PNG pictures that the web's tests read: Chromium's screenshots and the Linux build's, as
// ImageMagick writes them.
'use strict';

const zlib = require('node:zlib');

// The pixels of a PNG as the browser and ImageMagick write them (8 bits a channel, RGB or RGBA, not interlaced): width,
// height and a function giving the pixel at x, y as 0xRRGGBB.
function decodePng(png) {
  let at = 8;
  let header;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const kind = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), colour: body[9] };
      if (body[8] !== 8 || (header.colour !== 2 && header.colour !== 6) || body[12] !== 0)
        throw new Error('a PNG of another kind than 8-bit RGB or RGBA, not interlaced');
    }
    if (kind === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const channels = header.colour === 6 ? 4 : 3;
  const stride = header.width * channels;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const pixels = Buffer.alloc(stride * header.height);
  for (let y = 0; y < header.height; ++y) {
    const kind = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = left + up - corner;
      const predicted = kind === 1 ? left : kind === 2 ? up : kind === 3 ? (left + up) >> 1
        : kind === 4 ? (Math.abs(p - left) <= Math.abs(p - up) && Math.abs(p - left) <= Math.abs(p - corner) ? left
          : Math.abs(p - up) <= Math.abs(p - corner) ? up : corner) : 0;
      pixels[y * stride + x] = (value + predicted) & 255;
    }
  }
  const pixel = (x, y) => {
    const i = y * stride + x * channels;
    return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
  };
  return { width: header.width, height: header.height, pixel };
}

module.exports = { decodePng };
