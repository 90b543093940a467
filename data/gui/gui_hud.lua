-- What the head-up displays of both kinds of level share: the band at the top with the player, the
-- score, the lives and the robots and the frame rate at the bottom right (top), and the running
-- bonuses down the left edge with the robots' award that flies from the robot counter to the lives
-- (effects). A HUD's GUI file loads this file and puts what is its own between the two.
-- The window takes no input, so the level keeps the keys and the mouse.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local label = P.sized_label

local function top(wnd)
	wnd:SetActive(false)

	P.inset(wnd, "band", 0, 560, 800, 40)

	label(wnd, "lbPlayer", "", 10, 566, 200, 28, 11, 16, cAlign.Left + cAlign.Middle)
	label(wnd, "captionScore", "Score", 230, 566, 70, 28, 10, 14, cAlign.Right + cAlign.Middle)
	label(wnd, "lbScore", "0", 305, 566, 120, 28, 12, 18, cAlign.Left + cAlign.Middle)
	label(wnd, "captionLives", "Lives", 440, 566, 70, 28, 10, 14, cAlign.Right + cAlign.Middle)
	label(wnd, "lbLives", "0", 515, 566, 60, 28, 12, 18, cAlign.Left + cAlign.Middle)
	label(wnd, "captionRobots", "Robots", 590, 566, 80, 28, 10, 14, cAlign.Right + cAlign.Middle)
	label(wnd, "lbRobots", "0", 675, 566, 60, 28, 12, 18, cAlign.Left + cAlign.Middle)
	label(wnd, "lbFPS", "0", 720, 4, 76, 20, 8, 12, cAlign.Right + cAlign.Middle)
end

-- The caption of the bar under the band, at the left of the bar's place.
local function bar_caption(wnd, name, caption)
	return label(wnd, name, caption, 230, 530, 70, 22, 10, 14, cAlign.Right + cAlign.Middle)
end

local function effects(wnd)
	local bonuses = cBonusListCtrl(wnd, "lstBonuses")
	bonuses:SetPos(0, 60, 0)
	bonuses:SetSize(48, 480, 0)

	local award = cRobots2LifeCtrl(wnd, "effRobots2Life")
	award:SetTexture("robots2life", cRobots2LifeCtrl.e_effImage)
	award:SetTexture("robots2life_effect", cRobots2LifeCtrl.e_effEffect)
	award:SetUVSize(4, 2, cRobots2LifeCtrl.e_effEffect)
	award:SetPos(690, 566, cRobots2LifeCtrl.e_effStart)
	award:SetSize(28, 28, cRobots2LifeCtrl.e_effStart)
	award:SetPos(530, 566, cRobots2LifeCtrl.e_effFinish)
	award:SetSize(28, 28, cRobots2LifeCtrl.e_effFinish)
end

gui_hud = {top = top, bar_caption = bar_caption, effects = effects}
