-- The help screen: its panel and the buttons to leaf through the pages; each page is a window of
-- its own (game_help00.lua ...) drawn over the panel above the buttons.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local panel, button = P.panel, P.button

function FillWindow(wnd)
	wnd:SetActive(true)
	panel(wnd, 60, 60, 680, 480)
	button(wnd, "btPrev", "<", 100, 80, 80)
	button(wnd, "btBack", "Back", 335, 80)
	button(wnd, "btNext", ">", 620, 80, 80)
end
