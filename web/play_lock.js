// One tab at a time plays. A tab reads the saves when it starts playing and writes them while it
// plays, so two playing tabs (or the home-screen app beside a browser tab) would each carry a
// copy of a child's world of their own. The browser's Web Locks hold the turn where it has them,
// and let it go by themselves when a tab closes; otherwise the tabs agree over a
// BroadcastChannel. A tab that wants to play asks over the same channel: the one playing saves,
// stops and lets go, and only then does the asking tab read the saves.
'use strict';

// Plain constants rather than static fields: the browsers without Web Locks are the older ones.
const PLAY_LOCK_NAME = 'blockworld-play';
// How long a tab without Web Locks waits to hear of another: the playing tab answers between two
// of its frames, which a slow device may take most of a second to draw.
const PLAY_ANSWER_MS = 1000;
const PLAY_RECHECK_MS = 2000;  // and how often it looks again while it waits

class PlayLock {
  constructor() {
    this.locks = navigator.locks || null;
    this.channel = 'BroadcastChannel' in window ? new BroadcastChannel(PLAY_LOCK_NAME) : null;
    this.held = false;
    this.onAsked = null;  // this tab plays and another asks for the turn
    this._letGo = null;
    this._heardMine = false;
    this._freed = null;
    if (this.channel) this.channel.onmessage = (e) => this._hear(e.data);
    window.addEventListener('pagehide', () => {
      if (this.held) this._say('free');
    });
  }

  // True when this tab has the turn now; false when another tab plays.
  tryTake() {
    if (this.locks) return this._request({ifAvailable: true});
    if (!this.channel) return Promise.resolve(this._hold());
    this._heardMine = false;
    this._say('who');
    return new Promise((resolve) => setTimeout(() => {
      resolve(this._heardMine ? false : this._hold());
    }, PLAY_ANSWER_MS));
  }

  // Resolves once this tab has the turn, when the tab playing has let go.
  async take() {
    if (this.locks) return this._request({});
    while (!(await this.tryTake())) {
      await new Promise((resolve) => {
        this._freed = resolve;
        setTimeout(resolve, PLAY_RECHECK_MS);
      });
    }
    return true;
  }

  // Asks the tab that plays to save and let go.
  ask() {
    this._say('hand-over');
  }

  release() {
    this.held = false;
    if (this._letGo) this._letGo();
    this._letGo = null;
    this._say('free');
  }

  _hold() {
    this.held = true;
    return true;
  }

  _request(options) {
    return new Promise((resolve) => {
      this.locks.request(PLAY_LOCK_NAME, options, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        resolve(this._hold());
        return new Promise((letGo) => { this._letGo = letGo; });
      }).catch((error) => {
        console.warn('no turn to play', error);
        resolve(false);
      });
    });
  }

  _say(message) {
    if (this.channel) this.channel.postMessage(message);
  }

  _hear(message) {
    if (message === 'hand-over' && this.held && this.onAsked) this.onAsked();
    if (this.locks) return;
    if (message === 'who' && this.held) this._say('mine');
    if (message === 'mine') this._heardMine = true;
    if (message === 'free' && this._freed) this._freed();
  }
}
