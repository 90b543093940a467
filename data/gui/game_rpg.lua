-- The upgrade screen: four upgrades of five steps each, bought with the free points, the bats to
-- choose from (locked ones veiled) and the chosen bat turning in the menu scene behind the panel.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local font, panel, title, label, button, bar = P.font, P.panel, P.title, P.label, P.button, P.framed_bar

function FillWindow(wnd)
	wnd:SetActive(true)
	panel(wnd, 60, 60, 680, 480)
	title(wnd, "Upgrades", 490)
	label(wnd, "capPoints", "Free points", 100, 450, 200)
	label(wnd, "lbPoints", "0", 300, 450, 80, cAlign.Right)
	local upgrades = {{"BatSize", "Bat size"}, {"Ammo", "Ammunition"}, {"Power", "Power"}, {"Defence", "Defence"}}
	for i, row in ipairs(upgrades) do
		local y = 440 - i * 50
		label(wnd, "cap" .. row[1], row[2], 100, y, 160)
		button(wnd, "bt" .. row[1] .. "Minus", "-", 270, y - 8, 40)
		bar(wnd, "pb" .. row[1], 320, y + 4, 160)
		button(wnd, "bt" .. row[1] .. "Plus", "+", 490, y - 8, 40)
	end
	-- The menu scene's bat shows through this picture of the scene's render target.
	local preview = cImageCtrl(wnd, "imgBat")
	preview:SetTexture("rt_menu")
	preview:SetPos(560, 250, 0)
	preview:SetSize(160, 160, 0)

	local bats = cImageListCtrl(wnd, "ctrlBats")
	bats:SetFontTexture(font, font, 10, 14, 0)
	bats:SetPos(100, 140, 0)
	bats:SetSize(620, 80, 0)
	bats:SetSize(80, 80, cCtrl.e_lstItems)
	bats:SetBlockTexture("ilist_block", 0, 0, 1, 1)
	button(wnd, "btDone", "Done", 335, 80)
end
