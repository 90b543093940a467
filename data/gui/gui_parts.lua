-- The parts the game screens share: the sheets and the helpers that place their controls. A
-- screen's GUI file loads this file first and takes what it needs from the table gui_parts.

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

-- The inside of the list box as a sunken frame, its border `border` pixels on the screen (8 unless
-- given).
local function inset(wnd, name, x, y, w, h, border)
	local f = cFrameCtrl(wnd, name)
	f:SetTexture(sheet)
	uv(f, 128, 0, 64, 64, 256, 128, 0)
	f:SetUVSize(8 / 256, 8 / 128, cCtrl.e_frmBorder)
	f:SetPos(x, y, 0)
	f:SetSize(w, h, 0)
	f:SetSize(border or 8, border or 8, cCtrl.e_frmBorder)
	return f
end

-- A label of any size with glyphs of cw x ch, centred unless `align` says otherwise.
local function sized_label(wnd, name, caption, x, y, w, h, cw, ch, align)
	local l = cLabelSysCtrl(wnd, name)
	text(l, cw, ch)
	l:SetAlign(align or (cAlign.Center + cAlign.Middle))
	l:SetColor(0.9, 0.95, 1.0)
	l:SetPos(x, y, 0)
	l:SetSize(w, h, 0)
	l:SetText(caption)
	return l
end

-- A line of the information screens: 24 high, left-aligned unless `align` says otherwise.
local function label(wnd, name, caption, x, y, w, align)
	return sized_label(wnd, name, caption, x, y, w, 24, 11, 16, (align or cAlign.Left) + cAlign.Middle)
end

local function title(wnd, caption, y)
	local l = label(wnd, "title", caption, 100, y, 600, cAlign.Center)
	text(l, 16, 22)
	l:SetColor(1.0, 0.85, 0.4)
	return l
end

local function sized_button(wnd, name, caption, x, y, w, h, cw, ch)
	local b = cButtonHighlightCtrl(wnd, name)
	b:SetTexture(system, cCtrl.e_btnNormal + cCtrl.e_btnPush)
	uv(b, 96, 0, 64, 32, 256, 256, cCtrl.e_btnNormal)
	uv(b, 96, 32, 64, 32, 256, 256, cCtrl.e_btnPush)
	b:SetUVSize(8 / 256, 8 / 256, cCtrl.e_btnNormal + cCtrl.e_btnPush + cCtrl.e_frmBorder)
	b:SetPos(x, y, 0)
	b:SetSize(w, h, 0)
	b:SetSize(10, 10, cCtrl.e_frmBorder)
	b:SetTexture(font, cCtrl.e_btnFont)
	b:SetFontPrt(font)
	b:SetSizePrt(cw, ch, 0)
	b:SetText(caption)
	return b
end

-- A button of the information screens and the message box: 130 x 40 unless given, small letters.
local function button(wnd, name, caption, x, y, w)
	return sized_button(wnd, name, caption, x, y, w or 130, 40, 11, 15)
end

-- A button of the menus: 200 x 40 unless given, the menus' larger letters.
local function menu_button(wnd, name, caption, x, y, w, h)
	return sized_button(wnd, name, caption, x, y, w or 200, h or 40, 12, 16)
end

-- A bar 16 high, filled to `value` (empty unless given).
local function bar(wnd, name, x, y, w, value)
	local p = cProgressBarSysCtrl(wnd, name)
	p:SetTexture(system)
	uv(p, 160, 0, 64, 16, 256, 256, 0)
	p:SetPos(x, y, 0)
	p:SetSize(w, 16, 0)
	p:SetValue(value or 0)
	return p
end

-- A vertical scroll bar 16 wide beside a list, its thumb lighting up under the mouse.
local function scrollbar(wnd, name, x, y, h)
	local s = cSliderHighlightCtrl(wnd, name)
	s:SetVertical(true)
	s:SetTexture(system, 0)
	uv(s, 160, 32, 64, 8, 256, 256, 0)
	s:SetTexture(system, cCtrl.e_sldImage)
	uv(s, 224, 16, 16, 16, 256, 256, cCtrl.e_sldImage)
	s:SetPos(x, y, 0)
	s:SetSize(16, h, 0)
	s:SetSize(20, 20, cCtrl.e_sldImage)
	return s
end

