/*
 * Builds the selected item's model into `held_root`, if there is one.
 */
#include "game/controller/main.h"
#include "game/look/held_item_model.h"

void Main::_refresh_held_mesh() {
    if (held_root) HeldItemModel::build(*held_root, selected_item, atlas);
}
