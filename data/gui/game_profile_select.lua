-- The players: the list of profiles with its slider, and add, delete and ok.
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

	panel(wnd, "panel", 180, 80, 440, 440)
	label(wnd, "title", "Players", 200, 460, 400, 36, 16, 22)

	local frame = cFrameCtrl(wnd, "listFrame")
	frame:SetTexture(sheet)
	uv(frame, 128, 0, 64, 64, 256, 128, 0)
	frame:SetUVSize(8 / 256, 8 / 128, cCtrl.e_frmBorder)
	frame:SetPos(220, 190, 0)
	frame:SetSize(330, 256, 0)
	frame:SetSize(8, 8, cCtrl.e_frmBorder)

	local list = cListSysCtrl(wnd, "lstProfile")
	list:SetTexture(font, cCtrl.e_lstItems)
	list:SetFontPrt(font)
	list:SetSizePrt(11, 16, 0)
	list:SetAlign(cAlign.Left + cAlign.Middle)
	list:SetColor(0.8, 0.85, 0.95, cCtrl.e_lstNormal)
	list:SetColor(1.0, 1.0, 1.0, cCtrl.e_lstHighlight)
	list:SetTexture(sheet, cCtrl.e_lstSelection)
	uv(list, 192, 0, 64, 32, 256, 128, cCtrl.e_lstSelection)
	list:SetSize(8, 8, cCtrl.e_lstSelection + cCtrl.e_frmBorder)
	list:SetPos(230, 198, 0)
	list:SetSize(310, 240, 0)
	list:SetSize(310, 30, cCtrl.e_lstItems)

	local slider = cSliderHighlightCtrl(wnd, "slProfile")
	slider:SetVertical(true)
	slider:SetTexture(system, 0)
	uv(slider, 160, 32, 64, 8, 256, 256, 0)
	slider:SetTexture(system, cCtrl.e_sldImage)
	uv(slider, 224, 16, 16, 16, 256, 256, cCtrl.e_sldImage)
	slider:SetPos(560, 190, 0)
	slider:SetSize(16, 256, 0)
	slider:SetSize(20, 20, cCtrl.e_sldImage)

	button(wnd, "btAdd", "Add", 210, 110, 120, 44)
	button(wnd, "btDelete", "Delete", 340, 110, 120, 44)
	button(wnd, "btOk", "Ok", 470, 110, 120, 44)
end