-- A bar that always shows, in a trough like the loading screen's: the dark bar of the system sheet
-- 4 pixels round it, made first so that it lies under the fill.
local function framed_bar(wnd, name, x, y, w, value)
	local trough = cFrameCtrl(wnd, name .. "Trough")
	trough:SetTexture(system)
	uv(trough, 160, 16, 64, 16, 256, 256, 0)
	trough:SetUVSize(5 / 256, 5 / 256, cCtrl.e_frmBorder)
	trough:SetPos(x - 4, y - 4, 0)
	trough:SetSize(w + 8, 24, 0)
	trough:SetSize(8, 8, cCtrl.e_frmBorder)
	return bar(wnd, name, x, y, w, value)
end

local function slider(wnd, name, x, y, min, max)
	local s = cSliderSysCtrl(wnd, name)
	s:SetTexture(system, 0)
	uv(s, 160, 32, 64, 8, 256, 256, 0)
	s:SetTexture(system, cCtrl.e_sldImage)
	uv(s, 224, 16, 16, 16, 256, 256, cCtrl.e_sldImage)
	s:SetPos(x, y, 0)
	s:SetSize(260, 8, 0)
	s:SetSize(20, 20, cCtrl.e_sldImage)
	s:SetMinMax(min, max)
	return s
end

-- A check box made by the caller, its box `side` pixels square.
local function dress_checkbox(c, caption, x, y, side)
	c:SetTexture(system, cCtrl.e_cbNormal + cCtrl.e_cbPush)
	uv(c, 224, 0, 16, 16, 256, 256, cCtrl.e_cbNormal)
	uv(c, 240, 0, 16, 16, 256, 256, cCtrl.e_cbPush)
	c:SetTexture(font, cCtrl.e_cbFont)
	c:SetFontPrt(font)
	c:SetSizePrt(11, 16, 0)
	c:SetPos(x, y, 0)
	c:SetSize(side, side, 0)
	c:SetText(caption)
	return c
end

local function checkbox(wnd, name, caption, x, y)
	return dress_checkbox(cCheckBoxSysCtrl(wnd, name), caption, x, y, 20)
end

-- The larger check box of the menus, lit under the cursor.
local function menu_checkbox(wnd, name, caption, x, y)
	return dress_checkbox(cCheckBoxHighlightCtrl(wnd, name), caption, x, y, 24)
end

-- A list's rows in the system font, the selection frame of the controls sheet.
local function rows(list, x, y, w, h)
	list:SetTexture(font, cCtrl.e_lstItems)
	list:SetFontPrt(font)
	list:SetSizePrt(10, 15, 0)
	list:SetTexture(sheet, cCtrl.e_lstSelection)
	uv(list, 192, 0, 64, 32, 256, 128, cCtrl.e_lstSelection)
	-- The bar's ends come from the picture's ends, and the rows' text keeps clear of them.
	list:SetUVSize(8 / 256, 8 / 128, cCtrl.e_lstSelection + cCtrl.e_frmBorder)
	list:SetSize(8, 8, cCtrl.e_lstSelection + cCtrl.e_frmBorder)
	list:SetColor(0.9, 0.95, 1.0, cCtrl.e_lstNormal)
	list:SetColor(1.0, 0.85, 0.4, cCtrl.e_lstHighlight)
	list:SetPos(x, y, 0)
	list:SetSize(w, h, 0)
	return list
end

-- A row of pictures `side` pixels square, centred on the screen with its bottom at `y`. An entry is a
-- texture name, or {name, u, v, w, h} for a part of the texture (v upwards, as uv() sets it).
local function pictures(wnd, entries, y, side)
	local gap = side / 4
	local x = 400 - (#entries * side + (#entries - 1) * gap) / 2
	for i, entry in ipairs(entries) do
		local picture = cImageCtrl(wnd, "picture" .. i)
		if type(entry) == "table" then
			picture:SetTexture(entry[1])
			picture:SetUVPos(entry[2], entry[3], 0)
			picture:SetUVSize(entry[4], entry[5], 0)
		else
			picture:SetTexture(entry)
		end
		picture:SetPos(x + (i - 1) * (side + gap), y, 0)
		picture:SetSize(side, side, 0)
	end
end

gui_parts = {
	system = system, sheet = sheet, font = font, uv = uv, text = text, panel = panel, inset = inset,
	sized_label = sized_label, label = label, title = title, button = button, menu_button = menu_button,
	bar = bar, framed_bar = framed_bar, pictures = pictures, slider = slider, scrollbar = scrollbar, checkbox = checkbox,
	menu_checkbox = menu_checkbox, rows = rows,
}
