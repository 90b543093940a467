-- The game's resources, queued on the loading screen; they load one at a time in this order.
-- A loader names one file; the resource is registered under the file's base name.

-- Textures that the materials below refer to by name: the reflection every brick falls back on.
cLoadTexture("{StaticPath}/texture/brick/box_.jpg")

-- Models, each with the bound file and the animation script beside it when there are ones.
cLoadMesh("{StaticPath}/model/ball.3ds")
cLoadMesh("{StaticPath}/model/box.3ds")

-- Bricks: the shape takes no material of its own (flag 1), the brick materials are its skins. A
-- brick material "name" reads the textures "name" and "name_" (its reflection) beside the file.
cLoadBrickMesh("{StaticPath}/model/brick.3ds"):SetParameters(1)
cLoadBrickMaterial("{StaticPath}/texture/brick/brick01")
cLoadBrickMaterial("{StaticPath}/texture/brick/brick02")

-- Scenes with their cameras and lights.
cLoadScene("{StaticPath}/scene/menu.3ds")

-- Sounds; the second argument would make one the default sound.
for _, name in ipairs({"ball_bat", "ball_wall", "ball_brick", "ball_brick_death0", "explosion0", "gun",
                       "laser"}) do
  cLoadSound("{StaticPath}/sound/" .. name .. ".wav", false)
end

-- Music: one module of five tunes, two orders each; the module is read once.
for i = 0, 4 do
  cLoadMusic(string.format("music%03d", i), "{StaticPath}/music/music.mod", 2 * i, 2, false)
end

-- The GUI's pictures: the skins the system sheet lacks, the cursors (32 x 32 frames, 4 columns by 2
-- rows), the message icons, the level list's cells and block, the bonus list's bar and frame, and
-- the award effect's picture and frame sheet. The logo button's pictures are read from fsdata/ by
-- the application.
for _, name in ipairs({"gui_controls", "cursor_pointer", "cursor_hand", "icon_error", "icon_warning",
                       "icon_info", "icon_kv2", "icon_head", "ilist_levels", "ilist_block",
                       "blist_progress", "blist_frame", "robots2life", "robots2life_effect"}) do
  cLoadTexture("{StaticPath}/texture/gui/" .. name .. ".png")
end
