-- The escape menu over the paused level: resume, options, end of the level and exit.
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
function FillWindow(wnd)
	wnd:SetActive(true)

	panel(wnd, "panel", 260, 140, 280, 320)
	label(wnd, "title", "Paused", 280, 400, 240, 36, 16, 22)

	button(wnd, "btResume", "Resume", 300, 340, 200, 40)
	button(wnd, "btOptions", "Options", 300, 290, 200, 40)
	button(wnd, "btEnd", "End level", 300, 240, 200, 40)
	button(wnd, "btExit", "Exit game", 300, 170, 200, 40)
end
