-- The level chooser of several themes: the themes on the left, the selected theme's levels below the live
-- preview of the menu background, and the paging, back and play buttons. Levels not reached yet
-- lie under the block picture; the numbers count the levels from 1.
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
local function imagelist(wnd, name, x, y, w, h, cell)
	local l = cImageListCtrl(wnd, name)
	l:SetPos(x, y, 0)
	l:SetSize(w, h, 0)
	l:SetSize(cell, cell, cCtrl.e_lstItems)
	l:SetFontTexture(font, font, 10, 14, 0)
	l:SetBlockTexture("ilist_block", 0, 0, 1, 1)
	return l
end

function FillWindow(wnd)
	wnd:SetActive(true)

	panel(wnd, "panel", 20, 20, 760, 560)
	label(wnd, "title", "Choose a level", 40, 530, 720, 36, 16, 22)

	local frame = cFrameCtrl(wnd, "themesFrame")
	frame:SetTexture(sheet)
	uv(frame, 128, 0, 64, 64, 256, 128, 0)
	frame:SetUVSize(8 / 256, 8 / 128, cCtrl.e_frmBorder)
	frame:SetPos(40, 180, 0)
	frame:SetSize(128 + 16, 336, 0)
	frame:SetSize(8, 8, cCtrl.e_frmBorder)
	imagelist(wnd, "ctrlThemes", 48, 188, 128, 320, 128)

	local preview = cImageCtrl(wnd, "preview")
	preview:SetTexture("rt_menu")
	preview:SetPos(200, 200, 0)
	preview:SetSize(500, 316, 0)

	imagelist(wnd, "ctrlLevels", 100, 110, 600, 72, 72)

	button(wnd, "btPrev", "<", 40, 120, 50, 50)
	button(wnd, "btNext", ">", 710, 120, 50, 50)
	button(wnd, "btBack", "Back", 160, 44, 200, 44)
	button(wnd, "btPlay", "Play", 440, 44, 200, 44)
end
