# The game's folders from the bottom up, each with the folders below it that its files may
# include. The build links each folder's library to exactly these, and the layers_hold test
# (tests/layers/check_includes.cmake) fails on an include outside them.
set(BW_GAME_FOLDERS world audio look save entities hud places controller)
set(BW_GAME_USES_world)
set(BW_GAME_USES_audio)
set(BW_GAME_USES_look world)
set(BW_GAME_USES_save world)
set(BW_GAME_USES_entities world)
set(BW_GAME_USES_hud save look world)
set(BW_GAME_USES_places entities look world)
set(BW_GAME_USES_controller hud places entities save audio look world)
