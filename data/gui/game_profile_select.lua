-- The players: the list of profiles with its slider, and add, delete and ok.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local sheet, font, uv, button = P.sheet, P.font, P.uv, P.menu_button

function FillWindow(wnd)
	wnd:SetActive(true)
	-- A dialog over the main menu: nothing beneath takes its keys or clicks.
	wnd:SetModal(true)

	P.panel(wnd, 180, 80, 440, 440)
	P.sized_label(wnd, "title", "Players", 200, 460, 400, 36, 16, 22)

	P.inset(wnd, "listFrame", 220, 190, 330, 256)

	local list = cListSysCtrl(wnd, "lstProfile")
	list:SetTexture(font, cCtrl.e_lstItems)
	list:SetFontPrt(font)
	list:SetSizePrt(11, 16, 0)
	list:SetAlign(cAlign.Left + cAlign.Middle)
	list:SetColor(0.8, 0.85, 0.95, cCtrl.e_lstNormal)
	list:SetColor(1.0, 1.0, 1.0, cCtrl.e_lstHighlight)
	list:SetTexture(sheet, cCtrl.e_lstSelection)
	uv(list, 192, 0, 64, 32, 256, 128, cCtrl.e_lstSelection)
	-- The bar's ends come from the picture's ends, not from its edge texels.
	list:SetUVSize(8 / 256, 8 / 128, cCtrl.e_lstSelection + cCtrl.e_frmBorder)
	list:SetSize(8, 8, cCtrl.e_lstSelection + cCtrl.e_frmBorder)
	list:SetPos(230, 198, 0)
	list:SetSize(310, 240, 0)
	list:SetSize(310, 30, cCtrl.e_lstItems)

	P.scrollbar(wnd, "slProfile", 560, 190, 256)

	button(wnd, "btAdd", "Add", 210, 110, 120, 44)
	button(wnd, "btDelete", "Delete", 340, 110, 120, 44)
	button(wnd, "btOk", "Ok", 470, 110, 120, 44)
end
