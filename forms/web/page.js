// What the page does for the web backend without the program: it hands the page's events to the program, drags
// windows by their title bars, shows the menus' lists and highlights where the program says, turns pictures into
// addresses, and shows the page of the end. It measures no text: the program lays its texts out by the served faces'
// metrics, compiled in. Put before emscripten's own script (--pre-js), so it is part of the module.
Module['kvirbelPage'] = (function () {
  'use strict';

  // Set once a failure has escaped the program: nothing reaches it any more.
  let failed = false;

  // The module's end, by exit() inside one of the program's handlers, reaches the page as a thrown ExitStatus
  // once the program has cleaned up: it is no fault. Anything else that escapes the program (a C++ exception no
  // handler caught, a trap of the WebAssembly) ends it there, as a failure ends the desktop program, and the page
  // says that it has ended; the failure still shows in the browser's console.
  function call(run) {
    try {
      return run();
    } catch (e) {
      if (e && (e.name === 'ExitStatus' || e === 'unwind')) return true;
      failed = true;
      Module['kvirbelPage'].ended();
      throw e;
    }
  }

  function deliver(listener, event) {
    if (failed) return false;
    return call(() => Module['pageEvent'](listener, event.type, event.key || '', !!event.altKey,
                                          !!event.shiftKey, !!event.repeat,
                                          Math.round(event.clientX || 0), Math.round(event.clientY || 0)));
  }

  // The bar whose menu is in use, with an entry highlighted or its list open; the program says which (showMenu).
  let menuInUse = null;
  let lastId = 0;
  const idOf = (element) => element.id || (element.id = 'kvirbel-menu-' + ++lastId);

  // Each maximised window's place and size from before it was maximised, its style's.
  const normalPlaces = new WeakMap();

  // The screen the windows were designed on. A smaller page (a phone's, in either orientation) shows that screen
  // whole, scaled to fit; a larger one gives the windows its own room.
  const designedScreen = { width: 1024, height: 768 };
  function fit() {
    const screen = document.getElementById('screen');
    if (!screen) return;
    const scale = Math.min(1, window.innerWidth / designedScreen.width, window.innerHeight / designedScreen.height);
    screen.classList.toggle('scaled', scale < 1);
    screen.style.transform = scale < 1 ? `scale(${scale})` : '';
    screen.style.left = scale < 1 ? `${Math.max(0, (window.innerWidth - designedScreen.width * scale) / 2)}px` : '';
    screen.style.top = scale < 1 ? `${Math.max(0, (window.innerHeight - designedScreen.height * scale) / 2)}px` : '';
  }

  // Outside a page (a test program of the window layer under node) there is nothing to listen to.
  if (typeof document != 'undefined') {
    fit();
    window.addEventListener('resize', fit);
    // A press anywhere off the bar whose menu is in use closes it, and the press goes on to what it pressed.
    document.addEventListener('pointerdown', (event) => {
      if (menuInUse && !menuInUse.contains(event.target)) menuInUse.dispatchEvent(new CustomEvent('dismiss'));
    }, true);
  }

  return {
    listen(element, listener, kinds) {
      for (const kind of kinds.split(' ')) {
        element.addEventListener(kind, (event) => {
          if (deliver(listener, event)) event.preventDefault();
        });
      }
    },

    pictureUrl(width, height, rgba) {
      const drawing = document.createElement('canvas');
      drawing.width = width;
      drawing.height = height;
      drawing.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      return drawing.toDataURL('image/png');
    },

    // A window follows the pointer that pressed its title bar, by mouse, pen or touch, until it is let go.
    draggable(frame, bar) {
      // A browser moves a finger's press to the nearest element that answers clicks (on a scaled screen, the menu
      // bar under a thin title bar): the title bar answers them too, so the press stays on it.
      bar.addEventListener('click', () => {});
      // A double click off the buttons asks the program to maximise or restore the window.
      bar.addEventListener('dblclick', (event) => {
        if (!event.target.closest('button')) bar.dispatchEvent(new CustomEvent('toggle'));
      });
      bar.addEventListener('pointerdown', (event) => {
        // A maximised window stays where it is, filling the screen.
        if (event.button !== 0 || event.target.closest('button') || frame.classList.contains('maximized')) return;
        const scale = frame.getBoundingClientRect().width / frame.offsetWidth || 1;
        const start = { x: event.clientX, y: event.clientY, left: frame.offsetLeft, top: frame.offsetTop };
        bar.setPointerCapture(event.pointerId);
        const move = (moved) => {
          frame.style.left = Math.round(start.left + (moved.clientX - start.x) / scale) + 'px';
          frame.style.top = Math.round(start.top + (moved.clientY - start.y) / scale) + 'px';
        };
        const end = () => {
          bar.removeEventListener('pointermove', move);
          bar.removeEventListener('pointerup', end);
          bar.removeEventListener('pointercancel', end);
        };
        bar.addEventListener('pointermove', move);
        bar.addEventListener('pointerup', end);
        bar.addEventListener('pointercancel', end);
      });
    },

    // A resizable frame's border follows the pointer that pressed it, by mouse, pen or touch: one edge, or near a
    // corner the two edges that meet there, no smaller than the frame's minimum (its data-min-width and
    // data-min-height), the opposite edges staying where they are. page.css shows the border's strips only on a
    // resizable frame that is not maximised.
    resizable(frame) {
      const cornerReach = 16;
      const edgesAt = (event) => {
        const box = frame.getBoundingClientRect();
        const scale = box.width / frame.offsetWidth || 1;
        const x = (event.clientX - box.left) / scale;
        const y = (event.clientY - box.top) / scale;
        return { left: x < cornerReach, right: x >= frame.offsetWidth - cornerReach, top: y < cornerReach,
                 bottom: y >= frame.offsetHeight - cornerReach };
      };
      for (const side of ['top', 'right', 'bottom', 'left']) {
        const strip = document.createElement('div');
        strip.className = 'edge edge-' + side;
        frame.appendChild(strip);
        // Along a side the strip moves that side only; within the corner's reach the neighbouring side too.
        const edgesOf = (event) => {
          const near = edgesAt(event);
          const horizontal = side === 'top' || side === 'bottom';
          return { left: side === 'left' || (horizontal && near.left), right: side === 'right' || (horizontal && near.right),
                   top: side === 'top' || (!horizontal && near.top), bottom: side === 'bottom' || (!horizontal && near.bottom) };
        };
        strip.addEventListener('pointermove', (event) => {
          if (event.buttons) return;
          const edges = edgesOf(event);
          const diagonal = (edges.left && edges.top) || (edges.right && edges.bottom);
          const antidiagonal = (edges.right && edges.top) || (edges.left && edges.bottom);
          strip.style.cursor = diagonal ? 'nwse-resize' : antidiagonal ? 'nesw-resize' : '';
        });
        strip.addEventListener('pointerdown', (event) => {
          if (event.button !== 0 || frame.classList.contains('maximized')) return;
          const edges = edgesOf(event);
          const scale = frame.getBoundingClientRect().width / frame.offsetWidth || 1;
          const start = { x: event.clientX, y: event.clientY, left: frame.offsetLeft, top: frame.offsetTop,
                          width: frame.offsetWidth, height: frame.offsetHeight };
          const least = { width: Number(frame.dataset.minWidth) || 0, height: Number(frame.dataset.minHeight) || 0 };
          strip.setPointerCapture(event.pointerId);
          const move = (moved) => {
            const dx = Math.round((moved.clientX - start.x) / scale);
            const dy = Math.round((moved.clientY - start.y) / scale);
            // Emscripten's optimizer drops a destructuring declaration here: each is named on its own.
            let left = start.left;
            let top = start.top;
            let width = start.width;
            let height = start.height;
            if (edges.right) width = Math.max(least.width, start.width + dx);
            if (edges.bottom) height = Math.max(least.height, start.height + dy);
            if (edges.left) {
              width = Math.max(least.width, start.width - dx);
              left = start.left + start.width - width;
            }
            if (edges.top) {
              height = Math.max(least.height, start.height - dy);
              top = start.top + start.height - height;
            }
            Object.assign(frame.style, { left: left + 'px', top: top + 'px', width: width + 'px',
                                         height: height + 'px' });
          };
          const end = () => {
            strip.removeEventListener('pointermove', move);
            strip.removeEventListener('pointerup', end);
            strip.removeEventListener('pointercancel', end);
          };
          strip.addEventListener('pointermove', move);
          strip.addEventListener('pointerup', end);
          strip.addEventListener('pointercancel', end);
        });
      }
    },

    // Maximised, a window fills the page's screen above the taskbar, its border just off the screen as on a
    // desktop; restored, it goes back to the place and size it had before (its last place, for a program's move
    // while it was maximised).
    maximize(frame, on, border) {
      const was = frame.classList.contains('maximized');
      if (on && !was) {
        const style = frame.style;
        normalPlaces.set(frame, { left: style.left, top: style.top, width: style.width, height: style.height });
        frame.classList.add('maximized');
      }
      if (on) {
        Object.assign(frame.style, { left: -border + 'px', top: -border + 'px', width: `calc(100% + ${2 * border}px)`,
                                     height: `calc(100% + ${2 * border}px)` });
      } else if (was) {
        frame.classList.remove('maximized');
        Object.assign(frame.style, normalPlaces.get(frame));
      }
    },

    placeAt(frame, left, top) {
      const place = frame.classList.contains('maximized') ? normalPlaces.get(frame) : frame.style;
      place.left = left + 'px';
      place.top = top + 'px';
    },

    // A press into a window off its buttons (its title bar and the title bar's buttons, greyed or not, a picture,
    // a label) leaves the keyboard focus on the control that has it, as on the desktop, rather than giving it to
    // the window's frame.
    keepFocus(frame) {
      frame.addEventListener('mousedown', (event) => {
        if (!event.target.closest('.client button')) event.preventDefault();
      });
    },

    // Menus: a click on an entry or an item reports it to the program, which decides what opens or runs.
    menuBar(bar) {
      bar.tabIndex = -1;
      bar.addEventListener('click', (event) => {
        const entry = event.target.closest('.item');
        if (entry && bar.contains(entry)) entry.dispatchEvent(new CustomEvent('choose'));
      });
    },

    // Where the keyboard is in a bar's menu, as the program says: the entry (-1 for none) highlighted on the bar or
    // with its list open, and the list's item highlighted (-1 for none). While the menu is in use the bar has the
    // focus, and names the highlighted entry or item to a screen reader as its active descendant.
    showMenu(bar, entryAt, open, itemAt) {
      let active = null;
      [...bar.children].forEach((entry, at) => {
        const here = at === entryAt;
        entry.classList.toggle('open', here && open);
        entry.classList.toggle('highlight', here && !open);
        if (here && !open) active = entry;
        const list = entry.querySelector(':scope > .list');
        if (!list) return;
        list.hidden = !(here && open);
        entry.setAttribute('aria-expanded', String(here && open));
        [...list.children].forEach((item, place) => {
          const lit = here && open && place === itemAt;
          item.classList.toggle('highlight', lit);
          if (lit) active = item;
        });
        if (here && open && !active) active = entry;
      });
      if (active) bar.setAttribute('aria-activedescendant', idOf(active));
      else bar.removeAttribute('aria-activedescendant');
      if (entryAt >= 0) {
        menuInUse = bar;
        if (document.activeElement !== bar) bar.focus({ preventScroll: true });
      } else if (menuInUse === bar) {
        menuInUse = null;
      }
    },

    // The page once the program has ended: the windows are gone, and a button starts the program anew.
    ended() {
      menuInUse = null;
      window.removeEventListener('resize', fit);
      const screen = document.getElementById('screen');
      if (screen) screen.remove();
      const end = document.getElementById('ended');
      end.hidden = false;
      end.querySelector('button').focus();
    },
  };
})();

// The program starts once the page's faces and background picture are in (index.html loads them beside the
// program's script), so that its windows are drawn whole, in their faces, from the first frame.
if (typeof kvirbelReady != 'undefined') {
  Module['preRun'] = [].concat(Module['preRun'] || [], () => {
    addRunDependency('kvirbel-page');
    kvirbelReady.finally(() => removeRunDependency('kvirbel-page'));
  });
}

// The runtime's own abort ends the program too, with the same page.
Module['onAbort'] = () => Module['kvirbelPage'].ended();
