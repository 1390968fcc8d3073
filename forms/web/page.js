// What the page does for the web backend without the program: it hands the page's events to the program, drags
// windows by their title bars, opens and closes the menus' lists, turns pictures into addresses, and shows the page
// of the end. It measures no text: the program lays its texts out by the served faces' metrics, compiled in. Put before emscripten's own script (--pre-js), so it is part of the module.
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

  let openEntry = null;

  function closeMenu() {
    if (!openEntry) return;
    openEntry.classList.remove('open');
    const list = openEntry.querySelector(':scope > .list');
    if (list) list.hidden = true;
    openEntry = null;
  }

  // An entry on the bar with a list opens it (and the item's own handler runs); an entry without one, on the bar
  // or in a list, is a command.
  function choose(entry) {
    const list = entry.querySelector(':scope > .list');
    if (entry.classList.contains('separator')) return;
    if (list) {
      const opening = openEntry !== entry;
      closeMenu();
      if (opening) {
        openEntry = entry;
        entry.classList.add('open');
        list.hidden = false;
        entry.dispatchEvent(new CustomEvent('choose'));
      }
      return;
    }
    closeMenu();
    entry.dispatchEvent(new CustomEvent('choose'));
  }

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
    document.addEventListener('pointerdown', (event) => {
      if (openEntry && !openEntry.contains(event.target)) closeMenu();
    }, true);
    // An open list takes the keys first, as a desktop's menu does: Escape closes it, and Enter chooses its first
    // item, rather than pressing the button that has the focus behind it.
    document.addEventListener('keydown', (event) => {
      if (openEntry && event.key === 'Escape') {
        closeMenu();
        event.preventDefault();
      } else if (openEntry && event.key === 'Enter' && !event.repeat) {
        const first = openEntry.querySelector(':scope > .list > .item:not(.separator):not([hidden])');
        event.preventDefault();
        event.stopPropagation();
        if (first) choose(first);
      }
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

    // Menus: a click on an entry chooses it, as its mnemonic does.
    menuBar(bar) {
      bar.addEventListener('click', (event) => {
        const entry = event.target.closest('.item');
        if (entry && bar.contains(entry)) choose(entry);
      });
    },
    chooseMenu(entry) {
      choose(entry);
    },

    // The page once the program has ended: the windows are gone, and a button starts the program anew.
    ended() {
      closeMenu();
      window.removeEventListener('resize', fit);
      const screen = document.getElementById('screen');
      if (screen) screen.remove();
      const end = document.getElementById('ended');
      end.hidden = false;
      end.querySelector('button').focus();
    },
  };
})();

// The runtime's own abort ends the program too, with the same page.
Module['onAbort'] = () => Module['kvirbelPage'].ended();
