-- The game's resources, queued on the loading screen; they load one at a time in this order.
-- A loader names one file; the resource is registered under the file's base name. A model loads
-- with the bound file (.phs) and the animation script (.lua) beside it, a texture with its frame
-- script (.tex).

local function each(folder, names, extension, load)
  for _, name in ipairs(names) do
    load("{StaticPath}/" .. folder .. "/" .. name .. extension)
  end
end

-- Textures the materials and the level look up by name: the reflection every brick falls back on,
-- effect and particle sheets, the bats' shots, the bonus icons, the fonts and the backgrounds.
cLoadTexture("{StaticPath}/texture/brick/box_.jpg")
each("texture/effect", {"effect_lpointer", "effect_lighting", "effect_yoyo", "effect_bosses", "effect_robots",
                        "part_bullet", "part_smoke", "part_shine", "part_tail", "part_star", "part_firetail",
                        "part_spark", "part_explosion", "bat01_shot", "bat02_shot"}, ".png", cLoadTexture)
each("texture/bonus", {"bonus_speed_down", "bonus_magnet", "bonus_triple", "bonus_enlarge_bat", "bonus_gun",
                       "bonus_destroy_robots", "bonus_laser", "bonus_defence", "bonus_big_ball", "bonus_score",
                       "bonus_life", "bonus_robot_score", "bonus_bricks", "bonus_explosive_ball",
                       "bonus_reflector", "bonus_flamer", "bonus_bat_attraction", "bonus_cannon",
                       "bonus_speed_up", "bonus_evil_guard", "bonus_small_ball", "bonus_repair_bricks",
                       "bonus_bombing", "bonus_crazy_ball", "bonus_invisible_bricks", "bonus_blink_ball",
                       "bonus_drunk_ball", "bonus_freeze_robots", "bonus_brick_lightning", "bonus_meteor",
                       "bonus_help", "bonus_flaks_off", "bonus_jumping_bricks", "bonus_unknown"}, ".png",
     cLoadTexture)
cLoadTexture("{StaticPath}/texture/bonus/bonus_reflection.jpg")
each("texture/font", {"game32x32a", "gui_font1"}, ".png", cLoadTexture)
-- back00 is the overlay over the level's background; the others are the backgrounds themselves.
cLoadTexture("{StaticPath}/texture/back/back00.png")
each("texture/back", {"back01", "back02", "back03", "back04", "back05", "back06"}, ".jpg", cLoadTexture)

-- Models: the ball, the bonus capsule, the bats, the shells, the laser beam, robots and bosses, each
-- with its effect model ("_") where it has one.
each("model", {"ball", "ball_", "bonus", "bonus_", "bat01", "bat01_", "bat02", "bat02_", "s300", "bomb",
               "meteor", "core", "laser"}, ".3ds", cLoadMesh)
each("model/robot", {"rob01", "rob01_", "rob02", "rob02_", "rob03", "rob03_", "rob04", "rob04_", "boss01",
                     "boss01_", "boss02", "boss02_", "boss03", "boss03_", "boss04", "boss04_", "boss05",
                     "boss05_"}, ".3ds", cLoadMesh)
-- Mesh breaks draw with the material of what broke, the menu's haze with the backdrop's: no material.
for _, name in ipairs({"model/break00", "model/break01", "model/gui01"}) do
  cLoadMesh("{StaticPath}/" .. name .. ".3ds"):SetParameters(1)
end
each("model", {"gui00", "gui02"}, ".3ds", cLoadMesh)

-- Bricks: a mesh per damage stage ("name", "name_1", ...) and the glowing effect meshes ("name_e"),
-- without materials of their own (flag 1). A brick material "name" reads the textures "name" and
-- "name_" (its reflection) beside the file; the stages and effect skins follow the same naming.
each("model/brick", {"brick01", "brick02", "brick03", "metal", "stone", "stone_1", "stone_2", "gate",
                     "gate_e", "oneway", "transmitter", "transmitter_e", "receiver", "receiver_e", "flak",
                     "flak_e", "magnet", "magnet_e"}, ".3ds",
     function(file) cLoadBrickMesh(file):SetParameters(1) end)
for _, skin in ipairs({"red", "blue", "green", "gold", "steel", "violet"}) do
  for _, stage in ipairs({"", "_1", "_2", "_e"}) do
    cLoadBrickMaterial("{StaticPath}/texture/brick/" .. skin .. stage)
  end
end

-- Scenes with their cameras and lights: the bats' previews, the levels' and the menu's.
each("scene", {"bat01", "bat02", "level01", "level02", "level03", "gui00"}, ".3ds", cLoadScene)

-- Sounds: the game's table and the GUI's two; the second argument would make one the default sound.
for _, name in ipairs({"ball_bat", "ball_wall", "ball_brick_death0", "ball_brick_death1", "ball_brick_death2",
                       "ball_brick_death3", "ball_brick_death4", "ball_brick", "ball_brick_lock", "ball_robot0",
                       "ball_robot1", "ball_magnet", "ball_reflector", "ball_speed_down", "ball_triple",
                       "ball_defence", "ball_explosive", "ball_speed_up", "ball_blinking", "weapon", "gun",
                       "laser", "attraction", "cannon", "brick_prize", "brick_invisible", "brick_jump",
                       "magnetto", "teleport", "robot_evil", "robot_death", "kamikaze_start", "kamikaze",
                       "gate", "explosion0", "explosion1", "explosion2", "s300", "jetfly", "bonus_good",
                       "bonus_bad", "breakage", "big", "small", "score", "life", "life_dec", "bomb", "drunk",
                       "crazy", "freeze", "lighting", "meteor", "repair0", "repair1", "level_success",
                       "level_fail", "number_add", "score_add", "click", "typing"}) do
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
