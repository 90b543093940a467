-- The level chooser the start screens share: the themes on the left, the selected theme's levels
-- below the live preview of the menu background, and the paging, back and play buttons. Levels not
-- reached yet lie under the block picture; the numbers count the levels from 1. More themes than the
-- column shows scroll with the bar beside it (or the wheel and Up and Down); the line over the
-- preview names the chosen theme and level. A start screen's GUI file loads this file and gives the
-- width of its theme pictures and the preview's place.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local font, button = P.font, P.menu_button

local function imagelist(wnd, name, x, y, w, h, cell)
	local l = cImageListCtrl(wnd, name)
	l:SetPos(x, y, 0)
	l:SetSize(w, h, 0)
	l:SetSize(cell, cell, cCtrl.e_lstItems)
	l:SetFontTexture(font, font, 10, 14, 0)
	l:SetBlockTexture("ilist_block", 0, 0, 1, 1)
	return l
end

-- `themes`: the side of a theme's picture; the preview spans from `previewX` `previewW` wide.
local function fill(wnd, themes, previewX, previewW)
	wnd:SetActive(true)

	P.panel(wnd, 20, 20, 760, 560)
	P.sized_label(wnd, "title", "Choose a level", 40, 530, 720, 36, 16, 22)

	P.inset(wnd, "themesFrame", 40, 180, themes + 40, 336)
	imagelist(wnd, "ctrlThemes", 48, 188, themes, 320, themes)
	P.scrollbar(wnd, "slThemes", 56 + themes, 188, 320)

	P.sized_label(wnd, "lbChoice", "", previewX, 488, previewW, 28, 11, 16)
	local preview = cImageCtrl(wnd, "preview")
	preview:SetTexture("rt_menu")
	preview:SetPos(previewX, 200, 0)
	preview:SetSize(previewW, 284, 0)

	imagelist(wnd, "ctrlLevels", 100, 110, 600, 72, 72)

	button(wnd, "btPrev", "<", 40, 120, 50, 50)
	button(wnd, "btNext", ">", 710, 120, 50, 50)
	button(wnd, "btBack", "Back", 160, 44, 200, 44)
	button(wnd, "btPlay", "Play", 440, 44, 200, 44)
end

gui_level_chooser = {fill = fill}
