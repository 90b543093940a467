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
