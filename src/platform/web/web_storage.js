// The save folder: /data lives in memory and is mirrored to IndexedDB a file at a time. Every
// file is read in before the game starts; after that a flush writes only the files this tab has
// changed and deletes only the ones it removed, so a tab with an older copy never writes it over
// another's work, and a file this tab never knew stays. The records keep the layout earlier
// builds used ({timestamp, mode, contents} under "/data/NAME"), so their saves load as they are.
//
// A write that fails (the connection closed when site data is cleared, or a phone dropped it)
// opens the database again and retries every 1.2 s; the game tells the child once, and
// blockworld.saved() says false until the files have landed.
Module.bwStorage = (() => {
  const DIR = '/data';
  const DATABASE = '/data';
  const VERSION = 21;
  const FILES = 'FILE_DATA';
  const RETRY_MS = 1200;
  const START_TRIES = 3;

  const state = {
    db: null,
    known: new Map(),  // name → the bytes the database holds, as far as this tab knows
    mine: new Set(),   // names this tab read in or wrote: the only ones it may delete
    readable: false,   // false while the saves have not been read: nothing is written then
    busy: false,
    again: false,
    failing: false,
    retry: null,
    stopped: false,    // another tab plays now: this one never writes again
    waiters: [],
  };

  const settle = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const finish = (tx) => new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('the write was aborted'));
  });

  function open() {
    const request = indexedDB.open(DATABASE, VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      const store = db.objectStoreNames.contains(FILES) ? request.transaction.objectStore(FILES)
                                                        : db.createObjectStore(FILES);
      if (!store.indexNames.contains('timestamp')) {
        store.createIndex('timestamp', 'timestamp', {unique: false});
      }
    };
    return settle(request).then((db) => {
      // The browser closes it when the site's data is cleared: the next flush opens it again.
      db.onclose = () => {
        if (state.db === db) state.db = null;
      };
      return db;
    });
  }

  // Every file the database holds, by name.
  async function readAll(db) {
    const files = new Map();
    const tx = db.transaction(FILES, 'readonly');
    const done = finish(tx);
    const cursor = tx.objectStore(FILES).openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) return;
      const key = String(at.key);
      const name = key.slice(DIR.length + 1);
      if (key.startsWith(`${DIR}/`) && name && !name.includes('/') && at.value.contents) {
        files.set(name, new Uint8Array(at.value.contents));
      }
      at.continue();
    };
    await done;
    return files;
  }

  async function connect() {
    const db = await open();
    state.known = await readAll(db);
    state.db = db;
    return state.known;
  }

  // Before the game's main: the saves are read into /data, tried a few times. Saves that cannot be
  // read are never written over: the game then runs, and its saves fail as a full disk's would.
  async function load() {
    FS.mkdir(DIR);
    for (let attempt = 1; attempt <= START_TRIES; ++attempt) {
      try {
        const files = await connect();
        files.forEach((bytes, name) => {
          FS.writeFile(`${DIR}/${name}`, bytes);
          state.mine.add(name);
        });
        state.readable = true;
        return;
      } catch (error) {
        console.warn(`saves could not be read (try ${attempt})`, error);
        await new Promise((resolve) => setTimeout(resolve, 300));
      }
    }
  }

  const same = (a, b) => {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  };

  // What differs between the folder and the database: {name, bytes, stat} to put, {name} with
  // no bytes to delete. (Written without destructuring, which the build's minifier mangles.)
  function changes() {
    const here = new Map();
    for (const name of FS.readdir(DIR)) {
      const path = `${DIR}/${name}`;
      const stat = FS.stat(path);
      if (FS.isFile(stat.mode)) here.set(name, {path, stat});
    }
    const out = [];
    here.forEach((file, name) => {
      const bytes = FS.readFile(file.path);
      if (!same(bytes, state.known.get(name))) out.push({name, bytes, stat: file.stat});
    });
    for (const name of state.known.keys()) {
      if (!here.has(name) && state.mine.has(name)) out.push({name, bytes: null});
    }
    return out;
  }

  async function write() {
    if (!state.readable) throw new Error('the saves were never read');
    if (!state.db) await connect();
    const list = changes();
    if (!list.length) return;
    const tx = state.db.transaction(FILES, 'readwrite');
    const done = finish(tx);
    const store = tx.objectStore(FILES);
    for (const change of list) {
      const key = `${DIR}/${change.name}`;
      if (change.bytes) {
        store.put({timestamp: change.stat.mtime, mode: change.stat.mode, contents: change.bytes},
                  key);
      } else {
        store.delete(key);
      }
    }
    await done;
    for (const change of list) {
      if (change.bytes) {
        state.known.set(change.name, change.bytes);
        state.mine.add(change.name);
      } else {
        state.known.delete(change.name);
      }
    }
  }

  function failed(error) {
    console.warn('saves could not be written', error);
    if (state.db) state.db.close();
    state.db = null;
    if (!state.failing && Module.bwOnStorageFailed) Module.bwOnStorageFailed();
    state.failing = true;
    if (!state.retry) {
      state.retry = setTimeout(() => {
        state.retry = null;
        flush();
      }, RETRY_MS);
    }
  }

  // One flush at a time; a change during one is written by the next.
  function flush() {
    if (state.stopped) return;
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    write().then(() => {
      state.failing = false;
    }, failed).finally(() => {
      state.busy = false;
      if (state.again) {
        state.again = false;
        flush();
      } else if (!pending()) {
        state.waiters.splice(0).forEach((resolve) => resolve());
      }
    });
  }

  const pending = () => state.busy || state.again || state.failing;

  return {
    load,
    flush,
    pending,
    // Resolves once everything written so far has landed.
    landed: () => pending() ? new Promise((resolve) => state.waiters.push(resolve))
                            : Promise.resolve(),
    // Another tab takes over: nothing more is written from this one.
    stop: () => {
      state.stopped = true;
      clearTimeout(state.retry);
    },
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  addRunDependency('bw-saves');
  Module.bwStorage.load().finally(() => removeRunDependency('bw-saves'));
  // Asks the browser not to clear the saves when space runs short.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
});
