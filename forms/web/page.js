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
      bar.addEventListener('pointerdown', (event) => {
        if (event.button !== 0 || event.target.closest('button')) return;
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

    // The maximise button: the frame fills the desktop, and the next press gives it back the place and size it had.
    maximizable(frame, button) {
      button.addEventListener('click', () => {
        const style = frame.style;
        if (frame.dataset.restore) {
          Object.assign(style, JSON.parse(frame.dataset.restore));
          delete frame.dataset.restore;
        } else {
          frame.dataset.restore = JSON.stringify({ left: style.left, top: style.top, width: style.width,
                                                   height: style.height });
          Object.assign(style, { left: '0px', top: '0px', width: '100%', height: '100%' });
        }
      });
    },

    // A press into a window off its buttons (its title bar, a picture, a label) leaves the keyboard focus on the
    // control that has it, as on the desktop, rather than giving it to the window's frame.
    keepFocus(frame) {
      frame.addEventListener('mousedown', (event) => {
        if (!event.target.closest('button')) event.preventDefault();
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
