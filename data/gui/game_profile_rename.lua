-- The first player's name, asked at the first start: the player's name (at most 12 characters) and the difficulty as three
-- check boxes, which the screen keeps as one choice; "ok" and "escape".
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
local function check(wnd, name, caption, y)
	local c = cCheckBoxHighlightCtrl(wnd, name)
	c:SetTexture(system, cCtrl.e_cbNormal + cCtrl.e_cbPush)
	uv(c, 224, 0, 16, 16, 256, 256, cCtrl.e_cbNormal)
	uv(c, 240, 0, 16, 16, 256, 256, cCtrl.e_cbPush)
	c:SetTexture(font, cCtrl.e_cbFont)
	c:SetFontPrt(font)
	c:SetSizePrt(11, 16, 0)
	c:SetPos(330, y, 0)
	c:SetSize(24, 24, 0)
	c:SetText(caption)
	return c
end

function FillWindow(wnd)
	wnd:SetActive(true)

	panel(wnd, "panel", 200, 120, 400, 360)
	label(wnd, "title", "Welcome", 220, 420, 360, 36, 16, 22)
	label(wnd, "caption", "Name", 230, 370, 340, 24, 10, 14, cAlign.Left + cAlign.Middle)

	local edit = cEditSysCtrl(wnd, "name")
	edit:SetTexture(system, 0)
	uv(edit, 160, 48, 64, 16, 256, 256, 0)
	edit:SetTexture(font, cCtrl.e_edtFont)
	edit:SetFontPrt(font)
	edit:SetSizePrt(12, 18, 0)
	edit:SetAlign(cAlign.Left + cAlign.Middle)
	edit:SetColor(1.0, 1.0, 1.0)
	edit:SetPos(230, 326, 0)
	edit:SetSize(340, 40, 0)
	edit:SetMaxLength(12)

	check(wnd, "easy", "Easy", 280)
	check(wnd, "medium", "Medium", 245)
	check(wnd, "hard", "Hard", 210)

	button(wnd, "ok", "Ok", 230, 140, 160, 44)
	button(wnd, "escape", "Cancel", 410, 140, 160, 44)
end
