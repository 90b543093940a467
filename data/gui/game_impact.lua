-- The head-up display of the normal level: a band at the top with the player, the score, the
-- lives and the robots; in boss levels the bosses' damage fills a bar below it; the running bonuses slide in down the left edge, and the
-- robots' award flies from the robot counter to the lives. The frame rate sits at the bottom right.
-- The window takes no input, so the level keeps the keys and the mouse.
local sheet = "gui_controls"   -- 256 x 128: panel (0, 0) 128 x 128 border 24, list box (128, 0) 64 x 64
                               -- border 8, selection (192, 0) 64 x 32 border 8
local system = "gui_system"    -- 256 x 256: button (96, 0) / pushed (96, 32) 64 x 32 border 8, bar fill
                               -- (160, 0) 64 x 16, check box (224, 0) / (240, 0), knob (224, 16), track
                               -- (160, 32) 64 x 8, edit field (160, 48) 64 x 16
local font = "font_system"

-- A rectangle of a sheet in pixels from its top left, as texture coordinates (v upwards).
local function uv(ctrl, x, y, w, h, sw, sh, part)
	ctrl:SetUVPos(x / sw, 1 - (y + h) / sh, part)
	ctrl:SetUVSize(w / sw, h / sh, part)
end

local function text(ctrl, w, h)
	ctrl:SetTexture(font)
	ctrl:SetFontPrt(font)
	ctrl:SetSizePrt(w, h, 0)
end

local function label(wnd, name, caption, x, y, w, h, cw, ch, align)
	local l = cLabelSysCtrl(wnd, name)
	text(l, cw, ch)
	l:SetAlign(align or (cAlign.Center + cAlign.Middle))
	l:SetColor(0.9, 0.95, 1.0)
	l:SetPos(x, y, 0)
	l:SetSize(w, h, 0)
	l:SetText(caption)
	return l
end

local function panel(wnd, name, x, y, w, h)
	local p = cFrameCtrl(wnd, name)
	p:SetTexture(sheet)
	uv(p, 0, 0, 128, 128, 256, 128, 0)
	p:SetUVSize(24 / 256, 24 / 128, cCtrl.e_frmBorder)
	p:SetPos(x, y, 0)
	p:SetSize(w, h, 0)
	p:SetSize(24, 24, cCtrl.e_frmBorder)
	return p
end

local function button(wnd, name, caption, x, y, w, h)
	local b = cButtonHighlightCtrl(wnd, name)
	b:SetTexture(system, cCtrl.e_btnNormal + cCtrl.e_btnPush)
	uv(b, 96, 0, 64, 32, 256, 256, cCtrl.e_btnNormal)
	uv(b, 96, 32, 64, 32, 256, 256, cCtrl.e_btnPush)
	b:SetUVSize(8 / 256, 8 / 256, cCtrl.e_btnNormal + cCtrl.e_btnPush + cCtrl.e_frmBorder)
	b:SetPos(x, y, 0)
	b:SetSize(w or 200, h or 40, 0)
	b:SetSize(10, 10, cCtrl.e_frmBorder)
	b:SetTexture(font, cCtrl.e_btnFont)
	b:SetFontPrt(font)
	b:SetSizePrt(12, 16, 0)
	b:SetText(caption)
	return b
end
local function bar(wnd, name, x, y, w, h)
	local b = cProgressBarSysCtrl(wnd, name)
	b:SetTexture(system)
	uv(b, 160, 0, 64, 16, 256, 256, 0)
	b:SetPos(x, y, 0)
	b:SetSize(w, h, 0)
	b:SetValue(0)
	return b
end

function FillWindow(wnd)
	wnd:SetActive(false)

	local band = cFrameCtrl(wnd, "band")
	band:SetTexture(sheet)
	uv(band, 128, 0, 64, 64, 256, 128, 0)
	band:SetUVSize(8 / 256, 8 / 128, cCtrl.e_frmBorder)
	band:SetPos(0, 560, 0)
	band:SetSize(800, 40, 0)
	band:SetSize(8, 8, cCtrl.e_frmBorder)

	label(wnd, "lbPlayer", "", 10, 566, 200, 28, 11, 16, cAlign.Left + cAlign.Middle)
	label(wnd, "captionScore", "Score", 230, 566, 70, 28, 10, 14, cAlign.Right + cAlign.Middle)
	label(wnd, "lbScore", "0", 305, 566, 120, 28, 12, 18, cAlign.Left + cAlign.Middle)
	label(wnd, "captionLives", "Lives", 440, 566, 70, 28, 10, 14, cAlign.Right + cAlign.Middle)
	label(wnd, "lbLives", "0", 515, 566, 60, 28, 12, 18, cAlign.Left + cAlign.Middle)
	label(wnd, "captionRobots", "Robots", 590, 566, 80, 28, 10, 14, cAlign.Right + cAlign.Middle)
	label(wnd, "lbRobots", "0", 675, 566, 60, 28, 12, 18, cAlign.Left + cAlign.Middle)
	label(wnd, "lbFPS", "0", 720, 4, 76, 20, 8, 12, cAlign.Right + cAlign.Middle)

	label(wnd, "lbBoss", "Boss", 230, 530, 70, 22, 10, 14, cAlign.Right + cAlign.Middle)
	local frame = cFrameCtrl(wnd, "frmBoss")
	frame:SetTexture(sheet)
	uv(frame, 128, 0, 64, 64, 256, 128, 0)
	frame:SetUVSize(8 / 256, 8 / 128, cCtrl.e_frmBorder)
	frame:SetPos(304, 528, 0)
	frame:SetSize(272, 26, 0)
	frame:SetSize(6, 6, cCtrl.e_frmBorder)
	bar(wnd, "pbBoss", 310, 533, 260, 16)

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
