-- The help screen: its panel and the buttons to leaf through the pages; each page is a window of
-- its own (game_help00.lua ...) drawn over the panel above the buttons.

local system = "gui_system"    -- 256 x 256, see the parts below
local sheet = "gui_controls"   -- 256 x 128: panel (0, 0) 128 x 128 border 24; list box (128, 0) 64 x 64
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

local function panel(wnd, x, y, w, h)
	local p = cFrameCtrl(wnd, "panel")
	p:SetTexture(sheet)
	uv(p, 0, 0, 128, 128, 256, 128, 0)
	p:SetUVSize(24 / 256, 24 / 128, cCtrl.e_frmBorder)
	p:SetPos(x, y, 0)
	p:SetSize(w, h, 0)
	p:SetSize(24, 24, cCtrl.e_frmBorder)
	return p
end

local function label(wnd, name, caption, x, y, w, align)
	local l = cLabelSysCtrl(wnd, name)
	text(l, 11, 16)
	l:SetAlign((align or cAlign.Left) + cAlign.Middle)
	l:SetColor(0.9, 0.95, 1.0)
	l:SetPos(x, y, 0)
	l:SetSize(w, 24, 0)
	l:SetText(caption)
	return l
end

local function title(wnd, caption, y)
	local l = label(wnd, "title", caption, 100, y, 600, cAlign.Center)
	text(l, 16, 22)
	l:SetColor(1.0, 0.85, 0.4)
	return l
end

local function button(wnd, name, caption, x, y, w)
	local b = cButtonHighlightCtrl(wnd, name)
	b:SetTexture(system, cCtrl.e_btnNormal + cCtrl.e_btnPush)
	uv(b, 96, 0, 64, 32, 256, 256, cCtrl.e_btnNormal)
	uv(b, 96, 32, 64, 32, 256, 256, cCtrl.e_btnPush)
	b:SetUVSize(8 / 256, 8 / 256, cCtrl.e_btnNormal + cCtrl.e_btnPush + cCtrl.e_frmBorder)
	b:SetPos(x, y, 0)
	b:SetSize(w or 130, 40, 0)
	b:SetSize(10, 10, cCtrl.e_frmBorder)
	b:SetTexture(font, cCtrl.e_btnFont)
	b:SetFontPrt(font)
	b:SetSizePrt(11, 15, 0)
	b:SetText(caption)
	return b
end

function FillWindow(wnd)
	wnd:SetActive(true)
	panel(wnd, 60, 60, 680, 480)
	button(wnd, "btPrev", "<", 100, 80, 80)
	button(wnd, "btBack", "Back", 335, 80)
	button(wnd, "btNext", ">", 620, 80, 80)
end
