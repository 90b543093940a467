-- The main menu: the game's logo over a panel with the current player and the six menu buttons.
-- The player label's text is a format: the screen puts the player's name in its "%s".

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

function FillWindow(wnd)
	wnd:SetActive(true)

	P.panel(wnd, 240, 60, 320, 410)

	local logo = cButtonLogoCtrl(wnd, "logo")
	logo:SetPos(272, 490, 0)

	P.sized_label(wnd, "lbProfile", "Player: %s", 260, 410, 280, 30, 11, 16)

	local y = 350
	for _, b in ipairs({{"btStart", "Start game"}, {"btProfile", "Players"}, {"btOptions", "Options"},
	                    {"btHighscores", "High scores"}, {"btHelp", "Help"}, {"btExit", "Exit"}}) do
		P.menu_button(wnd, b[1], b[2], 300, y, 200, 40)
		y = y - 50
	end
end
