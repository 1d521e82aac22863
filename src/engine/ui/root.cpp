/*
 * Routes touches, hover and keys into one widget tree, and lays it out and draws it. A press
 * creates a Finger entry that later moves and the release look up, so a finger without an entry is
 * ignored. Widgets are held through weak pointers, so one destroyed while pressed, hovered or
 * focused is simply passed over.
 */
#include "engine/ui/root.h"

#include <algorithm>

#include "engine/ui/painter.h"

namespace ui {

float Root::scale_for(glm::vec2 window) {
    // A 2560×1080 window gives min(2, 1.5) = 1.5; 640×360 gives 0.5, raised to 1.
    return std::max(1.0f, std::min(window.x / LAYOUT_WIDTH, window.y / LAYOUT_HEIGHT));
}

Root::Root() : _base(std::make_shared<Widget>()) {
    _base->name = "root";
}

void Root::set_size(glm::vec2 ui_size) {
    _base->size = ui_size;
}

void Root::layout() {
    _base->layout();
    // Focus ends here for a widget that was hidden or taken out of the tree.
    if (auto current = _focus.lock(); current && !_shown(*current)) drop_focus();
}

bool Root::_shown(const Widget& w) const {
    // A detached widget may still be alive and visible in itself, so the climb must end at this
    // root's base.
    const Widget* top = &w;
    while (top->parent()) top = top->parent();
    return top == _base.get() && w.is_visible_in_tree();
}

void Root::draw(DrawList& out) const {
    out.size = _base->size;
    out.commands.clear();
    Painter painter(out);
    _base->draw_tree(painter);
}

bool Root::touch_press(const Touch& touch) {
    Widget* hit = _base->hit_test(touch.pos);
    // Runs before the null check, so a press on empty space also drops the focus.
    _focus_on(hit);
    if (!hit) return false;
    // A finger that goes down again without having come up lost its release somewhere.
    if (_fingers.count(touch.finger)) touch_release(touch);
    Finger finger;
    finger.owner = hit->weak_from_this();
    // Collected from the nearest ancestor outwards, which is the order in which they may claim the
    // finger.
    for (Widget* w = hit->parent(); w; w = w->parent())
        if (w->watches_descendants()) finger.watchers.push_back(w->weak_from_this());
    // The map gets a copy, so the watcher loop below is unaffected if a callback changes _fingers.
    _fingers[touch.finger] = finger;
    hit->touch_down(touch);
    for (auto& watcher : finger.watchers)
        if (auto w = watcher.lock()) w->watch_down(touch);
    return true;
}

bool Root::touch_move(const Touch& touch) {
    auto it = _fingers.find(touch.finger);
    if (it == _fingers.end()) return false;
    Finger& f = it->second;
    for (auto& watcher : f.watchers) {
        auto w = watcher.lock();
        if (!w || !w->watch_move(touch)) continue;
        // The old owner is cancelled before the watcher takes the finger, and the remaining
        // watchers hear no more of it.
        if (auto owner = f.owner.lock(); owner && owner != w) owner->touch_cancel();
        f.owner = w;
        f.watchers.clear();
        return true;
    }
    auto owner = f.owner.lock();
    if (!owner) return false;
    owner->touch_move(touch);
    // An owner that took the finger over as a watcher keeps dragging through watch_move.
    return owner->watches_descendants() && owner->watch_move(touch);
}

void Root::touch_release(const Touch& touch) {
    auto it = _fingers.find(touch.finger);
    if (it == _fingers.end()) return;
    Finger f = std::move(it->second);
    // Erased before the callbacks, so the finger is already free if one of them starts a new
    // press.
    _fingers.erase(it);
    if (auto owner = f.owner.lock()) {
        bool inside = owner->is_visible_in_tree() && owner->global_rect().contains(touch.pos);
        owner->touch_up(touch, inside);
    }
    for (auto& watcher : f.watchers)
        if (auto w = watcher.lock()) w->watch_up(touch);
}

void Root::hover_at(glm::vec2 point) {
    Widget* hit = _base->hit_test(point);
    auto previous = _hovered.lock();
    // No calls while the pointer stays on one widget; set_hovered marks changes only.
    if (previous.get() == hit) return;
    if (previous) previous->set_hovered(false);
    _hovered = hit ? hit->weak_from_this() : std::weak_ptr<Widget>();
    if (hit) hit->set_hovered(true);
}

void Root::_focus_on(Widget* hit) {
    Widget* target = hit && hit->takes_focus() ? hit : nullptr;
    // Pressing the focused widget again leaves its focus untouched.
    if (focused() == target) return;
    drop_focus();
    if (!target) return;
    _focus = target->weak_from_this();
    target->set_focused(true);
}

void Root::drop_focus() {
    auto current = _focus.lock();
    // Reset first, so focused() is already null while the widget hears that it lost the keyboard.
    _focus.reset();
    if (current) current->set_focused(false);
}

bool Root::key_press(Key key) {
    auto current = _focus.lock();
    if (!current || !_shown(*current)) return false;
    bool used = current->key_press(key);
    // The widget sees Escape before losing focus, and the result still tells whether it used the
    // key.
    if (key == Key::Escape) drop_focus();
    return used;
}

bool Root::text_input(std::string_view text) {
    auto current = _focus.lock();
    if (!current || !_shown(*current)) return false;
    current->text_input(text);
    return true;
}

bool Root::text_compose(std::string_view composition) {
    auto current = _focus.lock();
    if (!current || !_shown(*current)) return false;
    current->text_compose(composition);
    return true;
}

}  // namespace ui
