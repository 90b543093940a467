-- The form of the player screens that ask for a name: the player's name (at most 12 characters) and
-- the difficulty as three check boxes, which the screen keeps as one choice; "ok" and "escape".
-- A screen's GUI file loads this file and fills its window with its own title.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local system, font, uv, label, button = P.system, P.font, P.uv, P.sized_label, P.menu_button

local function fill(wnd, title)
	wnd:SetActive(true)
	-- A dialog over the screen that opened it: nothing beneath takes its keys or clicks.
	wnd:SetModal(true)

	P.panel(wnd, 200, 120, 400, 360)
	label(wnd, "title", title, 220, 420, 360, 36, 16, 22)
	label(wnd, "caption", "Name", 230, 370, 340, 24, 10, 14, cAlign.Left + cAlign.Middle)

	local edit = cEditSysCtrl(wnd, "name")
	edit:SetTexture(system, 0)
	uv(edit, 160, 48, 64, 16, 256, 256, 0)
	-- The border keeps the text off the field's edges.
	edit:SetUVSize(4 / 256, 4 / 256, cCtrl.e_frmBorder)
	edit:SetSize(10, 4, cCtrl.e_frmBorder)
	edit:SetTexture(font, cCtrl.e_edtFont)
	edit:SetFontPrt(font)
	edit:SetSizePrt(12, 18, 0)
	edit:SetAlign(cAlign.Left + cAlign.Middle)
	edit:SetColor(1.0, 1.0, 1.0)
	edit:SetPos(230, 326, 0)
	edit:SetSize(340, 40, 0)
	edit:SetMaxLength(12)

	P.menu_checkbox(wnd, "easy", "Easy", 330, 280)
	P.menu_checkbox(wnd, "medium", "Medium", 330, 245)
	P.menu_checkbox(wnd, "hard", "Hard", 330, 210)

	button(wnd, "ok", "Ok", 230, 140, 160, 44)
	button(wnd, "escape", "Cancel", 410, 140, 160, 44)
end

gui_player_form = {fill = fill}
